/*
 * Writes translation entries as six-byte records in rising ZIP+4 order, four bytes of zip4 and two
 * of addOn, each high byte first.
 */
#include "testing/translation_table_writer.h"

#include <algorithm>

namespace testkit {

std::vector<std::uint8_t> TranslationTableBytes(std::vector<TranslationEntry> entries) {
  // The stable sort keeps entries with equal zip4 in the order given.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TranslationEntry& a, const TranslationEntry& b) { return a.zip4 < b.zip4; });
  std::vector<std::uint8_t> bytes;
  bytes.reserve(entries.size() * 6);
  for (const TranslationEntry& entry : entries) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(entry.zip4 >> shift));
    bytes.push_back(static_cast<std::uint8_t>(entry.addOn >> 8));
    bytes.push_back(static_cast<std::uint8_t>(entry.addOn));
  }
  return bytes;
}

}  // namespace testkit
