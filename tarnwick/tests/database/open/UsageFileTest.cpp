/*
 * Checks how AmsDatabase reads and rewrites codir.cfg, the file of SCF lists and use counters.
 * UsageFile builds a raw image, a test puts it in the scope's work directory and sets the
 * partial-directory option before it constructs the database, and then looks at ScfList. The
 * writing tests call WriteUsageFile and read the result back at fixed offsets through ValueAt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "directory_fixture.h"
#include "lookup/lookup_options.h"
#include "testing/tempdir.h"

namespace {

using tarnwicktest::DirectoryScope;

// codir.cfg: count A, list A, count B, list B, then 1000 counters, all
// 32-bit little-endian.
std::vector<std::uint8_t> UsageFile(std::int32_t countA, const std::vector<std::int32_t>& listA, std::int32_t countB,
                                    const std::vector<std::int32_t>& listB,
                                    const std::vector<std::pair<int, std::uint32_t>>& counters) {
  // Zero-filled, so list slots and counters that a test leaves out read as 0.
  std::vector<std::uint8_t> block(kUsageBlockBytes);
  auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // The counts are taken as given, not from the list sizes, so a test can store a count that
  // disagrees with its list.
  put(0, static_cast<std::uint32_t>(countA));
  // List A has the eight slots from 4 to 35; a ninth entry would land on count B at 36.
  for (std::size_t i = 0; i < listA.size(); ++i) put(4 + 4 * i, static_cast<std::uint32_t>(listA[i]));
  put(36, static_cast<std::uint32_t>(countB));
  for (std::size_t i = 0; i < listB.size(); ++i) put(40 + 4 * i, static_cast<std::uint32_t>(listB[i]));
  // The SCF is the index: SCF 20 has its counter at 72 + 4 * 20 = 152.
  for (const auto& [scf, count] : counters) put(72 + 4 * scf, count);
  return block;
}

std::uint32_t ValueAt(const std::string& file, std::size_t at) {
  std::uint32_t value = 0;
  // Copies in the host's byte order, which matches the file on a little-endian machine; at + 4
  // must not pass the end of the file.
  std::memcpy(&value, file.data() + at, 4);
  return value;
}

TEST(UsageFileTest, TheScfListTakesListAThenTheRestOfListB) {
  DirectoryScope scope;
  lookupOptions.Set(Option::kPartialDirectory, 1);
  scope.Work().WriteFile("codir.cfg", UsageFile(2, {101, 102}, 4, {0, 0, 203, 204}, {}));
  AmsDatabase database(nullptr);
  EXPECT_EQ(database.ScfList(), (std::vector<std::int32_t>{101, 102, 203, 204}));
}

TEST(UsageFileTest, CountsAboveEightAreCutAndForeignNumbersDropped) {
  DirectoryScope scope;
  lookupOptions.Set(Option::kPartialDirectory, 1);
  // The count of 200 is cut to the eight slots, 1000 is dropped because counters exist for 0 to
  // 999 only, and the negative count B adds nothing.
  scope.Work().WriteFile("codir.cfg", UsageFile(200, {1, 2, 3, 4, 5, 6, 7, 1000}, -5, {}, {}));
  AmsDatabase database(nullptr);
  EXPECT_EQ(database.ScfList(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(UsageFileTest, WithoutThePartialDirectoryOptionNothingIsRead) {
  DirectoryScope scope;
  scope.Work().WriteFile("codir.cfg", UsageFile(1, {5}, 0, {}, {}));
  AmsDatabase database(nullptr);
  EXPECT_TRUE(database.ScfList().empty());
  EXPECT_EQ(database.UsageBlock(), nullptr);
}

TEST(UsageFileTest, WritingRanksTheBusiestScfsIntoListB) {
  DirectoryScope scope;
  lookupOptions.Set(Option::kPartialDirectory, 1);
  std::vector<std::pair<int, std::uint32_t>> counters = {{10, 5}, {20, 50}, {30, 7}};
  // Ten equal counters compete for the five slots left after SCFs 20, 30 and 10.
  for (int scf = 100; scf < 110; ++scf) counters.emplace_back(scf, 1);
  scope.Work().WriteFile("codir.cfg", UsageFile(1, {77}, 0, {}, counters));
  AmsDatabase database(nullptr);
  database.WriteUsageFile();
  const std::string file = testkit::ReadFile(scope.Work().Join("codir.cfg"));
  ASSERT_EQ(file.size(), kUsageBlockBytes);
  EXPECT_EQ(ValueAt(file, 0), 1u);
  EXPECT_EQ(ValueAt(file, 4), 77u);
  EXPECT_EQ(ValueAt(file, 36), 8u);
  EXPECT_EQ(ValueAt(file, 40), 20u);
  EXPECT_EQ(ValueAt(file, 44), 30u);
  EXPECT_EQ(ValueAt(file, 48), 10u);
  // Equal counters come in no set order: the rest of the list is five of
  // the ten SCFs used once.
  for (std::size_t at = 52; at < 72; at += 4) {
    EXPECT_GE(ValueAt(file, at), 100u);
    EXPECT_LT(ValueAt(file, at), 110u);
  }
  EXPECT_EQ(ValueAt(file, 72 + 4 * 20), 50u);
}

TEST(UsageFileTest, WritingWithoutUseListsNothingAndLargeCountersAreHalved) {
  DirectoryScope scope;
  lookupOptions.Set(Option::kPartialDirectory, 1);
  // No codir.cfg exists yet, so writing has to create it at full size.
  AmsDatabase idle(nullptr);
  idle.WriteUsageFile();
  std::string file = testkit::ReadFile(scope.Work().Join("codir.cfg"));
  ASSERT_EQ(file.size(), kUsageBlockBytes);
  EXPECT_EQ(ValueAt(file, 36), 0u);

  scope.Work().WriteFile("codir.cfg", UsageFile(0, {}, 0, {}, {{3, 0x40000000u}, {4, 9}}));
  AmsDatabase busy(nullptr);
  busy.WriteUsageFile();
  file = testkit::ReadFile(scope.Work().Join("codir.cfg"));
  EXPECT_EQ(ValueAt(file, 36), 2u);
  // One large counter halves the others too, rounding down: 9 becomes 4.
  EXPECT_EQ(ValueAt(file, 72 + 4 * 3), 0x20000000u);
  EXPECT_EQ(ValueAt(file, 72 + 4 * 4), 4u);
}

}  // namespace
