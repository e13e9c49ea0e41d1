#include "folder_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "runtime/windows_path.h"

namespace lumivex::qt {

namespace {

std::optional<GbkText> ExactText(const std::string& posixFolder) {
  std::optional<GbkText> gbk = Utf8ToGbk(posixFolder);
  if (!gbk || ToPosixPath(*gbk) != posixFolder) return std::nullopt;
  return gbk;
}

bool IsFolderOf(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

std::string AliasOf(int fd) { return "/proc/self/fd/" + std::to_string(fd) + "/"; }

}  // namespace

std::optional<GbkText> FolderText(const std::string& posixFolder) {
  if (std::optional<GbkText> exact = ExactText(posixFolder)) return exact;

  // Descriptors are never closed: a text handed out earlier may still be in use, and a closed
  // number could come back for another file. One is held per folder (all calls come from the one
  // GUI thread), and reused while the path still names that same folder.
  static std::map<std::string, int> held;
  auto found = held.find(posixFolder);
  if (found != held.end() && IsFolderOf(found->second, posixFolder)) {
    return AliasOf(found->second);
  }
  const int fd = open(posixFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The alias needs /proc: without it the text would lead nowhere, or somewhere else. A
  // descriptor never handed out may be closed.
  if (!IsFolderOf(fd, AliasOf(fd))) {
    close(fd);
    return std::nullopt;
  }
  held[posixFolder] = fd;
  return AliasOf(fd);
}

}  // namespace lumivex::qt
