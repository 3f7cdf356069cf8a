#pragma once
// What the street stage reads of the parsed address besides the last line:
// an area address, an answer from the city alone, the PO Box ZIP Code, the
// ZIP entry of the last line, the secondary numbers and the secondary part,
// where the parse put the street lines and a marked word, the end-number
// flag, an extra line, the mark of a ZIP Code taken from an input line and
// the line's range block. The street candidate stage fills the secondary
// entries, the street line's position and the range entries.

#include <cstdint>
#include <string>
#include <vector>

struct StreetAddressParts {
  // Every field to its per-lookup value.
  void ClearStreetParts();

  // What the street-name match evaluation reads of the last line: an area
  // address (its flag and the position of its area word), an answer from
  // the city alone (the ZIP Code written on the last line is zip_present,
  // the last line's kind zip_kind).
  std::uint8_t area_flag = 0;
  std::int32_t area_position = 0;
  std::uint8_t city_only = 0;
  // The PO Box ZIP Code the last line names (0 none).
  std::int32_t po_box_zip = 0;
  // The ZIP entry of the last line as the street steps list it: its text
  // (the ZIP Code first), the positions where it starts and ends, and the
  // byte that lets a street start right at it empty the list.
  std::string zip_entry_text;
  std::int32_t zip_entry_position = -1;
  std::int32_t zip_entry_end = -1;
  std::uint8_t zip_list_byte = 0;
  // The secondary numbers read from the input: a present flag, a value
  // word and entries of four bytes each.
  std::int32_t secondary_present = 0;
  std::int32_t secondary_value = 0;
  std::int32_t secondary_count = 0;
  std::vector<std::uint8_t> secondary_entries;
  // What the street step reads of a secondary address part besides
  // whether the input has one (secondary_present): where it starts, and
  // whether its word was seen.
  std::int32_t secondaryPosition = 0;
  std::uint8_t secondaryWordSeen = 0;
  // Where the parse put the address parts (positions, 0 none): the street
  // line and a second street line (with its flag); a marked word of the
  // last line and its mark; the end-number flag (the house number ends the
  // street line).
  std::int32_t streetLinePosition = 0;
  std::int32_t secondStreetLinePosition = 0;
  std::uint8_t secondStreetLineFlag = 0;
  std::int32_t markedPosition = 0;
  std::uint8_t markedFlag = 0;
  std::uint8_t endNumberFlag = 0;
  // Set when the address has a line beside the delivery line and the
  // last line (an extra line): the street step then keeps to the input's
  // ZIP Code.
  std::int32_t extra_line = 0;
  // The number of positions the secondary address part spans from its
  // position on.
  std::int32_t secondaryLength = 0;
  // The mark of a ZIP Code taken from an input line.
  std::int32_t zipFromLineFlag = 0;
  // The range block of the line: a flag word, and when it is set a value
  // word and entries of four bytes each (their count).
  std::int32_t range_flag = 0;
  std::int32_t range_value = 0;
  std::int32_t range_count = 0;
  std::vector<std::uint8_t> range_entries;
};
