// Files and special folders of the run time, on a POSIX file system.
#pragma once

#include <cstdint>

#include "runtime/gbk_text.h"
#include "runtime/stored_file.h"

namespace lumivex::qt {

std::int32_t FileExists(const GbkText& path);
bool WriteBytesToFile(const GbkText& path, Bytes bytes);
TextVariable GetSpecialFolderPath(std::int32_t folder);

}  // namespace lumivex::qt
