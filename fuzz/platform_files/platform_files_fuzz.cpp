// Folder trees and paths of any spelling against the platform layer's file
// and module services. The input is lines: up to the first empty line, the
// entries of a tree made in a temporary folder (a trailing "\" or "/" makes
// a folder, any other name an empty file); after it, queries, each a letter
// and a path below the folder (an upper-case letter puts a drive before it):
//   f  FindFirstFileA      a  GetFileAttributesA     r  ResolvePath
//   h  the hidden bit set through one spelling and read through others
//   s  SameFile of the two paths around a "|"
//   d  CreateDirectoryA, then RemoveDirectoryA
//   m  LoadLibrary of the text before a "|" (not joined to the folder) and
//      GetProcAddress of the text after it
//   t  GetTempFileNameA in the folder before a "|" with the prefix after it
//   p  GetTempPathA with the private temporary folder set to the path
// Every answer must agree with the tree: an entry that exists as spelled is
// found, one found is an entry whose name equals the asked one ignoring
// case, two paths are the same file exactly when they resolve to one entry,
// a module is found exactly when its file name is registered, a temporary
// file is new, empty and named as asked, and a private temporary folder is
// the user's alone.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_setup.h"
#include "platform/errors.h"
#include "platform/modules.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/win_files.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

namespace fs = std::filesystem;
using platform::EqualsNoCaseAscii;

constexpr std::size_t kMostLines = 32;

using fuzzing::Check;

void ModuleEntry() {}

// Modules registered once: the spooler the platform offers and these.
struct FuzzModule {
  const char* name;
  std::vector<const char*> entries;
};
const FuzzModule kModules[] = {{"OstrelFuzz.dll", {"Entry", "entry2"}}, {"second.DRV", {"Other"}}};

struct FilesFuzzSetUp {
  testkit::TempDir root;
  FilesFuzzSetUp() {
    for (const FuzzModule& module : kModules) {
      std::vector<platform::ModuleEntry> entries;
      for (const char* entry : module.entries) entries.push_back(platform::EntryOf(entry, &ModuleEntry));
      platform::RegisterModule(module.name, entries);
    }
  }
};

// Made once per process; its folder goes when the process ends.
const FilesFuzzSetUp& FilesFuzz() {
  static const FilesFuzzSetUp setUp;
  return setUp;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts(1);
  for (const char c : path) {
    if (IsSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

// How deep below the folder a relative path ends; nothing when it climbs
// out of it on the way.
std::optional<int> DepthBelow(std::string_view path) {
  int depth = 0;
  for (const std::string& part : Components(path)) {
    if (part == "..") {
      if (--depth < 0) return std::nullopt;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
  return depth;
}

std::string OneSeparatorEach(const std::string& native) {
  std::string out;
  for (const char c : native) {
    if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
  }
  return out;
}

bool Exists(const std::string& native) {
  struct stat st{};
  return ::lstat(native.c_str(), &st) == 0;
}

std::optional<struct stat> StatOf(const std::string& native) {
  struct stat st{};
  if (::stat(native.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// Makes the entry, folder by folder; names the system refuses are left out.
void MakeEntry(const std::string& root, std::string_view line) {
  const std::vector<std::string> parts = Components(line);
  std::string path = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    if (parts[i] == "." || parts[i] == "..") return;
    path += "/" + parts[i];
    std::error_code error;
    if (i + 1 < parts.size()) {
      fs::create_directory(path, error);
      if (error) return;
    } else {
      std::ofstream file(path, std::ios::binary);
    }
  }
}

class QueryRun {
 public:
  explicit QueryRun(const std::string& root) : root_(root) {}
  ~QueryRun() {
    for (const std::string& path : hidden_) platform::SetFileAttributesA(path, 0);
  }
  QueryRun(const QueryRun&) = delete;
  QueryRun& operator=(const QueryRun&) = delete;

  void Run(char letter, std::string_view rest) {
    const bool drive = letter >= 'A' && letter <= 'Z';
    const char op = platform::ToLowerAscii(letter);
    if (op == 'm') return LookUpModule(rest);
    const std::size_t bar = rest.find('|');
    const std::string_view relative = rest.substr(0, bar);
    const std::optional<int> depth = DepthBelow(relative);
    if (!depth) return;
    const std::string path = Join(relative, drive);
    switch (op) {
      case 'f': return Find(path);
      case 'a': return Attributes(path);
      case 'r': return Resolve(path);
      case 'h': return Hide(path, Join(platform::ToUpperAscii(relative), drive));
      case 'd': return MakeAndRemove(path, *depth);
      case 'p': return PrivateTemp(path);
      case 't':
        if (bar != std::string_view::npos) {
          const std::string_view prefix = rest.substr(bar + 1, 3);
          if (DepthBelow(std::string(relative) + "/" + std::string(prefix) + "x")) MakeTempFile(path, prefix);
        }
        return;
      case 's':
        if (bar != std::string_view::npos && DepthBelow(rest.substr(bar + 1))) {
          CompareFiles(path, Join(rest.substr(bar + 1), drive));
        }
        return;
      default: return;
    }
  }

 private:
  std::string Join(std::string_view relative, bool drive) const {
    return (drive ? "C:" : "") + root_ + "\\" + std::string(relative);
  }

  void Find(const std::string& path) {
    const auto found = platform::FindFirstFileA(path);
    const std::string name = platform::FileNameOfPath(path);
    if (!found) {
      Check(platform::GetLastError() != platform::ERROR_SUCCESS);
      Check(!Exists(platform::NativePath(path)) || name.empty());
      return;
    }
    Check(!name.empty() && EqualsNoCaseAscii(found->fileName, name));
    const auto st = StatOf(platform::ResolvePath(path));
    Check(st.has_value());
    Check(((found->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) == S_ISDIR(st->st_mode));
    Check(found->attributes == platform::GetFileAttributesA(path));
    platform::SYSTEMTIME written;
    Check(platform::FileTimeToSystemTime(found->lastWrite, &written));
    platform::FILETIME local;
    constexpr std::uint64_t kDayTicks = 86400ull * 10'000'000;
    Check(platform::FileTimeToLocalFileTime(found->lastWrite, &local));
    Check(local.ticks + kDayTicks > found->lastWrite.ticks && local.ticks < found->lastWrite.ticks + kDayTicks);
    Check(written.month >= 1 && written.month <= 12 && written.day >= 1 && written.day <= 31);
  }

  void Attributes(const std::string& path) {
    const std::uint32_t attributes = platform::GetFileAttributesA(path);
    const auto exact = StatOf(platform::NativePath(path));
    if (attributes == platform::INVALID_FILE_ATTRIBUTES) {
      Check(!exact && platform::GetLastError() != platform::ERROR_SUCCESS);
      return;
    }
    const auto st = StatOf(platform::ResolvePath(path));
    Check(st.has_value());
    Check(((attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) == S_ISDIR(st->st_mode));
  }

  void Resolve(const std::string& path) {
    const std::string native = platform::NativePath(path);
    const std::string resolved = platform::ResolvePath(path);
    if (Exists(native)) Check(resolved == native);
    if (resolved == native) return;
    // Missing names are replaced by their case twins, and runs of separators
    // become one; a trailing separator stays, also after a file's name.
    Check(EqualsNoCaseAscii(resolved, OneSeparatorEach(native)));
    std::string entry = resolved;
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    Check(Exists(entry));
    Check(platform::SameFile(path, resolved));
  }

  // The hidden bit belongs to the file: every spelling that resolves to it
  // sees it.
  void Hide(const std::string& path, const std::string& upper) {
    const std::uint32_t attributes = platform::GetFileAttributesA(path);
    if (attributes == platform::INVALID_FILE_ATTRIBUTES) return;
    Check(platform::SetFileAttributesA(path, attributes | platform::FILE_ATTRIBUTE_HIDDEN));
    hidden_.push_back(platform::ResolvePath(path));
    for (const std::string& spelling : {path, platform::NativePath(path), upper}) {
      if (!platform::SameFile(spelling, path)) continue;
      Check((platform::GetFileAttributesA(spelling) & platform::FILE_ATTRIBUTE_HIDDEN) != 0);
    }
  }

  void CompareFiles(const std::string& a, const std::string& b) {
    const bool same = platform::SameFile(a, b);
    Check(same == platform::SameFile(b, a));
    const auto first = StatOf(platform::ResolvePath(a));
    const auto second = StatOf(platform::ResolvePath(b));
    if (first && second) {
      Check(same == (first->st_dev == second->st_dev && first->st_ino == second->st_ino));
    }
    if (Exists(platform::NativePath(a))) Check(platform::SameFile(a, platform::NativePath(a)));
  }

  void MakeAndRemove(const std::string& path, int depth) {
    if (depth == 0) return;
    if (!platform::CreateDirectoryA(path)) {
      Check(platform::GetLastError() != platform::ERROR_SUCCESS);
      return;
    }
    Check(Exists(platform::NativePath(path)));
    Check(platform::RemoveDirectoryA(path));
    Check(!Exists(platform::NativePath(path)));
  }

  // A new empty file "<folder>\<prefix><hex>.TMP", which goes again.
  static void MakeTempFile(const std::string& folder, std::string_view prefix) {
    const std::string made = platform::GetTempFileNameA(folder, std::string(prefix));
    if (made.empty()) {
      Check(platform::GetLastError() != platform::ERROR_SUCCESS);
      return;
    }
    const std::string start = IsSeparator(folder.back()) ? folder : folder + "\\";
    Check(made.starts_with(start + std::string(prefix)) && made.ends_with(".TMP"));
    const std::string native = platform::NativePath(made);
    const auto st = StatOf(native);
    Check(st && S_ISREG(st->st_mode) && st->st_size == 0);
    Check(::unlink(native.c_str()) == 0);
  }

  // The answer is empty or the folder asked for, which is then a folder of
  // the user's that no one else can enter.
  static void PrivateTemp(const std::string& path) {
    const testkit::ScopedEnv temp("OSTREL_TEMP_DIR", path);
    const std::string folder = platform::GetTempPathA();
    if (folder.empty()) {
      Check(platform::GetLastError() != platform::ERROR_SUCCESS);
      return;
    }
    Check(folder.ends_with("\\") && platform::SameFile(folder, path));
    struct stat st{};
    Check(::lstat(platform::NativePath(folder).c_str(), &st) == 0);
    Check(S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0);
  }

  static void LookUpModule(std::string_view rest) {
    const std::size_t bar = rest.find('|');
    const std::string name(rest.substr(0, bar));
    const std::string entry(bar == std::string_view::npos ? "Entry" : rest.substr(bar + 1));
    const std::string file = platform::FileNameOfPath(name);
    const FuzzModule* registered = nullptr;
    for (const FuzzModule& module : kModules) {
      if (EqualsNoCaseAscii(file, module.name)) registered = &module;
    }
    const platform::HMODULE module = platform::LoadLibrary(name);
    if (EqualsNoCaseAscii(file, "winspool.drv")) {
      Check(module != nullptr);
    } else {
      Check((module != nullptr) == (registered != nullptr));
    }
    if (module == nullptr) {
      Check(platform::GetLastError() == platform::ERROR_MOD_NOT_FOUND);
      Check(platform::GetProcAddress(module, entry) == nullptr);
      return;
    }
    const platform::FARPROC address = platform::GetProcAddress(module, entry);
    if (registered != nullptr) {
      bool listed = false;
      for (const char* known : registered->entries) listed = listed || entry == known;
      Check((address != nullptr) == listed);
    }
    Check(platform::FreeLibrary(module));
  }

  std::string root_;
  std::vector<std::string> hidden_;
};

void EmptyFolder(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& root = FilesFuzz().root.path();
  const std::vector<std::string> lines = fuzzing::Lines(data, size, kMostLines);
  {
    QueryRun run(root);
    bool queries = false;
    for (const std::string_view line : lines) {
      // A name stops at a zero byte where the system reads it.
      if (line.find('\0') != std::string_view::npos) continue;
      if (line.empty()) {
        queries = true;
      } else if (!queries) {
        MakeEntry(root, line);
      } else {
        run.Run(line[0], line.substr(1));
      }
    }
  }
  EmptyFolder(root);
  return 0;
}
