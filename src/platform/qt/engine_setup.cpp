#include "engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>
#include <filesystem>
#include <system_error>

namespace lumivex::qt {
namespace {

// A value the user set in the environment wins over ours.
void SetUnlessSet(const char* name, const char* value) {
  if (!qEnvironmentVariableIsSet(name)) qputenv(name, value);
}

// A graphics card the desktop can draw with shows up as a render node. Without one, OpenGL is a
// software rasteriser.
bool HasGraphicsCard() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

void PrepareBrowserEngine() {
  if (HasGraphicsCard()) {
    // The engine shares its GL contexts with the widgets; this must be set before the
    // application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  } else if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
    // With OpenGL in software, the engine's GL compositing draws each frame in the rasteriser,
    // reads it back and has the widgets draw it again: about three times the CPU of the
    // engine's own software compositor, and a hundred MiB more memory. Software drawing in the
    // view's scene turns the engine's GPU use off as well. Set through the API rather than the
    // environment, so that programs started from here (the default browser) keep their own.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }
  // The engine refuses to start as root with its sandbox on; anyone else keeps the sandbox.
  if (geteuid() == 0) SetUnlessSet("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace lumivex::qt
