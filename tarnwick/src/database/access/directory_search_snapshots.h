#pragma once
// A diagnostic record of directory searches: copies of the search control,
// the query, the first 32 match records, the result counts and, for a
// search of street names over several ZIP Codes, the first 32 places of the
// order, packed one after another into one buffer of 1 MiB. At most 50
// snapshots are kept; later ones are dropped. The buffer exists only while
// a recorder does; a failed allocation leaves it without one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "addons/dirsearch/search_key.h"
#include "addons/dirsearch/search_results.h"

struct DirectorySearchQuery;

// One snapshot as it lies in the buffer.
struct DirectorySearchSnapshot {
  static constexpr int kMatches = 32;
  static constexpr int kOrder = 32;

  std::uint8_t keyCodes[dse::kKeyBytes]{};
  std::int32_t controlKind = 0;
  std::int32_t requestValue = 0;
  std::int32_t firstSpan = 0;
  std::int32_t endSpan = 0;
  std::int32_t spanCount = 0;
  std::int32_t optionalLimit = 0;
  std::int32_t optionalLimit2 = 0;
  std::int32_t keyLength = 0;
  std::int32_t queryKind = 0;
  std::int32_t callerValue = 0;
  std::int32_t zipCount = 0;
  std::int32_t matchCount = 0;
  DirectoryMatch matches[kMatches]{};
  std::int32_t orderCount = 0;
  std::int32_t order[kOrder]{};
};

class DirectorySearchSnapshots {
 public:
  static constexpr std::size_t kBufferSize = 1048576;
  static constexpr int kMostSnapshots = 50;
  // The room a snapshot needs after the next free byte.
  static constexpr std::size_t kRoomNeeded = 46096;

  DirectorySearchSnapshots();

  // Appends a snapshot of the control and the query (its candidates and
  // the order, when given, of a several-ZIP street-name search); nothing
  // when 50 are held, the room is short or there is no buffer.
  void Add(const dse::DirectorySearchControl& control, const DirectorySearchQuery& query,
           std::span<const std::int32_t> order = {});
  // No snapshot held; the next is written at the start of the buffer.
  void Reset();
  int Count() const { return count_; }
  // Snapshot n (0 to Count() - 1), copied out of the buffer.
  DirectorySearchSnapshot At(int n) const;
  std::size_t NextFree() const { return nextFree_; }
  bool HasBuffer() const { return buffer_ != nullptr; }

 private:
  std::unique_ptr<std::uint8_t[]> buffer_;
  int count_ = 0;
  std::size_t nextFree_ = 0;
};
