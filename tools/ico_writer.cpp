#include "ico_writer.h"

namespace lumivex::tools {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeBitmapIcon(int size, const std::uint32_t* argb) {
  const auto n = static_cast<std::uint32_t>(size);
  const std::uint32_t maskStride = ((n + 31) / 32) * 4;  // mask rows are padded to 32 bits
  const std::uint32_t imageBytes = 40 + n * n * 4 + maskStride * n;

  std::vector<std::uint8_t> out;
  out.reserve(22 + imageBytes);
  // ICONDIR: reserved, type 1 (icon), one image.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  // ICONDIRENTRY: 0 stands for 256 in the one-byte sizes.
  out.push_back(static_cast<std::uint8_t>(n >= 256 ? 0 : n));
  out.push_back(static_cast<std::uint8_t>(n >= 256 ? 0 : n));
  out.push_back(0);  // no palette
  out.push_back(0);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, imageBytes);
  Put32(out, 22);  // the image follows the directory
  // BITMAPINFOHEADER; the height counts the colour bitmap and the mask together.
  Put32(out, 40);
  Put32(out, n);
  Put32(out, 2 * n);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);  // BI_RGB, uncompressed
  Put32(out, n * n * 4 + maskStride * n);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  // Colour bitmap, bottom row first, BGRA.
  for (std::uint32_t row = n; row-- > 0;) {
    for (std::uint32_t col = 0; col < n; ++col) Put32(out, argb[row * n + col]);
  }
  // Mask, bottom row first: a set bit marks a fully transparent pixel.
  for (std::uint32_t row = n; row-- > 0;) {
    std::vector<std::uint8_t> line(maskStride, 0);
    for (std::uint32_t col = 0; col < n; ++col) {
      if ((argb[row * n + col] >> 24) == 0)
        line[col / 8] |= static_cast<std::uint8_t>(0x80 >> (col % 8));
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

}  // namespace lumivex::tools
