/*
 * Translates between record field names and numeric ids through a constant table built from the
 * OSTREL_RECORD_FIELDS macro list. Compile-time checks keep the table complete and its ids unique,
 * so both lookups simply scan it row by row. A lookup by text accepts either a name or the id
 * written in digits.
 */
#include "generalcode/RecordFieldNames.h"

#include <array>
#include <string_view>

#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace {

struct FieldRow {
  std::int32_t id;
  std::string_view name;
};

#define OSTREL_RECORD_FIELD_ROW(name, id) FieldRow{id, #name},
constexpr std::array<FieldRow, recordFieldCount> fieldRows{OSTREL_RECORD_FIELDS(OSTREL_RECORD_FIELD_ROW)};
#undef OSTREL_RECORD_FIELD_ROW

// Adds one per listed field. Were the list shorter than recordFieldCount, std::array would
// silently fill the rest with id 0 and empty names.
#define OSTREL_RECORD_FIELD_COUNT(name, id) +1
static_assert(0 OSTREL_RECORD_FIELDS(OSTREL_RECORD_FIELD_COUNT) == recordFieldCount);
#undef OSTREL_RECORD_FIELD_COUNT

// Names are unique because each is also an enumerator; ids must be unique and
// below LAST_FIELD_INDEX.
constexpr bool RowsAreValid() {
  std::array<bool, LAST_FIELD_INDEX> seen{};
  for (const FieldRow& row : fieldRows) {
    if (row.id < 0 || row.id >= LAST_FIELD_INDEX || seen[static_cast<std::size_t>(row.id)]) return false;
    if (row.name.substr(0, 4) != "FLD_") return false;
    seen[static_cast<std::size_t>(row.id)] = true;
  }
  return true;
}
static_assert(RowsAreValid(), "field ids must be unique and below LAST_FIELD_INDEX");

const FieldRow* RowOfId(std::int32_t id) {
  for (const FieldRow& row : fieldRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

namespace GeneralCode {

std::int32_t RecordFieldIdFromName(const platform::CString& name) {
  platform::CString text(name);
  text.Trim();
  const std::string& s = text.str();
  bool allDigits = true;
  // Empty text passes this test too and is looked up as id 0. "-5" does not pass, and matches no
  // name since each begins with FLD_.
  for (char c : s) allDigits = allDigits && ascii::IsDigit(c);
  if (allDigits) {
    // Leading zeros are allowed; anything above the largest id is no field.
    std::int32_t id = 0;
    for (char c : s) {
      id = id * 10 + (c - '0');
      // Checked after each digit, so a long run of digits stops early instead of overflowing;
      // "007" gives 7.
      if (id >= LAST_FIELD_INDEX) return -1;
    }
    const FieldRow* row = RowOfId(id);
    return row != nullptr ? row->id : -1;
  }
  for (const FieldRow& row : fieldRows) {
    if (row.name == s) return row.id;
  }
  return -1;
}

platform::CString RecordFieldNameFromId(std::int32_t id) {
  const FieldRow* row = RowOfId(id);
  return row != nullptr ? platform::CString(row->name) : platform::CString();
}

}  // namespace GeneralCode
