#pragma once
// What the alias check of a second-slot record looks for among the ZIP+4
// detail records of its ZIP+4: the nine-digit key, the house number as ten
// hexadecimal-printed digits and the secondary text, which holds at most
// eight characters.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kAliasSecondaryLength = 8;

struct AliasCheckKey {
  std::string key;            // ZIP Code and add-on, "%5.5u%4.4u"
  std::string numberText;     // "%010x" of the packed house number
  std::string secondaryText;  // at most kAliasSecondaryLength characters
};

// The secondary text right-aligned in eight characters filled with '0';
// a text holding anything but digits and blanks as it is. Either is cut
// to its first eight characters.
AliasCheckKey AliasCheckKeyOf(std::int32_t zip, std::int32_t addOn, std::uint32_t number,
                              const std::string& secondary);
