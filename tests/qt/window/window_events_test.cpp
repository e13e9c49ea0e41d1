// Events and properties of the window and its browser view under real input.
#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWindow>
#include <climits>

#include "window_harness.h"

namespace lumivex::testing {
namespace {

std::vector<std::string> Placements(const EventLog& log) {
  std::vector<std::string> found;
  for (const std::string& entry : log.entries) {
    if (entry.starts_with("placement:") || entry.starts_with("<") || entry == ">") {
      found.push_back(entry);
    }
  }
  return found;
}

TEST(QtWindowEvents, PlacementIsRaisedExactlyWhenTheStateChanges) {
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] { return Exposed(window); }));
    Settle(300);
    log.entries.clear();
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, WindowStateProperty), kStateNormal);

    // The user minimises: raised once, and the state reads 2 inside the handler.
    XDo({"windowminimize", WindowId(window)});
    ASSERT_TRUE(WaitFor([&] { return log.Count("placement:2") == 1; }));

    // The program brings it forward: raised at once, inside the write, and never again.
    auto write = [&](std::int32_t state) {
      log.entries.push_back("<" + std::to_string(state));
      runtime.SetUnitProperty(Unit::MainWindow, WindowStateProperty, state);
      log.entries.push_back(">");
    };
    write(kStateBroughtForward);
    ASSERT_TRUE(WaitFor([&] { return !window->isMinimized() && Exposed(window); }));
    Settle(800);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, WindowStateProperty), kStateBroughtForward);

    // Writing the value it already has changes nothing; a move raises nothing.
    write(kStateBroughtForward);
    const QPoint before = window->pos();
    XDo({"windowmove", WindowId(window), "200", "150"});
    ASSERT_TRUE(WaitFor([&] { return window->pos() != before; }));
    Settle(300);

    // The program maximises, then sets it back to normal.
    write(kStateMaximised);
    ASSERT_TRUE(WaitFor([&] { return window->isMaximized(); }));
    Settle(500);
    write(kStateNormal);
    ASSERT_TRUE(WaitFor([&] { return !window->isMaximized(); }));
    Settle(500);

    // A value with no meaning is not written.
    write(7);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, WindowStateProperty), kStateNormal);

    // The user minimises and restores.
    XDo({"windowminimize", WindowId(window)});
    ASSERT_TRUE(WaitFor([&] { return log.Count("placement:2") == 2; }));
    XDo({"windowactivate", WindowId(window)});
    ASSERT_TRUE(WaitFor([&] { return log.Count("placement:0") == 2; }));
    Settle(500);

    EXPECT_EQ(Placements(log),
              (std::vector<std::string>{"placement:2", "<1", "placement:1", ">", "<1", ">", "<3",
                                        "placement:3", ">", "<0", "placement:0", ">", "<7", ">",
                                        "placement:2", "placement:0"}));
  });
}

TEST(QtWindowEvents, SizeEventsAndTheViewsSize) {
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] { return Exposed(window); }));
    Settle(300);
    EXPECT_EQ(log.CountPrefix("size:"), 1u);  // the first size only

    XDo({"windowsize", WindowId(window), "500", "300"});
    ASSERT_TRUE(WaitFor([&] { return log.Count("size:500x300") == 1; }));
    Settle(300);
    EXPECT_EQ(log.CountPrefix("size:"), 2u);
    EXPECT_EQ(runtime.GetClientWidth(Unit::MainWindow), 500);
    EXPECT_EQ(runtime.GetClientHeight(Unit::MainWindow), 300);

    // The view takes the size it is given, one pixel past the client area too, and stays at 0,0.
    auto* view = window->findChild<QWebEngineView*>("超文本浏览框1");
    ASSERT_NE(view, nullptr);
    runtime.SetUnitProperty(Unit::超文本浏览框1, WidthProperty, 501);
    runtime.SetUnitProperty(Unit::超文本浏览框1, HeightProperty, 301);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 501, 301));
    EXPECT_EQ(runtime.GetUnitProperty(Unit::超文本浏览框1, WidthProperty), 501);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::超文本浏览框1, HeightProperty), 301);
    runtime.SetUnitProperty(Unit::超文本浏览框1, WidthProperty, INT_MIN);  // wrapped size
    EXPECT_EQ(view->geometry(), QRect(0, 0, 0, 301));
    runtime.SetUnitProperty(Unit::超文本浏览框1, WidthProperty, 1);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1, 301));

    // Visibility of the view and of the window.
    runtime.SetUnitProperty(Unit::超文本浏览框1, VisibleProperty, 0);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(runtime.GetUnitProperty(Unit::超文本浏览框1, VisibleProperty), 0);
    runtime.SetUnitProperty(Unit::超文本浏览框1, VisibleProperty, 1);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::超文本浏览框1, VisibleProperty), 1);
    runtime.SetUnitProperty(Unit::MainWindow, VisibleProperty, 0);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, VisibleProperty), 0);
    ASSERT_TRUE(WaitFor([&] {
      return RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Lumivex "})
          .trimmed()
          .isEmpty();
    }));
    runtime.SetUnitProperty(Unit::MainWindow, VisibleProperty, 1);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, VisibleProperty), 1);
    ASSERT_TRUE(WaitFor([&] { return Exposed(window); }));

    // Units and properties the run time does not know read 0 and take no writes.
    EXPECT_EQ(runtime.GetUnitProperty(Unit::TrayMenu, WidthProperty), 0);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, AddressProperty), 0);
    EXPECT_EQ(runtime.GetUnitProperty(Unit::超文本浏览框1, 99), 0);
    runtime.SetUnitProperty(Unit::TrayMenu, VisibleProperty, 0);
    runtime.SetUnitProperty(Unit::超文本浏览框1, WidthProperty, GbkText("12"));
    runtime.SetUnitProperty(Unit::MainWindow, AddressProperty, 5);
    EXPECT_EQ(view->width(), 1);
    EXPECT_EQ(runtime.GetClientWidth(Unit::超文本浏览框1), 0);
  });
}

// What the visibility test's handler read, and the window's shows and hides the program asked for.
std::vector<std::string>* gVisibility = nullptr;

// Hides, shows and hides the window again, reading it back after each write.
void WriteAndReadVisibility(Runtime& rt) {
  if (!gVisibility->empty()) return;  // the first placement only
  for (const std::int32_t visible : {0, 1, 0}) {
    rt.SetUnitProperty(Unit::MainWindow, VisibleProperty, visible);
    gVisibility->push_back("read:" +
                           std::to_string(rt.GetUnitProperty(Unit::MainWindow, VisibleProperty)));
  }
}

// Notes the window's shows and hides that come from the program, not from the window system.
class ShowHideNotes : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!event->spontaneous() && event->type() == QEvent::Show) gVisibility->push_back("shown");
    if (!event->spontaneous() && event->type() == QEvent::Hide) gVisibility->push_back("hidden");
    return false;
  }
};

// Inside a handler the window's visibility reads back as written, though the window itself is
// shown or hidden only once the handler has returned, with the last value.
TEST(QtWindowEvents, VisibilityWrittenInAHandlerReadsBackThere) {
  std::vector<std::string> seen;
  gVisibility = &seen;
  EventLog log;
  Form form = RecordingForm(log);
  for (Binding& binding : form.bindings) {
    if (binding.unit == Unit::MainWindow && binding.event == kEventPlacement) {
      binding.handler = &WriteAndReadVisibility;
    }
  }
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] { return Exposed(window); }));
    ShowHideNotes notes;
    window->installEventFilter(&notes);
    XDo({"windowminimize", WindowId(window)});
    ASSERT_TRUE(WaitFor([&] { return window->isHidden(); }));
    Settle(300);
    window->removeEventFilter(&notes);
    EXPECT_EQ(seen, (std::vector<std::string>{"read:0", "read:1", "read:0", "hidden"}));
    EXPECT_EQ(runtime.GetUnitProperty(Unit::MainWindow, VisibleProperty), 0);
  });
  gVisibility = nullptr;
}

TEST(QtWindowEvents, UnboundEventsRunNoHandler) {
  EventLog log;
  const Form form = RecordingForm(log, {{Unit::MainWindow, kEventPlacement},
                                        {Unit::MainWindow, kEventSize},
                                        {Unit::MainWindow, kEventCreated}});
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] { return Exposed(window); }));
    XDo({"windowsize", WindowId(window), "400", "300"});
    ASSERT_TRUE(WaitFor([&] { return window->width() == 400; }));
    XDo({"windowminimize", WindowId(window)});
    ASSERT_TRUE(WaitFor([&] { return window->isMinimized(); }));
    runtime.SetUnitProperty(Unit::MainWindow, WindowStateProperty, kStateNormal);
    Settle(300);
  });
  EXPECT_EQ(log.entries, (std::vector<std::string>{"destroy"}));
}

// The view's event 0: a page is about to open; no answer lets it open, 0 stops it.
class QtBrowserEvent : public ::testing::TestWithParam<std::optional<std::int32_t>> {};

TEST_P(QtBrowserEvent, NavigationFollowsTheAnswer) {
  QTemporaryDir folder;
  const QString page = folder.filePath("page.html");
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><body>Lumivex test page</body></html>");
  file.close();

  EventLog log;
  log.browserAnswer = GetParam();
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  RunInLoop(runtime, form, [&] {
    auto* view = MainWindowWidget()->findChild<QWebEngineView*>("超文本浏览框1");
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    runtime.SetUnitProperty(Unit::超文本浏览框1, AddressProperty, page.toStdString());
    ASSERT_TRUE(WaitFor([&] { return log.Count("browser") >= 1; }));
    const bool opens = !GetParam() || *GetParam() != 0;
    if (opens) {
      ASSERT_TRUE(WaitFor([&] { return !loaded.isEmpty(); }));
      EXPECT_TRUE(loaded.first().first().toBool());
      EXPECT_EQ(view->url(), QUrl::fromLocalFile(page));
    } else {
      Settle(1000);
      for (const QList<QVariant>& load : loaded) EXPECT_FALSE(load.first().toBool());
    }
  });
  EXPECT_EQ(log.Count("browser"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, QtBrowserEvent,
                         ::testing::Values(std::nullopt, std::optional<std::int32_t>(1),
                                           std::optional<std::int32_t>(0)),
                         [](const auto& info) -> std::string {
                           if (!info.param) return "NoAnswer";
                           return "Answer" + std::to_string(*info.param);
                         });

}  // namespace
}  // namespace lumivex::testing
