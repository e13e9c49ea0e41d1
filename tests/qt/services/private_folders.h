// A private home, data and cache folder for one test, set in the environment and removed after.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace lumivex::testing {

class PrivateFolders {
 public:
  PrivateFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumivex-test-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    home = root_ / "home";
    data = root_ / "data";
    cache = root_ / "cache";
    std::filesystem::create_directory(home);
    Remember("HOME");
    Remember("XDG_DATA_HOME");
    Remember("XDG_CACHE_HOME");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  }
  PrivateFolders(const PrivateFolders&) = delete;
  PrivateFolders& operator=(const PrivateFolders&) = delete;
  ~PrivateFolders() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path home, data, cache;

 private:
  void Remember(const char* name) {
    const char* value = getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Folder names that GBK cannot say exactly: a character it lacks ("ö", an emoji), a byte that is
// not UTF-8, and a backslash, which a program path reads as a separator.
inline const std::vector<std::string>& NamesGbkCannotSay() {
  static const std::vector<std::string> kNames = {"jörg", "家\U0001F600", "bad\xFF", "x\\y"};
  return kNames;
}

// Runs in the given folder, as the program might when started from anywhere.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file directly under the root, with a name of its own, holding these bytes; made only where
// the root can be written (the tests run as root), and removed after.
class FileAtRoot {
 public:
  FileAtRoot(const std::string& suffix, const std::string& bytes)
      : name_("lumivex-test-" + std::to_string(getpid()) + suffix),
        path_(std::filesystem::path("/") / name_) {
    if (access("/", W_OK) == 0) WriteFile(path_, bytes);
  }
  FileAtRoot(const FileAtRoot&) = delete;
  FileAtRoot& operator=(const FileAtRoot&) = delete;
  ~FileAtRoot() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  const std::string& name() const { return name_; }
  const std::filesystem::path& path() const { return path_; }
  bool made() const { return std::filesystem::exists(path_); }

 private:
  std::string name_;
  std::filesystem::path path_;
};

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lumivex::testing
