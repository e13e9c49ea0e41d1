// The files the program carries in its constant data; they are written out whole and unchanged.
#pragma once

#include "runtime/stored_file.h"

namespace lumivex::resources {

Bytes SkinEngineLibrary();  // the skin engine shared library
Bytes TrayIconImage();      // icon file: one 128x128 image, 32 bits per pixel, BMP with mask

// The built-in skins, in .she format.
Bytes DarkRoyaleSkin();
Bytes DogmaxSkin();
Bytes HomesteadSkin();
Bytes LonghornSkin();
Bytes PixosSkin();
Bytes Qq2008Skin();
Bytes RoyaleSkin();
Bytes ClassicSkin();

}  // namespace lumivex::resources
