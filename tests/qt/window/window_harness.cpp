/*
 * Binds recording handlers into the program's form and runs a scenario inside the run time's
 * message loop, with helpers that drive and read the real X display. RecordingForm points the
 * file-level log pointer at the caller's EventLog, so every handler appends its entry there while
 * events arrive. RunInLoop loads the window, queues the scenario for the loop's first turn and
 * then ends the window so that RunMessageLoop returns. The remaining helpers wrap QTest waits, or
 * run xdotool, xprop, xwininfo and import and parse their text output. The pointer keeps the last
 * log given, so that log must outlive the loop it records.
 */
#include "window_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/main_window_form.h"

namespace lumivex::testing {
namespace {

// The handlers are plain functions, so they find the log through this pointer.
EventLog* gLog = nullptr;

// With no log set, the entry is dropped rather than written anywhere.
void Note(const std::string& entry) {
  if (gLog) gLog->entries.push_back(entry);
}

void OnCreated(Runtime&) { Note("created"); }
Answer OnCloseQuery(Runtime&) {
  Note("close-query");
  // The answer comes from the log, so a test picks it beforehand; closeAnswer starts at 1, and
  // nullopt hands the choice back to the run time.
  return gLog ? gLog->closeAnswer : std::nullopt;
}
void OnDestroy(Runtime& rt) {
  Note("destroy");
  rt.SetTrayIcon(Unit::MainWindow, Bytes{}, Arg<GbkText>::LeftOut());
}
void OnPlacement(Runtime& rt) {
  // The state is read inside the handler, so the entry shows what the run time reports while the
  // event is raised, for example "placement:2" after the user minimises.
  Note("placement:" + std::to_string(rt.GetUnitProperty(Unit::MainWindow, WindowStateProperty)));
}
void OnSize(Runtime& rt) {
  Note("size:" + std::to_string(rt.GetClientWidth(Unit::MainWindow)) + "x" +
       std::to_string(rt.GetClientHeight(Unit::MainWindow)));
}
void OnTray(Runtime&, std::int32_t code) { Note("tray:" + std::to_string(code)); }
Answer OnBrowser(Runtime&) {
  Note("browser");
  return gLog ? gLog->browserAnswer : std::nullopt;
}
void OnShowWindowItem(Runtime&) { Note("item:ShowWindowItem"); }
void OnHomePageItem(Runtime&) { Note("item:HomePageItem"); }
void OnExitItem(Runtime&) { Note("item:ExitItem"); }

}  // namespace

std::size_t EventLog::Count(const std::string& entry) const {
  return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
}

std::size_t EventLog::CountPrefix(const std::string& prefix) const {
  return static_cast<std::size_t>(std::count_if(
      entries.begin(), entries.end(), [&](const std::string& e) { return e.starts_with(prefix); }));
}

Form RecordingForm(EventLog& log, std::vector<std::pair<Unit, std::int32_t>> unbound) {
  gLog = &log;
  Form form = MainWindowForm();
  const std::vector<Binding> all = {
      {Unit::MainWindow, kEventCreated, &OnCreated},
      {Unit::MainWindow, kEventCloseQuery, &OnCloseQuery},
      {Unit::MainWindow, kEventDestroy, &OnDestroy},
      {Unit::MainWindow, kEventPlacement, &OnPlacement},
      {Unit::MainWindow, kEventSize, &OnSize},
      {Unit::MainWindow, kEventTray, &OnTray},
      {Unit::超文本浏览框1, kEventBrowser, &OnBrowser},
      {Unit::ShowWindowItem, kEventItemChosen, &OnShowWindowItem},
      {Unit::HomePageItem, kEventItemChosen, &OnHomePageItem},
      {Unit::ExitItem, kEventItemChosen, &OnExitItem},
  };
  // The program's own bindings are dropped, so only these recording handlers run; each pair in
  // unbound removes one of them, e.g. {MainWindow, kEventSize} leaves no "size:" entries.
  form.bindings.clear();
  for (const Binding& binding : all) {
    const bool left = std::find(unbound.begin(), unbound.end(),
                                std::pair{binding.unit, binding.event}) != unbound.end();
    if (!left) form.bindings.push_back(binding);
  }
  return form;
}

void RunInLoop(qt::QtRuntime& runtime, const Form& form, const std::function<void()>& scenario) {
  runtime.LoadStartWindow(form);
  // The created event has run by now: the run time runs it when it builds the window.
  QTimer::singleShot(0, [&] {
    scenario();
    runtime.EndWindow(form.unit, Arg<std::int32_t>::LeftOut());
  });
  runtime.RunMessageLoop();
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  return QTest::qWaitFor(condition, milliseconds);
}

void Settle(int milliseconds) { QTest::qWait(milliseconds); }

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // After ten seconds the process is killed and reaped; whatever it had written so far is still
  // returned.
  if (!process.waitForFinished(10000)) {
    process.kill();
    process.waitForFinished();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

void XDo(const QStringList& arguments) { RunTool(QStringLiteral("xdotool"), arguments); }

QWidget* MainWindowWidget() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QStringLiteral("MainWindow")) return widget;
  }
  return nullptr;
}

QString WindowId(const QWidget* widget) { return QString::number(widget->winId()); }

std::vector<int> FrameExtents(const QWidget* window) {
  // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 4"
  const QString text = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), WindowId(window),
                                                         QStringLiteral("_NET_FRAME_EXTENTS")});
  std::vector<int> extents;
  // The text after '=' is split on commas, so "1, 1, 20, 4" gives {1, 1, 20, 4}; without an '='
  // the result is empty, which is why callers wait for four values.
  const QString values = text.section(QLatin1Char('='), 1);
  for (const QString& part : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    extents.push_back(part.trimmed().toInt());
  }
  return extents;
}

QRect ClientRectOnScreen(const QWidget* window) {
  const QString text =
      RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)});
  auto field = [&](const char* name) {
    // A line such as "Width:    711" yields 711; a missing field captures nothing and reads as 0.
    const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
    return pattern.match(text).captured(1).toInt();
  };
  return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
          field("Height")};
}

void Screenshot(const QString& path) {
  RunTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
}

QString ArtifactPath(const QString& suffix) {
  const QString folder = qEnvironmentVariable("LUMIVEX_TEST_ARTIFACTS", QStringLiteral("."));
  QDir().mkpath(folder);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') +
                 QString::fromUtf8(test->name());
  name.replace(QLatin1Char('/'), QLatin1Char('_'));  // a parameterised test's name holds slashes
  return folder + QLatin1Char('/') + name + suffix;
}

bool Exposed(QWidget* window) {
  // A null widget, or one without a native window yet, reads as not exposed.
  return window && window->windowHandle() && window->windowHandle()->isExposed();
}

}  // namespace lumivex::testing
