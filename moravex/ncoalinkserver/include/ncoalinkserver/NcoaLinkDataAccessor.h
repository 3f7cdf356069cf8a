#pragma once
// The root of every NCOALink table and the two ways tables are asked
// questions: keyed tables (texts stored under a key) and flat tables (one
// long byte array asked for bits and byte ranges).
//
// Tables are constructed, labelled by the data manager (id, name, flags),
// opened, queried any number of times (from any number of threads), closed
// and destroyed. They take no locks; loading and closing are serialised by
// their owner.

#include <array>
#include <cstdint>
#include <vector>

#include "errorhandling/GenericError.h"
#include "platform/cstring.h"

namespace NcoaLink {

using ErrorHandling::CGenericError;
using CStringArray = std::vector<platform::CString>;
// The raw key of the daily delete records.
using CEightByteKey = std::array<std::uint8_t, 8>;

class CNcoaLinkDataAccessor {
 public:
  CNcoaLinkDataAccessor() = default;
  CNcoaLinkDataAccessor(const CNcoaLinkDataAccessor&) = delete;
  CNcoaLinkDataAccessor& operator=(const CNcoaLinkDataAccessor&) = delete;
  virtual ~CNcoaLinkDataAccessor() = default;

  // Releases the loaded data; the table can be opened again.
  virtual CGenericError Close() { return CGenericError::NoError(); }

  std::int32_t GetTableId() const { return tableId_; }
  void SetTableId(std::int32_t id) { tableId_ = id; }
  std::uint64_t GetSize() const { return size_; }
  void SetSize(std::uint64_t size) { size_ = size; }
  platform::CString GetName() const { return name_; }
  void SetName(const platform::CString& name) { name_ = name; }
  // Reused from the cache only for a request with the same name.
  bool IsPathSpecific() const { return pathSpecific_; }
  void SetPathSpecific(bool value) { pathSpecific_ = value; }
  // Holds state (an open reader) that must be released when it is freed.
  bool IsStateDependent() const { return stateDependent_; }
  void SetStateDependent(bool value) { stateDependent_ = value; }

  // Why the last bool-reporting read or bit test answered false. Written
  // without synchronisation: concurrent failing reads may overwrite it.
  const CGenericError& GetLastError() const { return lastError_; }

 protected:
  void SetLastError(const CGenericError& error) { lastError_ = error; }

 private:
  CGenericError lastError_;
  std::int32_t tableId_ = 0;
  std::uint64_t size_ = 0;
  platform::CString name_;
  bool pathSpecific_ = false;
  bool stateDependent_ = false;
};

// A table that answers which texts are stored under a key. Every lookup
// answers true when the table supports that kind of question (an absent key
// is an answer) and false, leaving the output as it was, when it does not.
class CNcoaLinkKeyedTable : public CNcoaLinkDataAccessor {
 public:
  virtual bool FindAll(std::uint64_t /*key*/, CStringArray& /*out*/) { return false; }
  virtual bool FindAll(std::int32_t /*key*/, CStringArray& /*out*/) { return false; }
  virtual bool FindAll(const platform::CString& /*key*/, CStringArray& /*out*/) { return false; }
  virtual bool Find(const platform::CString& /*key*/, platform::CString& /*out*/) { return false; }
  virtual bool Find(std::int32_t /*key*/, platform::CString& /*out*/) { return false; }
  virtual bool Find(CEightByteKey /*key*/, platform::CString& /*out*/) { return false; }
  virtual bool Contains(const platform::CString& /*key*/) { return false; }
  // Only the key map takes entries; every other table answers false.
  virtual bool Add(std::int32_t key, const platform::CString& value) = 0;
  virtual bool Add(const platform::CString& key, const platform::CString& value) = 0;
};

// A table that is one byte array of GetSize() bytes.
class CNcoaLinkFlatTable : public CNcoaLinkDataAccessor {
 public:
  // Loads the table and sets the size to the number of data bytes.
  virtual CGenericError Open(const platform::CString& path) = 0;
  // Whether bit `bit` (0 the most significant) of the byte at the offset is
  // set. A bit outside 0 to 7 or an offset at or past the size answers false
  // with the reason in the last error; nothing outside the data is read.
  virtual bool IsBitSet(std::uint64_t offset, int bit) = 0;
  // Copies length bytes from the offset; false (last error set) when the
  // range does not lie inside the table.
  virtual bool Read(std::uint64_t offset, std::uint64_t length, void* buffer) = 0;

 protected:
  // Type 7 "Attempted to read beyond table boundary.", stored as the last
  // error; returns false for the caller to answer.
  bool RefuseOutsideRange();
  // Whether a bit test at offset of the bit lies inside the table; stores
  // the refusal otherwise.
  bool IsBitInRange(std::uint64_t offset, int bit);
};

}  // namespace NcoaLink
