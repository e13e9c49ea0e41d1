// Build settings (CMake cache variables), compiled into one generated source.
#pragma once

#include "runtime/gbk_text.h"

namespace lumivex::settings {

const GbkText& LivePageAddress();     // opened by the browser view
const GbkText& HomePageAddress();     // opened in the default web browser
const GbkText& ContactMailAddress();  // shown in the window title

}  // namespace lumivex::settings
