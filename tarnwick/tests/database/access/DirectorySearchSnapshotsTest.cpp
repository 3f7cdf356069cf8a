// The snapshot record of directory searches: what a snapshot keeps, the
// order only for several-ZIP street-name searches, and the limit of 50.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/access/directory_search_query.h"
#include "database/access/directory_search_snapshots.h"

namespace {

// Adds searches to a snapshot record and reads them back as fixed-size copies by index. A snapshot
// joins the search control, the query and the query's candidate list, and takes the order list
// only for kind 110. Matches and order are cut to 32 entries while the match count stays whole,
// and after 50 snapshots further ones are dropped.
TEST(DirectorySearchSnapshotsTest, SnapshotsKeepTheControlTheQueryAndTheFirst32Matches) {
  auto snapshots = std::make_unique<DirectorySearchSnapshots>();
  ASSERT_TRUE(snapshots->HasBuffer());
  EXPECT_EQ(snapshots->Count(), 0);
  dse::DirectorySearchControl control;
  control.keyCodes[0] = 20;
  control.kind = 110;
  control.optionalLimit = 2;
  std::vector<DirectoryMatch> room(40);
  for (int i = 0; i < 40; ++i) room[static_cast<std::size_t>(i)].directoryNumber = 15200 + i;
  DirectorySearchCandidateList list;
  list.candidates = room;
  list.count = 40;
  DirectorySearchQuery query;
  query.candidates = &list;
  query.keyLength = 7;
  query.kind = 110;
  query.zipCount = 3;
  std::vector<std::int32_t> order(40);
  // The order runs backwards from 39, so entry 31 is 39 - 31 = 8 and cannot be confused with its
  // own index.
  for (int i = 0; i < 40; ++i) order[static_cast<std::size_t>(i)] = 39 - i;
  snapshots->Add(control, query, order);
  control.kind = 102;
  query.kind = 102;
  snapshots->Add(control, query, order);
  ASSERT_EQ(snapshots->Count(), 2);
  const DirectorySearchSnapshot first = snapshots->At(0);
  EXPECT_EQ(first.keyCodes[0], 20);
  EXPECT_EQ(first.controlKind, 110);
  EXPECT_EQ(first.optionalLimit, 2);
  EXPECT_EQ(first.keyLength, 7);
  EXPECT_EQ(first.zipCount, 3);
  EXPECT_EQ(first.matchCount, 40);
  // The matches are numbered from 15200, so 15231 is the 32nd and last one kept, although
  // matchCount still says 40.
  EXPECT_EQ(first.matches[31].directoryNumber, 15231);
  EXPECT_EQ(first.orderCount, 32);
  EXPECT_EQ(first.order[0], 39);
  EXPECT_EQ(first.order[31], 8);
  // Another kind keeps no order.
  EXPECT_EQ(snapshots->At(1).orderCount, 0);
  EXPECT_EQ(snapshots->At(1).order[0], 0);
  EXPECT_EQ(snapshots->NextFree(), 2 * sizeof(DirectorySearchSnapshot));
}

TEST(DirectorySearchSnapshotsTest, TheFiftyFirstSnapshotIsNotStored) {
  auto snapshots = std::make_unique<DirectorySearchSnapshots>();
  dse::DirectorySearchControl control;
  DirectorySearchQuery query;
  for (int i = 0; i < 51; ++i) {
    // The key length serves as a serial number: the 50th snapshot carries 49, and the 51st would
    // carry 50.
    query.keyLength = i;
    snapshots->Add(control, query);
  }
  EXPECT_EQ(snapshots->Count(), 50);
  EXPECT_EQ(snapshots->At(49).keyLength, 49);
  EXPECT_EQ(snapshots->NextFree(), 50 * sizeof(DirectorySearchSnapshot));
  // Reading one past the last stored snapshot gives an empty one, not the 50 of the dropped
  // search.
  EXPECT_EQ(snapshots->At(50).keyLength, 0);
}

}  // namespace
