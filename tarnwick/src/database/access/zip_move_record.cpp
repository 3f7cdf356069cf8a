/*
 * Cuts fixed-width move records into terminated text fields, tells which are present and converts
 * the numeric ones only when asked. ParseRecordOf locates a record by number and hands it to
 * Parse; both reset the object to all-absent when the bytes are not there. Parse does not look at
 * what the fields contain. That check is separate: ZipMoveTablesProblem walks the record file and
 * the index and reports the first entry that breaks their rules.
 */
#include "database/access/zip_move_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/byteorder.h"

namespace {

// The array size is deduced, so the member's declaration alone sets how many underscores are
// written before the terminator.
template <std::size_t N>
void FillAbsent(char (&field)[N]) {
  std::memset(field, '_', N - 1);
  field[N - 1] = '\0';
}

// Copies one byte fewer than the member holds, so the sizes in the class are also the record's
// field widths: newZip_, with 6 chars, takes 5 bytes. The caller must have checked the record's
// length.
template <std::size_t N>
void CopyField(char (&field)[N], std::span<const std::uint8_t> record, std::size_t at) {
  std::memcpy(field, record.data() + at, N - 1);
  field[N - 1] = '\0';
}

// One character other than an underscore is enough, so a field of blanks counts as present.
template <std::size_t N>
bool IsPresent(const char (&field)[N]) {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (field[i] != '_') return true;
  }
  return false;
}

// The leading decimal number of a field, as the record's numbers are read.
long FieldNumber(const char* field) { return std::strtol(field, nullptr, 10); }

}  // namespace

ZipMoveRecord::ZipMoveRecord() {
  FillAbsent(newZip_);
  FillAbsent(secondText_);
  FillAbsent(designator_);
  FillAbsent(newAddonLow_);
  FillAbsent(newAddonHigh_);
  flag1_ = '_';
  flag2_ = '_';
  FillAbsent(number_);
  FillAbsent(code_);
  FillAbsent(code2_);
  FillAbsent(packedA_);
  FillAbsent(packedB_);
}

bool ZipMoveRecord::Parse(std::span<const std::uint8_t> record) {
  // This single test covers the copies below, whose last one ends at 39 + 6 = 45.
  if (record.size() < kReadSize) {
    *this = ZipMoveRecord();
    return false;
  }
  CopyField(newZip_, record, 0);
  CopyField(secondText_, record, 5);
  CopyField(designator_, record, 9);
  CopyField(newAddonLow_, record, 13);
  CopyField(newAddonHigh_, record, 17);
  flag1_ = static_cast<char>(record[21]);
  flag2_ = static_cast<char>(record[22]);
  CopyField(number_, record, 23);
  CopyField(code_, record, 29);
  CopyField(code2_, record, 31);
  CopyField(packedA_, record, 33);
  CopyField(packedB_, record, 39);
  return true;
}

bool ZipMoveRecord::ParseRecordOf(std::span<const std::uint8_t> file, std::int64_t n) {
  // The division drops a partial record at the end: 100 bytes hold 2 records, numbers 0 and 1.
  const std::uint64_t count = file.size() / kRecordSize;
  if (n < 0 || static_cast<std::uint64_t>(n) >= count) {
    *this = ZipMoveRecord();
    return false;
  }
  return Parse(file.subspan(static_cast<std::size_t>(n) * kRecordSize, kRecordSize));
}

bool ZipMoveRecord::HasNewZip() const { return IsPresent(newZip_); }
bool ZipMoveRecord::HasDesignator() const { return IsPresent(designator_); }
bool ZipMoveRecord::HasNewAddon() const { return IsPresent(newAddonLow_); }
bool ZipMoveRecord::HasNumber() const { return IsPresent(number_); }
bool ZipMoveRecord::HasCode() const { return IsPresent(code_); }
bool ZipMoveRecord::HasPackedA() const { return IsPresent(packedA_); }
bool ZipMoveRecord::HasPackedB() const { return IsPresent(packedB_); }

// An absent field also yields 0, since strtol finds no digits in underscores; HasNewZip tells the
// two apart.
long ZipMoveRecord::NewZip() const { return FieldNumber(newZip_); }
std::int32_t ZipMoveRecord::NewAddonLow() const { return static_cast<std::int32_t>(FieldNumber(newAddonLow_)); }
std::int32_t ZipMoveRecord::NewAddonHigh() const { return static_cast<std::int32_t>(FieldNumber(newAddonHigh_)); }
std::int32_t ZipMoveRecord::Number() const { return static_cast<std::int32_t>(FieldNumber(number_)); }

namespace {

constexpr std::size_t kZipMoveEntrySize = 12;

// The numeric fields of a record: its first byte and width.
struct NumericField {
  std::size_t at;
  std::size_t width;
};
// These are the places from which Parse fills newZip_, newAddonLow_, newAddonHigh_ and number_;
// the two lists have to change together.
constexpr NumericField kNumericFields[] = {{0, 5}, {13, 4}, {17, 4}, {23, 6}};

// Digits, or underscores only (the field absent).
bool DigitsOrAbsent(std::span<const std::uint8_t> field) {
  const bool absent = std::all_of(field.begin(), field.end(), [](std::uint8_t c) { return c == '_'; });
  // A mixture such as "12__" passes neither test and is refused.
  return absent || std::all_of(field.begin(), field.end(), [](std::uint8_t c) { return c >= '0' && c <= '9'; });
}

std::string ZipMoveRecordProblem(std::span<const std::uint8_t> records) {
  for (std::size_t n = 0; n < records.size() / ZipMoveRecord::kRecordSize; ++n) {
    const std::span<const std::uint8_t> record = records.subspan(n * ZipMoveRecord::kRecordSize, ZipMoveRecord::kRecordSize);
    for (const NumericField& field : kNumericFields) {
      if (!DigitsOrAbsent(record.subspan(field.at, field.width))) {
        // The message counts records from 1, whereas ParseRecordOf counts from 0.
        return "Record " + std::to_string(n + 1) + " holds a number field of other than digits";
      }
    }
  }
  return {};
}

// An entry starts with a 4-byte ZIP Code, then the low and high in 2 bytes each, all
// little-endian. Equal neighbours are accepted: after (501, 10) another (501, 10) passes but (501,
// 9) does not.
std::string ZipMoveIndexProblem(std::span<const std::uint8_t> index) {
  for (std::size_t n = 0; n < index.size() / kZipMoveEntrySize; ++n) {
    const std::uint8_t* entry = index.data() + n * kZipMoveEntrySize;
    const std::uint32_t zip = platform::LoadU32LE(entry);
    const std::uint16_t low = platform::LoadU16LE(entry + 4);
    const std::string which = "Entry " + std::to_string(n + 1);
    // Tested before the first entry is skipped, as this rule needs no predecessor.
    if (low > platform::LoadU16LE(entry + 6)) return which + " holds a low above its high";
    if (n == 0) continue;
    const std::uint8_t* previous = entry - kZipMoveEntrySize;
    const std::uint32_t previousZip = platform::LoadU32LE(previous);
    if (zip < previousZip || (zip == previousZip && low < platform::LoadU16LE(previous + 4))) {
      return which + " is out of (ZIP Code, low) order";
    }
  }
  return {};
}

}  // namespace

// Records are checked before the index, and only the first problem found is returned, so a pair
// with faults in both names the record file.
ZipMoveProblem ZipMoveTablesProblem(std::span<const std::uint8_t> index, std::span<const std::uint8_t> records) {
  if (std::string text = ZipMoveRecordProblem(records); !text.empty()) return {"zipmove.zpm", std::move(text)};
  if (std::string text = ZipMoveIndexProblem(index); !text.empty()) {
    return {"zipmove.ndx", std::move(text)};
  }
  return {};
}
