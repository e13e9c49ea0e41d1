#pragma once

#include <cstdint>

#include "runtime/gbk_text.h"

class QWidget;

namespace lumivex::qt {

// A modal message box from Windows flags; answers in the run time's numbering.
std::int32_t ShowMessageBox(QWidget* parent, const GbkText& message, std::int32_t flags,
                            const GbkText& title);

}  // namespace lumivex::qt
