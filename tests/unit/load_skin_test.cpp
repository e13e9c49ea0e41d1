/*
 * Runs LoadSkin over a table of roads and compares the recording runtime's call log with the one
 * expected. Each road fixes the kind, the path and password variables with their given flags, and
 * how often to call. Kind 0, or a kind left out, attaches the caller's path text, and shows a
 * notice instead when that text is empty or absent. Kinds 1 to 8 write the matching built-in skin
 * into the skin file folder and attach it from there. Other kinds make no call. The last two tests
 * check the joined file path and the bytes written for each built-in kind.
 */
#include "skin/load_skin.h"

#include <gtest/gtest.h>

#include "recording_runtime.h"
#include "resources/stored_files.h"
#include "skin/built_in_skins.h"

namespace lumivex {
namespace {

using testing::RecordingRuntime;
using Calls = std::vector<std::string>;

// The notice shown when kind 0 has no path text; it is the only call made on those roads.
const std::string kNotice = "ShowMessageBox(※内置类型=0皮肤路径不能为空※, 16, 提示信息)";
const std::string kWriteLonghorn = "WriteBytesToFile(/c/\\longhorn.she, <" +
                                   std::to_string(resources::LonghornSkin().size()) + " bytes>)";

// One road of LoadSkin: the arguments, and the calls it must make.
struct Road {
  const char* name;
  // Whether the kind was given matters: a kind left out counts as 0 even when the value it carries
  // is 4.
  Arg<std::int32_t> kind;
  bool pathGiven;
  TextVariable path;  // what the caller's path variable holds
  // Unlike the path's flag, this one decides whether the password reaches the engine. When it is
  // left out, an empty password is passed even if the variable holds text.
  bool passwordGiven;
  TextVariable password;
  // The calls on one road share a runtime, so the expected log holds every call's entries in turn.
  int calls;  // how many times LoadSkin is called
  Calls expected;
};

// The test list shows the road's name rather than its bytes.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

class LoadSkinRoads : public ::testing::TestWithParam<Road> {};

TEST_P(LoadSkinRoads, MakesExactlyTheseCalls) {
  const Road& road = GetParam();
  RecordingRuntime rt;
  rt.folders[kSkinFileFolder] = "/c/";
  // The path and password are passed by pointer together with their flags, as a caller's variables
  // would be.
  for (int i = 0; i < road.calls; ++i) {
    LoadSkin(rt, road.kind, Arg<const TextVariable*>{&road.path, road.pathGiven},
             Arg<const TextVariable*>{&road.password, road.passwordGiven});
  }
  EXPECT_EQ(rt.calls, road.expected);
}

// A kind marked left out, whose carried value must not matter.
const Arg<std::int32_t> kLeftOut = Arg<std::int32_t>::LeftOut();
Arg<std::int32_t> Kind(std::int32_t kind) { return Arg<std::int32_t>::Given(kind); }
// The kind 4 road. The skin file folder is read once to write longhorn.she and again to attach it,
// with no password.
const Calls kLonghornRoad = {"GetSpecialFolderPath(11)", kWriteLonghorn, "GetSpecialFolderPath(11)",
                             "SkinEngine_Attach_Ex(/c/\\longhorn.she, )"};

// The kind 4 roads show that the path is never read for a built-in kind. Kinds 9, 100 and -1 make
// no call at all, whatever path or password comes with them.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadSkinRoads,
    ::testing::Values(
        Road{"AllLeftOut", kLeftOut, false, std::nullopt, false, std::nullopt, 1, {kNotice}},
        Road{"KindZeroEmptyPath", Kind(0), true, "", false, std::nullopt, 1, {kNotice}},
        Road{"KindZeroNoText", Kind(0), true, std::nullopt, true, "pw", 1, {kNotice}},
        // A blank is text: nothing is trimmed.
        Road{"KindZeroBlank",
             Kind(0),
             true,
             " ",
             false,
             std::nullopt,
             1,
             {"SkinEngine_Attach_Ex( , )"}},
        Road{"KindZeroWithPassword",
             Kind(0),
             true,
             "/s/a.she",
             true,
             "secret",
             1,
             {"SkinEngine_Attach_Ex(/s/a.she, secret)"}},
        Road{"KindZeroPasswordLeftOut",
             Kind(0),
             true,
             "/s/a.she",
             false,
             "ignored",
             1,
             {"SkinEngine_Attach_Ex(/s/a.she, )"}},
        // Only the text counts, not whether the path was marked given.
        Road{"KindZeroPathNotMarkedGiven",
             Kind(0),
             false,
             "/s/a.she",
             false,
             std::nullopt,
             1,
             {"SkinEngine_Attach_Ex(/s/a.she, )"}},
        // A kind left out counts as 0 whatever value comes with it.
        Road{"KindLeftOutWithFour",
             Arg<std::int32_t>{4, false},
             false,
             std::nullopt,
             false,
             std::nullopt,
             1,
             {kNotice}},
        Road{"KindFourAsAtWindowCreation", Kind(4), false, "", false, "", 1, kLonghornRoad},
        Road{"KindFourPathGivenIsNotRead", Kind(4), true, "/elsewhere.she", false, std::nullopt, 1,
             kLonghornRoad},
        Road{"KindFourWithPassword",
             Kind(4),
             false,
             std::nullopt,
             true,
             "pw",
             1,
             {"GetSpecialFolderPath(11)", kWriteLonghorn, "GetSpecialFolderPath(11)",
              "SkinEngine_Attach_Ex(/c/\\longhorn.she, pw)"}},
        // A password given while its variable holds no text reaches the engine as null.
        Road{"KindFourPasswordWithoutText",
             Kind(4),
             false,
             std::nullopt,
             true,
             std::nullopt,
             1,
             {"GetSpecialFolderPath(11)", kWriteLonghorn, "GetSpecialFolderPath(11)",
              "SkinEngine_Attach_Ex(/c/\\longhorn.she, (null))"}},
        Road{"KindFourTwice",
             Kind(4),
             false,
             std::nullopt,
             false,
             std::nullopt,
             2,
             {kLonghornRoad[0], kLonghornRoad[1], kLonghornRoad[2], kLonghornRoad[3],
              kLonghornRoad[0], kLonghornRoad[1], kLonghornRoad[2], kLonghornRoad[3]}},
        Road{"KindNine", Kind(9), true, "/s/a.she", false, std::nullopt, 1, {}},
        Road{"KindHundred", Kind(100), false, std::nullopt, false, std::nullopt, 1, {}},
        Road{"KindMinusOne", Kind(-1), true, "/s/a.she", true, "pw", 1, {}}),
    [](const auto& info) { return info.param.name; });

// The folder text is joined to "\longhorn.she" without checking how it ends. So "/c\" gives a
// doubled backslash, and a folder with no text leaves just the separator and the file name.
TEST(LoadSkin, FolderTextIsJoinedAsItIs) {
  const TextVariable none;
  for (const auto& [folder, path] : std::vector<std::pair<TextVariable, std::string>>{
           {"/c\\", "/c\\\\longhorn.she"},  // already ends with a separator: two in a row
           {std::nullopt, "\\longhorn.she"},
       }) {
    RecordingRuntime rt;
    rt.folders[kSkinFileFolder] = folder;
    LoadSkin(rt, Arg<std::int32_t>::Given(4), {&none, false}, {&none, false});
    // There is exactly one write per call, so the file is written in one piece.
    ASSERT_EQ(rt.writes.size(), 1u);
    EXPECT_EQ(rt.writes[0].first, path);
    // The attached path is the same string that was written.
    EXPECT_EQ(rt.calls.back(), "SkinEngine_Attach_Ex(" + path + ", )");
  }
}

TEST(LoadSkin, EachBuiltInKindWritesItsOwnFileWhole) {
  // The file names are in kind order: kind k uses names[k - 1], so kind 4 is longhorn.she, as on
  // the kind 4 roads.
  const char* names[] = {"\\darkroyale.she", "\\dogmax.she", "\\homestead.she", "\\longhorn.she",
                         "\\pixos.she",      "\\qq2008.she", "\\royale.she",    "\\classic.she"};
  const TextVariable none;
  for (std::int32_t kind = 1; kind <= 8; ++kind) {
    RecordingRuntime rt;
    rt.folders[kSkinFileFolder] = "/c/";
    LoadSkin(rt, Arg<std::int32_t>::Given(kind), {&none, false}, {&none, false});
    ASSERT_EQ(rt.writes.size(), 1u) << kind;
    EXPECT_EQ(rt.writes[0].first, std::string("/c/") + names[kind - 1]);
    // The bytes written must be the whole built-in skin with nothing added, compared against
    // BuiltInSkins' own entry for that kind.
    const auto skin = BuiltInSkins()[static_cast<std::size_t>(kind - 1)].bytes();
    EXPECT_EQ(rt.writes[0].second, std::vector<std::uint8_t>(skin.begin(), skin.end()));
    // Every skin file begins with ".SHE" and the body's length.
    ASSERT_GE(skin.size(), 8u);
    // These are the four header bytes pack_skin writes before the 32-bit length, which is why at
    // least eight bytes are required.
    EXPECT_EQ(std::string(skin.begin(), skin.begin() + 4), ".SHE");
  }
}

}  // namespace
}  // namespace lumivex
