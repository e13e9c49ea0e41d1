// The .she container: ".SHE", the unpacked body's length (32-bit little-endian), then the body
// packed with zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumivex::skin_engine {

inline constexpr std::size_t kMaxSkinFileSize = 1024 * 1024;
inline constexpr std::size_t kMaxSkinBodySize = 256 * 1024;

struct UnpackResult {
  std::optional<std::string> body;
  std::string error;  // why, when there is no body
};

// Unpacks the body, never past its declared length. The whole file must be one zlib stream whose
// unpacked size is exactly the declared length.
UnpackResult UnpackSheFile(std::span<const std::uint8_t> file);

}  // namespace lumivex::skin_engine
