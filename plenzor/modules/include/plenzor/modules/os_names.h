#pragma once
// The operating system's display name, from the extended version record and
// the product name the registry gives.

#include <cstdint>
#include <string>

namespace plenzor::shared {

struct TOSVersionInfoEx {
  std::uint32_t size = 0;  // 156 for the extended record, 148 for the plain one
  std::uint32_t majorVersion = 0;
  std::uint32_t minorVersion = 0;
  std::uint32_t buildNumber = 0;
  std::uint32_t platformId = 0;
  std::string csdVersion;  // at most 128 characters
  std::uint16_t servicePackMajor = 0;
  std::uint16_t servicePackMinor = 0;
  std::uint16_t suiteMask = 0;
  std::uint8_t productType = 0;
};

std::string OSDisplayNameFor(const TOSVersionInfoEx& info, const std::string& productName);

}  // namespace plenzor::shared
