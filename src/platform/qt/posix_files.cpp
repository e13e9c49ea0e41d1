#include "posix_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "folder_text.h"
#include "runtime/units.h"
#include "runtime/windows_path.h"

namespace lumivex::qt {

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The user's home folder: $HOME, else the password database. A relative HOME is not used, so
// no special folder (and so no library load) ever depends on the current directory.
std::optional<std::string> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return std::string(home);
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && IsAbsolute(entry->pw_dir)) {
    return std::string(entry->pw_dir);
  }
  return std::nullopt;
}

// An XDG base folder: the variable when it holds an absolute path, else the default under home.
std::optional<std::string> XdgFolder(const char* variable, const char* homeRelativeDefault) {
  const char* value = std::getenv(variable);
  if (IsAbsolute(value)) return std::string(value);
  std::optional<std::string> home = HomeFolder();
  if (!home) return std::nullopt;
  return *home + "/" + homeRelativeDefault;
}

// The path with every run of '/' made one, as the program's own paths are read.
std::string WithSingleSeparators(const std::string& path) {
  std::string single;
  for (char c : path) {
    if (c != '/' || single.empty() || single.back() != '/') single += c;
  }
  return single;
}

// Creates every missing folder of the path, each private to the user (0700); existing folders
// keep their modes. Failures are left for the later write to meet.
void CreateFolders(const std::string& path) {
  for (std::size_t end = path.find('/', 1); end != std::string::npos;
       end = path.find('/', end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

bool WriteAll(int fd, Bytes bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Makes a finished rename durable; a failure here does not undo the write, so it is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Whether the regular file at path, whose lstat() is given, holds exactly these bytes.
bool HoldsExactly(const std::string& path, const struct stat& status, Bytes bytes) {
  if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) != bytes.size()) {
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::size_t offset = 0;
  bool same = true;
  while (true) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      same = got == 0 && offset == bytes.size();
      break;
    }
    const auto n = static_cast<std::size_t>(got);
    if (offset + n > bytes.size() || std::memcmp(buffer.data(), bytes.data() + offset, n) != 0) {
      same = false;
      break;
    }
    offset += n;
  }
  close(fd);
  return same;
}

}  // namespace

std::int32_t FileExists(const GbkText& path) {
  const std::optional<std::string> posix = PosixPathInFolder(path);
  if (!posix) return 0;
  struct stat info {};
  if (stat(posix->c_str(), &info) != 0) return 0;
  return S_ISREG(info.st_mode) ? 1 : 0;
}

bool WriteBytesToFile(const GbkText& path, Bytes bytes) {
  const std::optional<std::string> posix = PosixPathInFolder(path);
  if (!posix || posix->back() == '/') return false;

  // A link at the target is refused and left as it is. Should one appear after this check,
  // rename() still replaces the link itself and never writes through it.
  struct stat target {};
  const bool exists = lstat(posix->c_str(), &target) == 0;
  if (exists && S_ISLNK(target.st_mode)) return false;
  // A file that already holds exactly these bytes is the outcome asked for: leave it, and spare
  // the start-up two disk syncs.
  if (exists && S_ISREG(target.st_mode) && HoldsExactly(*posix, target, bytes)) return true;

  const std::size_t slash = posix->rfind('/');  // never the leading one (PosixPathInFolder)
  const std::string folder = posix->substr(0, slash);
  const std::string name = posix->substr(slash + 1);

  // The temporary file lies in the target's folder so that rename() is atomic; it is created
  // exclusively with mode 0600, as the files written here are the user's own.
  std::string temporary = folder + "/." + name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;

  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), posix->c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

TextVariable GetSpecialFolderPath(std::int32_t folder) {
  std::optional<std::string> base;
  const char* leaf = nullptr;
  switch (folder) {
    case kSkinEngineFolder:
      base = XdgFolder("XDG_DATA_HOME", ".local/share");
      leaf = "/lumivex/lib/";
      break;
    case kSkinFileFolder:
      base = XdgFolder("XDG_CACHE_HOME", ".cache");
      leaf = "/lumivex/skins/";
      break;
    default:
      return std::nullopt;
  }
  if (!base) return std::nullopt;
  const std::string path = WithSingleSeparators(*base + leaf);
  CreateFolders(path);
  return FolderText(path);
}

}  // namespace lumivex::qt
