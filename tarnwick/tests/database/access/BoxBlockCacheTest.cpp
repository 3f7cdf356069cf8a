// The PO Box and rural-route block caches, their finders and walkers, the
// whole-file readers and the entry helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "accessor_fixture.h"
#include "support/mail_processing_timeout.h"

namespace tarnwicktest {
namespace {

using testkit::ByteVector;
using testkit::DirectoryDescription;
using testkit::DirectoryPoBox;
using testkit::DirectoryZip;

// The entry count is what the tests read back to tell one group from another, so it differs
// between groups that a test compares.
DirectoryPoBox Box(std::size_t bodyBytes, std::uint16_t entries = 1) {
  DirectoryPoBox box;
  box.body = ByteVector(bodyBytes, 0x11);
  box.entries = entries;
  return box;
}

// SCF 152 holds three PO Box ZIP Codes, the first with three groups of
// bodies that are not multiples of four; SCFs 101 to 132 one each; 15201
// and 15210 rural routes.
DirectoryDescription Boxes(int format = 6) {
  DirectoryDescription d;
  d.format = format;
  d.cycle = 11;
  DirectoryPoBox first = Box(5, 3);
  // The count includes the first group, so three groups are this box and the two in moreGroups.
  // Their entry counts 3, 4 and 5 show which group was reached.
  first.groups = 3;
  first.moreGroups = {{ByteVector(7, 0x22), 4}, {ByteVector(2, 0x33), 5}};
  testkit::DirectoryRuralRoutes routes;
  routes.flag = true;
  // The first route holds two entries of different length: 12 34 01 00 announces a text and gives
  // it a zero length byte, while 56 78 00 has no text. The second entry therefore starts 4 bytes
  // after the first.
  routes.routes = {{true, 2, {0x12, 0x34, 0x01, 0x00, 0x56, 0x78, 0x00}}, {false, 1, {0x9A, 0xBC, 0x00}}};
  d.zips = {{.zip = 15201, .poBox = first, .routes = routes},
            {.zip = 15210, .poBox = Box(3, 2), .ruralRoute = ByteVector(21, 0)},
            {.zip = 15245, .poBox = Box(1, 9)}};
  // Each of these SCFs has the single ZIP Code scf * 100 + 1, such as 10101 for SCF 101, so a test
  // can work out the ZIP Code from the SCF. There are 32 of them, enough to overfill the small
  // caches.
  for (int scf = 101; scf <= 132; ++scf) d.zips.push_back({.zip = scf * 100 + 1, .poBox = Box(4)});
  return d;
}

// Returns -1 for a group that does not exist, which no written entry count can be mistaken for.
std::int32_t EntriesOf(AmsDatabase& db, std::int32_t group) {
  std::int32_t entries = -1;
  return db.GetPoBoxGroup(group, &entries) == nullptr ? -1 : entries;
}

// The last element of the slots is left out because it keeps the totals of the whole cache and not
// a block. A null result means that no slot has the SCF at the moment.
const BlockCacheSlot* SlotOf(std::int32_t scf) {
  for (std::size_t i = 0; i + 1 < blockCaches.poBox.slots.size(); ++i)
    if (blockCaches.poBox.slots[i].scf == static_cast<std::uint32_t>(scf)) return &blockCaches.poBox.slots[i];
  return nullptr;
}

TEST(BoxBlockCacheTest, TwoObjectsShareTheSlotOfOneScf) {
  const WrittenImages images(Boxes());
  AmsDatabase a(nullptr), b(nullptr);
  const std::uint8_t* block = a.LoadPoBoxBlock(152);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(b.LoadPoBoxBlock(152), block);
  EXPECT_EQ(SlotOf(152)->holders, 2u);
  // The request that loads a block is not counted as a use; only the hit by the second object is.
  // The load is counted in the totals instead.
  EXPECT_EQ(SlotOf(152)->uses, 1u);
  EXPECT_EQ(blockCaches.poBox.slots.back().uses, 1u);
  EXPECT_EQ(blockCaches.poBox.slots.back().loads, 1u);
  EXPECT_EQ(a.LoadPoBoxBlock(152), block);  // current: no lock, no count
  EXPECT_EQ(SlotOf(152)->holders, 2u);
  // Asking for another SCF gives up the hold on the block before it, so only the second object
  // still holds 152.
  ASSERT_NE(a.LoadPoBoxBlock(101), nullptr);
  EXPECT_EQ(SlotOf(152)->holders, 1u);
  EXPECT_FALSE(b.ReleaseCurrentBlocks());
  // A slot without holders keeps its block and its SCF, which is why it can still be looked up
  // here.
  EXPECT_EQ(SlotOf(152)->holders, 0u);
  EXPECT_EQ(b.CurrentPoBoxScf(), 0);
}

TEST(BoxBlockCacheTest, WithEverySlotHeldARequestGetsNothing) {
  const WrittenImages images(Boxes(), {}, 2);
  AmsDatabase a(nullptr), b(nullptr), c(nullptr);
  ASSERT_NE(a.LoadPoBoxBlock(101), nullptr);
  ASSERT_NE(b.LoadPoBoxBlock(102), nullptr);
  EXPECT_EQ(c.LoadPoBoxBlock(152), nullptr);  // both slots are held: no slot for it
  EXPECT_EQ(c.CurrentPoBoxScf(), 0);
  EXPECT_EQ(SlotOf(152), nullptr);
  // This leaves the second slot without a holder, so the pin set next is the only thing that keeps
  // it from being taken.
  b.ReleaseCurrentBlocks();
  blockCaches.poBox.slots[1].pinned = 1;  // a pinned slot is never taken either
  EXPECT_EQ(c.LoadPoBoxBlock(152), nullptr);
  EXPECT_EQ(c.CurrentPoBoxScf(), 0);
}

// SCF 0 is the mark of an empty slot: asking for it took an empty slot as
// a hit and left a holder that no release found.
TEST(BoxBlockCacheTest, ScfZeroHasNoBlockAndHoldsNoSlot) {
  const WrittenImages images(Boxes(), {}, 2);
  AmsDatabase a(nullptr);
  EXPECT_EQ(a.LoadPoBoxBlock(0), nullptr);
  // Starting from 7 shows that the refused request writes the size as 0 and does not leave it
  // untouched.
  std::uint32_t size = 7;
  EXPECT_EQ(a.LoadRuralRouteBlock(0, &size), nullptr);
  EXPECT_EQ(size, 0u);
  a.ReleaseCurrentBlocks();
  for (const BlockCache* cache : {&blockCaches.poBox, &blockCaches.ruralRoute})
    for (const BlockCacheSlot& slot : cache->slots) EXPECT_EQ(slot.holders, 0u);
}

TEST(BoxBlockCacheTest, EmptySlotsAreTakenBeforeTheLeastUsed) {
  const WrittenImages images(Boxes(), {}, 3);
  AmsDatabase a(nullptr), b(nullptr);
  ASSERT_NE(a.LoadPoBoxBlock(101), nullptr);
  ASSERT_NE(b.LoadPoBoxBlock(101), nullptr);  // a hit: 101 is used once
  ASSERT_NE(a.LoadPoBoxBlock(102), nullptr);
  ASSERT_NE(a.LoadPoBoxBlock(103), nullptr);  // the empty third slot, not 102's
  // Now neither 101 nor 102 is held, so the choice between them falls to their uses: one for 101,
  // none for 102.
  b.ReleaseCurrentBlocks();
  ASSERT_NE(SlotOf(102), nullptr);
  ASSERT_NE(a.LoadPoBoxBlock(104), nullptr);  // replaces the least used: 102
  EXPECT_EQ(SlotOf(102), nullptr);
  EXPECT_NE(SlotOf(101), nullptr);
  // The four loads are 101 to 104; the second request for 101 found its block and loaded nothing.
  EXPECT_EQ(blockCaches.poBox.slots.back().loads, 4u);
}

TEST(BoxBlockCacheTest, ScfsAboveNineHundredNinetyNineNeverWaitForTheLock) {
  const WrittenImages images(Boxes());
  AmsDatabase a(nullptr);
  std::atomic<bool> held{false}, done{false};
  // Until this thread is joined the test uses only checks that go on after a failure. An ASSERT
  // would return early, and destroying a std::thread that is still joinable ends the program.
  std::thread holder([&] {
    blockCaches.poBoxLock->Acquire();
    held = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    blockCaches.poBoxLock->Release();
  });
  while (!held) std::this_thread::yield();
  const auto start = std::chrono::steady_clock::now();
  // Numbers outside the SCF range are turned down before the lock is asked for, so both calls
  // return well within the lock's waiting time.
  EXPECT_EQ(a.LoadPoBoxBlock(1000), nullptr);
  EXPECT_EQ(a.LoadPoBoxBlock(-1), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(a.LoadPoBoxBlock(152), nullptr);  // the lock's time-out is no block
  EXPECT_EQ(a.CurrentPoBoxScf(), 0);
  // The flag must be set before the join, as the holder lets go of the lock only once it sees it.
  done = true;
  holder.join();
  // The failed wait leaves nothing behind: the same object gets the block as soon as the lock is
  // free.
  EXPECT_NE(a.LoadPoBoxBlock(152), nullptr);
}

TEST(BoxBlockCacheTest, FindingZipsWalksGroupsAlignedOrNot) {
  // Two formats, each with and without compact lists, must give the same answers. The trace number
  // is the format times ten plus the option, so 31 is format 3 with compact lists.
  for (const int format : {6, 3}) {
    for (const bool indexed : {false, true}) {
      SCOPED_TRACE(format * 10 + indexed);
      const WrittenImages images(Boxes(format), indexed ? std::initializer_list<Option>{Option::kCompactLists} : std::initializer_list<Option>{});
      AmsDatabase db(nullptr);
      EXPECT_EQ(db.FindPoBoxZipRecord(15201), 1);  // no current SCF
      ASSERT_NE(db.LoadPoBoxBlock(152), nullptr);
      // The ZIP Codes are asked for from the highest to the lowest, so each search has to start
      // from the beginning of the block and not from the last hit.
      EXPECT_EQ(db.FindPoBoxZipRecord(15245), 0);
      EXPECT_EQ(EntriesOf(db, 0), 9);
      EXPECT_EQ(db.FindPoBoxZipRecord(15210), 0);
      EXPECT_EQ(EntriesOf(db, 0), 2);
      EXPECT_EQ(db.FindPoBoxZipRecord(15220), 1);  // a higher pair follows it
      EXPECT_EQ(db.FindPoBoxZipRecord(15201), 0);
      EXPECT_EQ(EntriesOf(db, 0), 3);
      EXPECT_EQ(EntriesOf(db, 1), 4);
      EXPECT_EQ(EntriesOf(db, 2), 5);
      EXPECT_EQ(EntriesOf(db, 3), -1);  // the group count of the first group bounds it
      // This ZIP Code exists, but in SCF 101, and the search covers only the block of the current
      // SCF, 152.
      EXPECT_EQ(db.FindPoBoxZipRecord(10101), 1);
    }
  }
}

TEST(BoxBlockCacheTest, RuralRoutesOfAZip) {
  const WrittenImages images(Boxes());
  AmsDatabase db(nullptr);
  std::uint32_t size = 0;
  const std::uint8_t* block = db.LoadRuralRouteBlock(152, &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(db.FindRuralRouteZipRecord(15210, block, size), 0);
  EXPECT_EQ(db.FindRuralRouteZipRecord(15201, block, size), 0);
  EXPECT_EQ(db.FindRuralRouteZipRecord(15245, block, size), 1);
  // The record is found again after the miss because the route calls below work on the record
  // found last.
  EXPECT_EQ(db.FindRuralRouteZipRecord(15201, block, size), 0);
  std::int32_t routes = 0;
  const std::uint8_t* first = db.BeginRuralRoutes(&routes);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(routes, 2);
  // The kind follows the route's first field: 11 where it is written as true, 12 where it is
  // false.
  EXPECT_EQ(AmsDatabase::GetRouteKind(first, 0), 11);
  EXPECT_EQ(AmsDatabase::GetRouteKind(first, 1), 12);
  std::int32_t boxes = 0;
  const std::uint8_t* entries = db.GetRuralRoute(0, &boxes);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(entries[0], 0x12);
  // Its first text is announced but empty, and the ZIP's flag is set.
  EXPECT_EQ(db.GetBoxEntryAddon(entries), 0);
  // The first entry takes 4 bytes, its empty text included, so the second starts at offset 4 and
  // its add-on is read high byte first.
  EXPECT_EQ(db.GetBoxEntryAddon(entries + 4), 0x5678);
  const std::uint8_t* second = db.GetRuralRoute(1, &boxes);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(db.GetBoxEntryAddon(second), 0x9ABC);
  // Route numbers start at 0, so with two routes the number 2 is already past the end.
  EXPECT_EQ(db.GetRuralRoute(2, &boxes), nullptr);
}

// A rural-route record too short to hold its flag byte, alone in the
// largest block: the add-on is read without looking past the block.
TEST(BoxBlockCacheTest, AShortRouteRecordHasNoFlagToRead) {
  DirectoryDescription d;
  d.format = 3;
  d.zips = {{.zip = 15201, .ruralRoute = ByteVector(4, 0)}};
  const WrittenImages images(d);
  AmsDatabase db(nullptr);
  std::uint32_t size = 0;
  const std::uint8_t* block = db.LoadRuralRouteBlock(152, &size);
  ASSERT_NE(block, nullptr);
  // The block is the 8 bytes in front of the record's body plus the body of 4, which leaves no
  // room for a flag byte.
  ASSERT_EQ(size, 12u);
  ASSERT_EQ(db.FindRuralRouteZipRecord(15201, block, size), 0);
  std::int32_t routes = -1;
  EXPECT_EQ(db.BeginRuralRoutes(&routes), nullptr);
  EXPECT_EQ(routes, 0);
  // These are the bytes of the first entry of 15201 above, whose add-on was read as 0 because of
  // the ZIP's flag. Without a flag to read, the add-on 0x1234 stands.
  const std::uint8_t entry[] = {0x12, 0x34, 0x01, 0x00};
  EXPECT_EQ(db.GetBoxEntryAddon(entry), 0x1234);
}

TEST(BoxBlockCacheTest, WholeFileReadersAndIndexEntries) {
  DirectoryDescription d = Boxes();
  // One byte carries two of the index values: the lower four bits come back as 5 and the upper
  // four as 0xA.
  d.zips[1].poBox->nibbles = 0xA5;
  d.zips[1].poBox->value = 0x77;
  const WrittenImages images(d);
  AmsDatabase db(nullptr);
  const std::uint8_t* data = db.GetPoBoxZipData(15210);
  ASSERT_NE(data, nullptr);
  // The record has its ZIP Code as five characters at offset 3, which proves that the pointer
  // leads to the right record.
  EXPECT_EQ(std::string(data + 3, data + 8), "15210");
  EXPECT_EQ(db.GetPoBoxZipData(15210), data);
  EXPECT_EQ(db.GetPoBoxZipData(0), nullptr);
  EXPECT_EQ(db.GetPoBoxZipData(100000), nullptr);
  // A ZIP Code without PO Box data has none, in a block's SCF or outside.
  EXPECT_EQ(db.GetPoBoxZipData(15202), nullptr);
  EXPECT_EQ(db.GetPoBoxZipData(16001), nullptr);
  EXPECT_NE(db.GetPoBoxZipData(15245), nullptr);
  const std::uint8_t* route = db.GetRuralRouteZipData(15201);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(std::string(route + 3, route + 8), "15201");
  EXPECT_EQ(db.GetRuralRouteZipData(15245), nullptr);  // length 0
  std::int32_t second = 0, low = 0, middle = 0, high = 0, groups = 0;
  ASSERT_NE(AmsDatabase::GetPoBoxZipIndexEntry(15210, &second, &low, &middle, &high, &groups), nullptr);
  EXPECT_EQ(low, 5);
  EXPECT_EQ(middle, 0xA);
  EXPECT_EQ(high, 0x77);
  EXPECT_EQ(groups, 1);
  EXPECT_GT(second, 0);
  EXPECT_EQ(AmsDatabase::GetPoBoxIndexNibble(15210), 0xA);
  EXPECT_EQ(AmsDatabase::GetPoBoxZipIndexEntry(0, &second, &low, &middle, &high, &groups), nullptr);
  // A refused ZIP Code clears every output; the values from the call before would otherwise still
  // be there and make the sum greater than 0.
  EXPECT_EQ(second + low + middle + high + groups, 0);
  std::int32_t length = 0;
  EXPECT_GT(GetRuralRouteZipIndexEntry(15210, &length), 0u);
  // The length covers the 8 bytes in front of the body as well as the 21 bytes written for this
  // ZIP Code.
  EXPECT_EQ(length, 8 + 21);
  EXPECT_EQ(GetRuralRouteZipIndexEntry(100000, &length), 0u);
  std::uint32_t offset = 0, size = 0, again = 0;
  EXPECT_NE(GetPoBoxScfIndexEntry(152, &offset, &size), nullptr);
  EXPECT_GT(size, 0u);
  EXPECT_EQ(GetPoBoxScfIndexEntry(1000, &offset, &size), nullptr);
  EXPECT_NE(GetRuralRouteScfIndexEntry(152, &offset, &size, &again), nullptr);
  // The size comes back through both outputs and must be the same in each.
  EXPECT_EQ(size, again);
}

TEST(BoxBlockCacheTest, EntryHelpers) {
  // The length is looked up from the upper four bits and is not simply their value: 1 and 2 both
  // give 2, 9 gives 8, and 0xB and 0xF give 0.
  const std::pair<std::uint8_t, std::int32_t> lengths[] = {{0x00, 0}, {0x10, 2}, {0x20, 2}, {0x30, 3}, {0x50, 5},
                                                           {0x90, 8}, {0xA0, 8}, {0xB0, 0}, {0xF0, 0}};
  for (const auto& [byte, length] : lengths) EXPECT_EQ(CountedTextLength(&byte), length) << int(byte);
  //                     add-on   flags  text 1 (3 chars) text 2 (1 char)  number
  const std::uint8_t e[] = {0x12, 0x34, 0x63, 0x30, 0, 0, 0x10, 0, 0x01, 0x02};
  EXPECT_EQ(GetBoxEntryFirstText(e), e + 3);
  EXPECT_EQ(AmsDatabase::GetBoxEntrySecondText(e), e + 6);
  // The mask chooses which parts are stepped over. With 0x07 these are both texts and the number,
  // 3 + 3 + 2 + 2 = 10 bytes; with 0x04 the texts are left out, so 3 + 2 = 5.
  EXPECT_EQ(AmsDatabase::GetBoxEntryEnd(e, 0x07), e + 3 + 3 + 2 + 2);
  EXPECT_EQ(AmsDatabase::GetBoxEntryEnd(e, 0x04), e + 5);
  EXPECT_TRUE(AmsDatabase::GetBoxEntryFlag20(e));
  EXPECT_EQ(AmsDatabase::GetBoxEntryNumber(e), 0x3000);
  // The flag byte at offset 2 is 0, so no text or number is reported although the byte after it is
  // 0x20.
  const std::uint8_t plain[] = {0x48, 0, 0x00, 0x20, 0, 0, 0, 0};
  EXPECT_EQ(GetBoxEntryFirstText(plain), nullptr);
  EXPECT_EQ(AmsDatabase::GetBoxEntrySecondText(plain), nullptr);
  EXPECT_EQ(AmsDatabase::GetBoxEntryNumber(plain), 0);
  EXPECT_TRUE(AmsDatabase::GetPoBoxEntryFlag8(plain));
  EXPECT_EQ(GetPoBoxEntryText(plain), plain + 5);
  EXPECT_EQ(GetRecordTextField(plain), plain + 7);
  const std::uint8_t counted[] = {0x20, 0, 0, 0x20, 0, 0};
  EXPECT_EQ(GetRecordTextField(counted), counted + 5);
  // This differs from the entry before only at offset 3, where a zero count means that there is no
  // text field.
  const std::uint8_t empty[] = {0x20, 0, 0, 0x00, 0, 0};
  EXPECT_EQ(GetRecordTextField(empty), nullptr);
  const std::uint8_t prefixed[] = {0x34, 0x12, 0xEE};
  // The word lies in the two bytes before the entry, low byte first, so 0x34, 0x12 reads as
  // 0x1234.
  EXPECT_EQ(AmsDatabase::GetEntryPrefixWord(prefixed + 2), 0x1234);
  EXPECT_EQ(AmsDatabase::GetEntryHeader(prefixed + 2), prefixed + 2 - 16);
}

TEST(BoxBlockCacheTest, TheTimeOutCheckThrowsAndKeepsTheBlockHeld) {
  const WrittenImages images(Boxes());
  AmsDatabase db(nullptr);
  int calls = 0;
  // The check reports a time-out at its second call, which comes when the block is already current
  // and held. The exception does not undo that, so the holder count stays 1.
  db.SetTimeoutCheck([&] { return ++calls == 2 ? 1 : 0; });
  EXPECT_THROW(db.LoadPoBoxBlock(152), MailProcessingTimeoutException);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(db.CurrentPoBoxScf(), 152);
  EXPECT_EQ(SlotOf(152)->holders, 1u);
  db.SetTimeoutCheck([] { return 1; });
  try {
    // The block is current by now, yet the check is still made, so even a request that needs no
    // loading can throw.
    db.LoadPoBoxBlock(152);
    ADD_FAILURE() << "no time-out";
  } catch (const MailProcessingTimeoutException& e) {
    EXPECT_EQ(e.First(), 0);
    EXPECT_EQ(e.Second(), 0);
  }
}

TEST(BoxBlockCacheTest, OptionZeroCountsRequestsPerScf) {
  const WrittenImages images(Boxes(), {Option::kPartialDirectory});
  AmsDatabase db(nullptr);
  db.LoadPoBoxBlock(101);
  db.LoadPoBoxBlock(102);
  db.LoadPoBoxBlock(101);
  // The first SCF must have strictly more requests: 101 was asked for twice and 102 once, and 103
  // against itself is a tie and false.
  EXPECT_TRUE(db.CompareScfRequests(101, 102));
  EXPECT_FALSE(db.CompareScfRequests(102, 101));
  EXPECT_FALSE(db.CompareScfRequests(103, 103));
}

TEST(BoxBlockCacheThreadsTest, EightThreadsLoadingAndReleasingLeaveNoHolder) {
  // Eight readers hold at most eight of the sixteen slots at a time, while the 32 SCFs keep blocks
  // being replaced during the run.
  const WrittenImages images(Boxes(), {}, 16);
  std::atomic<int> loads{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      AmsDatabase db(nullptr);
      for (int i = 0; i < 300; ++i) {
        // As 7 and 32 share no factor, each thread passes through all 32 SCFs in every 32 rounds,
        // and t * 3 starts the threads at different ones.
        const int scf = 101 + (i * 7 + t * 3) % 32;
        // A request may come back without a block when the lock is not had in time, so only
        // successful finds are counted and one of them is enough.
        if (const std::uint8_t* block = db.LoadPoBoxBlock(scf)) {
          if (db.FindPoBoxZipRecord(scf * 100 + 1) == 0) ++loads;
          (void)block;
        }
        std::uint32_t size = 0;
        db.LoadRuralRouteBlock(152, &size);
      }
      db.ReleaseCurrentBlocks();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_GT(loads.load(), 0);
  // A holder left over in any slot would keep that slot from ever being taken again, so both
  // caches are checked throughout.
  for (const BlockCache* cache : {&blockCaches.poBox, &blockCaches.ruralRoute})
    for (const BlockCacheSlot& slot : cache->slots) EXPECT_EQ(slot.holders, 0u);
}

// Every lookup pass ends with a release of the blocks its reader holds;
// most readers hold none. Such a release takes no cache lock, so it never
// waits behind a thread that holds one (it waited the lock's time-out, and
// every pass of every thread queued on the two locks).
TEST(BoxBlockCacheThreadsTest, AReaderHoldingNoBlockReleasesWithoutTheCacheLocks) {
  const WrittenImages images(Boxes(), {}, 4);
  AmsDatabase holding(nullptr);
  // The block has to be loaded before the locks are taken below, so that this reader has something
  // to release.
  ASSERT_NE(holding.LoadPoBoxBlock(152), nullptr);
  ASSERT_TRUE(blockCaches.poBoxLock->Acquire());
  ASSERT_TRUE(blockCaches.ruralRouteLock->Acquire());
  std::chrono::steady_clock::duration idle{}, held{};
  // The releases run on a second thread because this one owns both locks. The two times are read
  // only after the join, so they need no protection of their own.
  std::thread other([&] {
    const auto timed = [](AmsDatabase& db) {
      const auto start = std::chrono::steady_clock::now();
      db.ReleaseCurrentBlocks();
      return std::chrono::steady_clock::now() - start;
    };
    AmsDatabase fresh(nullptr);
    idle = timed(fresh);
    held = timed(holding);
  });
  other.join();
  EXPECT_LT(idle, std::chrono::milliseconds(250));
  // A reader that holds a block still waits for the lock and, without it
  // in time, keeps its block.
  EXPECT_GE(held, std::chrono::milliseconds(400));
  EXPECT_EQ(holding.CurrentPoBoxScf(), 152);
  EXPECT_EQ(SlotOf(152)->holders, 1u);
  EXPECT_TRUE(blockCaches.poBoxLock->Release());
  EXPECT_TRUE(blockCaches.ruralRouteLock->Release());
  // With the locks free again the same release succeeds, so the earlier time-out only put it off.
  holding.ReleaseCurrentBlocks();
  EXPECT_EQ(SlotOf(152)->holders, 0u);
}

}  // namespace
}  // namespace tarnwicktest
