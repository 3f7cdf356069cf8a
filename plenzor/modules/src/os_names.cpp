/*
 * Turns the version numbers reported by Windows into a display name. OSDisplayNameFor takes the
 * product name if there is one, otherwise TableName picks by platform and NtName by version, then
 * it adds version, build and service pack. A 6.1 workstation with build 7601 reads: Windows 7 (6.1
 * Build 7601; Service Pack 1).
 */
#include "plenzor/modules/os_names.h"

#include <cstdio>

namespace plenzor::shared {

namespace {

constexpr std::uint32_t kExtendedSize = 156;

std::string NtName(const TOSVersionInfoEx& info) {
  // The short structure has no product type, so it counts as a workstation.
  const bool workstation = info.size < kExtendedSize || info.productType == 1;
  const std::uint32_t minor = info.minorVersion;
  if (info.majorVersion < 5) return "Windows NT";
  if (info.majorVersion == 5) {
    if (minor == 0) return "Windows 2000";
    if (minor == 1) return "Windows XP";
    if (minor == 2) {
      if (workstation) return "Windows XP Professional x64 Edition";
      return (info.suiteMask & 0x8000) ? "Windows Home Server" : "Windows Server 2003";
    }
  }
  if (info.majorVersion == 6) {
    if (minor == 0) return workstation ? "Windows Vista" : "Windows Server 2008";
    if (minor == 1) return workstation ? "Windows 7" : "Windows Server 2008 R2";
    if (minor == 2) return workstation ? "Windows 8" : "Windows Server 2012";
    if (minor == 3 && workstation) return "Windows 8.1";
  }
  // Pairs not listed end here, such as 10.0, and also 6.3 on a server.
  return "Windows";
}

std::string TableName(const TOSVersionInfoEx& info) {
  switch (info.platformId) {
    case 0:
      return "Win32s";
    case 1:
      if (info.majorVersion == 4) {
        if (info.minorVersion == 0) return "Windows 95";
        if (info.minorVersion == 10) return "Windows 98";
        if (info.minorVersion == 90) return "Windows Me";
      }
      return "Windows";
    case 2:
      return NtName(info);
    case 3:
      return "Windows CE";
    default:
      return "Windows";
  }
}

}  // namespace

std::string OSDisplayNameFor(const TOSVersionInfoEx& info, const std::string& productName) {
  if (info.majorVersion == 0 && info.minorVersion == 0 && info.buildNumber == 0) return {};
  std::string text = productName.empty() ? TableName(info) : productName;
  std::string servicePack = info.csdVersion.substr(0, 128);
  while (!servicePack.empty() && servicePack.back() == ' ') servicePack.pop_back();
  char numbers[64];
  // Windows 95 to Me put the version in the high word of the build: 0x040A07CE keeps 0x07CE, 1998.
  const unsigned build = info.buildNumber & 0xFFFFu;
  if (info.platformId == 2) {
    std::snprintf(numbers, sizeof numbers, " (%u.%u Build %u", info.majorVersion, info.minorVersion, build);
    text += numbers;
    if (!servicePack.empty()) text += "; " + servicePack;
    text += ")";
  } else {
    std::snprintf(numbers, sizeof numbers, " %u.%.2u.%u", info.majorVersion, info.minorVersion, build);
    // No separator goes in: any leading blank must come with the service pack text.
    text += numbers + servicePack;
  }
  return text;
}

}  // namespace plenzor::shared
