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

// Whether a POSIX path names a file in a folder: absolute, and not directly under the root. A
// bare name ("SkinEngine.dll") or a name behind one separator ("\longhorn.she", what is left
// when a folder text is missing) does not, so such a path is never resolved against the current
// folder and never falls to the root.
bool NamesFileInFolder(std::string_view posixPath);

// The POSIX path of a program path that names a file in a folder; std::nullopt otherwise.
std::optional<std::string> PosixPathInFolder(std::string_view gbkPath);

}  // namespace lumivex
