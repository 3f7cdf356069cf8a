#pragma once
// The PO Box and rural-route index readers and the helpers over one entry
// of a ZIP's PO Box or rural-route data. The entry helpers trust the entry
// they are given; the index readers check the ZIP Code or SCF number and
// the index image.

#include <cstdint>

// Bytes of a counted six-bit text: (4 + 6n + 7) / 8 for a count n of 1 to
// 10 in the first byte's high nibble, else 0.
std::int32_t CountedTextLength(const std::uint8_t* text);
const std::uint8_t* GetBoxEntryFirstText(const std::uint8_t* entry);
const std::uint8_t* GetPoBoxEntryText(const std::uint8_t* entry);
const std::uint8_t* GetRecordTextField(const std::uint8_t* entry);

const std::uint8_t* GetRuralRouteScfIndexEntry(std::int32_t scf, std::uint32_t* offset, std::uint32_t* size,
                                               std::uint32_t* sizeAgain);
const std::uint8_t* GetPoBoxScfIndexEntry(std::int32_t scf, std::uint32_t* offset, std::uint32_t* size);
std::uint32_t GetRuralRouteZipIndexEntry(std::int32_t zip, std::int32_t* length);

class BoxEntries {
 public:
  static const std::uint8_t* GetBoxEntryEnd(const std::uint8_t* entry, std::uint8_t flags);
  static const std::uint8_t* GetBoxEntrySecondText(const std::uint8_t* entry);
  static bool GetBoxEntryFlag20(const std::uint8_t* entry);
  static std::int32_t GetBoxEntryNumber(const std::uint8_t* entry);
  static bool GetPoBoxEntryFlag8(const std::uint8_t* entry);
  static const std::uint8_t* GetEntryHeader(const std::uint8_t* entry);
  static std::uint16_t GetEntryPrefixWord(const std::uint8_t* entry);
  // The ZIP's PO Box index entry with its second value, the three values
  // packed at +8 and the group count; null (all outs 0) outside 1 to 99999.
  static const std::uint8_t* GetPoBoxZipIndexEntry(std::int32_t zip, std::int32_t* second, std::int32_t* low,
                                                   std::int32_t* middle, std::int32_t* high, std::int32_t* groups);
  static std::int32_t GetPoBoxIndexNibble(std::int32_t zip);
  // 11 for a rural route of a directory whose cycle byte is 5 or more, 12
  // otherwise.
  static std::int32_t GetRouteKind(const std::uint8_t* routes, std::int32_t i);
};
