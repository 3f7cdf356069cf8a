#pragma once
// A list of ZIP Codes resolved against the street reference index: the
// codes in the order they were appended, and the (ZIP Code, reference word)
// pairs of those whose reference word is not 0, at most 511, closed by the
// pair (-1, 0).

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class DirectoryAccess;

struct ZipIndexEntry {
  ZipIndexEntry& Init(std::int32_t zipCode, std::int32_t word);
  // The ZIP Code's reference word: the big-endian word at offset 12 of its
  // entry of the street reference index; 0 when the index does not hold
  // the entry.
  void ResolveOffset(const DirectoryAccess& database);
  void SetFlag(std::uint8_t byte) { flag = byte; }
  std::int32_t Zip() const { return zip; }

  std::int32_t zip = 0;
  std::int32_t referenceWord = 0;
  std::uint8_t flag = 0;
};

struct ZipReferencePair {
  std::int32_t zip;
  std::int32_t referenceWord;
};

class ZipIndexList {
 public:
  static constexpr int kPairCapacity = 512;
  using Entries = std::list<ZipIndexEntry>;

  // No entries, no pairs, and a resolved count of -1 until the list is
  // resolved or cleared.
  ZipIndexList();

  bool Append(const ZipIndexEntry& entry);
  Entries::iterator Begin() { return entries_.begin(); }
  Entries::iterator End() { return entries_.end(); }
  bool Empty() const { return entries_.empty(); }
  // The first entry of the ZIP Code, or null.
  ZipIndexEntry* Find(std::int32_t zip);
  const ZipReferencePair* Pairs() const { return pairs_.data(); }
  std::int32_t ResolvedCount() const { return resolvedCount_; }
  // No entries, no pairs, a resolved count of 0.
  void Clear();
  // Clears the reference word of the ZIP Code's pair among the resolved
  // ones, leaving the pair where it is, and answers it; answers the place
  // after the searched pairs when the ZIP Code is not among them, and the
  // first pair when none is resolved.
  ZipReferencePair* Remove(std::int32_t zip);
  // Resolves the entries in order, keeping the pairs of the first 511 whose
  // reference word is not 0.
  ZipIndexList& Resolve(const DirectoryAccess& database);
  // The resolved pairs that Remove has not taken out, in order (Remove
  // leaves a taken pair in place with a reference word of 0).
  std::vector<ZipReferencePair> LivePairs() const;
  // Whether LivePairs holds a pair, without building the list.
  bool HasLivePair() const;
  // Calls take(pair) for each pair of LivePairs, in order.
  template <typename Take>
  void ForEachLivePair(Take take) const {
    for (const ZipReferencePair& pair : pairs_) {
      if (pair.zip == -1) break;
      if (pair.referenceWord != 0) take(pair);
    }
  }

 private:
  void ClearPairs();

  Entries entries_;
  // The nodes of cleared entries, taken again by later appends.
  Entries spare_;
  std::array<ZipReferencePair, kPairCapacity> pairs_{};
  // The pairs before this place may hold something other than {0, 0};
  // those from it on are all {0, 0}.
  std::size_t pairsWritten_ = 0;
  std::int32_t resolvedCount_ = -1;
};
