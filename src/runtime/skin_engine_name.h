#pragma once

namespace lumivex {

// The skin engine library's file name: written into the skin engine folder, and the bare name
// under which the library is loaded from there.
inline constexpr char kSkinEngineFileName[] = "SkinEngine.dll";

}  // namespace lumivex
