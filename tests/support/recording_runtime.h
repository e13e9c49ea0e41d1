// A run time for tests: records every call with its arguments, in order, and answers from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime.h"

namespace lumivex::testing {

// Thrown by EndProcess, so that a test can follow ProgramEntry to its end.
struct ProcessEnded {
  std::int32_t exitCode;
};

class RecordingRuntime : public Runtime {
 public:
  // The record: one line per call, such as "FileExists(/data/SkinEngine.dll)". Texts are shown
  // in UTF-8 (GBK converted), byte arrays as "<N bytes>", left-out arguments as "-", absent
  // texts as "(none)" and null text addresses as "(null)".
  std::vector<std::string> calls;
  // Every byte array that WriteBytesToFile received, with its path (GBK).
  std::vector<std::pair<GbkText, std::vector<std::uint8_t>>> writes;

  // --- The script ---
  // GetSpecialFolderPath's answer for each folder; an unknown folder gives no text.
  std::map<std::int32_t, TextVariable> folders;
  // FileExists answers for these paths; any other path gives 0.
  std::map<GbkText, std::int32_t> existingFiles;
  // Property values that GetUnitProperty gives (unset: 0). SetUnitProperty stores integers here.
  std::map<std::pair<Unit, std::int32_t>, std::int32_t> properties;
  // ShowMessageBox answers, taken in order; when none is left, it answers 0.
  std::deque<std::int32_t> messageBoxAnswers;
  std::int32_t clientWidth = 0;
  std::int32_t clientHeight = 0;
  std::int32_t skinEngineResult = 1;
  // The handlers of this form run when LoadStartWindow is given it: RunMessageLoop raises these
  // events in order, after kEventCreated.
  std::vector<std::pair<Unit, std::int32_t>> eventsToRaise;

  // Runs the bound handler of (unit, event) as the run time would; gives its answer, if any.
  Answer Raise(Unit unit, std::int32_t event, std::int32_t argument = 0);

  void LoadStartWindow(const Form& form) override;
  void RunMessageLoop() override;
  [[noreturn]] void EndProcess(std::int32_t exitCode) override;
  std::int32_t GetUnitProperty(Unit unit, std::int32_t property) override;
  void SetUnitProperty(Unit unit, std::int32_t property, const PropertyValue& value) override;
  std::int32_t ShowMessageBox(const GbkText& message, std::int32_t flags,
                              const GbkText& title) override;
  std::int32_t FileExists(const GbkText& path) override;
  bool WriteBytesToFile(const GbkText& path, Bytes bytes) override;
  TextVariable GetSpecialFolderPath(std::int32_t folder) override;
  void SetTrayIcon(Unit window, Bytes iconImage, const Arg<GbkText>& tooltip) override;
  void ShowPopupMenu(Unit window, Unit menu, Arg<std::int32_t> x, Arg<std::int32_t> y) override;
  void OpenInDefaultBrowser(const GbkText& address) override;
  std::int32_t GetClientWidth(Unit window) override;
  std::int32_t GetClientHeight(Unit window) override;
  void EndWindow(Unit window, Arg<std::int32_t> second) override;
  std::int32_t SkinEngine_Attach_Ex(const char* skinPath, const char* password) override;

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
  const Form* form_ = nullptr;
};

// GBK bytes shown as UTF-8; bytes that are not GBK are shown as "<bad GBK>".
std::string Show(const GbkText& text);

}  // namespace lumivex::testing
