// The desktop run time on Qt 6: builds the form's window with its browser view, label, menu and
// tray icon, delivers their events to the form's handlers and answers the program's calls.
#pragma once

#include <QApplication>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "main_window_host.h"
#include "runtime/runtime.h"
#include "skin_engine_loader.h"

class QMenu;
class QSystemTrayIcon;
class QWebEngineView;

namespace lumivex::qt {

class QtRuntime final : public Runtime, private MainWindowListener {
 public:
  // Needs the application object to exist already. When given ownership of it, EndProcess
  // destroys it (and with it the browser engine) before the process ends.
  explicit QtRuntime(std::unique_ptr<QApplication> app = nullptr);
  QtRuntime(const QtRuntime&) = delete;
  QtRuntime& operator=(const QtRuntime&) = delete;
  ~QtRuntime() override;

  void LoadStartWindow(const Form& form) override;
  void RunMessageLoop() override;
  [[noreturn]] void EndProcess(std::int32_t exitCode) override;
  std::int32_t GetUnitProperty(Unit unit, std::int32_t property) override;
  void SetUnitProperty(Unit unit, std::int32_t property, const PropertyValue& value) override;
  std::int32_t ShowMessageBox(const GbkText& message, std::int32_t flags,
                              const GbkText& title) override;
  std::int32_t FileExists(const GbkText& path) override;
  bool WriteBytesToFile(const GbkText& path, Bytes bytes) override;
  TextVariable GetSpecialFolderPath(std::int32_t folder) override;
  void SetTrayIcon(Unit window, Bytes iconImage, const Arg<GbkText>& tooltip) override;
  void ShowPopupMenu(Unit window, Unit menu, Arg<std::int32_t> x, Arg<std::int32_t> y) override;
  void OpenInDefaultBrowser(const GbkText& address) override;
  std::int32_t GetClientWidth(Unit window) override;
  std::int32_t GetClientHeight(Unit window) override;
  void EndWindow(Unit window, Arg<std::int32_t> second) override;
  std::int32_t SkinEngine_Attach_Ex(const char* skinPath, const char* password) override;

 private:
  // Notices of the window widget.
  bool WindowMayClose() override;
  void WindowResized() override;
  void WindowStateNoticed() override;

  // Runs the handler bound to (unit, event), if any, and gives its answer.
  Answer Raise(Unit unit, std::int32_t event, std::int32_t argument = 0);
  void ShowWindow(bool visible);
  void ApplyPendingVisibility();
  void DestroyWindow();
  void ReleaseWindow();
  bool IsWindow(Unit unit) const;
  QWidget* Control(Unit unit) const;
  void ApplyWindowState(std::int32_t state);
  void HookBrowserEvent();
  void OpenAddress(const GbkText& address);
  void RemoveTrayIcon();

  // The engine library must stay loaded while the application (and any style it gave it) lives,
  // so it is declared first and goes last.
  SkinEngineLoader skinEngine_;
  std::unique_ptr<QApplication> app_;
  Form form_{};
  std::unique_ptr<MainWindowHost> window_;
  std::vector<std::pair<Unit, QWidget*>> controls_;  // owned by window_
  QWebEngineView* view_ = nullptr;                   // owned by window_
  QMenu* menu_ = nullptr;                            // owned by window_
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::int32_t windowState_ = kStateNormal;
  // The window's visibility as written inside handlers, applied when the outermost one returns.
  std::optional<bool> pendingVisible_;
  int handlerDepth_ = 0;      // handlers running, nested ones included
  bool askingClose_ = false;  // the close question is open
  bool destroying_ = false;   // the destroy event is running or has run
  bool destroyed_ = false;    // the window is gone for the program
};

}  // namespace lumivex::qt
