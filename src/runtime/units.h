// The units of the main window's form, their numbered properties and their events.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumivex {

enum class Unit {
  MainWindow,
  超文本浏览框1,  // the web-browser view
  透明标签1,      // the transparent label
  TrayMenu,
  ShowWindowItem,
  HomePageItem,
  ExitItem,
};

// Numbered unit properties, read and written one at a time.
enum Property : std::int32_t {
  WidthProperty = 2,
  HeightProperty = 3,
  VisibleProperty = 5,
  AddressProperty = 11,  // a text, not an integer
  WindowStateProperty = 18,
};

// Values of WindowStateProperty.
enum WindowState : std::int32_t {
  kStateNormal = 0,
  kStateBroughtForward = 1,  // restored, raised and activated
  kStateMinimised = 2,
  kStateMaximised = 3,
};

// Event numbers.
inline constexpr std::int32_t kEventCreated = 0;     // MainWindow
inline constexpr std::int32_t kEventCloseQuery = 1;  // MainWindow, answered 1 close / 0 keep
inline constexpr std::int32_t kEventDestroy = 2;     // MainWindow
inline constexpr std::int32_t kEventPlacement = 3;   // MainWindow: WindowStateProperty changed
inline constexpr std::int32_t kEventSize = 4;        // MainWindow: client size changed
inline constexpr std::int32_t kEventTray = 9;        // MainWindow: hands over a tray code
inline constexpr std::int32_t kEventBrowser = 0;     // 超文本浏览框1
inline constexpr std::int32_t kEventItemChosen = 0;  // each TrayMenu item

// Tray codes of kEventTray.
enum TrayCode : std::int32_t {
  kTrayLeftClick = 1,
  kTrayLeftDoubleClick = 2,
  kTrayRightClick = 3,
  kTrayMiddleClick = 4,
};

// Special folders of GetSpecialFolderPath.
inline constexpr std::int32_t kSkinEngineFolder = 10;
inline constexpr std::int32_t kSkinFileFolder = 11;

// Message-box flags (Windows values) and answers.
inline constexpr std::int32_t kMbOk = 0x0;
inline constexpr std::int32_t kMbYesNo = 0x4;
inline constexpr std::int32_t kMbIconError = 0x10;
inline constexpr std::int32_t kMbIconQuestion = 0x20;
enum MessageBoxAnswer : std::int32_t {
  kAnswerOk = 0,
  kAnswerCancel = 1,
  kAnswerAbort = 2,
  kAnswerRetry = 3,
  kAnswerIgnore = 4,
  kAnswerYes = 5,
  kAnswerNo = 6,
};

// The unit's name as the form gives it (UTF-8), for logs of tests and diagnostics.
std::string_view UnitName(Unit unit);

}  // namespace lumivex
