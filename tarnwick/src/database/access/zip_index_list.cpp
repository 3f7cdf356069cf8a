/*
 * Collects ZIP Codes in a list and turns them into a fixed array of reference pairs that readers
 * walk up to a closing pair. Append only touches the list, so Resolve has to run afterwards before
 * the pairs reflect new entries. Remove and the live-pair walks work on the array alone and leave
 * the list as it is. Clear empties both but keeps the list nodes for later appends.
 */
#include "database/access/zip_index_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "database/access/directory_access.h"

namespace {

// Where the entries of the street reference index begin, and their size.
constexpr std::size_t kStreetReferenceStart = 298;
constexpr std::size_t kStreetReferenceEntrySize = 34;
constexpr std::size_t kReferenceWordOffset = 12;
constexpr std::int32_t kMostZip = 99999;

}  // namespace

ZipIndexEntry& ZipIndexEntry::Init(std::int32_t zipCode, std::int32_t word) {
  zip = zipCode;
  referenceWord = word;
  flag = 0;
  return *this;
}

void ZipIndexEntry::ResolveOffset(const DirectoryAccess& database) {
  referenceWord = 0;
  if (zip < 0 || zip > kMostZip) return;
  const std::span<const std::uint8_t> index = database.StreetReferenceIndex();
  // ZIP 501 has its word at 298 + 34 * 501 + 12 = 17344.
  const std::size_t at =
      kStreetReferenceStart + kStreetReferenceEntrySize * static_cast<std::size_t>(zip) + kReferenceWordOffset;
  if (at + 4 > index.size()) return;
  referenceWord = static_cast<std::int32_t>(static_cast<std::uint32_t>(index[at]) << 24 |
                                            static_cast<std::uint32_t>(index[at + 1]) << 16 |
                                            static_cast<std::uint32_t>(index[at + 2]) << 8 | index[at + 3]);
}

ZipIndexList::ZipIndexList() { ClearPairs(); }

// Only the pairs written since the last clear are cleared: the rest are
// {0, 0} already.
void ZipIndexList::ClearPairs() {
  std::fill_n(pairs_.begin(), pairsWritten_, ZipReferencePair{0, 0});
  pairs_[0].zip = -1;
  // One, not zero: the first place now holds the closing -1 and must be wiped by the next clear.
  pairsWritten_ = 1;
}

// An entry takes a node a clear kept, when there is one: moved over whole,
// as a new node would be, it leaves every iterator into the entries valid.
bool ZipIndexList::Append(const ZipIndexEntry& entry) {
  if (spare_.empty()) {
    entries_.push_back(entry);
  } else {
    entries_.splice(entries_.end(), spare_, spare_.begin());
    // Overwrites the whole entry, so nothing of the node's earlier ZIP Code, word or flag
    // survives.
    entries_.back() = entry;
  }
  return true;
}

ZipIndexEntry* ZipIndexList::Find(std::int32_t zip) {
  for (ZipIndexEntry& entry : entries_) {
    if (entry.zip == zip) return &entry;
  }
  return nullptr;
}

void ZipIndexList::Clear() {
  spare_.splice(spare_.end(), entries_);
  ClearPairs();
  resolvedCount_ = 0;
}

ZipReferencePair* ZipIndexList::Remove(std::int32_t zip) {
  if (resolvedCount_ <= 0) return pairs_.data();
  for (std::int32_t i = 0; i < resolvedCount_; ++i) {
    if (pairs_[static_cast<std::size_t>(i)].zip != zip) continue;
    // A word of 0 makes the live walks skip this pair yet go on to those behind it; a ZIP Code of
    // -1 would end them here.
    pairs_[static_cast<std::size_t>(i)].referenceWord = 0;
    --resolvedCount_;
    return &pairs_[static_cast<std::size_t>(i)];
  }
  return &pairs_[static_cast<std::size_t>(resolvedCount_)];
}

ZipIndexList& ZipIndexList::Resolve(const DirectoryAccess& database) {
  resolvedCount_ = 0;
  // Stops at 511 pairs so that the last of the 512 places is free for the closing pair.
  for (auto entry = entries_.begin(); entry != entries_.end() && resolvedCount_ < kPairCapacity - 1; ++entry) {
    entry->ResolveOffset(database);
    if (entry->referenceWord == 0) continue;
    pairs_[static_cast<std::size_t>(resolvedCount_++)] = {entry->zip, entry->referenceWord};
  }
  pairs_[static_cast<std::size_t>(resolvedCount_)] = {-1, 0};
  // Kept as a high mark: if an earlier call wrote 10 pairs and this one 3, the mark stays 11 and
  // ClearPairs still wipes the older pairs.
  pairsWritten_ = std::max(pairsWritten_, static_cast<std::size_t>(resolvedCount_) + 1);
  return *this;
}

std::vector<ZipReferencePair> ZipIndexList::LivePairs() const {
  std::vector<ZipReferencePair> live;
  // The walk ends at the closing pair, not at resolvedCount_, which Remove lowers while the pairs
  // stay in place.
  ForEachLivePair([&](const ZipReferencePair& pair) { live.push_back(pair); });
  return live;
}

bool ZipIndexList::HasLivePair() const {
  bool any = false;
  ForEachLivePair([&](const ZipReferencePair&) { any = true; });
  return any;
}
