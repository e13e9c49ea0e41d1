#include "attach_skin.h"

#include <QtGlobal>
#include <optional>
#include <string>

#include "qt_look.h"
#include "runtime/gbk_text.h"
#include "runtime/windows_path.h"
#include "skin_reader.h"

namespace lumivex::skin_engine {

bool AttachSkin(const char* gbkPath) {
  if (!gbkPath || !*gbkPath) return false;
  const std::optional<std::string> path = ToPosixPath(gbkPath);
  if (!path) {
    qWarning("SkinEngine: the skin path is not a valid GBK text");
    return false;
  }
  // A name with no folder is never looked for in the current folder or at the root.
  if (!NamesFileInFolder(*path)) {
    qWarning("SkinEngine: the skin path names no folder: %s",
             GbkToUtf8(gbkPath).value_or(std::string()).c_str());
    return false;
  }
  const SkinReadResult read = ReadSkinFile(*path);
  if (!read.skin) {
    qWarning("SkinEngine: cannot use skin %s: %s", path->c_str(), read.error.c_str());
    return false;
  }
  return ApplyQtLook(BuildQtLook(*read.skin));
}

}  // namespace lumivex::skin_engine
