// The street stack's merge on push, the location stack's two sorts, both
// stacks filled again after a clear, and the entries' own sort.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/CandidateStacks.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using candidate_fixtures::CleanMatch;

// Builds an entry that differs from the others only in street id, name key and score kind. The
// second part of the street key, the finance code and the line position are the same for each
// call, so they can't decide a merge or a sort in these tests.
ML::CStreetStackEntry Street(std::int32_t streetId, std::int32_t key, int grade) {
  ML::CStreetStackEntry e;
  e.StreetKey.Set(streetId, 3);
  e.StreetKey.financeCode = 12;
  e.StreetKeys.AddId(key);
  e.Score.kind = grade;
  e.LinePosition = {0, 1};
  return e;
}

TEST(StreetStackTest, TheSameStreetKeepsItsPlaceAndTheBetterScore) {
  ML::CCASSStreetStack stack;
  stack.Push(Street(1, 100, 4));
  stack.Push(Street(2, 200, 3));
  stack.Push(Street(1, 100, 2));  // worse: dropped
  ASSERT_EQ(stack.Count(), 2);
  ML::CStreetStackEntry out;
  // The dropped push must also leave the held entry untouched, so index 0 still shows 4 and not
  // the 2 that was offered.
  stack.GetAt(0, out);
  EXPECT_EQ(out.Score.kind, 4);
  stack.Push(Street(1, 100, 5));  // better: replaces in place
  ASSERT_EQ(stack.Count(), 2);
  stack.GetAt(0, out);
  EXPECT_EQ(out.Score.kind, 5);
  // Same street key, other name: a second entry.
  stack.Push(Street(1, 101, 2));
  EXPECT_EQ(stack.Count(), 3);
  // The scores stand as 5, 3, 2 in push order, so the sort has to keep the best entry first and
  // the worst last.
  stack.Sort();
  stack.GetAt(0, out);
  EXPECT_EQ(out.Score.kind, 5);
  stack.GetAt(2, out);
  EXPECT_EQ(out.Score.kind, 2);
}

TEST(StreetStackTest, OutsideIndexesGiveTheResetEntry) {
  ML::CCASSStreetStack stack;
  stack.Push(Street(1, 100, 4));
  // With one entry held, -1 and 1 are the nearest indexes outside on either side.
  for (const int index : {-1, 1}) {
    // The output starts with values unlike a reset entry, so a GetAt that returned without writing
    // to it would fail the checks below.
    ML::CStreetStackEntry out = Street(9, 9, 5);
    out.Text = "X";
    stack.GetAt(index, out);
    EXPECT_EQ(out.LinePosition, ML::kNoPosition);
    EXPECT_TRUE(out.StreetKeys.IsEmpty());
    EXPECT_TRUE(out.Text.empty());
    EXPECT_EQ(out.Score.kind, 0);
    EXPECT_TRUE(out.StreetKey.IsUnset());
  }
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
}

// A cleared stack keeps its entries' storage: the entries of the earlier
// filling neither merge with a street pushed again nor sort into the new one.
TEST(StreetStackTest, AClearedStackFilledAgainHoldsOnlyTheNewEntries) {
  ML::CCASSStreetStack stack;
  stack.Push(Street(1, 100, 4));
  stack.Push(Street(2, 200, 5));
  stack.Push(Street(3, 300, 5));
  stack.Clear();
  stack.Push(Street(2, 200, 2));  // the earlier, better entry of this street is gone
  // The weaker entry went in first, so the sort has to swap the two. An entry left from the first
  // filling would show up here, because both streets scored 5 there and would sort ahead of this
  // 4.
  stack.Push(Street(4, 400, 4));
  ASSERT_EQ(stack.Count(), 2);
  stack.Sort();
  ML::CStreetStackEntry out;
  stack.GetAt(0, out);
  EXPECT_EQ(out.Score.kind, 4);
  EXPECT_EQ(out.StreetKeys.GetAt(0).GetId(), 400);
  stack.GetAt(1, out);
  EXPECT_EQ(out.Score.kind, 2);
  EXPECT_EQ(out.StreetKeys.GetAt(0).GetId(), 200);
  // In the first filling index 2 held street 3 with score 5. Reading 0 here means that GetAt goes
  // by the current count and not by the storage behind it.
  stack.GetAt(2, out);
  EXPECT_EQ(out.Score.kind, 0);
}

// Entries made with the same grade have equal matches, which leaves the location type as the only
// thing that can order them.
ML::CLocationStackEntry Located(int kind, int grade) {
  ML::CLocationStackEntry e;
  e.Match = CleanMatch(grade);
  e.AliasLocation.locationType = kind;
  return e;
}

TEST(LocationStackTest, TiesSortByAliasKind) {
  ML::CCASSLocationStack stack;
  for (const int kind : {2, 3, 6, 4, 0, 5}) stack.Push(Located(kind, 5));
  stack.Push(Located(2, 5));  // duplicates are kept
  stack.Sort();
  const int expected[] = {0, 4, 6, 5, 3, 2, 2};
  ASSERT_EQ(stack.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    ML::CLocationStackEntry out;
    stack.GetAt(i, out);
    // Positions 1 to 3 accept 4, 5 or 6, so the values in the expected array don't bind there.
    // Only position 1 is fixed, by the check after the loop, and the order of 5 and 6 between
    // themselves stays open.
    if (i == 1 || i == 2 || i == 3) {
      EXPECT_TRUE(out.AliasLocation.locationType == 4 || out.AliasLocation.locationType == 5 ||
                  out.AliasLocation.locationType == 6);
    } else {
      EXPECT_EQ(out.AliasLocation.locationType, expected[i]) << i;
    }
  }
  ML::CLocationStackEntry first;
  stack.GetAt(1, first);
  EXPECT_EQ(first.AliasLocation.locationType, 4);
}

TEST(LocationStackTest, AClearedStackFilledAgainHoldsOnlyTheNewEntries) {
  ML::CCASSLocationStack stack;
  for (const int kind : {0, 4, 6}) stack.Push(Located(kind, 5));
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
  // Same grade as the entry pushed after it, but without the ZIP match. It goes in first, so it
  // must move behind the kind 3 entry.
  ML::CLocationStackEntry weaker = Located(2, 5);
  weaker.Match.ZipMatchesInput = 0;
  stack.Push(weaker);
  stack.Push(Located(3, 5));
  stack.Sort();
  ASSERT_EQ(stack.Count(), 2);
  EXPECT_EQ(stack.At(0).AliasLocation.locationType, 3);
  EXPECT_EQ(stack.At(1).AliasLocation.locationType, 2);
  ML::CLocationStackEntry out;
  stack.GetAt(2, out);
  EXPECT_EQ(out.Match.Score.kind, 0);
}

TEST(LocationStackTest, TheBetterMatchSortsFirstInBothModes) {
  ML::CCASSLocationStack stack;
  ML::CLocationStackEntry inCity = Located(0, 5);
  inCity.Match.ZipMatchesInput = 0;  // class 6
  ML::CLocationStackEntry exactZip = Located(0, 5);
  exactZip.Match.ZipInInputCity = 0;  // class 5
  stack.Push(exactZip);
  stack.Push(inCity);
  // The best class is pushed last and the worst first, so push order alone can't satisfy the
  // checks: 5, 6, 7 has to become 7, 6, 5.
  stack.Push(Located(0, 5));  // class 7
  stack.Sort();
  ML::CLocationStackEntry out;
  stack.GetAt(0, out);
  EXPECT_EQ(out.Match.GetClass(), 7);
  stack.GetAt(2, out);
  EXPECT_EQ(out.Match.GetClass(), 5);
  // The second sort runs on the stack as the first one left it, and class 5 has to stay last under
  // its ordering too.
  stack.SortOutsideFinance();
  stack.GetAt(2, out);
  EXPECT_EQ(out.Match.GetClass(), 5);
  stack.GetAt(-1, out);
  EXPECT_EQ(out.Match.Score.kind, 0);
  EXPECT_EQ(out.LinePosition, ML::kNoPosition);
  stack.GetAt(3, out);
  EXPECT_EQ(out.AliasLocation.locationType, 0);
}

}  // namespace

namespace {

// The stacks' sort keeps the order std::stable_sort gives, also for orders
// that are not transitive or call two entries each before the other: every
// arrangement of up to five entries under such orders.
TEST(RetainedEntriesTest, StableSortOrdersAsTheStandardStableSort) {
  using Entry = std::pair<int, int>;  // the value the order reads, the place it was put in
  struct Order {
    const char* what;
    bool (*before)(const Entry&, const Entry&);
  };
  const Order orders[] = {
      {"less", [](const Entry& a, const Entry& b) { return a.first < b.first; }},
      {"rock, paper, scissors", [](const Entry& a, const Entry& b) { return (a.first + 1) % 3 == b.first % 3; }},
      {"each before the other", [](const Entry& a, const Entry& b) { return a.first != 1 || b.first != 1; }},
      {"never", [](const Entry&, const Entry&) { return false; }},
  };
  for (const Order& order : orders) {
    for (int count = 0; count <= 5; ++count) {
      std::vector<int> values(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = i % 3;
      std::sort(values.begin(), values.end());
      do {
        std::vector<Entry> expected;
        ML::CRetainedEntries<Entry> entries;
        entries.Add(Entry{9, 9});
        entries.Clear();
        for (int i = 0; i < count; ++i) {
          expected.emplace_back(values[static_cast<std::size_t>(i)], i);
          entries.Add(expected.back());
        }
        std::stable_sort(expected.begin(), expected.end(), order.before);
        entries.StableSort(order.before);
        ASSERT_EQ(entries.Count(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), entries.begin()))
            << order.what << ", " << count << " entries";
      } while (std::next_permutation(values.begin(), values.end()));
    }
  }
}

}  // namespace
