/*
 * Checks how an address number is matched against a range with a low and a high end. Parsed and
 * MakeRange turn texts into numbers and ranges, the range's match methods fill a CNumberMatch, and
 * the tests read back its flags, matched number and remainder. Ranking and remainder rules are
 * checked on CNumberMatch values filled in by hand, without a range. The last test covers kinds,
 * text forms, equality, overlap and sorting of ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NumberTestSupport.h"
#include "datatypes/AddressRange.h"

namespace {

using AddressMatching::DataTypes::CAddressNumber;
using AddressMatching::DataTypes::CAddressRange;
using AddressMatching::DataTypes::CNumberMatch;
using numbertest::MakeRange;
using numbertest::Parsed;

// One row of the match table. When matched is false the loop stops after the match checks, so the
// later flags and texts of such a row are filler.
struct MatchCase {
  const char* low;
  const char* high;
  // 0 admits both parities, 1 even, 2 odd; 3 admits a value only when both ends are equal.
  int oddEven;
  const char* input;
  bool matched;
  // Lost when something is left over (150A) or when a separator differs from the range's (12 35
  // against 12-30).
  bool exact;
  // Turns false when sections had to be joined or split to fit: 12 50 becomes 1250, and 1235
  // becomes 12-35.
  bool asGiven;
  const char* matchedNumber;  // Format of the matched number
  const char* remainder;      // Format of the remainder
  // Can omit the remainder: 150A formats as 150A, but 150 N leaves N over and formats as 150.
  const char* formatted;      // Format of the match
};

// Each block of rows takes a range of another shape, with inputs just inside and just outside it.
// Against 12-30 to 12-40, the unseparated 1235 is split into 12 and 35 and fits, while 1245 would
// need 45 and is refused. A fraction counts at the upper end: 150 1/2 matches 150 with 1/2 left
// over, but 198 1/2 lies past 198 and fails.
TEST(AddressRangeTest, MatchNumberFollowsTheShapeOfTheRange) {
  const MatchCase cases[] = {
      // One numeric section, even values only.
      {"100", "198", 1, "150", true, true, true, "150", "", "150"},
      {"100", "198", 1, "151", false, false, true, "", "", ""},
      {"100", "198", 1, "198 1/2", false, false, true, "", "", ""},
      {"100", "198", 1, "150 1/2", true, false, true, "150", "1/2", "150 1/2"},
      {"100", "198", 1, "150A", true, false, true, "150", "A", "150A"},
      {"100", "198", 1, "150 N", true, false, true, "150", "N", "150"},
      {"100", "198", 0, "198 1/2", false, false, true, "", "", ""},
      {"100", "198", 0, "199", false, false, true, "", "", ""},
      {"100", "198", 0, "A", false, false, true, "", "", ""},
      {"1", "99", 2, "51", true, true, true, "51", "", "51"},
      {"1", "99", 2, "50", false, false, true, "", "", ""},
      // Two numeric sections joined when the first alone is outside the range.
      {"1200", "1300", 0, "12 50", true, false, false, "1250", "", "1250"},
      {"1200", "1300", 0, "12 A", false, false, true, "", "", ""},
      // Code 3 admits only the single value of a range whose ends are equal.
      {"5", "5", 3, "5", true, true, true, "5", "", "5"},
      {"5", "7", 3, "5", false, false, true, "", "", ""},
      {"5", "7", 3, "6", false, false, true, "", "", ""},
      // Numeric pairs.
      {"12-30", "12-40", 0, "12-35", true, true, true, "12-35", "", "12-35"},
      {"12-30", "12-40", 0, "12 35", true, false, true, "12-35", "", "12-35"},
      {"12-30", "12-40", 0, "1235", true, false, false, "12-35", "", "12-35"},
      {"12-30", "12-40", 0, "1245", false, false, true, "", "", ""},
      {"12-30", "12-40", 0, "12-41", false, false, true, "", "", ""},
      {"12-30", "12-40", 0, "12-35-1", false, false, true, "", "", ""},
      {"12-30", "12-40", 2, "12-34", false, false, true, "", "", ""},
      // One alphabetic section: byte order and length bounds.
      {"A", "F", 0, "D", true, true, true, "D", "", "D"},
      {"A", "F", 0, "DD", false, false, true, "", "", ""},
      {"A", "F", 0, "CC", false, false, true, "", "", ""},
      {"AA", "FF", 0, "D E", true, false, false, "DE", "", "DE"},
      {"AA", "FF", 0, "D 5", false, false, true, "", "", ""},
      // Alphabetic pairs.
      {"A-B", "A-D", 0, "A-C", true, true, true, "A-C", "", "A-C"},
      {"A-B", "A-D", 0, "AC", true, false, false, "A-C", "", "A-C"},
      {"A-B", "A-D", 0, "A-E", false, false, true, "", "", ""},
      // The general method rewrites the number with the range's separators.
      {"N12W100", "N12W200", 0, "N12W150", true, true, true, "N12W150", "", "N12W150"},
      {"N12W100", "N12W200", 0, "N12 W150", true, false, true, "N12W150", "", "N12W150"},
      {"N12W100", "N12W200", 0, "N12W250", false, false, true, "", "", ""},
      {"N12W100", "N12W200", 0, "S12W150", false, false, true, "", "", ""},
      {"N12W100", "N12W200", 0, "N12W", false, false, true, "", "", ""},
      {"N12W100", "N12W200", 0, "12N100W", false, false, true, "", "", ""},
      {"1/4", "3/4", 0, "1/2", true, true, true, "1/2", "", "1/2"},
      {"1/4", "3/4", 0, "7/8", false, false, true, "", "", ""},
  };
  for (const MatchCase& c : cases) {
    // Names the row in the failure output, since all rows share the same expectations.
    SCOPED_TRACE(std::string(c.low) + " to " + c.high + " code " + std::to_string(c.oddEven) + ": " + c.input);
    const CAddressRange r = MakeRange(c.low, c.high, c.oddEven);
    // A new result for each row, so no flag can carry over from the row before.
    CNumberMatch m;
    EXPECT_EQ(r.MatchNumber(Parsed(c.input), m), c.matched);
    EXPECT_EQ(m.matched, c.matched);
    // ContainsNumber has to give the same answer as MatchNumber for every row, including the
    // joined and split forms.
    EXPECT_EQ(r.ContainsNumber(Parsed(c.input)), c.matched);
    if (!c.matched) continue;
    EXPECT_EQ(m.exact, c.exact);
    EXPECT_EQ(m.asGiven, c.asGiven);
    // Plain MatchNumber reports neither of these; they belong to the variants tested further down.
    EXPECT_FALSE(m.swapped);
    EXPECT_FALSE(m.emptyRangeAccepted);
    EXPECT_EQ(m.matchedNumber.Format(), c.matchedNumber);
    EXPECT_EQ(m.remainder.Format(), c.remainder);
    EXPECT_EQ(m.Format(), c.formatted);
  }
}

// The result object is deliberately not cleared between calls. The first match leaves 150 and A in
// it, and the failing one for 300 must empty both, or a caller reusing the object would read a
// stale number.
TEST(AddressRangeTest, AMatchClearsThePreviousResult) {
  const CAddressRange r = MakeRange("100", "198", 0);
  CNumberMatch m;
  ASSERT_TRUE(r.MatchNumber(Parsed("150A"), m));
  EXPECT_FALSE(r.MatchNumber(Parsed("300"), m));
  EXPECT_EQ(m.remainder.GetSectionCount(), 0);
  EXPECT_EQ(m.matchedNumber.GetSectionCount(), 0);
  // A default-constructed number, with nothing parsed into it, matches no value here.
  EXPECT_FALSE(r.MatchNumber(CAddressNumber(), m));
}

// Covers the match variants that may exchange the letter and digit parts, and those that may
// accept a range without ends.
TEST(AddressRangeTest, SwappedAndEmptyRangeMatches) {
  const CAddressRange r = MakeRange("10A", "20A", 0);
  CNumberMatch m;
  EXPECT_FALSE(r.MatchNumber(Parsed("A12"), m));
  m.Clear();
  // A12 fails as given, but exchanged it reads 12A, which lies between 10A and 20A. The last
  // argument says whether an empty range may be accepted.
  ASSERT_TRUE(r.MatchNumberOrSwapped(Parsed("A12"), m, false));
  EXPECT_TRUE(m.swapped);
  EXPECT_EQ(m.matchedNumber.Format(), "12A");
  m.Clear();
  ASSERT_TRUE(r.MatchNumberSwapAllowed(Parsed("12A"), m));
  // 12A fits in its given order, so no exchange is reported even though one was allowed.
  EXPECT_FALSE(m.swapped);
  // Conversely A12 ranges accept 12A after the swap.
  m.Clear();
  EXPECT_TRUE(MakeRange("A10", "A20", 0).MatchNumberSwapAllowed(Parsed("15A"), m));
  EXPECT_TRUE(m.swapped);
  m.Clear();
  // Exchanged, A25 becomes 25A, past 20A. Passing true does not help, because this range is not
  // empty.
  EXPECT_FALSE(r.MatchNumberOrSwapped(Parsed("A25"), m, true));

  const CAddressRange empty;
  m.Clear();
  EXPECT_FALSE(empty.MatchNumberOrSwapped(Parsed("12"), m, false));
  EXPECT_FALSE(m.emptyRangeAccepted);
  // Accepting an empty range returns true while matched stays false, so a caller must look at
  // emptyRangeAccepted to tell it from a real match. The whole input, fraction included, becomes
  // the matched number.
  EXPECT_TRUE(empty.MatchNumberOrSwapped(Parsed("12 1/2"), m, true));
  EXPECT_TRUE(m.emptyRangeAccepted);
  EXPECT_FALSE(m.matched);
  EXPECT_EQ(m.matchedNumber.Format(), "12 1/2");
  m.Clear();
  // This variant has no argument for accepting empty ranges, and it refuses them.
  EXPECT_FALSE(empty.MatchNumberSwapAllowed(Parsed("12"), m));
}

TEST(AddressRangeTest, MatchesRankByMatchedExactRemainderSwapGivenAndEmpty) {
  CNumberMatch best;
  best.matched = true;
  best.exact = true;
  // Each next entry is worse on an earlier criterion than the one before.
  std::vector<CNumberMatch> ranked;
  ranked.push_back(best);
  // Each entry starts again from best, so exactly one field differs from it and each criterion is
  // tested alone.
  CNumberMatch m = best;
  m.emptyRangeAccepted = true;
  ranked.push_back(m);
  m = best;
  m.asGiven = false;
  ranked.push_back(m);
  m = best;
  m.swapped = true;
  ranked.push_back(m);
  m = best;
  m.remainder = Parsed("A");
  ranked.push_back(m);
  m = best;
  m.exact = false;
  ranked.push_back(m);
  m = best;
  m.matched = false;
  ranked.push_back(m);
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    // A match must not rank before itself, as a sort predicate requires.
    EXPECT_FALSE(CompareNumberMatches(ranked[i], ranked[i])) << i;
    // Compares all 21 pairs of the seven entries, not just neighbours, and in both directions.
    for (std::size_t j = i + 1; j < ranked.size(); ++j) {
      EXPECT_TRUE(CompareNumberMatches(ranked[i], ranked[j])) << i << " before " << j;
      EXPECT_FALSE(CompareNumberMatches(ranked[j], ranked[i])) << j << " not before " << i;
    }
  }
}

// An unswapped match can append an empty remainder, a fraction or a single letter written directly
// after the number. AB, 5 and a letter after a space are refused. Once swapped, only the empty
// remainder passes.
TEST(AddressRangeTest, WhichRemaindersAreAppended) {
  struct Case {
    bool swapped;
    const char* remainder;
    bool appendable;
  };
  const Case cases[] = {
      {false, "", true},    {false, "A", true},   {false, " 1/2", true}, {false, "AB", false},
      {false, " N", false}, {false, "N", true},   {false, "5", false},   {true, "", true},
      {true, "A", false},   {true, " 1/2", false},
  };
  for (const Case& c : cases) {
    CNumberMatch m;
    m.matchedNumber = Parsed("10");
    m.remainder = Parsed(c.remainder);
    m.swapped = c.swapped;
    EXPECT_EQ(m.HasAppendableSecond(), c.appendable) << c.swapped << " '" << c.remainder << "'";
  }
}

TEST(AddressRangeTest, KindsFormatsOverlapAndOrder) {
  // Equal ends make this a single value, although its code is 0 and not 3.
  const CAddressRange single = MakeRange("150", "150", 0);
  const CAddressRange range = MakeRange("100", "198", 1);
  const CAddressRange empty;
  EXPECT_EQ(single.GetKind(), CAddressRange::SingleValue);
  EXPECT_EQ(range.GetKind(), CAddressRange::TrueRange);
  EXPECT_EQ(empty.GetKind(), CAddressRange::EmptyRange);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(single.IsEmpty());

  EXPECT_EQ(range.Format(), "100 to 198 Even");
  EXPECT_EQ(MakeRange("1", "9", 0).Format(), "1 to 9 Both");
  EXPECT_EQ(MakeRange("1", "9", 2).Format(), "1 to 9 Odd");
  EXPECT_EQ(MakeRange("1", "9", 3).Format(), "1 to 9");
  EXPECT_EQ(MakeRange("12 1/2", "B-5", 0).Format(), "12 1/2 to B-5 Both");
  EXPECT_EQ(empty.Format(), "");
  EXPECT_EQ(MakeRange("1", "9", 0).GetOddEvenLetter(), "B");
  EXPECT_EQ(MakeRange("1", "9", 1).GetOddEvenLetter(), "E");
  EXPECT_EQ(MakeRange("1", "9", 2).GetOddEvenLetter(), "O");
  EXPECT_EQ(MakeRange("1", "9", 3).GetOddEvenLetter(), "");

  EXPECT_TRUE(range.IsEqual(MakeRange("100", "198", 1)));
  // Equality takes in the parity code as well as the ends.
  EXPECT_FALSE(range.IsEqual(MakeRange("100", "198", 0)));
  EXPECT_FALSE(range.IsEqual(MakeRange("100", "196", 1)));

  EXPECT_TRUE(RangesOverlap(range, MakeRange("150", "250", 0)));
  EXPECT_TRUE(RangesOverlap(MakeRange("50", "120", 0), range));
  EXPECT_TRUE(RangesOverlap(single, range));
  EXPECT_TRUE(RangesOverlap(MakeRange("50", "300", 0), range));  // the second lies inside the first
  // 200 starts just past the high end 198, so the two share no value.
  EXPECT_FALSE(RangesOverlap(range, MakeRange("200", "300", 0)));
  EXPECT_FALSE(RangesOverlap(range, empty));
  // An empty range overlaps nothing, not even another empty one.
  EXPECT_FALSE(RangesOverlap(empty, empty));

  // Starts in the reverse of the expected order, so the sort has to move entries to pass.
  std::vector<CAddressRange> sorted = {empty, range, single};
  std::stable_sort(sorted.begin(), sorted.end(), AddressMatching::DataTypes::CompareRangesByKind);
  EXPECT_EQ(sorted[0].GetKind(), CAddressRange::SingleValue);
  EXPECT_EQ(sorted[1].GetKind(), CAddressRange::TrueRange);
  EXPECT_EQ(sorted[2].GetKind(), CAddressRange::EmptyRange);
}

}  // namespace
