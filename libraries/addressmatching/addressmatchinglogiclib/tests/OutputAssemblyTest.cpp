// The texts an answer's output is printed from: the line parts (primary
// line, unit, last line) and the assembly of the delivery, secondary,
// firm, alternate and remainder texts over a parsed address of the corpus.

#include <gtest/gtest.h>

#include <string>

#include "DrillDownFixtures.h"
#include "ForwardingParser.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// Casing 0 gives upper case output: "rear entrance" in a later test comes out as "REAR ENTRANCE".
// The tests compare literal upper case texts, so they set it explicitly.
ML::CMatchingPrefs AssemblyUpperCase() {
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  return prefs;
}

// Each element reads id:start:length, with the start counted in characters from the beginning of
// the text. The city takes 0 to 10, the state starts at 12 after one space, and the ZIP+4 starts
// at 15 with 10 characters. The final element, 20, spans the whole text: 11 + 1 + 2 + 1 + 10 = 25.
TEST(OutputAssemblyTest, LastLineTextTagsEachPartAndTheWhole) {
  std::string text;
  ML::CElementList elements;
  Matcher::BuildLastLineText("SPRINGFIELD", "IL", "62704-1234", text, elements);
  EXPECT_EQ(text, "SPRINGFIELD IL 62704-1234");
  EXPECT_EQ(ML::FormatElementList(elements), "17:0:11,18:12:2,19:15:10,20:0:25");
}

TEST(OutputAssemblyTest, LinePartsOfAStreetWithAnOrdinalFloor) {
  ML::CMatchingOutput output;
  output.MatchType = 10;
  output.PrimaryNumber = "123";
  output.StreetName = "MAIN";
  output.Suffix = "ST";
  output.UnitDesignatorCode = 1125;
  output.UnitDesignator = "FL";
  output.UnitNumber = "3RD";
  output.City = "SPRINGFIELD";
  output.State = "IL";
  output.ZipCode = "62704";
  output.AddOn = "1234";
  // BuildLineParts reads the components from the same output object it writes the texts and their
  // elements to, so all component fields have to be filled before the call.
  Matcher::BuildLineParts(AssemblyUpperCase(), false, output);
  EXPECT_EQ(output.PrimaryAddressLine, "123 MAIN ST");
  EXPECT_EQ(ML::FormatElementList(output.PrimaryLineEntries), "3:0:3,6:4:4,7:9:2");
  // An ordinal unit number goes before its designator, so "3RD" sits at 0 and "FL" at 4. Element 8
  // marks the number and element 9 the designator, whichever comes first.
  EXPECT_EQ(output.SecondaryText, "3RD FL");
  EXPECT_EQ(ML::FormatElementList(output.SecondaryEntries), "8:0:3,9:4:2");
  EXPECT_EQ(output.LastLine, "SPRINGFIELD IL 62704-1234");

  // A plain number follows its designator. Reusing the output also shows that a second call
  // replaces the earlier secondary text and elements instead of adding to them: "3RD FL" becomes
  // "FL 12", and element 9 now leads.
  output.UnitNumber = "12";
  Matcher::BuildLineParts(AssemblyUpperCase(), false, output);
  EXPECT_EQ(output.SecondaryText, "FL 12");
  EXPECT_EQ(ML::FormatElementList(output.SecondaryEntries), "9:0:2,8:3:2");
}

class OutputAssemblyParsedTest : public DrillDownTest {
 protected:
  // Parses the address, searches it and hands back the first answer on the stack. The stack is
  // replaced first so that an answer from an earlier call in the same test cannot be taken for
  // this one. The count is checked with EXPECT because a gtest ASSERT cannot be used in a function
  // that returns a value; an empty candidate is returned when nothing was found.
  ML::CAnswerCandidate FirstAnswer(const std::string& line1, const std::string& line2 = std::string()) {
    stack = ML::CCASSAnswerStack();
    Prepare(line1, "SPRINGFIELD IL 62704", line2);
    SearchCurrent();
    EXPECT_GE(stack.Count(), 1) << line1;
    return stack.Count() > 0 ? stack.GetAt(0) : ML::CAnswerCandidate();
  }

  // Runs the two output steps in their required order: the street components are filled in first,
  // then the address texts are assembled from them. The adjust callback runs in between, so a
  // field it sets, such as PMBInfo, is seen by the assembly and not overwritten by the fill.
  // Without a parser argument the harness's own parser is used, which must still hold the address
  // the answer belongs to.
  ML::CMatchingOutput Assembled(const ML::CMatchingPrefs& prefs, const ML::CAnswerCandidate& answer,
                                void (*adjust)(ML::CMatchingOutput&) = nullptr,
                                ML::CParsedAddressInterface* parser = nullptr) {
    ML::CParsedAddressInterface& parsed = parser != nullptr ? *parser : harness.Parser();
    ML::CMatchingOutput output;
    Matcher::FillStreetComponents(prefs, parsed, answer, false, &data.cityState, output, true);
    if (adjust != nullptr) adjust(output);
    Matcher::AssembleOutputAddress(prefs, info, parsed, false, answer, output);
    return output;
  }
};

TEST_F(OutputAssemblyParsedTest, LeftoverUnitBecomesTheSecondaryOfTheDeliveryLine) {
  const ML::CAnswerCandidate answer = FirstAnswer("150 Main St Apt 7");
  const ML::CMatchingOutput output = Assembled(AssemblyUpperCase(), answer);
  EXPECT_EQ(output.PrimaryAddressLine, "150 MAIN ST");
  EXPECT_EQ(output.SecondaryText, "APT 7");
  EXPECT_EQ(output.DeliveryAddressLine, "150 MAIN ST APT 7");
  // Elements 495 and 496 enclose the parts that follow them: "150 MAIN ST" is 0 to 10, and "APT 7"
  // starts at 12 after the space. The inner elements count from the start of the whole line too,
  // so the unit number is at 12 + 3 + 1 = 16.
  EXPECT_EQ(ML::FormatElementList(output.DeliveryLineEntries),
            "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1");
  EXPECT_EQ(output.SecondaryAddressLine, "APT 7");
  // The same unit on its own line counts from 0 again, so its offsets are 12 less than in the
  // delivery line.
  EXPECT_EQ(ML::FormatElementList(output.SecondaryLineEntries), "9:0:3,8:4:1");
  EXPECT_EQ(output.FirmLine, "");
}

TEST_F(OutputAssemblyParsedTest, PmbGoesToTheDeliveryLineOrTheSecondaryLine) {
  const ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST APT 7");
  // The PMB text is set by hand between filling and assembly, so both settings below work on the
  // same value and differ only in where it is placed.
  auto withPmb = [](ML::CMatchingOutput& o) { o.PMBInfo = "PMB 12"; };
  ML::CMatchingPrefs prefs = AssemblyUpperCase();
  prefs.PMB_OUTPUT = 2;
  ML::CMatchingOutput two = Assembled(prefs, answer, withPmb);
  EXPECT_EQ(two.DeliveryAddressLine, "150 MAIN ST APT 7 PMB 12");
  // With setting 2 the PMB follows the unit on the delivery line. It starts at 17 + 1 = 18 as an
  // element of its own, and the enclosing secondary element 496 keeps its length of 5.
  EXPECT_EQ(ML::FormatElementList(two.DeliveryLineEntries),
            "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1,232:18:6");
  EXPECT_EQ(two.SecondaryAddressLine, "APT 7");

  // With setting 0 the delivery line ends at the unit and the PMB moves to the secondary line,
  // where it starts at 6, after "APT 7" and a space.
  prefs.PMB_OUTPUT = 0;
  ML::CMatchingOutput zero = Assembled(prefs, answer, withPmb);
  EXPECT_EQ(zero.DeliveryAddressLine, "150 MAIN ST APT 7");
  EXPECT_EQ(zero.SecondaryAddressLine, "APT 7 PMB 12");
  EXPECT_EQ(ML::FormatElementList(zero.SecondaryLineEntries), "9:0:3,8:4:1,232:6:6");
}

TEST_F(OutputAssemblyParsedTest, ExtraneousPmbIsAppendedOnlyWhenNotInTheLeftover) {
  const ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST APT 7");
  ML::CMatchingOutput apart = Assembled(AssemblyUpperCase(), answer, [](ML::CMatchingOutput& o) {
    o.ExtraneousPMB = "# 9";
  });
  EXPECT_EQ(apart.DeliveryAddressLine, "150 MAIN ST APT 7 # 9");
  EXPECT_EQ(ML::FormatElementList(apart.DeliveryLineEntries),
            "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1,558:18:3");
  // The leftover unit text already holds "APT 7", so appending it would print the unit twice.
  ML::CMatchingOutput inside = Assembled(AssemblyUpperCase(), answer, [](ML::CMatchingOutput& o) {
    o.ExtraneousPMB = "APT 7";
  });
  EXPECT_EQ(inside.DeliveryAddressLine, "150 MAIN ST APT 7");
}

TEST_F(OutputAssemblyParsedTest, CmraTakesItsPmbFromTheExtraneousText) {
  const ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST");
  // With the CMRA flag at 'Y', the number after the "#" of the extraneous text becomes the PMB
  // number: "BOX # 44" gives "44" and the info text "PMB 44". The footnotes change with it, the
  // closing "R1" becoming "RR" while "AABB" stays.
  ML::CMatchingOutput output = Assembled(AssemblyUpperCase(), answer, [](ML::CMatchingOutput& o) {
    o.DPVCMRA = 'Y';
    o.DPVFootnotes = "AABBR1";
    o.ExtraneousPMB = "BOX # 44";
  });
  EXPECT_EQ(output.PMBNumber, "44");
  EXPECT_EQ(output.PMBInfo, "PMB 44");
  EXPECT_EQ(output.DPVFootnotes, "AABBRR");
}

// The parser as it is, except that one block line counts as unused.
class UnusedLineParser : public component_fixtures::ForwardingParser {
 public:
  UnusedLineParser(ML::CParsedAddressInterface& inner, int unused) : ForwardingParser(inner), unused_(unused) {}
  // The comparison comes first, so the chosen line reads as not taken whatever the wrapped parser
  // says of it. Other lines get the wrapped parser's answer.
  bool IsLineTaken(int line) const override { return line != unused_ && ForwardingParser::IsLineTaken(line); }

 private:
  int unused_;
};

TEST_F(OutputAssemblyParsedTest, UnusedInputLinesBecomeAlternateLines) {
  // Block lines: 2 the second address line, 3 the delivery line.
  const ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST", "rear entrance");
  UnusedLineParser secondUnused(harness.Parser(), 2);
  const ML::CMatchingOutput second = Assembled(AssemblyUpperCase(), answer, nullptr, &secondUnused);
  EXPECT_EQ(second.AlternateInputLine2, "REAR ENTRANCE");
  EXPECT_EQ(second.AlternateInputLine1, "");
  ML::CMatchingPrefs kept = AssemblyUpperCase();
  // When the input lines are kept, the unused line is not written as an alternate line.
  kept.inputLinesOption = true;
  const ML::CMatchingOutput inputLines = Assembled(kept, answer, nullptr, &secondUnused);
  EXPECT_EQ(inputLines.AlternateInputLine2, "");

  // Block line 1 holds the firm field.
  testkit::ParserFields fields;
  fields.firm = "acme corp";
  fields.line1 = "150 MAIN ST";
  fields.lastLine = "SPRINGFIELD IL 62704";
  ASSERT_TRUE(harness.ParseFields(fields));
  // ParseFields has put a new address into the shared parser, so the last line information must be
  // copied again before assembling. The answer found earlier still fits, because the street and
  // last line are the same.
  harness.Parser().CopyLastLineInfoTo(info);
  UnusedLineParser firstUnused(harness.Parser(), 1);
  const ML::CMatchingOutput first = Assembled(AssemblyUpperCase(), answer, nullptr, &firstUnused);
  EXPECT_EQ(first.AlternateInputLine1, "ACME CORP");
  // The firm text is unused here, so it appears as the alternate line and is not repeated as the
  // firm line.
  EXPECT_EQ(first.FirmLine, "");
}

// The line kind of a dual address line (its output field id).
constexpr int kDualLineKind = 497;

// The parser as it is, except that its selected line reads as incomplete
// and a dual address line may stand on another block line.
class IncompleteLineParser : public component_fixtures::ForwardingParser {
 public:
  IncompleteLineParser(ML::CParsedAddressInterface& inner, int dualLine) : ForwardingParser(inner), dual_(dualLine) {}
  bool IsSelectedLineComplete() const override { return false; }
  // Just the dual address kind is answered from the constructor's value, where -1 means no such
  // line. Other kinds are still looked up in the wrapped parser.
  int GetLineOfKind(int kind) const override { return kind == kDualLineKind ? dual_ : ForwardingParser::GetLineOfKind(kind); }

 private:
  int dual_;
};

TEST_F(OutputAssemblyParsedTest, DualLineOfAnIncompleteReadingIsTheInputLine) {
  // Block lines: 2 the second address line, 3 the delivery line.
  const ML::CAnswerCandidate answer = FirstAnswer("150 MAIN ST", "Rear Entrance");
  struct Row {
    int dualLine;
    const char* text;
    const char* elements;
  };
  const Row rows[] = {
      {2, "REAR ENTRANCE", "497:0:13"},
      {-1, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dualLine);
    IncompleteLineParser incomplete(harness.Parser(), row.dualLine);
    const ML::CMatchingOutput output = Assembled(AssemblyUpperCase(), answer, nullptr, &incomplete);
    EXPECT_EQ(output.DualAddressLine, row.text);
    EXPECT_EQ(ML::FormatElementList(output.DualLineEntries), row.elements);
    // The delivery line comes out the same in both rows, although the selected line reads as
    // incomplete.
    EXPECT_EQ(output.DeliveryAddressLine, "150 MAIN ST");
  }
}

}  // namespace
