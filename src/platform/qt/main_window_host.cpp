/*
 * Relays close, resize and window-state notices to a listener held by reference, so the listener
 * must outlive the widget.
 */
#include "main_window_host.h"

#include <QCloseEvent>

namespace lumivex::qt {

MainWindowHost::MainWindowHost(MainWindowListener& listener) : listener_(listener) {}

void MainWindowHost::closeEvent(QCloseEvent* event) {
  if (listener_.WindowMayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindowHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  listener_.WindowResized();
}

void MainWindowHost::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only window-state changes reach the listener; other kinds of change stop at the base class.
  if (event->type() == QEvent::WindowStateChange) listener_.WindowStateNoticed();
}

}  // namespace lumivex::qt
