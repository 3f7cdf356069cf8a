/*
 * Searches a sorted file of fixed-length records without loading it. Attach fixes the record count
 * from the file's size, and the searches read one record at a time into the caller's buffer, which
 * must hold a full record.
 */
#include "support/fixed_record_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

void FixedRecordFile::Attach(std::FILE* file, std::uint32_t recordLength) {
  file_ = file;
  recordLength_ = recordLength;
  count_ = 0;
  struct stat status {};
  // The count stays 0 on these paths, so later reads and searches fail at their first test.
  if (file_ == nullptr || recordLength_ == 0 || ::fstat(::fileno(file_), &status) != 0 || status.st_size <= 0) return;
  // An incomplete record at the end is not counted: 1050 bytes at length 100 give 10.
  const std::uint64_t count = static_cast<std::uint64_t>(status.st_size) / recordLength_;
  count_ = count > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(count);
}

bool FixedRecordFile::ReadRecord(void* record, std::uint32_t index) {
  if (file_ == nullptr || recordLength_ == 0 || index >= count_) return false;
  // Multiplied in 64 bits, as offsets can pass 4 GB.
  const std::uint64_t offset = std::uint64_t{index} * recordLength_;
  if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(record, 1, recordLength_, file_) == recordLength_;
}

int FixedRecordFile::CompareRecord(const void* key, std::size_t keyLength, void* record, std::uint32_t index) {
  if (keyLength > recordLength_ || !ReadRecord(record, index)) return 0;
  return Sign(std::memcmp(key, record, keyLength));
}

bool FixedRecordFile::FindRecord(const void* key, std::size_t keyLength, void* record, std::uint32_t& index) {
  if (file_ == nullptr || recordLength_ == 0 || count_ == 0 || keyLength > recordLength_) return false;
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    // Stays below high and cannot overflow: 0 and 10 give 4. Among records with equal keys,
    // whichever is met first is the hit.
    const std::uint32_t middle = low + (high - low - 1) / 2;
    if (!ReadRecord(record, middle)) return false;
    const int order = std::memcmp(key, record, keyLength);
    if (order == 0) {
      index = middle;
      return true;
    }
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return false;
}
