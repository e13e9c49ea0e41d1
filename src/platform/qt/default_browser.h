#pragma once

#include "runtime/gbk_text.h"

namespace lumivex::qt {

// Opens a web address in the user's default web browser, through the desktop's own mechanism.
void OpenInDefaultBrowser(const GbkText& address);

}  // namespace lumivex::qt
