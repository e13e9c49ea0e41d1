#include "ui/handlers.h"

namespace lumivex {
namespace {

// "你是要关闭直播程序吗?" with the ASCII question mark.
constexpr char kCloseQuestion[] =
    "\xC4\xE3\xCA\xC7\xD2\xAA\xB9\xD8\xB1\xD5\xD6\xB1\xB2\xA5\xB3\xCC\xD0\xF2\xC2\xF0?";
// "关闭程序"
constexpr char kCloseTitle[] = "\xB9\xD8\xB1\xD5\xB3\xCC\xD0\xF2";
constexpr std::int32_t kCloseFlags = kMbYesNo | kMbIconQuestion;  // 36

}  // namespace

bool ConfirmClose(Runtime& rt) {
  // Only No keeps the window; any other answer counts as consent.
  return rt.ShowMessageBox(kCloseQuestion, kCloseFlags, kCloseTitle) != kAnswerNo;
}

Answer OnMainWindowCloseQuery(Runtime& rt) { return ConfirmClose(rt) ? 1 : 0; }

void OnExitItem(Runtime& rt) { rt.EndWindow(Unit::MainWindow, Arg<std::int32_t>::LeftOut()); }

void OnMainWindowDestroy(Runtime& rt) {
  rt.SetTrayIcon(Unit::MainWindow, Bytes{}, Arg<GbkText>::LeftOut());
}

}  // namespace lumivex
