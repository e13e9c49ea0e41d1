#include "skin_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "she_container.h"

namespace lumivex::skin_engine {

SkinReadResult ReadSkin(std::span<const std::uint8_t> file) {
  UnpackResult unpacked = UnpackSheFile(file);
  if (!unpacked.body) return {std::nullopt, std::move(unpacked.error)};
  return ParseSkinText(*unpacked.body);
}

SkinReadResult ReadSkinFile(const std::string& posixPath) {
  // Non-blocking, so that a FIFO planted at the path cannot hang the caller in open().
  const int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {std::nullopt, std::string("cannot open: ") + std::strerror(errno)};

  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return {std::nullopt, "not a regular file"};
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxSkinFileSize) {
    close(fd);
    return {std::nullopt, "file too large"};
  }
  // Read one byte past the cap, so a file that grew since fstat is still caught.
  std::vector<std::uint8_t> bytes(kMaxSkinFileSize + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return {std::nullopt, std::string("cannot read: ") + std::strerror(errno)};
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  close(fd);
  bytes.resize(filled);
  return ReadSkin(bytes);
}

}  // namespace lumivex::skin_engine
