#include "windows_path.h"

namespace lumivex {

std::optional<std::string> ToPosixPath(std::string_view gbkPath) {
  if (gbkPath.find('\0') != std::string_view::npos) return std::nullopt;
  // Convert first: a GBK trail byte can be 0x5C, so separators are only found in UTF-8.
  std::optional<std::string> utf8 = GbkToUtf8(gbkPath);
  if (!utf8) return std::nullopt;
  std::string path;
  path.reserve(utf8->size());
  for (char c : *utf8) {
    const bool separator = c == '\\' || c == '/';
    if (separator && !path.empty() && path.back() == '/') continue;
    path += separator ? '/' : c;
  }
  return path;
}

bool NamesFileInFolder(std::string_view posixPath) {
  return posixPath.starts_with('/') && posixPath.rfind('/') != 0;
}

std::optional<std::string> PosixPathInFolder(std::string_view gbkPath) {
  std::optional<std::string> posix = ToPosixPath(gbkPath);
  if (!posix || !NamesFileInFolder(*posix)) return std::nullopt;
  return posix;
}

}  // namespace lumivex
