#pragma once
// The three flat tables: a file read on demand, a file mapped read-only, and
// a numbered series of files joined into one byte array. Callers see the
// same behaviour from all three.

#include <cstdint>
#include <map>
#include <memory>

#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaLinkDataAccessor.h"
#include "ncoalinkserver/SharedMemorySegment.h"

namespace NcoaLink {

// Reads its file through the per-thread reader; state-dependent.
class CNcoaLinkFileTable : public CNcoaLinkFlatTable {
 public:
  CNcoaLinkFileTable() { SetStateDependent(true); }

  // The reader's result; size = the file's size (0 when the open failed).
  CGenericError Open(const platform::CString& path) override;
  CGenericError Close() override;
  bool IsBitSet(std::uint64_t offset, int bit) override;
  // A range that crosses the end raises the reader's "End of File." error;
  // offsets or lengths beyond 32 bits answer false (type 7).
  bool Read(std::uint64_t offset, std::uint64_t length, void* buffer) override;

 private:
  CNcoaFastFile reader_;
};

// Maps its whole file read-only.
class CNcoaLinkInMemoryTable : public CNcoaLinkFlatTable {
 public:
  // A mapping failure returns type 8 carrying the mapping's message and keeps
  // what was mapped before.
  CGenericError Open(const platform::CString& path) override;
  CGenericError Close() override;
  bool IsBitSet(std::uint64_t offset, int bit) override;
  bool Read(std::uint64_t offset, std::uint64_t length, void* buffer) override;

 private:
  std::unique_ptr<CSharedMemorySegment> segment_;
};

// The files of a numbered series (1, 2, 3 ...) as one byte array, each a
// file table or an in-memory table.
class CNcoaLinkSegmentedTable : public CNcoaLinkFlatTable {
 public:
  explicit CNcoaLinkSegmentedTable(bool inMemory) : inMemory_(inMemory) {}
  ~CNcoaLinkSegmentedTable() override;

  // Opens the files named by the pattern with "%d" replaced by 1, 2, 3 ...:
  // the first must open (its error is returned otherwise), the first later
  // one that does not open ends the series. A pattern without "%d" opens
  // one file.
  CGenericError Open(const platform::CString& pattern) override;
  // Closes every segment; the error of the last segment that failed to close.
  CGenericError Close() override;
  bool IsBitSet(std::uint64_t offset, int bit) override;
  // Reads across segments; a segment that fails its read fails the whole
  // read with that segment's error.
  bool Read(std::uint64_t offset, std::uint64_t length, void* buffer) override;

  // The segments by the offset of their first byte.
  const std::map<std::uint64_t, std::shared_ptr<CNcoaLinkFlatTable>>& GetSegments() const { return segments_; }

 private:
  bool inMemory_;
  std::map<std::uint64_t, std::shared_ptr<CNcoaLinkFlatTable>> segments_;
};

}  // namespace NcoaLink
