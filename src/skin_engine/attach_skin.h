// Reads the skin file at a program path and puts its look on the application.
#pragma once

namespace lumivex::skin_engine {

// gbkPath: GBK text, '\' or '/' as separators, naming a file in a folder (a bare name or
// "\name" is refused without reading anything). Gives true when the look was applied; on any
// fault it gives false and the current look stays.
bool AttachSkin(const char* gbkPath);

}  // namespace lumivex::skin_engine
