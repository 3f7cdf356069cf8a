/*
 * Checks how a query turns typed address parts into a normalised record and one listed result.
 * Most tests set fields on a query over a loaded corpus module, then call PrepareQuery, which
 * parses the street, fills the city from the ZIP, composes the two address lines and runs a full
 * match. Others call one step alone: ComposeLines, TakeComponents, NormalizeParsedInput,
 * ResolveLastLine or the street parser. PrepareAndParse followed by ResetResults offers the input
 * as a single item. All steps share the query's own fields, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "BrowseFixtures.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/ParseInfo.h"
#include "addressbrowsing/StreetParser.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "matchinglogic/MatchingOutput.h"

namespace {

using namespace browse_fixtures;

class ZipQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a module
    // that did not load.
    ASSERT_TRUE(data.Loaded());
    query = std::make_shared<AB::CZipQuery>(data.module);
    // Set before each test, so PrepareQuery and PrepareAndParse run with default matching
    // preferences.
    query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  }

  // Declared before the query because members are destroyed in reverse order: the query goes
  // first, while the module it was built on still exists.
  CorpusModule data;
  std::shared_ptr<AB::CZipQuery> query;
};

TEST(ZipQueryDescribeTest, AnEmptyInputGivesTwelveLabelledLines) {
  AB::CZipQuery query(nullptr);
  // Labels are right-aligned to nine characters before the colon, and each line ends in CR LF, the
  // last one too. Empty fields keep their line, so there are twelve lines for any input.
  EXPECT_EQ(query.Describe().str(),
            "  Primary:\r\n   PreDir:\r\n   Street:\r\n   Suffix:\r\n  PostDir:\r\n  UnitDes:\r\n  UnitNum:\r\n"
            "     City:\r\n    State:\r\n      Zip:\r\n Address1:\r\n Address2:\r\n");
  query.StreetName = "MAIN";
  query.ZipCode = "62704";
  const std::string text = query.Describe().str();
  EXPECT_NE(text.find("   Street:MAIN\r\n"), std::string::npos);
  EXPECT_NE(text.find("      Zip:62704\r\n"), std::string::npos);
}

// The flags that survive are m_hasStreetInput and m_hasLastLineInput, which ComposeLines set from
// the street and the city. The keep-input flag and the match indicator go back to false, and
// component ids go back to -1, the value for no word.
TEST(ZipQueryInputTest, ClearKeepsTheInputFlagsAndEmptiesTheRest) {
  AB::CZipQuery query(nullptr);
  query.StreetName = "MAIN";
  query.City = "SPRINGFIELD";
  query.ComposeLines();
  EXPECT_EQ(query.AddressLine1, "MAIN");
  EXPECT_EQ(query.LastLine, "SPRINGFIELD");
  query.m_preDirId = 5;
  query.m_primaryNumber.Parse("12");
  query.m_stateFullName = "ILLINOIS";
  query.SetKeepInput(true);
  query.m_matchIndicator1 = true;
  query.ClearInput();
  EXPECT_TRUE(query.StreetName.empty());
  EXPECT_TRUE(query.City.empty());
  EXPECT_EQ(query.m_preDirId, -1);
  EXPECT_EQ(query.m_primaryNumber.GetSectionCount(), 0);
  EXPECT_TRUE(query.m_stateFullName.IsEmpty());
  EXPECT_FALSE(query.m_keepInput);
  EXPECT_FALSE(query.m_matchIndicator1);
  EXPECT_TRUE(query.m_hasStreetInput);
  EXPECT_TRUE(query.m_hasLastLineInput);
}

TEST(ZipQueryInputTest, ComposedLinesHaveSingleBlanksAndSkipBlankParts) {
  AB::CZipQuery query(nullptr);
  query.PrimaryNumber = "120";
  // A part made only of blanks counts as empty; joined as it is, it would leave extra blanks
  // between 120 and MAIN.
  query.PreDirectional = "  ";
  query.StreetName = " MAIN ";
  query.Suffix = "ST";
  query.State = "IL";
  query.ZipCode = "62704";
  query.AddressLine1 = "typed";
  query.ComposeLines();
  // The parts win over a typed line: "typed" is replaced as soon as one street part has text.
  EXPECT_EQ(query.AddressLine1, "120 MAIN ST");
  EXPECT_EQ(query.LastLine, "IL 62704");
  query.ClearInput();
  query.AddressLine1 = "typed";
  // With no street parts left, the typed line stays. The flag, still true after ClearInput, turns
  // false here, so it tells of street parts and not of a filled line.
  query.ComposeLines();
  EXPECT_EQ(query.AddressLine1, "typed");
  EXPECT_FALSE(query.m_hasStreetInput);
}

TEST(ZipQueryInputTest, TakeComponentsFillsEmptyFieldsOrOverwrites) {
  AB::CZipQuery query(nullptr);
  query.StreetName = "MAIN";
  query.City = "X";
  ML::CMatchingOutput output;
  output.StreetName = "ELM";
  output.Suffix = "ST";
  output.City = " SPRINGFIELD ";
  // The output has no ZIP, so the query keeps its own, but trimmed: " 62704 " becomes "62704".
  output.ZipCode = "";
  query.ZipCode = " 62704 ";
  // With false, only empty fields are filled: Suffix takes ST, while MAIN and X stay. With true,
  // the output's values replace them, trimmed as well.
  query.TakeComponents(output, false);
  EXPECT_EQ(query.StreetName, "MAIN");
  EXPECT_EQ(query.Suffix, "ST");
  EXPECT_EQ(query.City, "X");
  EXPECT_EQ(query.ZipCode, "62704");
  query.TakeComponents(output, true);
  EXPECT_EQ(query.StreetName, "ELM");
  EXPECT_EQ(query.City, "SPRINGFIELD");
}

// The first two members are the input, and the want members are the four parts expected
// afterwards.
struct ParseCase {
  const char* street;
  const char* preDir;  // already typed
  const char* wantPreDir;
  const char* wantName;
  const char* wantSuffix;
  const char* wantPostDir;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.street << " typed " << c.preDir; }

// A module of its own for each case: the word table goes when a case ends.
class BrowseStreetParserTest : public ::testing::TestWithParam<ParseCase> {
 protected:
  CorpusModule data;
};

TEST_P(BrowseStreetParserTest, SplitsDirectionalsSuffixAndName) {
  ASSERT_TRUE(data.Loaded());
  ML::CMatchingOutput output;
  // A directional already in the output keeps the parser from taking another: with S typed, the N
  // of N MAIN ST stays in the name.
  output.PreDirectional = GetParam().preDir;
  AB::CAddressBrowserParser parser;
  parser.Parse(GetParam().street, &data.module->GetTokenProcessor(), &output);
  EXPECT_EQ(output.PreDirectional, GetParam().wantPreDir);
  EXPECT_EQ(output.StreetName, GetParam().wantName);
  EXPECT_EQ(output.Suffix, GetParam().wantSuffix);
  EXPECT_EQ(output.PostDirectional, GetParam().wantPostDir);
}

// The end is read first: one directional, then a suffix before it. In MAIN ST N W the W is taken,
// but the word before it is N and not a suffix, so MAIN ST N stays whole as the name. In MAIN N ST
// the last word is the suffix, and the N before it belongs to the name. N ST leaves no name at
// all, and runs of blanks shrink to one.
INSTANTIATE_TEST_SUITE_P(Streets, BrowseStreetParserTest,
                         ::testing::Values(ParseCase{"N MAIN ST", "", "N", "MAIN", "ST", ""},
                                           ParseCase{"N MAIN ST", "S", "S", "N MAIN", "ST", ""},
                                           ParseCase{"MAIN ST N", "", "", "MAIN", "ST", "N"},
                                           ParseCase{"MAIN N ST", "", "", "MAIN N", "ST", ""},
                                           ParseCase{"MAIN ST N W", "", "", "MAIN ST N", "", "W"},
                                           ParseCase{"N ST", "", "N", "", "ST", ""},
                                           ParseCase{"BROADWAY", "", "", "BROADWAY", "", ""},
                                           ParseCase{"", "", "", "", "", ""},
                                           ParseCase{"ELM   GROVE   RD", "", "", "ELM GROVE", "RD", ""}));

// Without a word table there is nothing to classify words with, so the parser returns before it
// touches the output: the earlier AVE survives and the street name stays empty.
TEST(BrowseStreetParserNullTest, ANullProcessorWritesNothing) {
  ML::CMatchingOutput output;
  output.Suffix = "AVE";
  AB::CAddressBrowserParser parser;
  parser.Parse("N MAIN ST", nullptr, &output);
  EXPECT_EQ(output.Suffix, "AVE");
  EXPECT_TRUE(output.StreetName.empty());
  EXPECT_TRUE(output.PreDirectional.empty());
}

// City, zip, primary and street are the parser's output before the repair; the want members are
// the same record afterwards, with the suffix and directional that the repair may fill.
struct RepairCase {
  const char* city;
  const char* zip;
  const char* primary;
  const char* street;
  const char* wantCity;
  const char* wantZip;
  const char* wantPrimary;
  const char* wantStreet;
  const char* wantSuffix;
  const char* wantPreDir;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << c.city << "/" << c.zip << "/" << c.primary << "/" << c.street;
}

class NormalizeParsedInputTest : public ZipQueryTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(NormalizeParsedInputTest, MovesPartsIntoTheirFields) {
  ML::CMatchingOutput output;
  output.City = GetParam().city;
  output.ZipCode = GetParam().zip;
  output.PrimaryNumber = GetParam().primary;
  output.StreetName = GetParam().street;
  query->NormalizeParsedInput(output);
  EXPECT_EQ(output.City, GetParam().wantCity);
  EXPECT_EQ(output.ZipCode, GetParam().wantZip);
  EXPECT_EQ(output.PrimaryNumber, GetParam().wantPrimary);
  EXPECT_EQ(output.StreetName, GetParam().wantStreet);
  EXPECT_EQ(output.Suffix, GetParam().wantSuffix);
  EXPECT_EQ(output.PreDirectional, GetParam().wantPreDir);
}

// A ZIP is taken out of the city field at either end, and a city name found in the ZIP field moves
// over. For 12 and ST, the suffix word goes to Suffix and 12 becomes the street name, which leaves
// the number empty. For N and MAIN, the N goes to PreDirectional. In the X row each part already
// fits its field, so nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Outputs, NormalizeParsedInputTest,
    ::testing::Values(RepairCase{"SPRINGFIELD 62701", "", "", "", "SPRINGFIELD", "62701", "", "", "", ""},
                      RepairCase{"62701 SPRINGFIELD", "", "", "", "SPRINGFIELD", "62701", "", "", "", ""},
                      RepairCase{"62701", "", "", "", "", "62701", "", "", "", ""},
                      RepairCase{"", "SPRINGFIELD", "", "", "SPRINGFIELD", "", "", "", "", ""},
                      RepairCase{"X", "62704", "120", "MAIN", "X", "62704", "120", "MAIN", "", ""},
                      // A word in the number field with no street: the word is the street.
                      RepairCase{"", "62704", "OAK", "", "", "62704", "", "OAK", "", ""},
                      // A lone suffix word in the street field.
                      RepairCase{"", "62704", "12", "ST", "", "62704", "", "12", "ST", ""},
                      RepairCase{"", "62704", "N", "MAIN", "", "62704", "", "MAIN", "", "N"},
                      // A box word in the number field joins the street.
                      RepairCase{"", "62704", "BOX", "17", "", "62704", "", "BOX 17", "", ""}));

TEST_F(ZipQueryTest, ASingleCityZipFillsCityAndState) {
  query->ZipCode = "62701";
  query->PrepareQuery();
  EXPECT_EQ(query->City, "SPRINGFIELD");
  EXPECT_EQ(query->State, "IL");
  // The last line holds the filled city and state, so it is composed after the ZIP has been
  // resolved.
  EXPECT_EQ(query->LastLine, "SPRINGFIELD IL 62701");
  // The expected name comes from the word table itself, so the test doesn't depend on how the
  // table spells it.
  EXPECT_EQ(query->m_stateFullName.str(), AB::CString(AddressMatching::Parsing::GetSemanticStringTable()->GetWordForm(
                                                         StateId("IL"), AB::kStateFullNameForm))
                                             .str());
  EXPECT_NE(query->GetDescription().str().find("     City:SPRINGFIELD\r\n"), std::string::npos);
}

struct ZipFillCase {
  const char* zip;
  const char* wantCity;
  const char* wantState;
};

void PrintTo(const ZipFillCase& c, std::ostream* os) { *os << c.zip; }

class ResolveLastLineTest : public ZipQueryTest, public ::testing::WithParamInterface<ZipFillCase> {};

TEST_P(ResolveLastLineTest, OnlyAZipOfOneCityFillsTheCity) {
  query->ZipCode = GetParam().zip;
  // The same call order as a real query in miniature: lines first, then the last line is resolved,
  // without the full match that PrepareQuery adds.
  query->ComposeLines();
  ML::CMatchingPrefs prefs;
  query->ResolveLastLine(prefs);
  EXPECT_EQ(query->City, GetParam().wantCity);
  EXPECT_EQ(query->State, GetParam().wantState);
}

// 6270 has only four digits and 99999 has no city, so both leave the fields empty. 00901 must be
// judged by its five characters, as its value 901 has only three digits.
INSTANTIATE_TEST_SUITE_P(Zips, ResolveLastLineTest,
                         ::testing::Values(ZipFillCase{"62701", "SPRINGFIELD", "IL"},
                                           // Two cities serve it: nothing is filled.
                                           ZipFillCase{"53711", "", ""},
                                           // A leading zero is counted like any five digits.
                                           ZipFillCase{"00901", "SAN JUAN", "PR"}, ZipFillCase{"6270", "", ""},
                                           ZipFillCase{"99999", "", ""}));

// With only the ZIP typed, the full match leaves City and State alone: only
// the last-line resolution fills them, and only for a ZIP of one city.
class ZipOnlyPrepareTest : public ZipQueryTest, public ::testing::WithParamInterface<ZipFillCase> {};

TEST_P(ZipOnlyPrepareTest, TheFullMatchFillsNeitherCityNorState) {
  query->ZipCode = GetParam().zip;
  // The whole preparation runs here, so a city that the match picked for 53711 would show up in
  // the checks below.
  query->PrepareQuery();
  EXPECT_EQ(query->City, GetParam().wantCity);
  EXPECT_EQ(query->State, GetParam().wantState);
  EXPECT_EQ(query->ZipCode, GetParam().zip);
}

INSTANTIATE_TEST_SUITE_P(Zips, ZipOnlyPrepareTest,
                         ::testing::Values(ZipFillCase{"62701", "SPRINGFIELD", "IL"},
                                           // Two cities serve it: the match picks neither.
                                           ZipFillCase{"53711", "", ""}));

TEST_F(ZipQueryTest, AParseAfterClearingTheInputShowsNoEarlierState) {
  query->ZipCode = "62701";
  query->PrepareQuery();
  // Makes sure there is an earlier state name to forget; without it the last check would pass for
  // no reason.
  ASSERT_FALSE(query->m_stateFullName.IsEmpty());
  // ClearInput has to empty the full state name too, because the item made by the parse step
  // reports it in its output. The new input has no ZIP or state that could replace it.
  query->ClearInput();
  query->StreetName = "MAIN";
  query->PrepareAndParse();
  query->ResetResults();
  auto& results = *query->GetResults();
  ASSERT_TRUE(results.HasNext());
  AB::CBrowsingOutput output;
  results.Next()->FillOutput(output, query);
  EXPECT_TRUE(output.m_stateName.IsEmpty()) << output.m_stateName.str();
}

// Lower case goes in and upper case comes out. The street field is split into N, MAIN and ST, and
// AddressLine1 is then composed from those parts. The city comes from the ZIP.
TEST_F(ZipQueryTest, TheStreetFieldIsParsedAndTheMatchFillsNoTypedPart) {
  query->StreetName = "n main st";
  query->ZipCode = "62701";
  query->PrepareQuery();
  EXPECT_EQ(query->PreDirectional, "N");
  EXPECT_EQ(query->StreetName, "MAIN");
  EXPECT_EQ(query->Suffix, "ST");
  EXPECT_EQ(query->AddressLine1, "N MAIN ST");
  EXPECT_TRUE(query->m_hasStreetInput);
  EXPECT_EQ(query->City, "SPRINGFIELD");
}

// No part is typed here, so the match has to supply them all. Both flags end up true although only
// whole lines were given, because they follow the parts and not the lines.
TEST_F(ZipQueryTest, AnAddressLineAloneIsTakenApartByTheFullMatch) {
  query->AddressLine1 = "151 Main St";
  query->LastLine = "Springfield IL 62704";
  query->PrepareQuery();
  EXPECT_EQ(query->PrimaryNumber, "151");
  EXPECT_EQ(query->StreetName, "MAIN");
  EXPECT_EQ(query->Suffix, "ST");
  EXPECT_EQ(query->City, "SPRINGFIELD");
  EXPECT_EQ(query->State, "IL");
  EXPECT_EQ(query->ZipCode, "62704");
  EXPECT_EQ(query->AddressLine1, "151 MAIN ST");
  EXPECT_TRUE(query->m_hasStreetInput);
  EXPECT_TRUE(query->m_hasLastLineInput);
}

// Blanks are trimmed and letters raised, but the street is not split: N stays in the name and
// PreDirectional stays empty. The address line is still composed.
TEST_F(ZipQueryTest, KeepInputSkipsParseAndMatchButStillNormalises) {
  query->StreetName = " n main st ";
  query->SetKeepInput(true);
  query->PrepareQuery();
  EXPECT_EQ(query->StreetName, "N MAIN ST");
  EXPECT_TRUE(query->PreDirectional.empty());
  EXPECT_EQ(query->AddressLine1, "N MAIN ST");
}

TEST_F(ZipQueryTest, TheParseStepListsTheInputAsOneItem) {
  query->PrimaryNumber = "120";
  query->UnitNumber = "5";
  query->ZipCode = "62701";
  query->PrepareAndParse();
  // Puts the parsed input into the results; HasNext is asked only after this call.
  query->ResetResults();
  auto& results = *query->GetResults();
  ASSERT_TRUE(results.HasNext());
  auto item = results.Next();
  EXPECT_FALSE(results.HasNext());
  AB::CBrowsingOutput output;
  item->FillOutput(output, query);
  EXPECT_EQ(output.m_primaryLow.str(), "120");
  EXPECT_EQ(output.m_secondaryLow.str(), "5");
  EXPECT_EQ(output.m_primaryParity, 3);
  EXPECT_EQ(output.m_recordType, 6);
  const std::string stateName = output.m_stateName.str();
  EXPECT_FALSE(stateName.empty());
  // Filling the same output again must replace the state name; appending would double it.
  item->FillOutput(output, query);
  EXPECT_EQ(output.m_stateName.str(), stateName);
  // The whole record comes back, also fields typed after the item was made.
  ML::CMatchingInput input;
  input.City = "TYPED LATER";
  item->FillInput(input, query);
  // City was never typed into the query. It was filled from ZIP 62701 while parsing, and it
  // replaces the text already in the input.
  EXPECT_EQ(input.City, "SPRINGFIELD");
  EXPECT_EQ(input.PrimaryNumber, "120");
}

TEST_F(ZipQueryTest, CityStateLookupsOfAZip) {
  AB::CString city, state;
  query->GetCityStateOfZip(62704, city, state);
  EXPECT_EQ(city.str(), "SPRINGFIELD");
  EXPECT_EQ(state.str(), "IL");
  // The strings still hold SPRINGFIELD and IL from the call before, so an unknown ZIP has to empty
  // them and not just leave them alone.
  query->GetCityStateOfZip(99999, city, state);
  EXPECT_TRUE(city.IsEmpty());
  EXPECT_TRUE(state.IsEmpty());
  // A key of -1 gives an empty name, so a caller need not test for it first.
  EXPECT_TRUE(query->GetCityNameOfKey(-1).IsEmpty());
}

// XYZ is no known word and the unit designator was left empty; both give -1, so the id alone does
// not tell them apart. The primary number is parsed into sections as well, and formatting it gives
// 120 back.
TEST_F(ZipQueryTest, ComponentIdsOfWordsThatAreNone) {
  query->PreDirectional = "N";
  query->Suffix = "ST";
  query->PostDirectional = "XYZ";
  query->PrimaryNumber = "120";
  query->ResolveComponentIds(AddressMatching::Parsing::GetSemanticStringTable());
  EXPECT_NE(query->m_preDirId, -1);
  EXPECT_NE(query->m_suffixId, -1);
  EXPECT_EQ(query->m_postDirId, -1);
  EXPECT_EQ(query->m_unitDesignatorId, -1);
  EXPECT_EQ(query->m_primaryNumber.Format(), "120");
}

}  // namespace
