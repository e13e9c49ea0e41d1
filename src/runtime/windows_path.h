// Program paths are written as on Windows; this reads them on a POSIX system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gbk_text.h"

namespace lumivex {

// Maps a program path (GBK, '\' or '/' as separators) to a POSIX path in UTF-8: every run of
// separators becomes one '/'. Gives std::nullopt when the text is not valid GBK or holds a zero
// byte.
std::optional<std::string> ToPosixPath(std::string_view gbkPath);

}  // namespace lumivex
