/*
 * Validates single values of a skin file: colours written as #RRGGBB, small bounded integers, skin
 * names and font families, plus UTF-8 over a whole body. Each check works on bytes alone and gives
 * nothing or false at the first byte out of place.
 */
#include "skin_values.h"

#include <cstdint>

namespace lumivex::skin_engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<Colour> ParseColour(std::string_view text) {
  // Exactly seven characters, with hex digits in either case: "#1a2B3c" gives (26, 43, 60).
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Colour{channels[0], channels[1], channels[2]};
}

std::optional<int> ParseInteger(std::string_view text, int min, int max) {
  // Three digits are plenty for every metric and keep the arithmetic far from overflow.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    // A sign, blank or decimal point fails; leading zeros pass, so "007" gives 7.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

bool IsSkinName(std::string_view text) {
  // Uppercase letters fail, so "Royale" is refused and "royale" passes.
  if (text.empty() || text.size() > 32) return false;
  for (char c : text) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

bool IsFontFamily(std::string_view text) {
  // The length counts bytes, so 64 bytes may be fewer characters. Bytes from 0x80 up pass here,
  // and their UTF-8 validity comes from IsUtf8 over the whole body.
  if (text.empty() || text.size() > 64 || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text) {
    const bool allowed = IsAsciiAlnum(c) || c == ' ' || c == '-' || c == '_' || c == '.' ||
                         static_cast<unsigned char>(c) >= 0x80;
    if (!allowed) return false;
  }
  return true;
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    std::uint32_t point = 0;
    // 0xC0 and 0xC1 are refused as lead bytes, since they could only begin overlong two-byte
    // forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    // A multi-byte sequence cut off by the end of the text fails.
    if (text.size() - i < static_cast<std::size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    // For example, E0 80 80 decodes to 0 and is overlong, and ED A0 80 decodes to 0xD800, a
    // surrogate.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // F4 90 80 80 decodes to 0x110000, which is past the Unicode range.
    if (overlong || surrogate || point > 0x10FFFF) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace lumivex::skin_engine
