// The style sheet part of a look: what a palette alone cannot say (frames, radii, padding,
// gradients), for buttons, menus, tooltips and text fields.
#include <algorithm>

#include "qt_look.h"

namespace lumivex::skin_engine {
namespace {

// Each channel goes through arg with base 16, width 2 and '0' fill, giving lower-case digits; for
// example {255, 8, 0} gives "#ff0800".
QString Css(const Colour& colour) {
  return QStringLiteral("#%1%2%3")
      .arg(colour.red, 2, 16, QLatin1Char('0'))
      .arg(colour.green, 2, 16, QLatin1Char('0'))
      .arg(colour.blue, 2, 16, QLatin1Char('0'));
}

// amount 0 gives a, 100 gives b.
Colour Mix(const Colour& a, const Colour& b, int amount) {
  // Each channel is a weighted average with integer division, which truncates. For example, mixing
  // 100 and 200 at amount 20 gives (100*80 + 200*20)/100 = 120.
  const auto channel = [amount](int x, int y) {
    return static_cast<std::uint8_t>((x * (100 - amount) + y * amount) / 100);
  };
  return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}

// These are the ends that lightening and darkening mixes move toward.
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};

// x stays at 0 while y runs from 0 to 1, so in Qt's box-relative coordinates the gradient spans
// the widget's whole height.
QString VerticalGradient(const Colour& top, const Colour& bottom) {
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
      .arg(Css(top), Css(bottom));
}

// A raised frame is a bevel: light on the top and left edges, dark on the bottom and right.
// Qt's own "outset" shades too faintly for that on a grey border.
Colour BevelLight(const SkinDescription& skin) { return Mix(skin.border, kWhite, 85); }
// For a border of {128,128,128}, the light edge is (128*15 + 255*85)/100 = 235 and the dark edge
// is 128*40/100 = 51 per channel.
Colour BevelDark(const SkinDescription& skin) { return Mix(skin.border, kBlack, 60); }

// A four-value border-color runs top, right, bottom, left, so "%1 %2 %2 %1" puts topLeft on the
// top and left edges. Swapping the arguments turns the bevel inward.
QString Bevel(const Colour& topLeft, const Colour& bottomRight) {
  return QStringLiteral("border-color: %1 %2 %2 %1;").arg(Css(topLeft), Css(bottomRight));
}

// A raised frame sets width and style without a colour so that Bevel's four-colour border-color
// can follow. Otherwise the shorthand paints all four edges in skin.border.
QString Frame(const SkinDescription& skin, int width) {
  if (width <= 0) return QStringLiteral("border: none;");
  if (skin.frameStyle == FrameStyle::kRaised) {
    return QStringLiteral("border-width: %1px; border-style: solid; %2")
        .arg(width)
        .arg(Bevel(BevelLight(skin), BevelDark(skin)));
  }
  return QStringLiteral("border: %1px solid %2;").arg(width).arg(Css(skin.border));
}

}  // namespace

// Rules are appended widget by widget. The pseudo-state rules that follow a widget's base rule
// (:hover, :pressed, :focus, :disabled) override only the properties they name.
QString BuildStyleSheet(const SkinDescription& skin) {
  const int r = skin.borderRadius;
  const int p = skin.padding;
  // Clamped to 1, so buttons and menus keep a border even when frameWidth is 0, and the focus and
  // default rules have an edge to recolour.
  const int buttonFrame = std::max(skin.frameWidth, 1);
  // If disabledText is not given, the colour falls halfway between text and base. Black text on a
  // white base gives (255*50)/100 = 127 per channel.
  const Colour disabled = skin.disabledText.value_or(Mix(skin.text, skin.base, 50));
  const Colour hover = skin.buttonHover.value_or(Mix(skin.button, kWhite, 20));

  QString buttonBackground = Css(skin.button);
  QString hoverBackground = Css(hover);
  // A gradient needs both ends; one end alone leaves the flat skin.button colour. A given
  // buttonHover stays flat over the gradient, while without one both gradient ends are lightened
  // by 25.
  if (skin.buttonTop && skin.buttonBottom) {
    buttonBackground = VerticalGradient(*skin.buttonTop, *skin.buttonBottom);
    if (!skin.buttonHover) {
      hoverBackground =
          VerticalGradient(Mix(*skin.buttonTop, kWhite, 25), Mix(*skin.buttonBottom, kWhite, 25));
    }
  }

  QString sheet;
  // Padding p/2+2 gives 5px for padding 6 and 2px for padding 0.
  sheet += QStringLiteral(
               "QToolTip { color: %1; background-color: %2; border: 1px solid %3; padding: "
               "%4px; }\n")
               .arg(Css(skin.toolTipText), Css(skin.toolTipBase), Css(skin.border))
               .arg(p / 2 + 2);

  // The padding is vertical p/2+2 and horizontal p+8, so padding 6 gives "5px 14px".
  sheet += QStringLiteral(
               "QPushButton { color: %1; background: %2; %3 border-radius: %4px; padding: %5px "
               "%6px; min-width: 64px; }\n")
               .arg(Css(skin.buttonText), buttonBackground, Frame(skin, buttonFrame))
               .arg(r)
               .arg(p / 2 + 2)
               .arg(p + 8);
  sheet += QStringLiteral("QPushButton:hover { background: %1; }\n").arg(hoverBackground);
  const bool raised = skin.frameStyle == FrameStyle::kRaised;
  // A raised button looks pressed by its bevel alone; a flat one lights up.
  if (raised) {
    sheet += QStringLiteral("QPushButton:pressed { %1 }\n")
                 .arg(Bevel(BevelDark(skin), BevelLight(skin)));
    sheet += QStringLiteral("QPushButton:default, QPushButton:focus { %1 }\n")
                 .arg(Bevel(BevelLight(skin), skin.accent));
  } else {
    sheet += QStringLiteral("QPushButton:pressed { background: %1; color: %2; }\n")
                 .arg(Css(skin.highlight), Css(skin.highlightedText));
    sheet += QStringLiteral("QPushButton:default, QPushButton:focus { border-color: %1; }\n")
                 .arg(Css(skin.accent));
  }
  sheet += QStringLiteral("QPushButton:disabled { color: %1; }\n").arg(Css(disabled));

  // When the skin gives no menu colours, the menu falls back to text and base. It takes the same
  // frame as the buttons.
  sheet += QStringLiteral("QMenu { color: %1; background-color: %2; %3 padding: %4px 0px; }\n")
               .arg(Css(skin.menuText.value_or(skin.text)), Css(skin.menu.value_or(skin.base)),
                    Frame(skin, buttonFrame))
               .arg(p / 2 + 2);
  // The four-value padding reads top, right, bottom, left. With p 6 this gives "6px 22px 6px
  // 16px". The radius is half of r with integer division, so r 5 gives 2.
  sheet += QStringLiteral(
               "QMenu::item { background: transparent; padding: %1px %2px %1px %3px; margin: 0px "
               "%4px; border-radius: %5px; }\n")
               .arg(p / 2 + 3)
               .arg(p + 16)
               .arg(p + 10)
               .arg(p / 2 + 2)
               .arg(r / 2);
  sheet += QStringLiteral("QMenu::item:selected { color: %1; background-color: %2; }\n")
               .arg(Css(skin.highlightedText), Css(skin.highlight));
  sheet += QStringLiteral("QMenu::item:disabled { color: %1; }\n").arg(Css(disabled));
  sheet += QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: %2px %3px; }\n")
               .arg(Css(skin.border))
               .arg(p / 2 + 2)
               .arg(p + 6);

  // The menu bar takes the window colours, not base like the menus.
  sheet += QStringLiteral("QMenuBar { color: %1; background-color: %2; }\n")
               .arg(Css(skin.windowText), Css(skin.window));
  sheet += QStringLiteral(
               "QMenuBar::item:selected { color: %1; background-color: %2; border-radius: %3px; "
               "}\n")
               .arg(Css(skin.highlightedText), Css(skin.highlight))
               .arg(r / 2);

  // All five field kinds share a 1px border, radius r/2 and padding p/3+1, so p 6 gives 3px.
  sheet += QStringLiteral(
               "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox { color: %1; "
               "background-color: %2; border: 1px solid %3; border-radius: %4px; padding: %5px; "
               "selection-color: %6; selection-background-color: %7; }\n")
               .arg(Css(skin.text), Css(skin.base), Css(skin.border))
               .arg(r / 2)
               .arg(p / 3 + 1)
               .arg(Css(skin.highlightedText), Css(skin.highlight));
  // Only the colour changes on focus; the 1px width comes from the rule above.
  sheet += QStringLiteral(
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, "
               "QComboBox:focus { border-color: %1; }\n")
               .arg(Css(skin.accent));
  return sheet;
}

}  // namespace lumivex::skin_engine
