#pragma once

#include <array>
#include <cstdint>

#include "runtime/stored_file.h"

namespace lumivex {

struct BuiltInSkin {
  const char* fileName;  // GBK, begins with a backslash
  Bytes (*bytes)();
};

// Rows 1 to 8 of the built-in skins, in kind order (index = kind - 1).
const std::array<BuiltInSkin, 8>& BuiltInSkins();

}  // namespace lumivex
