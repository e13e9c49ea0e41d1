#pragma once

#include "runtime/form.h"

namespace lumivex {

// The form of the program's one window: units, geometry, captions, TrayMenu and bindings.
const Form& MainWindowForm();

// "Lumivex —— E-mail:" + contact address + "(联络邮箱)", in GBK.
GbkText MainWindowTitle(const GbkText& contactMailAddress);

}  // namespace lumivex
