#include "skin_engine_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <QtGlobal>
#include <optional>
#include <string>

#include "posix_files.h"
#include "program_path.h"
#include "runtime/skin_engine_name.h"
#include "runtime/units.h"

namespace lumivex::qt {

namespace {

using AttachExFunction = int (*)(const char*, const char*);

}  // namespace

void* LoadLibraryAt(const GbkText& path) {
  // Only an absolute path goes to dlopen(), which then searches nothing.
  const std::optional<std::string> posix = PosixPathInFolder(path);
  struct stat info {};
  // Only a regular file is handed to the loader (opening a FIFO would block the GUI thread).
  if (!posix || stat(posix->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  void* library = dlopen(posix->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) qWarning("Skin engine not loaded: %s", dlerror());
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
