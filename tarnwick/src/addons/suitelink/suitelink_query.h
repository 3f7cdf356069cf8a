#pragma once
// The SuiteLink query of one inquiry is the lookup result's SuiteLinkDetail:
// its fields, in their order, hold
//   firmText (48)          the 48 hashed key bytes: address value and firm;
//   keyArea (28)           the address value (8 bytes, most significant
//                          first) and the first 20 bytes of the key's
//                          digest, whose first 8 are the search key;
//   code10 (10)            input: the primary number, blank-filled;
//   code8 (8), flag1 (1)   input: the 9 characters of the ZIP+4;
//   resultArea (40)        the normalised firm, blank-filled;
//   designator, unitNumber and matched: the suite found;
//   words, wordRecords     the normalised firm words and their 48-byte
//                          word-variant keys.

#include <array>
#include <cstddef>
#include <string_view>

#include "result/addons/suitelink_detail.h"

inline constexpr std::size_t kSuiteLinkZip4Length = 9;
inline constexpr std::size_t kSuiteLinkAddressValueLength = 8;
inline constexpr std::size_t kSuiteLinkKeyLength = 48;

// The 9 ZIP+4 characters of the query.
std::array<char, kSuiteLinkZip4Length> SuiteLinkQueryZip4(const SuiteLinkDetail& query);
// The first 9 characters of text, blank-filled.
void SetSuiteLinkQueryZip4(SuiteLinkDetail& query, std::string_view text);
// The first 10 characters of text, blank-filled.
void SetSuiteLinkQueryPrimary(SuiteLinkDetail& query, std::string_view text);
