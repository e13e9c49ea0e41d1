// Loads the skin engine library lazily, from the skin engine folder only, and calls into it.
#pragma once

#include <cstdint>

#include "runtime/gbk_text.h"

namespace lumivex::qt {

// Loads the library at a program path that names a folder (see PosixPathInFolder) and gives its
// handle, or null. A bare name or "\name" is refused, so nothing is loaded from the current
// folder, the library search path or the root. A file that is not a whole shared library for
// this machine (cut off, say) is refused with one line on the error output and left as it is.
void* LoadLibraryAt(const GbkText& path);

class SkinEngineLoader {
 public:
  SkinEngineLoader() = default;
  SkinEngineLoader(const SkinEngineLoader&) = delete;
  SkinEngineLoader& operator=(const SkinEngineLoader&) = delete;
  ~SkinEngineLoader();

  // SkinEngine_Attach_Ex of the library; 0 when it cannot be loaded or lacks the function.
  std::int32_t AttachEx(const char* skinPath, const char* password);

 private:
  void* library_ = nullptr;
  void* attachEx_ = nullptr;
  bool tried_ = false;
};

}  // namespace lumivex::qt
