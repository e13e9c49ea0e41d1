// Fuzz target: whatever bytes a skin file or a skin path holds, reading them must neither crash,
// leak nor hit undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/windows_path.h"
#include "skin_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)lumivex::skin_engine::ReadSkin(bytes);
  // The text parser on its own too: packed input rarely reaches it intact.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)lumivex::skin_engine::ParseSkinText(text);
  (void)lumivex::ToPosixPath(text);
  return 0;
}
