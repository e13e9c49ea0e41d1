// The benchmark's floor: one window holding one browser view on the address given, started
// with the same engine set-up as the viewer's run time, and nothing else. What the viewer costs
// beyond this is the cost of its own work.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

#include "platform/qt/engine_setup.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  lumivex::qt::PrepareBrowserEngine();
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(711, 466);
  view.show();
  view.load(QUrl(QString::fromLocal8Bit(argv[1])));
  return app.exec();
}
