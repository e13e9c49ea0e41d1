// Message boxes and the default browser in a real X display, answered with real input (xdotool).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/default_browser.h"
#include "platform/qt/message_box.h"
#include "runtime/gbk_text.h"
#include "runtime/units.h"

namespace lumivex::qt {
namespace {

// value() throws std::bad_optional_access for a text with no GBK form, so a bad literal stops the
// test instead of passing an empty text.
GbkText Gbk(const char* utf8) { return Utf8ToGbk(utf8).value(); }

// What the box showed when it was answered.
struct Shown {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // buttons holds the whole set, and defaultButton is the one Return presses, or NoButton if there
  // is none.
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::TextFormat format = Qt::AutoText;
};

// Every xdotool process started is kept until the fixture is destroyed, so input sent just before
// a box closes still completes before the next test.
class MessageBoxTest : public ::testing::Test {
 protected:
  using Action = std::function<void(QMessageBox&)>;

  // Each helper gets up to 10 s. One still running after that is killed when its QProcess is
  // destroyed with the vector.
  ~MessageBoxTest() override {
    for (const auto& process : processes_) process->waitForFinished(10000);
  }

  // Shows the box and, once it is on screen and active, answers it with the action. A box that
  // is still up after 20 seconds is taken down and the test fails.
  std::int32_t ShowAndAnswer(std::int32_t flags, const GbkText& title, const GbkText& message,
                             const Action& action, Shown* shown = nullptr) {
    // ShowMessageBox blocks in the box's modal loop. This 20 ms timer, serviced by that loop, is
    // how the test acts while the box is up.
    QTimer poll;
    const QDeadlineTimer deadline(20000);
    // The box stays visible and active after the action is sent until xdotool delivers it. This
    // flag keeps later ticks from sending the input again.
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The test waits for the box to be visible and active, so that X input lands on this window
      // and not on another.
      if (box && !answered && box->isVisible() && box->isActiveWindow()) {
        answered = true;
        if (shown) {
          *shown = {box->windowTitle(),
                    box->text(),
                    box->icon(),
                    box->standardButtons(),
                    box->standardButton(box->defaultButton()),
                    box->textFormat()};
        }
        action(*box);
      } else if (deadline.hasExpired()) {
        ADD_FAILURE() << "the message box was not answered in time";
        poll.stop();
        if (box) box->done(0);
      }
    });
    poll.start(20);
    // A null parent makes the box top-level, and QApplication::activeModalWidget finds it there.
    return ShowMessageBox(nullptr, message, flags, title);
  }

  // The command starts without waiting. The process is kept in processes_, so it outlives the
  // action lambda that launched it.
  void Run(const QString& command) {
    auto process = std::make_unique<QProcess>();
    process->start("sh", {"-c", command});
    processes_.push_back(std::move(process));
  }

  // A mouse click in the middle of the box's button.
  Action Click(QMessageBox::StandardButton which) {
    // ASSERT_NE in a void lambda only leaves the lambda. If the button is missing, the box stays
    // up until the deadline removes it.
    return [this, which](QMessageBox& box) {
      QAbstractButton* button = box.button(which);
      ASSERT_NE(button, nullptr);
      // The point is mapped to global coordinates because xdotool moves the X pointer in
      // root-window coordinates.
      const QPoint at = button->mapToGlobal(button->rect().center());
      Run(QString("xdotool mousemove %1 %2 click 1").arg(at.x()).arg(at.y()));
    };
  }

  // A key pressed in the window that bears the title, found as a user's tool would find it.
  Action Key(const QString& title, const QString& key) {
    // The window is found by its exact title with an anchored pattern, waited for up to 10 s,
    // activated and then sent the key. Each case uses a distinct title so the search finds only
    // its own box. The title goes inside shell single quotes.
    return [this, title, key](QMessageBox&) {
      Run(QString("id=$(timeout 10 xdotool search --sync --limit 1 --name '^%1$') && "
                  "xdotool windowactivate --sync \"$id\" && xdotool key %2")
              .arg(title, key));
    };
  }

  std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(MessageBoxTest, CloseQuestionAnswersYesOrNoAsClicked) {
  const GbkText title = Gbk("关闭程序");
  const GbkText message = Gbk("你是要关闭直播程序吗?");
  const std::int32_t flags = kMbYesNo | kMbIconQuestion;  // 36

  Shown shown;
  // When this variable is set, ImageMagick's import writes the whole screen to the named file
  // before the click.
  const QByteArray screenshot = qgetenv("LUMIVEX_TEST_SCREENSHOT");
  EXPECT_EQ(ShowAndAnswer(
                flags, title, message,
                [&](QMessageBox& box) {
                  if (!screenshot.isEmpty()) {
                    QProcess::execute("import", {"-window", "root", screenshot});
                  }
                  Click(QMessageBox::Yes)(box);
                },
                &shown),
            kAnswerYes);
  // The GBK title and message must appear in the box as the same Unicode text.
  EXPECT_EQ(shown.title, QString::fromUtf8("关闭程序"));
  EXPECT_EQ(shown.text, QString::fromUtf8("你是要关闭直播程序吗?"));
  EXPECT_EQ(shown.icon, QMessageBox::Question);
  EXPECT_EQ(shown.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(shown.defaultButton, QMessageBox::Yes);

  // No is the one answer ConfirmClose treats as keeping the window.
  EXPECT_EQ(ShowAndAnswer(flags, title, message, Click(QMessageBox::No)), kAnswerNo);
}

// Return presses the default button, which is the first one of each set, as on Windows.
TEST_F(MessageBoxTest, ButtonSetsAndIconsFollowTheFlags) {
  using B = QMessageBox;
  // Reading the rows, the low hex digit picks the button set and the next digit the icon; for
  // example, 0x31 gives Ok|Cancel with Warning. Return answers with the first button.
  const struct {
    std::int32_t flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    QMessageBox::Icon icon;
    std::int32_t answer;
  } cases[] = {
      {0x00, B::Ok, B::Ok, B::NoIcon, kAnswerOk},
      {0x10, B::Ok, B::Ok, B::Critical, kAnswerOk},
      {0x31, B::Ok | B::Cancel, B::Ok, B::Warning, kAnswerOk},
      {0x42, B::Abort | B::Retry | B::Ignore, B::Abort, B::Information, kAnswerAbort},
      {0x23, B::Yes | B::No | B::Cancel, B::Yes, B::Question, kAnswerYes},
      {0x24, B::Yes | B::No, B::Yes, B::Question, kAnswerYes},
      {0x15, B::Retry | B::Cancel, B::Retry, B::Critical, kAnswerRetry},
      {0x0F, B::Ok, B::Ok, B::NoIcon, kAnswerOk},  // a set this run time does not know
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const QString title = QString("lumivex-flags-%1").arg(c.flags);
    Shown shown;
    // The message is markup, yet it must be shown verbatim as plain text.
    EXPECT_EQ(ShowAndAnswer(c.flags, title.toStdString(), "<b>not markup</b>", Key(title, "Return"),
                            &shown),
              c.answer);
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(shown.defaultButton, c.first);
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.text, "<b>not markup</b>");
    EXPECT_EQ(shown.format, Qt::PlainText);
  }
}

// Escape gives No for Yes/No, Ok for a lone Ok, and Cancel for every set holding Cancel (flags 1,
// 3 and 5).
TEST_F(MessageBoxTest, EscapeAnswersNoCancelOrOk) {
  const struct {
    std::int32_t flags;
    std::int32_t answer;
  } cases[] = {
      {kMbYesNo | kMbIconQuestion, kAnswerNo},
      {kMbOk | kMbIconError, kAnswerOk},
      {1, kAnswerCancel},
      {3, kAnswerCancel},
      {5, kAnswerCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const QString title = QString("lumivex-escape-%1").arg(c.flags);
    EXPECT_EQ(ShowAndAnswer(c.flags, title.toStdString(), "Esc", Key(title, "Escape")), c.answer);
  }
}

// Alt+F4 is the window manager's close request, which reaches the box as a close event.
TEST_F(MessageBoxTest, ClosingTheWindowAnswersLikeEscape) {
  // The same title is reused because the first box is gone before the second appears.
  EXPECT_EQ(ShowAndAnswer(kMbYesNo, "lumivex-close", "x", Key("lumivex-close", "alt+F4")),
            kAnswerNo);
  EXPECT_EQ(ShowAndAnswer(kMbOk, "lumivex-close", "x", Key("lumivex-close", "alt+F4")), kAnswerOk);
}

// The buttons Return does not reach are clicked one by one here.
TEST_F(MessageBoxTest, EveryButtonGivesItsAnswer) {
  using B = QMessageBox;
  const struct {
    std::int32_t flags;
    QMessageBox::StandardButton button;
    std::int32_t answer;
  } cases[] = {
      {1, B::Cancel, kAnswerCancel}, {2, B::Retry, kAnswerRetry},   {2, B::Ignore, kAnswerIgnore},
      {3, B::No, kAnswerNo},         {3, B::Cancel, kAnswerCancel}, {5, B::Cancel, kAnswerCancel},
  };
  for (const auto& c : cases) {
    // flags*100 + answer labels each row with one number, since flags 2 and 3 each appear twice.
    SCOPED_TRACE(c.flags * 100 + c.answer);
    EXPECT_EQ(ShowAndAnswer(c.flags, "buttons", "x", Click(c.button)), c.answer);
  }
}

// --- The default browser -----------------------------------------------------------------------

TEST(DefaultBrowser, OpensOnlyWebAddresses) {
  // A stand-in for the desktop's launcher, found first on PATH, notes each address it is given.
  QTemporaryDir dir;
  // Without a valid temporary folder, neither the launcher nor the log can be written.
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath("opened.txt");
  QFile launcher(dir.filePath("xdg-open"));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  // The script appends all of its arguments as one line to the log. In C++ the '%s\\n' is '%s\n'
  // in the shell.
  launcher.write(QString("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(log).toUtf8());
  launcher.close();
  launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The folder is put before the existing PATH, so an xdg-open lookup finds this script first.
  qputenv("PATH", dir.path().toUtf8() + ":" + qgetenv("PATH"));

  // None of these may reach the launcher: non-web schemes, a blank in the host, an empty host, no
  // scheme, an empty text and half a GBK character.
  for (const GbkText& refused :
       {GbkText("file:///etc/passwd"), GbkText("javascript:alert(1)"),
        GbkText("mailto:support@lumivex.example"), GbkText("ftp://live.lumivex.example/"),
        GbkText("http://live lumivex.example/"), GbkText("http:///live/"), GbkText("live/"),
        GbkText(), GbkText("\x81")}) {
    OpenInDefaultBrowser(refused);
  }
  OpenInDefaultBrowser("https://live.lumivex.example/live/");
  // The GBK path must reach the launcher as UTF-8, percent-encoded.
  OpenInDefaultBrowser(Gbk("http://127.0.0.1:8080/直播/?a=1"));

  QStringList opened;
  const QDeadlineTimer deadline(10000);
  // Launches run asynchronously, so the log is reread every 20 ms for up to 10 s until two lines
  // appear.
  while (opened.size() < 2 && !deadline.hasExpired()) {
    QThread::msleep(20);
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
      opened = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
  }
  // The order is fixed by sorting because the two launches may finish in either order.
  opened.sort();
  EXPECT_EQ(opened.join(' ').toStdString(),
            "http://127.0.0.1:8080/%E7%9B%B4%E6%92%AD/?a=1 https://live.lumivex.example/live/");
}

}  // namespace
}  // namespace lumivex::qt

int main(int argc, char** argv) {
  // Private folders, so that nothing the toolkit keeps lands in the real user's home.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  // Each folder is created before QApplication starts, so the toolkit finds the variables set and
  // the folders present.
  for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    qputenv(variable, QDir(home.path()).filePath(variable).toUtf8());
    QDir().mkpath(qEnvironmentVariable(variable));
  }
  qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());  // created private (0700)
  // QApplication must exist before any QMessageBox. It also takes its own options from argv before
  // gtest reads the rest.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
