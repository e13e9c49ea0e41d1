// Reads a skin file into a validated description, checking everything before anything is used.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "skin_text.h"

namespace lumivex::skin_engine {

// A whole .she file, as bytes.
SkinReadResult ReadSkin(std::span<const std::uint8_t> file);

// The .she file at a POSIX path. Only a regular file is read, and only up to the size cap.
SkinReadResult ReadSkinFile(const std::string& posixPath);

}  // namespace lumivex::skin_engine
