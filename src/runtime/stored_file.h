// Byte arrays held in the program's constant data.
#pragma once

#include <cstdint>
#include <span>

namespace lumivex {

using Bytes = std::span<const std::uint8_t>;

}  // namespace lumivex
