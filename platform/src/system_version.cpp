/*
 * Reports the Windows and common controls versions that callers are to assume. Both come from
 * environment variables, which the setters write in the form the parsers read; a missing or
 * malformed variable gives the default. The variables are read afresh on each call, so a change
 * through a setter needs no further step.
 */
#include "platform/system_version.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/errors.h"
#include "platform/process.h"

namespace platform {

namespace {

constexpr const char* kWindowsVersionVariable = "OSTREL_WINDOWS_VERSION";
constexpr const char* kComctlVersionVariable = "OSTREL_COMCTL_VERSION";
constexpr std::uint32_t kDefaultComctlVersion = 0x00060000;

std::optional<PlatformRecord> ParsePlatform(const std::string& text) {
  PlatformRecord record;
  char extra = 0;
  // The fifth conversion catches trailing text: 2 5 1 2600 converts four items and passes, while
  // an x after it makes five and is refused.
  if (std::sscanf(text.c_str(), "%u %u %u %u %c", &record.platformId, &record.major, &record.minor, &record.build,
                  &extra) != 4) {
    return std::nullopt;
  }
  return record;
}

std::optional<std::uint32_t> ParseComctl(const std::string& text) {
  unsigned major = 0;
  unsigned minor = 0;
  char extra = 0;
  // Each part has to fit 16 bits, or minor would spill into major when packed. 5.81 becomes
  // 0x00050051.
  if (std::sscanf(text.c_str(), "%u.%u %c", &major, &minor, &extra) != 2 || major > 0xFFFF || minor > 0xFFFF) {
    return std::nullopt;
  }
  return major << 16 | minor;
}

}  // namespace

PlatformRecord CurrentPlatform() {
  const std::optional<std::string> text = GetEnvironmentVariable(kWindowsVersionVariable);
  if (!text) return PlatformRecord{};
  return ParsePlatform(*text).value_or(PlatformRecord{});
}

void SetPlatform(const PlatformRecord& record) {
  SetEnvironmentVariable(kWindowsVersionVariable,
                         std::to_string(record.platformId) + " " + std::to_string(record.major) + " " +
                             std::to_string(record.minor) + " " + std::to_string(record.build));
}

bool IsWindowsNT() { return CurrentPlatform().platformId == VER_PLATFORM_WIN32_NT; }

// The caller must set dwOSVersionInfoSize first, as it tells which of two layouts is passed: the
// one ending before wServicePackMajor or the full one.
BOOL GetVersionEx(OSVERSIONINFOEXA* info) {
  constexpr std::uint32_t kShortSize = offsetof(OSVERSIONINFOEXA, wServicePackMajor);
  if (info == nullptr || (info->dwOSVersionInfoSize != kShortSize && info->dwOSVersionInfoSize != sizeof(*info))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const PlatformRecord record = CurrentPlatform();
  info->dwMajorVersion = record.major;
  info->dwMinorVersion = record.minor;
  info->dwBuildNumber = record.build;
  info->dwPlatformId = record.platformId;
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  // With the short layout these fields lie beyond the caller's structure, so they must not be
  // written.
  if (info->dwOSVersionInfoSize == sizeof(*info)) {
    info->wServicePackMajor = 0;
    info->wServicePackMinor = 0;
    info->wSuiteMask = 0;
    info->wProductType = VER_NT_WORKSTATION;
    info->wReserved = 0;
  }
  SetLastError(ERROR_SUCCESS);
  return 1;
}

std::uint32_t ComctlVersion() {
  const std::optional<std::string> text = GetEnvironmentVariable(kComctlVersionVariable);
  if (!text) return kDefaultComctlVersion;
  return ParseComctl(*text).value_or(kDefaultComctlVersion);
}

void SetComctlVersion(std::uint32_t packed) {
  SetEnvironmentVariable(kComctlVersionVariable, std::to_string(packed >> 16) + "." + std::to_string(packed & 0xFFFF));
}

}  // namespace platform
