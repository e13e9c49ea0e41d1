// A harness for the Qt run time under a real X display: a form with recording handlers, the run
// time's message loop with a scenario running inside it, and small helpers around xdotool.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qt_runtime.h"
#include "runtime/form.h"

class QWidget;

namespace lumivex::testing {

// What the recording handlers saw, in order: "created", "close-query", "destroy",
// "placement:<state read inside the handler>", "size:<client width>x<client height>",
// "tray:<code>", "browser", "item:<unit name>".
struct EventLog {
  std::vector<std::string> entries;
  std::optional<std::int32_t> closeAnswer = 1;
  std::optional<std::int32_t> browserAnswer;  // none: the run time's default

  std::size_t Count(const std::string& entry) const;
  std::size_t CountPrefix(const std::string& prefix) const;
};

// The program's own form (title, places, captions, menu), with recording handlers bound to every
// event the program binds; `unbound` names bindings to leave out, as (unit, event) pairs.
Form RecordingForm(EventLog& log, std::vector<std::pair<Unit, std::int32_t>> unbound = {});

// Runs `scenario` inside the run time's message loop, after the created event, then ends the
// window (unless the scenario did) so that the loop returns.
void RunInLoop(qt::QtRuntime& runtime, const Form& form, const std::function<void()>& scenario);

// Processes events until `condition` holds, for at most `milliseconds`.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000);
// Processes events for a while, to see that nothing more happens.
void Settle(int milliseconds = 600);

// Runs a program to its end (at most ten seconds) and gives its standard output.
QString RunTool(const QString& program, const QStringList& arguments);
void XDo(const QStringList& arguments);

QWidget* MainWindowWidget();

// Whether the window is mapped and exposed on the display.
bool Exposed(QWidget* window);
QString WindowId(const QWidget* widget);
// The frame extents the window manager put around the window: left, right, top, bottom.
std::vector<int> FrameExtents(const QWidget* window);
// The window's client area as the X server has it, in root coordinates.
QRect ClientRectOnScreen(const QWidget* window);

// Saves a picture of the whole screen.
void Screenshot(const QString& path);
// Where the running test keeps a file for a person to look at: named after the test, with
// `suffix`, in the folder LUMIVEX_TEST_ARTIFACTS names (the working folder without it).
QString ArtifactPath(const QString& suffix);

}  // namespace lumivex::testing
