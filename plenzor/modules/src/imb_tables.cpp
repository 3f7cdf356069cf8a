/*
 * Builds a table of the 13-bit values that have a given number of set bits, with each value beside
 * its bit reversal and the values that equal their own reversal filling the table from the end.
 */
#include "plenzor/modules/imb_tables.h"

#include <bit>

namespace plenzor::shared {

namespace {

std::uint16_t Reverse13(std::uint16_t value) {
  std::uint16_t out = 0;
  for (int bit = 0; bit < 13; ++bit) {
    if (value & (1u << bit)) out |= static_cast<std::uint16_t>(1u << (12 - bit));
  }
  return out;
}

}  // namespace

std::vector<std::uint16_t> BuildNof13Table(int bitsSet, int length) {
  std::vector<std::uint16_t> table(static_cast<std::size_t>(length));
  int lower = 0;
  int upper = length - 1;
  for (std::uint16_t value = 0; value < 8192; ++value) {
    if (std::popcount(value) != bitsSet) continue;
    const std::uint16_t reverse = Reverse13(value);
    if (reverse < value) continue;  // already in the table beside its reversal
    if (value == reverse) {
      if (upper < lower) return {};
      table[static_cast<std::size_t>(upper--)] = value;
    } else {
      if (lower + 1 > upper) return {};
      table[static_cast<std::size_t>(lower++)] = value;
      table[static_cast<std::size_t>(lower++)] = reverse;
    }
  }
  // The two fill positions must meet: length has to be the exact count, 78 for two bits, or the
  // result is empty.
  if (lower != upper + 1) return {};
  return table;
}

}  // namespace plenzor::shared
