// GBK texts at the Qt edge.
#pragma once

#include <QString>

#include "runtime/gbk_text.h"

namespace lumivex::qt {

// A GBK text as a QString; bytes that are not GBK give the empty string.
QString FromGbk(const GbkText& text);
QString FromGbk(const char* text);  // null gives the empty string

// A QString as GBK; a character with no GBK form gives std::nullopt.
std::optional<GbkText> ToGbk(const QString& text);

}  // namespace lumivex::qt
