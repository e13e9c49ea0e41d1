/*
 * Handles the tray icon's codes and two tray menu items. A left double-click raises the main
 * window only while its visible property already reads 1, and a right click pops up TrayMenu. The
 * show item acts only on a minimised window, and the home page item passes the configured address
 * to the default browser.
 */
#include "ui/handlers.h"
#include "ui/settings.h"

namespace lumivex {

void OnTrayEvent(Runtime& rt, std::int32_t trayCode) {
  if (trayCode == kTrayLeftDoubleClick) {
    if (rt.GetUnitProperty(Unit::MainWindow, VisibleProperty) == 1) {
      rt.SetUnitProperty(Unit::MainWindow, WindowStateProperty, kStateBroughtForward);
      rt.SetUnitProperty(Unit::MainWindow, VisibleProperty, 1);
    }
  } else if (trayCode == kTrayRightClick) {
    rt.ShowPopupMenu(Unit::MainWindow, Unit::TrayMenu, Arg<std::int32_t>::LeftOut(),
                     Arg<std::int32_t>::LeftOut());
  }
}

void OnShowWindowItem(Runtime& rt) {
  if (rt.GetUnitProperty(Unit::MainWindow, WindowStateProperty) == kStateMinimised) {
    rt.SetUnitProperty(Unit::MainWindow, WindowStateProperty, kStateBroughtForward);
    rt.SetUnitProperty(Unit::MainWindow, VisibleProperty, 1);
  }
}

void OnHomePageItem(Runtime& rt) { rt.OpenInDefaultBrowser(settings::HomePageAddress()); }

}  // namespace lumivex
