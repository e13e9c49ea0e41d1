/*
 * Checks the main window's form description and its wiring to the handlers. The title, unit
 * rectangles, captions and tray menu are compared with fixed values in GBK. The bindings must be
 * exactly the listed unit and event pairs, with no duplicates. The form is then loaded into a
 * RecordingRuntime and every event from -1 to 12 is raised on every unit. A stray binding, or a
 * handler bound to the wrong unit, then shows up as unexpected calls.
 */
#include "ui/main_window_form.h"

#include <gtest/gtest.h>

#include <set>

#include "recording_runtime.h"
#include "runtime/gbk_text.h"
#include "ui/handlers.h"
#include "ui/settings.h"

namespace lumivex {
namespace {

// Dereferences the result without a check, so it is only for text that has a GBK form, such as the
// Chinese captions here.
std::string Gbk(const char* utf8) { return *Utf8ToGbk(utf8); }

TEST(MainWindowForm, TitleHoldsTheContactAddress) {
  // The address goes between the colon and the Chinese suffix and is converted to GBK with the
  // rest.
  EXPECT_EQ(MainWindowTitle("a@b.example"), Gbk("Lumivex —— E-mail:a@b.example(联络邮箱)"));
  // The em dashes are GBK A1AA each.
  EXPECT_EQ(MainWindowTitle("").substr(0, 14), "Lumivex \xA1\xAA\xA1\xAA E");
  // An empty address leaves the colon and the suffix side by side.
  EXPECT_EQ(MainWindowTitle(""), Gbk("Lumivex —— E-mail:(联络邮箱)"));
  // The form's title uses the configured contact address.
  EXPECT_EQ(MainWindowForm().title, MainWindowTitle(settings::ContactMailAddress()));
}

TEST(MainWindowForm, UnitsPlacesAndCaptions) {
  const Form& form = MainWindowForm();
  EXPECT_EQ(form.unit, Unit::MainWindow);
  // The window is 711 wide and the view 712, which is the value ViewSizeFor gives for 711.
  EXPECT_EQ((std::array{form.rect.left, form.rect.top, form.rect.width, form.rect.height}),
            (std::array{50, 50, 711, 466}));
  ASSERT_EQ(form.controls.size(), 2u);
  const ControlForm& view = form.controls[0];
  EXPECT_EQ(view.unit, Unit::超文本浏览框1);
  EXPECT_EQ(view.kind, ControlKind::WebBrowserView);
  EXPECT_EQ((std::array{view.rect.left, view.rect.top, view.rect.width, view.rect.height}),
            (std::array{0, 0, 712, 440}));
  const ControlForm& label = form.controls[1];
  EXPECT_EQ(label.unit, Unit::透明标签1);
  EXPECT_EQ(label.kind, ControlKind::TransparentLabel);
  EXPECT_EQ((std::array{label.rect.left, label.rect.top, label.rect.width, label.rect.height}),
            (std::array{224, 272, 96, 28}));
  // The label's caption is one blank, not empty.
  EXPECT_EQ(label.caption, " ");

  EXPECT_EQ(form.menu.unit, Unit::TrayMenu);
  EXPECT_EQ(form.menu.caption, Gbk("托 盘"));
  // The tray menu is not shown with the window; it opens only through the tray event.
  EXPECT_FALSE(form.menu.visible);
  ASSERT_EQ(form.menu.items.size(), 3u);
  EXPECT_EQ(form.menu.items[0].unit, Unit::ShowWindowItem);
  EXPECT_EQ(form.menu.items[0].caption, Gbk("显示窗口"));
  EXPECT_EQ(form.menu.items[1].unit, Unit::HomePageItem);
  EXPECT_EQ(form.menu.items[1].caption, Gbk("官方主页"));
  EXPECT_EQ(form.menu.items[2].unit, Unit::ExitItem);
  EXPECT_EQ(form.menu.items[2].caption, Gbk("退出程序"));
}

TEST(MainWindowForm, BindsEachEventToItsHandlerAndNothingElse) {
  using testing::RecordingRuntime;
  // The main window has six bound events and each item and the browser view one. The label and the
  // menu have none.
  const std::set<std::pair<Unit, std::int32_t>> bound = {
      {Unit::MainWindow, 0},    {Unit::MainWindow, 1},     {Unit::MainWindow, 2},
      {Unit::MainWindow, 3},    {Unit::MainWindow, 4},     {Unit::MainWindow, 9},
      {Unit::超文本浏览框1, 0}, {Unit::ShowWindowItem, 0}, {Unit::HomePageItem, 0},
      {Unit::ExitItem, 0}};
  std::set<std::pair<Unit, std::int32_t>> seen;
  for (const Binding& b : MainWindowForm().bindings) {
    // insert's second member is false when the pair is already in the set, so a duplicate binding
    // fails here.
    EXPECT_TRUE(seen.insert({b.unit, b.event}).second) << "bound twice";
  }
  EXPECT_EQ(seen, bound);

  // Raise every event of every unit: only the bound ones do anything, each through its handler.
  RecordingRuntime rt;
  rt.folders[kSkinFileFolder] = "/c/";
  // The answer is No to the close question, so the close query answers 0 and the window is kept
  // while later events are raised.
  rt.messageBoxAnswers = {kAnswerNo};
  rt.LoadStartWindow(MainWindowForm());
  for (Unit unit : {Unit::MainWindow, Unit::超文本浏览框1, Unit::透明标签1, Unit::TrayMenu,
                    Unit::ShowWindowItem, Unit::HomePageItem, Unit::ExitItem}) {
    // The range runs past the bound numbers at both ends, so events that nothing handles are
    // raised too.
    for (std::int32_t event = -1; event <= 12; ++event) {
      // Cleared for each event so that each event's calls are checked alone.
      rt.calls.clear();
      // kTrayRightClick goes with every event. That is why the tray event opens the popup menu.
      const Answer answer = rt.Raise(unit, event, kTrayRightClick);
      if (!bound.count({unit, event})) {
        EXPECT_TRUE(rt.calls.empty()) << UnitName(unit) << " event " << event;
      }
      if (unit == Unit::MainWindow && event == kEventCloseQuery) {
        EXPECT_EQ(answer, 0);
      }
      if (unit == Unit::超文本浏览框1 && event == kEventBrowser) {
        EXPECT_EQ(answer, std::nullopt);
      }
      if (unit == Unit::MainWindow && event == kEventTray) {
        EXPECT_EQ(rt.calls, std::vector<std::string>{"ShowPopupMenu(MainWindow, TrayMenu, -, -)"});
      }
    }
  }
}

// Choosing an item runs that item's own handler, told apart by what each one does.
TEST(MainWindowForm, EachMenuItemRunsItsOwnHandler) {
  using testing::RecordingRuntime;
  const std::string openHome =
      "OpenInDefaultBrowser(" + testing::Show(settings::HomePageAddress()) + ")";
  const struct {
    Unit item;
    std::vector<std::string> calls;
  } cases[] = {
      // The window is minimised, so showing it un-minimises it and makes it visible.
      {Unit::ShowWindowItem,
       {"GetUnitProperty(MainWindow, 18)", "SetUnitProperty(MainWindow, 18, 1)",
        "SetUnitProperty(MainWindow, 5, 1)"}},
      {Unit::HomePageItem, {openHome}},
      {Unit::ExitItem, {"EndWindow(MainWindow, -)"}},
  };
  for (const auto& [item, calls] : cases) {
    RecordingRuntime rt;
    rt.LoadStartWindow(MainWindowForm());
    // Set after loading so that the show item sees a minimised window and restores it.
    rt.properties[{Unit::MainWindow, WindowStateProperty}] = kStateMinimised;
    // Drops the calls LoadStartWindow made, leaving only the item's.
    rt.calls.clear();
    EXPECT_EQ(rt.Raise(item, kEventItemChosen), std::nullopt) << UnitName(item);
    EXPECT_EQ(rt.calls, calls) << UnitName(item);
  }
}

}  // namespace
}  // namespace lumivex
