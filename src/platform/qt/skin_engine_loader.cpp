#include "skin_engine_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "elf_image.h"
#include "posix_files.h"
#include "runtime/skin_engine_name.h"
#include "runtime/units.h"
#include "runtime/windows_path.h"

namespace lumivex::qt {

namespace {

using AttachExFunction = int (*)(const char*, const char*);

// The real path of an open file, for messages; `fallback` when it cannot be had.
std::string NameOf(int fd, const std::string& fallback) {
  std::error_code error;
  const std::filesystem::path real =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  return error ? fallback : real.string();
}

}  // namespace

void* LoadLibraryAt(const GbkText& path) {
  // Only an absolute path is opened: nothing is searched for.
  const std::optional<std::string> posix = PosixPathInFolder(path);
  if (!posix) return nullptr;
  // Not blocking: a FIFO of that name must not hold up the GUI thread.
  const int fd = open(posix->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // No file of that name: the program goes on without its skin, which needs no word.
    if (errno != ENOENT && errno != ENOTDIR) {
      qWarning("Skin engine not loaded: %s: %s", posix->c_str(), std::strerror(errno));
    }
    return nullptr;
  }
  void* library = nullptr;
  if (const std::optional<std::string> fault = SharedLibraryFault(fd)) {
    // A damaged file is left as it is: the user may want it, and it is not ours to remove.
    qWarning("Skin engine not loaded: %s: %s", NameOf(fd, *posix).c_str(), fault->c_str());
  } else {
    // The loader opens the very file that was checked, through its descriptor, so no other file
    // can be put in its place between the check and the load.
    const std::string checked = "/proc/self/fd/" + std::to_string(fd);
    library = dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      qWarning("Skin engine not loaded: %s: %s", NameOf(fd, *posix).c_str(), dlerror());
    }
  }
  close(fd);
  return library;
}

// The library is never unloaded: the engine installs Qt objects (style, palette, style sheet)
// whose code lives in it and which the application keeps using until the process ends, so
// unloading it before then would leave them pointing into unmapped code.
SkinEngineLoader::~SkinEngineLoader() = default;

std::int32_t SkinEngineLoader::AttachEx(const char* skinPath, const char* password) {
  if (!tried_) {
    // Tried once only: a library that cannot be had stays so for this process.
    tried_ = true;
    // The engine's file in the skin engine folder; without a folder text the bare name is
    // refused.
    library_ =
        LoadLibraryAt(TextOrEmpty(GetSpecialFolderPath(kSkinEngineFolder)) + kSkinEngineFileName);
    if (library_ != nullptr) {
      attachEx_ = dlsym(library_, "SkinEngine_Attach_Ex");
      if (attachEx_ == nullptr) qWarning("Skin engine lacks SkinEngine_Attach_Ex");
    }
  }
  if (attachEx_ == nullptr) return 0;
  const auto attachEx = reinterpret_cast<AttachExFunction>(attachEx_);
  return attachEx(skinPath, password);
}

}  // namespace lumivex::qt
