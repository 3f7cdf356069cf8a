// The DPV footnote flags of a lookup result and the ordered footnote list
// built from them.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

using Codes = std::list<std::string>;

// The eighteen codes in the order of the list, typed apart from the code.
const std::vector<std::string> kListOrder{"BB", "CC", "N1", "C1", "AA", "RR", "R1", "A1", "M3",
                                          "M1", "P1", "P3", "G1", "F1", "U1", "R7", "TA", "PB"};

LookupResult FootnoteResult() { return LookupResult{LookupOptions{}}; }

// Sets the flags in the order given and builds the list once. Comparing the result for two orders
// of the same codes shows where the order of setting matters and where the list's own order
// decides.
Codes BuiltList(const std::vector<std::string>& set) {
  auto result = FootnoteResult();
  for (const auto& code : set) result.SetDpvFootnoteFlag(code);
  result.BuildDpvFootnotes();
  return result.dpvFootnotes.Codes();
}

TEST(DpvFootnoteFlagsTest, EachCodeHasItsOwnFlagByte) {
  // The byte is the code's position in dpvFootnoteFlags. The positions follow neither the alphabet
  // nor the list order, and C1 stands apart at 24 while the others fill 0 to 16.
  const struct {
    std::string code;
    std::size_t byte;
  } cases[] = {{"P3", 0}, {"BB", 1},  {"N1", 2},  {"CC", 3},  {"AA", 4},  {"RR", 5},  {"R1", 6},
               {"P1", 7}, {"A1", 8},  {"M3", 9},  {"M1", 10}, {"G1", 11}, {"F1", 12}, {"U1", 13},
               {"R7", 14}, {"TA", 15}, {"PB", 16}, {"C1", 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto result = FootnoteResult();
    EXPECT_EQ(result.SetDpvFootnoteFlag(c.code), c.code);
    EXPECT_EQ(result.GetDpvFootnoteFlag(c.code), 1);
    // The whole array is compared, not just the code's own byte, so a code that also touched a
    // neighbour's byte would fail here.
    for (std::size_t byte = 0; byte < result.dpvFootnoteFlags.size(); ++byte) {
      EXPECT_EQ(result.dpvFootnoteFlags[byte], byte == c.byte ? 1 : 0) << byte;
    }
    result.ClearDpvFootnoteFlag(c.code);
    EXPECT_EQ(result.GetDpvFootnoteFlag(c.code), 0);
  }
}

TEST(DpvFootnoteFlagsTest, TheListFollowsTheFixedOrder) {
  // Setting "AA" clears an "A1" set earlier, while "A1" set after "AA" stays beside it. This is
  // the one pair in the test for which the order of setting changes the outcome; "TA" and "BB"
  // below give the same list either way.
  EXPECT_EQ(BuiltList({"A1", "AA"}), (Codes{"AA"}));
  EXPECT_EQ(BuiltList({"AA", "A1"}), (Codes{"AA", "A1"}));
  EXPECT_EQ(BuiltList({"TA", "BB"}), (Codes{"BB", "TA"}));
  EXPECT_EQ(BuiltList({"BB", "TA"}), (Codes{"BB", "TA"}));
  EXPECT_EQ(BuiltList({"M1", "M1"}), (Codes{"M1"}));
  // In the reversed order "A1" is set before "AA" and is therefore lost, so seventeen of the
  // eighteen codes are expected.
  std::vector<std::string> reversed(kListOrder.rbegin(), kListOrder.rend());
  const Codes all = BuiltList(reversed);
  // "AA" set after "A1" clears it.
  Codes expected;
  for (const auto& code : kListOrder) {
    if (code != "A1") expected.push_back(code);
  }
  EXPECT_EQ(all, expected);
}

// Building reads the flags without using them up and adds to whatever the list already holds. Two
// builds from one flag thus give "N1" twice, so a caller that wants each code once must build
// once.
TEST(DpvFootnoteFlagsTest, BuildingAppendsWithoutClearing) {
  auto result = FootnoteResult();
  result.SetDpvFootnoteFlag("N1");
  result.BuildDpvFootnotes();
  result.BuildDpvFootnotes();
  EXPECT_EQ(result.dpvFootnotes.Codes(), (Codes{"N1", "N1"}));
  EXPECT_EQ(result.GetDpvFootnoteFlag("N1"), 1);
  EXPECT_TRUE(result.dpvFootnotes.Changed());
}

// A code without a flag byte is still returned and remembered as the last code, but setting or
// clearing it leaves the flag array as it was. The array is copied before the clearing so that the
// two states can be compared.
TEST(DpvFootnoteFlagsTest, AnUnknownCodeIsOnlyTheLastCode) {
  auto result = FootnoteResult();
  result.SetDpvFootnoteFlag("BB");
  EXPECT_EQ(result.SetDpvFootnoteFlag("ZZ"), "ZZ");
  EXPECT_EQ(result.LastDpvFootnoteCode(), "ZZ");
  EXPECT_EQ(result.GetDpvFootnoteFlag("ZZ"), 0);
  const auto flags = result.dpvFootnoteFlags;
  result.ClearDpvFootnoteFlag("ZZ");
  EXPECT_EQ(result.dpvFootnoteFlags, flags);
  EXPECT_EQ(result.GetDpvFootnoteFlag("BB"), 1);
  EXPECT_EQ(result.GetDpvFootnoteFlag(""), 0);
  // The empty code is remembered too: it takes the place of "ZZ" as the last code.
  result.SetDpvFootnoteFlag("");
  EXPECT_EQ(result.LastDpvFootnoteCode(), "");
}

// Unlike BuildDpvFootnotes, AddDpvFootnote writes flag and list entry together and uses the flag
// to keep duplicates out, so the second "CC" changes nothing.
TEST(DpvFootnoteFlagsTest, AddingAFlaggedCodeAddsNothing) {
  auto result = FootnoteResult();
  result.AddDpvFootnote("CC");
  result.AddDpvFootnote("CC");
  result.AddDpvFootnote("N1");
  EXPECT_EQ(result.dpvFootnotes.Codes(), (Codes{"CC", "N1"}));
  EXPECT_EQ(result.GetDpvFootnoteFlag("CC"), 1);
}

TEST(DpvFootnoteFlagsTest, ReplacingMovesTheFlagAndTheListEntry) {
  auto result = FootnoteResult();
  // The old code is not flagged yet, so the replacement puts nothing into the list.
  result.ReplaceDpvFootnote("N1", "M1");
  EXPECT_TRUE(result.dpvFootnotes.Codes().empty());
  result.AddDpvFootnote("N1");
  result.AddDpvFootnote("CC");
  // The new code does not take the old one's place in the list: "N1" stood before "CC", but "M1"
  // comes after it.
  result.ReplaceDpvFootnote("N1", "M1");
  EXPECT_EQ(result.dpvFootnotes.Codes(), (Codes{"CC", "M1"}));
  EXPECT_EQ(result.GetDpvFootnoteFlag("N1"), 0);
  EXPECT_EQ(result.GetDpvFootnoteFlag("M1"), 1);
  // A new code already flagged only takes the old one out.
  result.ReplaceDpvFootnote("CC", "M1");
  EXPECT_EQ(result.dpvFootnotes.Codes(), (Codes{"M1"}));
  EXPECT_EQ(result.GetDpvFootnoteFlag("CC"), 0);
}

TEST(DpvFootnoteFlagsTest, AnUnconfirmedAddressRecordsItsFootnotes) {
  // Each row gives the state of the result and the flags expected afterwards. Neighbouring rows
  // mostly differ in one input: with termination code 104 and the t flag, a parsed primary number
  // decides between "AA" with "M1" and "A1" alone, and with 109 the sign of the primary number
  // decides between "AA" and "A1".
  const struct {
    std::string name;
    bool zip4Match, tFlag;
    std::int32_t termination;
    std::string primary, parsedPrimary;
    std::int32_t kind;
    bool aa, a1, m1;
  } cases[] = {
      {"zip4 match", true, false, 0, "", "12", 2, true, false, false},
      {"104 without number", false, true, 104, "", "", 2, true, false, true},
      {"104 with number", false, true, 104, "", "12", 2, false, true, false},
      {"104 without t flag", false, false, 104, "", "", 1, false, true, false},
      {"109 negative", false, false, 109, "-5", "", 4, true, false, false},
      {"109 positive", false, false, 109, "5", "", 4, false, true, false},
      {"other", false, false, 0, "", "", 2, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = FootnoteResult();
    result.statusBytes[LookupResult::kZip4MatchFlag] = c.zip4Match ? 1 : 0;
    result.magnetStreet = c.tFlag ? 1 : 0;
    result.terminationCode = c.termination;
    SetFixedText(result.primaryNumber, c.primary);
    SetFixedText(result.parsed.parsedPrimaryNumber, c.parsedPrimary);
    result.recordKind = c.kind;
    // "A1" is set beforehand, so the rows that expect it to be 0 show that it is cleared when "AA"
    // is recorded.
    result.SetDpvFootnoteFlag("A1");
    // With 'Y' in each byte of the record, the ones that SetNoDpvFootnotes blanks stand out. The
    // text compared below shows the pattern: bytes 0 to 7 and 9 keep their letter, for instance,
    // while 8, 10 and 11 turn blank.
    result.dpv.bytes.fill('Y');
    result.SetNoDpvFootnotes();
    EXPECT_EQ(result.GetDpvFootnoteFlag("AA"), c.aa ? 1 : 0);
    EXPECT_EQ(result.GetDpvFootnoteFlag("A1"), c.a1 ? 1 : 0);
    EXPECT_EQ(result.GetDpvFootnoteFlag("M1"), c.m1 ? 1 : 0);
    EXPECT_EQ(std::string(result.dpv.bytes.data(), 32), "YYYYYYYY Y  Y Y Y Y Y Y Y YYY Y ");
  }
}

}  // namespace
