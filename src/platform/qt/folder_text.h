// Texts in the program's encoding (GBK) for folders whose real path it may not be able to say.
#pragma once

#include <optional>
#include <string>

#include "runtime/gbk_text.h"

namespace lumivex::qt {

// A GBK text, ending in a separator, that leads to the folder at this absolute POSIX path (which
// ends in '/'). Where GBK says the path exactly (mapped back it is the same path), that is the
// text. Otherwise (a character GBK lacks, bytes that are not UTF-8, a backslash in a name) it is
// "/proc/self/fd/N/", N a descriptor of the folder held open until the process ends; open(),
// dlopen() and rename() of this process follow it to the folder. std::nullopt when such a folder
// cannot be opened.
std::optional<GbkText> FolderText(const std::string& posixFolder);

}  // namespace lumivex::qt
