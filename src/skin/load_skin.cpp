#include "skin/load_skin.h"

#include "skin/built_in_skins.h"

namespace lumivex {
namespace {

// "※内置类型=0皮肤路径不能为空※": with built-in kind 0 the skin path must not be empty.
constexpr char kEmptyPathMessage[] =
    "\xA1\xF9\xC4\xDA\xD6\xC3\xC0\xE0\xD0\xCD\x3D\x30\xC6\xA4\xB7\xF4\xC2\xB7\xBE\xB6\xB2\xBB\xC4"
    "\xDC\xCE\xAA\xBF\xD5\xA1\xF9";
// "提示信息"
constexpr char kNoticeTitle[] = "\xCC\xE1\xCA\xBE\xD0\xC5\xCF\xA2";
constexpr std::int32_t kNoticeFlags = kMbOk | kMbIconError;  // 16

const char* PasswordFor(const Arg<const TextVariable*>& password) {
  if (!password.given) return "";
  const TextVariable* variable = password.value;
  return variable && *variable ? (*variable)->c_str() : nullptr;
}

GbkText SkinFilePath(Runtime& rt, const char* fileName) {
  const TextVariable folder = rt.GetSpecialFolderPath(kSkinFileFolder);
  return TextOrEmpty(folder) + fileName;
}

}  // namespace

void LoadSkin(Runtime& rt, Arg<std::int32_t> skinKind, Arg<const TextVariable*> skinPath,
              Arg<const TextVariable*> skinPassword) {
  const std::int32_t kind = skinKind.given ? skinKind.value : kSkinKindPath;

  if (kind == kSkinKindPath) {
    // Only the text the variable holds counts, not whether the path was given; blanks are text.
    const TextVariable* path = skinPath.value;
    if (!path || !*path || (*path)->empty()) {
      rt.ShowMessageBox(kEmptyPathMessage, kNoticeFlags, kNoticeTitle);
      return;
    }
    rt.SkinEngine_Attach_Ex((*path)->c_str(), PasswordFor(skinPassword));
    return;
  }

  if (kind < 1 || kind > static_cast<std::int32_t>(BuiltInSkins().size())) return;
  const BuiltInSkin& skin = BuiltInSkins()[static_cast<std::size_t>(kind - 1)];

  rt.WriteBytesToFile(SkinFilePath(rt, skin.fileName), skin.bytes());
  // The folder is asked for anew for the engine call.
  const GbkText path = SkinFilePath(rt, skin.fileName);
  rt.SkinEngine_Attach_Ex(path.c_str(), PasswordFor(skinPassword));
}

}  // namespace lumivex
