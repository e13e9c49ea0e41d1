/*
 * Converts between the program's GBK texts and Qt strings, going through UTF-8.
 */
#include "qt_text.h"

namespace lumivex::qt {

QString FromGbk(const GbkText& text) {
  const std::optional<std::string> utf8 = GbkToUtf8(text);
  // A text that fails to convert becomes the empty string.
  return utf8 ? QString::fromStdString(*utf8) : QString();
}

QString FromGbk(const char* text) { return text ? FromGbk(GbkText(text)) : QString(); }

std::optional<GbkText> ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

}  // namespace lumivex::qt
