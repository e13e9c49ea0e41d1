// Loads the skin engine library lazily, from the skin engine folder only, and calls into it.
#pragma once

#include <cstdint>

namespace lumivex::qt {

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
