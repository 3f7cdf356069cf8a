#include "platform/win_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <ctime>
#include <optional>
#include <mutex>
#include <set>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/path.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::mutex& HiddenLock() {
  static std::mutex lock;
  return lock;
}

// A file's identity: the same file keeps it when renamed or written, and a
// new file made under a deleted one's name does not take it over, even when
// the system gives it the old inode again, since its birth time differs
// (where the file system keeps no birth time, device and inode alone).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

std::set<FileIdentity>& HiddenFiles() {
  static std::set<FileIdentity> files;
  return files;
}

std::optional<FileIdentity> IdentityOf(const std::string& native) {
  struct statx st{};
  if (::statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return std::nullopt;
  const statx_timestamp made = (st.stx_mask & STATX_BTIME) != 0 ? st.stx_btime : statx_timestamp{};
  return FileIdentity{(std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor, st.stx_ino, made.tv_sec,
                      made.tv_nsec};
}

bool IsHidden(const std::string& native) {
  const auto identity = IdentityOf(native);
  std::lock_guard<std::mutex> hold(HiddenLock());
  return identity && HiddenFiles().count(*identity) != 0;
}

// An entry no one but the user or root can rename, remove or replace what
// lies below: owned by one of them, and for a folder either writable by no
// one else or sticky, as /tmp is, where others may add entries of their own
// but cannot touch the user's.
bool OnlyOwnerChanges(const struct stat& st) {
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return false;
  if (S_ISLNK(st.st_mode) || (st.st_mode & 022) == 0) return true;
  return S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

// Every existing folder above the absolute path, both as written and as the
// links among them resolve, is one only the user or root can change.
bool AncestorsArePrivate(const std::string& path) {
  std::string deepest;
  for (std::string folder = FolderOfPath(path);; folder = FolderOfPath(folder)) {
    const std::string name = folder.empty() ? "/" : folder;
    struct stat st{};
    if (::lstat(name.c_str(), &st) == 0) {
      if (!OnlyOwnerChanges(st)) return false;
      if (deepest.empty()) deepest = name;
    } else if (errno != ENOENT) {
      return false;
    }
    if (folder.empty()) break;
  }
  char* real = ::realpath(deepest.c_str(), nullptr);
  if (real == nullptr) return false;
  std::string resolved(real);
  ::free(real);
  for (;; resolved = FolderOfPath(resolved)) {
    struct stat st{};
    if (::lstat(resolved.empty() ? "/" : resolved.c_str(), &st) != 0 || !OnlyOwnerChanges(st)) return false;
    if (resolved.empty()) return true;
  }
}

// Makes the missing folders of the absolute path, each for the user alone.
bool MakePrivateFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) == 0) {
      // The umask may have taken bits away; the folder gets exactly these.
      if (::chmod(prefix.c_str(), 0700) != 0) return false;
    } else if (errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) break;
  }
  return true;
}

bool Fail(int err) {
  SetLastError(ErrorFromErrno(err));
  return false;
}

// A name longer than the system holds: a path through it names nothing,
// even where a ".." after it would step back out.
bool HoldsTooLongName(const std::string& native) {
  std::size_t start = 0;
  while (start <= native.size()) {
    const std::size_t end = std::min(native.find('/', start), native.size());
    if (end - start > NAME_MAX) return true;
    start = end + 1;
  }
  return false;
}

FILETIME FromTimespec(std::int64_t seconds, std::uint32_t nanoseconds) {
  const std::int64_t since1601 = seconds + kSecondsFrom1601To1970;
  if (since1601 < 0) return {};
  return {static_cast<std::uint64_t>(since1601) * kTicksPerSecond + nanoseconds / 100};
}

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

}  // namespace

bool CreateDirectoryA(const std::string& path) {
  if (::mkdir(NativePath(path).c_str(), 0777) != 0) return Fail(errno);
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool RemoveDirectoryA(const std::string& path) {
  if (::rmdir(NativePath(path).c_str()) != 0) return Fail(errno);
  SetLastError(ERROR_SUCCESS);
  return true;
}

std::uint32_t GetFileAttributesA(const std::string& path) {
  const std::string native = ResolvePath(path);
  struct stat st{};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) {
    Fail(native.empty() ? ENOENT : errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::uint32_t attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (::access(native.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  if (IsHidden(native)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  SetLastError(ERROR_SUCCESS);
  return attributes;
}

bool SetFileAttributesA(const std::string& path, std::uint32_t attributes) {
  const std::string native = ResolvePath(path);
  struct stat st{};
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return Fail(native.empty() ? ENOENT : errno);
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  const mode_t mode = readOnly ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
  if ((mode & 07777) != (st.st_mode & 07777) && ::chmod(native.c_str(), mode & 07777) != 0) return Fail(errno);
  if (const auto identity = IdentityOf(native)) {
    std::lock_guard<std::mutex> hold(HiddenLock());
    if (attributes & FILE_ATTRIBUTE_HIDDEN) {
      HiddenFiles().insert(*identity);
    } else {
      HiddenFiles().erase(*identity);
    }
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

std::optional<FindData> FindFirstFileA(const std::string& path) {
  const std::string native = ResolvePath(path);
  const std::string name = FileNameOfPath(native);
  struct statx st{};
  if (EndsWithSeparator(path) || name.empty() ||
      ::statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    Fail(ENOENT);
    return std::nullopt;
  }
  FindData found;
  found.fileName = name;
  found.attributes = GetFileAttributesA(native);
  if ((st.stx_mask & STATX_BTIME) != 0) found.creation = FromTimespec(st.stx_btime.tv_sec, st.stx_btime.tv_nsec);
  found.lastAccess = FromTimespec(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
  found.lastWrite = FromTimespec(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
  SetLastError(ERROR_SUCCESS);
  return found;
}

std::string GetTempPathA() {
  // Only a folder no one else can reach is used: below a folder others can
  // change, or when none can be made, the answer is empty.
  std::error_code error;
  const std::string asked = NativePath(PrivateTempFolder());
  if (HoldsTooLongName(asked)) {
    Fail(ENAMETOOLONG);
    return {};
  }
  std::string folder = fs::absolute(asked, error).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (error || folder == "/" || !AncestorsArePrivate(folder)) {
    Fail(EACCES);
    return {};
  }
  if (!MakePrivateFolders(folder)) {
    Fail(errno);
    return {};
  }
  if (!AncestorsArePrivate(folder)) {
    Fail(EACCES);
    return {};
  }
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0) {
    Fail(errno);
    return {};
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    Fail(EACCES);
    return {};
  }
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    Fail(errno);
    return {};
  }
  SetLastError(ERROR_SUCCESS);
  return folder + "\\";
}

std::string GetTempFileNameA(const std::string& directory, const std::string& prefix) {
  static std::mutex lock;
  static std::uint32_t next = 0;
  std::lock_guard<std::mutex> hold(lock);
  if (next == 0) next = static_cast<std::uint32_t>(UnixTimeNow() ^ ::getpid());
  const std::string folder = EndsWithSeparator(directory) || directory.empty() ? directory : directory + "\\";
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    const std::uint32_t unique = (next++ % 0xFFFFu) + 1;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", unique);
    const std::string name = folder + prefix.substr(0, 3) + hex + ".TMP";
    const int fd = ::open(NativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      SetLastError(ERROR_SUCCESS);
      return name;
    }
    if (errno != EEXIST) {
      Fail(errno);
      return {};
    }
  }
  Fail(EEXIST);
  return {};
}

bool FileTimeToLocalFileTime(const FILETIME& utc, FILETIME* local) {
  const std::int64_t seconds = static_cast<std::int64_t>(utc.ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
  std::tm tm{};
  if (utc.ticks >= (std::uint64_t{1} << 63) || !ToLocalTime(seconds, &tm)) return Fail(EINVAL);
  const std::int64_t shifted = static_cast<std::int64_t>(utc.ticks) + tm.tm_gmtoff * std::int64_t(kTicksPerSecond);
  if (shifted < 0) return Fail(EINVAL);
  local->ticks = static_cast<std::uint64_t>(shifted);
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool FileTimeToSystemTime(const FILETIME& time, SYSTEMTIME* out) {
  if (time.ticks >= (std::uint64_t{1} << 63)) return Fail(EINVAL);
  using namespace std::chrono;
  const std::uint64_t totalSeconds = time.ticks / kTicksPerSecond;
  const std::int64_t days = static_cast<std::int64_t>(totalSeconds / 86400);
  const std::uint64_t rest = totalSeconds % 86400;
  // 1601-01-01 lies 134774 days before 1970-01-01.
  const sys_days day{std::chrono::days(days - 134774)};
  const year_month_day ymd{day};
  out->year = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
  out->month = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
  out->day = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
  out->dayOfWeek = static_cast<std::uint16_t>(weekday{day}.c_encoding());
  out->hour = static_cast<std::uint16_t>(rest / 3600);
  out->minute = static_cast<std::uint16_t>(rest / 60 % 60);
  out->second = static_cast<std::uint16_t>(rest % 60);
  out->milliseconds = static_cast<std::uint16_t>(time.ticks / 10'000 % 1000);
  SetLastError(ERROR_SUCCESS);
  return true;
}

}  // namespace platform
