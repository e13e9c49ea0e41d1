#include "ui/main_window_form.h"

#include "ui/handlers.h"
#include "ui/settings.h"

namespace lumivex {
namespace {

// "Lumivex —— E-mail:": a space, two em dashes (GBK A1AA each) and a space after the name.
constexpr char kTitleHead[] =
    "Lumivex \xA1\xAA\xA1\xAA"
    " E-mail:";
// "(联络邮箱)", with ASCII parentheses.
constexpr char kTitleTail[] = "(\xC1\xAA\xC2\xE7\xD3\xCA\xCF\xE4)";
// "托 盘", the hidden top entry of the menu.
constexpr char kMenuCaption[] = "\xCD\xD0 \xC5\xCC";
// "显示窗口", "官方主页", "退出程序".
constexpr char kShowWindowCaption[] = "\xCF\xD4\xCA\xBE\xB4\xB0\xBF\xDA";
constexpr char kHomePageCaption[] = "\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3";
constexpr char kExitCaption[] = "\xCD\xCB\xB3\xF6\xB3\xCC\xD0\xF2";

Form BuildMainWindowForm() {
  return Form{
      .unit = Unit::MainWindow,
      .title = MainWindowTitle(settings::ContactMailAddress()),
      .rect = {50, 50, 711, 466},
      .controls =
          {
              {Unit::超文本浏览框1, ControlKind::WebBrowserView, {0, 0, 712, 440}, ""},
              {Unit::透明标签1, ControlKind::TransparentLabel, {224, 272, 96, 28}, " "},
          },
      .menu = {Unit::TrayMenu,
               kMenuCaption,
               /*visible=*/false,
               {
                   {Unit::ShowWindowItem, kShowWindowCaption},
                   {Unit::HomePageItem, kHomePageCaption},
                   {Unit::ExitItem, kExitCaption},
               }},
      .bindings =
          {
              {Unit::MainWindow, kEventCreated, &OnMainWindowCreated},
              {Unit::MainWindow, kEventCloseQuery, &OnMainWindowCloseQuery},
              {Unit::MainWindow, kEventDestroy, &OnMainWindowDestroy},
              {Unit::MainWindow, kEventPlacement, &OnMainWindowPlacement},
              {Unit::MainWindow, kEventSize, &OnMainWindowResized},
              {Unit::MainWindow, kEventTray, &OnTrayEvent},
              {Unit::超文本浏览框1, kEventBrowser, &OnBrowserEvent},
              {Unit::ShowWindowItem, kEventItemChosen, &OnShowWindowItem},
              {Unit::HomePageItem, kEventItemChosen, &OnHomePageItem},
              {Unit::ExitItem, kEventItemChosen, &OnExitItem},
          },
  };
}

}  // namespace

GbkText MainWindowTitle(const GbkText& contactMailAddress) {
  return kTitleHead + contactMailAddress + kTitleTail;
}

const Form& MainWindowForm() {
  // Built once on first use; a constant of the program from then on.
  static const Form kForm = BuildMainWindowForm();
  return kForm;
}

}  // namespace lumivex
