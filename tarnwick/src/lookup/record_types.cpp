// Record-type codes and kinds of lookup results.

#include <array>
#include <cstdint>

#include "lookup/lookup_result.h"

namespace {

struct RecordTypeRow {
  char letter;
  std::int32_t withQualifier;
  std::int32_t withBlank;
};

constexpr std::uint8_t kTypeQualifier = 31;

constexpr std::array<RecordTypeRow, 6> kRecordTypeRows{{
    {'R', 36, 20}, {'F', 57, 58}, {'H', 49, 33}, {'P', 48, 48}, {'G', 35, 35}, {'S', 17, 17},
}};

}  // namespace

// Any qualifier other than 31 takes the second column, not just a blank one: 'R' gives 36 with 31
// and 20 otherwise. A letter without a row gives 0.
std::int32_t RecordTypeCodeOf(std::uint8_t qualifier, char letter) {
  for (const auto& row : kRecordTypeRows) {
    if (row.letter == letter) return qualifier == kTypeQualifier ? row.withQualifier : row.withBlank;
  }
  return 0;
}

// A letter outside the cases comes back as its own byte value, so 'X' gives 88.
std::int32_t RecordKindOf(std::uint8_t letter) {
  switch (letter) {
    case 'P':
      return 1;
    case 'R':
      return 4;
    case 'F':
    case 'G':
    case 'H':
    case 'S':
      return 2;
    default:
      return letter;
  }
}
