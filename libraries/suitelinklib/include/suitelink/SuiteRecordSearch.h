#pragma once
// The search over the suite records of one ZIP prefix: a record is filed
// under the first 8 bytes of the SHA-256 of a 48-byte message, the 64-bit
// address key (most significant byte first) and the firm text cut or
// blank-padded to 40 characters.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "suitelink/SuiteLinkFile.h"

namespace Ostrel::SuiteLinkLib {

// The record lists of the file by ZIP prefix.
using SuiteRecordLists = std::map<std::int32_t, SuiteRecordList>;
using SuiteRecordRange = std::pair<SuiteRecordIterator, SuiteRecordIterator>;
using SuiteRecordHash = std::array<std::uint8_t, 8>;

SuiteRecordHash SuiteRecordHashOf(std::uint64_t addressKey, const std::string& firm);

// The records of the prefix's list that carry the hash of key and firm text;
// an empty range when there are none or the prefix has no list.
SuiteRecordRange FindSuiteRecords(const SuiteRecordLists& lists, std::int32_t prefix, std::uint64_t addressKey,
                                  const std::string& firm);

}  // namespace Ostrel::SuiteLinkLib
