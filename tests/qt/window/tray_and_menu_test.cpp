// The tray icon in the tray host, clicked with the mouse, and the popup menu chosen from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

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

// Once the menu is up, and has stayed up for `dwellMs` (the moment a person takes to read it),
// runs `act` on it, from inside its own loop.
void WhenMenuShows(const std::function<void(QMenu*)>& act, int dwellMs = 0) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  auto shown = std::make_shared<QElapsedTimer>();
  QObject::connect(timer, &QTimer::timeout, [timer, act, dwellMs, shown] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) {
      shown->invalidate();
      return;
    }
    if (!shown->isValid()) shown->start();
    if (shown->elapsed() < dwellMs) return;
    timer->stop();
    timer->deleteLater();
    act(menu);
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

// Another client's top-level window, to hand the focus to. It goes by itself after a minute, should
// the test end without taking it down.
class OtherClient {
 public:
  OtherClient() {
    process_.start("xmessage", {"-name", "lumivex-other", "-timeout", "60", "another client"});
  }
  ~OtherClient() {
    process_.kill();
    process_.waitForFinished();
  }
  // Its window once it is on the screen; empty before.
  QString WindowId() const {
    return RunTool("xdotool", {"search", "--onlyvisible", "--classname", "lumivex-other"})
        .section('\n', 0, 0)
        .trimmed();
  }

 private:
  QProcess process_;
};

// Our window active beside another client's, and the tray menu counting its showings: where the
// tests of a menu that loses the focus start.
struct FocusScene {
  QMenu* menu = nullptr;
  QString other;  // the other client's window
  int shows = 0;
  QObject context;  // the counting ends with the scene
};

void SetUpFocusScene(FocusScene& scene, const OtherClient& client) {
  QWidget* window = MainWindowWidget();
  scene.menu = window->findChild<QMenu*>("TrayMenu");
  ASSERT_NE(scene.menu, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Exposed(window) && !client.WindowId().isEmpty(); }));
  scene.other = client.WindowId();
  // The window manager gives the focus to whichever window came up last.
  XDo({"windowactivate", "--sync", WindowId(window)});
  ASSERT_TRUE(WaitFor([&] {
    return QApplication::activeWindow() == window &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
  }));
  QObject::connect(scene.menu, &QMenu::aboutToShow, &scene.context, [&scene] { ++scene.shows; });
}

// The focus goes to another window just as the menu opens, and the toolkit tells of it only once
// the menu is up, closing it at once: the menu opens once more, where it was, for the user to
// choose from or close.
TEST(QtPopupMenu, OpensAgainWhenTheFocusGoesAsItOpens) {
  OtherClient client;
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    FocusScene scene;
    ASSERT_NO_FATAL_FAILURE(SetUpFocusScene(scene, client));
    log.entries.clear();
    WhenMenuShows([&](QMenu*) { XDo({"windowactivate", scene.other}); });
    // Every showing after the first, the user closes once it is up: a menu closed by the user is
    // not opened again, so a third showing is a fault.
    QPoint reopenedAt;
    QObject::connect(scene.menu, &QMenu::aboutToShow, &scene.context, [&] {
      if (scene.shows < 2) return;
      WhenMenuShows([&](QMenu* menu) {
        reopenedAt = menu->pos();
        XDo({"key", "Escape"});
      });
    });
    runtime.ShowPopupMenu(Unit::MainWindow, Unit::TrayMenu, Arg<std::int32_t>::Given(300),
                          Arg<std::int32_t>::Given(200));
    EXPECT_EQ(scene.shows, 2);
    EXPECT_EQ(reopenedAt, QPoint(300, 200));
    EXPECT_TRUE(log.entries.empty());
  });
}

// A menu that has been up a while and loses the focus closes for good: the user went elsewhere.
TEST(QtPopupMenu, StaysClosedWhenTheFocusGoesOnceItWasUpAWhile) {
  OtherClient client;
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    FocusScene scene;
    ASSERT_NO_FATAL_FAILURE(SetUpFocusScene(scene, client));
    log.entries.clear();
    WhenMenuShows([&](QMenu*) { XDo({"windowactivate", scene.other}); }, 1500);
    // A wrong second showing is closed after a moment, so that the test fails instead of waiting.
    QObject::connect(scene.menu, &QMenu::aboutToShow, &scene.context, [&] {
      if (scene.shows > 1) QTimer::singleShot(300, scene.menu, [&] { scene.menu->close(); });
    });
    runtime.ShowPopupMenu(Unit::MainWindow, Unit::TrayMenu, Arg<std::int32_t>::Given(300),
                          Arg<std::int32_t>::Given(200));
    EXPECT_EQ(scene.shows, 1);
    EXPECT_TRUE(log.entries.empty());
    // It was the focus going that closed it.
    EXPECT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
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

// The window as the window manager has it: whether it is viewable, its parent (the frame the
// manager put around it) and its _NET_WM_STATE.
struct ManagedWindow {
  bool viewable = false;
  std::string frame;
  std::string states;
};

ManagedWindow Managed(const QWidget* window) {
  const QString id = WindowId(window);
  ManagedWindow managed;
  managed.viewable = RunTool("xwininfo", {"-id", id}).contains("Map State: IsViewable");
  static const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
  managed.frame =
      parent.match(RunTool("xwininfo", {"-children", "-id", id})).captured(1).toStdString();
  managed.states = RunTool("xprop", {"-id", id, "_NET_WM_STATE"}).toStdString();
  return managed;
}

void PutUpTrayIcon(Runtime& rt) {
  rt.SetTrayIcon(Unit::MainWindow, resources::TrayIconImage(), Arg<GbkText>::Given("Lumivex"));
}

// The program's own handlers for the tray, the menu and the window's placement: a right click
// that comes right after a minimise opens the menu, and "显示窗口" brings the window back, round
// after round, in the frame the window manager made for it at the start.
TEST(QtPopupMenu, ShowWindowItemRestoresAMinimisedWindowEveryTime) {
  Form form = MainWindowForm();
  // The window's set-up without the skin and the page: the tray icon is all these rounds need.
  for (Binding& binding : form.bindings) {
    if (binding.unit == Unit::MainWindow && binding.event == kEventCreated) {
      binding.handler = &PutUpTrayIcon;
    }
  }
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] {
      return Exposed(window) && TrayIconWidget() && DockedInTray(TrayIconWidget()->winId()) &&
             !Managed(window).frame.empty();
    }));
    const QString icon = WindowId(TrayIconWidget());
    const std::string frame = Managed(window).frame;

    for (int round = 1; round <= 20; ++round) {
      SCOPED_TRACE(round);
      XDo({"windowminimize", "--sync", WindowId(window)});
      bool sawMenu = false;
      WhenMenuShows(
          [&](QMenu* menu) {
            sawMenu = true;
            const QPoint at =
                menu->mapToGlobal(menu->actionGeometry(menu->actions().at(0)).center());
            XDo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
          },
          400);
      // One right click, as soon as the window is gone from the screen.
      XDo({"mousemove", "--window", icon, "6", "6", "click", "3"});
      ASSERT_TRUE(WaitFor([&] { return sawMenu; })) << "no menu after one right click";
      ASSERT_TRUE(WaitFor([&] {
        const ManagedWindow now = Managed(window);
        return now.viewable && now.states.find("_NET_WM_STATE_HIDDEN") == std::string::npos;
      })) << "not restored: "
          << Managed(window).states;
      EXPECT_EQ(Managed(window).frame, frame) << "the window manager let go of the window";
      EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, WindowStateProperty),
                kStateBroughtForward);
      EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, VisibleProperty), 1);
    }
  });
}

}  // namespace
}  // namespace lumivex::testing
