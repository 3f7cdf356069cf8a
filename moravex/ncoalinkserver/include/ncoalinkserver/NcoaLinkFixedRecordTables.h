#pragma once
// Keyed tables over files of fixed-length records sorted by key, searched by
// binary search: business names read through the per-thread reader, and the
// LCD, alternate eleven-digit, left/right and daily delete tables read from
// a read-only mapping of their file. A partial last record is ignored.

#include <cstdint>
#include <memory>

#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaLinkDataAccessor.h"

namespace NcoaLink {

class CSharedMemorySegment;

// 48-byte records: an unsigned 64-bit key, then a 40-byte name.
class CNcoaLinkBusinessNameTable : public CNcoaLinkKeyedTable {
 public:
  CNcoaLinkBusinessNameTable() { SetStateDependent(true); }
  CGenericError Open(const platform::CString& path);
  CGenericError Close() override;
  // Appends every name stored under the key, in file order.
  bool FindAll(std::uint64_t key, CStringArray& out) override;
  bool Add(std::int32_t, const platform::CString&) override { return false; }
  bool Add(const platform::CString&, const platform::CString&) override { return false; }
  using CNcoaLinkKeyedTable::FindAll;

 private:
  CNcoaFastFile reader_;
  std::uint32_t count_ = 0;
};

// The records of a mapped file. A failed Open (type 8, the mapping's
// message) keeps what the table held.
class CNcoaLinkMappedRecordTable : public CNcoaLinkKeyedTable {
 public:
  explicit CNcoaLinkMappedRecordTable(std::uint32_t recordLength);
  ~CNcoaLinkMappedRecordTable() override;
  virtual CGenericError Open(const platform::CString& path);
  CGenericError Close() override;
  bool Add(std::int32_t, const platform::CString&) override { return false; }
  bool Add(const platform::CString&, const platform::CString&) override { return false; }

 protected:
  const std::uint8_t* Record(std::uint32_t index) const { return records_ + std::size_t{index} * recordLength_; }
  std::uint32_t Count() const { return count_; }
  // The index of the first record whose key is not less than the key, under
  // less(record, key); Count() when there is none.
  template <typename Less>
  std::uint32_t LowerBound(Less less) const {
    std::uint32_t first = 0;
    std::uint32_t length = count_;
    while (length > 0) {
      const std::uint32_t half = length / 2;
      if (less(Record(first + half))) {
        first += half + 1;
        length -= half + 1;
      } else {
        length = half;
      }
    }
    return first;
  }

 private:
  std::uint32_t recordLength_;
  std::unique_ptr<CSharedMemorySegment> segment_;
  const std::uint8_t* records_ = nullptr;
  std::uint32_t count_ = 0;
};

// 6-byte records: a signed 32-bit key, a signed 16-bit value (as text).
class CNcoaLinkLCDTable : public CNcoaLinkMappedRecordTable {
 public:
  CNcoaLinkLCDTable() : CNcoaLinkMappedRecordTable(6) {}
  bool Find(std::int32_t key, platform::CString& out) override;
  using CNcoaLinkKeyedTable::Find;
};

// 24-byte records: an 11-byte key text and an 11-byte value text.
class CNcoaLinkAlternateElevenTable : public CNcoaLinkMappedRecordTable {
 public:
  CNcoaLinkAlternateElevenTable() : CNcoaLinkMappedRecordTable(24) {}
  bool Find(const platform::CString& key, platform::CString& out) override;
  using CNcoaLinkKeyedTable::Find;
};

// 11-byte records: a nine-digit key and a one-character value.
class CNcoaLinkLeftRightTable : public CNcoaLinkMappedRecordTable {
 public:
  CNcoaLinkLeftRightTable() : CNcoaLinkMappedRecordTable(11) {}
  bool Find(std::int32_t key, platform::CString& out) override;
  using CNcoaLinkKeyedTable::Find;
};

// 12-byte records: an 8-byte raw key and a decimal number. A key whose
// number reaches the loaded data files' product number answers "FAILED".
class CNcoaLinkDailyDeleteTable : public CNcoaLinkMappedRecordTable {
 public:
  CNcoaLinkDailyDeleteTable() : CNcoaLinkMappedRecordTable(12) { SetStateDependent(true); }
  ~CNcoaLinkDailyDeleteTable() override;
  CGenericError Open(const platform::CString& path) override;
  CGenericError Close() override;
  bool Find(CEightByteKey key, platform::CString& out) override;
  using CNcoaLinkKeyedTable::Find;
};

}  // namespace NcoaLink
