/*
 * Maps each form unit to the UTF-8 name the form gives it, with "?" for any value outside the
 * enumeration.
 */
#include "units.h"

namespace lumivex {

std::string_view UnitName(Unit unit) {
  switch (unit) {
    case Unit::MainWindow:
      return "MainWindow";
    case Unit::超文本浏览框1:
      return "超文本浏览框1";
    case Unit::透明标签1:
      return "透明标签1";
    case Unit::TrayMenu:
      return "TrayMenu";
    case Unit::ShowWindowItem:
      return "ShowWindowItem";
    case Unit::HomePageItem:
      return "HomePageItem";
    case Unit::ExitItem:
      return "ExitItem";
  }
  // Reached only for a number cast into Unit that matches none of the listed units.
  return "?";
}

}  // namespace lumivex
