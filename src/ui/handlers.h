// The handlers of the main window's events; the form binds them and only the run time calls them.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

namespace lumivex {

// Window set-up.
void OnMainWindowCreated(Runtime& rt);
Answer OnBrowserEvent(Runtime& rt);

// Sizing and hiding.
void OnMainWindowResized(Runtime& rt);
void OnMainWindowPlacement(Runtime& rt);

// Tray icon and tray menu.
void OnTrayEvent(Runtime& rt, std::int32_t trayCode);
void OnShowWindowItem(Runtime& rt);
void OnHomePageItem(Runtime& rt);

// Closing.
bool ConfirmClose(Runtime& rt);
Answer OnMainWindowCloseQuery(Runtime& rt);
void OnExitItem(Runtime& rt);
void OnMainWindowDestroy(Runtime& rt);

// The browser view's size for a client size: size + 1, through a double and a 64-bit truncation,
// low 32 bits kept (so the largest 32-bit value wraps to the smallest).
std::int32_t ViewSizeFor(std::int32_t clientSize);

}  // namespace lumivex
