// Unit texts with their elements, the secondary text an answer left over,
// the primary and dual address lines, and the line tests of the output.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "ForwardingParser.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "testing/sample_dictionary.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// Returned by value, so a test can switch options on its own copy without touching another's.
ML::CMatchingPrefs UpperCase() {
  ML::CMatchingPrefs prefs;
  prefs.casingOff = false;
  prefs.CASING = 0;
  return prefs;
}

// Each element is {kind, offset, length}, with kind 9 for the designator and 8 for the number. The
// number comes first only for a floor with an ordinal: "3RD FL" gives {8, 0, 3}, {9, 4, 2}, while
// "FL 3" and "APT 1ST" keep the designator in front. A basement stands without a number, but APT
// without one adds neither text nor elements.
TEST(UnitElementsTest, DesignatorAndNumberInTheirOrder) {
  struct Row {
    std::int32_t id;
    const char* designator;
    const char* number;
    const char* text;
    ML::CElementList elements;
  };
  const std::int32_t floorId = testkit::sample_ids::kFloor;
  const std::vector<Row> rows = {
      {110, "APT", "5", "APT 5", {{9, 0, 3}, {8, 4, 1}}},
      {floorId, "FL", "3RD", "3RD FL", {{8, 0, 3}, {9, 4, 2}}},
      {floorId, "FL", "12th", "12th FL", {{8, 0, 4}, {9, 5, 2}}},
      {floorId, "FL", "3", "FL 3", {{9, 0, 2}, {8, 3, 1}}},
      {floorId, "", "3RD", "3RD", {{8, 0, 3}}},
      {110, "APT", "1ST", "APT 1ST", {{9, 0, 3}, {8, 4, 3}}},
      {testkit::sample_ids::kBasement, "BSMT", "", "BSMT", {{9, 0, 4}}},
      {110, "APT", "", "", {}},
      {-1, "#", "7", "# 7", {{9, 0, 1}, {8, 2, 1}}},
  };
  for (const Row& row : rows) {
    std::string text;
    ML::CElementList elements;
    Matcher::AppendUnitElements(row.id, row.designator, row.number, text, elements);
    EXPECT_EQ(text, row.text) << row.designator << " " << row.number;
    EXPECT_EQ(elements, row.elements) << row.designator << " " << row.number;
  }
  // Appended after what the text holds.
  std::string text = "STE 4";
  // The held text has 5 characters and a blank follows, so the new designator starts at 6 and its
  // number at 6 + 3 + 1 = 10. The elements already in the list stay as they are.
  ML::CElementList elements = {{9, 0, 3}, {8, 4, 1}};
  Matcher::AppendUnitElements(110, "APT", "5", text, elements);
  EXPECT_EQ(text, "STE 4 APT 5");
  EXPECT_EQ(elements, (ML::CElementList{{9, 0, 3}, {8, 4, 1}, {9, 6, 3}, {8, 10, 1}}));
}

// The number leads a street line but follows a box or route name. "BOX" is put in for "RR 2" and
// "PSC 5", yet not doubled for "HC 1 BOX", which already ends in it. The row of type 17 carries
// its box type in the saved match type and reads like a plain box line.
TEST(PrimaryLineTest, StreetBoxAndRouteForms) {
  struct Row {
    std::int32_t type, saved;
    const char* number;
    const char* predirectional;
    const char* street;
    const char* suffix;
    const char* line;
  };
  const std::vector<Row> rows = {
      {10, 17, "150", "N", "MAIN", "ST", "150 N MAIN ST"},
      {10, 17, "", "", "MAIN", "ST", "MAIN ST"},
      {4, 17, "45", "", "PO BOX", "", "PO BOX 45"},
      {17, 5, "45", "", "PO BOX", "", "PO BOX 45"},
      {7, 17, "17", "", "RR 2", "", "RR 2 BOX 17"},
      {9, 17, "5", "", "HC 1 BOX", "", "HC 1 BOX 5"},
      {14, 17, "10", "", "PSC 5", "", "PSC 5 BOX 10"},
  };
  for (const Row& row : rows) {
    ML::CMatchingOutput out;
    out.MatchType = row.type;
    out.SavedMatchType = row.saved;
    out.PrimaryNumber = row.number;
    out.PreDirectional = row.predirectional;
    out.StreetName = row.street;
    out.Suffix = row.suffix;
    Matcher::ComposePrimaryLine(UpperCase(), out);
    EXPECT_EQ(out.PrimaryAddressLine, row.line) << row.line;
  }
  ML::CMatchingOutput out;
  out.MatchType = 10;
  out.PrimaryNumber = "150";
  out.PreDirectional = "N";
  out.StreetName = "MAIN";
  out.Suffix = "ST";
  out.PostDirectional = "E";
  Matcher::ComposePrimaryLine(UpperCase(), out);
  EXPECT_EQ(out.PrimaryAddressLine, "150 N MAIN ST E");
  // The kinds are 3 number, 4 predirectional, 6 street name, 7 suffix and 5 postdirectional; each
  // offset is the previous offset plus its length and one blank.
  EXPECT_EQ(out.PrimaryLineEntries, (ML::CElementList{{3, 0, 3}, {4, 4, 1}, {6, 6, 4}, {7, 11, 2}, {5, 14, 1}}));
  out.MatchType = 7;
  out.StreetName = "RR 2";
  out.PrimaryNumber = "17";
  Matcher::ComposePrimaryLine(UpperCase(), out);
  // In "RR 2 BOX 17" the number starts at 4 + 1 + 3 + 1 = 9, and the inserted "BOX" gets no entry.
  // The directionals and suffix are still set from the street case but add nothing, and the
  // earlier entries are replaced, not added to.
  EXPECT_EQ(out.PrimaryLineEntries, (ML::CElementList{{6, 0, 4}, {3, 9, 2}}));
}

TEST(OutputLineTest, TheOutputsLinesIgnoringCase) {
  ML::CMatchingOutput out;
  out.AddressLine1 = "150 MAIN ST";
  out.AddressLine2 = "APT 5";
  out.UrbanizationLine = "URB LAS FLORES";
  out.Business = "ACME";
  out.ExtraBlockLine = "PO BOX 4";
  for (const char* text : {"150 main st", "APT 5", "urb las flores", "Acme", "po box 4"}) {
    EXPECT_TRUE(Matcher::IsOutputLine(text, out)) << text;
  }
  // A part of a line is no match, and an empty text is none either, even against an output whose
  // lines are all empty.
  for (const char* text : {"", "150 MAIN", "APT 6"}) EXPECT_FALSE(Matcher::IsOutputLine(text, out)) << text;
  ML::CMatchingOutput empty;
  EXPECT_FALSE(Matcher::IsOutputLine("", empty));
}

class LineCompositionTest : public DrillDownTest {
 protected:
  // Makes the keys through the process-wide string table, which the corpus must have filled
  // before; the fixture's data member does that.
  DF::CNormStringKeyList KeysOf(const std::string& text) const {
    DF::CNormStringKeyList keys;
    AddressMatching::Parsing::GetSemanticStringTable()->NormalizeToKeyList(text, keys);
    return keys;
  }

  // Searches the address; its first answer.
  ML::CAnswerCandidate FirstAnswer(const std::string& line1, const std::string& line2 = std::string()) {
    // A test may search several addresses with one fixture, so the stack starts empty here and
    // index 0 cannot be an answer to an earlier address.
    stack = ML::CCASSAnswerStack();
    Prepare(line1, "SPRINGFIELD IL 62704", line2);
    SearchCurrent();
    EXPECT_GE(stack.Count(), 1) << line1;
    // The expectation above does not end the test, so an empty stack needs its own result instead
    // of a read past its end.
    return stack.Count() > 0 ? stack.GetAt(0) : ML::CAnswerCandidate();
  }

  // Reads the unit words from the parser's current address, so the answer must come from the
  // latest FirstAnswer call; an older answer would be held against another line's words.
  std::string Leftover(const ML::CAnswerCandidate& answer, bool flag, ML::CMatchingOutput& out) {
    std::string text;
    ML::CElementList elements;
    Matcher::CollectLeftoverSecondary(UpperCase(), answer, harness.Parser(), text, elements, flag, out);
    return text;
  }
};

TEST_F(LineCompositionTest, TextHoldsBothKeyTexts) {
  DF::CPlus4Data record;
  record.firstKeyKeys = KeysOf("MAIN");
  record.secondKeyKeys = KeysOf("OAK");
  ML::CMatchingPrefs prefs = UpperCase();
  EXPECT_TRUE(Matcher::TextHoldsBothKeys(prefs, "corner of main and oak", record));
  EXPECT_FALSE(Matcher::TextHoldsBothKeys(prefs, "OAK MAIN", record));  // the second at the start
  EXPECT_FALSE(Matcher::TextHoldsBothKeys(prefs, "MAIN ST", record));
  EXPECT_FALSE(Matcher::TextHoldsBothKeys(prefs, "", record));
  prefs.inputLinesOption = true;
  EXPECT_FALSE(Matcher::TextHoldsBothKeys(prefs, "MAIN AND OAK", record));
  // Switched back so that the next result can come only from the emptied second key.
  prefs.inputLinesOption = false;
  record.secondKeyKeys.Clear();
  EXPECT_FALSE(Matcher::TextHoldsBothKeys(prefs, "MAIN AND OAK", record));
}

TEST_F(LineCompositionTest, LeftoverSecondaryOfTheAnswer) {
  ML::CMatchingOutput out;
  // A street record without units leaves the unit over.
  ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST APT 7");
  EXPECT_EQ(Leftover(answer, true, out), "APT 7");
  // A unit without designator only with the flag.
  answer = FirstAnswer("150 MAIN ST # 7");
  // Both calls use the same answer and the same parse, so the flag alone decides whether "# 7" is
  // reported.
  EXPECT_EQ(Leftover(answer, false, out), "");
  EXPECT_EQ(Leftover(answer, true, out), "# 7");
  // The unit the answer matched is not left over.
  answer = FirstAnswer("200 MAIN ST APT 5");
  EXPECT_EQ(Leftover(answer, true, out), "");
}

TEST_F(LineCompositionTest, CmraTakesTheLeftoverNumberAsItsMailbox) {
  ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST STE 7B");
  ML::CMatchingOutput out;
  out.DPVCMRA = 'Y';
  out.DPVFootnotes = "AABBR1";
  // The unit is still returned as leftover text, while its number is also copied to the mailbox
  // fields. In the footnotes only the closing "R1" turns into "RR"; "AABB" before it stays.
  EXPECT_EQ(Leftover(answer, true, out), "STE 7B");
  EXPECT_EQ(out.PMBNumber, "7B");
  EXPECT_EQ(out.PMBDesignator, "PMB");
  EXPECT_EQ(out.DPVFootnotes, "AABBRR");
  // A CMRA whose mailbox is the unit's number leaves nothing over.
  ML::CMatchingOutput known;
  known.DPVCMRA = 'Y';
  known.PMBNumber = "7B";
  known.PMBInfo = "PMB 7B";
  EXPECT_EQ(Leftover(answer, true, known), "");
  EXPECT_EQ(known.PMBNumber, "7B");
}

// Records the query it is asked.
class RecordingLookup : public ML::IDPVConfirmationLookup {
 public:
  // Keeps a copy of the query for the test to look at after the call, and answers every query as
  // confirmed. The result block is reset first, so nothing the caller left in it survives.
  void LookupDPV(const ML::CMatchingInput&, const ML::CDPVQuery& q, ML::CDPVResultBlock& result) override {
    query = q;
    result = ML::CDPVResultBlock();
    result.confirmation = 'Y';
    result.footnotes = "AABB";
  }
  ML::CDPVQuery query;
};

TEST_F(LineCompositionTest, ConfirmationCollectsTheLeftoverSecondary) {
  RecordingLookup lookup;
  ML::CDPVLookups lookups;
  lookups.dpv = &lookup;
  ML::CMatchingPrefs prefs = UpperCase();
  prefs.dpvEnabled = true;
  ML::CMatchingInput input;
  // A high-rise answer without PMB asks for the '#' text it left over as
  // its mailbox (it used # 12 as its unit).
  ML::CAnswerCandidate answer = FirstAnswer("200 MAIN ST # 12 # 14");
  // The drill-down yields only a candidate, so the output fields are filled by hand before the
  // confirmation.
  ML::CMatchingOutput out;
  out.MatchType = 3;
  out.CarrierRoute = "C001";
  out.AddOn = "1234";
  Matcher::ConfirmDPV(input, prefs, answer, harness.Parser(), info, out, out, false, lookups);
  EXPECT_EQ(lookup.query.pmbDesignator, "#");
  // Of "# 12 # 14" the record used the first, which leaves one '#' text. The number is passed with
  // its sign, as "# 14", and one leftover does not raise the two-'#' flag.
  EXPECT_EQ(lookup.query.pmbNumber, "# 14");
  EXPECT_EQ(out.TwoPoundSigns, 0);
  EXPECT_EQ(out.DPVConfirmation, 'Y');
  // Two '#' texts left over: the two-'#' flag, no mailbox query.
  answer.UnitPosition = answer.SecondUnitPosition = answer.ThirdUnitPosition = {-1, -1};
  ML::CMatchingOutput two;
  two.MatchType = 3;
  two.CarrierRoute = "C001";
  two.AddOn = "1234";
  // With its three unit positions at -1 the answer claims none of the line's units, so "# 12" and
  // "# 14" are both left over from the same parse.
  Matcher::ConfirmDPV(input, prefs, answer, harness.Parser(), info, two, two, false, lookups);
  EXPECT_EQ(two.TwoPoundSigns, 1);
  // The lookup still held "#" from the first call, so an empty designator also shows that a new
  // query was made, only without a mailbox.
  EXPECT_EQ(lookup.query.pmbDesignator, "");
}

}  // namespace

namespace {

// Readings of the second form of a line carry the second-address flag.
class SecondAddressParser : public component_fixtures::ForwardingParser {
 public:
  using ForwardingParser::ForwardingParser;
  // True only once a reading is selected and that reading is not of the first form; without a
  // selection the flag is off.
  bool GetMark1() const override { return inner_.HasSelectedAlternative() && !inner_.IsFirstFormCandidate(); }
};

TEST_F(LineCompositionTest, DualAddressLineFromTheSecondAddressReading) {
  Prepare("150 MAIN ST PO BOX 45", "SPRINGFIELD IL 62704");
  SecondAddressParser parser(harness.Parser());
  ML::CMatchingOutput out;
  Matcher::BuildDualAddressLine(UpperCase(), info, true, parser, false, out);
  EXPECT_EQ(out.DualAddressLine, "PO BOX 45");
  // The box name fills 0 to 5 and its number starts at 7; the kinds are those of the primary line,
  // 6 for the name and 3 for the number.
  EXPECT_EQ(out.DualLineEntries, (ML::CElementList{{6, 0, 6}, {3, 7, 2}}));
  // No reading whose qualifier differs from the flag: nothing written.
  ML::CMatchingOutput none;
  // A text set beforehand tells "not written" from "written as empty"; the same record serves the
  // incomplete line below.
  none.DualAddressLine = "KEPT";
  Matcher::BuildDualAddressLine(UpperCase(), info, false, parser, false, none);
  EXPECT_EQ(none.DualAddressLine, "KEPT");
  // A line that is not complete has no second address.
  Prepare("150 MAIN ST 151 OAK AVE", "SPRINGFIELD IL 62704");
  // Wrapped again after the second Prepare, so the readings are those of the new line.
  SecondAddressParser incomplete(harness.Parser());
  Matcher::BuildDualAddressLine(UpperCase(), info, true, incomplete, false, none);
  EXPECT_EQ(none.DualAddressLine, "KEPT");
}

TEST_F(LineCompositionTest, DualLineOfABoxLineEmptiesTheExtraInformationItHolds) {
  Prepare("PO BOX 45 150 MAIN ST", "SPRINGFIELD IL 62704");
  SecondAddressParser parser(harness.Parser());
  ML::CMatchingOutput out;
  // Lower case on purpose: the extra information counts as held by the dual line whatever its
  // case, and is then emptied. "BLDG 4" below is not part of that line and stays.
  out.ExtraInfo = "150 main";
  Matcher::BuildDualAddressLine(UpperCase(), info, true, parser, false, out);
  EXPECT_FALSE(out.DualAddressLine.empty());
  EXPECT_EQ(out.ExtraInfo, "") << out.DualAddressLine;
  ML::CMatchingOutput other;
  other.ExtraInfo = "BLDG 4";
  Matcher::BuildDualAddressLine(UpperCase(), info, true, parser, false, other);
  EXPECT_EQ(other.ExtraInfo, "BLDG 4");
}

}  // namespace
