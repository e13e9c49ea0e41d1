#include "message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <span>

#include "qt_text.h"
#include "runtime/units.h"

namespace lumivex::qt {

namespace {

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  std::int32_t answer;
};

// The buttons of each Windows button set, in Windows' order; the first is the default.
std::span<const ButtonAnswer> ButtonsOf(std::int32_t flags) {
  static constexpr std::array kOk{ButtonAnswer{QMessageBox::Ok, kAnswerOk}};
  static constexpr std::array kOkCancel{ButtonAnswer{QMessageBox::Ok, kAnswerOk},
                                        ButtonAnswer{QMessageBox::Cancel, kAnswerCancel}};
  static constexpr std::array kAbortRetryIgnore{ButtonAnswer{QMessageBox::Abort, kAnswerAbort},
                                                ButtonAnswer{QMessageBox::Retry, kAnswerRetry},
                                                ButtonAnswer{QMessageBox::Ignore, kAnswerIgnore}};
  static constexpr std::array kYesNoCancel{ButtonAnswer{QMessageBox::Yes, kAnswerYes},
                                           ButtonAnswer{QMessageBox::No, kAnswerNo},
                                           ButtonAnswer{QMessageBox::Cancel, kAnswerCancel}};
  static constexpr std::array kYesNo{ButtonAnswer{QMessageBox::Yes, kAnswerYes},
                                     ButtonAnswer{QMessageBox::No, kAnswerNo}};
  static constexpr std::array kRetryCancel{ButtonAnswer{QMessageBox::Retry, kAnswerRetry},
                                           ButtonAnswer{QMessageBox::Cancel, kAnswerCancel}};
  switch (flags & 0xF) {
    case 1:
      return kOkCancel;
    case 2:
      return kAbortRetryIgnore;
    case 3:
      return kYesNoCancel;
    case 4:
      return kYesNo;
    case 5:
      return kRetryCancel;
    default:  // 0, and sets this run time does not know, get the plain OK box
      return kOk;
  }
}

QMessageBox::Icon IconOf(std::int32_t flags) {
  switch (flags & 0xF0) {
    case 0x10:
      return QMessageBox::Critical;
    case 0x20:
      return QMessageBox::Question;
    case 0x30:
      return QMessageBox::Warning;
    case 0x40:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The button that Esc or the window's close button stands for, as on Windows: Cancel when there
// is one, No in a Yes/No box, OK in an OK box. Abort/Retry/Ignore has none on Windows; there Qt's
// own choice, Abort, is kept rather than a box that cannot be dismissed.
QMessageBox::StandardButton EscapeOf(std::span<const ButtonAnswer> buttons) {
  for (const ButtonAnswer& b : buttons) {
    if (b.button == QMessageBox::Cancel) return QMessageBox::Cancel;
  }
  if (buttons.size() == 1) return buttons.front().button;
  if (buttons.size() == 2 && buttons.back().button == QMessageBox::No) return QMessageBox::No;
  return QMessageBox::NoButton;
}

}  // namespace

std::int32_t ShowMessageBox(QWidget* parent, const GbkText& message, std::int32_t flags,
                            const GbkText& title) {
  const std::span<const ButtonAnswer> buttons = ButtonsOf(flags);
  QMessageBox box(IconOf(flags), FromGbk(title), FromGbk(message), QMessageBox::NoButton, parent);
  // The message is shown as written, never read as markup.
  box.setTextFormat(Qt::PlainText);
  for (const ButtonAnswer& b : buttons) box.addButton(b.button);
  box.setDefaultButton(buttons.front().button);
  const QMessageBox::StandardButton escape = EscapeOf(buttons);
  if (escape != QMessageBox::NoButton) box.setEscapeButton(escape);

  box.exec();

  const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
  for (const ButtonAnswer& b : buttons) {
    if (b.button == chosen) return b.answer;
  }
  // Closed without any button (the box was taken down from outside): the escape answer.
  for (const ButtonAnswer& b : buttons) {
    if (b.button == escape) return b.answer;
  }
  return buttons.front().answer;
}

}  // namespace lumivex::qt
