#include "qt_runtime.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>

#include "default_browser.h"
#include "message_box.h"
#include "posix_files.h"
#include "qt_text.h"

namespace lumivex::qt {
namespace {

QString NameOf(Unit unit) {
  const std::string_view name = UnitName(unit);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The tray codes of the program's tray event; 0 for a happening it does not know.
std::int32_t TrayCodeFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return kTrayLeftClick;
    case QSystemTrayIcon::DoubleClick:
      return kTrayLeftDoubleClick;
    case QSystemTrayIcon::Context:
      return kTrayRightClick;
    case QSystemTrayIcon::MiddleClick:
      return kTrayMiddleClick;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

// How long after a menu opens the application's going inactive still counts as the toolkit's
// late notice of an earlier loss of focus, well above its 100 ms delay even on a busy machine.
constexpr qint64 kLateDeactivationMs = 1000;

const std::int32_t* IntegerOf(const PropertyValue& value) {
  return std::get_if<std::int32_t>(&value);
}

}  // namespace

QtRuntime::QtRuntime(std::unique_ptr<QApplication> app) : app_(std::move(app)) {
  // The window may be hidden to the tray; the loop ends only when the window is destroyed.
  QApplication::setQuitOnLastWindowClosed(false);
}

QtRuntime::~QtRuntime() { ReleaseWindow(); }

void QtRuntime::LoadStartWindow(const Form& form) {
  if (window_) return;  // the one window is built once
  form_ = form;
  window_ = std::make_unique<MainWindowHost>(static_cast<MainWindowListener&>(*this));
  window_->setObjectName(NameOf(form_.unit));
  window_->setWindowTitle(FromGbk(form_.title));
  // The place is the frame's top-left corner; the size is the client area's, so the client
  // area is exactly the form's size whatever frame the window manager draws.
  window_->move(form_.rect.left, form_.rect.top);
  window_->resize(form_.rect.width, form_.rect.height);

  for (const ControlForm& control : form_.controls) {
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::WebBrowserView:
        // No start address: the engine starts its page when the program gives one.
        view_ = new QWebEngineView(window_.get());
        HookBrowserEvent();
        widget = view_;
        break;
      case ControlKind::TransparentLabel: {
        auto* label = new QLabel(FromGbk(control.caption), window_.get());
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::transparent);
        label->setPalette(palette);
        // Clicks go through to what lies beneath, as they would through a see-through label.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = label;
        break;
      }
    }
    widget->setObjectName(NameOf(control.unit));
    widget->setGeometry(control.rect.left, control.rect.top, control.rect.width,
                        control.rect.height);
    controls_.emplace_back(control.unit, widget);
  }

  // The menu's top entry is hidden, so the window has no menu bar; its items only pop up.
  menu_ = new QMenu(FromGbk(form_.menu.caption), window_.get());
  menu_->setObjectName(NameOf(form_.menu.unit));
  menu_->menuAction()->setVisible(false);
  for (const MenuItemForm& item : form_.menu.items) {
    QAction* action = menu_->addAction(FromGbk(item.caption));
    action->setObjectName(NameOf(item.unit));
    action->setData(static_cast<int>(item.unit));
  }

  // The window is created: its set-up runs before it first shows, so that it appears with its
  // skin on and its page already on the way. Showing it then gives it its first size.
  Raise(form_.unit, kEventCreated);
  if (!destroying_) window_->show();
}

void QtRuntime::RunMessageLoop() {
  if (!window_) return;
  if (!destroyed_) QApplication::exec();
  // The loop can also end from outside (the session ending): the window still says goodbye.
  if (!destroyed_) DestroyWindow();
  ReleaseWindow();
}

void QtRuntime::EndProcess(std::int32_t exitCode) {
  // Views and pages go before the application, which shuts the browser engine down cleanly.
  ReleaseWindow();
  app_.reset();
  std::fflush(nullptr);
  std::exit(exitCode);
}

Answer QtRuntime::Raise(Unit unit, std::int32_t event, std::int32_t argument) {
  // Once the window is gone for the program, nothing of it reaches a handler any more.
  if (destroyed_) return std::nullopt;
  ++handlerDepth_;
  const Answer answer = RaiseEvent(form_, *this, unit, event, argument);
  if (--handlerDepth_ == 0) ApplyPendingVisibility();
  return answer;
}

bool QtRuntime::WindowMayClose() {
  if (destroyed_) return true;
  if (askingClose_ || destroying_) return false;
  askingClose_ = true;
  const Answer answer = Raise(form_.unit, kEventCloseQuery);
  askingClose_ = false;
  // A handler that gives no answer leaves the run time's default: close.
  if (answer && *answer == 0) return false;
  DestroyWindow();
  return true;
}

void QtRuntime::WindowResized() { Raise(form_.unit, kEventSize); }

void QtRuntime::WindowStateNoticed() {
  const Qt::WindowStates states = window_->windowState();
  std::int32_t state = kStateNormal;
  if (states & Qt::WindowMinimized) {
    state = kStateMinimised;
  } else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    state = kStateMaximised;
  } else if (windowState_ == kStateBroughtForward) {
    state = kStateBroughtForward;  // brought forward is a normal window as the toolkit sees it
  }
  if (state == windowState_) return;  // the notice of a change already told
  windowState_ = state;
  Raise(form_.unit, kEventPlacement);
}

void QtRuntime::DestroyWindow() {
  if (!window_ || destroying_) return;
  destroying_ = true;
  pendingVisible_.reset();
  Raise(form_.unit, kEventDestroy);
  destroyed_ = true;
  window_->hide();
  // exit(), not quit(): quit() would first ask every window to close.
  QCoreApplication::exit(0);
}

void QtRuntime::ReleaseWindow() {
  // Objects handed to deleteLater inside the loop go now, while the application still exists.
  if (QCoreApplication::instance()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  tray_.reset();
  controls_.clear();
  view_ = nullptr;
  menu_ = nullptr;
  window_.reset();
}

bool QtRuntime::IsWindow(Unit unit) const { return window_ && unit == form_.unit; }

QWidget* QtRuntime::Control(Unit unit) const {
  for (const auto& [controlUnit, widget] : controls_) {
    if (controlUnit == unit) return widget;
  }
  return nullptr;
}

std::int32_t QtRuntime::GetUnitProperty(Unit unit, std::int32_t property) {
  if (IsWindow(unit)) {
    switch (property) {
      case VisibleProperty:
        if (pendingVisible_) return *pendingVisible_ ? 1 : 0;
        return window_->isHidden() ? 0 : 1;
      case WindowStateProperty:
        return windowState_;
      default:
        return 0;
    }
  }
  if (QWidget* control = Control(unit)) {
    switch (property) {
      case WidthProperty:
        return control->width();
      case HeightProperty:
        return control->height();
      case VisibleProperty:
        return control->isHidden() ? 0 : 1;
      default:
        return 0;
    }
  }
  return 0;
}

void QtRuntime::SetUnitProperty(Unit unit, std::int32_t property, const PropertyValue& value) {
  if (property == AddressProperty) {
    const auto* address = std::get_if<GbkText>(&value);
    if (address && view_ && Control(unit) == view_) OpenAddress(*address);
    return;
  }
  const std::int32_t* integer = IntegerOf(value);
  if (!integer) return;
  if (IsWindow(unit)) {
    if (property == VisibleProperty) {
      // Inside a handler the window is shown or hidden once, when the outermost handler returns,
      // with the last value written. Hiding and showing it again within one turn would unmap
      // and map it before the window manager has seen it withdrawn: the manager could then take
      // the second map for nothing and the unmap's notice for a withdrawal, and let the window
      // go for good.
      if (handlerDepth_ > 0) {
        pendingVisible_ = *integer != 0;
      } else {
        ShowWindow(*integer != 0);
      }
    } else if (property == WindowStateProperty) {
      ApplyWindowState(*integer);
    }
    return;
  }
  QWidget* control = Control(unit);
  if (!control) return;
  switch (property) {
    case WidthProperty:
      control->resize(*integer, control->height());
      break;
    case HeightProperty:
      control->resize(control->width(), *integer);
      break;
    case VisibleProperty:
      control->setVisible(*integer != 0);
      break;
    default:
      break;
  }
}

void QtRuntime::ApplyPendingVisibility() {
  const std::optional<bool> visible = std::exchange(pendingVisible_, std::nullopt);
  if (visible && window_ && !destroying_) ShowWindow(*visible);
}

void QtRuntime::ShowWindow(bool visible) {
  if (!visible) {
    window_->hide();
    return;
  }
  if (!window_->isHidden()) return;
  // A window that is not minimised for the program must not come back iconic: the window
  // manager may still hold the iconic state of a minimise that was undone while it was hidden.
  if (windowState_ != kStateMinimised) {
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  }
  window_->show();
  if (windowState_ == kStateBroughtForward) {
    window_->raise();
    window_->activateWindow();
  }
}

void QtRuntime::ApplyWindowState(std::int32_t state) {
  if (state < kStateNormal || state > kStateMaximised) return;
  const std::int32_t before = windowState_;
  // Recorded first: the toolkit's notice of this change then finds nothing new to report.
  windowState_ = state;
  const Qt::WindowStates states = window_->windowState();
  const Qt::WindowStates plain = states & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  switch (state) {
    case kStateNormal:
      window_->setWindowState(plain & ~Qt::WindowFullScreen);
      break;
    case kStateBroughtForward:
      window_->setWindowState(plain & ~Qt::WindowFullScreen);
      window_->raise();
      window_->activateWindow();
      break;
    case kStateMinimised:
      window_->setWindowState(plain | Qt::WindowMinimized);
      break;
    case kStateMaximised:
      window_->setWindowState(plain | Qt::WindowMaximized);
      break;
    default:
      break;
  }
  if (windowState_ != before) Raise(form_.unit, kEventPlacement);
}

void QtRuntime::HookBrowserEvent() {
  // Asking for the page starts the browser engine now, while the window is still being set up,
  // so that its start-up overlaps the program's own and the address opens at once when it comes.
  // The view's event 0: the page (or one of its frames) is about to open an address. An answer
  // of 0 stops it; any other answer, or none, lets it go ahead.
  QObject::connect(view_->page(), &QWebEnginePage::navigationRequested, view_,
                   [this](QWebEngineNavigationRequest& request) {
                     const Answer answer = Raise(Unit::超文本浏览框1, kEventBrowser);
                     if (answer && *answer == 0) request.reject();
                   });
}

void QtRuntime::OpenAddress(const GbkText& address) {
  view_->setUrl(QUrl::fromUserInput(FromGbk(address)));
}

std::int32_t QtRuntime::ShowMessageBox(const GbkText& message, std::int32_t flags,
                                       const GbkText& title) {
  ApplyPendingVisibility();  // the box's own loop must not find the window half-changed
  QWidget* parent = (window_ && !destroyed_) ? window_.get() : nullptr;
  return qt::ShowMessageBox(parent, message, flags, title);
}

std::int32_t QtRuntime::FileExists(const GbkText& path) { return qt::FileExists(path); }

bool QtRuntime::WriteBytesToFile(const GbkText& path, Bytes bytes) {
  return qt::WriteBytesToFile(path, bytes);
}

TextVariable QtRuntime::GetSpecialFolderPath(std::int32_t folder) {
  return qt::GetSpecialFolderPath(folder);
}

void QtRuntime::SetTrayIcon(Unit window, Bytes iconImage, const Arg<GbkText>& tooltip) {
  if (!IsWindow(window)) return;
  if (iconImage.empty() && !tooltip.given) {
    RemoveTrayIcon();
    return;
  }
  QPixmap picture;
  if (!iconImage.empty()) {
    picture.loadFromData(iconImage.data(), static_cast<uint>(iconImage.size()), "ICO");
  }
  if (!tray_) {
    if (picture.isNull()) return;  // nothing to show in the tray
    tray_ = std::make_unique<QSystemTrayIcon>();
    // No context menu of its own: a right click is reported, and the program pops its menu.
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       if (const std::int32_t code = TrayCodeFor(reason)) {
                         Raise(form_.unit, kEventTray, code);
                       }
                     });
  }
  if (!picture.isNull()) tray_->setIcon(QIcon(picture));
  if (tooltip.given) tray_->setToolTip(FromGbk(tooltip.value));
  tray_->show();
}

void QtRuntime::RemoveTrayIcon() {
  if (!tray_) return;
  // The call may come from inside one of the icon's own signals (a click that chose the exit
  // item), and hiding it deletes the widget that is handling that click: both wait until the
  // click is over.
  tray_.release()->deleteLater();
}

void QtRuntime::ShowPopupMenu(Unit window, Unit menu, Arg<std::int32_t> x, Arg<std::int32_t> y) {
  if (!IsWindow(window) || !menu_ || menu != form_.menu.unit || destroyed_) return;
  QPoint place = QCursor::pos();
  if (x.given) place.setX(x.value);
  if (y.given) place.setY(y.value);
  ApplyPendingVisibility();  // the menu's own loop must not find the window half-changed

  // The toolkit marks the application inactive a moment after its window loses the focus, and
  // then closes every popup. A click on the tray icon right after the window went away (to the
  // taskbar, say) would open a menu that closes at once; such a menu is opened once more, as it
  // is the user's click that it answers. A menu the user closes is not.
  bool deactivated = false;
  const QMetaObject::Connection watch =
      QObject::connect(qApp, &QGuiApplication::applicationStateChanged, menu_,
                       [&deactivated](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive) deactivated = true;
                       });
  QElapsedTimer open;
  open.start();
  const QAction* chosen = menu_->exec(place);
  if (!chosen && deactivated && open.elapsed() < kLateDeactivationMs && menu_ && !destroyed_) {
    chosen = menu_->exec(place);
  }
  QObject::disconnect(watch);
  // The chosen item's handler runs once the menu has closed.
  if (chosen) Raise(static_cast<Unit>(chosen->data().toInt()), kEventItemChosen);
}

void QtRuntime::OpenInDefaultBrowser(const GbkText& address) { qt::OpenInDefaultBrowser(address); }

std::int32_t QtRuntime::GetClientWidth(Unit window) {
  return IsWindow(window) ? window_->width() : 0;
}

std::int32_t QtRuntime::GetClientHeight(Unit window) {
  return IsWindow(window) ? window_->height() : 0;
}

void QtRuntime::EndWindow(Unit window, Arg<std::int32_t>) {
  if (IsWindow(window)) DestroyWindow();
}

std::int32_t QtRuntime::SkinEngine_Attach_Ex(const char* skinPath, const char* password) {
  return skinEngine_.AttachEx(skinPath, password);
}

}  // namespace lumivex::qt
