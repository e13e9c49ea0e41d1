#pragma once

#include <cstdint>

#include "runtime/runtime.h"

namespace lumivex {

// Kinds of LoadSkin: 0 a skin file given by path, 1 to 8 the built-in skins; others do nothing.
inline constexpr std::int32_t kSkinKindPath = 0;
inline constexpr std::int32_t kSkinKindLonghorn = 4;

// Applies a skin through the skin engine. The path and password are the caller's text variables,
// only read. A left-out kind counts as 0; a left-out password reaches the engine as the empty text,
// a given one whose variable holds no text as a null address.
void LoadSkin(Runtime& rt, Arg<std::int32_t> skinKind, Arg<const TextVariable*> skinPath,
              Arg<const TextVariable*> skinPassword);

}  // namespace lumivex
