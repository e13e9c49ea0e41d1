// The window as the form builds it: title, place, size, controls and menu, seen from the window
// manager and on the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QWindow>

#include "ui/settings.h"
#include "window_harness.h"

namespace lumivex::testing {
namespace {

TEST(QtWindowForm, WindowControlsAndMenuFollowTheForm) {
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] { return Exposed(window); }));
    ASSERT_TRUE(WaitFor([&] { return FrameExtents(window).size() == 4; }));

    // The title as the window manager shows it, in UTF-8.
    const std::string expectedTitle =
        "Lumivex —— E-mail:" + settings::ContactMailAddress() + "(联络邮箱)";
    EXPECT_EQ(RunTool("xdotool", {"getwindowname", WindowId(window)}).trimmed().toStdString(),
              expectedTitle);
    EXPECT_NE(RunTool("xprop", {"-id", WindowId(window), "_NET_WM_NAME"})
                  .toStdString()
                  .find("\"" + expectedTitle + "\""),
              std::string::npos);

    // The frame's corner at 50,50; the client area 711 by 466.
    const std::vector<int> extents = FrameExtents(window);  // left, right, top, bottom
    const QRect client = ClientRectOnScreen(window);
    EXPECT_EQ(client.size(), QSize(711, 466));
    EXPECT_EQ(client.topLeft() - QPoint(extents[0], extents[2]), QPoint(50, 50));
    EXPECT_EQ(runtime.GetClientWidth(Unit::MainWindow), 711);
    EXPECT_EQ(runtime.GetClientHeight(Unit::MainWindow), 466);

    // The controls, in the form's order: the view below, the label above it.
    auto* view = window->findChild<QWebEngineView*>("超文本浏览框1");
    auto* label = window->findChild<QLabel*>("透明标签1");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 712, 440));
    EXPECT_EQ(label->geometry(), QRect(224, 272, 96, 28));
    EXPECT_EQ(label->text(), QStringLiteral(" "));
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_TRUE(label->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_GT(window->children().indexOf(label), window->children().indexOf(view));
    EXPECT_EQ(runtime.GetUnitProperty(Unit::超文本浏览框1, VisibleProperty), 1);

    // The menu: a hidden top entry, so no menu bar, and its three items in order.
    auto* menu = window->findChild<QMenu*>("TrayMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("托 盘"));
    EXPECT_FALSE(menu->menuAction()->isVisible());
    EXPECT_TRUE(window->findChildren<QMenuBar*>().isEmpty());
    QStringList items;
    for (const QAction* action : menu->actions()) {
      EXPECT_FALSE(action->isSeparator());
      EXPECT_TRUE(action->isEnabled() && action->isVisible());
      EXPECT_EQ(action->menu(), nullptr);
      items << action->text();
    }
    EXPECT_EQ(items, QStringList({"显示窗口", "官方主页", "退出程序"}));

    // The label lets the page show through: over a red page, its middle is red on the screen.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    runtime.SetUnitProperty(Unit::超文本浏览框1, AddressProperty,
                            GbkText("data:text/html,<body style='background:%23ff0000'>"));
    ASSERT_TRUE(WaitFor([&] { return !loaded.isEmpty(); }));
    const QPoint labelMiddle = client.topLeft() + label->geometry().center();
    const QPoint besideLabel = client.topLeft() + QPoint(100, 100);
    auto screenColour = [](QPoint at) {
      return QGuiApplication::primaryScreen()
          ->grabWindow(0, at.x(), at.y(), 1, 1)
          .toImage()
          .pixel(0, 0);
    };
    ASSERT_TRUE(WaitFor([&] { return screenColour(besideLabel) == qRgb(255, 0, 0); }));
    EXPECT_EQ(screenColour(labelMiddle), qRgb(255, 0, 0));
    Screenshot(ArtifactPath(".png"));
  });

  // Created first and once; then the window's first size.
  ASSERT_GE(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0], "created");
  EXPECT_EQ(log.entries[1], "size:711x466");
  EXPECT_EQ(log.Count("created"), 1u);
  EXPECT_EQ(MainWindowWidget(), nullptr);  // gone once the loop has returned
}

}  // namespace
}  // namespace lumivex::testing
