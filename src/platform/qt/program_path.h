// Program paths as this file system reads them.
#pragma once

#include <optional>
#include <string>

#include "runtime/gbk_text.h"

namespace lumivex::qt {

// The POSIX path of a program path that names a file in a folder: absolute, and not directly
// under the root. A bare name ("SkinEngine.dll") or a name behind one separator ("\longhorn.she",
// left when a folder text is missing) gives std::nullopt, so no file service ever resolves a path
// against the current folder or falls to the root.
std::optional<std::string> PosixPathInFolder(const GbkText& path);

}  // namespace lumivex::qt
