#pragma once
// Maps from word sequences to ids (the string table's "MWRD" and "URB "
// maps), sorted once after loading so that every lookup is a binary search.
//
// Serialised form (little-endian): a signed 32-bit entry count, then per
// entry a signed 32-bit id, a signed 32-bit word count n and n signed 32-bit
// normalised-string ids.

#include <cstdint>
#include <deque>

#include "datafiles/NormStringKey.h"
#include "filehandling/OstrelCacheFile.h"

namespace AddressMatching::DataFiles {

// One entry: a word sequence and its id.
class CNormStringToId {
 public:
  CNormStringToId() = default;
  CNormStringToId(const CNormStringKeyList& list, std::int32_t entryId) : keys(list), id(entryId) {}
  virtual ~CNormStringToId() = default;
  CNormStringToId(const CNormStringToId&) = default;
  CNormStringToId& operator=(const CNormStringToId&) = default;

  CNormStringKeyList keys;
  std::int32_t id = -1;
};

class CNormStringKeyListMap {
 public:
  CNormStringKeyListMap() = default;
  virtual ~CNormStringKeyListMap() = default;

  // Appends an entry; a list that sorts before the last entry's (by ids)
  // marks the map unsorted.
  void Add(const CNormStringKeyList& list, std::int32_t id);
  void Clear();
  // The id of an entry whose list has the same ids (forms are ignored);
  // -1 and false when there is none.
  bool FindId(const CNormStringKeyList& list, std::int32_t& id) const;
  // Reads one serialised map from the file's position; the map must end by
  // end (a file offset). A map that does not fit raises the corrupt-file
  // error (type 2, code 0x8004040E) and leaves the map empty; the file's
  // errors pass on.
  void Load(FileHandling::COstrelCacheFile& file, std::uint64_t end);

  bool IsSorted() const { return sorted_ != 0; }
  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetLongest() const { return longest_; }
  const std::deque<CNormStringToId>& GetEntries() const { return entries_; }

 private:
  std::int32_t longest_ = 0;
  std::deque<CNormStringToId> entries_;
  std::uint8_t sorted_ = 1;
};

}  // namespace AddressMatching::DataFiles
