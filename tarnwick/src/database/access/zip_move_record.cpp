#include "database/access/zip_move_record.h"

#include <cstdlib>
#include <cstring>

namespace {

template <std::size_t N>
void FillAbsent(char (&field)[N]) {
  std::memset(field, '_', N - 1);
  field[N - 1] = '\0';
}

template <std::size_t N>
void CopyField(char (&field)[N], std::span<const std::uint8_t> record, std::size_t at) {
  std::memcpy(field, record.data() + at, N - 1);
  field[N - 1] = '\0';
}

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

long ZipMoveRecord::NewZip() const { return FieldNumber(newZip_); }
std::int32_t ZipMoveRecord::NewAddonLow() const { return static_cast<std::int32_t>(FieldNumber(newAddonLow_)); }
std::int32_t ZipMoveRecord::NewAddonHigh() const { return static_cast<std::int32_t>(FieldNumber(newAddonHigh_)); }
std::int32_t ZipMoveRecord::Number() const { return static_cast<std::int32_t>(FieldNumber(number_)); }
