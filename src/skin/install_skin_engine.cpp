#include "skin/install_skin_engine.h"

#include "resources/stored_files.h"
#include "runtime/skin_engine_name.h"

namespace lumivex {
namespace {

// Folder text and file name glued with nothing between them; an absent folder text adds nothing.
GbkText SkinEnginePath(Runtime& rt) {
  const TextVariable folder = rt.GetSpecialFolderPath(kSkinEngineFolder);
  return TextOrEmpty(folder) + kSkinEngineFileName;
}

}  // namespace

std::int32_t InstallSkinEngine(Runtime& rt) {
  const bool present = rt.FileExists(SkinEnginePath(rt)) != 0;
  if (!present) {
    // The folder is asked for again rather than reusing the first path.
    rt.WriteBytesToFile(SkinEnginePath(rt), resources::SkinEngineLibrary());
  }
  EmptyStartupStep();
  return 0;
}

void EmptyStartupStep() {}

}  // namespace lumivex
