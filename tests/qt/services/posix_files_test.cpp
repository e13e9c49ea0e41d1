/*
 * Tests the POSIX file layer behind the run time's special folders, FileExists and
 * WriteBytesToFile against real folders under PrivateFolders. Paths arrive as GBK texts using
 * slashes, backslashes or both, and each test checks the returned text and then what lies on disk.
 * Special folder tests set the XDG variables or HOME, then join the result with a backslash-led
 * name as the program does and write through it. Write tests cover whole replacement, leaving
 * identical files alone by inode, refusing links and texts that are no path, and leaving no
 * temporary file behind.
 */
#include "platform/qt/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "private_folders.h"
#include "runtime/gbk_text.h"
#include "runtime/units.h"

namespace lumivex::qt {
namespace {

namespace fs = std::filesystem;
using testing::FileAtRoot;
using testing::InFolder;
using testing::Names;
using testing::NamesGbkCannotSay;
using testing::PrivateFolders;
using testing::ReadFile;
using testing::WriteFile;

// A text with no GBK form records a failure and returns an empty text, so the test continues
// instead of throwing.
GbkText Gbk(const std::string& utf8) {
  const std::optional<GbkText> gbk = Utf8ToGbk(utf8);
  EXPECT_TRUE(gbk) << utf8;
  return gbk.value_or(GbkText());
}

// The size comes from the string and not from a terminator, so embedded NUL bytes are kept.
Bytes BytesOf(const std::string& text) {
  return Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// lstat reports a link's own mode. The mask keeps permission and special bits, so 0700 compares
// directly.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// --- Special folders ---------------------------------------------------------------------------

struct FolderCase {
  std::int32_t folder;
  const char* variable;
  const char* defaultUnderHome;
  const char* leaf;
};

// Each row gives the folder code, its XDG variable, the fallback under HOME and the leaf created
// below either.
const FolderCase kFolders[] = {
    {kSkinEngineFolder, "XDG_DATA_HOME", ".local/share", "lumivex/lib"},
    {kSkinFileFolder, "XDG_CACHE_HOME", ".cache", "lumivex/skins"},
};

TEST(SpecialFolders, XdgFolderIsCreatedPrivateAndEndsWithSeparator) {
  for (const FolderCase& c : kFolders) {
    SCOPED_TRACE(c.folder);
    PrivateFolders folders;
    const fs::path base = folders.root() / "xdg" / "base";  // neither exists yet
    setenv(c.variable, base.c_str(), 1);

    const TextVariable path = GetSpecialFolderPath(c.folder);
    ASSERT_TRUE(path);
    // The text ends in '/'. The program then appends a backslash and a name, which the write path
    // must read as one separator.
    EXPECT_EQ(*path, Gbk((base / c.leaf).string() + "/"));
    EXPECT_TRUE(fs::is_directory(base / c.leaf));
    // Every folder made on the way is private to the user.
    for (const fs::path& made : {folders.root() / "xdg", base, base / "lumivex", base / c.leaf}) {
      EXPECT_EQ(ModeOf(made), 0700u) << made;
    }

    // Asked again: the same path, the folder and its contents kept.
    WriteFile(base / c.leaf / "kept", "x");
    // The second call gives an equal text and neither recreates nor empties the folder.
    EXPECT_EQ(GetSpecialFolderPath(c.folder), path);
    EXPECT_EQ(ReadFile(base / c.leaf / "kept"), "x");
  }
}

TEST(SpecialFolders, UnsetEmptyOrRelativeXdgVariableFallsBackToHome) {
  for (const FolderCase& c : kFolders) {
    // nullptr stands for an unset variable. A relative value must be ignored, which is why the
    // current folder moves to root() and "relative" must not appear there.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/folder"}) {
      SCOPED_TRACE(std::string(c.variable) + "=" + (value ? value : "<unset>"));
      PrivateFolders folders;
      const fs::path cwd = fs::current_path();
      fs::current_path(folders.root());
      if (value) {
        setenv(c.variable, value, 1);
      } else {
        unsetenv(c.variable);
      }
      const TextVariable path = GetSpecialFolderPath(c.folder);
      // The current folder is restored before any ASSERT, so a failing assertion cannot leave the
      // process in the private folder.
      fs::current_path(cwd);

      const fs::path expected = folders.home / c.defaultUnderHome / c.leaf;
      ASSERT_TRUE(path);
      EXPECT_EQ(*path, Gbk(expected.string() + "/"));
      EXPECT_TRUE(fs::is_directory(expected));
      EXPECT_EQ(ModeOf(expected), 0700u);
      EXPECT_FALSE(fs::exists(folders.root() / "relative"));
    }
  }
}

TEST(SpecialFolders, UnknownFolderGivesNoText) {
  PrivateFolders folders;
  // Only the two folder codes in kFolders are known. 0, 9, 12, -1 and 26 all give no text.
  for (std::int32_t folder : {0, 9, 12, -1, 26}) {
    EXPECT_EQ(GetSpecialFolderPath(folder), std::nullopt) << folder;
  }
}

TEST(SpecialFolders, ChineseHomeComesBackAsGbk) {
  PrivateFolders folders;
  // This home name holds a blank and a character whose GBK form contains the backslash byte, and
  // the returned text must still name it whole.
  const fs::path home = folders.root() / "用户 俓";
  fs::create_directory(home);
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");

  const TextVariable path = GetSpecialFolderPath(kSkinEngineFolder);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, Gbk(home.string() + "/.local/share/lumivex/lib/"));
  EXPECT_TRUE(fs::is_directory(home / ".local/share/lumivex/lib"));
}

TEST(SpecialFolders, FolderThatGbkCannotSayStillGivesATextThatLeadsThere) {
  for (const std::string& name : NamesGbkCannotSay()) {
    for (const FolderCase& c : kFolders) {
      SCOPED_TRACE(name + " " + std::to_string(c.folder));
      PrivateFolders folders;
      const fs::path base = folders.root() / name / "xdg";
      setenv(c.variable, base.c_str(), 1);

      const TextVariable path = GetSpecialFolderPath(c.folder);
      ASSERT_TRUE(path);
      // Even for names GBK cannot say, the text must decode as GBK and end in '/'.
      EXPECT_TRUE(GbkToUtf8(*path)) << "not a GBK text";
      EXPECT_EQ(path->back(), '/');
      const fs::path real = base / c.leaf;
      EXPECT_TRUE(fs::is_directory(real));
      EXPECT_EQ(ModeOf(real), 0700u);

      // Joined as the program joins its names.
      const GbkText file = *path + "\\written.she";
      // FileExists returns an int in which nonzero means found. Before the write, nothing is
      // there.
      EXPECT_EQ(FileExists(file), 0);
      ASSERT_TRUE(WriteBytesToFile(file, BytesOf("through the text")));
      EXPECT_EQ(ReadFile(real / "written.she"), "through the text");
      EXPECT_NE(FileExists(file), 0);
      EXPECT_EQ(Names(real), std::vector<std::string>{"written.she"});  // no temporary file left

      // A repeated call returns the same text.
      EXPECT_EQ(GetSpecialFolderPath(c.folder), path);
    }
  }
}

// Only where writes through each text land is checked, not whether the two texts are equal.
TEST(SpecialFolders, FolderMadeAnewUnderTheSameNameIsTheOneATextLeadsTo) {
  PrivateFolders folders;
  const fs::path base = folders.root() / NamesGbkCannotSay().front();
  setenv("XDG_CACHE_HOME", base.c_str(), 1);
  const TextVariable first = GetSpecialFolderPath(kSkinFileFolder);
  ASSERT_TRUE(first);
  fs::remove_all(base);

  const TextVariable second = GetSpecialFolderPath(kSkinFileFolder);
  ASSERT_TRUE(second);
  ASSERT_TRUE(WriteBytesToFile(*second + "\\new.she", BytesOf("new")));
  EXPECT_EQ(ReadFile(base / "lumivex/skins/new.she"), "new");
  // The first text still names the folder that was removed: a write through it lands nowhere.
  EXPECT_FALSE(WriteBytesToFile(*first + "\\old.she", BytesOf("old")));
  EXPECT_EQ(Names(base / "lumivex/skins"), std::vector<std::string>{"new.she"});
}

// XDG_DATA_HOME points at a regular file, so the leaf folder cannot be made. The path is still
// returned, the write fails, and the file keeps its contents.
TEST(SpecialFolders, FolderThatCannotBeMadeStillGivesItsPathAndTheWriteFails) {
  PrivateFolders folders;
  const fs::path blocker = folders.root() / "a-file";
  WriteFile(blocker, "not a folder");
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);

  const TextVariable path = GetSpecialFolderPath(kSkinEngineFolder);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, Gbk(blocker.string() + "/lumivex/lib/"));
  EXPECT_FALSE(WriteBytesToFile(*path + "\\SkinEngine.dll", BytesOf("library")));
  EXPECT_EQ(ReadFile(blocker), "not a folder");
}

// --- FileExists --------------------------------------------------------------------------------

TEST(FileExists, OnlyARegularFileCounts) {
  PrivateFolders folders;
  const fs::path dir = folders.root();
  WriteFile(dir / "file", "x");
  WriteFile(dir / "empty", "");
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "file", dir / "link-to-file");
  fs::create_symlink(dir / "missing", dir / "dangling");
  const std::string d = dir.string();

  // Backslashes, doubled separators and ".." through a folder all resolve to the file, and a link
  // to a file counts. Folders, a trailing separator after a file, dangling links, empty text and
  // half a GBK character do not.
  const struct {
    GbkText path;
    bool exists;
  } cases[] = {
      {d + "/file", true},
      {d + "/empty", true},
      {d + "\\file", true},
      {d + "\\\\folder\\..\\file", true},
      {d + "/link-to-file", true},
      {d + "/folder", false},
      {d + "/folder/", false},
      {d + "/missing", false},
      {d + "/dangling", false},
      {d + "/file/", false},
      {"", false},
      {"\x81", false},  // half a GBK character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.path) != 0, c.exists) << c.path;
  }
}

// --- Paths that name no folder -----------------------------------------------------------------

// A bare name, or a name behind one separator (what a missing folder text leaves), is refused
// even while a file of that name lies in the current folder or at the root.
TEST(ProgramPaths, PathThatNamesNoFolderIsNeitherFoundNorWritten) {
  PrivateFolders folders;
  const fs::path start = folders.root() / "start";
  fs::create_directory(start);
  InFolder inStart(start);
  // made() is false when no file could be placed at the root, and then the last check is skipped.
  const FileAtRoot atRoot(".she", "at the root");
  const std::string name = atRoot.name();
  WriteFile(start / name, "here");

  // Bare, slash-led, backslash-led and dot-led forms of the name are each neither found nor
  // written.
  for (const GbkText& path : {name, "\\" + name, "/" + name, ".\\" + name, "./" + name}) {
    EXPECT_EQ(FileExists(path), 0) << path;
    EXPECT_FALSE(WriteBytesToFile(path, BytesOf("written"))) << path;
  }
  EXPECT_EQ(Names(start), std::vector<std::string>{name});
  EXPECT_EQ(ReadFile(start / name), "here");
  if (atRoot.made()) {
    EXPECT_EQ(ReadFile(atRoot.path()), "at the root");
  }
}

// --- WriteBytesToFile --------------------------------------------------------------------------

TEST(WriteBytesToFile, ReplacesTheWholeFileWithExactlyTheBytes) {
  PrivateFolders folders;
  const fs::path target = folders.root() / "skin.she";
  const GbkText path = target.string();

  // The i*7+3 pattern wraps through every byte value, NUL included.
  std::string big(100000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
  // Six bytes with a leading NUL and 0xff. Written after the big file, they show that the file is
  // truncated.
  const std::string small("\0.SHE\xff", 6);

  ASSERT_TRUE(WriteBytesToFile(path, BytesOf(big)));
  EXPECT_EQ(ReadFile(target), big);
  ASSERT_TRUE(WriteBytesToFile(path, BytesOf(small)));
  EXPECT_EQ(ReadFile(target), small);  // nothing of the bigger file is left behind
  // Empty Bytes produce a zero-length file rather than a refusal.
  ASSERT_TRUE(WriteBytesToFile(path, Bytes()));
  EXPECT_EQ(fs::file_size(target), 0u);

  // The root holds only PrivateFolders' home and the target, so no temporary file is left.
  EXPECT_EQ(Names(folders.root()), (std::vector<std::string>{"home", "skin.she"}));
  // Group and other bits must be clear.
  EXPECT_EQ(ModeOf(target) & 077, 0u);  // the user's own file
}

TEST(WriteBytesToFile, LeavesAFileThatHoldsTheSameBytesAndReplacesOneThatDiffers) {
  PrivateFolders folders;
  const fs::path target = folders.root() / "longhorn.she";
  const GbkText path = target.string();
  const std::string skin(70000, 'x');
  auto inodeOf = [&] {
    struct stat info {};
    EXPECT_EQ(lstat(target.c_str(), &info), 0);
    return info.st_ino;
  };

  ASSERT_TRUE(WriteBytesToFile(path, BytesOf(skin)));
  const ino_t first = inodeOf();
  // A rewrite gives a new inode, so an unchanged inode shows that nothing was written.
  ASSERT_TRUE(WriteBytesToFile(path, BytesOf(skin)));
  EXPECT_EQ(inodeOf(), first);  // the same bytes: the file is left as it is

  // Same size, one byte different at the very end: replaced whole.
  std::string changed = skin;
  // The difference is at the last byte with the same size, so neither a size check nor a prefix
  // check would notice it.
  changed.back() = 'y';
  ASSERT_TRUE(WriteBytesToFile(path, BytesOf(changed)));
  EXPECT_NE(inodeOf(), first);
  EXPECT_EQ(ReadFile(target), changed);
}

// A link to a real file and a dangling link are both refused. Neither target is written or
// created, and both links remain.
TEST(WriteBytesToFile, RefusesALinkAtTheTargetAndLeavesBothAlone) {
  PrivateFolders folders;
  const fs::path dir = folders.root() / "skins";
  fs::create_directory(dir);
  const fs::path victim = folders.root() / "victim";
  WriteFile(victim, "precious");
  fs::create_symlink(victim, dir / "link.she");
  fs::create_symlink(folders.root() / "nowhere", dir / "dangling.she");

  EXPECT_FALSE(WriteBytesToFile((dir / "link.she").string(), BytesOf("planted")));
  EXPECT_FALSE(WriteBytesToFile((dir / "dangling.she").string(), BytesOf("planted")));

  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_EQ(fs::read_symlink(dir / "link.she"), victim);
  EXPECT_FALSE(fs::exists(folders.root() / "nowhere"));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"dangling.she", "link.she"}));
}

TEST(WriteBytesToFile, FailsWhereNoFileCanBeAndLeavesNoTemporaryFile) {
  PrivateFolders folders;
  const fs::path dir = folders.root() / "target";
  fs::create_directory(dir);
  WriteFile(dir / "a-file", "x");
  fs::create_directory(dir / "a-folder");
  WriteFile(dir / "a-folder" / "inside", "y");

  // A parent that is a file, a missing parent, a folder in the file's place (the temporary file
  // is written, then the rename fails), a path that names a folder, and texts that are no path.
  for (const GbkText& path :
       {(dir / "a-file" / "x.she").string(), (dir / "no-such" / "x.she").string(),
        (dir / "a-folder").string(), dir.string() + "\\", GbkText(), GbkText("\x81"),
        GbkText("a\0b", 3)}) {
    EXPECT_FALSE(WriteBytesToFile(path, BytesOf("bytes"))) << path;
  }
  // After every failure, only the original entries remain.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a-file", "a-folder"}));
  EXPECT_EQ(Names(dir / "a-folder"), std::vector<std::string>{"inside"});
  EXPECT_EQ(ReadFile(dir / "a-file"), "x");
}

TEST(WriteBytesToFile, ChineseNamesGoThroughGbk) {
  PrivateFolders folders;
  // "俓" is a GBK character whose second byte is 0x5C, the backslash.
  const fs::path dir = folders.root() / "皮肤 俓";
  fs::create_directory(dir);
  const GbkText path = Gbk(folders.root().string() + "\\皮肤 俓\\长城俓.she");
  ASSERT_NE(path.find('\\'), std::string::npos);

  // The write must not split the name at the backslash byte inside the character, so the file
  // lands in dir under its full name.
  ASSERT_TRUE(WriteBytesToFile(path, BytesOf("中文")));
  EXPECT_EQ(ReadFile(dir / "长城俓.she"), "中文");
  EXPECT_NE(FileExists(path), 0);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"长城俓.she"});
}

TEST(WriteBytesToFile, ReadsBackslashesAndRunsOfSeparatorsAsOne) {
  PrivateFolders folders;
  fs::create_directories(folders.root() / "a" / "b");
  // The root's slashes become backslashes, so the text starts with a backslash.
  std::string windowsRoot = folders.root().string();
  std::replace(windowsRoot.begin(), windowsRoot.end(), '/', '\\');

  // Doubled backslashes and the "//\" run each count as one separator.
  ASSERT_TRUE(WriteBytesToFile(windowsRoot + "\\a\\\\b//\\x.she", BytesOf("one")));
  EXPECT_EQ(ReadFile(folders.root() / "a" / "b" / "x.she"), "one");
  EXPECT_NE(FileExists(windowsRoot + "\\a\\b\\x.she"), 0);
}

TEST(WriteBytesToFile, JoinsWithSpecialFolderAsTheProgramDoes) {
  PrivateFolders folders;
  for (const auto& [folder, name] : {std::pair{kSkinEngineFolder, "SkinEngine.dll"},
                                     std::pair{kSkinFileFolder, "longhorn.she"}}) {
    const TextVariable base = GetSpecialFolderPath(folder);
    ASSERT_TRUE(base);
    // The base ends in '/', so the joined text holds a slash followed by a backslash.
    const GbkText path = *base + "\\" + name;  // the program's names begin with a backslash
    EXPECT_EQ(FileExists(path), 0);
    ASSERT_TRUE(WriteBytesToFile(path, BytesOf(name)));
    EXPECT_NE(FileExists(path), 0);
    EXPECT_EQ(ReadFile(fs::path(*base) / name), name);
  }
}

}  // namespace
}  // namespace lumivex::qt
