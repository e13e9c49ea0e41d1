// The top-level widget of the form's window: it passes the toolkit's notices of closing, size
// and state changes on to whoever listens, and otherwise stays a plain widget.
#pragma once

#include <QWidget>

namespace lumivex::qt {

class MainWindowListener {
 public:
  // The user (or the desktop) asks the window to close; gives true when it may close.
  virtual bool WindowMayClose() = 0;
  virtual void WindowResized() = 0;
  virtual void WindowStateNoticed() = 0;

 protected:
  ~MainWindowListener() = default;
};

class MainWindowHost : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindowHost(MainWindowListener& listener);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  MainWindowListener& listener_;
};

}  // namespace lumivex::qt
