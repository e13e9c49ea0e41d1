#include "ui/handlers.h"

namespace lumivex {

// Keeps the browser view one unit wider and taller than the main window's client area on every
// resize. A placement change into the brought-forward state hides the main window.
std::int32_t ViewSizeFor(std::int32_t clientSize) {
  // A double holds every 32-bit value exactly, so the sum is exact before truncation; for example,
  // 711 gives 712.
  const auto sum = static_cast<std::int64_t>(static_cast<double>(clientSize) + 1.0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

void OnMainWindowResized(Runtime& rt) {
  // The height is read only after the width has been written.
  rt.SetUnitProperty(Unit::超文本浏览框1, WidthProperty,
                     ViewSizeFor(rt.GetClientWidth(Unit::MainWindow)));
  rt.SetUnitProperty(Unit::超文本浏览框1, HeightProperty,
                     ViewSizeFor(rt.GetClientHeight(Unit::MainWindow)));
}

void OnMainWindowPlacement(Runtime& rt) {
  if (rt.GetUnitProperty(Unit::MainWindow, WindowStateProperty) == kStateBroughtForward) {
    rt.SetUnitProperty(Unit::MainWindow, VisibleProperty, 0);
  }
}

}  // namespace lumivex
