#pragma once
// A short-lived view for searching an open file of fixed-length records
// sorted by a leading key (unsigned bytes). The file stays its user's and
// its position moves, so one file is searched from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstdio>

class FixedRecordFile {
 public:
  // The file may be null; the record count is the file's length divided by
  // the record length (0 without a file or length).
  void Attach(std::FILE* file, std::uint32_t recordLength);

  // Reads record index into the buffer (one record length) and compares the
  // key with its first key-length bytes: -1, 0 or 1 by the first differing
  // byte; 0 also when there is no file, the record cannot be read, or the
  // key is longer than a record.
  int CompareRecord(const void* key, std::size_t keyLength, void* record, std::uint32_t index);
  // Bisects for a record whose first key-length bytes equal the key; on a
  // hit the buffer holds it and index names it.
  bool FindRecord(const void* key, std::size_t keyLength, void* record, std::uint32_t& index);

  std::uint32_t RecordCount() const { return count_; }

 private:
  bool ReadRecord(void* record, std::uint32_t index);

  std::FILE* file_ = nullptr;
  std::uint32_t recordLength_ = 0;
  std::uint32_t count_ = 0;
};
