// The schema of a window's form: what the run time builds and which handler answers which event.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "gbk_text.h"
#include "units.h"

namespace lumivex {

class Runtime;

// The answer of a handler whose event takes one: an integer, or none (the run time's default).
using Answer = std::optional<std::int32_t>;

// A handler keeps the shape of its event: it takes nothing or one integer, and gives nothing or
// an Answer. The run time tells the shapes apart and hands over what the event carries.
using Handler = std::variant<void (*)(Runtime&),                // plain event
                             void (*)(Runtime&, std::int32_t),  // event with one integer
                             Answer (*)(Runtime&)>;             // event that takes an answer

struct Binding {
  Unit unit;
  std::int32_t event;
  Handler handler;
};

struct Rect {
  std::int32_t left;
  std::int32_t top;
  std::int32_t width;
  std::int32_t height;
};

enum class ControlKind { WebBrowserView, TransparentLabel };

struct ControlForm {
  Unit unit;
  ControlKind kind;
  Rect rect;
  GbkText caption;  // the label's caption; empty for the browser view
};

struct MenuItemForm {
  Unit unit;
  GbkText caption;
};

// A menu with one top entry, whose items sit on one level under it.
struct MenuForm {
  Unit unit;
  GbkText caption;
  bool visible;  // a hidden top entry puts up no menu bar; its items still pop up
  std::vector<MenuItemForm> items;
};

struct Form {
  Unit unit;
  GbkText title;
  Rect rect;                          // the window's outer place and size on the screen
  std::vector<ControlForm> controls;  // in the form's order
  MenuForm menu;
  std::vector<Binding> bindings;  // nothing else runs a handler
};

// Runs the handler that the form binds to (unit, event), handing over what the event carries.
// Gives the handler's answer; none when it gives none or nothing is bound.
Answer RaiseEvent(const Form& form, Runtime& rt, Unit unit, std::int32_t event,
                  std::int32_t argument = 0);

}  // namespace lumivex
