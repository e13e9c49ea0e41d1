#pragma once

#include "runtime/runtime.h"

namespace lumivex {

// Where the program begins: installs the skin engine, builds the main window, handles events until
// the window is gone and ends the process with exit code 0. Never returns.
[[noreturn]] void ProgramEntry(Runtime& rt);

}  // namespace lumivex
