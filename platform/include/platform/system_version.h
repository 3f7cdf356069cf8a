#pragma once
// The version of the system the code believes it runs on, and the version of
// the common-controls library. Both are settable, for tests and hosts that
// play an older system; the settings live in the process environment
// (OSTREL_WINDOWS_VERSION "platform major minor build", OSTREL_COMCTL_VERSION
// "major.minor") so that every copy of this layer in a process agrees.
// Without a setting the system is Windows NT 10.0 and the controls 6.0.

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace platform {

constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

constexpr std::uint8_t VER_NT_WORKSTATION = 1;

struct PlatformRecord {
  std::uint32_t platformId = VER_PLATFORM_WIN32_NT;
  std::uint32_t major = 10;
  std::uint32_t minor = 0;
  std::uint32_t build = 19045;
  friend bool operator==(const PlatformRecord&, const PlatformRecord&) = default;
};

// The extended version record in its Windows layout (156 bytes).
struct OSVERSIONINFOEXA {
  std::uint32_t dwOSVersionInfoSize = 0;
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
  char szCSDVersion[128] = {};
  std::uint16_t wServicePackMajor = 0;
  std::uint16_t wServicePackMinor = 0;
  std::uint16_t wSuiteMask = 0;
  std::uint8_t wProductType = 0;
  std::uint8_t wReserved = 0;
};
static_assert(sizeof(OSVERSIONINFOEXA) == 156);

PlatformRecord CurrentPlatform();
// Sets the platform record for the process.
void SetPlatform(const PlatformRecord& record);
// Whether the record names the NT platform.
bool IsWindowsNT();

// Fills a version record whose size field is 148 (the short form, which
// ends after szCSDVersion) or 156 (the extended form: a workstation, no
// service pack). Any other size: false, ERROR_INVALID_PARAMETER.
BOOL GetVersionEx(OSVERSIONINFOEXA* info);

// The common-controls version packed as major << 16 | minor (6.0 is
// 0x00060000, 5.80 is 0x00050050).
std::uint32_t ComctlVersion();
void SetComctlVersion(std::uint32_t packed);

}  // namespace platform
