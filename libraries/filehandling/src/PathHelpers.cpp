#include "filehandling/PathHelpers.h"

#include "platform/path.h"
#include "platform/process.h"

namespace FileHandling {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the drive ("C:") or server ("\\server") that begins the path.
std::size_t RootNameLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0])) return 2;
  if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
    std::size_t end = 2;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    return end;
  }
  return 0;
}

// Length of the root: its name and the separators after it.
std::size_t RootLength(const std::string& path) {
  std::size_t end = RootNameLength(path);
  while (end < path.size() && IsSeparator(path[end])) ++end;
  return end;
}

// Where the last element begins.
std::size_t FileNameStart(const std::string& path) {
  const std::size_t rootName = RootNameLength(path);
  std::size_t start = path.size();
  while (start > rootName && !IsSeparator(path[start - 1])) --start;
  return start;
}

// The last element split at the start of its extension: [0, dot) is the stem,
// [dot, streamStart) the extension.
void SplitFileName(const std::string& name, std::size_t* dot, std::size_t* streamStart) {
  std::size_t end = name.find(':');
  if (end == std::string::npos) end = name.size();
  *streamStart = end;
  *dot = end;
  if (end <= 1) return;                              // empty, or one character
  if (end == 2 && name[0] == '.' && name[1] == '.') return;  // ".."
  if (name[end - 1] == '.') {
    *dot = end - 1;  // "x." has the extension "."
    return;
  }
  for (std::size_t i = end - 1; i > 0; --i) {
    if (name[i] == '.') {
      *dot = i;
      return;
    }
  }
}

}  // namespace

std::string GetProcessFilePath() { return platform::ExecutablePath(); }

std::string GetModuleDirectory() {
  const std::string module = platform::ModulePathOf(reinterpret_cast<const void*>(&GetModuleDirectory));
  if (module.empty()) return {};
  return PathParent(module);
}

std::string PathFileName(const std::string& path) { return path.substr(FileNameStart(path)); }

std::string PathStem(const std::string& path) {
  const std::string name = PathFileName(path);
  std::size_t dot = 0;
  std::size_t stream = 0;
  SplitFileName(name, &dot, &stream);
  return name.substr(0, dot);
}

std::string PathExtension(const std::string& path) {
  const std::string name = PathFileName(path);
  std::size_t dot = 0;
  std::size_t stream = 0;
  SplitFileName(name, &dot, &stream);
  return name.substr(dot, stream - dot);
}

std::string PathParent(const std::string& path) {
  const std::size_t root = RootLength(path);
  std::size_t end = FileNameStart(path);
  if (end <= root) return path.substr(0, root);
  while (end > root && IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

std::string JoinPath(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  // A second path with a root of its own stands alone.
  if (IsSeparator(second[0]) || RootNameLength(second) != 0) return second;
  if (IsSeparator(first.back())) return first + second;
  if (first.size() == 2 && RootNameLength(first) == 2) return first + second;  // "C:" + name
  const std::size_t last = first.find_last_of("\\/");
  const char separator = last == std::string::npos ? '/' : first[last];
  return first + separator + second;
}

bool PathExists(const std::string& path) { return !path.empty() && platform::PathExists(path); }

}  // namespace FileHandling
