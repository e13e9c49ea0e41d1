#include "platform/qt/skin_engine_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/posix_files.h"
#include "private_folders.h"
#include "runtime/gbk_text.h"
#include "runtime/units.h"

namespace lumivex::qt {
namespace {

namespace fs = std::filesystem;
using testing::FileAtRoot;
using testing::InFolder;
using testing::NamesGbkCannotSay;
using testing::PrivateFolders;
using testing::ReadFile;
using testing::WriteFile;

// Fake engines: FAKE_GOOD answers 7, FAKE_DECOY 99, FAKE_WITHOUT_ATTACH_EX lacks the function.
constexpr int kGoodResult = 7;
constexpr int kDecoyResult = 99;

// Where the engine must be loaded from: "SkinEngine.dll" in the skin engine folder.
fs::path EngineFile() {
  const TextVariable folder = GetSpecialFolderPath(kSkinEngineFolder);
  EXPECT_TRUE(folder);
  return fs::path(folder.value_or("")) / "SkinEngine.dll";
}

void PlaceEngine(const char* library) {
  fs::copy_file(library, EngineFile(), fs::copy_options::overwrite_existing);
}

// A symbol of the engine already loaded from this file; the library is not loaded anew.
template <typename Function>
Function LoadedSymbol(const fs::path& file, const char* name) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* symbol = dlsym(handle, name);
  dlclose(handle);  // drops only this reference
  return reinterpret_cast<Function>(symbol);
}

TEST(SkinEngineLoader, CallsTheEngineInTheSkinEngineFolderWithTheTextsAsGiven) {
  PrivateFolders folders;
  PlaceEngine(FAKE_GOOD);
  const fs::path engine = EngineFile();
  const std::optional<GbkText> skin = Utf8ToGbk("/皮肤/俓\\longhorn.she");
  ASSERT_TRUE(skin);

  {
    SkinEngineLoader loader;
    EXPECT_EQ(loader.AttachEx(skin->c_str(), ""), kGoodResult);
    const auto lastPath = LoadedSymbol<const char* (*)()>(engine, "FakeEngine_LastPath");
    const auto lastPassword = LoadedSymbol<const char* (*)()>(engine, "FakeEngine_LastPassword");
    const auto calls = LoadedSymbol<int (*)()>(engine, "FakeEngine_Calls");
    ASSERT_TRUE(lastPath && lastPassword && calls);
    // The GBK bytes reach the engine unmapped.
    EXPECT_STREQ(lastPath(), skin->c_str());
    EXPECT_STREQ(lastPassword(), "");

    EXPECT_EQ(loader.AttachEx(skin->c_str(), nullptr), kGoodResult);
    EXPECT_EQ(lastPassword(), nullptr);
    EXPECT_EQ(loader.AttachEx(nullptr, "secret"), kGoodResult);
    EXPECT_EQ(lastPath(), nullptr);
    EXPECT_STREQ(lastPassword(), "secret");
    EXPECT_EQ(calls(), 3);
  }
  // The engine stays loaded once the loader is gone: the look it installed still uses its code.
  EXPECT_NE(LoadedSymbol<int (*)()>(engine, "FakeEngine_Calls"), nullptr);
}

TEST(SkinEngineLoader, NeverLoadsAnEngineFromTheCurrentFolderOrTheLibraryPath) {
  PrivateFolders folders;
  const fs::path startFolder = folders.root() / "start";
  fs::create_directory(startFolder);
  fs::copy_file(FAKE_DECOY, startFolder / "SkinEngine.dll");
  InFolder inStartFolder(startFolder);

  // The trap is set: LD_LIBRARY_PATH (set by the test's runner) holds "." and a folder with a
  // decoy, so a load by bare name would find one.
  const char* libraryPath = getenv("LD_LIBRARY_PATH");
  ASSERT_NE(libraryPath, nullptr) << "run through ctest, which sets LD_LIBRARY_PATH";
  EXPECT_NE(std::string(libraryPath).find(FAKE_DECOY_FOLDER), std::string::npos);

  EXPECT_EQ(SkinEngineLoader().AttachEx("skin", ""), 0);  // no engine in the skin engine folder

  PlaceEngine(FAKE_GOOD);
  EXPECT_EQ(SkinEngineLoader().AttachEx("skin", ""), kGoodResult);

  // A load by bare name would indeed have met a decoy.
  void* decoy = dlopen("SkinEngine.dll", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(decoy, nullptr) << dlerror();
  const auto attach =
      reinterpret_cast<int (*)(const char*, const char*)>(dlsym(decoy, "SkinEngine_Attach_Ex"));
  ASSERT_NE(attach, nullptr);
  EXPECT_EQ(attach("skin", ""), kDecoyResult);
}

// Whether this process maps the file at this real path.
bool Mapped(const fs::path& file) {
  return ReadFile("/proc/self/maps").find(" " + file.string() + "\n") != std::string::npos;
}

TEST(SkinEngineLoader, LoadsFromASkinEngineFolderThatGbkCannotSay) {
  for (const std::string& name : NamesGbkCannotSay()) {
    SCOPED_TRACE(name);
    PrivateFolders folders;
    const fs::path base = folders.root() / name;
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    ASSERT_TRUE(GetSpecialFolderPath(kSkinEngineFolder));
    const fs::path real = base / "lumivex/lib/SkinEngine.dll";
    fs::copy_file(FAKE_GOOD, real);

    EXPECT_EQ(SkinEngineLoader().AttachEx("skin", ""), kGoodResult);
    EXPECT_TRUE(Mapped(real)) << "the engine in " << real << " is not mapped";
  }
}

TEST(SkinEngineLoader, PathThatNamesNoFolderLoadsNothing) {
  PrivateFolders folders;
  const fs::path start = folders.root() / "start";
  fs::create_directory(start);
  fs::copy_file(FAKE_GOOD, start / "SkinEngine.dll");
  InFolder inStart(start);  // "." is on the library path too
  const FileAtRoot atRoot(".so", ReadFile(FAKE_GOOD));

  for (const GbkText& path : {GbkText("SkinEngine.dll"), GbkText("\\SkinEngine.dll"),
                              GbkText("./SkinEngine.dll"), GbkText(".\\SkinEngine.dll"),
                              GbkText("\\") + atRoot.name(), GbkText("/") + atRoot.name()}) {
    EXPECT_EQ(LoadLibraryAt(path), nullptr) << path;
  }
  EXPECT_FALSE(Mapped(start / "SkinEngine.dll"));
  EXPECT_FALSE(Mapped(atRoot.path()));
  // The same file named with its folder is loaded.
  void* library = LoadLibraryAt((start / "SkinEngine.dll").string());
  EXPECT_NE(library, nullptr);
  EXPECT_TRUE(Mapped(start / "SkinEngine.dll"));
}

TEST(SkinEngineLoader, AnEngineThatCannotBeHadGivesZero) {
  const std::string realLibrary = ReadFile(FAKE_GOOD);
  ASSERT_GT(realLibrary.size(), 100u);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> place;
  } cases[] = {
      {"missing", [](const fs::path&) {}},
      {"empty", [](const fs::path& file) { WriteFile(file, ""); }},
      {"truncated", [&](const fs::path& file) { WriteFile(file, realLibrary.substr(0, 100)); }},
      {"not a library", [](const fs::path& file) { WriteFile(file, "MZ\x90\0 a text\n"); }},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
      {"a pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"without the function",
       [](const fs::path& file) { fs::copy_file(FAKE_WITHOUT_ATTACH_EX, file); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateFolders folders;
    c.place(EngineFile());
    SkinEngineLoader loader;
    EXPECT_EQ(loader.AttachEx("skin", ""), 0);
    EXPECT_EQ(loader.AttachEx("skin", nullptr), 0);
  }
}

// The real engine library, cut off as an interrupted copy of a home folder leaves it, or made for
// another machine. The loader would map a cut-off file and die touching a page past its end, so
// each load runs in a child process, where a crash fails the test instead of ending it.
TEST(SkinEngineLoader, ALibraryThatIsNotWholeIsRefusedAndLeftAsItIs) {
  const std::string whole = ReadFile(REAL_ENGINE);
  ASSERT_GT(whole.size(), 100'000u);
  auto withByte = [&](std::size_t at, unsigned char value) {
    std::string changed = whole;
    changed[at] = static_cast<char>(value);
    return changed;
  };
  struct Case {
    std::string name;
    std::string contents;
  };
  std::vector<Case> cases;
  for (const std::size_t length : {0, 64, 1'000, 4'096, 20'000, 50'000}) {
    cases.push_back({"first " + std::to_string(length) + " bytes", whole.substr(0, length)});
  }
  cases.push_back({"all but the last byte", whole.substr(0, whole.size() - 1)});
  cases.push_back({"for a 32-bit machine", withByte(EI_CLASS, ELFCLASS32)});
  cases.push_back({"for another machine", withByte(offsetof(Elf64_Ehdr, e_machine), EM_AARCH64)});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateFolders folders;
    const fs::path file = EngineFile();
    WriteFile(file, c.contents);
    EXPECT_EXIT(
        {
          const bool refused = LoadLibraryAt(file.string()) == nullptr;
          std::_Exit(refused && !Mapped(file) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Skin engine not loaded: [^\n]*SkinEngine\\.dll: ");
    EXPECT_EQ(ReadFile(file), c.contents) << "the file was changed";
  }

  // The whole library loads.
  PrivateFolders folders;
  const fs::path file = EngineFile();
  WriteFile(file, whole);
  EXPECT_EXIT(
      {
        const bool loaded = LoadLibraryAt(file.string()) != nullptr;
        std::_Exit(loaded && Mapped(file) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SkinEngineLoader, AFailedLoadIsNotTriedAgain) {
  PrivateFolders folders;
  SkinEngineLoader loader;
  EXPECT_EQ(loader.AttachEx("skin", ""), 0);
  PlaceEngine(FAKE_GOOD);
  EXPECT_EQ(loader.AttachEx("skin", ""), 0);
  EXPECT_EQ(LoadedSymbol<int (*)()>(EngineFile(), "FakeEngine_Calls"), nullptr);
}

}  // namespace
}  // namespace lumivex::qt
