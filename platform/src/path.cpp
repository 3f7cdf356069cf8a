/*
 * Turns paths written in the Windows manner into paths of the local file system and answers
 * questions about them. NativePath changes only the spelling; ResolvePath then looks for entries
 * whose names differ in ASCII case alone. The existence, type and identity checks go through
 * ResolvePath, while the folder and file name functions work on the text only. The settings
 * folders come from environment variables, with a per-user configuration folder as the fallback.
 */
#include "platform/path.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool HasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool Exists(const std::string& path) {
  struct stat st{};
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ConfigBase() {
  if (auto xdg = GetEnvironmentVariable("XDG_CONFIG_HOME"); xdg && !xdg->empty()) return *xdg + "/ostrel";
  if (auto home = GetEnvironmentVariable("HOME"); home && !home->empty()) return *home + "/.config/ostrel";
  return "/tmp/ostrel";
}

std::string FolderFromEnvironment(const char* variable, const char* fallback) {
  // An empty variable counts as unset.
  if (auto value = GetEnvironmentVariable(variable); value && !value->empty()) return NativePath(*value);
  return ConfigBase() + "/" + fallback;
}

// The resolved path in canonical form. A trailing separator is dropped: where
// the path runs through a missing folder the form keeps what was written, and
// "X/" names the folder X as "X" does.
fs::path CanonicalForm(std::string_view path, std::error_code& error) {
  fs::path canonical = fs::weakly_canonical(ResolvePath(path), error);
  // A path ending in a separator has no file name, and its parent is the same path without the
  // separator. The root has no relative part and stays as it is.
  if (!canonical.has_filename() && canonical.has_relative_path()) canonical = canonical.parent_path();
  return canonical;
}

}  // namespace

std::string NativePath(std::string_view path) {
  // The drive letter is dropped: "C:\Data\Log.txt" becomes "/Data/Log.txt".
  if (HasDrivePrefix(path)) path.remove_prefix(2);
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string ResolvePath(std::string_view path) {
  std::string native = NativePath(path);
  // An exact match wins before any search for other spellings, and spares the directory scans.
  if (native.empty() || Exists(native)) return native;

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= native.size()) {
    const auto slash = native.find('/', start);
    const auto end = slash == std::string::npos ? native.size() : slash;
    parts.emplace_back(native.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }

  std::string current;
  std::size_t i = 0;
  if (native[0] == '/') {
    current = "/";
    i = 1;  // the first part is the empty text before the root slash
  }
  for (; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const std::string folder = current.empty() ? "." : current;
    std::string joined = current.empty() ? part : (current.back() == '/' ? current + part : current + "/" + part);
    // The written spelling is kept where it exists. Empty parts and the dot parts are carried
    // over, as no directory listing holds them. For "/Data/Log.txt" with only "/data/LOG.TXT" on
    // disk, "Data" fails here and becomes "data", then "Log.txt" becomes "LOG.TXT".
    if (part.empty() || part == "." || part == ".." || Exists(joined)) {
      current = std::move(joined);
      continue;
    }
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (EqualsNoCaseAscii(name, part)) matches.push_back(name);
    }
    // One part without a match, or a folder that cannot be read, gives up the whole search: the
    // result is then the path as written, not a half-corrected one.
    if (matches.empty()) return native;
    // Directory order is not fixed, so sorting makes the choice repeatable: of "LOG.TXT" and
    // "log.txt" the first is taken.
    std::sort(matches.begin(), matches.end());
    current = current.empty() ? matches.front()
                              : (current.back() == '/' ? current + matches.front() : current + "/" + matches.front());
  }
  // A twin that names no entry with what follows it (a file taken for a
  // folder that ".." steps back out of) resolves nothing: the path stays as
  // given. A trailing separator stays, also after a file's name.
  std::string entry = current;
  while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
  return Exists(entry) ? current : native;
}

// Compares canonical names, so links to one target match. A path that cannot be resolved equals
// nothing, not even itself.
bool SameFile(std::string_view a, std::string_view b) {
  std::error_code error;
  const auto first = CanonicalForm(a, error);
  if (error) return false;
  const auto second = CanonicalForm(b, error);
  return !error && first == second;
}

bool PathExists(std::string_view path) { return Exists(ResolvePath(path)); }

bool IsDirectory(std::string_view path) {
  struct stat st{};
  // stat follows links, so a link to a folder is a folder, while PathExists looks at the link
  // itself.
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
  struct stat st{};
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOfPath(std::string_view path) {
  // The last separator of either kind counts; the folder comes without it, and a bare name gives
  // an empty folder.
  const auto pos = path.find_last_of("\\/");
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos));
}

std::string FileNameOfPath(std::string_view path) {
  const auto pos = path.find_last_of("\\/");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

bool IsBareFileName(std::string_view path) {
  return !path.empty() && path.find_first_of("\\/") == std::string_view::npos && !HasDrivePrefix(path);
}

std::string SystemSettingsFolder() { return FolderFromEnvironment("OSTREL_WINDOWS_DIR", "windows"); }

std::string RegistryFolder() { return FolderFromEnvironment("OSTREL_REGISTRY_DIR", "registry"); }

std::string CommonAppDataFolder() { return FolderFromEnvironment("OSTREL_COMMON_APPDATA_DIR", "appdata"); }

std::string PrivateTempFolder() { return FolderFromEnvironment("OSTREL_TEMP_DIR", "temp"); }

bool CreateFolders(std::string_view path) {
  std::error_code ec;
  const std::string native = NativePath(path);
  fs::create_directories(native, ec);
  // Checks the outcome, because create_directories also returns false when the folder was already
  // there.
  return IsDirectory(native);
}

}  // namespace platform
