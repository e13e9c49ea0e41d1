#pragma once

#include <cstdint>
#include <vector>

namespace lumivex::tools {

// A Windows icon file with one square image of `size` pixels, 32 bits per pixel with alpha, stored
// as an uncompressed bitmap followed by its 1-bit mask. `argb` holds size*size pixels, top row
// first.
std::vector<std::uint8_t> MakeBitmapIcon(int size, const std::uint32_t* argb);

}  // namespace lumivex::tools
