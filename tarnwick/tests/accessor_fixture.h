#pragma once
// The images of a directory written by testkit::DirectoryWriter, put in
// place as an open would leave them (sections mapped, the city-name index,
// segment map and word groups built, both block caches made), without
// opening: for the accessors' cases, which then run in the test process.

#include <cstring>
#include <map>
#include <string>

#include "database/open/state_city_name_index.h"
#include "database/open/word_lists.h"
#include "directory_fixture.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace tarnwicktest {

class WrittenImages : public DirectoryStateScope {
 public:
  // Options are set before the images are put in place, since the sections
  // read directory words by option position 3.
  explicit WrittenImages(const testkit::DirectoryDescription& d, std::initializer_list<Option> options = {},
                         int slots = 4) {
    for (const Option option : options) lookupOptions.Set(option, 1);
    Load(d, slots);
  }
  ~WrittenImages() { ReleaseStateCityIndexAndSegmentMap(); }

  // The written files, for cases that damage one and load again.
  std::map<std::string, testkit::ByteVector> files;

  void Load(const testkit::DirectoryDescription& d, int slots = 4) {
    ReleaseStateCityIndexAndSegmentMap();
    ResetDirectoryState();
    files = testkit::DirectoryWriter(d).Files();
    Place(d, slots);
  }
  void Place(const testkit::DirectoryDescription& d, int slots) {
    PlaceWrittenImages(files);
    DirectoryData& dd = directoryData;
    const testkit::ByteVector& common = files["str/commonstreets.ndx"];
    for (std::size_t at = 0; at + 3 <= common.size(); at += 3)
      dd.commonStreetSlots.push_back(common[at] | common[at + 1] << 8 | common[at + 2] << 16);
    dd.cycle = static_cast<std::int8_t>(d.cycle);
    dd.formatVersion = static_cast<std::int8_t>(d.format);
    dd.newFormat = d.cycle >= 4;
    AmsDatabase::MapDirectorySections();
    BuildStateCityIndexAndSegmentMap();
    MakeBlockCacheSlots(slots);
    MakeBlockCacheLocks();
    AmsDatabase engine(nullptr);
    AllocateBlockCaches(engine.ScfList());
  }
};

}  // namespace tarnwicktest
