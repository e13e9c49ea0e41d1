// The process entry on the desktop: checks for a display, prepares the browser engine, makes the
// application and the run time, and hands over to the program, which never returns.
#include <QApplication>
#include <QPixmap>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/program_entry.h"
#include "engine_setup.h"
#include "qt_runtime.h"
#include "resources/stored_files.h"

namespace {

// Messages of the toolkit while it opens the display: kept back, since they only matter when
// opening fails, and then one line says why.
std::vector<std::pair<QtMsgType, QString>>* gHeldBack = nullptr;

[[noreturn]] void NoDisplay(const QString& reason) {
  std::fprintf(stderr, "Lumivex needs a graphical display: %s\n",
               reason.simplified().toLocal8Bit().constData());
  std::_Exit(1);
}

void HoldBackWhileOpening(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    // The first message names the display that failed; the fatal one only says the plugin did.
    NoDisplay(gHeldBack && !gHeldBack->empty() ? gHeldBack->front().second
                                               : QStringLiteral("the display could not be opened"));
  }
  if (gHeldBack) gHeldBack->emplace_back(type, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    NoDisplay(QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set"));
  }
  lumivex::qt::PrepareBrowserEngine();

  std::vector<std::pair<QtMsgType, QString>> heldBack;
  gHeldBack = &heldBack;
  const QtMessageHandler previous = qInstallMessageHandler(HoldBackWhileOpening);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  gHeldBack = nullptr;
  for (const auto& [type, message] : heldBack) qt_message_output(type, {}, message);

  QApplication::setApplicationName(QStringLiteral("Lumivex"));
  QApplication::setApplicationVersion(QStringLiteral(LUMIVEX_VERSION));
  const lumivex::Bytes icon = lumivex::resources::TrayIconImage();
  QPixmap picture;
  if (picture.loadFromData(icon.data(), static_cast<uint>(icon.size()), "ICO")) {
    QApplication::setWindowIcon(QIcon(picture));
  }

  lumivex::qt::QtRuntime runtime(std::move(app));
  lumivex::ProgramEntry(runtime);
}
