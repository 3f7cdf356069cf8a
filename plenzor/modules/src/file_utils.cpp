/*
 * Creates folders and temporary files and reads file times, with portable base methods and Windows
 * overrides that report failures with the system's error code. The free functions go through one
 * Windows object, so base steps such as ForceDirectories reach the Windows CreateDir and
 * DirectoryExists. File times become a day count with the time of day as a fraction. Load must
 * come first, as it sets the application name used for the temporary folder and file prefix; the
 * folder is made on first use and unload tries to remove it.
 */
#include "plenzor/modules/file_utils.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/path.h"
#include "plenzor/modules/error_text.h"
#include "plenzor/modules/host_process.h"
#include "plenzor/modules/path_pieces.h"
#include "plenzor/modules/path_utils.h"

namespace plenzor::shared {

namespace {

struct FileUtilsState {
  std::string appName;
  std::mutex tempLock;  // guards tempDir, set on first use from any thread
  std::string tempDir;
};

FileUtilsState& FileState() {
  static FileUtilsState state;
  return state;
}

// The message followed by the value in single quotes.
std::string Quoted(const char* message, const std::string& value) { return message + (" '" + value + "'"); }

// Days from 1899-12-30 to the date (negative before it).
bool EncodeDate(int year, int month, int day, double& out) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // Checked before the day count, since sys_days would turn 30 February into a day in March
  // instead of failing; out is left alone on failure.
  if (year < 1 || year > 9999 || !date.ok()) return false;
  const auto days = sys_days(date) - sys_days(std::chrono::year(1899) / December / 30);
  // 1900-01-01 gives 2, and 1899-12-29 gives -1.
  out = static_cast<double>(days.count());
  return true;
}

}  // namespace

bool TFileUtils::ForceDirectories(const std::string& directory) const {
  if (directory.empty()) return true;
  std::string dir = directory;
  if (IsPathDelimiter(dir.back())) dir.pop_back();
  // Nothing is created for an empty path or one that is its own folder part; the latter also ends
  // the recursion, which could otherwise go on forever at a root.
  if (dir.empty() || dir == ExtractFilePath(dir) || DirectoryExists(dir)) return true;
  return ForceDirectories(ExtractFilePath(dir)) && CreateDir(dir);
}

bool TFileUtils::CreateDir(const std::string& directory) const {
  std::error_code ec;
  // create_directory gives false without an error for a folder already there, so a caller that
  // accepts one tests for it first, as ForceDirectories does.
  return std::filesystem::create_directory(platform::NativePath(directory), ec) && !ec;
}

bool TFileUtils::DirectoryExists(const std::string& directory) const {
  return platform::IsDirectory(platform::ResolvePath(directory));
}

void TFileUtils::ForceDirectoriesOrRaise(const std::string& directory) const {
  if (!ForceDirectories(directory)) RaiseFileError(Quoted("Cannot create the directory", directory));
}

std::string TFileUtils::CreateTempFile(const std::string&, const std::string&) const { return {}; }

void TFileUtils::GetTempLocation(std::string& directory, std::string& prefix) const {
  FileUtilsState& state = FileState();
  if (directory.empty()) {
    // Held while the folder is created so that two threads do not both set it up; the mutex is not
    // recursive, so nothing called here may use TempDir().
    std::lock_guard<std::mutex> hold(state.tempLock);
    if (state.tempDir.empty()) {
      // Without the system's temporary folder the name would be relative,
      // a folder in whatever the current one is: refuse instead.
      const std::string systemFolder = TempPath();
      if (systemFolder.empty()) {
        RaiseFileError(Quoted("Cannot create the directory", AddTrailingDelimiter(state.appName, true)));
      }
      const std::string folder = systemFolder + AddTrailingDelimiter(state.appName, true);
      ForceDirectoriesOrRaise(folder);
      // Recorded only once the folder exists, so a failed attempt raises and the next call tries
      // again.
      state.tempDir = folder;
    }
    directory = state.tempDir;
  }
  if (prefix.empty()) prefix = state.appName;
}

void TFileUtils::RaiseFileError(const std::string& message) const { throw EFileError(message, 0); }

void TFileUtils::GetFileTimes(const std::string& fileName, TFileTimes& times) const {
  const std::string native = platform::ResolvePath(fileName);
  struct stat st{};
  // On failure times is left as passed in, unlike in the Windows override, which clears it first;
  // this version fills only LastWrite.
  if (::stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  std::tm local{};
  if (!platform::ToLocalTime(st.st_mtime, &local)) return;
  double date = 0;
  if (!EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return;
  const double time = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
  // The fraction counts away from zero on days before 1899-12-30: 06:00 on day -1 is -1.25, not
  // -0.75.
  times.LastWrite = date >= 0 ? date + time : date - time;
}

TDateTime TFileUtils::FileLastWriteTime(const std::string& fileName) const {
  TFileTimes times;
  GetFileTimes(fileName, times);
  return times.LastWrite;
}

// The base cannot supply these four; TFileUtilsWindows overrides each of them.
TDateTime TFileUtils::FileCreationTime(const std::string&) const { throw EAbstractError(); }
TDateTime TFileUtils::FileLastAccessTime(const std::string&) const { throw EAbstractError(); }
bool TFileUtils::FileTimeToDateTime(const platform::FILETIME&, TDateTime&, bool) const { throw EAbstractError(); }
bool TFileUtils::FileTimeToLocalDateTime(const platform::FILETIME&, TDateTime&) const { throw EAbstractError(); }

bool TFileUtilsWindows::CreateDir(const std::string& directory) const { return platform::CreateDirectoryA(directory); }

bool TFileUtilsWindows::DirectoryExists(const std::string& directory) const {
  const std::uint32_t attributes = platform::GetFileAttributesA(directory);
  return attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string TFileUtilsWindows::CreateTempFile(const std::string& directory, const std::string& prefix) const {
  std::string dir = directory;
  std::string pre = prefix;
  GetTempLocation(dir, pre);
  const std::string name = platform::GetTempFileNameA(dir, pre);
  // Must directly follow the failed call, as RaiseWin32Error reads the last error; it raises
  // EWin32Error, whereas a folder that cannot be made raises EFileError.
  if (name.empty()) RaiseWin32Error(Quoted("Cannot create a temporary file or folder in", dir));
  const std::uint32_t attributes = platform::GetFileAttributesA(name);
  if (attributes != platform::INVALID_FILE_ATTRIBUTES) {
    platform::SetFileAttributesA(name, attributes | platform::FILE_ATTRIBUTE_HIDDEN);
  }
  return name;
}

void TFileUtilsWindows::RaiseFileError(const std::string& message) const {
  // With no error pending the code is 0, and Win32ErrorText then gives a general failure text
  // without a number.
  const std::uint32_t code = platform::GetLastError();
  throw EFileError(Win32ErrorText(message, code), static_cast<std::int32_t>(code));
}

void TFileUtilsWindows::GetFileTimes(const std::string& fileName, TFileTimes& times) const {
  times = TFileTimes{};
  const auto found = platform::FindFirstFileA(fileName);
  if (!found || (found->attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) return;
  // A time the file system does not keep (zero) stays 0.
  const auto convert = [this](const platform::FILETIME& time, TDateTime& out) {
    // The result can be ignored, since a failed conversion leaves out unchanged.
    if (time.ticks != 0) FileTimeToLocalDateTime(time, out);
  };
  convert(found->creation, times.Creation);
  convert(found->lastAccess, times.LastAccess);
  convert(found->lastWrite, times.LastWrite);
}

TDateTime TFileUtilsWindows::FileCreationTime(const std::string& fileName) const {
  TFileTimes times;
  GetFileTimes(fileName, times);
  return times.Creation;
}

TDateTime TFileUtilsWindows::FileLastAccessTime(const std::string& fileName) const {
  TFileTimes times;
  GetFileTimes(fileName, times);
  return times.LastAccess;
}

bool TFileUtilsWindows::FileTimeToDateTime(const platform::FILETIME& time, TDateTime& out, bool toLocal) const {
  platform::FILETIME source = time;
  // The shift to local time is made on the stamp, before the split into fields, so a change of
  // day, month or year needs no handling.
  if (toLocal && !platform::FileTimeToLocalFileTime(time, &source)) return false;
  platform::SYSTEMTIME system;
  if (!platform::FileTimeToSystemTime(source, &system)) return false;
  return SystemTimeToDateTime(system, out);
}

bool TFileUtilsWindows::FileTimeToLocalDateTime(const platform::FILETIME& time, TDateTime& out) const {
  return FileTimeToDateTime(time, out, true);
}

bool SystemTimeToDateTime(const platform::SYSTEMTIME& time, TDateTime& out) {
  double date = 0;
  if (!EncodeDate(time.year, time.month, time.day, date)) return false;
  if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.milliseconds > 999) return false;
  const double ofDay =
      (((time.hour * 60.0 + time.minute) * 60.0 + time.second) * 1000.0 + time.milliseconds) / 86'400'000.0;
  out = date >= 0 ? date + ofDay : date - ofDay;
  return true;
}

const TFileUtils& FileUtilsClass() {
  static const TFileUtilsWindows windows;
  return windows;
}

bool ForceDirectories(const std::string& directory) { return FileUtilsClass().ForceDirectories(directory); }
bool CreateDir(const std::string& directory) { return FileUtilsClass().CreateDir(directory); }
bool DirectoryExists(const std::string& directory) { return FileUtilsClass().DirectoryExists(directory); }
void ForceDirectoriesOrRaise(const std::string& directory) { FileUtilsClass().ForceDirectoriesOrRaise(directory); }

const std::string& AppName() { return FileState().appName; }
// Returns a copy because another thread may change the text once the lock is released; empty until
// a temporary location was first needed.
std::string TempDir() {
  std::lock_guard<std::mutex> hold(FileState().tempLock);
  return FileState().tempDir;
}

void LoadFileUtils() {
  FileState().appName = HostAppName();
  std::lock_guard<std::mutex> hold(FileState().tempLock);
  FileState().tempDir.clear();
}

void UnloadFileUtils() {
  FileUtilsState& state = FileState();
  std::lock_guard<std::mutex> hold(state.tempLock);
  // RemoveDirectoryA takes away only an empty folder, so temporary files still in it keep it in
  // place.
  if (!state.tempDir.empty()) platform::RemoveDirectoryA(state.tempDir);
  state.tempDir.clear();
  state.appName.clear();
}

}  // namespace plenzor::shared
