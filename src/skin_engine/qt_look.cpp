/*
 * Turns a validated skin description into a Qt palette, font and style sheet, then puts them on
 * the whole application. BuildQtLook gathers all three before anything is applied. ApplyQtLook
 * first checks for a QApplication on the calling thread and for a Fusion style. Only then does it
 * set the style, palette, font and style sheet, in that order.
 */
#include "qt_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <memory>

namespace lumivex::skin_engine {
namespace {

QColor ToQColor(const Colour& colour) { return QColor(colour.red, colour.green, colour.blue); }

// Takes the channel-wise midpoint, rounded down: #000000 and #FFFFFF give (127, 127, 127).
QColor Blend(const QColor& a, const QColor& b) {
  return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QPalette BuildPalette(const SkinDescription& skin) {
  QPalette palette;
  const auto set = [&palette](QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::All, role, colour);
  };
  // Kept once because the five bevel shades below are all derived from it.
  const QColor button = ToQColor(skin.button);
  set(QPalette::Window, ToQColor(skin.window));
  set(QPalette::WindowText, ToQColor(skin.windowText));
  set(QPalette::Base, ToQColor(skin.base));
  set(QPalette::AlternateBase, ToQColor(skin.alternateBase));
  set(QPalette::Text, ToQColor(skin.text));
  set(QPalette::PlaceholderText, Blend(ToQColor(skin.text), ToQColor(skin.base)));
  set(QPalette::Button, button);
  set(QPalette::ButtonText, ToQColor(skin.buttonText));
  set(QPalette::BrightText, ToQColor(skin.highlightedText));
  // The bevel shades follow the button colour, as the classic 3D look expects.
  set(QPalette::Light, button.lighter(150));
  set(QPalette::Midlight, button.lighter(120));
  set(QPalette::Mid, button.darker(150));
  set(QPalette::Dark, button.darker(200));
  set(QPalette::Shadow, button.darker(300));
  set(QPalette::Highlight, ToQColor(skin.highlight));
  set(QPalette::HighlightedText, ToQColor(skin.highlightedText));
  set(QPalette::ToolTipBase, ToQColor(skin.toolTipBase));
  set(QPalette::ToolTipText, ToQColor(skin.toolTipText));
  set(QPalette::Link, ToQColor(skin.link));
  set(QPalette::LinkVisited, ToQColor(skin.linkVisited.value_or(skin.link)));

  // Without disabled_text, disabled window and button text fall halfway between window text and
  // window; black on white gives (127, 127, 127).
  const QColor disabledWindowText = skin.disabledText
                                        ? ToQColor(*skin.disabledText)
                                        : Blend(ToQColor(skin.windowText), ToQColor(skin.window));
  // Disabled entry-field text blends against base instead, so the two disabled colours differ when
  // window and base differ.
  const QColor disabledText = skin.disabledText ? ToQColor(*skin.disabledText)
                                                : Blend(ToQColor(skin.text), ToQColor(skin.base));
  // These are set for the Disabled group only, after the All-group colours, so they override those
  // colours in that group alone.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledWindowText);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledWindowText);
  palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  return palette;
}

QFont BuildFont(const SkinDescription& skin) {
  // Only Bold or Normal is possible; the size is in points and is already limited to 6 to 32 by
  // the parser.
  QFont font(
      QString::fromUtf8(skin.fontFamily.data(), static_cast<qsizetype>(skin.fontFamily.size())),
      skin.fontSize, skin.fontWeight == FontWeight::kBold ? QFont::Bold : QFont::Normal);
  return font;
}

}  // namespace

QtLook BuildQtLook(const SkinDescription& skin) {
  return {BuildPalette(skin), BuildFont(skin), BuildStyleSheet(skin)};
}

bool ApplyQtLook(const QtLook& look) {
  // qobject_cast gives null when the running application object is not a QApplication, such as a
  // plain QCoreApplication.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // The application-wide look may only be changed from the application's own thread, so a call
  // from any other thread gives false.
  if (!app || QThread::currentThread() != app->thread()) return false;

  // Everything that can fail is done before the application is touched.
  // A fresh style each time: under a style sheet the application's style is a wrapper, so
  // whether Fusion is already in use cannot be asked.
  std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
  if (!style) return false;

  QApplication::setStyle(style.release());  // the application owns it from here
  // The palette is set after the style because QApplication::setStyle puts the application palette
  // back to its default.
  QApplication::setPalette(look.palette);
  QApplication::setFont(look.font);
  app->setStyleSheet(look.styleSheet);
  return true;
}

}  // namespace lumivex::skin_engine
