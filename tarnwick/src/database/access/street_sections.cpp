/*
 * Works out where the street data of each hundred ZIP Codes starts and how long it runs. Starts
 * come from the reference index; lengths come from the distance to the next start in the same
 * file, so the starts have to be complete first. The results are then copied into the per-file
 * segment tables of the shared directory data.
 */
#include "database/access/street_sections.h"

#include <algorithm>

#include "database/access/directory_words.h"
#include "database/access/street_list_indexes.h"
#include "database/open/directory_data.h"

namespace {

constexpr std::int32_t kNoOffset = -1;

}  // namespace

void MapStreetSections(const std::function<std::uint64_t(int file)>& fileSize) {
  // Street data placed anew: the indexes of the lists before it are stale.
  ReleaseStreetListIndexes();
  DirectoryData& d = directoryData;
  d.firstOffsets.fill(kNoOffset);
  d.spans.fill(0);
  const auto references = d.strrefNdx.View();
  const bool little = LittleEndianDirectoryWords();
  // A group's first offset is that of its lowest ZIP Code with streets.
  for (std::int32_t group = 0; group <= kHighestStreetZip / 100; ++group) {
    for (std::int32_t zip = group * 100; zip < group * 100 + 100; ++zip) {
      const std::uint64_t entry = StreetReferenceAt(zip);
      if (directory_words::Read<4>(references, entry + 4, little) == 0) continue;
      d.firstOffsets[static_cast<std::size_t>(group)] =
          static_cast<std::int32_t>(directory_words::Read<4>(references, entry, little));
      break;
    }
  }
  for (int file = 0; file < kStreetDataFiles; ++file) {
    const auto size = static_cast<std::int64_t>(fileSize(file));
    std::int32_t previous = kNoOffset;
    for (int group = file * kStreetDataGroups; group < (file + 1) * kStreetDataGroups; ++group) {
      const auto g = static_cast<std::size_t>(group);
      if (d.firstOffsets[g] < 0) continue;
      // Groups without streets are skipped, so the length reaches to the next group that has some:
      // starts 0, none and 500 give the first a length of 500. Starts that run backwards give 0.
      if (previous >= 0)
        d.spans[static_cast<std::size_t>(previous)] = std::max(0, d.firstOffsets[g] - d.firstOffsets[static_cast<std::size_t>(previous)]);
      previous = group;
    }
    if (previous >= 0) {
      const auto p = static_cast<std::size_t>(previous);
      d.spans[p] = static_cast<std::int32_t>(std::max<std::int64_t>(size - d.firstOffsets[p], 0));
    }
    StreetDataFile& street = d.streetFiles[static_cast<std::size_t>(file)];
    for (int j = 0; j < kStreetDataGroups; ++j) {
      const auto g = static_cast<std::size_t>(file * kStreetDataGroups + j);
      // A group without streets becomes start 0 and size 0 here, so its size is what tells it
      // apart.
      street.segmentStart[static_cast<std::size_t>(j)] = std::max(d.firstOffsets[g], 0);
      street.segmentSize[static_cast<std::size_t>(j)] = d.spans[g];
    }
  }
}
