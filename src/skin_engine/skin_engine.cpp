// Exported entry points of the skin engine, with C linkage. Nothing may escape them as an
// exception: the caller is C-like code that only reads the result.
#include "attach_skin.h"

#define SKIN_ENGINE_API extern "C" __attribute__((visibility("default")))

// The password is accepted for the caller's sake; our skins carry none, so it is not used.
SKIN_ENGINE_API int SkinEngine_Attach_Ex(const char* skinPath, const char* password) {
  (void)password;
  try {
    return lumivex::skin_engine::AttachSkin(skinPath) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

SKIN_ENGINE_API int SkinEngine_Attach(const char* skinPath) {
  return SkinEngine_Attach_Ex(skinPath, "");
}
