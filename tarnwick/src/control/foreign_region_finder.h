#pragma once
// Finders of a more specific foreign region: for a few region types, the
// word before a region name (in reading order) may name a region of a
// related type, a province before its country. A finder searches the
// directory's state and region names from the next word on, at most four
// words, and keeps the regions of the types it accepts.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "addons/dirsearch/search_results.h"

class DirectorySearchStep;
class IndexList;
class InputTextTable;

// A region a finder collected: its percentage, code and type, and the
// search's match.
struct RegionMatch {
  std::int32_t percentage = 0;
  std::int32_t code = 0;
  std::int32_t type = 0;
  DirectoryMatch match;
};

// Where a finder searches: the engine's search step, the parsed input, the
// state and region names, the query the searches go through, and the first
// state code that stands for a foreign region.
struct RegionSearch {
  DirectorySearchStep* step = nullptr;
  const InputTextTable* table = nullptr;
  std::span<const std::uint8_t> names;
  IndexList* query = nullptr;
  std::int32_t firstForeignCode = 0;
};

class ForeignRegionFinder {
 public:
  ForeignRegionFinder(const RegionSearch& search, int lowType, int highType);
  virtual ~ForeignRegionFinder() = default;

  // The finder for the region type: 1 Canada; 110, 120, 130, 140 and 160
  // the plain one; null for any other type (or when it could not be made).
  static std::unique_ptr<ForeignRegionFinder> Create(int regionType, const RegionSearch& search);

  // The code of the only region collected from start, else defaultCode.
  virtual std::int32_t FindOne(int start, std::int32_t defaultCode);
  // Collects the regions of the accepted types from the words after start.
  void Collect(int start, std::vector<RegionMatch>& out);
  // Where the collection searches when it moves on to the next word group,
  // from that group's first position.
  virtual int StartPosition(int position) const { return position; }

  int LowType() const { return lowType_; }
  int HighType() const { return highType_; }

 protected:
  RegionSearch search_;

 private:
  int lowType_;
  int highType_;
};

class CanadaRegionFinder final : public ForeignRegionFinder {
 public:
  explicit CanadaRegionFinder(const RegionSearch& search);
  // Skips code-like words (kinds 7 to 9: postal-code pieces) of the group.
  int StartPosition(int position) const override;
  // Picks between the first two regions collected: a sub-region when the
  // match allows it, else the clearly better one, else defaultCode.
  std::int32_t Choose(int start, std::int32_t defaultCode);
};
