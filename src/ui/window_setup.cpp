#include "resources/stored_files.h"
#include "skin/load_skin.h"
#include "ui/handlers.h"
#include "ui/settings.h"

namespace lumivex {

// The tray tooltip, the product name.
constexpr char kTrayTooltip[] = "Lumivex";

void OnMainWindowCreated(Runtime& rt) {
  {
    // Both variables start empty and are lent to LoadSkin marked not given; leaving the scope
    // releases whatever they hold.
    const TextVariable skinPath;
    const TextVariable skinPassword;
    LoadSkin(rt, Arg<std::int32_t>::Given(kSkinKindLonghorn),
             Arg<const TextVariable*>{&skinPath, false},
             Arg<const TextVariable*>{&skinPassword, false});
  }
  rt.SetTrayIcon(Unit::MainWindow, resources::TrayIconImage(), Arg<GbkText>::Given(kTrayTooltip));
  rt.SetUnitProperty(Unit::超文本浏览框1, VisibleProperty, 1);
  rt.SetUnitProperty(Unit::超文本浏览框1, AddressProperty, settings::LivePageAddress());
}

Answer OnBrowserEvent(Runtime&) { return std::nullopt; }

}  // namespace lumivex
