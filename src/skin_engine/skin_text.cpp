/*
 * Parses a skin body line by line into a SkinDescription, driven by one static table of key rules.
 * Each rule names a key, says whether it is required, and holds a setter that parses the value
 * into one field and reports whether the value was valid. ParseSkinText checks UTF-8 first. It
 * then rejects lines with control characters, skips blank lines and '#' comments, splits each line
 * at its first '=', and fails on unknown, repeated or invalid keys. After the last line it checks
 * the required keys and the button gradient pair. The first fault ends parsing, with a message
 * naming its line.
 */
#include "skin_text.h"

#include <functional>
#include <set>
#include <vector>

#include "skin_values.h"

namespace lumivex::skin_engine {
namespace {

// Applies a value to the description; gives false when the value is not valid for the key.
using Setter = std::function<bool(std::string_view, SkinDescription&)>;

// key views a string literal, so it outlives every parse and can be stored in the seen set.
struct KeyRule {
  std::string_view key;
  bool required;
  Setter set;
};

// The field is written only when the value parses; a bad value leaves it unchanged, and the whole
// parse fails anyway.
Setter ColourSetter(Colour SkinDescription::*member) {
  return [member](std::string_view value, SkinDescription& skin) {
    const std::optional<Colour> colour = ParseColour(value);
    if (colour) skin.*member = *colour;
    return colour.has_value();
  };
}

// Unlike ColourSetter, a bad value empties the field before the failure is reported.
Setter OptionalColourSetter(std::optional<Colour> SkinDescription::*member) {
  return [member](std::string_view value, SkinDescription& skin) {
    skin.*member = ParseColour(value);
    return (skin.*member).has_value();
  };
}

// The range is inclusive: with 6 and 32, font_size 6 and 32 pass and 33 fails.
Setter IntegerSetter(int SkinDescription::*member, int min, int max) {
  return [member, min, max](std::string_view value, SkinDescription& skin) {
    const std::optional<int> number = ParseInteger(value, min, max);
    if (number) skin.*member = *number;
    return number.has_value();
  };
}

// The table order is the order in which missing required keys are searched for, so the first
// missing one in this order is reported.
const std::vector<KeyRule>& Rules() {
  using S = SkinDescription;
  static const std::vector<KeyRule> rules = {
      {"name", true,
       [](std::string_view value, S& skin) {
         // The name is stored even when invalid; the false result stops the parse, so the stored
         // text is never returned.
         skin.name = value;
         return IsSkinName(value);
       }},
      {"window", true, ColourSetter(&S::window)},
      {"window_text", true, ColourSetter(&S::windowText)},
      {"base", true, ColourSetter(&S::base)},
      {"alternate_base", true, ColourSetter(&S::alternateBase)},
      {"text", true, ColourSetter(&S::text)},
      {"button", true, ColourSetter(&S::button)},
      {"button_text", true, ColourSetter(&S::buttonText)},
      {"highlight", true, ColourSetter(&S::highlight)},
      {"highlighted_text", true, ColourSetter(&S::highlightedText)},
      {"tooltip_base", true, ColourSetter(&S::toolTipBase)},
      {"tooltip_text", true, ColourSetter(&S::toolTipText)},
      {"link", true, ColourSetter(&S::link)},
      {"accent", true, ColourSetter(&S::accent)},
      {"border", true, ColourSetter(&S::border)},
      {"link_visited", false, OptionalColourSetter(&S::linkVisited)},
      {"disabled_text", false, OptionalColourSetter(&S::disabledText)},
      {"button_hover", false, OptionalColourSetter(&S::buttonHover)},
      {"menu", false, OptionalColourSetter(&S::menu)},
      {"menu_text", false, OptionalColourSetter(&S::menuText)},
      {"button_top", false, OptionalColourSetter(&S::buttonTop)},
      {"button_bottom", false, OptionalColourSetter(&S::buttonBottom)},
      {"font_family", true,
       [](std::string_view value, S& skin) {
         skin.fontFamily = value;
         return IsFontFamily(value);
       }},
      {"font_size", true, IntegerSetter(&S::fontSize, 6, 32)},
      {"font_weight", false,
       [](std::string_view value, S& skin) {
         // Any other text leaves the weight unchanged and fails the key.
         if (value == "normal") skin.fontWeight = FontWeight::kNormal;
         if (value == "bold") skin.fontWeight = FontWeight::kBold;
         return value == "normal" || value == "bold";
       }},
      {"border_radius", true, IntegerSetter(&S::borderRadius, 0, 16)},
      {"padding", true, IntegerSetter(&S::padding, 0, 16)},
      {"frame_width", true, IntegerSetter(&S::frameWidth, 0, 6)},
      {"frame_style", false,
       [](std::string_view value, S& skin) {
         if (value == "flat") skin.frameStyle = FrameStyle::kFlat;
         if (value == "raised") skin.frameStyle = FrameStyle::kRaised;
         return value == "flat" || value == "raised";
       }},
  };
  return rules;
}

// Runs a linear search over the 29 rules; keys match exactly, so "Window" is unknown.
const KeyRule* FindRule(std::string_view key) {
  for (const KeyRule& rule : Rules()) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

// Only spaces and tabs are trimmed; a trailing '\r' has already been cut by the caller.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool HasControlCharacter(std::string_view line) {
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab is allowed because Trim strips it; any other byte below 0x20, and DEL, fails the line.
    // Bytes from 0x80 up pass, since UTF-8 was checked beforehand.
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
  }
  return false;
}

SkinReadResult Fail(std::size_t lineNumber, const std::string& why) {
  return {std::nullopt, "line " + std::to_string(lineNumber) + ": " + why};
}

}  // namespace

SkinReadResult ParseSkinText(std::string_view body) {
  if (!IsUtf8(body)) return {std::nullopt, "body is not UTF-8 text"};

  SkinDescription skin;
  std::set<std::string_view> seen;
  std::size_t lineNumber = 0;
  while (!body.empty()) {
    ++lineNumber;
    // This is npos when the last line has no newline; substr then takes the rest, and the body is
    // emptied below.
    const std::size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    // One trailing CR is stripped so that CRLF files parse like LF ones.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // This check runs before trimming and before the comment test, so a control character
    // anywhere, even in a '#' line, fails.
    if (HasControlCharacter(line)) return Fail(lineNumber, "control character");
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    // The split is at the first '=', so the value may itself contain '=': "a = b=c" gives key "a"
    // and value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Fail(lineNumber, "expected key = value");
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const KeyRule* rule = FindRule(key);
    if (!rule) return Fail(lineNumber, "unknown key '" + std::string(key) + "'");
    // Keys are already trimmed, so "window" and "  window " count as the same key and the second
    // one is a duplicate.
    if (!seen.insert(rule->key).second) {
      return Fail(lineNumber, "duplicate key '" + std::string(key) + "'");
    }
    if (!rule->set(value, skin)) {
      return Fail(lineNumber, "bad value for '" + std::string(key) + "'");
    }
  }

  // This runs only once every line has passed, so a body that both lacks a key and has a bad line
  // reports the bad line.
  for (const KeyRule& rule : Rules()) {
    if (rule.required && !seen.contains(rule.key)) {
      return {std::nullopt, "missing key '" + std::string(rule.key) + "'"};
    }
  }
  // A lone button_top or button_bottom is refused.
  if (skin.buttonTop.has_value() != skin.buttonBottom.has_value()) {
    return {std::nullopt, "button_top and button_bottom go together"};
  }
  return {std::move(skin), {}};
}

}  // namespace lumivex::skin_engine
