/*
 * Walks the city-name blocks of out.chr once per load and keeps a pointer to each entry, then maps
 * segment values to ZIP blocks. The loader's step builds the index and the segment map, then calls
 * for the word group map and the record layout; the images must be loaded before it. The stored
 * pointers address image bytes they do not own, so they must not be used once the images are gone.
 */
#include "database/open/state_city_name_index.h"

#include "database/access/directory_accessors.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"

std::unique_ptr<StateCityNameIndex> stateCityNameIndex;
SegmentMap segmentMap;

namespace {

constexpr std::uint8_t kMarkerA = 0x80;
constexpr std::uint8_t kMarkerB = 0xC0;
// A piece of a name holds at most 127 bytes: its length byte is below the
// markers.
constexpr std::uint8_t kLongestPiece = 127;
// A city owns at most one byte's count of groups.
constexpr std::int32_t kMostCityGroups = 256;

bool IsNameBlockMarker(std::uint8_t b) { return b == kMarkerA || b == kMarkerB; }

}  // namespace

StateCityNameIndex::StateCityNameIndex() { Build(); }

const StateCityNameIndex::EntryList& StateCityNameIndex::ListFor(std::int32_t state) const {
  // Static, so the returned reference outlives the call; using find keeps a lookup from inserting
  // a state.
  static const EntryList kNone;
  const auto found = map_.find(state);
  return found == map_.end() ? kNone : found->second;
}

const std::uint8_t* StateCityNameIndex::Entry(std::int32_t state, std::int32_t city) const {
  const EntryList& list = ListFor(state);
  if (city < 0 || static_cast<std::size_t>(city) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(city)];
}

void StateCityNameIndex::Build() {
  complete_ = false;
  const std::int32_t states = DirectoryImageAccessors::GetStateCount();
  for (std::int32_t s = 0; s < states; ++s) {
    // The first bad block ends the build: earlier states keep their lists, later ones get none and
    // complete_ stays false.
    if (!BuildState(s)) return;
  }
  complete_ = true;
}

bool StateCityNameIndex::BuildState(std::int32_t state) {
  const std::int32_t n = GetCityCount(state);
  if (n == 0) return true;
  const std::uint8_t* q = DirectoryImageAccessors::GetStateCityBlock(state);
  if (q == nullptr) return true;
  EntryList& list = map_[state];
  // Entries start as null, so cities the walk did not reach answer null.
  list.assign(static_cast<std::size_t>(n), nullptr);
  const FileImage& chr = directoryData.outChr;
  const std::size_t available = chr.size - static_cast<std::size_t>(q - chr.bytes.get());
  if (!IsNameBlockMarker(q[0])) return false;
  // Each of the state's names: one piece at least (a length of 1 to 127 and
  // its bytes), then the closing zero; the block's marker follows the last.
  std::size_t p = 1;
  for (std::int32_t i = 0; i < n; ++i) {
    // With the bytes 80 03 A B C 00 02, city 0 gets offset 0, the marker, and city 1 gets offset
    // 5, the zero that closes ABC.
    list[static_cast<std::size_t>(i)] = q + p - 1;
    if (p >= available || q[p] == 0) return false;
    while (q[p] != 0) {
      // A marker met here, before the count of names is reached, is also above 127 and fails.
      if (q[p] > kLongestPiece) return false;
      p += 1 + std::size_t{q[p]};
      if (p >= available) return false;
    }
    ++p;
  }
  return p < available && IsNameBlockMarker(q[p]);
}

void BuildSegmentMap() {
  segmentMap.clear();
  const std::int32_t states = DirectoryImageAccessors::GetStateCount();
  for (std::int32_t s = 0; s < states; ++s) {
    const std::int32_t cities = GetCityCount(s);
    for (std::int32_t c = 0; c < cities; ++c) {
      const std::uint8_t* block = nullptr;
      std::int32_t value = 0;
      // A non-zero return ends the city's groups. emplace leaves an existing value alone, so the
      // lowest state, then city, then group keeps the segment.
      for (std::int32_t j = 0; j < kMostCityGroups && GetCityZipGroup(c, s, &block, j, &value) == 0; ++j)
        segmentMap.emplace(value, block);
    }
  }
}

void BuildStateCityIndexAndSegmentMap() {
  stateCityNameIndex = std::make_unique<StateCityNameIndex>();
  BuildSegmentMap();
  BuildWordGroupMap();
  SetRecordLayoutByFormat();
}

void ReleaseStateCityIndexAndSegmentMap() {
  stateCityNameIndex.reset();
  segmentMap.clear();
  WordGroupMap.clear();
}
