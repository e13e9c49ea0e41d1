#include "runtime/gbk_text.h"

#include <gtest/gtest.h>

#include "runtime/windows_path.h"

namespace lumivex {
namespace {

TEST(GbkText, RoundTripsChineseAndAscii) {
  const std::string utf8 = "你是要关闭直播程序吗? Lumivex —— E-mail:";
  const auto gbk = Utf8ToGbk(utf8);
  ASSERT_TRUE(gbk);
  EXPECT_EQ(gbk->substr(0, 4), "\xC4\xE3\xCA\xC7");
  EXPECT_EQ(GbkToUtf8(*gbk), utf8);
}

TEST(GbkText, RejectsBrokenInputInsteadOfGuessing) {
  EXPECT_FALSE(GbkToUtf8("\xC4"));              // a lead byte cut off
  EXPECT_FALSE(Utf8ToGbk("\xF0\x9F\x98\x80"));  // an emoji has no GBK form
  EXPECT_FALSE(Utf8ToGbk("\xE4\xBD"));          // truncated UTF-8
  EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(WindowsPath, MapsProgramPathsToPosix) {
  struct Case {
    std::string gbk;
    std::optional<std::string> posix;
  };
  const Case cases[] = {
      {"/home/u/.cache/lumivex/skins/\\longhorn.she", "/home/u/.cache/lumivex/skins/longhorn.she"},
      {"C:\\\\dir\\\\\\file", "C:/dir/file"},
      {"\\longhorn.she", "/longhorn.she"},
      {"SkinEngine.dll", "SkinEngine.dll"},
      {"", ""},
      // 0x5C can be a GBK trail byte: "誠" is not a separator.
      {*Utf8ToGbk("/tmp/\xE8\xAA\xA0/a"), "/tmp/\xE8\xAA\xA0/a"},
      {*Utf8ToGbk("/tmp/皮肤\\x"), "/tmp/皮肤/x"},
      {std::string("/tmp/a\0b", 8), std::nullopt},
      {"/tmp/\xFF\xFF", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToPosixPath(c.gbk), c.posix) << c.gbk;
  }
}

}  // namespace
}  // namespace lumivex
