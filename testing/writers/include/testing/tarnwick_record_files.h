#pragma once
// Writers of the lookup library's record files, from their formats (the
// layouts are copied here, never taken from the library):
// - fixed-width tables: records of blank-filled text fields without
//   terminators and unsigned numbers most significant byte first, laid end
//   to end, sorted by a key field as unsigned bytes;
// - the counts and indexes texts of the per-ZIP-Code index lists;
// - LACSLink hint lists are plain line files (WriteNcoaLineFile).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// A text cut or padded with blanks to the width.
std::string FixedText(const std::string& text, std::size_t width);
// The value's low width bytes, most significant first.
std::string BigEndianField(std::uint64_t value, std::size_t width);

// The LACSLink table records.
std::string X11Record(const std::string& oldCode, char code, const std::string& newCode);  // 11 + 1 + 11 + LF
std::string LcdRecord(std::uint32_t zip4, std::uint16_t addOn);                         // 4 + 2
std::string StreetNameRecord(const std::string& zip, const std::string& predir, const std::string& name,
                             const std::string& suffix, const std::string& postdir);  // 5 + 2 + 28 + 4 + 2 + LF
std::string UrbanizationRecord(const std::string& key, const std::string& name);      // 9 + 28 + LF
std::string LeftRightRecord(const std::string& zip4, char side);                       // 9 + 1 + LF
std::string HintRecord(const std::string& hint);                                       // 8 + LF
std::string LastLineCityStateRecord(const std::string& number, const std::string& state,
                                    const std::string& abbreviation, const std::string& city);  // 6 + 2 + 13 + 28
std::string ZipCrossCityStateRecord(const std::string& zip, const std::string& state, const std::string& city,
                                    const std::string& abbreviation);  // 5 + 2 + 28 + 13
std::string Reverse9EsdRecord(const std::string& key, std::uint64_t componentA, std::uint64_t componentB,
                              const std::string& tail);  // 4 + 8 + 8 + 6

// The records laid end to end in the order of the key field's bytes at the
// offset (records of an equal key keep their order).
std::string SortedTable(std::vector<std::string> records, std::size_t keyOffset, std::size_t keyLength);

// Index groups of ZIP Codes: each group a list of (number, record index).
struct ZipIndexData {
  std::map<std::int32_t, std::vector<std::vector<std::pair<std::uint16_t, std::uint32_t>>>> zips;
  std::string separator = "\n";
};
// The counts text (100,000 group counts) and the indexes text.
std::pair<std::string, std::string> WriteZipIndexTexts(const ZipIndexData& data);

}  // namespace testkit
