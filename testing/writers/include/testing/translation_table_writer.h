#pragma once
// The ZIP+4 translation table of the add-on data sets ("lcd.dnx" and the
// SuiteLink translation file): 6-byte entries, the ZIP+4 as a 32-bit
// big-endian number (ZIP x 10,000 + add-on), then the replacement add-on as
// a 16-bit big-endian number, sorted ascending by the ZIP+4.

#include <cstdint>
#include <vector>

namespace testkit {

struct TranslationEntry {
  std::uint32_t zip4 = 0;   // ZIP x 10,000 + add-on
  std::uint16_t addOn = 0;  // 0..9999
};

// The table data (sorted here; entries with equal keys keep their order).
std::vector<std::uint8_t> TranslationTableBytes(std::vector<TranslationEntry> entries);

}  // namespace testkit
