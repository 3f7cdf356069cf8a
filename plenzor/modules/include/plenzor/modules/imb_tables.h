#pragma once
// The codeword tables of the Intelligent Mail barcode: every 13-bit value
// with N bits set, each beside its bit reversal, values equal to their
// reversal filling the table from its end.

#include <cstdint>
#include <vector>

namespace plenzor::shared {

// The N-of-13 table; empty when the values do not fill it exactly.
std::vector<std::uint16_t> BuildNof13Table(int bitsSet, int length);

struct ImbTables {
  std::vector<std::uint16_t> fiveOf13;  // 1287 entries
  std::vector<std::uint16_t> twoOf13;   // 78 entries
  std::vector<char> characters;         // the 52 ASCII letters and 10 digits
};

}  // namespace plenzor::shared
