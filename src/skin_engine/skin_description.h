// What a skin file describes: the colours, font and metrics of one look, already validated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumivex::skin_engine {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

enum class FontWeight { kNormal, kBold };

// kFlat draws plain lines around buttons and menus; kRaised draws them as bevelled 3D edges.
enum class FrameStyle { kFlat, kRaised };

struct SkinDescription {
  std::string name;

  // Palette colours.
  Colour window;
  Colour windowText;
  Colour base;
  Colour alternateBase;
  Colour text;
  Colour button;
  Colour buttonText;
  Colour highlight;
  Colour highlightedText;
  Colour toolTipBase;
  Colour toolTipText;
  Colour link;
  Colour accent;  // default button, focus and the title strip of dialogs
  Colour border;  // frame lines
  std::optional<Colour> linkVisited;
  std::optional<Colour> disabledText;
  std::optional<Colour> buttonHover;
  std::optional<Colour> menu;  // menus' background and text; base and text when not given
  std::optional<Colour> menuText;
  // A vertical gradient on buttons: both or neither.
  std::optional<Colour> buttonTop;
  std::optional<Colour> buttonBottom;

  std::string fontFamily;
  int fontSize = 0;  // points
  FontWeight fontWeight = FontWeight::kNormal;

  // Metrics, in pixels.
  int borderRadius = 0;
  int padding = 0;
  int frameWidth = 0;
  FrameStyle frameStyle = FrameStyle::kFlat;
};

}  // namespace lumivex::skin_engine
