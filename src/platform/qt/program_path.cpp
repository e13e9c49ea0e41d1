/*
 * Converts a program path to POSIX, refusing it when empty, relative, or with the leading slash as
 * its only separator.
 */
#include "program_path.h"

#include "runtime/windows_path.h"

namespace lumivex::qt {

std::optional<std::string> PosixPathInFolder(const GbkText& path) {
  std::optional<std::string> posix = ToPosixPath(path);
  if (!posix || posix->empty() || posix->front() != '/' || posix->rfind('/') == 0) {
    return std::nullopt;
  }
  return posix;
}

}  // namespace lumivex::qt
