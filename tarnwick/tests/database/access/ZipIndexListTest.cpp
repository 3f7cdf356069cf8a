// Lists of ZIP Codes resolved against the street reference index.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "database/access/zip_index_list.h"
#include "lookup_fixtures.h"
#include "testing/tarnwick_directory.h"

namespace {

// Takes a list of ZIP Codes through its two stages. Entries are appended with a reference word of
// 0; Resolve then looks them up in the directory's street reference index, writes each word back
// into its entry and copies those with a nonzero word to a separate array of pairs, closed by a
// pair whose zip is -1. Find and the iterators work on the entries, while Remove and LivePairs
// work on the pairs, so they need a resolved list to have an effect.
ZipIndexEntry Entry(std::int32_t zip) { return ZipIndexEntry().Init(zip, 0); }

TEST(ZipIndexListTest, ANewListIsUnresolved) {
  ZipIndexList list;
  EXPECT_TRUE(list.Empty());
  // A count of -1 tells a list not yet resolved from one resolved to nothing, which counts 0. The
  // closing pair is in place in both states, so a reader walking to zip -1 stops at once.
  EXPECT_EQ(list.ResolvedCount(), -1);
  EXPECT_EQ(list.Pairs()[0].zip, -1);
  EXPECT_EQ(list.Pairs()[0].referenceWord, 0);
  tarnwicktest::FakeDirectory directory;
  list.Resolve(directory);
  EXPECT_EQ(list.ResolvedCount(), 0);
  EXPECT_EQ(list.Pairs()[0].zip, -1);
}

TEST(ZipIndexListTest, EntriesKeepTheirOrderAndAreFoundByZip) {
  ZipIndexList list;
  EXPECT_TRUE(list.Append(Entry(30)));
  EXPECT_TRUE(list.Append(Entry(10)));
  // The second 30 carries word 7, so the 0 that Find(30) gives below can only be the first
  // entry's: duplicates are kept and the earliest one is found.
  EXPECT_TRUE(list.Append(ZipIndexEntry().Init(30, 7)));
  std::vector<std::int32_t> zips;
  for (auto entry = list.Begin(); entry != list.End(); ++entry) zips.push_back(entry->Zip());
  EXPECT_EQ(zips, (std::vector<std::int32_t>{30, 10, 30}));
  ASSERT_NE(list.Find(30), nullptr);
  EXPECT_EQ(list.Find(30)->referenceWord, 0);
  EXPECT_EQ(list.Find(99), nullptr);
  // Find hands out the stored entry, not a copy, so a flag set through it is seen by the next
  // Find.
  list.Find(10)->SetFlag(3);
  EXPECT_EQ(list.Find(10)->flag, 3);
  EXPECT_EQ(ZipIndexEntry().Init(1, 2).flag, 0);
  list.Clear();
  EXPECT_TRUE(list.Empty());
  // Clearing gives 0, not the -1 of a new list, though this list was never resolved.
  EXPECT_EQ(list.ResolvedCount(), 0);
  EXPECT_EQ(list.Pairs()[0].zip, -1);
}

// A walk holds its place across appends, also once the list takes the
// room of entries a clear let go, and sees each entry once, in order.
TEST(ZipIndexListTest, AWalkKeepsItsPlaceWhileEntriesAreAppended) {
  ZipIndexList list;
  for (const std::int32_t zip : {1, 2, 3, 4, 5}) list.Append(Entry(zip));
  list.Clear();
  // After the five entries cleared above, the rounds hold 5, 7 and 12 entries in all. The first
  // round needs no more than was held before; the second passes that number while the walk is
  // under way.
  for (const std::size_t before : {std::size_t{0}, std::size_t{2}, std::size_t{7}}) {
    SCOPED_TRACE(before);
    list.Clear();
    for (std::size_t n = 0; n < before; ++n) list.Append(Entry(static_cast<std::int32_t>(900 + n)));
    list.Append(Entry(10));
    auto walk = list.Begin();
    for (std::size_t n = 0; n < before; ++n) ++walk;
    const ZipIndexEntry* first = &*walk;
    std::vector<std::int32_t> seen;
    for (std::int32_t zip = 11; zip <= 14; ++zip) {
      // The walk stands on the last entry when the next is appended, so the step after it must
      // find an entry that did not exist when the walk got there. Four rounds see 10 to 13 and
      // leave the walk on 14 for the loop below.
      seen.push_back(walk->Zip());
      list.Append(Entry(zip));
      ++walk;
    }
    for (; walk != list.End(); ++walk) seen.push_back(walk->Zip());
    EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 11, 12, 13, 14}));
    // The address taken before the appends still belongs to ZIP Code 10, so growing the list does
    // not move its entries.
    EXPECT_EQ(list.Find(10), first);
  }
}

TEST(ZipIndexListTest, ResolvingKeepsTheZipCodesWithAReferenceWord) {
  tarnwicktest::FakeDirectory directory;
  directory.streetReference = testkit::TarnwickStreetReferenceIndex({{3, 0x11223344}, {5, 0}, {7, 70}});
  ZipIndexList list;
  // Just 7 and 3 have a nonzero word, and they become pairs in entry order, not in ZIP Code order.
  // ZIP Code 5 is in the index with word 0 and is dropped like 6 and 100, which are not in it.
  for (const std::int32_t zip : {7, 5, 3, 6, 100000, -1, 100}) list.Append(Entry(zip));
  list.Resolve(directory);
  EXPECT_EQ(list.ResolvedCount(), 2);
  EXPECT_EQ(list.Pairs()[0].zip, 7);
  EXPECT_EQ(list.Pairs()[0].referenceWord, 70);
  EXPECT_EQ(list.Pairs()[1].zip, 3);
  EXPECT_EQ(list.Pairs()[1].referenceWord, 0x11223344);
  EXPECT_EQ(list.Pairs()[2].zip, -1);
  EXPECT_EQ(list.Pairs()[2].referenceWord, 0);
  // Resolving updates the entries, and ZIP Codes the index does not hold
  // resolve to 0.
  EXPECT_EQ(list.Find(3)->referenceWord, 0x11223344);
  EXPECT_EQ(list.Find(100)->referenceWord, 0);
  EXPECT_EQ(list.Find(100000)->referenceWord, 0);
}

TEST(ZipIndexListTest, AtMost511PairsAreResolved) {
  std::map<std::int32_t, std::uint32_t> words;
  for (std::int32_t zip = 1; zip <= 800; ++zip) words[zip] = static_cast<std::uint32_t>(zip % 3 == 0 ? 0 : zip);
  tarnwicktest::FakeDirectory directory;
  directory.streetReference = testkit::TarnwickStreetReferenceIndex(words);
  ZipIndexList all;
  // Multiples of 3 have word 0, so each is replaced by the number after it (3 becomes 4) and all
  // 600 entries resolve. They hold only 401 different ZIP Codes, so reaching 511 shows that
  // duplicates take a pair each.
  for (std::int32_t zip = 1; zip <= 600; ++zip) all.Append(ZipIndexEntry().Init(zip % 3 == 0 ? zip + 1 : zip, 0));
  all.Resolve(directory);
  EXPECT_EQ(all.ResolvedCount(), 511);
  // Entries whose word is 0 are skipped and do not count.
  ZipIndexList list;
  for (std::int32_t zip = 1; zip <= 800; ++zip) list.Append(Entry(zip));
  list.Resolve(directory);
  ASSERT_EQ(list.ResolvedCount(), 511);
  std::int32_t expected = 1;
  for (int i = 0; i < 511; ++i, ++expected) {
    // Steps over the multiples of 3: the pairs run 1, 2, 4, 5 and so on, and the 511th is 255 * 3
    // + 1 = 766.
    if (expected % 3 == 0) ++expected;
    EXPECT_EQ(list.Pairs()[i].zip, expected) << i;
  }
  // The closing pair has a place of its own behind a full set of 511.
  EXPECT_EQ(list.Pairs()[511].zip, -1);
  // Entries after the 511th resolved one are not looked at.
  EXPECT_EQ(list.Find(766)->referenceWord, 766);
  // The index holds word 767 for this ZIP Code, so the 0 shows that the lookup stopped before it.
  EXPECT_EQ(list.Find(767)->referenceWord, 0);
  EXPECT_EQ(list.Find(800)->referenceWord, 0);
}

TEST(ZipIndexListTest, RemovingClearsAPairInPlace) {
  tarnwicktest::FakeDirectory directory;
  directory.streetReference = testkit::TarnwickStreetReferenceIndex({{1, 10}, {2, 20}, {3, 30}});
  ZipIndexList list;
  // With nothing resolved there is nothing to search, and the result is the start of the pairs.
  EXPECT_EQ(list.Remove(1), list.Pairs());
  for (const std::int32_t zip : {1, 2, 3}) list.Append(Entry(zip));
  list.Resolve(directory);
  // A ZIP Code not among the pairs changes nothing.
  EXPECT_EQ(list.Remove(9), list.Pairs() + 3);
  EXPECT_EQ(list.ResolvedCount(), 3);
  ZipReferencePair* removed = list.Remove(2);
  EXPECT_EQ(removed, list.Pairs() + 1);
  // Removing zeroes the word but leaves the zip and the position, so pairs behind it do not shift;
  // the closing pair is still at index 3 while the count drops to 2.
  EXPECT_EQ(removed->zip, 2);
  EXPECT_EQ(removed->referenceWord, 0);
  EXPECT_EQ(list.ResolvedCount(), 2);
  EXPECT_EQ(list.Pairs()[3].zip, -1);
  // The search now covers the first two pairs only.
  EXPECT_EQ(list.Remove(3), list.Pairs() + 2);
  EXPECT_EQ(list.Pairs()[2].referenceWord, 30);
}

TEST(ZipIndexListTest, LivePairsLeaveOutOnlyTheRemovedOnes) {
  tarnwicktest::FakeDirectory directory;
  directory.streetReference = testkit::TarnwickStreetReferenceIndex({{1, 10}, {2, 20}, {3, 30}});
  ZipIndexList list;
  // The count of -1 of an unresolved list must give an empty range here.
  EXPECT_TRUE(list.LivePairs().empty());
  for (const std::int32_t zip : {1, 2, 3}) list.Append(Entry(zip));
  list.Resolve(directory);
  list.Remove(1);
  // The pairs after a removed one stay searchable, though the count fell.
  std::vector<std::int32_t> zips;
  for (const ZipReferencePair& pair : list.LivePairs()) zips.push_back(pair.zip);
  EXPECT_EQ(zips, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(list.ResolvedCount(), 2);
}

}  // namespace
