/*
 * Finds the suite records for an address key and a firm text by hash rather than by plain text.
 * The key and text are laid out in a fixed 48-byte message, whose digest supplies the leading
 * bytes that records are compared by. The prefix picks one record list, which must be in hash
 * order for the range search to work.
 */
#include "suitelink/SuiteRecordSearch.h"

#include <algorithm>

#include "lacslink/Sha256Key.h"

namespace Ostrel::SuiteLinkLib {

namespace {

constexpr std::size_t kSuiteMessageSize = 48;
constexpr std::size_t kSuiteFirmWidth = 40;

// Orders records by their hash bytes, compared as unsigned bytes.
struct SuiteHashLess {
  static const std::vector<std::uint8_t>& HashOf(const SuiteRecord& record) { return *std::get<0>(record); }
  bool operator()(const SuiteRecord& record, const SuiteRecordHash& hash) const {
    const auto& bytes = HashOf(record);
    return std::lexicographical_compare(bytes.begin(), bytes.end(), hash.begin(), hash.end());
  }
  // The range search compares in both directions, record with hash and hash with record, so both
  // overloads must agree on the order.
  bool operator()(const SuiteRecordHash& hash, const SuiteRecord& record) const {
    const auto& bytes = HashOf(record);
    return std::lexicographical_compare(hash.begin(), hash.end(), bytes.begin(), bytes.end());
  }
};

}  // namespace

SuiteRecordHash SuiteRecordHashOf(std::uint64_t addressKey, const std::string& firm) {
  std::array<std::uint8_t, kSuiteMessageSize> message;
  message.fill(' ');
  // The key goes in with its highest byte first, whatever the byte order of the machine. The firm
  // text follows, cut at 40 bytes or padded with blanks.
  for (std::size_t i = 0; i < 8; ++i) message[i] = static_cast<std::uint8_t>(addressKey >> (56 - 8 * i));
  const std::size_t length = std::min(firm.size(), kSuiteFirmWidth);
  std::copy_n(firm.begin(), length, message.begin() + 8);
  LACSLink::CSha256Key digest;
  digest.Clear();
  digest.SetFromBytes(message.data(), message.size());
  SuiteRecordHash hash;
  std::copy_n(digest.GetDigest().begin(), hash.size(), hash.begin());
  return hash;
}

SuiteRecordRange FindSuiteRecords(const SuiteRecordLists& lists, std::int32_t prefix, std::uint64_t addressKey,
                                  const std::string& firm) {
  const auto list = lists.find(prefix);
  // An unknown prefix gives an empty range, the same as no record found.
  if (list == lists.end() || list->second == nullptr) return {};
  const SuiteRecordHash hash = SuiteRecordHashOf(addressKey, firm);
  return SOFL::SoflEqualRange(list->second->begin(), list->second->end(), hash, SuiteHashLess());
}

}  // namespace Ostrel::SuiteLinkLib
