// The directory search of a military line's street names: the line's span
// from its start as one key, searched in the input ZIP Code's names list or
// over the ZIP Codes that the city of the last line has under the input's
// three-digit prefix.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "control/line_kind/military_line_search.h"
#include "control/zip_block_table.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr int kMilitarySearchKind = 110;
constexpr int kMilitarySearchRoom = 32;
constexpr int kMilitarySecondSelector = 2;
constexpr int kMilitaryMoreReadings = 3;
constexpr std::uint8_t kMilitaryBlankCode = 28;
constexpr std::int32_t kMilitaryNoScfKind = 15;
constexpr std::int32_t kMilitaryLowStateBytes = 3;
constexpr std::int32_t kMilitaryListFull = 255;
constexpr std::int32_t kMilitaryCrowdedList = 32;
constexpr std::int32_t kMilitaryCrowdedKept = 16;
constexpr std::int32_t kMilitarySearchLimit = 9;

// The bytes of out.bin from the block on, or nothing outside the image.
std::span<const std::uint8_t> MilitaryOutBinFrom(const std::uint8_t* block) {
  const std::span<const std::uint8_t> image = directoryData.outBin.View();
  if (block == nullptr || image.empty() || block < image.data() || block >= image.data() + image.size()) return {};
  return image.subspan(static_cast<std::size_t>(block - image.data()));
}

// The state byte of the prefix's information area that the last line's
// city names, else the last one below 3 met; -1 without any.
std::int32_t MilitaryPrefixValue(std::int32_t prefix, std::int32_t cityState) {
  std::int32_t kind = DirectoryImageAccessors::GetScfInfoCount(prefix);
  if (kind == kMilitaryNoScfKind) kind = -1;
  const std::int32_t offset = DirectoryImageAccessors::GetScfInfoOffset(prefix);
  std::int32_t chosen = -1;
  for (std::int32_t i = 0; i < kind; ++i) {
    const std::int32_t b = DirectoryImageAccessors::GetScfInfoByte(offset, i);
    if (b == cityState) return b;
    if (b >= 0 && b < kMilitaryLowStateBytes) chosen = b;
  }
  return chosen;
}

// The key of the span: the packed text from start to the group's last
// position, the last position's further readings counted (at most three),
// a leading blank left out. False for an empty span.
bool MilitaryKey(const InputTextTable& table, int start, int last, const std::uint8_t*& key, std::int32_t& length) {
  if (start < 0 || last < start || last >= table.positionCount || last >= kInputTextSize) return false;
  const int first = table.PositionEntry(start)->packedIndex;
  const int end = table.PositionEntry(last)->packedIndex;
  if (first < 0 || end < first || end >= kInputTextSize) return false;
  int keyEnd = end;
  if ((table.packedText[static_cast<std::size_t>(end)] & kReadingOpens) != 0) {
    for (int more = 1; more <= kMilitaryMoreReadings && end + more < kInputTextSize; ++more) {
      keyEnd = end + more;
      if ((table.packedText[static_cast<std::size_t>(keyEnd)] & kReadingCloses) != 0) break;
    }
  }
  int keyStart = first;
  if (table.packedText[static_cast<std::size_t>(keyStart)] == kMilitaryBlankCode && keyStart < keyEnd) ++keyStart;
  key = &table.packedText[static_cast<std::size_t>(keyStart)];
  length = keyEnd - keyStart + 1;
  return true;
}

// One city's ZIP blocks merged into the table: 1, or -1 when the city has
// none or its list cannot be read.
int MilitaryCityBlocks(ZipBlockTable& blocks, std::int32_t city, std::int32_t state) {
  const std::uint8_t* list = nullptr;
  const std::int32_t found = DirectoryImageAccessors::GetCityZipBlocks(city, state, &list);
  if (found < 0) return -1;
  if (list == nullptr) return found > 0 ? blocks.AddZip(found) : 1;
  const std::span<const std::uint8_t> chain = MilitaryOutBinFrom(list);
  return chain.empty() ? -1 : blocks.MergeList(chain);
}

// The ZIP blocks the prefix search runs over: those of the last line's
// city, or, when the last line names no city record (a military post
// written without its ZIP Code), those of every city of the state.
int MilitaryPrefixBlocks(ZipBlockTable& blocks, std::int32_t city, std::int32_t state) {
  if (state < 0) return -1;
  if (city >= 0) return MilitaryCityBlocks(blocks, city, state);
  const std::int32_t cities = GetCityCount(state);
  int merged = -1;
  for (std::int32_t c = 0; c < cities; ++c) {
    if (MilitaryCityBlocks(blocks, c, state) >= 0) merged = 1;
  }
  return merged;
}

}  // namespace

std::int8_t MilitaryLineSearch::SearchMilitaryStreetNames(StreetMatchWorkspace& ws, int start, bool prefix) {
  const InputTextTable& table = TextTable();
  if (ws.group == nullptr) return static_cast<std::int8_t>(ws.stepResult = -10);
  const ::WordGroup& group = *ws.group;
  const int last = group.words[0].first + group.charCount - 2;
  const std::uint8_t* key = nullptr;
  std::int32_t keyLength = 0;
  if (last < start || !MilitaryKey(table, start, last, key, keyLength)) return static_cast<std::int8_t>(ws.stepResult = -10);

  ws.nameSearch.ResetOrder();
  DirectorySearchQuery& query = ws.nameQuery;
  query = DirectorySearchQuery();
  query.kind = kMilitarySearchKind;
  query.secondSelector = kMilitarySecondSelector;
  query.earlyExit = 1;
  const AFBUF& afbuf = Afbuf();
  ws.nameZips.clear();
  if (prefix) {
    const std::int32_t value = afbuf.zip != 0 ? MilitaryPrefixValue(afbuf.zip / 100, afbuf.city.StateIndex())
                                              : (afbuf.city.StateIndex() & 0xFF);
    ZipBlockTable& blocks = BinaryWorkspace().zipBlocks;
    blocks.Clear();
    if (MilitaryPrefixBlocks(blocks, afbuf.city.CityEntry(), value) < 0) return static_cast<std::int8_t>(ws.stepResult = -1);
    ZipIndexList& zips = Bfbuf().zip_list_a;
    zips.Clear();
    ZipIndexEntry entry;
    for (const std::int32_t zip : blocks.Zips()) zips.Append(entry.Init(zip, 0));
    zips.Resolve(LoadedDirectory());
    if (zips.ResolvedCount() <= 0) return static_cast<std::int8_t>(ws.stepResult = -1);
    for (int z = 0; z < zips.ResolvedCount(); ++z) ws.nameZips.push_back({zips.Pairs()[z].zip, 1});
    ws.zipListFlag = 1;
  } else {
    if (Database().GetZipStreetNames(afbuf.zip, false, false) == nullptr) {
      ws.stepResult = -1;
      return -13;
    }
    ZipIndexList one;
    ZipIndexEntry entry;
    one.Append(entry.Init(afbuf.zip, 0));
    one.Resolve(LoadedDirectory());
    if (one.ResolvedCount() <= 0) return -11;
    ws.nameZips.push_back({one.Pairs()[0].zip, 1});
    ws.zipListFlag = 0;
  }
  ws.AimNameSearch();
  query.key = key;
  query.keyLength = keyLength;
  ++ws.stepSearches;
  ++ws.lineSearches;
  // The names lists are street lists; the query sets no optional limits.
  const std::int32_t result = SearchStep().Run(query, kMilitarySearchRoom, true, false, 1, nullptr);
  ws.lastSearchCode = result;
  if (result != 0) return result == kMilitarySearchLimit ? -6 : -1;
  const std::int32_t count = ws.nameCandidates.count;
  ws.nameSearch.resultBlock.matchCount = std::clamp(count, 0, ws.nameSearch.capacity);
  if (!prefix) {
    ws.nameSearch.ResetOrder();
    return 0;
  }
  if ((count & 0xFF) == kMilitaryListFull) return -6;
  ws.nameSearch.SortByQuality();
  if (count >= kMilitaryCrowdedList) {
    const DirectoryMatch& best = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[0])];
    const DirectoryMatch& next = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[1])];
    if (best.score != next.score || best.idealScore != next.idealScore) ws.nameSearch.resultBlock.matchCount = kMilitaryCrowdedKept;
  }
  return 0;
}
