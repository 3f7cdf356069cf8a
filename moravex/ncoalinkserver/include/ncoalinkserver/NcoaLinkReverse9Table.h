#pragma once
// The reverse-nine table (rv9.esd): for a 32-bit key, every record filed
// under it. The file is a plain sequence of 26-byte records sorted by key:
//   0   4  key, unsigned, most significant byte first
//   4   8  first packed value, unsigned, most significant byte first
//   12  8  second packed value
//   20  6  third packed value (48 bits)
// It is the hot path of the engine: the file is mapped read-only and searched
// in place, so lookups on any number of threads share its pages. The key of
// every 32nd record is kept in a small array that the search starts in, so
// that a lookup touches few of the file's pages.
//
// The order of the keys is what the search relies on: it is checked as the
// keys are sampled, and a file out of order answers every lookup with an
// error that names the file and the first record out of order.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ncoalinkserver/NcoaLinkDataAccessor.h"
#include "ncoalinkserver/SharedMemorySegment.h"

namespace NcoaLink {

// One record of a key, without the key.
struct CNcoaLinkReverse9Entry {
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::uint64_t third = 0;
};

class CNcoaLinkReverse9Table : public CNcoaLinkDataAccessor {
 public:
  static constexpr std::uint32_t kRecordLength = 26;

  // Opens the file (closing first when open) and marks the table
  // state-dependent, whatever the outcome. A missing file gives the reader's
  // type-2 error, a file that cannot be mapped type 8, a file that holds no
  // record or not a whole number of records type 7.
  CGenericError Open(const platform::CString& path);
  CGenericError Close() override;

  // Appends the records of the key in file order; an absent key appends
  // nothing. A table that is not open raises type 5 "File is not open.";
  // keys out of order give type 7.
  CGenericError Lookup(std::uint32_t key, std::deque<CNcoaLinkReverse9Entry>& out) const;

  std::uint32_t GetRecordCount() const { return recordCount_; }

 private:
  static constexpr std::uint32_t kSampleStride = 32;

  std::uint32_t KeyAt(std::uint32_t index) const;
  // Builds the sampled keys once, on the first lookup after an Open: the
  // reading touches every page of the file, which a table opened only to be
  // validated or held never needs. Notes the first record out of order.
  void SampleKeys() const;
  // The first record whose key is not below key.
  std::uint32_t LowerBound(std::uint32_t key) const;

  std::unique_ptr<CSharedMemorySegment> segment_;
  const std::uint8_t* records_ = nullptr;
  std::uint32_t recordCount_ = 0;
  // The keys of records 0, 32, 64 ..., once sampled.
  mutable std::vector<std::uint32_t> sampledKeys_;
  mutable std::atomic<bool> sampled_{false};
  mutable std::mutex sampling_;
  // The first record whose key is below the key before it, or recordCount_
  // when the records are in order; known once sampled.
  mutable std::uint32_t outOfOrderAt_ = 0;
  std::string path_;
  bool isOpen_ = false;
};

}  // namespace NcoaLink
