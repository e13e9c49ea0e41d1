// Files and special folders of the run time, on a POSIX file system.
#pragma once

#include <cstdint>

#include "runtime/gbk_text.h"
#include "runtime/stored_file.h"

namespace lumivex::qt {

// Both refuse a path that names no folder (see PosixPathInFolder): 0, or false.
std::int32_t FileExists(const GbkText& path);
bool WriteBytesToFile(const GbkText& path, Bytes bytes);

// 10: $XDG_DATA_HOME/lumivex/lib/, 11: $XDG_CACHE_HOME/lumivex/skins/, created 0700 when missing,
// as a text that ends in a separator and leads there whatever the folder's name (FolderText).
TextVariable GetSpecialFolderPath(std::int32_t folder);

}  // namespace lumivex::qt
