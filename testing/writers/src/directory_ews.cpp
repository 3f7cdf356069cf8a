// The early-warning text and the three structures made from it, and the
// block-usage file, for the directory writer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "directory_parts.h"
#include "testing/bytes.h"
#include "testing/directory_writer.h"

namespace testkit {

namespace {

constexpr std::size_t kEwsRecord = 89;
constexpr std::size_t kUsageValues = 1018;
constexpr std::size_t kUsageListLength = 8;

std::string EwsRecordLine(const EwsRecord& r) {
  using directory::Digits;
  using directory::Field;
  std::string line;
  if (r.header) {
    // The padded C places the month at column 19, the day at 22 and the year at 25, the columns
    // ParseEwsText reads. A change to either must be made in both.
    line = Field("C", 19) + Digits(r.month, 2) + "/" + Digits(r.day, 2) + "/" + Digits(r.year, 4);
  } else {
    // The fields start at columns 0, 5, 7, 35 and 39, again matching the cuts in ParseEwsText.
    line = Digits(r.zip, 5) + Field(r.pre, 2) + Field(r.name, 28) + Field(r.suffix, 4) + Field(r.post, 2);
  }
  // Padding to 87 characters plus the line end gives the fixed 89 bytes by which the parser steps.
  return Field(line, kEwsRecord - 2) + "\r\n";
}

// A field as the format reads it: trimmed of white space on both sides,
// unless it begins with a carriage return.
std::string TrimmedEwsField(const std::string& field) {
  if (!field.empty() && field.front() == '\r') return field;
  const auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t begin = 0, end = field.size();
  while (begin < end && space(static_cast<unsigned char>(field[begin]))) ++begin;
  while (end > begin && space(static_cast<unsigned char>(field[end - 1]))) --end;
  return field.substr(begin, end - begin);
}

struct ParsedEwsStreet {
  std::int32_t zip;
  std::string pre, name, suffix, post;
};

// The records as the format reads them: the record after a header stands in
// its place, whatever it holds.
std::vector<ParsedEwsStreet> ParseEwsText(const ByteVector& text, std::uint16_t header[3]) {
  std::vector<ParsedEwsStreet> streets;
  // A tail shorter than one record is ignored.
  for (std::size_t at = 0; at + kEwsRecord <= text.size(); at += kEwsRecord) {
    std::string r(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(at + kEwsRecord));
    if (r[0] == 'C') {
      header[0] = static_cast<std::uint16_t>(std::atoi(r.substr(19, 2).c_str()));
      header[1] = static_cast<std::uint16_t>(std::atoi(r.substr(22, 2).c_str()));
      header[2] = static_cast<std::uint16_t>(std::atoi(r.substr(25, 4).c_str()));
      // The next record is taken as a street without a test for another header. With two headers
      // in a row, the second becomes a street with ZIP Code 0 and its date as the name, and the
      // dates in header stay those of the first. A header at the very end yields no street.
      at += kEwsRecord;
      if (at + kEwsRecord > text.size()) break;
      r.assign(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(at + kEwsRecord));
    }
    streets.push_back({std::atoi(r.substr(0, 5).c_str()), TrimmedEwsField(r.substr(5, 2)), TrimmedEwsField(r.substr(7, 28)),
                       TrimmedEwsField(r.substr(35, 4)), TrimmedEwsField(r.substr(39, 2))});
  }
  return streets;
}

int EwsCodeOf(const std::map<std::string, int>& codes, const std::string& text) {
  const auto found = codes.find(text);
  // A text missing from the table gets code 0, with no error.
  return found == codes.end() ? 0 : found->second;
}

}  // namespace

ByteVector EwsText(const std::vector<EwsRecord>& records) {
  ByteVector text;
  for (const EwsRecord& r : records) directory::AppendText(text, EwsRecordLine(r));
  return text;
}

EwsStructures ExpectedEwsStructures(const std::vector<EwsRecord>& records,
                                    const std::map<std::string, int>& directionalCodes,
                                    const std::map<std::string, int>& suffixCodes) {
  std::uint16_t header[3] = {0, 0, 0};
  // The records are written out and parsed back so that the expected structures show the effects
  // of cut fields, trimming and headers, which the descriptions alone would not.
  std::vector<ParsedEwsStreet> streets = ParseEwsText(EwsText(records), header);
  // Grouping below needs equal ZIP Codes and names side by side. The stable sort keeps streets
  // that share both in file order, which becomes the order of their items.
  std::stable_sort(streets.begin(), streets.end(), [](const ParsedEwsStreet& a, const ParsedEwsStreet& b) {
    return a.zip != b.zip ? a.zip < b.zip : a.name < b.name;
  });
  // Each distinct name is stored once. The map is filled first so that the offsets can then be
  // given out in sorted name order, each name ending in a zero byte.
  std::map<std::string, std::uint32_t> nameOffsets;
  for (const ParsedEwsStreet& s : streets) nameOffsets[s.name] = 0;
  ByteWriter names;
  for (auto& [name, offset] : nameOffsets) {
    offset = static_cast<std::uint32_t>(names.size());
    names.Bytes(name).U8(0);
  }
  // Entries per (ZIP Code, name) in sorted order; index nodes per ZIP Code.
  ByteWriter entries, index;
  index.U16LE(header[0]).U16LE(header[1]).U16LE(header[2]);
  for (std::size_t i = 0; i < streets.size();) {
    const std::int32_t zip = streets[i].zip;
    const std::uint32_t first = static_cast<std::uint32_t>(entries.size());
    std::uint16_t count = 0;
    // Here count is the number of distinct names in the ZIP Code, not of streets; i moves only in
    // the innermost loop.
    for (; i < streets.size() && streets[i].zip == zip; ++count) {
      std::size_t end = i;
      while (end < streets.size() && streets[end].zip == zip && streets[end].name == streets[i].name) ++end;
      const std::size_t items = end - i;
      // An entry is 8 bytes of size, item count and name offset, then 3 bytes per item, so two
      // streets of the same name give a size of 14.
      entries.U16LE(static_cast<std::uint16_t>(8 + 3 * items)).U16LE(static_cast<std::uint16_t>(items));
      entries.U32LE(nameOffsets.at(streets[i].name));
      for (; i < end; ++i)
        entries.U8(static_cast<std::uint8_t>(EwsCodeOf(directionalCodes, streets[i].pre)))
            .U8(static_cast<std::uint8_t>(EwsCodeOf(suffixCodes, streets[i].suffix)))
            .U8(static_cast<std::uint8_t>(EwsCodeOf(directionalCodes, streets[i].post)));
    }
    index.I32LE(zip).U32LE(first).U16LE(count);
  }
  return {names.Take(), entries.Take(), index.Take()};
}

ByteVector UsageFileBytes(const UsageFile& usage) {
  if (usage.listA.size() > kUsageListLength || usage.listB.size() > kUsageListLength)
    throw std::invalid_argument("a usage list holds at most eight SCFs");
  std::vector<std::int32_t> values(kUsageValues, 0);
  // An explicit count replaces the list's length, so a file can state a count that differs from
  // the entries it holds.
  values[0] = usage.countA.value_or(static_cast<std::int32_t>(usage.listA.size()));
  std::copy(usage.listA.begin(), usage.listA.end(), values.begin() + 1);
  values[9] = usage.countB.value_or(static_cast<std::int32_t>(usage.listB.size()));
  std::copy(usage.listB.begin(), usage.listB.end(), values.begin() + 10);
  // The layout is a count and eight slots for list A at 0 to 8, the same for list B at 9 to 17,
  // then one counter per SCF. SCF 999 lands on 1017, the last value, and a larger one makes at()
  // throw.
  for (const auto& [scf, count] : usage.counters) values.at(18 + static_cast<std::size_t>(scf)) = count;
  ByteWriter out;
  for (const std::int32_t v : values) out.I32LE(v);
  return out.Take();
}

}  // namespace testkit
