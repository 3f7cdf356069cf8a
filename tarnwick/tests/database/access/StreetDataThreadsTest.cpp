// Eight engines on eight threads reading street data on demand, as the
// lookups of eight interfaces do: through the shared street section reader
// (more sections than it caches), firm names through the one strfrm.chr
// stream, and the location entries of ZIP+4 codes through the shared
// location reader. Every thread gets the answers one thread alone gets.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "database/access/directory_readers.h"
#include "database/access/location_entries.h"
#include "database/open/ams_database.h"
#include "database/reverse/street_detail_cursor.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

constexpr int kStreetThreads = 8;
constexpr int kStreetRounds = 60;
constexpr int kStreetSections = 12;  // ZIP Codes 10000, 10100, ...

std::int32_t ThreadZip(int s) { return 10000 + 100 * s; }

// Each ZIP Code's firm carries its number; its streets have as many ranges
// as its section number plus one.
testkit::DirectoryDescription ThreadsDirectory() {
  testkit::DirectoryDescription d;
  for (int s = 0; s < kStreetSections; ++s) {
    testkit::StreetRecord record{};
    for (int r = 0; r <= s; ++r)
      record.ranges.push_back({.numbers = testkit::GrossNumbers0(0x100u * static_cast<std::uint32_t>(r + 1), 0x100u * static_cast<std::uint32_t>(r + 1) + 0x99),
                               .addOn = static_cast<std::uint16_t>(r), .flags = 0x30});
    record.ranges.push_back({.numbers = testkit::GrossNumbers0(0x900, 0x900), .frm = true,
                             .holdouts = {{.addOn = 1, .firm = true, .firmName = "FIRM" + std::to_string(ThreadZip(s))}}});
    testkit::DirectoryStreetBlock block;
    block.streets = {{{{"MAIN"}}, {record}}, {{{"OAK"}}, {record, record}}};
    d.zips.push_back({.zip = ThreadZip(s), .streets = testkit::DirectoryStreetData{.block = block}});
    // Block s of the newer set: two entries of rest s, one of rest s + 1.
    d.locationBlocks[static_cast<std::uint32_t>(s)] = {static_cast<std::uint8_t>(s), 0, 0, 0,
                                                       static_cast<std::uint8_t>(s), 0x10, 0, 0,
                                                       static_cast<std::uint8_t>(s + 1), 0, 0, 0};
  }
  return d;
}

std::size_t CursorItems(AmsDatabase& engine, std::int32_t zip) {
  StreetDetailCursor cursor(engine.ZipStreetData(zip));
  std::string name, pre, suffix, post;
  DetailItem item;
  std::size_t items = 0;
  while (cursor.Next(name, pre, suffix, post, item, false)) ++items;
  return items;
}

TEST(StreetDataThreadsTest, EightEnginesReadStreetDataFirmNamesAndLocationsOnDemand) {
  const testkit::DirectoryDescription d = ThreadsDirectory();
  const WrittenStreetData data(d, true, {Option::kFirmNamesStreamed});
  const LoadedWordTables tables;
  for (const auto& [name, bytes] : testkit::DirectoryWriter(d).Files())
    if (name.starts_with("str/rlu_plus4_loc")) data.Work().WriteFile("dir/" + name, bytes);
  CreateLocationReader(data.Work().Join("dir"), true);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kStreetThreads; ++t) {
    threads.emplace_back([&wrong, t] {
      AmsDatabase engine(nullptr);
      for (int round = 0; round < kStreetRounds; ++round) {
        const int s = (round * 5 + t * 3) % kStreetSections;
        // Three streets' records of s + 2 ranges each.
        if (CursorItems(engine, ThreadZip(s)) != 3u * static_cast<std::size_t>(s + 2)) ++wrong;
        char name[41] = {};
        engine.GetFirmNameText(0, name, 40);
        if (name != "FIRM" + std::to_string(ThreadZip(s))) ++wrong;
        engine.ReleaseStreetSections();
        LocationEntryList entries;
        CollectPlus4LocationEntries(static_cast<std::uint32_t>(s) << 12 | static_cast<std::uint32_t>(s), entries);
        if (entries.size() != 2) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(StreetReader()->FileReads(), static_cast<std::uint64_t>(kStreetSections));
}

}  // namespace
}  // namespace tarnwicktest
