/*
 * Runs street searches over the sample corpus and checks which records reach the answer stack,
 * what each answer carries and which inputs end with none. Prepare parses an address, fills the
 * last line and connects the readers, the scripted DPV, the tables and the stack to the
 * drill-down; SearchCurrent then searches, and the test reads the stack. Prepare does not empty
 * the stack, so a test that searches more than once assigns a fresh one before each further round.
 * Some tests skip the search and call single steps, such as FilterStreet or AddAliasForms, with
 * keys or candidates built by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "matchinglogic/DrillDownLogic.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

TEST_F(DrillDownTest, EveryCorpusAddressFindsItsZipPlus4) {
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    // Corpus addresses of other record types are left out; for these three the expected ZIP,
    // add-on and carrier route must all meet in one answer.
    if (address.recordType != 'S' && address.recordType != 'H' && address.recordType != 'F') continue;
    stack = ML::CCASSAnswerStack();
    Prepare(address.line1, address.lastLine, address.line2);
    SearchCurrent();
    // Stops the test on an empty stack, because the failure message further down reads the first
    // answer.
    ASSERT_GE(stack.Count(), 1) << address.line1;
    bool found = false;
    for (int i = 0; i < stack.Count(); ++i) {
      const ML::CAnswerCandidate& answer = stack.GetAt(i);
      // number24 is an integer, so its text has no leading zero and the corpus ZIP has to lose its
      // own: "01001" is compared as "1001". The add-on goes through stoi for the same reason. The
      // match may stand anywhere on the stack, not just first.
      found = found || (std::to_string(answer.number24) == address.zip.substr(address.zip[0] == '0' ? 1 : 0) &&
                        answer.Record.addOnLow == std::stoi(address.addOn) &&
                        answer.Record.carrierRoute == address.carrierRoute);
    }
    EXPECT_TRUE(found) << address.line1 << " " << address.lastLine << " first add-on "
                       << stack.GetAt(0).Record.addOnLow;
  }
}

}  // namespace

namespace {

// The street-name keys of a text, as the table gives them.
DF::CNormStringKeyList KeysOf(const std::string& text) {
  DF::CNormStringKeyList keys;
  // Asks the same process-wide table that Prepare gives the drill-down, so these keys can be
  // compared by id with those of the parser and the records.
  AddressMatching::Parsing::GetSemanticStringTable()->NormalizeToKeyList(text, keys);
  return keys;
}

// Calls FilterStreet directly, with keys in place of records read from the data, to show the two
// grades given when the word ids already agree.
TEST_F(DrillDownTest, StreetRecordsEqualToTheInputTakeGradeFiveOrFourWithoutComparison) {
  Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  ML::CCASSStreetStack streets;
  // The streets that pass the filter are collected here, in the order of the calls: key 10 becomes
  // entry 0 and key 20 entry 1.
  drill.SetStreetStack(&streets);
  DF::CFinPlusStreetKey key;
  key.Set(10, 1);
  const DF::CNormStringKeyList same = KeysOf("MAIN");
  drill.FilterStreet(same, key, false);
  DF::CNormStringKeyList otherForm;
  // Keeps the word id of MAIN but sets 3 as the second value of the key. The ids still agree while
  // the keys are not the same in full, which earns 4 instead of 5.
  otherForm.Add(DF::CNormStringKey(same.GetAt(0).GetId(), 3));
  key.Set(20, 1);
  drill.FilterStreet(otherForm, key, false);
  ASSERT_EQ(streets.Count(), 2);
  ML::CStreetStackEntry entry;
  streets.GetAt(0, entry);
  EXPECT_EQ(entry.Score.kind, 5);
  EXPECT_EQ(entry.Score.walkFlag, 0);  // no comparison: the walk's flag is not taken over
  // The entry keeps the parser's line and alternative at the time of the filtering, so it can be
  // traced to the reading it was found for.
  EXPECT_EQ(entry.LinePosition, harness.Parser().GetCursor());
  streets.GetAt(1, entry);
  EXPECT_EQ(entry.Score.kind, 4);
  EXPECT_EQ(entry.Score.walkFlag, 0);
}

// MAINE against MAIN is close but not equal, so it has to be compared; WILLOW is too far off and
// never reaches the stack.
TEST_F(DrillDownTest, ComparedStreetsCarryTheWalkFlagAndLowGradesAreDropped) {
  Prepare("150 MAINE ST", "SPRINGFIELD IL 62704");
  ML::CCASSStreetStack streets;
  drill.SetStreetStack(&streets);
  DF::CFinPlusStreetKey key;
  key.Set(10, 1);
  drill.FilterStreet(KeysOf("MAIN"), key, false);
  drill.FilterStreet(KeysOf("WILLOW"), key, true);
  // One entry out of two calls: a street graded too low is dropped instead of being stored with a
  // poor score.
  ASSERT_EQ(streets.Count(), 1);
  ML::CStreetStackEntry entry;
  streets.GetAt(0, entry);
  EXPECT_GE(entry.Score.kind, 2);
  // Grades 4 and 5 belong to equal ids, so a compared street has to end at 2 or 3.
  EXPECT_LT(entry.Score.kind, 4);
  // The kept street was passed with false, just as in the test of equal streets, yet it carries 1
  // here: the flag is set where a comparison took place.
  EXPECT_EQ(entry.Score.walkFlag, 1);
}

// Each alias kind of MAIN ST 100-199 leads to the base location's record;
// an alternate alias (kind 1) only to firm and exact high-rise records.
TEST_F(DrillDownTest, AliasesLeadToTheirBaseLocation) {
  // Pairs each alias street with the location type its answer must report; the number 150 lies
  // inside the 100-199 range of them all.
  const struct {
    const char* street;
    int kind;
  } rows[] = {{"ELM", 1}, {"CEDAR", 2}, {"BIRCH", 3}, {"PINE", 4}, {"ASH", 5}, {"WILLOW", 6}};
  for (const auto& row : rows) {
    stack = ML::CCASSAnswerStack();
    Prepare(std::string("150 ") + row.street + " ST", "SPRINGFIELD IL 62704");
    SearchCurrent();
    if (row.kind == 1) {
      // The record behind 150 MAIN ST is neither kind that an alternate alias may lead to, so
      // nothing is stacked. The recorded location shows that the alias was still met, so the empty
      // stack does not come from an unknown street.
      EXPECT_EQ(stack.Count(), 0);
      EXPECT_TRUE(stack.HasRecordedAliasLocation() || stack.HasRecordedBaseLocation());
      continue;
    }
    ASSERT_EQ(stack.Count(), 1) << row.street;
    const ML::CAnswerCandidate& answer = stack.GetAt(0);
    EXPECT_EQ(answer.Record.addOnLow, 1001) << row.street;
    EXPECT_EQ(answer.ViaAlias, 1) << row.street;
    EXPECT_EQ(answer.AliasLocation.locationType, row.kind) << row.street;
    // AliasKeys keep the street as it was entered, while StreetKeys below hold the name the answer
    // uses. For CEDAR (kind 2) these are CEDAR and MAIN; for BIRCH (kind 3) both are BIRCH.
    EXPECT_TRUE(answer.AliasKeys.EqualIds(KeysOf(row.street))) << row.street;
    // An alias record without street words takes the alias's own name.
    EXPECT_TRUE(answer.StreetKeys.EqualIds(KeysOf(row.kind == 3 ? row.street : "MAIN"))) << row.street;
  }
}

// The ELM alias covers 100-199, so 250 finds no base record through it. The location is recorded
// all the same, which tells a missed number from a street that does not exist.
TEST_F(DrillDownTest, AnAliasRangeThatMissesTheNumberLeadsNowhere) {
  Prepare("250 ELM ST", "SPRINGFIELD IL 62704");
  SearchCurrent();
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_TRUE(stack.HasRecordedAliasLocation() || stack.HasRecordedBaseLocation());
}

TEST_F(DrillDownTest, AMultiLineInputWithoutNumbersGetsTheDirectAnswer) {
  Prepare("STATE ST", "MADISON WI 53703");
  // Prepare leaves this setting alone, so it is set after each call; the value of the first round
  // would otherwise stay in force for the second.
  drill.multiLineBlock = 1;
  SearchCurrent();
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).DirectAnswer, 1);
  EXPECT_EQ(stack.GetAt(0).Record.addOnLow, 2299);

  stack = ML::CCASSAnswerStack();
  Prepare("STATE ST", "MADISON WI 53703");
  drill.multiLineBlock = 0;
  SearchCurrent();
  // Without the block setting the search may stack answers or none, but none of them may be marked
  // as direct.
  for (int i = 0; i < stack.Count(); ++i) EXPECT_EQ(stack.GetAt(i).DirectAnswer, 0);
}

// The input names no unit. The search itself has to read 12B as house number 12 with unit B to
// reach the high-rise record, and it leaves a mark on the stack when it does.
TEST_F(DrillDownTest, ALetteredHighRiseNumberIsSplitIntoNumberAndUnit) {
  Prepare("12B MAIN ST", "SPRINGFIELD IL 62704");
  SearchCurrent();
  ASSERT_EQ(stack.Count(), 1);
  const ML::CAnswerCandidate& answer = stack.GetAt(0);
  EXPECT_EQ(answer.Record.addOnLow, 2100);
  EXPECT_EQ(answer.PrimaryMatch.matchedNumber.Format(), "12");
  EXPECT_EQ(answer.UnitMatch.matchedNumber.Format(), "B");
  EXPECT_TRUE(stack.HasHighRiseMark());
}

// Unit 55 fits no unit range at number 200, so the building's default record 2000 answers. Unit 5
// does fit and gets the more exact record 2001, without the default beside it.
TEST_F(DrillDownTest, AUnitBeyondTheRangeFallsBackToTheHighRiseDefault) {
  Prepare("200 MAIN ST APT 55", "SPRINGFIELD IL 62704");
  SearchCurrent();
  EXPECT_EQ(AddOns(), std::vector<std::int32_t>{2000});
  stack = ML::CCASSAnswerStack();
  Prepare("200 MAIN ST APT 5", "SPRINGFIELD IL 62704");
  SearchCurrent();
  EXPECT_EQ(AddOns(), std::vector<std::int32_t>{2001});
  EXPECT_EQ(stack.GetAt(0).UnitMatch.matchedNumber.Format(), "5");
}

TEST_F(DrillDownTest, AFirmRecordNamedByTheInputAddOnScoresGradeFive) {
  // The add-on 3000 in the last line is all that ties this input to the firm, since no firm name
  // is given. It counts as much as an equal name, hence grade 5 for the record name.
  Prepare("300 MAIN ST STE 150", "SPRINGFIELD IL 62704-3000");
  SearchCurrent();
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).RecordNameScore.kind, 5);
  stack = ML::CCASSAnswerStack();
  Prepare("300 MAIN ST STE 150", "SPRINGFIELD IL 62704");
  SearchCurrent();
  EXPECT_EQ(stack.Count(), 0);  // neither the firm's name nor its add-on
}

// A location admitted only by the unique-ZIP rule needs DPV confirmation.
TEST_F(DrillDownTest, TheLastLineRuleRequiresDPVConfirmation) {
  // The scripted DPV starts as not loaded, so this first round cannot confirm anything and the
  // location is turned away.
  Prepare("700 WATER ST", "MILWAUKEE WI 53202");
  SearchCurrent();
  EXPECT_EQ(stack.Count(), 0);

  stack = ML::CCASSAnswerStack();
  dpv.loaded = true;
  // Confirms only the record with add-on 2501. The answer must then show both facts: that the
  // last-line rule let it in and that DPV confirmed it.
  dpv.confirmedAddOns = {2501};
  Prepare("700 WATER ST", "MILWAUKEE WI 53202");
  SearchCurrent();
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).LocationMatch.AcceptedByLastLineRule, 1);
  EXPECT_EQ(stack.GetAt(0).DPVConfirmed, 1);

  stack = ML::CCASSAnswerStack();
  Prepare("700 LAKE DR", "MILWAUKEE WI 53202");  // the unique flag: no DPV needed
  // The drill-down holds the address of dpv, so it can still be switched off after Prepare. Add-on
  // 2401 was never listed as confirmed either, so the answer rests on the unique flag alone.
  dpv.loaded = false;
  SearchCurrent();
  EXPECT_EQ(AddOns(), std::vector<std::int32_t>{2401});
}

TEST_F(DrillDownTest, TheDPVPreCheckFillsTheCandidatesDPVBytes) {
  dpv.loaded = true;
  dpv.confirmedAddOns = {1001};
  Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  SearchCurrent();
  ASSERT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.GetAt(0).DPVConfirmed, 1);
  // Shows that the confirmation came from a lookup made during the search. The bound allows the
  // same candidate to be looked up more than once.
  EXPECT_GE(dpv.lookups, 1);
}

TEST_F(DrillDownTest, DeliveryPointAlternatesAreLookedUpOnlyForFlaggedRecords) {
  // Columns one to three are ZIP, add-on and primary number, with the rows in ascending order of
  // ZIP and add-on. The first row shares add-on 1002 with 151 MAIN ST but lies in ZIP 62701, so a
  // match on the add-on alone would give "9".
  const std::vector<ML::DPAlternates::DPAltEntry> rows = {{62701, 1002, "9", "", "OTHER", "ST", ""},
                                                          {62704, 1001, "150", "", "MAIN", "ST", ""},
                                                          {62704, 1002, "151", "", "MAIN", "ST", ""},
                                                          {62704, 2000, "1", "", "X", "", ""}};
  const struct {
    const char* line;
    std::size_t rowCount;
    const char* expected;  // primary number of the alternate, empty: none
  } cases[] = {
      {"151 MAIN ST", rows.size(), "151"},  // flagged, listed
      {"151 MAIN ST", 2, ""},               // flagged, not listed
      {"150 MAIN ST", rows.size(), ""},     // listed but not flagged
  };
  for (const auto& c : cases) {
    stack = ML::CCASSAnswerStack();
    // With a count of 2 the table ends before the row for 62704 and 1002, so 151 MAIN ST finds
    // nothing. The span does not own the rows, which outlive the loop, and it is set before
    // Prepare because Prepare passes the tables on.
    tables.alternates = std::span<const ML::DPAlternates::DPAltEntry>(rows.data(), c.rowCount);
    Prepare(c.line, "SPRINGFIELD IL 62704");
    SearchCurrent();
    ASSERT_EQ(stack.Count(), 1) << c.line;
    const auto alternate = stack.GetDPAlternate();
    if (*c.expected == '\0') {
      EXPECT_EQ(alternate, nullptr) << c.line << " " << c.rowCount;
    } else {
      // Stops here on null, since the next line reads through the pointer.
      ASSERT_NE(alternate, nullptr) << c.line;
      EXPECT_EQ(alternate->PrimaryNumber, c.expected);
    }
  }
}

// A street found only by a variant walk needs DPV confirmation to be
// admitted.
TEST_F(DrillDownTest, FirstLetterVariantsAreSearchedOnlyAtLevelsZeroAndTwo) {
  dpv.loaded = true;
  // Confirms every candidate, so that the empty stack at level 1 is due to the level and not to a
  // missing confirmation.
  dpv.confirmAll = true;
  for (const int level : {0, 1, 2}) {
    stack = ML::CCASSAnswerStack();
    Prepare("150 CALTON ST", "SPRINGFIELD IL 62704");
    drill.level = level;
    // The one variant for CALTON is built at level 1 as well. It is the search, not the building
    // of variants, that depends on the level.
    EXPECT_EQ(drill.BuildInitialVariants().size(), 1u);
    ML::CStreetSearchKey key;
    key.SetStep(4);
    drill.SearchByAlternatives(key);
    if (level == 1) {
      EXPECT_EQ(stack.Count(), 0) << level;
    } else {
      EXPECT_EQ(AddOns(), std::vector<std::int32_t>{1801}) << level;
      EXPECT_EQ(stack.GetAt(0).LocationMatch.Score.walkFlag, 1);
    }
  }
}

TEST_F(DrillDownTest, InitialVariantsFollowTheFirstLetter) {
  // The expected values go through CPhoneticKey so that they are in the form the variants use. The
  // order counts too: PARK must give the key of F before the key of D, and MAIN gives no variant.
  const struct {
    const char* line;
    std::vector<char> keys;  // the key characters of the variants
  } rows[] = {
      {"1 CALTON ST", {AddressMatching::DataTypes::CPhoneticKey("D").GetKeyChar()}},
      {"1 FERN ST", {AddressMatching::DataTypes::CPhoneticKey("S").GetKeyChar()}},
      {"1 PARK ST",
       {AddressMatching::DataTypes::CPhoneticKey("F").GetKeyChar(),
        AddressMatching::DataTypes::CPhoneticKey("D").GetKeyChar()}},
      {"1 MAIN ST", {}},
  };
  for (const auto& row : rows) {
    Prepare(row.line, "SPRINGFIELD IL 62704");
    std::vector<char> keys;
    for (const auto& k : drill.BuildInitialVariants()) keys.push_back(k.GetKeyChar());
    EXPECT_EQ(keys, row.keys) << row.line;
  }
}

TEST_F(DrillDownTest, TheStreetShortFormIsAddedAsAnAliasForm) {
  // Each row ties a short name to MAIN STREET for a range of numbers. 150 falls in the first row
  // and gains the form MAINE; 250 falls in the second row and still gains none, and 350 falls in
  // neither.
  const std::vector<ML::CStreetAbbreviationRow> rows = {
      {62704, "", "MAINE", "ST", "", "", "MAIN", "STREET", "", "100", "199", "B"},
      {62704, "", "ZZQX", "ST", "", "", "MAIN", "STREET", "", "200", "299", "B"},
  };
  tables.streetNames = rows;
  const struct {
    const char* line;
    std::size_t forms;
  } cases[] = {{"150 MAIN ST", 1}, {"250 MAIN ST", 0}, {"350 MAIN ST", 0}};
  for (const auto& c : cases) {
    stack = ML::CCASSAnswerStack();
    Prepare(c.line, "SPRINGFIELD IL 62704");
    // The candidate is filled by hand with what the table is matched on: ZIP, suffix, street and
    // number. No search runs, so the form can only come from AddAliasForms.
    ML::CAnswerCandidate candidate;
    candidate.Location().number24 = 62704;
    candidate.Location().number16 = testkit::SampleSemanticId("STREET");
    candidate.StreetKeys = KeysOf("MAIN");
    // The first three characters of the line are its house number, "150" in the first case.
    candidate.PrimaryMatch.matchedNumber.Parse(std::string(c.line).substr(0, 3));
    drill.AddAliasForms(candidate, true);
    ASSERT_EQ(candidate.LocationForms.size(), c.forms) << c.line;
    // Without a form there is no first entry to look at.
    if (c.forms == 0) continue;
    const ML::CLocationStackEntry& form = candidate.LocationForms[0];
    EXPECT_EQ(form.AliasLocation.locationType, 3);
    // The form carries the row's short name MAINE, while the candidate keeps its own MAIN.
    EXPECT_EQ(form.AliasKeys, KeysOf("MAINE"));
    EXPECT_EQ(form.AliasLocation.number16, testkit::SampleSemanticId("STREET"));
    EXPECT_EQ(form.IsAlias, 1);
  }
  // An alias location or a unique location gains nothing.
  for (const int kind : {1, 0}) {
    ML::CAnswerCandidate candidate;
    candidate.Location().number24 = 62704;
    candidate.Location().number16 = testkit::SampleSemanticId("STREET");
    candidate.Location().locationType = kind;
    // Kind 0 is not an alias, so this bit is what makes that round the unique location.
    candidate.Location().highBit = kind == 0 ? 1 : 0;
    candidate.StreetKeys = KeysOf("MAIN");
    candidate.PrimaryMatch.matchedNumber.Parse("150");
    drill.AddAliasForms(candidate, false);
    EXPECT_TRUE(candidate.LocationForms.empty()) << kind;
  }
}

TEST_F(DrillDownTest, RelatedAliasesOtherThanKindThreeBecomeLocationForms) {
  Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  SearchCurrent();
  ASSERT_EQ(stack.Count(), 1);
  // Works on a copy, so the forms added below do not change the answer on the stack.
  ML::CAnswerCandidate candidate = stack.GetAt(0);
  drill.AddAliasForms(candidate, false);
  std::vector<int> kinds;
  for (const auto& form : candidate.LocationForms) kinds.push_back(form.AliasLocation.locationType);
  // Kind 3 is missing although BIRCH is an alias of this same street; the others come in ascending
  // order of kind.
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 4, 5, 6}));
  // House number 150 lies in the 100-199 range of each alias, so each form must report its own
  // number match.
  for (const auto& form : candidate.LocationForms) EXPECT_TRUE(form.AliasNumberMatch.matched);
}

TEST_F(DrillDownTest, RelatedAliasGathererSkipsKindThree) {
  ML::RelatedAliasGatherer related;
  ML::GathererOfAliasesForBase aliases;
  // Seven locations go in, kinds 0 to 6. The first gatherer keeps six of them, while the second
  // takes all seven aliases because it does not filter by kind.
  for (int kind = 0; kind <= 6; ++kind) {
    DF::CLocationMinusData location;
    location.locationType = kind;
    related.Filter(location);
    aliases.Filter(DF::CAliasData());
  }
  EXPECT_EQ(related.locations.size(), 6u);
  for (const auto& l : related.locations) EXPECT_NE(l.locationType, 3);
  EXPECT_EQ(aliases.aliases.size(), 7u);
}

// Long inputs with many readings and units end in bounded time.
TEST_F(DrillDownTest, ManyReadingsAndUnitsEndInBoundedTime) {
  std::string line = "150 N MAIN ST";
  // Adds 80 unit designators to the first line, two per round, on top of the five units of the
  // second line.
  for (int i = 1; i <= 40; ++i) line += " APT " + std::to_string(i) + " # " + std::to_string(i);
  Prepare(line, "SPRINGFIELD IL 62704", "STE 1 FL 2 RM 3 UNIT 4 BLDG 5");
  ML::CStreetSearchKey key;
  // The three searches share one stack that is not emptied between them, so the limit of 200 holds
  // for their answers together.
  drill.SearchByAlternatives(key);
  drill.SearchByFinanceAreas(key);
  SearchCurrent();
  EXPECT_LE(stack.Count(), 200);
}

}  // namespace
