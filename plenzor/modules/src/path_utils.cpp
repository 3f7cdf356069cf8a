/*
 * Offers path helpers through one shared TPathUtils object, which is created on first use and
 * dropped by both LoadPathUtils and UnloadPathUtils. The base class holds the text rules and the
 * walk that restores long folder names, while TPathUtilsWindows supplies the answers that need the
 * system, such as StoredFolderName and the environment folders. PathUtilsInstance does not create
 * the object, so it can return null.
 */
#include "plenzor/modules/path_utils.h"

#include <memory>

#include "platform/path.h"
#include "platform/process.h"
#include "platform/win_files.h"
#include "plenzor/modules/error_text.h"
#include "plenzor/modules/path_pieces.h"

namespace plenzor::shared {

namespace {

std::unique_ptr<TPathUtils>& Instance() {
  static std::unique_ptr<TPathUtils> instance;
  return instance;
}

const TPathUtils& Utils() {
  if (!Instance()) Instance() = std::make_unique<TPathUtilsWindows>();
  return *Instance();
}

std::string WithoutOneTrailingDelimiter(const std::string& path) {
  if (!path.empty() && IsPathDelimiter(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

}  // namespace

std::string TPathUtils::CommonAppDataPath() const { throw EAbstractError(); }
std::string TPathUtils::LocalAppDataPath() const { throw EAbstractError(); }

std::string TPathUtils::ExtractDir(const std::string& fileName, bool keepTrailing) const {
  const std::string dir = ExtractFilePath(fileName);
  return keepTrailing ? dir : WithoutOneTrailingDelimiter(dir);
}

std::string TPathUtils::UserProfilePath() const { return {}; }

std::string TPathUtils::AddTrailingDelimiter(const std::string& path, bool keepEmpty) const {
  // An empty path would otherwise become a lone backslash, which means the root of the current
  // drive.
  if (keepEmpty && path.empty()) return path;
  if (!path.empty() && IsPathDelimiter(path.back())) return path;
  return path + "\\";
}

std::string TPathUtils::LongPathName(const std::string& path) const {
  if (path.empty()) return path;
  const std::string p = WithoutOneTrailingDelimiter(path);
  if (p == ExtractFileDrive(p)) return path;
  const std::string parent = ExtractDir(p, true);
  if (parent == p) return path;
  const std::string stored = StoredFolderName(p);
  if (stored.empty()) return path;
  // Parents are restored first: C:\PROGRA~1\TEMP~1 needs C:\PROGRA~1\, which needs C:\. Each level
  // adds its stored name and a backslash. A level that is not a found folder returns its own path
  // unchanged, so nothing above it is restored.
  return LongPathName(parent) + stored + "\\";
}

// The folder is looked up by its full path: the process's current folder
// belongs to the host and its other threads, so it is never changed here.
std::string TPathUtils::StoredFolderName(const std::string& path) const {
  const std::string native = platform::ResolvePath(path);
  if (!platform::IsDirectory(native)) return {};
  return platform::FileNameOfPath(native);
}

std::string TPathUtils::NormalizePath(const std::string& path) const { return path; }
int TPathUtils::MaxPathLength() const { return 260; }
std::string TPathUtils::TempPath() const { return {}; }

std::string TPathUtilsWindows::CommonAppDataPath() const { return platform::CommonAppDataFolder(); }

std::string TPathUtilsWindows::UserProfilePath() const {
  return platform::GetEnvironmentVariable("USERPROFILE").value_or("");
}

// The per-user data folder of the desktop's conventions.
std::string TPathUtilsWindows::LocalAppDataPath() const {
  // An empty variable counts as unset, so the next choice is tried.
  if (auto data = platform::GetEnvironmentVariable("XDG_DATA_HOME"); data && !data->empty()) return *data;
  if (auto home = platform::GetEnvironmentVariable("HOME"); home && !home->empty()) return *home + "/.local/share";
  return {};
}

std::string TPathUtilsWindows::TempPath() const {
  const std::string folder = platform::GetTempPathA();
  if (folder.empty()) return {};
  // LongPathName returns its input as it came when the folder is not found, so the delimiter is
  // added here if it is lacking.
  return AddTrailingDelimiter(LongPathName(folder), true);
}

std::string TPathUtilsWindows::StoredFolderName(const std::string& path) const {
  const auto found = platform::FindFirstFileA(path);
  if (!found || (found->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0) return {};
  return found->fileName;
}

std::string ExtractDir(const std::string& fileName, bool keepTrailing) {
  return Utils().ExtractDir(fileName, keepTrailing);
}
std::string AddTrailingDelimiter(const std::string& path, bool keepEmpty) {
  return Utils().AddTrailingDelimiter(path, keepEmpty);
}
std::string TempPath() { return Utils().TempPath(); }

void LoadPathUtils() { Instance().reset(); }
void UnloadPathUtils() { Instance().reset(); }
const TPathUtils* PathUtilsInstance() { return Instance().get(); }

}  // namespace plenzor::shared
