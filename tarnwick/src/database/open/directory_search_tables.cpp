// The tables the open builds for the directory search: the first base
// entry of each section of the packed list at text 0 (OutBinIndex), and the
// state abbreviations as raw codes (NameCodeList); the state names and
// indexed texts as blocks the searches read; and the loaded common firm and
// street names that name lists refer to.
#include <cstdint>
#include <span>

#include "addons/dirsearch/name_lists.h"
#include "database/access/group_list_indexes.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "database/open/directory_hooks.h"

namespace {

// The image from the address to its end; empty when the address lies
// outside it.
std::span<const std::uint8_t> RestOf(const FileImage& image, const std::uint8_t* at) {
  const std::span<const std::uint8_t> whole = image.View();
  if (at == nullptr || whole.empty() || at < whole.data() || at >= whole.data() + whole.size()) return {};
  return whole.subspan(static_cast<std::size_t>(at - whole.data()));
}

}  // namespace

void BuildDirectorySearchTables() {
  // The name image placed anew: the indexes of the lists before it are stale.
  ReleaseGroupListIndexes();
  OutBinIndex.clear();
  NameCodeList.clear();
  const DirectorySections& s = directoryData.sections;
  if (!s.mapped) return;
  const std::span<const std::uint8_t> packed = RestOf(directoryData.outChr, GetIndexedTextEntry(0));
  if (!packed.empty()) dse::BuildSectionStartMap(OutBinIndex, packed);
  const std::span<const std::uint8_t> chr = directoryData.outChr.View();
  if (s.stateAbbreviations != 0 && s.stateAbbreviations < chr.size())
    dse::CollectGroupFirstNames(NameCodeList, chr.subspan(s.stateAbbreviations));
}

std::span<const std::uint8_t> IndexedTextBlock(std::int32_t n) {
  return RestOf(directoryData.outChr, GetIndexedTextEntry(n));
}

std::span<const std::uint8_t> StateNameBlockOfDirectory() {
  const DirectorySections& s = directoryData.sections;
  const std::span<const std::uint8_t> chr = directoryData.outChr.View();
  if (!s.mapped || s.stateAbbreviations == 0 || s.stateAbbreviations >= chr.size()) return {};
  return chr.subspan(s.stateAbbreviations);
}

namespace {

std::span<const std::uint8_t> LoadedCommonStreet(std::uint32_t n) {
  const std::vector<std::uint32_t>& ends = directoryData.commonStreetSlots;
  const std::span<const std::uint8_t> names = directoryData.commonStreetsBin.View();
  if (n >= ends.size()) return {};
  const std::uint32_t start = n == 0 ? 0 : ends[n - 1];
  if (ends[n] < start || ends[n] > names.size()) return {};
  return names.subspan(start, ends[n] - start);
}

}  // namespace

dse::SharedNameLists DirectorySharedNameLists() {
  dse::SharedNameLists shared;
  shared.firmNames = directoryData.commonFirmsBin.View();
  shared.firmGroupEnds = directoryData.commonFirmSlots;
  shared.commonStreet = &LoadedCommonStreet;
  return shared;
}
