// Closing the window: the close question, its answers, EndWindow, and the end of the process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include "window_harness.h"

namespace lumivex::testing {
namespace {

// Clicks the close button of the window manager's frame (openbox: the right end of the title).
void ClickCloseButton(QWidget* window) {
  const std::vector<int> extents = FrameExtents(window);
  ASSERT_EQ(extents.size(), 4u);
  const QRect client = ClientRectOnScreen(window);
  const int x = client.right() + extents[1] - 10;
  const int y = client.top() - extents[2] / 2;
  XDo({"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

TEST(QtClosing, CloseRequestAsksAndFollowsTheAnswer) {
  EventLog log;
  log.closeAnswer = 0;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  bool ended = false;
  RunInLoop(runtime, form, [&] {
    QWidget* window = MainWindowWidget();
    ASSERT_TRUE(WaitFor([&] { return Exposed(window) && FrameExtents(window).size() == 4; }));
    log.entries.clear();

    ClickCloseButton(window);  // answered 0: the window stays
    ASSERT_TRUE(WaitFor([&] { return log.Count("close-query") == 1; }));
    Settle(300);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(log.Count("destroy"), 0u);

    log.closeAnswer = std::nullopt;  // no answer: the run time's default closes
    ClickCloseButton(window);
    ASSERT_TRUE(WaitFor([&] { return log.Count("destroy") == 1; }));
    ended = true;
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"close-query", "close-query", "destroy"}));
}

TEST(QtClosing, EndWindowEndsWithoutTheQuestion) {
  EventLog log;
  const Form form = RecordingForm(log);
  qt::QtRuntime runtime;
  runtime.LoadStartWindow(form);
  QTimer::singleShot(0, [&] {
    log.entries.clear();
    runtime.EndWindow(Unit::MainWindow, Arg<std::int32_t>::LeftOut());
    log.entries.push_back("ended");
  });
  runtime.RunMessageLoop();  // returns: the test would time out otherwise
  EXPECT_EQ(log.entries, (std::vector<std::string>{"destroy", "ended"}));
  EXPECT_EQ(MainWindowWidget(), nullptr);
}

TEST(QtClosing, NothingBuiltMeansTheLoopReturnsAtOnce) {
  qt::QtRuntime runtime;
  runtime.RunMessageLoop();
  SUCCEED();
}

// The process ends with the code given, with the browser engine shut down quietly.
TEST(QtClosingDeathTest, EndProcessEndsWithItsCodeAndQuietly) {
  EXPECT_EXIT(
      {
        EventLog log;
        const Form form = RecordingForm(log);
        qt::QtRuntime runtime;
        runtime.LoadStartWindow(form);
        QTimer::singleShot(0, [&] {
          auto* view = MainWindowWidget()->findChild<QWebEngineView*>("超文本浏览框1");
          QSignalSpy loaded(view, &QWebEngineView::loadFinished);
          runtime.SetUnitProperty(Unit::超文本浏览框1, AddressProperty,
                                  GbkText("data:text/html,<p>bye</p>"));
          WaitFor([&] { return !loaded.isEmpty(); });
          runtime.EndProcess(7);
        });
        runtime.RunMessageLoop();
      },
      ::testing::ExitedWithCode(7),
      ::testing::AllOf(::testing::Not(::testing::HasSubstr("Release of profile")),
                       ::testing::Not(::testing::HasSubstr("ERROR")),
                       ::testing::Not(::testing::HasSubstr("still not deleted"))));
}

}  // namespace
}  // namespace lumivex::testing
