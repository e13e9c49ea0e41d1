// The services of the GUI run time that hosts the program. All calls come from the one GUI thread.
// Texts are GbkText; an argument that a caller may leave out is an Arg.
#pragma once

#include <cstdint>
#include <variant>

#include "form.h"
#include "gbk_text.h"
#include "optional_arg.h"
#include "stored_file.h"
#include "units.h"

namespace lumivex {

// A property value: an integer, or a text for AddressProperty.
using PropertyValue = std::variant<std::int32_t, GbkText>;

class Runtime {
 public:
  virtual ~Runtime() = default;

  // Builds the window from its form and shows it at its place and size. Its created event
  // (kEventCreated) runs once the window is built, before any other event of the window. On
  // failure nothing is built and RunMessageLoop returns at once.
  virtual void LoadStartWindow(const Form& form) = 0;

  // Delivers events to the form's handlers, one at a time; returns once the window is destroyed
  // (after its kEventDestroy handler has run).
  virtual void RunMessageLoop() = 0;

  // Ends the process with this exit code; never returns.
  [[noreturn]] virtual void EndProcess(std::int32_t exitCode) = 0;

  // The present value of a numbered integer property; 0 for a unit or property the run time
  // does not know.
  virtual std::int32_t GetUnitProperty(Unit unit, std::int32_t property) = 0;

  // Changes the unit accordingly. Writing WindowStateProperty raises kEventPlacement at once,
  // inside this call, when the value changes. Unknown units, properties or value types do nothing.
  virtual void SetUnitProperty(Unit unit, std::int32_t property, const PropertyValue& value) = 0;

  // Shows a modal message box (Windows flags: buttons in bits 0-3, icon in bits 4-7) and waits.
  // Answers count from 0: OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6. Dismissed
  // without a button, a Yes/No box answers No and an OK box OK.
  virtual std::int32_t ShowMessageBox(const GbkText& message, std::int32_t flags,
                                      const GbkText& title) = 0;

  // Nonzero when a file (not a folder) of that name exists; 0 otherwise, also for a bad path.
  virtual std::int32_t FileExists(const GbkText& path) = 0;

  // Creates or replaces the file with exactly these bytes: written to a temporary file in the
  // same folder, then renamed over the target, so a reader never sees half a file. Never follows
  // a link at the target. Gives false, and leaves any old file as it was, on failure.
  virtual bool WriteBytesToFile(const GbkText& path, Bytes bytes) = 0;

  // The path of a special folder (kSkinEngineFolder, kSkinFileFolder), ending with a separator;
  // the folder is created (private to the user) when missing. No text for an unknown folder.
  virtual TextVariable GetSpecialFolderPath(std::int32_t folder) = 0;

  // Puts up the window's tray icon from an icon file's bytes with this tooltip; its events then
  // arrive as kEventTray. An empty image with the tooltip left out takes the icon away.
  virtual void SetTrayIcon(Unit window, Bytes iconImage, const Arg<GbkText>& tooltip) = 0;

  // Pops up the menu (at the given place, else at the mouse) and waits until it closes; a chosen
  // item's handler runs before this returns.
  virtual void ShowPopupMenu(Unit window, Unit menu, Arg<std::int32_t> x, Arg<std::int32_t> y) = 0;

  // Opens the web address in the user's default web browser; does not wait for it.
  virtual void OpenInDefaultBrowser(const GbkText& address) = 0;

  // The size of the window's client area in pixels.
  virtual std::int32_t GetClientWidth(Unit window) = 0;
  virtual std::int32_t GetClientHeight(Unit window) = 0;

  // Ends the window without asking the close question: kEventDestroy runs, then RunMessageLoop
  // returns.
  virtual void EndWindow(Unit window, Arg<std::int32_t> second) = 0;

  // The skin engine's SkinEngine_Attach_Ex: zero-terminated GBK texts; password may be null.
  // The engine "SkinEngine.dll" is loaded at the first call, from kSkinEngineFolder only. Gives the
  // engine's result (1 applied), or 0 when the library or the function cannot be had.
  virtual std::int32_t SkinEngine_Attach_Ex(const char* skinPath, const char* password) = 0;
};

}  // namespace lumivex
