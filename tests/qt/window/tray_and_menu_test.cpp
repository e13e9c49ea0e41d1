// The tray icon in the tray host, clicked with the mouse, and the popup menu chosen from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "resources/stored_files.h"
#include "ui/main_window_form.h"
#include "window_harness.h"

namespace lumivex::testing {
namespace {

// The tray icon's own window, which the tray host docks.
QWidget* TrayIconWidget() {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) return widget;
  }
  return nullptr;
}

// Whether the window is docked in the tray host, anywhere below one of its windows.
bool DockedInTray(WId icon) {
  const QString hosts = RunTool("xdotool", {"search", "--class", "trayer"});
  const QString id = "0x" + QString::number(icon, 16) + " ";
  for (const QString& host : hosts.split('\n', Qt::SkipEmptyParts)) {
    if (RunTool("xwininfo", {"-tree", "-id", host}).contains(id)) return true;
  }
  return false;
}

TEST(QtTrayIcon, DockedAndClicked) {
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    runtime.SetTrayIcon(Unit::MainWindow, resources::TrayIconImage(),
                        Arg<GbkText>::Given("Lumivex"));
    ASSERT_TRUE(
        WaitFor([] { return TrayIconWidget() && DockedInTray(TrayIconWidget()->winId()); }));
    EXPECT_EQ(TrayIconWidget()->toolTip(), QStringLiteral("Lumivex"));
    const QString icon = WindowId(TrayIconWidget());
    Settle(300);
    log.entries.clear();

    const int pause = QApplication::doubleClickInterval() + 200;
    XDo({"mousemove", "--window", icon, "6", "6", "click", "3"});
    ASSERT_TRUE(WaitFor([&] { return log.Count("tray:3") == 1; }));
    Settle(pause);
    XDo({"click", "1"});
    ASSERT_TRUE(WaitFor([&] { return log.Count("tray:1") == 1; }));
    Settle(pause);
    XDo({"click", "2"});
    ASSERT_TRUE(WaitFor([&] { return log.Count("tray:4") == 1; }));
    Settle(pause);
    XDo({"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(WaitFor([&] { return log.Count("tray:2") == 1; }));
    Settle(pause);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"tray:3", "tray:1", "tray:4", "tray:1", "tray:2"}));

    // An empty image with no tooltip takes the icon away.
    runtime.SetTrayIcon(Unit::MainWindow, Bytes{}, Arg<GbkText>::LeftOut());
    EXPECT_TRUE(WaitFor([&] { return !DockedInTray(icon.toULongLong()); }));
  });
}

// Once the menu is up, notes what it shows and runs `act` on it, from inside its own loop.
void WhenMenuShows(const std::function<void(QMenu*)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menu && menu->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(menu);
    }
  });
  timer->start();
}

TEST(QtPopupMenu, ShowsItsItemsAndRunsTheChosenOne) {
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    log.entries.clear();
    QStringList shown;
    QPoint place;
    WhenMenuShows([&](QMenu* menu) {
      place = menu->pos();
      for (QAction* action : menu->actions()) {
        if (action->isVisible()) shown << action->text();
      }
      const QPoint at = menu->mapToGlobal(menu->actionGeometry(menu->actions().at(1)).center());
      XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
      XDo({"click", "1"});
    });
    runtime.ShowPopupMenu(Unit::MainWindow, Unit::TrayMenu, Arg<std::int32_t>::Given(300),
                          Arg<std::int32_t>::Given(200));
    EXPECT_EQ(shown, QStringList({"显示窗口", "官方主页", "退出程序"}));
    EXPECT_EQ(place, QPoint(300, 200));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"item:HomePageItem"}));

    // At the mouse when no place is given; closed without a choice, nothing runs.
    XDo({"mousemove", "420", "330"});
    ASSERT_TRUE(WaitFor([] { return QCursor::pos() == QPoint(420, 330); }));
    WhenMenuShows([&](QMenu* menu) {
      place = menu->pos();
      XDo({"key", "Escape"});
    });
    runtime.ShowPopupMenu(Unit::MainWindow, Unit::TrayMenu, Arg<std::int32_t>::LeftOut(),
                          Arg<std::int32_t>::LeftOut());
    EXPECT_EQ(place, QPoint(420, 330));
    Settle(200);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"item:HomePageItem"}));

    // The exit item chosen by the keyboard ends the window like the program's own exit item.
    WhenMenuShows([](QMenu*) { XDo({"key", "Up", "Return"}); });
    runtime.ShowPopupMenu(Unit::MainWindow, Unit::TrayMenu, Arg<std::int32_t>::LeftOut(),
                          Arg<std::int32_t>::LeftOut());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"item:HomePageItem", "item:ExitItem"}));
  });
}

// The program's own handlers: a right click on the tray icon pops the menu, "退出程序" ends the
// window, whose destroy handler takes the icon away while the click is still being handled.
TEST(QtPopupMenu, ExitItemChosenFromTheTrayEndsTheLoop) {
  qt::QtRuntime runtime;
  bool sawMenu = false;
  RunInLoop(runtime, MainWindowForm(), [&] {
    ASSERT_TRUE(
        WaitFor([] { return TrayIconWidget() && DockedInTray(TrayIconWidget()->winId()); }));
    const QString icon = WindowId(TrayIconWidget());
    WhenMenuShows([&](QMenu*) {
      sawMenu = true;
      XDo({"key", "Up", "Return"});
    });
    XDo({"mousemove", "--window", icon, "6", "6", "click", "3"});
    WaitFor([] { return MainWindowWidget() && MainWindowWidget()->isHidden(); });
  });
  EXPECT_TRUE(sawMenu);
  EXPECT_EQ(MainWindowWidget(), nullptr);
  EXPECT_EQ(TrayIconWidget(), nullptr);
}

}  // namespace
}  // namespace lumivex::testing
