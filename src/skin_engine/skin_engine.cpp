// Exported entry points of the skin engine.
#define SKIN_ENGINE_API extern "C" __attribute__((visibility("default")))

SKIN_ENGINE_API int SkinEngine_Attach_Ex(const char* skinPath, const char* password) {
  (void)skinPath;
  (void)password;
  return 0;
}

SKIN_ENGINE_API int SkinEngine_Attach(const char* skinPath) {
  return SkinEngine_Attach_Ex(skinPath, "");
}
