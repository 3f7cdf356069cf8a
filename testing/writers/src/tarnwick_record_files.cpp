/*
 * Formats the records of several fixed-width tables and joins them into files. The record
 * functions build on FixedText for text and BigEndianField for binary numbers, so a record's
 * length depends on its layout and not on its values. SortedTable puts finished records in key
 * order, while WriteZipIndexTexts works apart from them and writes two separated number lists that
 * have to be read side by side.
 */
#include "testing/tarnwick_record_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

namespace {

constexpr std::int32_t kZipCodeCount = 100000;
const std::string kLineFeed = "\n";

}  // namespace

// Longer text is cut without an error and shorter text gets blanks on the right: width 5 turns
// "ABC" into "ABC" and two blanks, and "ABCDEFG" into "ABCDE".
std::string FixedText(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// The last byte of the field takes the lowest eight bits, so 0x1234 in four bytes is 00 00 12 34.
// Bits above the width are dropped. The width must not exceed 8, as a 64-bit value cannot be
// shifted by 64 or more.
std::string BigEndianField(std::uint64_t value, std::size_t width) {
  std::string field(width, '\0');
  for (std::size_t i = 0; i < width; ++i) field[width - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return field;
}

std::string X11Record(const std::string& oldCode, char code, const std::string& newCode) {
  return FixedText(oldCode, 11) + code + FixedText(newCode, 11) + kLineFeed;
}

// Six binary bytes with no line feed; a reader has to step by length, since a value may itself
// contain the byte 10.
std::string LcdRecord(std::uint32_t zip4, std::uint16_t addOn) {
  return BigEndianField(zip4, 4) + BigEndianField(addOn, 2);
}

// The widths 5, 2, 28, 4 and 2 and the line feed make 42 bytes.
std::string StreetNameRecord(const std::string& zip, const std::string& predir, const std::string& name,
                             const std::string& suffix, const std::string& postdir) {
  return FixedText(zip, 5) + FixedText(predir, 2) + FixedText(name, 28) + FixedText(suffix, 4) +
         FixedText(postdir, 2) + kLineFeed;
}

std::string UrbanizationRecord(const std::string& key, const std::string& name) {
  return FixedText(key, 9) + FixedText(name, 28) + kLineFeed;
}

std::string LeftRightRecord(const std::string& zip4, char side) { return FixedText(zip4, 9) + side + kLineFeed; }

std::string HintRecord(const std::string& hint) { return FixedText(hint, 8) + kLineFeed; }

// 49 bytes with no line feed. The abbreviation comes before the city here and after it in
// ZipCrossCityStateRecord.
std::string LastLineCityStateRecord(const std::string& number, const std::string& state,
                                    const std::string& abbreviation, const std::string& city) {
  return FixedText(number, 6) + FixedText(state, 2) + FixedText(abbreviation, 13) + FixedText(city, 28);
}

std::string ZipCrossCityStateRecord(const std::string& zip, const std::string& state, const std::string& city,
                                    const std::string& abbreviation) {
  return FixedText(zip, 5) + FixedText(state, 2) + FixedText(city, 28) + FixedText(abbreviation, 13);
}

// 4 + 8 + 8 + 6 = 26 bytes, with both components high byte first.
std::string Reverse9EsdRecord(const std::string& key, std::uint64_t componentA, std::uint64_t componentB,
                              const std::string& tail) {
  return FixedText(key, 4) + BigEndianField(componentA, 8) + BigEndianField(componentB, 8) + FixedText(tail, 6);
}

std::string SortedTable(std::vector<std::string> records, std::size_t keyOffset, std::size_t keyLength) {
  const auto key = [&](const std::string& record) {
    // substr throws when it starts past the end, so the offset is capped; a record too short to
    // reach the key gets an empty key and sorts first.
    std::string bytes = record.substr(std::min(keyOffset, record.size()), keyLength);
    // Unsigned bytes put values from 0x80 up after ASCII, which matters for binary keys.
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
  };
  // Records with equal keys keep the order in which they were passed.
  std::stable_sort(records.begin(), records.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  std::string table;
  for (const std::string& record : records) table += record;
  return table;
}

std::pair<std::string, std::string> WriteZipIndexTexts(const ZipIndexData& data) {
  std::string counts;
  std::string indexes;
  // The counts text has an entry for each of the 100000 numbers, so a ZIP is found by position and
  // needs a "0" when it has no data.
  for (std::int32_t zip = 0; zip < kZipCodeCount; ++zip) {
    const auto found = data.zips.find(zip);
    if (found == data.zips.end()) {
      counts += "0" + data.separator;
      continue;
    }
    counts += std::to_string(found->second.size()) + data.separator;
    for (const auto& group : found->second) {
      // The group's size leads its pairs, as nothing else marks where it ends. With a blank as
      // separator, a group of (5, 7) and (6, 9) becomes "2 5 7 6 9 ".
      indexes += std::to_string(group.size()) + data.separator;
      for (const auto& [number, index] : group) {
        indexes += std::to_string(number) + data.separator + std::to_string(index) + data.separator;
      }
    }
  }
  return {counts, indexes};
}

}  // namespace testkit
