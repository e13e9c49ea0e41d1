// Parsers for the values of a skin's keys. Each accepts exactly its form and nothing around it.
#pragma once

#include <optional>
#include <string_view>

#include "skin_description.h"

namespace lumivex::skin_engine {

// "#RRGGBB", hexadecimal digits in either case.
std::optional<Colour> ParseColour(std::string_view text);

// Decimal digits only, within [min, max].
std::optional<int> ParseInteger(std::string_view text, int min, int max);

// A skin name: 1 to 32 of lower-case letters, digits, '-' and '_'.
bool IsSkinName(std::string_view text);

// A font family: 1 to 64 bytes of letters, digits, blanks, '-', '_', '.' or non-ASCII characters
// (the text is known to be UTF-8); no blank at either end. Nothing that could end a quoted name.
bool IsFontFamily(std::string_view text);

// Whole text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace lumivex::skin_engine
