#pragma once
// The position of every city's entry in its state's city-name block of
// out.chr, built once per load, so that city n of a state is found without
// walking the block. An entry pointer addresses the entry's first byte (the
// block's marker for city 0, the closing zero of the previous name for the
// others); the name starts one byte after it.
//
// Built by the loader, read by every lookup afterwards: nothing changes it
// after the build, and a state or city without an entry answers none
// without touching the map.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct CityNameEntryRef {
  const std::uint8_t* entry = nullptr;
  std::int32_t position = 0;
};

class StateCityNameIndex {
 public:
  using EntryList = std::vector<const std::uint8_t*>;

  // Builds the index from the loaded images.
  StateCityNameIndex();

  // The state's list; an empty one for a state without a list.
  const EntryList& ListFor(std::int32_t state) const;
  // Entry n of the state, or null.
  const std::uint8_t* Entry(std::int32_t state, std::int32_t city) const;
  // False when a block broke the marker rule, held an empty name or a
  // piece longer than 127 bytes, did not end with its marker after its
  // count of names, or ran out before it.
  bool Complete() const { return complete_; }

 private:
  void Build();
  // False when the walk must stop.
  bool BuildState(std::int32_t state);

  std::map<std::int32_t, EntryList> map_;
  bool complete_ = false;
};

// The index of the open directory, made by the loader; null otherwise.
extern std::unique_ptr<StateCityNameIndex> stateCityNameIndex;

// Segment value -> the first ZIP block of the first segment with it.
using SegmentMap = std::map<std::int32_t, const std::uint8_t*>;
extern SegmentMap segmentMap;
void BuildSegmentMap();

// The loader's step: the city-name index, the segment map and the
// word-list group map; the release empties them.
void BuildStateCityIndexAndSegmentMap();
void ReleaseStateCityIndexAndSegmentMap();
