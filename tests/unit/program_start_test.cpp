#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/program_entry.h"
#include "recording_runtime.h"
#include "resources/stored_files.h"
#include "skin/install_skin_engine.h"

namespace lumivex {
namespace {

using testing::ProcessEnded;
using testing::RecordingRuntime;
using Calls = std::vector<std::string>;

TEST(ProgramEntry, InstallsThenBuildsThenLoopsThenEndsWithZero) {
  RecordingRuntime rt;
  rt.folders[kSkinEngineFolder] = "/d/";
  rt.folders[kSkinFileFolder] = "/c/";
  try {
    ProgramEntry(rt);
    FAIL() << "ProgramEntry returned";
  } catch (const ProcessEnded& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  ASSERT_GE(rt.calls.size(), 7u);
  // The library is written before the window is built; the created event runs inside the loop.
  EXPECT_EQ(Calls(rt.calls.begin(), rt.calls.begin() + 6),
            (Calls{"GetSpecialFolderPath(10)", "FileExists(/d/SkinEngine.dll)",
                   "GetSpecialFolderPath(10)",
                   "WriteBytesToFile(/d/SkinEngine.dll, <" +
                       std::to_string(resources::SkinEngineLibrary().size()) + " bytes>)",
                   "LoadStartWindow(MainWindow)", "RunMessageLoop()"}));
  EXPECT_EQ(rt.calls.back(), "EndProcess(0)");
}

TEST(ProgramEntry, ExitCodeIsZeroWhatever) {
  RecordingRuntime rt;  // no folders at all, the close question answered No then Yes
  rt.messageBoxAnswers = {kAnswerNo, kAnswerYes};
  rt.eventsToRaise = {{Unit::MainWindow, kEventCloseQuery}, {Unit::MainWindow, kEventCloseQuery}};
  rt.skinEngineResult = 0;
  try {
    ProgramEntry(rt);
  } catch (const ProcessEnded& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_EQ(rt.calls.back(), "EndProcess(0)");
}

struct InstallCase {
  const char* name;
  TextVariable folder;
  std::int32_t fileExists;  // FileExists's answer for the expected path
  std::string expectedPath;
  bool writes;
};

// The test list shows the case's name rather than its bytes.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class InstallSkinEngineRoads : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallSkinEngineRoads, TestsThenWritesOnlyWhenMissing) {
  const InstallCase& c = GetParam();
  RecordingRuntime rt;
  rt.folders[kSkinEngineFolder] = c.folder;
  if (c.fileExists) rt.existingFiles[c.expectedPath] = c.fileExists;

  EXPECT_EQ(InstallSkinEngine(rt), 0);

  Calls expected{"GetSpecialFolderPath(10)", "FileExists(" + c.expectedPath + ")"};
  if (c.writes) {
    expected.push_back("GetSpecialFolderPath(10)");
    expected.push_back("WriteBytesToFile(" + c.expectedPath + ", <" +
                       std::to_string(resources::SkinEngineLibrary().size()) + " bytes>)");
  }
  EXPECT_EQ(rt.calls, expected);
  if (c.writes) {
    ASSERT_EQ(rt.writes.size(), 1u);
    const auto library = resources::SkinEngineLibrary();
    EXPECT_EQ(rt.writes[0].second, std::vector<std::uint8_t>(library.begin(), library.end()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, InstallSkinEngineRoads,
    ::testing::Values(
        InstallCase{"Absent", "/home/u/lib/", 0, "/home/u/lib/SkinEngine.dll", true},
        // Present, whatever it holds (FileExists says nothing of size): nothing is written.
        InstallCase{"Present", "/home/u/lib/", 1, "/home/u/lib/SkinEngine.dll", false},
        InstallCase{"PresentAnyNonzero", "/home/u/lib/", -7, "/home/u/lib/SkinEngine.dll", false},
        // No separator is added: the name is glued to the folder's last name.
        InstallCase{"NoFinalSeparator", "/home/u/lib", 0, "/home/u/libSkinEngine.dll", true},
        InstallCase{"NoFolderText", std::nullopt, 0, "SkinEngine.dll", true},
        InstallCase{"EmptyFolderText", "", 0, "SkinEngine.dll", true}),
    [](const auto& info) { return info.param.name; });

TEST(SkinEngineLibrary, CarriesTheBuiltEngineByteForByte) {
  std::ifstream file(LUMIVEX_SKIN_ENGINE_FILE, std::ios::binary);
  ASSERT_TRUE(file);
  const std::vector<std::uint8_t> built((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  const auto library = resources::SkinEngineLibrary();
  EXPECT_EQ(std::vector<std::uint8_t>(library.begin(), library.end()), built);
}

}  // namespace
}  // namespace lumivex

namespace lumivex {
namespace {

TEST(TrayIconImage, IsAWholeIconFile) {
  const auto icon = resources::TrayIconImage();
  ASSERT_EQ(icon.size(), 67646u);
  // Icon directory: reserved 0, type 1 (icon), one image of 128x128 at 32 bits per pixel.
  EXPECT_EQ(std::vector<std::uint8_t>(icon.begin(), icon.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 1, 0, 1, 0, 128, 128}));
  EXPECT_EQ(icon[12], 32);
}

}  // namespace
}  // namespace lumivex
