#pragma once
// What the alias check of a second-slot record looks for among the ZIP+4
// detail records of its ZIP+4: the nine-digit key, the house number as ten
// hexadecimal-printed digits and the secondary text, which holds at most
// eight characters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/reverse/zip4_detail_record.h"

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

// The value of the first alias record ('A') among the ZIP+4's detail
// records that belongs to the street name (its header group is the
// street-name index), whose primary range (its ends in ten places) holds the key's number text and
// whose room range holds the key's secondary text (a record without a
// room range holds only an empty secondary, "00000000"). The value of a
// record is its place among the headers of its street name, counted from
// 1. None when no record qualifies.
std::optional<std::int32_t> FindAliasRecord(const std::vector<Zip4DetailRecord>& records, const AliasCheckKey& key,
                                            std::int32_t nameIndex);
