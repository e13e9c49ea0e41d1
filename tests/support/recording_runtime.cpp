/*
 * Implements a run time for tests: each override appends one line describing its call to calls,
 * then answers from the public script fields, with 0 or an empty value for anything unscripted.
 * LoadStartWindow keeps a pointer to the form. RunMessageLoop and Raise use that pointer to run
 * the form's handlers, so the form must be loaded first and must outlive those calls. EndProcess
 * records its call and then throws ProcessEnded, so a test can catch the program's exit.
 */
#include "recording_runtime.h"

namespace lumivex::testing {
namespace {

// A left-out argument shows as "-", so the record tells it apart from a given 0.
std::string ShowArg(const Arg<std::int32_t>& arg) {
  return arg.given ? std::to_string(arg.value) : "-";
}

// Only the length goes into the record; WriteBytesToFile keeps the contents in writes.
std::string ShowBytes(Bytes bytes) { return "<" + std::to_string(bytes.size()) + " bytes>"; }

}  // namespace

// GBK is converted to UTF-8 so that records compare against plain UTF-8 literals.
std::string Show(const GbkText& text) {
  const auto utf8 = GbkToUtf8(text);
  return utf8 ? *utf8 : "<bad GBK>";
}

// With no form loaded, no handler can run, so the answer is a default Answer.
Answer RecordingRuntime::Raise(Unit unit, std::int32_t event, std::int32_t argument) {
  return form_ ? RaiseEvent(*form_, *this, unit, event, argument) : Answer{};
}

void RecordingRuntime::LoadStartWindow(const Form& form) {
  Record("LoadStartWindow(" + std::string(UnitName(form.unit)) + ")");
  form_ = &form;
}

// kEventCreated is raised first, then the scripted events in order. Without a form, only the
// record line is made.
void RecordingRuntime::RunMessageLoop() {
  Record("RunMessageLoop()");
  if (!form_) return;
  Raise(form_->unit, kEventCreated);
  for (const auto& [unit, event] : eventsToRaise) Raise(unit, event);
}

// The exit code is recorded before the throw, so the record shows it even though the call never
// returns.
void RecordingRuntime::EndProcess(std::int32_t exitCode) {
  Record("EndProcess(" + std::to_string(exitCode) + ")");
  throw ProcessEnded{exitCode};
}

std::int32_t RecordingRuntime::GetUnitProperty(Unit unit, std::int32_t property) {
  Record("GetUnitProperty(" + std::string(UnitName(unit)) + ", " + std::to_string(property) + ")");
  const auto it = properties.find({unit, property});
  return it == properties.end() ? 0 : it->second;
}

// Only integers are stored. A text value is recorded but leaves any earlier integer for that unit
// and property in place.
void RecordingRuntime::SetUnitProperty(Unit unit, std::int32_t property,
                                       const PropertyValue& value) {
  std::string shown;
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    shown = std::to_string(*number);
    properties[{unit, property}] = *number;
  } else {
    shown = "\"" + Show(std::get<GbkText>(value)) + "\"";
  }
  Record("SetUnitProperty(" + std::string(UnitName(unit)) + ", " + std::to_string(property) + ", " +
         shown + ")");
}

// Answers come from the front of the queue. When the queue is empty, the answer is 0.
std::int32_t RecordingRuntime::ShowMessageBox(const GbkText& message, std::int32_t flags,
                                              const GbkText& title) {
  Record("ShowMessageBox(" + Show(message) + ", " + std::to_string(flags) + ", " + Show(title) +
         ")");
  if (messageBoxAnswers.empty()) return 0;
  const std::int32_t answer = messageBoxAnswers.front();
  messageBoxAnswers.pop_front();
  return answer;
}

std::int32_t RecordingRuntime::FileExists(const GbkText& path) {
  Record("FileExists(" + Show(path) + ")");
  const auto it = existingFiles.find(path);
  return it == existingFiles.end() ? 0 : it->second;
}

// It always reports success and keeps a copy of the bytes in writes.
bool RecordingRuntime::WriteBytesToFile(const GbkText& path, Bytes bytes) {
  Record("WriteBytesToFile(" + Show(path) + ", " + ShowBytes(bytes) + ")");
  writes.emplace_back(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return true;
}

TextVariable RecordingRuntime::GetSpecialFolderPath(std::int32_t folder) {
  Record("GetSpecialFolderPath(" + std::to_string(folder) + ")");
  const auto it = folders.find(folder);
  return it == folders.end() ? TextVariable{} : it->second;
}

void RecordingRuntime::SetTrayIcon(Unit window, Bytes iconImage, const Arg<GbkText>& tooltip) {
  Record("SetTrayIcon(" + std::string(UnitName(window)) + ", " + ShowBytes(iconImage) + ", " +
         (tooltip.given ? Show(tooltip.value) : "-") + ")");
}

void RecordingRuntime::ShowPopupMenu(Unit window, Unit menu, Arg<std::int32_t> x,
                                     Arg<std::int32_t> y) {
  Record("ShowPopupMenu(" + std::string(UnitName(window)) + ", " + std::string(UnitName(menu)) +
         ", " + ShowArg(x) + ", " + ShowArg(y) + ")");
}

void RecordingRuntime::OpenInDefaultBrowser(const GbkText& address) {
  Record("OpenInDefaultBrowser(" + Show(address) + ")");
}

std::int32_t RecordingRuntime::GetClientWidth(Unit window) {
  Record("GetClientWidth(" + std::string(UnitName(window)) + ")");
  return clientWidth;
}

std::int32_t RecordingRuntime::GetClientHeight(Unit window) {
  Record("GetClientHeight(" + std::string(UnitName(window)) + ")");
  return clientHeight;
}

void RecordingRuntime::EndWindow(Unit window, Arg<std::int32_t> second) {
  Record("EndWindow(" + std::string(UnitName(window)) + ", " + ShowArg(second) + ")");
}

// A null path or password is recorded as "(null)". The result is skinEngineResult, which is 1
// unless a test sets it.
std::int32_t RecordingRuntime::SkinEngine_Attach_Ex(const char* skinPath, const char* password) {
  Record("SkinEngine_Attach_Ex(" + (skinPath ? Show(skinPath) : "(null)") + ", " +
         (password ? Show(password) : "(null)") + ")");
  return skinEngineResult;
}

}  // namespace lumivex::testing
