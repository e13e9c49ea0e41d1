/*
 * Gives the built-in skin table, where each row pairs a file name beginning with a backslash with
 * the function that yields that skin's stored bytes.
 */
#include "skin/built_in_skins.h"

#include "resources/stored_files.h"

namespace lumivex {

const std::array<BuiltInSkin, 8>& BuiltInSkins() {
  // Built once as a static constant, so the returned reference stays valid for the whole program.
  static constexpr std::array<BuiltInSkin, 8> kSkins{{
      {"\\darkroyale.she", &resources::DarkRoyaleSkin},
      {"\\dogmax.she", &resources::DogmaxSkin},
      {"\\homestead.she", &resources::HomesteadSkin},
      {"\\longhorn.she", &resources::LonghornSkin},
      {"\\pixos.she", &resources::PixosSkin},
      {"\\qq2008.she", &resources::Qq2008Skin},
      {"\\royale.she", &resources::RoyaleSkin},
      {"\\classic.she", &resources::ClassicSkin},
  }};
  return kSkins;
}

}  // namespace lumivex
