// The body of a skin file: UTF-8 text, one "key = value" a line; blank lines and lines that
// start with '#' are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "skin_description.h"

namespace lumivex::skin_engine {

struct SkinReadResult {
  std::optional<SkinDescription> skin;
  std::string error;  // why, when there is no skin
};

// Every key must be known and given once, every value valid for its key, and every required key
// present.
SkinReadResult ParseSkinText(std::string_view body);

}  // namespace lumivex::skin_engine
