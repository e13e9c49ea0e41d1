#include "engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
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
    // engine's own software compositor. Software drawing in the view's scene turns the engine's
    // GPU use off as well. Set through the API rather than the environment, so that programs
    // started from here (the default browser) keep their own.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The engine's start-up still makes an OpenGL context, which loads the software rasteriser:
    // a quarter of a second and tens of MiB for nothing. Told that X11 has no OpenGL, it skips
    // that. The setting is taken back once the event loop runs, after the engine's start-up has
    // read it, so that programs started from here keep their OpenGL.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
      qputenv("QT_XCB_GL_INTEGRATION", "none");
      qAddPreRoutine([] { QTimer::singleShot(0, [] { qunsetenv("QT_XCB_GL_INTEGRATION"); }); });
    }
  }
  // The engine lists its whole set-up on every start; a user who wants it sets QT_LOGGING_RULES,
  // which takes precedence over this.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  // The engine refuses to start as root with its sandbox on; anyone else keeps the sandbox.
  if (geteuid() == 0) SetUnlessSet("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace lumivex::qt
