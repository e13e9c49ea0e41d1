// Checks that a file holds a whole shared library for this machine before the loader maps it.
#pragma once

#include <optional>
#include <string>

namespace lumivex::qt {

// Why the open file `fd` cannot be handed to the dynamic loader, or std::nullopt when it can.
// The loader maps a library's segments without comparing them with the file's size; touching a
// page past the end of a cut-off file then kills the process (SIGBUS). So a file is refused unless
// it is an ELF shared object of this machine's kind and every part its headers declare (program
// headers, segments, section headers, sections) lies inside the file.
std::optional<std::string> SharedLibraryFault(int fd);

}  // namespace lumivex::qt
