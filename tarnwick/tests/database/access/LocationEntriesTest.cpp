// The reverse index entries of a ZIP+4 from written location blocks of both
// sets, through the location reader in memory mode and on demand: small
// blocks scanned in order, blocks of ten or more bisected.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/directory_readers.h"
#include "database/access/location_entries.h"

namespace tarnwicktest {
namespace {

using testkit::ByteVector;

// ZIP+4 152011234: block 37112 and rest 0x1E2 in the newer set, block 152
// and rest 11234 in the older.
constexpr std::uint32_t kEntriesKey = 152011234;
constexpr std::uint32_t kNewerBlock = 37112, kNewerRest = 0x1E2;
constexpr std::uint32_t kOlderBlock = 152, kOlderRest = 11234;

// Entries of rests below, equal to and above the wanted one, the ordinal
// of each (its position) in the bits above the rest.
ByteVector LocationEntryBlock(std::size_t count, std::size_t firstEqual, std::size_t equal, bool older) {
  ByteVector bytes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t wanted = older ? kOlderRest : kNewerRest;
    const std::uint32_t rest = i < firstEqual ? wanted - 1 : i < firstEqual + equal ? wanted : wanted + 1;
    const std::uint32_t word = static_cast<std::uint32_t>(i) << (older ? 20 : 12) | rest;
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
    if (older) bytes.push_back(static_cast<std::uint8_t>(0x40 | i));
  }
  return bytes;
}

// The ordinals of the entries collected.
std::vector<std::uint32_t> EntryOrdinals(const LocationEntryList& list, bool older) {
  std::vector<std::uint32_t> ordinals;
  for (const LocationEntry& e : list) {
    ordinals.push_back(e.word >> (older ? 20 : 12));
    if (older) EXPECT_EQ(e.fifth, 0x40 | (e.word >> 20));
    else EXPECT_EQ(e.fifth, 0);
  }
  return ordinals;
}

TEST(LocationEntriesTest, SmallBlocksAreScannedAndLargerOnesBisected) {
  struct Case {
    std::size_t count, firstEqual, equal;
    std::vector<std::uint32_t> ordinals;
  };
  // Nine entries: in order. Ten and more: the middle one first, those after
  // it, then those before it, nearest first.
  const Case cases[] = {{9, 4, 3, {4, 5, 6}},       {10, 4, 3, {5, 6, 4}}, {12, 3, 5, {6, 7, 5, 4, 3}},
                        {12, 0, 0, {}},             {1, 0, 1, {0}},        {10, 9, 1, {9}},
                        {11, 0, 11, {5, 6, 7, 8, 9, 10, 4, 3, 2, 1, 0}}};
  for (const bool older : {false, true}) {
    for (const bool onDemand : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << older << onDemand << " " << c.count << " " << c.firstEqual);
        const DirectoryStateScope scope;
        testkit::DirectoryDescription d;
        d.format = older ? 4 : 6;
        d.locationBlocks = {{older ? kOlderBlock : kNewerBlock, LocationEntryBlock(c.count, c.firstEqual, c.equal, older)}};
        const std::string folder = scope.Work().Join("dir");
        const auto files = testkit::DirectoryWriter(d).Files();
        for (const auto& [name, bytes] : files)
          if (name.starts_with("str/rlu_")) scope.Work().WriteFile("dir/" + name, bytes);
        directoryData.oldLocation = older;
        directoryData.locationBin = ImageOf(files.at(older ? "str/rlu_loc.bin" : "str/rlu_plus4_loc.bin"));
        CreateLocationReader(folder, onDemand);
        LocationEntryList list = {{7, 7}};
        if (older) CollectLocationEntries(kEntriesKey, list); else CollectPlus4LocationEntries(kEntriesKey, list);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), (LocationEntry{7, 7}));
        list.erase(list.begin());
        EXPECT_EQ(EntryOrdinals(list, older), c.ordinals);
      }
    }
  }
}

TEST(LocationEntriesTest, WithoutTheReaderOrTheBlockNothingIsCollected) {
  const DirectoryStateScope scope;
  LocationEntryList list;
  CollectPlus4LocationEntries(kEntriesKey, list);
  CollectLocationEntries(kEntriesKey, list);
  EXPECT_TRUE(list.empty());
  testkit::DirectoryDescription d;
  d.locationBlocks = {{kNewerBlock, LocationEntryBlock(3, 0, 3, false)}};
  for (const auto& [name, bytes] : testkit::DirectoryWriter(d).Files())
    if (name.starts_with("str/rlu_")) scope.Work().WriteFile("dir/" + name, bytes);
  CreateLocationReader(scope.Work().Join("dir"), true);
  CollectPlus4LocationEntries(kEntriesKey + 4096, list);  // the next block is empty
  CollectPlus4LocationEntries(999999999, list);    // past the last block
  EXPECT_TRUE(list.empty());
  CollectPlus4LocationEntries(kEntriesKey, list);
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace tarnwicktest
