/*
 * Checks the rules by which a street match is narrowed down: the order of relaxed search passes,
 * the readings each search option leaves out, lookups in the reference tables, and the tests a
 * candidate record must pass before it is admitted. The plain tests build keys, rows and entries
 * by hand and call the matching functions directly. The fixture tests first call Prepare with a
 * delivery line and a last line, because the drill-down checks work against that parsed input.
 * Candidates that pass submission are counted on the stack shared through the fixture, so a test
 * can compare a return value with what was really stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/ReferenceTables.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace DT = AddressMatching::DataTypes;
namespace ML = AddressMatching::MatchingLogic;

// A new key stands at step 4 with no option set, which is also the state the last successful pass
// returns to. Starting from step -1 walks through all the relaxed passes.
TEST(StreetSearchKeyTest, RelaxedPassesStepThroughTheirOptions) {
  ML::CStreetSearchKey key;
  EXPECT_EQ(key.GetStep(), 4);
  EXPECT_FALSE(key.AnyOption());
  key.SetStep(-1);
  // Set by hand so that the first pass has something to clear: at step 0 only option 5 may be on,
  // so an option left from before must not survive NextPass.
  key.SetOption(3, true);
  // step before, then options 3, 4, 5, 7, 8 and the step after each pass.
  const struct {
    bool more;
    std::vector<int> set;
    int step;
  } passes[] = {
      {true, {5}, 0}, {true, {3}, 1}, {true, {7}, 2}, {true, {8}, 3}, {true, {}, 4}, {false, {}, 5}, {false, {}, 5},
  };
  // Each pass replaces the options of the one before instead of adding to them. The last row
  // repeats the call after the end: the step stays at 5 and the answer stays false, so a caller
  // that asks once more does not start over.
  for (const auto& pass : passes) {
    EXPECT_EQ(key.NextPass(), pass.more) << pass.step;
    EXPECT_EQ(key.GetStep(), pass.step);
    for (const int option : {3, 4, 5, 7, 8}) {
      const bool expected = std::find(pass.set.begin(), pass.set.end(), option) != pass.set.end();
      EXPECT_EQ(key.Option(option), expected) << "step " << pass.step << " option " << option;
    }
  }
  // Step 6 lies outside the relaxed passes: NextPass answers true and leaves the step alone,
  // unlike step 5, where it answers false.
  key.SetStep(6);
  EXPECT_TRUE(key.NextPass());
  EXPECT_EQ(key.GetStep(), 6);
}

// Options 7 and 8 are opposites, so exactly one of them skips any given reading; options 4 and 5
// skip this one and option 3 does not. A fresh key for each row keeps the options from adding up.
TEST_F(DrillDownTest, SearchKeyOptionsLeaveOutReadingsByForm) {
  auto& parser = Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  ASSERT_EQ(parser.GetCandidateKind(), 1);
  const struct {
    int option;
    bool skips;
  } rows[] = {{3, false},
              {5, true},
              {4, true},
              {6, parser.HasJoinedLine()},
              {7, !parser.IsFirstFormCandidate()},
              {8, parser.IsFirstFormCandidate()}};
  for (const auto& row : rows) {
    ML::CStreetSearchKey key;
    key.SetOption(row.option, true);
    EXPECT_EQ(key.SkipsAlternative(parser), row.skips) << row.option;
  }
  ML::CStreetSearchKey none;
  EXPECT_FALSE(none.SkipsAlternative(parser));
}

// The lookup compares the long forms of directional, name and suffix and hands back the row with
// the short ones. A row with a blank range takes any number, as 5 does for ALPHA. BETA shows the
// choice by range: 101 passes over 1-99 and takes B2, 102 lies within 100-199 but is even where
// the row is odd only, and 250 is beyond both.
TEST(ReferenceTablesTest, StreetNameLookupTakesTheFirstRowWhoseRangeHoldsTheNumber) {
  const std::vector<ML::CStreetAbbreviationRow> rows = {
      {10001, "", "A", "ST", "", "", "ALPHA", "STREET", "", "", "", ""},
      {20002, "", "B1", "AVE", "", "", "BETA", "AVENUE", "", "1", "99", "B"},
      {20002, "", "B2", "AVE", "", "", "BETA", "AVENUE", "", "100", "199", "O"},
      {20002, "N", "C", "", "", "NORTH", "GAMMA", "", "", "", "", ""},
      {30003, "", "D", "RD", "", "", "DELTA", "ROAD", "", "", "", ""},
  };
  const struct {
    std::int32_t zip;
    const char* number;
    const char* predir;
    const char* name;
    const char* suffix;
    const char* found;  // short name, empty: none
  } cases[] = {
      {10001, "5", "", "ALPHA", "STREET", "A"},   {20002, "50", "", "BETA", "AVENUE", "B1"},
      {20002, "101", "", "BETA", "AVENUE", "B2"}, {20002, "102", "", "BETA", "AVENUE", ""},  // odd only
      {20002, "250", "", "BETA", "AVENUE", ""},   {20002, "7", "NORTH", "GAMMA", "", "C"},
      {20002, "7", "", "GAMMA", "", ""},          {5, "1", "", "ALPHA", "STREET", ""},
      {99999, "1", "", "DELTA", "ROAD", ""},      {30003, "1", "", "delta", "ROAD", ""},  // case as stored
  };
  for (const auto& c : cases) {
    DT::CAddressNumber number;
    number.Parse(c.number);
    ML::CStreetAbbreviationRow out;
    const bool found = ML::FindStreetAbbreviation(rows, c.zip, number, c.predir, c.name, c.suffix, "", out);
    EXPECT_EQ(found, *c.found != '\0') << c.zip << " " << c.number << " " << c.name;
    // The row is examined only after a hit; what it holds after a miss is not part of the contract
    // tested here.
    if (found) {
      EXPECT_EQ(out.ShortName, c.found);
    }
  }
}

// A blank code limits nothing, the same as B. A code outside the known letters, here X, is read as
// Even and not as Both.
TEST(ReferenceTablesTest, RowRangesTakeTheirOddEvenCode) {
  const struct {
    const char* code;
    int expected;
  } rows[] = {{"", DT::CAddressRange::Both},
              {"B", DT::CAddressRange::Both},
              {"O", DT::CAddressRange::Odd},
              {"E", DT::CAddressRange::Even},
              {"X", DT::CAddressRange::Even}};
  for (const auto& row : rows) {
    // Texts swapped in rather than assigned: GCC 12 at -O3 reports a false
    // use of uninitialized bytes for the assignment of a short literal.
    ML::CStreetAbbreviationRow r;
    std::string("10").swap(r.LowPrimary);
    std::string("20").swap(r.HighPrimary);
    std::string(row.code).swap(r.OddEvenCode);
    const DT::CAddressRange range = ML::MakeRowRange(r);
    EXPECT_EQ(range.oddEvenCode, row.expected) << row.code;
    EXPECT_EQ(range.low.Format(), "10");
    EXPECT_EQ(range.high.Format(), "20");
  }
}

// ZIP Code and add-on must both agree. The misses cover an add-on between two stored ones (1001-6)
// and ZIP Codes before the first and after the last row.
TEST(ReferenceTablesTest, AlternatesAreFoundByZipAndAddOn) {
  const std::vector<ML::DPAlternates::DPAltEntry> rows = {
      {1001, 5, "1", "", "A", "", ""}, {1001, 9, "2", "", "B", "", ""}, {1002, 1, "3", "", "C", "", ""}};
  const struct {
    std::int32_t zip;
    std::int32_t addOn;
    const char* number;
  } cases[] = {{1001, 5, "1"}, {1001, 9, "2"}, {1002, 1, "3"}, {1001, 6, ""}, {1000, 1, ""}, {1003, 1, ""}};
  for (const auto& c : cases) {
    ML::DPAlternates::DPAltEntry out;
    const bool found = ML::FindDPAlternate(rows, c.zip, c.addOn, out);
    EXPECT_EQ(found, *c.number != '\0') << c.zip << "-" << c.addOn;
    if (found) {
      EXPECT_EQ(out.PrimaryNumber, c.number);
    }
  }
  // The built-in tables carry no rows, so alternates and street abbreviations are found only in
  // tables supplied from elsewhere.
  EXPECT_TRUE(ML::BuiltInReferenceTables().alternates.empty());
  EXPECT_TRUE(ML::BuiltInReferenceTables().streetNames.empty());
}

// A candidate admitted by the unique-ZIP rule for a PO Box record, while no
// delivery line is selected (its token list is empty): the submission tests
// the token count instead of ending the match with a range error.
TEST_F(DrillDownTest, ADeliveryLineWithoutTokensPassesTheBoxRule) {
  Prepare("", "MILWAUKEE WI 53202");
  // The precondition of the case: with an empty delivery line the parser has selected none.
  ASSERT_EQ(harness.Parser().GetSelectedLine(), -1);
  dpv.loaded = true;
  dpv.confirmAll = true;
  ML::CAnswerCandidate candidate;
  candidate.Location().number24 = 53202;
  candidate.locationKey.SetIds(1, 1);
  candidate.StreetKeys.AddId(WordId("WATER"));
  candidate.LocationMatch.AcceptedByLastLineRule = 1;
  candidate.LocationMatch.Score.kind = 5;
  candidate.LocationMatch.ZipMatchesInput = candidate.LocationMatch.ZipInInputCity = 1;
  candidate.LocationMatch.PredirMatched = candidate.LocationMatch.SuffixMatched = 1;
  candidate.LocationMatch.PostdirMatched = 1;
  candidate.Record.recordType = DF::CPlus4Data::TypeP;
  candidate.Record.addOnLow = candidate.Record.addOnHigh = 100;
  candidate.Record.primaryRange.low.Parse("5");
  candidate.Record.primaryRange.high.Parse("5");
  DT::CAddressNumber five;
  five.Parse("5");
  // Fills PrimaryMatch from the one-number range 5 to 5, so the box number itself cannot be the
  // reason for a refusal.
  candidate.Record.primaryRange.MatchNumber(five, candidate.PrimaryMatch);
  ASSERT_TRUE(candidate.PrimaryMatch.exact);
  bool admitted = false;
  // The assignment sits inside the macro so that the result can still be compared afterwards.
  EXPECT_NO_THROW(admitted = drill.SubmitCandidate(candidate, false, true));
  // Either outcome is accepted, as long as the return value agrees with the stack; the
  // confirmation below is expected in both cases.
  EXPECT_EQ(admitted, stack.Count() == 1);
  EXPECT_EQ(candidate.DPVConfirmed, 1);
}

// The line has a single number and no unit, so a building record with units 1 to 9 gives the check
// nothing to compare: it answers false and submits nothing.
TEST_F(DrillDownTest, UnitCheckNeedsASecondNumberOrTwoUnits) {
  Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  ML::CAnswerCandidate candidate;
  DF::CPlus4Data record;
  record.recordType = DF::CPlus4Data::TypeH;
  record.secondaryRange.low.Parse("1");
  record.secondaryRange.high.Parse("9");
  candidate.Record = record;
  EXPECT_FALSE(drill.CheckCandidateUnit(candidate, record));
  EXPECT_EQ(stack.Count(), 0);
}

// A unit on the street's line after a street ending in a road word, or in
// STATE after a road-type suffix, is not taken.
TEST_F(DrillDownTest, TrailingWordTestRejectsRoadWordsBeforeAUnit) {
  const struct {
    const char* line;
    bool passes;
  } rows[] = {{"150 MAIN AVE", true}, {"150 STATE AVE", false}, {"150 MAIN ST", true}};
  for (const auto& row : rows) {
    Prepare(row.line, "SPRINGFIELD IL 62704");
    ML::CAnswerCandidate candidate;
    DF::CPlus4Data record;
    record.recordType = DF::CPlus4Data::TypeS;
    record.primaryRange.low.Parse("100");
    record.primaryRange.high.Parse("198");
    DT::CAddressNumber number;
    // 150 lies within 100-198, so a refusal below comes from the trailing word and not from the
    // number.
    number.Parse("150");
    record.primaryRange.MatchNumber(number, candidate.PrimaryMatch);
    candidate.Record = record;
    candidate.UnitOnStreetLine = 1;
    EXPECT_EQ(drill.CheckCandidateRecord(candidate, record), row.passes) << row.line;
    // The same candidate with the flag off passes for every line, 150 STATE AVE included, which
    // shows that the word test applies only to a unit on the street's line.
    candidate.UnitOnStreetLine = 0;
    EXPECT_TRUE(drill.CheckCandidateRecord(candidate, record)) << row.line;
  }
}

// An alias counts as a self alias when it leads back to the same place: here ZIP Code, number16
// and name keys all agree, and changing number16 alone ends it.
TEST(DrillDownHelpersTest, SelfAliasAndEffectiveLocation) {
  ML::CLocationStackEntry entry;
  entry.IsAlias = 1;
  entry.Match.Score.kind = 5;
  entry.Match.PredirMatched = entry.Match.SuffixMatched = entry.Match.PostdirMatched = 1;
  entry.BaseLocation.number24 = entry.AliasLocation.number24 = 62704;
  entry.BaseLocation.number16 = entry.AliasLocation.number16 = 2318;
  entry.BaseKeys.AddId(1000600);
  entry.AliasKeys.AddId(1000600);
  EXPECT_TRUE(ML::IsSelfAlias(entry));
  entry.AliasLocation.number16 = 224;
  EXPECT_FALSE(ML::IsSelfAlias(entry));

  ML::CAnswerCandidate candidate;
  candidate.Location().number16 = 2318;
  candidate.Location().recordNumber = 1;
  candidate.AliasLocation.number16 = 2318;
  candidate.AliasLocation.recordNumber = 2;
  candidate.AliasLocation.locationType = 4;
  candidate.ViaAlias = 1;
  // Record number 1 marks the base location and 2 the alias. With the flag true the alias is taken
  // outright; with it false, a type 4 alias is taken only when its number16 differs from the
  // base's, and a type 2 alias gives way to the base even then.
  EXPECT_EQ(ML::GetEffectiveLocation(candidate, true, nullptr).recordNumber, 2);
  EXPECT_EQ(ML::GetEffectiveLocation(candidate, false, nullptr).recordNumber, 1);  // kind 4, same suffix
  candidate.AliasLocation.number16 = 224;
  EXPECT_EQ(ML::GetEffectiveLocation(candidate, false, nullptr).recordNumber, 2);
  candidate.AliasLocation.locationType = 2;
  EXPECT_EQ(ML::GetEffectiveLocation(candidate, false, nullptr).recordNumber, 1);
  // A candidate not reached through an alias keeps its base location, even with the flag true and
  // alias data still filled in.
  candidate.ViaAlias = 0;
  EXPECT_EQ(ML::GetEffectiveLocation(candidate, true, nullptr).recordNumber, 1);
}

}  // namespace
