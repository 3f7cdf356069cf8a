#pragma once
// The primary numbers held out without a default
// (\str\rlu_holdouts_without_default.bin): 15-byte records, ascending by
// ZIP Code, each a ZIP Code (17 bits), a level (4 bits), a value (12 bits)
// and a 10-character primary number. Kept as one record run per ZIP Code:
// entry z of the index is where the run of ZIP Code z starts, entry z + 1
// where it ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HoldoutRecord {
  char key[10];
  std::uint16_t value;  // 12 bits
  std::uint8_t level;   // 4 bits
};

struct HoldoutTable {
  std::vector<std::uint32_t> index;
  std::vector<HoldoutRecord> records;
  void Clear() {
    index.clear();
    records.clear();
  }
};

extern HoldoutTable holdoutTable;

// The number of index entries and records a directory format holds.
std::size_t HoldoutIndexCapacity(std::int32_t formatVersion);
std::size_t HoldoutRecordCapacity(std::int32_t formatVersion);

enum class HoldoutFill { kFilled, kBeyondCapacity };
// Fills the table from the file's bytes (whole records only). A record whose
// ZIP Code or count does not fit the format's areas refuses the whole file,
// leaving the table empty.
HoldoutFill FillHoldoutTable(std::string_view bytes, std::int32_t formatVersion);

// Whether the table lists the number for the ZIP Code with the value and
// the level.
bool IsHoldoutWithoutDefault(std::int32_t zip, std::string_view number, std::int32_t value, std::int32_t level);
