// The skin-file reader against a table of good and broken files.
#include "skin_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "resources/stored_files.h"
#include "she_container.h"

namespace lumivex::skin_engine {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// The baseline body, which the reader accepts as it is (the "good body" case). Most broken cases
// below change one line of it by Replace or add one line to it, so each fails for a single reason
// and the expected message can name that key.
constexpr char kGoodBody[] =
    "# a test skin\n"
    "name = test-skin_1\n"
    "window = #102030\n"
    "window_text = #FFFFFF\n"
    "base = #000000\n"
    "alternate_base = #111111\n"
    "text = #eeeeee\n"
    "button = #202020\n"
    "button_text = #fafafa\n"
    "highlight = #3060c0\n"
    "highlighted_text = #ffffff\n"
    "tooltip_base = #ffffe1\n"
    "tooltip_text = #000000\n"
    "link = #0000ee\n"
    "accent = #c0a000\n"
    "border = #808080\n"
    "font_family = DejaVu Sans\n"
    "font_size = 9\n"
    "border_radius = 4\n"
    "padding = 5\n"
    "frame_width = 1\n";

// The header is eight bytes: the magic ".SHE", then the declared body length as a 32-bit number,
// lowest byte first. For example, 0x00000123 gives 0x23, 0x01, 0, 0. Each cast to uint8_t keeps
// only the low eight bits of its shift.
ByteVector Header(std::uint32_t declared) {
  return {'.',
          'S',
          'H',
          'E',
          static_cast<std::uint8_t>(declared),
          static_cast<std::uint8_t>(declared >> 8),
          static_cast<std::uint8_t>(declared >> 16),
          static_cast<std::uint8_t>(declared >> 24)};
}

// compressBound gives the most that compress2 can need, so the buffer never runs short. compress2
// then writes the packed length it really used back into size, and resize drops the unused tail.
// The output is a zlib stream: a two-byte header, the deflate data, and a four-byte Adler-32
// checksum at the end.
ByteVector Deflate(const std::string& body) {
  uLongf size = compressBound(body.size());
  ByteVector packed(size);
  EXPECT_EQ(compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(body.data()),
                      body.size(), Z_BEST_COMPRESSION),
            Z_OK);
  packed.resize(size);
  return packed;
}

// A .she file of the body; the declared length is the body's unless given.
ByteVector Pack(const std::string& body, std::int64_t declared = -1) {
  // A declared value of -1 means "use the body's own length". Other values are cast to 32 bits, so
  // 0xFFFFFFFF is written as the largest length a header can hold. The declared length counts the
  // unpacked body, not the packed bytes.
  ByteVector file = Header(declared < 0 ? static_cast<std::uint32_t>(body.size())
                                        : static_cast<std::uint32_t>(declared));
  // The packed stream follows the header directly, so stream offset 0 is file offset 8.
  const ByteVector packed = Deflate(body);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

// The file is taken by value, so the caller's vector stays unchanged. It is used to put extra
// bytes after a complete stream.
ByteVector Append(ByteVector file, const ByteVector& more) {
  file.insert(file.end(), more.begin(), more.end());
  return file;
}

// Only the first match is replaced. "#102030" occurs once in kGoodBody, as the value of window, so
// that line is the one changed. The expectation makes a search text with a typo show up as a
// failure instead of passing through unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// The stored bytes are copied into a vector of the case's own, so cases that edit the bytes never
// touch the stored data.
ByteVector FromStored(Bytes stored) { return ByteVector(stored.begin(), stored.end()); }

// error is a substring that must appear in the reader's message, not the whole message. make
// builds the bytes only when the case runs, so the large files are never made at table
// construction.
struct FileCase {
  std::string label;
  std::function<ByteVector()> make;
  std::string error;  // empty: the file reads fine
};

std::vector<FileCase> Cases() {
  const std::string good = kGoodBody;
  // The lambdas capture good by value, so each keeps its own copy after Cases returns. In "small
  // file that unpacks huge", 64 MiB of one letter packs small but is declared as kMaxSkinBodySize,
  // and the expected "longer than declared" shows that the reader compares against the declared
  // length as it unpacks.
  std::vector<FileCase> cases = {
      {"built-in darkroyale", [] { return FromStored(resources::DarkRoyaleSkin()); }, ""},
      {"built-in dogmax", [] { return FromStored(resources::DogmaxSkin()); }, ""},
      {"built-in homestead", [] { return FromStored(resources::HomesteadSkin()); }, ""},
      {"built-in longhorn", [] { return FromStored(resources::LonghornSkin()); }, ""},
      {"built-in pixos", [] { return FromStored(resources::PixosSkin()); }, ""},
      {"built-in qq2008", [] { return FromStored(resources::Qq2008Skin()); }, ""},
      {"built-in royale", [] { return FromStored(resources::RoyaleSkin()); }, ""},
      {"built-in classic", [] { return FromStored(resources::ClassicSkin()); }, ""},
      {"good body", [=] { return Pack(good); }, ""},
      {"CRLF lines, blanks and optional keys",
       [=] {
         // Optional keys and an indented comment come after a blank line. Then every '\n' becomes
         // "\r\n", so lines and values such as "#cccccc\r" must still read as good.
         std::string body = good +
                            "\nlink_visited = #551a8b\nfont_weight = bold\n"
                            "frame_style = raised\nbutton_top = #ffffff\n"
                            "button_bottom = #cccccc\n   # indented comment\n";
         std::string crlf;
         for (char c : body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return Pack(crlf);
       },
       ""},

      // The container.
      {"empty file", [] { return ByteVector{}; }, "shorter than its header"},
      {"short header", [] { return ByteVector{'.', 'S', 'H', 'E', 0x10, 0}; },
       "shorter than its header"},
      {"bad magic",
       [=] {
         // Byte 3 turns ".SHE" into ".SHF".
         ByteVector f = Pack(good);
         f[3] = 'F';
         return f;
       },
       "bad magic"},
      {"declared length zero", [=] { return Pack(good, 0); }, "zero"},
      {"declared length larger than the body",
       [=] { return Pack(good, static_cast<std::int64_t>(good.size()) + 1); },
       "shorter than declared"},
      {"declared length smaller than the body",
       [=] { return Pack(good, static_cast<std::int64_t>(good.size()) - 1); },
       "longer than declared"},
      {"declared length over the cap", [=] { return Pack(good, 0xFFFFFFFF); }, "too large"},
      {"small file that unpacks huge",
       [] { return Pack(std::string(64 * 1024 * 1024, 'a'), kMaxSkinBodySize); },
       "longer than declared"},
      {"file over the size cap",
       [] {
         // The fixed seed makes the bytes the same on every run. The loop stops once the size is
         // kMaxSkinFileSize + 1, exactly one byte over the cap. The header declares only 100, yet
         // the expected error is "file too large", so the size of the file is what fails.
         std::mt19937 random(7);
         ByteVector file = Header(100);
         while (file.size() <= kMaxSkinFileSize)
           file.push_back(static_cast<std::uint8_t>(random()));
         return file;
       },
       "file too large"},
      {"broken zlib stream",
       [=] {
         // File bytes 12 to 19 are stream offsets 4 to 11. That is past the two-byte zlib header,
         // so the deflate data itself is corrupted rather than the stream's header.
         ByteVector f = Pack(good);
         for (std::size_t i = 12; i < 20; ++i) f[i] ^= 0x5A;
         return f;
       },
       "broken"},
      {"zlib checksum wrong",
       [=] {
         // This flips the lowest bit of the last byte, which belongs to the Adler-32 checksum. The
         // data inflates, but the checksum check fails.
         ByteVector f = Pack(good);
         f.back() ^= 1;
         return f;
       },
       "broken"},
      {"zlib stream cut short",
       [=] {
         // Dropping six bytes removes the four-byte checksum and two bytes before it. The input
         // runs out mid-stream, and the reader must report this as cut short, not broken.
         ByteVector f = Pack(good);
         f.resize(f.size() - 6);
         return f;
       },
       "cut short"},
      {"header only", [] { return Header(10); }, "cut short"},
      {"trailing bytes",
       [=] {
         // Three bytes follow a complete stream, so the reader must check that unpacking used the
         // whole file.
         return Append(Pack(good), {0, 1, 2});
       },
       "trailing bytes"},
      {"a second stream after the first", [=] { return Append(Pack(good), Deflate("x")); },
       "trailing bytes"},

      // The text.
      {"colour too short", [=] { return Pack(Replace(good, "#102030", "#10203")); },
       "bad value for 'window'"},
      {"colour not hexadecimal", [=] { return Pack(Replace(good, "#102030", "#10203g")); },
       "bad value for 'window'"},
      {"colour by name", [=] { return Pack(Replace(good, "#102030", "red")); },
       "bad value for 'window'"},
      {"colour with trailing text", [=] { return Pack(Replace(good, "#102030", "#102030 x")); },
       "bad value for 'window'"},
      {"unknown key", [=] { return Pack(good + "shadow_depth = 3\n"); }, "unknown key"},
      {"duplicate key", [=] { return Pack(good + "window = #000000\n"); }, "duplicate key"},
      {"font size too small", [=] { return Pack(Replace(good, "font_size = 9", "font_size = 5")); },
       "bad value for 'font_size'"},
      {"font size too large",
       [=] { return Pack(Replace(good, "font_size = 9", "font_size = 33")); },
       "bad value for 'font_size'"},
      {"font size negative", [=] { return Pack(Replace(good, "font_size = 9", "font_size = -9")); },
       "bad value for 'font_size'"},
      {"font size with unit",
       [=] { return Pack(Replace(good, "font_size = 9", "font_size = 9pt")); },
       "bad value for 'font_size'"},
      {"font size huge number",
       [=] { return Pack(Replace(good, "font_size = 9", "font_size = 99999999999999999999")); },
       "bad value for 'font_size'"},
      {"font family that ends a quoted name",
       [=] { return Pack(Replace(good, "DejaVu Sans", "Sans\"; } QWidget { x")); },
       "bad value for 'font_family'"},
      {"radius out of range",
       [=] { return Pack(Replace(good, "border_radius = 4", "border_radius = 17")); },
       "bad value for 'border_radius'"},
      {"bad choice word", [=] { return Pack(good + "frame_style = wavy\n"); },
       "bad value for 'frame_style'"},
      {"bad skin name", [=] { return Pack(Replace(good, "test-skin_1", "Test Skin")); },
       "bad value for 'name'"},
      {"empty value", [=] { return Pack(Replace(good, "#102030", "")); }, "bad value for 'window'"},
      {"missing required key", [=] { return Pack(Replace(good, "border = #808080\n", "")); },
       "missing key 'border'"},
      {"gradient half given", [=] { return Pack(good + "button_top = #ffffff\n"); }, "go together"},
      {"line without equals sign", [=] { return Pack(good + "window #000000\n"); },
       "expected key = value"},
      {"not UTF-8", [=] { return Pack(good + "# caf\xE9\n"); }, "not UTF-8"},
      {"overlong UTF-8", [=] { return Pack(good + "# \xC0\xAF\n"); }, "not UTF-8"},
      {"UTF-8 surrogate", [=] { return Pack(good + "# \xED\xA0\x80\n"); }, "not UTF-8"},
      {"zero byte in the text", [=] { return Pack(good + std::string("# a\0b\n", 6)); },
       "control character"},
  };
  return cases;
}

// For a case that should fail, both checks apply: no skin is given, and the expected words appear
// in the error. The label in SCOPED_TRACE names the failing case.
TEST(SkinReader, ReadsGoodFilesAndRejectsBrokenOnes) {
  for (const FileCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    const ByteVector file = c.make();
    const SkinReadResult result = ReadSkin(file);
    if (c.error.empty()) {
      EXPECT_TRUE(result.skin.has_value()) << result.error;
    } else {
      EXPECT_FALSE(result.skin.has_value());
      EXPECT_NE(result.error.find(c.error), std::string::npos) << "got: " << result.error;
    }
  }
}

// button_top and button_bottom are added together because either one alone fails with "go
// together". Hex pairs map to red, green and blue in order, so "#102030" gives {0x10, 0x20, 0x30}.
// link_visited is never given, so linkVisited stays empty.
TEST(SkinReader, GivesTheValuesOfTheText) {
  const SkinReadResult result =
      ReadSkin(Pack(std::string(kGoodBody) + "button_top = #ffffff\nbutton_bottom = #cccccc\n"
                                             "font_weight = bold\nframe_style = raised\n"));
  ASSERT_TRUE(result.skin) << result.error;
  const SkinDescription& skin = *result.skin;
  EXPECT_EQ(skin.name, "test-skin_1");
  EXPECT_EQ(skin.window, (Colour{0x10, 0x20, 0x30}));
  EXPECT_EQ(skin.windowText, (Colour{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(skin.buttonBottom, (Colour{0xCC, 0xCC, 0xCC}));
  EXPECT_FALSE(skin.linkVisited.has_value());
  EXPECT_EQ(skin.fontFamily, "DejaVu Sans");
  EXPECT_EQ(skin.fontSize, 9);
  EXPECT_EQ(skin.fontWeight, FontWeight::kBold);
  EXPECT_EQ(skin.borderRadius, 4);
  EXPECT_EQ(skin.padding, 5);
  EXPECT_EQ(skin.frameWidth, 1);
  EXPECT_EQ(skin.frameStyle, FrameStyle::kRaised);
}

class SkinFileTest : public testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX of pattern in place, so dir_ copies the array only after the call.
  // Each test gets a fresh directory.
  void SetUp() override {
    char pattern[] = "/tmp/skin-reader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  // The directory is removed through the shell, with the path in single quotes.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(SkinFileTest, ReadsOnlyARegularFileOfSaneSize) {
  const std::string good = dir_ + "/good.she";
  {
    // The inner scope closes the ofstream, which flushes the file before ReadSkinFile opens it.
    const ByteVector bytes = Pack(kGoodBody);
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  EXPECT_TRUE(ReadSkinFile(good).skin);

  EXPECT_NE(ReadSkinFile(dir_ + "/missing.she").error.find("cannot open"), std::string::npos);
  EXPECT_EQ(ReadSkinFile(dir_).error, "not a regular file");

  // A FIFO with no writer must not hang the reader.
  const std::string fifo = dir_ + "/fifo.she";
  // Opening a FIFO for reading blocks until a writer appears. The exact "not a regular file" error
  // shows the reader refuses it by its type; opening it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadSkinFile(fifo).error, "not a regular file");

  const std::string large = dir_ + "/large.she";
  // truncate grows the empty file to one byte past the cap without writing data, so only its size
  // can be the cause of the error.
  std::ofstream{large}.close();
  ASSERT_EQ(truncate(large.c_str(), kMaxSkinFileSize + 1), 0);
  EXPECT_EQ(ReadSkinFile(large).error, "file too large");
}

}  // namespace
}  // namespace lumivex::skin_engine
