// Answer selection over answer stacks the drill-down leaves over the street
// corpus: the finished output of each (address lines, last line, address
// and vanity blocks with their elements, result code, DPV fields).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrillDownFixtures.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

class AnswerSelectionTest : public DrillDownTest {
 protected:
  ML::CMatchingOutput Select(const std::string& line1, const std::string& lastLine, const ML::CMatchingPrefs& prefs,
                             const std::string& line2 = std::string()) {
    // The stack, parser, last-line info and input belong to the fixture and outlive a call. A
    // fresh stack keeps answers of an earlier row out of this one.
    stack = ML::CCASSAnswerStack();
    Prepare(line1, lastLine, line2);
    // With an empty first line nothing is searched, and the selection runs on an empty stack.
    if (!line1.empty()) SearchCurrent();
    input = ML::CMatchingInput();
    input.AddressLine1 = line1;
    input.AddressLine2 = line2;
    input.LastLine = lastLine;
    ML::CMatchingOutput output;
    // The second member is left empty, so no DPV lookup is given. Tests that need one set
    // services.dpv.dpv themselves.
    const ML::CMatcherServices services{data.cityState, {}};
    Matcher::RunAnswerSelection(prefs, input, harness.Parser(), info, stack, output, services);
    return output;
  }

  ML::CMatchingInput input;
};

// The common starting point of the tests: casing 0, which gives upper-case output in the rows
// below, and the address block switched on. Each test changes its own copy.
ML::CMatchingPrefs SelectionPrefs() {
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  prefs.addressBlockOption = true;
  return prefs;
}

// One golden row: the preferences' change and what the output shows.
struct SelectionRow {
  const char* name;
  const char* line1;
  // A plain function pointer is enough, because the lambdas in the table capture nothing. It is
  // called without a null check, so a row without changes has to name SelectionDefaults.
  void (*prefs)(ML::CMatchingPrefs&);
  // 0 stands for an address that was matched and 2 for one that was not, in which case the input
  // lines come back. MatchSucceeded is derived from this value and has no column of its own.
  int outcome;
  const char* addressLine1;
  const char* elements1;
  const char* addressLine2;
  const char* lastLine;
  const char* block;
  const char* blockElements;
  int resultCode;
  const char* addOn;
  const char* deliveryPoint;
  // The check digit brings the digit sum up to a multiple of ten. For 62704-1001 with delivery
  // point 50 the digits add up to 19 + 2 + 5 = 26, so it is 4. For the ZIP Code 62704 alone the
  // sum is 19, which gives 1.
  const char* checkDigit;
};

const char* const kUnitInLine = "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1";
// Positions run through the whole block, and the line break counts as two characters. The first
// line has 17, so the last line starts at 19: 17:19:11 is SPRINGFIELD, 18:31:2 is IL, 19:34:10 is
// 62704-1001, and 20:19:25 covers the whole last line.
const char* const kUnitInLineBlock =
    "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1,17:19:11,18:31:2,19:34:10,20:19:25";

void SelectionDefaults(ML::CMatchingPrefs&) {}

// Except for the last two rows and the one without a unit, the rows use the same input line and
// change one preference, so a difference from the first row shows what that preference does.
// Changing the length of a word moves the start of each later element, so the lists have to be
// counted anew.
const SelectionRow kSelectionRows[] = {
    {"street with a leftover unit", "150 Main St Apt 7", SelectionDefaults, 0, "150 MAIN ST APT 7", kUnitInLine, "",
     "SPRINGFIELD IL 62704-1001", "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001", kUnitInLineBlock, 0, "1001", "50",
     "4"},
    {"unit on its own line", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 1; }, 0, "APT 7",
     "496:0:5,9:0:3,8:4:1", "150 MAIN ST", "SPRINGFIELD IL 62704-1001",
     "APT 7\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1001",
     "496:0:5,9:0:3,8:4:1,495:7:11,3:7:3,6:11:4,7:16:2,17:20:11,18:32:2,19:35:10,20:20:25", 0, "1001", "50", "4"},
    {"primary address on line 2", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.PRIMARY_ADDRESS_OUTPUT = 1; },
     0, "", "", "150 MAIN ST APT 7", "SPRINGFIELD IL 62704-1001", "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001",
     kUnitInLineBlock, 0, "1001", "50", "4"},
    {"line order", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.lineOrderOption = true; }, 0,
     "150 MAIN ST APT 7", kUnitInLine, "", "SPRINGFIELD IL 62704-1001",
     "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001", kUnitInLineBlock, 0, "1001", "50", "4"},
    {"lower case", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.CASING = 1; }, 0, "150 main st apt 7",
     kUnitInLine, "", "springfield IL 62704-1001", "150 main st apt 7\r\nspringfield IL 62704-1001",
     kUnitInLineBlock, 0, "1001", "50", "4"},
    {"proper case", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.CASING = 2; }, 0, "150 Main St Apt 7",
     kUnitInLine, "", "Springfield IL 62704-1001", "150 Main St Apt 7\r\nSpringfield IL 62704-1001",
     kUnitInLineBlock, 0, "1001", "50", "4"},
    {"full suffix", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.SUFFIX_FORMAT = 2; }, 0,
     "150 MAIN STREET APT 7", "495:0:15,3:0:3,6:4:4,7:9:6,496:16:5,9:16:3,8:20:1", "", "SPRINGFIELD IL 62704-1001",
     "150 MAIN STREET APT 7\r\nSPRINGFIELD IL 62704-1001",
     "495:0:15,3:0:3,6:4:4,7:9:6,496:16:5,9:16:3,8:20:1,17:23:11,18:35:2,19:38:10,20:23:25", 0, "1001", "50", "4"},
    {"full unit designator", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.UNIT_DESIGNATOR_FORMAT = 2; }, 0,
     "150 MAIN ST APARTMENT 7", "495:0:11,3:0:3,6:4:4,7:9:2,496:12:11,9:12:9,8:22:1", "",
     "SPRINGFIELD IL 62704-1001", "150 MAIN ST APARTMENT 7\r\nSPRINGFIELD IL 62704-1001",
     "495:0:11,3:0:3,6:4:4,7:9:2,496:12:11,9:12:9,8:22:1,17:25:11,18:37:2,19:40:10,20:25:25", 0, "1001", "50", "4"},
    {"suffix as the input wrote it", "150 Main Street", [](ML::CMatchingPrefs& p) { p.SUFFIX_FORMAT = 3; }, 0,
     "150 MAIN STREET", "495:0:15,3:0:3,6:4:4,7:9:6", "", "SPRINGFIELD IL 62704-1001",
     "150 MAIN STREET\r\nSPRINGFIELD IL 62704-1001", "495:0:15,3:0:3,6:4:4,7:9:6,17:17:11,18:29:2,19:32:10,20:17:25",
     0, "1001", "50", "4"},
    // The answer has no kind-3 form: the over-long line stays.
    {"a long line without an abbreviated form stays", "150 Main St Apt 7",
     [](ML::CMatchingPrefs& p) { p.CT_PRIMARY_ADDRESS_LENGTH_LIMIT = 10; }, 0, "150 MAIN ST APT 7", kUnitInLine, "",
     "SPRINGFIELD IL 62704-1001", "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001", kUnitInLineBlock, 0, "1001", "50",
     "4"},
    {"high-rise unit", "200 MAIN ST APT 5", SelectionDefaults, 0, "200 MAIN ST APT 5", kUnitInLine, "",
     "SPRINGFIELD IL 62704-2001", "200 MAIN ST APT 5\r\nSPRINGFIELD IL 62704-2001", kUnitInLineBlock, 0, "2001", "05",
     "3"},
    {"nothing found gives the input back", "999999 Nowhere Rd", SelectionDefaults, 2, "999999 NOWHERE RD",
     "112:0:17", "", "SPRINGFIELD IL 62704", "999999 NOWHERE RD\r\nSPRINGFIELD IL 62704", "15:0:17,20:19:20", 412, "",
     "", "1"},
};

TEST_F(AnswerSelectionTest, GoldenOutputs) {
  for (const SelectionRow& row : kSelectionRows) {
    SCOPED_TRACE(row.name);
    // The preferences are built anew for each row, so a change made by one row does not reach the
    // next.
    ML::CMatchingPrefs prefs = SelectionPrefs();
    row.prefs(prefs);
    const ML::CMatchingOutput o = Select(row.line1, "SPRINGFIELD IL 62704", prefs);
    EXPECT_EQ(o.OutcomeCode, row.outcome);
    EXPECT_EQ(o.MatchSucceeded, row.outcome == 0 ? 1 : 0);
    EXPECT_EQ(o.MatchAttempted, 1);
    EXPECT_EQ(o.AddressLine1, row.addressLine1);
    EXPECT_EQ(ML::FormatElementList(o.Line1Entries), row.elements1);
    EXPECT_EQ(o.AddressLine2, row.addressLine2);
    EXPECT_EQ(o.LastLine, row.lastLine);
    EXPECT_EQ(o.AddressBlock, row.block);
    EXPECT_EQ(o.AddressBlockElements, row.blockElements);
    // The vanity block is expected to equal the ordinary one in these rows, so a row has no
    // separate column for it.
    EXPECT_EQ(o.VanityAddressBlock, row.block);
    EXPECT_EQ(o.VanityAddressBlockElements, row.blockElements);
    EXPECT_EQ(o.ResultCode, row.resultCode);
    EXPECT_EQ(o.AddOn, row.addOn);
    EXPECT_EQ(o.DeliveryPoint, row.deliveryPoint);
    EXPECT_EQ(o.CheckDigit, row.checkDigit);
  }
}

// An answer of the corpus, changed by the test, alone on the stack of an
// input parsed anew, resolved as a match.
class AnswerResolutionEdgeTest : public AnswerSelectionTest {
 protected:
  ML::CAnswerCandidate Found(const std::string& line1) {
    stack = ML::CCASSAnswerStack();
    Prepare(line1, "SPRINGFIELD IL 62704");
    SearchCurrent();
    EXPECT_GE(stack.Count(), 1) << line1;
    // An empty stack has already been reported as a failure by then. An empty candidate is
    // returned so that the caller does not read an answer that is not there.
    return stack.Count() > 0 ? stack.GetAt(0) : ML::CAnswerCandidate();
  }

  ML::CMatchingOutput Resolve(const std::string& line1, const ML::CAnswerCandidate& answer,
                              const ML::CMatchingPrefs& prefs, ML::IDPVConfirmationLookup* dpvLookup = nullptr) {
    stack = ML::CCASSAnswerStack();
    Prepare(line1, "SPRINGFIELD IL 62704");
    // No search is run here. The candidate handed in is the only answer, so a test can change it,
    // or pair it with an input line that the search would not have led to it from.
    EXPECT_TRUE(stack.Push(info, answer));
    input = ML::CMatchingInput();
    input.AddressLine1 = line1;
    input.LastLine = "SPRINGFIELD IL 62704";
    ML::CMatchingOutput output;
    // ResolveAnswer is called directly, so the outcome is set to a match beforehand. A value of 2
    // afterwards therefore comes from the resolution.
    output.OutcomeCode = 0;
    ML::CMatcherServices services{data.cityState, {}};
    services.dpv.dpv = dpvLookup;
    Matcher::ResolveAnswer(prefs, input, harness.Parser(), info, stack, output, services);
    return output;
  }
};

// Score kind 2 with a single word is the combination for which the distance between the input's
// and the answer's street name is checked. The candidate is taken by value, so the original stays
// as the search found it.
ML::CAnswerCandidate WeakOneWord(ML::CAnswerCandidate answer) {
  answer.LocationMatch.Score.kind = 2;
  answer.LocationMatch.Score.wordCount = 1;
  return answer;
}

TEST_F(AnswerResolutionEdgeTest, StreetNameDistanceOfAWeakUnconfirmedAnswer) {
  const ML::CAnswerCandidate main = Found("150 MAIN ST");
  // The first rows rely on an answer without a mismatch. If the corpus gave one here, the row with
  // two edits would no longer differ from the row with the suffix mismatch.
  ASSERT_EQ(main.LocationMatch.GetMismatchCount(), 0);
  ML::CAnswerCandidate mismatched = WeakOneWord(main);
  mismatched.LocationMatch.SuffixMatched = 0;
  ML::CAnswerCandidate strong = main;
  strong.LocationMatch.Score.kind = 3;
  strong.LocationMatch.Score.wordCount = 1;
  struct Row {
    const char* name;
    const char* input;
    ML::CAnswerCandidate answer;
    int outcome;
    const char* line1;
  };
  // Distances are measured against MAIN: MAXN is one replaced letter away, MXXN two and MXXX
  // three. Two edits pass only while nothing else differs, and three do not pass. The last row has
  // three edits as well but a score of kind 3, and it is kept.
  const Row rows[] = {
      {"two edits, nothing else different: kept", "150 MXXN ST", WeakOneWord(main), 0, "150 MAIN ST"},
      {"one edit: kept", "150 MAXN ST", WeakOneWord(main), 0, "150 MAIN ST"},
      {"three edits: the input comes back", "150 MXXX ST", WeakOneWord(main), 2, "150 MXXX ST"},
      {"two edits and a suffix mismatch: the input comes back", "150 MXXN ST", mismatched, 2, "150 MXXN ST"},
      {"a score of grade 3 is not checked", "150 MXXX ST", strong, 0, "150 MAIN ST"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ML::CMatchingOutput o = Resolve(row.input, row.answer, SelectionPrefs());
    EXPECT_EQ(o.OutcomeCode, row.outcome);
    EXPECT_EQ(o.MatchSucceeded, row.outcome == 0 ? 1 : 0);
    EXPECT_EQ(o.AddressLine1, row.line1);
    // The flag is set when the input comes back in place of the answer. The add-on is then empty
    // and the footnotes are A1, even though no DPV lookup was passed in.
    EXPECT_EQ(o.DPVFallback, row.outcome == 0 ? 0 : 1);
    if (row.outcome != 0) {
      EXPECT_EQ(o.AddOn, "");
      EXPECT_EQ(o.DPVFootnotes, "A1");
      EXPECT_EQ(o.ResultCode, 412);
    }
  }
}

// DPV answers every query with one letter and footnotes.
class LetterDPV : public ML::IDPVConfirmationLookup {
 public:
  explicit LetterDPV(char letter) : letter_(letter) {}
  void LookupDPV(const ML::CMatchingInput&, const ML::CDPVQuery&, ML::CDPVResultBlock& result) override {
    // The caller's block is reset before the two fields are filled, so nothing from an earlier
    // query can stay in it.
    result = ML::CDPVResultBlock();
    result.confirmation = letter_;
    result.footnotes = "AAM3";
  }

 private:
  char letter_;
};

TEST_F(AnswerResolutionEdgeTest, DPVFallbackBlanksTheConfirmationOnlyForFootnotesA1) {
  ML::CMatchingPrefs prefs = SelectionPrefs();
  // With this preference an answer that DPV does not confirm can be given up for the input
  // address. The double answers N throughout, and the suffix mismatch set on each candidate below
  // keeps it from being a full match.
  prefs.ReturnInputAddressOnUnconfirmedDPV = true;
  LetterDPV unconfirmed('N');
  // A street reading with a primary number ends with footnotes "A1".
  ML::CAnswerCandidate street = Found("150 MAIN ST");
  street.LocationMatch.SuffixMatched = 0;
  const ML::CMatchingOutput s = Resolve("150 MAIN ST", street, prefs, &unconfirmed);
  EXPECT_EQ(s.OutcomeCode, 2);
  EXPECT_EQ(s.DPVFallback, 1);
  EXPECT_EQ(s.DPVFootnotes, "A1");
  // DPV answered N, yet the field is blank. The footnotes AAM3 from the double are replaced by A1
  // in the same way.
  EXPECT_EQ(s.DPVConfirmation, ' ');
  EXPECT_EQ(s.AddressLine1, "150 MAIN ST");

  // A box reading without its number ends with "A1P1": the confirmation
  // DPV gave stays.
  ML::CAnswerCandidate box = Found("PO BOX 45");
  box.LocationMatch.SuffixMatched = 0;
  box.LocationMatch.Score.kind = 2;
  // The answer was found for PO BOX 45, but the line resolved here leaves out the number. That
  // missing number is what separates A1P1 from the A1 of the street case.
  const ML::CMatchingOutput b = Resolve("PO BOX", box, prefs, &unconfirmed);
  EXPECT_EQ(b.OutcomeCode, 2);
  EXPECT_EQ(b.DPVFootnotes, "A1P1");
  EXPECT_EQ(b.DPVConfirmation, 'N');
}

TEST_F(AnswerResolutionEdgeTest, ConfirmationXSurvivesTheResolution) {
  LetterDPV blocked('X');
  // The answer is unchanged and matches the line in full. The letter X does not undo the match: it
  // is passed through to the output and the outcome stays 0.
  const ML::CMatchingOutput o = Resolve("150 MAIN ST", Found("150 MAIN ST"), SelectionPrefs(), &blocked);
  EXPECT_EQ(o.DPVConfirmation, 'X');
  EXPECT_EQ(o.OutcomeCode, 0);
}

TEST_F(AnswerResolutionEdgeTest, SuppressedAddOnKeepsOnlyTheCassAddOn) {
  ML::CAnswerCandidate answer = Found("150 MAIN ST");
  // The carrier route R777 on an otherwise unchanged answer is what suppresses the add-on. The
  // add-on, delivery point and check digit are then empty and the last line ends with the five
  // digits, while CassZipPlus4 still shows 1001.
  answer.Record.SetCarrierRoute("R777");
  const ML::CMatchingOutput o = Resolve("150 MAIN ST", answer, SelectionPrefs());
  EXPECT_EQ(o.AddOnSuppressed, 1);
  EXPECT_EQ(o.AddOn, "");
  EXPECT_EQ(o.CassZipPlus4, "1001");
  EXPECT_EQ(o.DeliveryPoint, "");
  EXPECT_EQ(o.CheckDigit, "");
  EXPECT_EQ(o.CassOrigDeliveryPoint, "");
  EXPECT_EQ(o.LastLine, "SPRINGFIELD IL 62704");
}

TEST_F(AnswerResolutionEdgeTest, DeliveryPointWithoutDPVNeedsTheDataFlag) {
  ML::CMatchingPrefs prefs = SelectionPrefs();
  prefs.dpvDataFlag = true;
  // No lookup is passed, so the delivery point does not come from DPV: 50 is the end of the
  // primary number 150, and the check digit 4 follows from it.
  const ML::CMatchingOutput with = Resolve("150 MAIN ST", Found("150 MAIN ST"), prefs);
  EXPECT_EQ(with.DeliveryPoint, "50");
  EXPECT_EQ(with.CheckDigit, "4");
}

// Location forms of the MAIN ST answer: the aliases the corpus gives it.
class LocationFormTest : public AnswerResolutionEdgeTest {
 protected:
  // Searches for the alias address and takes over only the alias location and keys. The search
  // replaces the fixture's stack and parsed line, so forms have to be fetched before the line
  // under test is prepared.
  ML::CLocationStackEntry FormOf(const std::string& aliasLine) {
    const ML::CAnswerCandidate alias = Found(aliasLine);
    ML::CLocationStackEntry form;
    form.AliasLocation = alias.AliasLocation;
    form.AliasKeys = alias.AliasKeys;
    return form;
  }

  // The MAIN ST answer with forms, chosen among as a match.
  bool Choose(const std::vector<ML::CLocationStackEntry>& forms, const ML::CMatchingPrefs& prefs,
              ML::CMatchingOutput& output, ML::CAnswerCandidate base = ML::CAnswerCandidate()) {
    // A candidate without street keys stands for no base given, and the MAIN ST answer is used.
    // Found parses a line of its own, which is why Prepare follows further down and not before.
    if (base.StreetKeys.IsEmpty()) base = Found("150 MAIN ST");
    for (const ML::CLocationStackEntry& f : forms) base.AddLocationForm(f);
    stack = ML::CCASSAnswerStack();
    Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
    EXPECT_TRUE(stack.Push(info, base));
    input = ML::CMatchingInput();
    input.AddressLine1 = "150 MAIN ST";
    input.LastLine = "SPRINGFIELD IL 62704";
    output = ML::CMatchingOutput();
    // The output is set up as one that already holds a match, since ChooseLocationForm is called
    // here without the selection step that comes before it. The return value tells whether a form
    // was resolved.
    output.OutcomeCode = 0;
    output.MatchSucceeded = 1;
    const ML::CMatcherServices services{data.cityState, {}};
    return Matcher::ChooseLocationForm(prefs, input, harness.Parser(), info, stack, output, services);
  }
};

TEST_F(LocationFormTest, FormsChosenByThePreferences) {
  const ML::CLocationStackEntry pine = FormOf("150 PINE ST");    // kind 4
  const ML::CLocationStackEntry birch = FormOf("150 BIRCH ST");  // kind 3
  // The rows depend on these two kinds. Checking them first makes a change in the corpus show up
  // here and not as a wrong address line further down.
  ASSERT_EQ(pine.AliasLocation.locationType, 4);
  ASSERT_EQ(birch.AliasLocation.locationType, 3);
  struct Row {
    const char* name;
    std::vector<ML::CLocationStackEntry> forms;
    int abbreviate;
    bool keepAlias;
    int limit;
    const char* line1;
    int kind;
  };
  // The limit 1000 fits any of these lines and 5 fits none, as 150 PINE ST already has 11
  // characters. Kind 0 in the last column stands for the base form. In the row with a kind-3 form
  // and limit 5 that form wins although it is too long as well.
  const Row rows[] = {
      {"not abbreviated, alias kept: the base form", {pine}, 0, true, 1000, "150 MAIN ST", 0},
      {"not abbreviated: the kind-4 form", {pine}, 0, false, 1000, "150 PINE ST", 4},
      {"abbreviated: the kind-4 form fits", {pine, birch}, 1, false, 1000, "150 PINE ST", 4},
      {"abbreviated: a kind-3 form is taken even when too long", {pine, birch}, 1, false, 5, "150 BIRCH ST", 3},
      {"abbreviated, nothing fits: the kind-4 form last", {pine}, 1, false, 5, "150 PINE ST", 4},
      {"abbreviated, nothing fits, alias kept: the base form last", {pine}, 1, true, 5, "150 MAIN ST", 0},
      {"abbreviated without kind 4: kind 3 first", {birch}, 1, false, 1000, "150 BIRCH ST", 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ML::CMatchingPrefs prefs = SelectionPrefs();
    prefs.AbbreviateAddressLine = row.abbreviate;
    prefs.KEEP_ALIAS_ADDRESS = row.keepAlias;
    prefs.CT_PRIMARY_ADDRESS_LENGTH_LIMIT = row.limit;
    ML::CMatchingOutput output;
    EXPECT_TRUE(Choose(row.forms, prefs, output));
    EXPECT_EQ(output.AddressLine1, row.line1);
    ASSERT_EQ(stack.Count(), 1);
    // The kind is checked as well as the text, so the answer left on the stack is known to agree
    // with the line that was printed.
    EXPECT_EQ(stack.GetAt(0).SelectedFormKind, row.kind);
  }
}

TEST_F(LocationFormTest, NoFormsOrAFlaggedExactHighRiseResolveNothing) {
  ML::CMatchingOutput output;
  // Without forms the call returns false and writes nothing, so the address line stays empty and
  // an earlier result would be kept.
  EXPECT_FALSE(Choose({}, SelectionPrefs(), output));
  EXPECT_EQ(output.AddressLine1, "");
  const ML::CLocationStackEntry pine = FormOf("150 PINE ST");
  ML::CAnswerCandidate highRise = Found("200 MAIN ST APT 5");
  ASSERT_TRUE(highRise.IsHighRiseExact());
  // Only this flag changes between the two calls with the high-rise answer, so it alone decides
  // whether a form may replace the exact unit record. Choose takes the candidate by value, so no
  // form from the first call is left on it.
  highRise.Record.flag8 = 1;
  EXPECT_FALSE(Choose({pine}, SelectionPrefs(), output, highRise));
  highRise.Record.flag8 = 0;
  EXPECT_TRUE(Choose({pine}, SelectionPrefs(), output, highRise));
}

TEST_F(LocationFormTest, LongLinesAreResolvedAgainInTheAbbreviatedForm) {
  ML::CAnswerCandidate base = Found("150 MAIN ST");
  base.AddLocationForm(FormOf("150 BIRCH ST"));
  stack = ML::CCASSAnswerStack();
  Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  ASSERT_TRUE(stack.Push(info, base));
  ML::CMatchingPrefs prefs = SelectionPrefs();
  // 150 MAIN ST has 11 characters and is over the limit of 5, which leads the whole selection to
  // resolve again with the kind-3 form. 150 BIRCH ST is too long as well but is accepted. The
  // golden row with limit 10 has no such form and keeps its line.
  prefs.CT_PRIMARY_ADDRESS_LENGTH_LIMIT = 5;
  prefs.KEEP_ALIAS_ADDRESS = true;
  input = ML::CMatchingInput();
  input.AddressLine1 = "150 MAIN ST";
  input.LastLine = "SPRINGFIELD IL 62704";
  ML::CMatchingOutput output;
  const ML::CMatcherServices services{data.cityState, {}};
  Matcher::RunAnswerSelection(prefs, input, harness.Parser(), info, stack, output, services);
  EXPECT_EQ(output.OutcomeCode, 0);
  EXPECT_EQ(output.AddressLine1, "150 BIRCH ST");
  EXPECT_EQ(stack.GetAt(0).SelectedFormKind, 3);
}

TEST_F(LocationFormTest, AliasOfKindSixKeptOnlyWhenItsLinesAreTooLong) {
  ML::CLocationStackEntry pine = FormOf("150 PINE ST");
  // The corpus gives this form kind 4. It is changed to 6 here, and the alias kind of the base
  // candidate is set to 6 in the loop below.
  pine.AliasLocation.locationType = 6;
  const ML::CLocationStackEntry birch = FormOf("150 BIRCH ST");  // kind 3
  struct Row {
    const char* name;
    std::vector<ML::CLocationStackEntry> forms;
    bool keepAlias;
    int limit;
    const char* line1;
    int kind;
  };
  // Kind 6 runs against expectation: when its line fits, it is passed over for a kind-3 form or
  // the base. Only when it is too long and the alias is kept do its lines reach the output.
  const Row rows[] = {
      {"it fits: the base form", {pine}, false, 1000, "150 MAIN ST", 0},
      {"it fits: a kind-3 form before the base", {pine, birch}, false, 1000, "150 BIRCH ST", 3},
      {"too long: the base form", {pine, birch}, false, 5, "150 MAIN ST", 0},
      {"too long, alias kept: the kind-6 lines, the stack on the base", {pine}, true, 5, "150 PINE ST", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ML::CMatchingPrefs prefs = SelectionPrefs();
    prefs.AbbreviateAddressLine = 1;
    prefs.KEEP_ALIAS_ADDRESS = row.keepAlias;
    prefs.CT_PRIMARY_ADDRESS_LENGTH_LIMIT = row.limit;
    ML::CAnswerCandidate base = Found("150 MAIN ST");
    base.AliasLocation.locationType = 6;
    ML::CMatchingOutput output;
    EXPECT_TRUE(Choose(row.forms, prefs, output, base));
    EXPECT_EQ(output.OutcomeCode, 0);
    EXPECT_EQ(output.AddressLine1, row.line1);
    ASSERT_EQ(stack.Count(), 1);
    // In the last row the output shows PINE while the answer on the stack is back on the base
    // form, so the selected kind cannot be read off the printed line.
    EXPECT_EQ(stack.GetAt(0).SelectedFormKind, row.kind);
  }
}

TEST_F(LocationFormTest, FormRefusedByTheStackResolvesAsNotFound) {
  const ML::CAnswerCandidate highRise = Found("200 MAIN ST APT 5");
  ASSERT_NE(highRise.Record.recordType, 0);
  stack = ML::CCASSAnswerStack();
  Prepare("200 MAIN ST APT 5", "SPRINGFIELD IL 62704");
  // The answer is pushed while the stack still takes high-rise records. The order matters: with
  // the flag set first, this push would already be refused.
  ASSERT_TRUE(stack.Push(info, highRise));
  stack.SetStreetsOnly(true);  // from now on the stack admits street records only
  input = ML::CMatchingInput();
  input.AddressLine1 = "200 Main St Apt 5";
  input.LastLine = "SPRINGFIELD IL 62704";
  ML::CMatchingOutput output;
  output.OutcomeCode = 0;
  const ML::CMatcherServices services{data.cityState, {}};
  // Resolving with another form puts the answer on the stack again. That is refused now, the stack
  // ends up empty, and the match the output started with turns into an address not found.
  Matcher::ResolveWithLocationKind({0, true}, SelectionPrefs(), input, harness.Parser(), info, stack, output,
                                   services);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(output.OutcomeCode, 2);
  EXPECT_EQ(output.MatchSucceeded, 0);
  EXPECT_EQ(output.MatchAttempted, 1);
  EXPECT_EQ(output.AddOn, "");
  // Answered as an address not found: the input line, the input ZIP Code.
  EXPECT_EQ(output.AddressLine1, "200 MAIN ST APT 5");
  EXPECT_EQ(output.ZipCode, "62704");
  EXPECT_EQ(output.ResultCode, 412);
}

TEST_F(AnswerResolutionEdgeTest, SuggestionEntriesOfOtherAddressesOnly) {
  const ML::CMatchingOutput resolved = Select("150 MAIN ST", "SPRINGFIELD IL 62704", SelectionPrefs());
  const ML::CAnswerCandidate same = Found("150 MAIN ST");
  const ML::CAnswerCandidate avenue = Found("150 MAIN AVE");
  ML::CMatchingPrefs prefs = SelectionPrefs();
  // The entry starts with old text, so the empty result shows that the function clears it when the
  // candidate is the resolved address itself.
  std::string entry = "old";
  Matcher::BuildSuggestionEntry(resolved, prefs, info, same, data.cityState, entry);
  EXPECT_EQ(entry, "");
  Matcher::BuildSuggestionEntry(resolved, prefs, info, avenue, data.cityState, entry);
  // The scratch output holds the candidate's last line only: no add-on.
  EXPECT_EQ(entry, "150 MAIN AVE\x19SPRINGFIELD\x19IL\x19" "62704");
  // The same line under another ZIP Code is another address.
  ML::CMatchingOutput elsewhere = resolved;
  elsewhere.ZipCode = "62701";
  Matcher::BuildSuggestionEntry(elsewhere, prefs, info, same, data.cityState, entry);
  // The literal is split before 62704 because a hex escape takes in each hex digit that follows,
  // so the ZIP Code would become part of the separator. The ZIP Code in the entry is the
  // candidate's 62704, not the 62701 set on the resolved output.
  EXPECT_EQ(entry, "150 MAIN ST\x19SPRINGFIELD\x19IL\x19" "62704");
  // Lower case asked for: the line is cased, the data's words as they are.
  prefs.CASING = 1;
  Matcher::BuildSuggestionEntry(resolved, prefs, info, avenue, data.cityState, entry);
  EXPECT_EQ(entry.substr(0, 12), "150 main ave");
  // No street location: no entry.
  Matcher::BuildSuggestionEntry(resolved, prefs, info, ML::CAnswerCandidate(), data.cityState, entry);
  EXPECT_EQ(entry, "");
}

TEST_F(AnswerResolutionEdgeTest, DPVLookupAnswerInNeutralForms) {
  ML::CAnswerCandidate answer = Found("150 MAIN ST # 1 # 2");
  ML::CMatchingOutput output;
  output.LineSeparator = "\n";
  // No preferences are passed in, so the names come out in proper case, Main and St, unlike the
  // upper case of the other tests. The separator set beforehand has to survive the call.
  Matcher::BuildDPVLookupAnswer(harness.Parser(), info, answer, output, true, data.cityState);
  EXPECT_EQ(output.LineSeparator, "\n");
  EXPECT_EQ(output.PrimaryNumber, "150");
  // Default preferences with the word formats at 0: the default casing.
  EXPECT_EQ(output.StreetName, "Main");
  EXPECT_EQ(output.Suffix, "St");
  EXPECT_EQ(output.ZipCode, "62704");
  EXPECT_EQ(output.AddOn, "1001");
  EXPECT_EQ(output.TwoPoundSigns, 1);
  // The same output object is used again, so this also shows that the flag is written back to 0
  // and not left over from the first call.
  Matcher::BuildDPVLookupAnswer(harness.Parser(), info, answer, output, false, data.cityState);
  EXPECT_EQ(output.TwoPoundSigns, 0);
}

TEST_F(AnswerResolutionEdgeTest, ComponentStandardization) {
  ML::CMatchingInput components;
  components.PrimaryNumber = "150a";
  components.StreetName = "main";
  components.Suffix = "st";
  components.UnitDesignator = "apt";
  components.UnitNumber = "7b";
  components.City = "springfield";
  components.State = "il";
  components.ZipCode = "62704";
  ML::CMatchingPrefs prefs = SelectionPrefs();
  ML::CMatchingOutput output;
  output.LineSeparator = "\n";
  // This path takes neither a parser nor a stack: the lines are put together from the components
  // as given. The number 10 passed in comes back as MatchType.
  Matcher::Run(components, 10, prefs, output);
  EXPECT_EQ(output.State, "IL");
  EXPECT_EQ(output.MatchType, 10);
  EXPECT_EQ(output.PrimaryAddressLine, "150A MAIN ST");
  EXPECT_EQ(output.AddressLine1, "150A MAIN ST APT 7B");
  EXPECT_EQ(output.LastLine, "SPRINGFIELD IL 62704");
  EXPECT_EQ(output.SecondaryAddressLine, "APT 7B");
  // The separator is one character here, so the last line starts at 20, after the 19 characters of
  // the first line and the break. With the two-character break of the golden rows it would start
  // at 21.
  EXPECT_EQ(output.AddressBlock, "150A MAIN ST APT 7B\nSPRINGFIELD IL 62704");
  EXPECT_EQ(output.AddressBlockElements,
            "495:0:12,3:0:4,6:5:4,7:10:2,496:13:6,9:13:3,8:17:2,17:20:11,18:32:2,19:35:5,20:20:20");

  // The PMB text follows the unit on the secondary line, and under
  // PMB_OUTPUT 0 in the address line.
  components.ExtraComponent = "pmb 12";
  Matcher::Run(components, 10, prefs, output);
  EXPECT_EQ(output.SecondaryAddressLine, "APT 7B PMB 12");
  EXPECT_EQ(output.AddressLine1, "150A MAIN ST APT 7B PMB 12");
  // The extra component is removed again, because the same input object is used for the next case.
  components.ExtraComponent.clear();

  // A state spelled out is cased as a word.
  components.State = "ILLINOIS";
  prefs.CASING = 2;
  Matcher::Run(components, 10, prefs, output);
  EXPECT_EQ(output.State, "Illinois");

  // A box without primary number takes the unit number.
  ML::CMatchingInput box;
  box.StreetName = "PO BOX";
  box.UnitDesignator = "#";
  box.UnitNumber = "45";
  box.State = "IL";
  Matcher::Run(box, 4, SelectionPrefs(), output);
  // The unit number moves and is not copied: 45 becomes the primary number, and both unit fields
  // end up empty, so the number does not appear twice in the line.
  EXPECT_EQ(output.PrimaryNumber, "45");
  EXPECT_EQ(output.UnitNumber, "");
  EXPECT_EQ(output.UnitDesignator, "");
  EXPECT_EQ(output.PrimaryAddressLine, "PO BOX 45");
}

TEST_F(AnswerResolutionEdgeTest, UnmatchedOutputFromTheInputAlone) {
  Prepare("150 Main St", "springfield il 62704");
  input = ML::CMatchingInput();
  input.AddressLine1 = "150 Main St";
  input.LastLine = "springfield il 62704";
  ML::CMatchingOutput output;
  output.LineSeparator = "\n";
  output.AddressLine2 = "stale";
  // The line is one the corpus can match, but no search is run and no stack is passed. The number
  // and ZIP Code below therefore come from the parsed input alone, and the add-on plays no part.
  Matcher::FillUnmatchedOutput(SelectionPrefs(), input, harness.Parser(), info, data.cityState, output);
  EXPECT_EQ(output.LineSeparator, "\n");
  EXPECT_EQ(output.AddressLine1, "150 MAIN ST");
  EXPECT_EQ(output.AddressLine2, "");
  EXPECT_EQ(output.PrimaryNumber, "150");
  EXPECT_EQ(output.ZipCode, "62704");
  EXPECT_EQ(output.MatchSucceeded, 0);
}

}  // namespace
namespace {

TEST_F(AnswerSelectionTest, FirmAnswerShowsTheInputFirmLine) {
  testkit::ParserFields fields;
  fields.firm = "Acme";
  fields.line1 = "300 Main St Ste 150";
  fields.lastLine = "SPRINGFIELD IL 62704-3000";
  for (const bool inputLines : {false, true}) {
    SCOPED_TRACE(inputLines);
    stack = ML::CCASSAnswerStack();
    Prepare(fields.line1, fields.lastLine);
    // Prepare parses the lines without a firm, so the fields are parsed again with it. The
    // last-line info is then copied anew, so that it belongs to this second parse.
    ASSERT_TRUE(harness.ParseFields(fields));
    harness.Parser().CopyLastLineInfoTo(info);
    SearchCurrent();
    ASSERT_GE(stack.Count(), 1);
    // The checks below hold for an answer of record type 0 only, so another answer stops the test
    // here.
    ASSERT_EQ(stack.GetAt(0).Record.recordType, 0);
    input = ML::CMatchingInput();
    input.Business = fields.firm;
    input.AddressLine1 = fields.line1;
    input.LastLine = fields.lastLine;
    ML::CMatchingPrefs prefs = SelectionPrefs();
    // Both settings are expected to give the same output, because the firm has an input field of
    // its own and does not take up an address line.
    prefs.inputLinesOption = inputLines;
    ML::CMatchingOutput o;
    const ML::CMatcherServices services{data.cityState, {}};
    Matcher::RunAnswerSelection(prefs, input, harness.Parser(), info, stack, o, services);
    EXPECT_EQ(o.OutcomeCode, 0);
    // The firm line stands on block line 1, not 2 or 3: it is the firm.
    EXPECT_EQ(o.FirmLine, "ACME");
    EXPECT_EQ(o.FirmLineFlag, 0);
    EXPECT_EQ(o.Business, "ACME");
    EXPECT_EQ(o.AddressLine1, "300 MAIN ST STE 150");
    // The firm line and its break take 6 characters, so the street part starts at 6. The address
    // line has 19, and after the next break the last line starts at 27.
    EXPECT_EQ(o.AddressBlock, "ACME\r\n300 MAIN ST STE 150\r\nSPRINGFIELD IL 62704-3000");
    EXPECT_EQ(o.AddressBlockElements,
              "13:0:4,495:6:11,3:6:3,6:10:4,7:15:2,496:18:7,9:18:3,8:22:3,17:27:11,18:39:2,19:42:10,20:27:25");
  }
}

TEST_F(AnswerSelectionTest, InputLinesOfAnAddressNotFound) {
  ML::CMatchingPrefs prefs = SelectionPrefs();
  prefs.inputLinesOption = true;
  const ML::CMatchingOutput o = Select("999999 Nowhere Rd", "SPRINGFIELD IL 62704", prefs);
  EXPECT_EQ(o.OutcomeCode, 2);
  // Copied by the parser's roles; the empty line 1 takes line 2.
  EXPECT_EQ(o.AddressLine1, "999999 NOWHERE RD");
  // The line comes back as one element that covers its 17 characters, with no split into number,
  // name and suffix.
  EXPECT_EQ(ML::FormatElementList(o.Line1Entries), "112:0:17");
  EXPECT_EQ(o.AddressLine2, "");
  EXPECT_EQ(ML::FormatElementList(o.Line2Entries), "");
  EXPECT_EQ(o.DeliveryAddressLine, "999999 NOWHERE RD");
}

// DPV confirms every query.
class ConfirmingDPV : public ML::IDPVConfirmationLookup {
 public:
  void LookupDPV(const ML::CMatchingInput&, const ML::CDPVQuery& q, ML::CDPVResultBlock& result) override {
    // The query is stored so that the test can check what was asked. A later query replaces it, so
    // only the latest one can be read.
    query = q;
    result = ML::CDPVResultBlock();
    result.confirmation = 'Y';
    result.footnotes = "AABB";
  }
  ML::CDPVQuery query;
};

TEST_F(AnswerSelectionTest, DPVFieldsOfAConfirmedAndOfAnUnfoundAddress) {
  ConfirmingDPV confirming;
  ML::CMatcherServices services{data.cityState, {}};
  services.dpv.dpv = &confirming;
  for (const char* line : {"150 Main St", "999999 Nowhere Rd"}) {
    SCOPED_TRACE(line);
    stack = ML::CCASSAnswerStack();
    Prepare(line, "SPRINGFIELD IL 62704");
    SearchCurrent();
    input = ML::CMatchingInput();
    input.AddressLine1 = line;
    input.LastLine = "SPRINGFIELD IL 62704";
    ML::CMatchingOutput o;
    Matcher::RunAnswerSelection(SelectionPrefs(), input, harness.Parser(), info, stack, o, services);
    const bool found = std::string(line) == "150 Main St";
    // The double would say Y to anything, so the blank and the footnotes A1 for the unfound
    // address cannot be its answer.
    EXPECT_EQ(o.DPVConfirmation, found ? 'Y' : ' ');
    EXPECT_EQ(o.DPVFootnotes, found ? "AABB" : "A1");
    EXPECT_EQ(o.DPVCoded, found ? 1 : 0);
    EXPECT_EQ(o.ResultCode, found ? 0 : 412);
    // Only a found address has an add-on to ask about, so the query's contents are checked for the
    // first line alone.
    if (found) {
      EXPECT_EQ(confirming.query.primary, "150");
      EXPECT_EQ(confirming.query.addOn, "1001");
    }
  }
}

TEST_F(AnswerSelectionTest, FirmLineOnALaterBlockLine) {
  // Block lines: 2 the firm, 3 the delivery line.
  testkit::ParserFields fields;
  fields.line1 = "Acme";
  fields.line2 = "300 Main St Ste 150";
  fields.lastLine = "SPRINGFIELD IL 62704-3000";
  struct Row {
    bool inputLines;
    int firmOutput;
    const char* business;
    const char* line1;
    const char* line2;
  };
  const Row rows[] = {
      {false, 0, "", "ACME", "300 MAIN ST STE 150"},
      {false, 2, "ACME", "300 MAIN ST STE 150", ""},
      {true, 0, "ACME", "300 MAIN ST STE 150", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.inputLines << " " << row.firmOutput);
    stack = ML::CCASSAnswerStack();
    Prepare(fields.line2, fields.lastLine);
    ASSERT_TRUE(harness.ParseFields(fields));
    harness.Parser().CopyLastLineInfoTo(info);
    // The firm's line is set by hand after the parse and before the search, so that the search and
    // the selection both work with it.
    harness.Parser().SetFirmLine(2);
    SearchCurrent();
    ASSERT_GE(stack.Count(), 1);
    ASSERT_EQ(stack.GetAt(0).Record.recordType, 0);
    input = ML::CMatchingInput();
    input.AddressLine1 = fields.line1;
    input.AddressLine2 = fields.line2;
    input.LastLine = fields.lastLine;
    ML::CMatchingPrefs prefs = SelectionPrefs();
    prefs.inputLinesOption = row.inputLines;
    prefs.FIRM_OUTPUT = row.firmOutput;
    ML::CMatchingOutput o;
    const ML::CMatcherServices services{data.cityState, {}};
    Matcher::RunAnswerSelection(prefs, input, harness.Parser(), info, stack, o, services);
    EXPECT_EQ(o.OutcomeCode, 0);
    EXPECT_EQ(o.FirmLine, "ACME");
    // The flag is 1 here and 0 when the firm has its own input field, although FirmLine holds the
    // same text in both cases.
    EXPECT_EQ(o.FirmLineFlag, 1);
    EXPECT_EQ(o.Business, row.business);
    EXPECT_EQ(o.AddressLine1, row.line1);
    EXPECT_EQ(o.AddressLine2, row.line2);
    // The block is the same in all three rows, although the address lines differ, so the choice of
    // where the firm is printed does not reach it.
    EXPECT_EQ(o.AddressBlock, "ACME\r\n300 MAIN ST STE 150\r\nSPRINGFIELD IL 62704-3000");
  }
}

}  // namespace
