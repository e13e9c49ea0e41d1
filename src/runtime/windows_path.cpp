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

}  // namespace lumivex
