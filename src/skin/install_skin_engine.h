#pragma once

#include <cstdint>

#include "runtime/runtime.h"

namespace lumivex {

// Puts the skin engine library into its folder unless a file of that name is already there.
// Nothing is examined or reported; always gives 0.
std::int32_t InstallSkinEngine(Runtime& rt);

// The start-up step that follows the installation; it has nothing to do.
void EmptyStartupStep();

}  // namespace lumivex
