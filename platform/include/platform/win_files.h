#pragma once
// Files and folders as the system's file calls see them: paths in either
// separator (NativePath), the attribute bits, file times in 100-nanosecond
// intervals since 1601-01-01 UTC, the user's private temporary folder and
// temporary files made exclusively. Each call sets the thread's last error.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

struct FILETIME {
  std::uint64_t ticks = 0;  // 100-ns intervals since 1601-01-01
};

struct SYSTEMTIME {
  std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0;
  std::uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// One directory entry: its name as stored, attributes and times (creation
// is the file's birth time, 0 when the file system keeps none).
struct FindData {
  std::uint32_t attributes = 0;
  FILETIME creation, lastAccess, lastWrite;
  std::string fileName;
};

bool CreateDirectoryA(const std::string& path);
bool RemoveDirectoryA(const std::string& path);
std::uint32_t GetFileAttributesA(const std::string& path);
// Only the hidden and read-only bits can be changed; the hidden bit is kept
// by the process (nothing on disk carries it).
bool SetFileAttributesA(const std::string& path, std::uint32_t attributes);

// The entry a path names, found ignoring ASCII case when no exact match
// exists; nothing for a missing entry or a name ending in a separator.
std::optional<FindData> FindFirstFileA(const std::string& path);

// The user's private temporary folder (created, mode 0700) with a trailing
// "\"; empty when it cannot be made private.
std::string GetTempPathA();
// Creates a new empty file "<dir>\<at most 3 prefix chars><hex>.TMP" that did
// not exist before and returns its name; empty on failure.
std::string GetTempFileNameA(const std::string& directory, const std::string& prefix);

bool FileTimeToLocalFileTime(const FILETIME& utc, FILETIME* local);
bool FileTimeToSystemTime(const FILETIME& time, SYSTEMTIME* out);

}  // namespace platform
