// Texts of the program: zero-terminated GBK (code page 936) bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumivex {

// One text of the program, as GBK bytes. std::string keeps the terminating zero for c_str().
using GbkText = std::string;

// A text variable: it may hold no text at all, which is not the same as the empty text.
using TextVariable = std::optional<GbkText>;

// The text a variable holds, or the empty text when it holds none (how an absent text is passed
// on).
inline const GbkText& TextOrEmpty(const TextVariable& variable) {
  static const GbkText kEmpty;
  return variable ? *variable : kEmpty;
}

// Conversions at the platform's edge. Both give std::nullopt when the input is not valid in its
// encoding or has no counterpart in the other one; nothing is dropped or replaced silently.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<GbkText> Utf8ToGbk(std::string_view utf8);

}  // namespace lumivex
