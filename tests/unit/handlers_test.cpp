/*
 * Drives each UI handler against a RecordingRuntime, which logs every runtime call as a line of
 * text, and compares that log with the exact list of calls expected, order included. Window
 * creation, resizing, hiding, the tray icon and its menu, and closing are each covered. The cases
 * include out-of-range event codes, odd property values and the 32-bit extremes. Tests that call a
 * handler twice on one runtime check that each call makes all of its calls again.
 */
#include "ui/handlers.h"

#include <gtest/gtest.h>

#include <limits>

#include "recording_runtime.h"
#include "resources/stored_files.h"
#include "ui/settings.h"

namespace lumivex {
namespace {

using testing::RecordingRuntime;
using testing::Show;
using Calls = std::vector<std::string>;

// The 32-bit extremes are used to show that view sizes wrap around rather than stop at the limit.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Matches how the recording runtime prints a byte buffer, so an expected line can quote a payload
// by its size alone; for example, Bytes(3) gives "<3 bytes>".
std::string Bytes(std::size_t n) { return "<" + std::to_string(n) + " bytes>"; }

// --- Window set-up ---

TEST(OnMainWindowCreated, SkinsThenTrayThenShowsViewThenOpensLivePage) {
  // The same order whether or not the skin could be written or applied.
  for (const bool engineWorks : {true, false}) {
    RecordingRuntime rt;
    rt.folders[kSkinFileFolder] = "/c/";
    // A zero result from the skin engine must not change the calls that follow, so both outcomes
    // expect the same log.
    rt.skinEngineResult = engineWorks ? 1 : 0;
    OnMainWindowCreated(rt);
    // Folder 11 is looked up twice, once to write the skin file and once to attach it. The file
    // name is joined to "/c/" with a backslash, as it stands.
    EXPECT_EQ(
        rt.calls,
        (Calls{
            "GetSpecialFolderPath(11)",
            "WriteBytesToFile(/c/\\longhorn.she, " + Bytes(resources::LonghornSkin().size()) + ")",
            "GetSpecialFolderPath(11)", "SkinEngine_Attach_Ex(/c/\\longhorn.she, )",
            "SetTrayIcon(MainWindow, " + Bytes(resources::TrayIconImage().size()) + ", Lumivex)",
            "SetUnitProperty(超文本浏览框1, 5, 1)",
            "SetUnitProperty(超文本浏览框1, 11, \"" + Show(settings::LivePageAddress()) + "\")"}));
  }
}

TEST(OnBrowserEvent, NeverAnswers) {
  RecordingRuntime rt;
  // The browser event handler returns no answer and makes no call on the runtime.
  EXPECT_EQ(OnBrowserEvent(rt), std::nullopt);
  EXPECT_TRUE(rt.calls.empty());
}

// --- Sizing and hiding ---

TEST(ViewSizeFor, IsTheSizePlusOneWrappedTo32Bits) {
  // Each pair is (client size, view size). The view is one larger, so 711 gives 712, and kMax
  // wraps round to kMin.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 1}, {711, 712}, {-1, 0}, {-5, -4}, {kMax - 1, kMax}, {kMax, kMin}, {kMin, kMin + 1}};
  for (const auto& [size, view] : cases) EXPECT_EQ(ViewSizeFor(size), view) << size;
}

TEST(OnMainWindowResized, ReadsWidthWritesItThenHeightEveryTime) {
  RecordingRuntime rt;
  // Width 0 and height kMax make the written values 1 and kMin, which shows that both go through
  // ViewSizeFor.
  rt.clientWidth = 0;
  rt.clientHeight = kMax;
  const Calls once{"GetClientWidth(MainWindow)", "SetUnitProperty(超文本浏览框1, 2, 1)",
                   "GetClientHeight(MainWindow)",
                   "SetUnitProperty(超文本浏览框1, 3, " + std::to_string(kMin) + ")"};
  OnMainWindowResized(rt);
  OnMainWindowResized(rt);  // unchanged sizes are written again
  Calls twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(rt.calls, twice);
}

TEST(OnMainWindowPlacement, HidesOnlyWhenStateReadsOne) {
  for (const std::int32_t state : {0, 1, 2, 3, -1, 18}) {
    RecordingRuntime rt;
    rt.properties[{Unit::MainWindow, WindowStateProperty}] = state;
    // The only call expected before the write is the state read, so the handler writes visibility
    // without reading it first.
    rt.properties[{Unit::MainWindow, VisibleProperty}] = 0;  // already hidden: written again
    OnMainWindowPlacement(rt);
    Calls expected{"GetUnitProperty(MainWindow, 18)"};
    if (state == 1) expected.push_back("SetUnitProperty(MainWindow, 5, 0)");
    EXPECT_EQ(rt.calls, expected) << state;
  }
}

// --- Tray icon and menu ---

TEST(OnTrayEvent, ActsOnDoubleClickWhileShownAndOnRightClick) {
  struct Case {
    std::int32_t code;
    std::int32_t visible;
    Calls expected;
  };
  // Code 2 acts only when visibility reads exactly 1; a value of 7 does nothing. It sets state 18
  // to 1 before setting visible. Code 3 opens the tray menu whatever the visibility. Every other
  // code makes no call at all, not even a read.
  const Case cases[] = {
      {2,
       1,
       {"GetUnitProperty(MainWindow, 5)", "SetUnitProperty(MainWindow, 18, 1)",
        "SetUnitProperty(MainWindow, 5, 1)"}},
      {2, 0, {"GetUnitProperty(MainWindow, 5)"}},
      {2, 7, {"GetUnitProperty(MainWindow, 5)"}},
      {3, 0, {"ShowPopupMenu(MainWindow, TrayMenu, -, -)"}},
      {3, 1, {"ShowPopupMenu(MainWindow, TrayMenu, -, -)"}},
      {0, 1, {}},
      {1, 1, {}},
      {4, 1, {}},
      {-3, 1, {}},
      {kMin, 1, {}},
  };
  for (const Case& c : cases) {
    RecordingRuntime rt;
    rt.properties[{Unit::MainWindow, VisibleProperty}] = c.visible;
    OnTrayEvent(rt, c.code);
    EXPECT_EQ(rt.calls, c.expected) << "code " << c.code << ", visible " << c.visible;
  }
}

TEST(OnShowWindowItem, RestoresOnlyAMinimisedWindow) {
  // The state is read once in every case, and only state 2 leads to a restore.
  for (const std::int32_t state : {0, 1, 2, 3, -2}) {
    RecordingRuntime rt;
    rt.properties[{Unit::MainWindow, WindowStateProperty}] = state;
    OnShowWindowItem(rt);
    Calls expected{"GetUnitProperty(MainWindow, 18)"};
    if (state == 2) {
      expected.push_back("SetUnitProperty(MainWindow, 18, 1)");
      expected.push_back("SetUnitProperty(MainWindow, 5, 1)");
    }
    EXPECT_EQ(rt.calls, expected) << state;
  }
}

TEST(OnHomePageItem, OpensTheHomePageEachTime) {
  RecordingRuntime rt;
  OnHomePageItem(rt);
  OnHomePageItem(rt);
  const std::string open = "OpenInDefaultBrowser(" + Show(settings::HomePageAddress()) + ")";
  EXPECT_EQ(rt.calls, (Calls{open, open}));
}

// --- Closing ---

TEST(OnMainWindowCloseQuery, AsksAndKeepsTheWindowOnlyOnNo) {
  // Only kAnswerNo yields 0, which keeps the window. Any other answer yields 1, including unknown
  // ones such as -1 or 99.
  const std::pair<std::int32_t, Answer> cases[] = {
      {kAnswerYes, 1}, {kAnswerNo, 0}, {kAnswerOk, 1}, {kAnswerCancel, 1}, {-1, 1}, {99, 1}};
  for (const auto& [answer, expected] : cases) {
    RecordingRuntime rt;
    rt.messageBoxAnswers = {answer};
    EXPECT_EQ(OnMainWindowCloseQuery(rt), expected) << answer;
    // The question is asked exactly once per close query, whatever the answer.
    EXPECT_EQ(rt.calls, (Calls{"ShowMessageBox(你是要关闭直播程序吗?, 36, 关闭程序)"}));
  }
}

TEST(Closing, ExitItemEndsTheWindowAndDestroyTakesTheIconAway) {
  RecordingRuntime rt;
  OnExitItem(rt);
  OnMainWindowDestroy(rt);
  // Destroy clears the tray icon by passing an empty image.
  EXPECT_EQ(rt.calls, (Calls{"EndWindow(MainWindow, -)", "SetTrayIcon(MainWindow, <0 bytes>, -)"}));
}

}  // namespace
}  // namespace lumivex
