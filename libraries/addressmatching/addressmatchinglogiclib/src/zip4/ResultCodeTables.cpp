#include "matchinglogic/ResultCodeTables.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Rows by street name, suffix and directional changed; columns by city,
// state and ZIP Code changed. Codes 28-30 are not used.
constexpr std::int32_t kChangeCodes[8][8] = {
    //  none city  c+st  c+zip all  zip  st+zip state
    {0, 21, 22, 23, 24, 25, 26, 27},   // nothing
    {31, 35, 36, 37, 38, 39, 40, 41},  // street name
    {32, 42, 43, 44, 45, 46, 47, 48},  // street name, suffix
    {33, 49, 50, 51, 52, 53, 54, 55},  // street name, directional
    {34, 56, 57, 58, 59, 60, 61, 62},  // street name, suffix, directional
    {63, 65, 66, 67, 68, 69, 70, 71},  // suffix
    {64, 72, 73, 74, 75, 76, 77, 78},  // suffix, directional
    {79, 80, 81, 82, 83, 84, 85, 86},  // directional
};
// Row of street*4 + suffix*2 + directional; column of city*4 + state*2 + zip.
constexpr int kChangeRowOfFlags[8] = {0, 7, 5, 6, 1, 3, 2, 4};
constexpr int kChangeColumnOfFlags[8] = {0, 5, 7, 6, 1, 3, 2, 4};

int FlagBits(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
  return (first != 0 ? 4 : 0) + (second != 0 ? 2 : 0) + (third != 0 ? 1 : 0);
}

struct LastLineRow {
  int city;
  int state;
  int zip;
  std::int32_t code;
};

constexpr LastLineRow kLastLineRows[] = {
    {0, 0, 0, 111}, {0, 1, 2, 215}, {0, 1, 0, 112}, {2, 0, 0, 211}, {2, 2, 0, 212}, {0, 0, 2, 213},
    {2, 2, 2, 214}, {2, 0, 2, 217}, {2, 1, 0, 220}, {2, 1, 2, 218}, {1, 0, 0, 219},
};

}  // namespace

std::int32_t LookUpChangeCode(CChangeRecord& record) {
  const int row = kChangeRowOfFlags[FlagBits(record.streetName, record.suffix, record.directional)];
  const int column = kChangeColumnOfFlags[FlagBits(record.city, record.state, record.zip)];
  record.code = kChangeCodes[row][column];
  return record.code;
}

std::int32_t LastLineErrorCode(LastLinePartStatus city, LastLinePartStatus state, LastLinePartStatus zip) {
  for (const LastLineRow& row : kLastLineRows) {
    if (row.city == static_cast<int>(city) && row.state == static_cast<int>(state) &&
        row.zip == static_cast<int>(zip)) {
      return row.code;
    }
  }
  return -1;
}

std::int32_t DPVFailureCode(std::string_view footnotes) {
  if (footnotes.size() < 4) return -1;
  switch (footnotes[2]) {
    case 'M': return 491;
    case 'N': return 493;
    case 'P': return 494;
    case 'C': {
      const std::size_t cc = footnotes.find("CC", 1);
      return cc != std::string_view::npos ? 492 : 496;
    }
    default: return -1;
  }
}

}  // namespace AddressMatching::MatchingLogic
