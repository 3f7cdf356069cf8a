// The ZIP-block table of the binary-match workspace: adding ZIP Codes and
// block lists, and collecting the ZIP Codes of the input's last line in
// which rural routes are to be looked for.

#include <algorithm>
#include <cstdint>
#include <span>

#include "control/line_kind/line_kind_stage.h"
#include "control/zip_block_table.h"
#include "database/access/box_entries.h"
#include "database/access/directory_accessors.h"
#include "database/access/packed_code.h"
#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "street/binary/binary_match_workspace.h"

namespace {

constexpr int kRouteSegmentLists = 10;

// The bytes of out.bin from the block on: a list read from the directory
// never runs past the image.
std::span<const std::uint8_t> OutBinFrom(const std::uint8_t* block) {
  const std::span<const std::uint8_t> image = directoryData.outBin.View();
  if (block == nullptr || image.empty() || block < image.data() || block >= image.data() + image.size()) return {};
  return image.subspan(static_cast<std::size_t>(block - image.data()));
}

// A direct answer (found > 0 without a list) adds its ZIP Code; a list is
// merged. 1, 0 when the table is full, -1 on a directory failure.
int MergeAnswer(ZipBlockTable& table, std::int32_t found, const std::uint8_t* list) {
  if (found < 0) return -1;
  if (list == nullptr) return found > 0 ? table.AddZip(found) : 1;
  const std::span<const std::uint8_t> blocks = OutBinFrom(list);
  if (blocks.empty()) return -1;
  return table.MergeList(blocks);
}

// The segment lists of a city (at most ten, up to the first direct answer):
// the index at which the reading stopped, or -1 on a failure or a full table.
int MergeCitySegments(ZipBlockTable& table, const RecordLocator& city) {
  int index = 0;
  for (; index < kRouteSegmentLists; ++index) {
    const std::uint8_t* list = nullptr;
    const std::int32_t found = GetCityZipGroup(city.CityEntry(), city.StateIndex(), &list, index, nullptr);
    if (found < 0) return -1;
    if (found > 0 || list == nullptr) break;
    if (MergeAnswer(table, 0, list) != 1) return -1;
  }
  return index;
}

// Keeps of each prefix only the ZIP Codes the rural-route index lists; a
// prefix without routes is dropped.
void RestrictToRouteScfs(ZipBlockTable& table) {
  table.KeepIndexedZips([](std::int32_t key, std::uint32_t& size) {
    return GetRuralRouteScfIndexEntry(key, nullptr, &size, nullptr);
  });
}

}  // namespace

int LineKindStage::AddZipBlockKey(std::int32_t zip) { return BinaryWorkspace().zipBlocks.AddZip(zip); }

int LineKindStage::MergeZipBlocks(std::span<const std::uint8_t> list) { return BinaryWorkspace().zipBlocks.MergeList(list); }

int LineKindStage::CollectLastLineZipBlocks(bool poBoxRules) {
  ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  table.Clear();
  const AFBUF& afbuf = Afbuf();
  if (afbuf.zip_city_count <= 0) {
    if (afbuf.city.CityEntry() >= 0) {
      const std::uint8_t* list = nullptr;
      const std::int32_t found =
          DirectoryImageAccessors::GetCityZipBlocks(afbuf.city.CityEntry(), afbuf.city.StateIndex(), &list);
      return MergeAnswer(table, found, list) == 1 ? 1 : 0;
    }
    return MergeCitySegments(table, afbuf.city) < 0 ? 0 : 1;
  }
  const int n = std::min(afbuf.zip_city_count, AFBUF::kZipCities);
  for (int i = 0; i < n; ++i) {
    const int stopped = MergeCitySegments(table, afbuf.zip_cities[static_cast<std::size_t>(i)]);
    if (stopped < 0) return 0;
    if (stopped != 1) continue;
    if (afbuf.zip_kind == 1 || afbuf.zip_kind == 2) break;
    if (poBoxRules && lookupOptions.Get(Option::kPartialDirectory) != 0) break;
  }
  return 1;
}

int LineKindStage::CollectRouteZipBlocks() {
  if (CollectLastLineZipBlocks(false) == 0) return 0;
  ZipBlockTable& table = BinaryWorkspace().zipBlocks;
  RestrictToRouteScfs(table);
  return 1;
}
