// A stand-in skin engine library for the loader's tests: it answers FAKE_ENGINE_RESULT and keeps
// what it was given, so a test can tell which library was loaded and what reached it.
#include <optional>
#include <string>

#define FAKE_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int calls = 0;
std::optional<std::string> lastPath;
std::optional<std::string> lastPassword;

std::optional<std::string> Keep(const char* text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}
}  // namespace

FAKE_ENGINE_EXPORT int SkinEngine_Attach(const char* path) {
  ++calls;
  lastPath = Keep(path);
  lastPassword = std::string();
  return FAKE_ENGINE_RESULT;
}

#ifndef FAKE_ENGINE_WITHOUT_ATTACH_EX
FAKE_ENGINE_EXPORT int SkinEngine_Attach_Ex(const char* path, const char* password) {
  ++calls;
  lastPath = Keep(path);
  lastPassword = Keep(password);
  return FAKE_ENGINE_RESULT;
}
#endif

FAKE_ENGINE_EXPORT int FakeEngine_Calls() { return calls; }
// The texts of the last call; null for a null text.
FAKE_ENGINE_EXPORT const char* FakeEngine_LastPath() {
  return lastPath ? lastPath->c_str() : nullptr;
}
FAKE_ENGINE_EXPORT const char* FakeEngine_LastPassword() {
  return lastPassword ? lastPassword->c_str() : nullptr;
}
