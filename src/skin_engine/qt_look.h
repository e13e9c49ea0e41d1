// A skin's look in Qt's terms, built in full before any of it reaches the application.
#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include "skin_description.h"

namespace lumivex::skin_engine {

struct QtLook {
  QPalette palette;
  QFont font;
  QString styleSheet;
};

QtLook BuildQtLook(const SkinDescription& skin);

QString BuildStyleSheet(const SkinDescription& skin);

// Puts the look on the whole application: Fusion style, palette, font, style sheet. Gives false,
// with nothing changed, when there is no QApplication on this thread or no Fusion style.
bool ApplyQtLook(const QtLook& look);

}  // namespace lumivex::skin_engine
