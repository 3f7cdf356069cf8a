// The preparation of a parsed input over the sample dictionary and the
// sample City-State data set (written into one Address.cas by the test
// writers).

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "testing/parser_harness.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace P = AddressMatching::Parsing;

constexpr const char* kLastLine = "SPRINGFIELD IL 62704";

// Holds one set of input, preferences, parser and output for a test. The preparation writes to the
// preferences and the output as well as the parser, so tests that prepare several inputs take a
// fresh parser for each and reset what must not carry over.
class ParsedInputPreparationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Loaded());
    // The parser keeps a pointer to the token processor, which must be set before an input is
    // prepared. Parsers made inside the tests need the same call.
    parser.SetTokenProcessor(&processor);
  }

  void PrepareBlock(const std::string& block) {
    input.AddressBlock = block;
    Prepare();
  }

  // The preparation object is built for each call from the City-State data and the string table.
  // What it finds is read back from the parser, prefs and output.
  void Prepare() {
    const ML::CParsedInputPreparation preparation(&data.cityState, P::GetSemanticStringTable());
    preparation.PrepareParsedInput(input, parser, prefs, output);
  }

  // The parser's lines, a used line marked with "*".
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < parser.GetLineCount(); ++i) {
      std::string text;
      parser.GetLineText(text, i);
      lines.push_back((parser.IsLineMarkedUsed(i) ? "*" : "") + text);
    }
    return lines;
  }

  // The line the last line was found on; -1 when none.
  int LastLineAt() {
    // Kind 20 is the component that stands for the last line as a whole. The first one found gives
    // the line.
    for (const P::CLastLineComponent& c : parser.GetLastLineComponents()) {
      if (c.kind == 20) return c.line;
    }
    return -1;
  }

  testkit::SampleAddressData data;
  // Declared before the parser that points to it, so it is destroyed after the parser.
  P::CTokenListProcessor processor;
  P::CAddressBlockParser parser;
  ML::CMatchingInput input;
  ML::CMatchingPrefs prefs;
  ML::CMatchingOutput output;
};

using LineTexts = std::vector<std::string>;

TEST_F(ParsedInputPreparationTest, EachSeparatorCutsTheBlock) {
  // A two-character separator must cut once, not twice: "\r\n" and "\n\r" also give two lines,
  // with no empty line between them.
  for (const char* separator : {"\r\n", "\n\r", "\n", "\r", "\t"}) {
    P::CAddressBlockParser fresh;
    fresh.SetTokenProcessor(&processor);
    input.AddressBlock = std::string("123 MAIN ST") + separator + kLastLine;
    const ML::CParsedInputPreparation preparation(&data.cityState, P::GetSemanticStringTable());
    preparation.PrepareParsedInput(input, fresh, prefs, output);
    std::string first;
    fresh.GetLineText(first, 0);
    EXPECT_EQ(fresh.GetLineCount(), 2) << separator;
    EXPECT_EQ(first, "123 MAIN ST");
    EXPECT_EQ(output.LineSeparator, separator);
    // A preparation that finds nothing to report leaves the result code as it was, here -1.
    EXPECT_EQ(output.ResultCode, -1);
    EXPECT_TRUE(fresh.GetLastLineInfo().IsCityFound()) << separator;
  }
  // These flags are set by the preparation itself. The block flags go on because the input came as
  // a block, and the tagged flag stays off because no piece was a layout descriptor.
  EXPECT_TRUE(prefs.addressBlock);
  EXPECT_TRUE(prefs.blockOption);
  EXPECT_FALSE(prefs.taggedBlock);
}

// The separator is chosen by its place in the list, not by its place in the block. "\n" occurs
// first in this text, but "\r\n" is tried first and is present, so it alone cuts. The "\n" stays
// inside the first line, giving two lines instead of three.
TEST_F(ParsedInputPreparationTest, TheFirstSeparatorOfTheListWins) {
  PrepareBlock("ACME\n123 MAIN ST\r\nSPRINGFIELD IL 62704");
  EXPECT_EQ(output.LineSeparator, "\r\n");
  EXPECT_EQ(Lines(), (LineTexts{"ACME\n123 MAIN ST", kLastLine}));
}

TEST_F(ParsedInputPreparationTest, ALayoutDescriptorIsNoLine) {
  PrepareBlock("X-X-X-XA13:0:4\r\nACME\r\n123 MAIN ST\r\nSPRINGFIELD IL 62704");
  EXPECT_EQ(Lines(), (LineTexts{"ACME", "123 MAIN ST", kLastLine}));
  EXPECT_TRUE(prefs.taggedBlock);
  EXPECT_EQ(parser.GetLineOfKind(13), 0);
  EXPECT_EQ(parser.GetLayoutFlag(), 'A');
  EXPECT_EQ(parser.IsBlockInput(), 1);
  EXPECT_EQ(LastLineAt(), 2);
  // The flag is the address's own: the next block has no descriptor.
  P::CAddressBlockParser next;
  next.SetTokenProcessor(&processor);
  input.AddressBlock = "123 MAIN ST\nSPRINGFIELD IL 62704";
  const ML::CParsedInputPreparation preparation(&data.cityState, P::GetSemanticStringTable());
  preparation.PrepareParsedInput(input, next, prefs, output);
  // The same prefs object went through the tagged block above, so the preparation has to clear the
  // flag itself for a block without a descriptor.
  EXPECT_FALSE(prefs.taggedBlock);
  EXPECT_EQ(next.GetLineOfKind(13), -1);
}

TEST_F(ParsedInputPreparationTest, EveryDescriptorPieceIsLeftOut) {
  PrepareBlock("X-X-X-X13:0:4\nACME\nX-X-X-X\n1 MAIN ST\nSPRINGFIELD IL 62704");
  EXPECT_EQ(Lines(), (LineTexts{"ACME", "1 MAIN ST", kLastLine}));
  EXPECT_EQ(parser.GetLineOfKind(13), 0);
}

// An empty block and a block without a separator both end with code 114.
TEST_F(ParsedInputPreparationTest, BlocksThatCannotBeCut) {
  for (const char* block : {"", "123 MAIN ST SPRINGFIELD IL 62704"}) {
    P::CAddressBlockParser fresh;
    fresh.SetTokenProcessor(&processor);
    input.AddressBlock = block;
    // A stale separator shows that the preparation puts back "\r\n" when it could not find one in
    // the block.
    output.LineSeparator = "|";
    const ML::CParsedInputPreparation preparation(&data.cityState, P::GetSemanticStringTable());
    preparation.PrepareParsedInput(input, fresh, prefs, output);
    EXPECT_EQ(output.ResultCode, 114) << block;
    EXPECT_EQ(output.LineSeparator, "\r\n") << block;
    // The parser gets the (empty) field lines.
    EXPECT_EQ(fresh.GetLineCount(), 5) << block;
    // The input still counts as a block although the parser received the field lines. Those are
    // empty, so no city is found.
    EXPECT_TRUE(prefs.addressBlock);
    EXPECT_EQ(fresh.IsBlockInput(), 1);
    EXPECT_FALSE(fresh.GetLastLineInfo().IsCityFound());
  }
}

TEST_F(ParsedInputPreparationTest, AUSALastLineIsRemoved) {
  prefs.UseCountry = true;
  PrepareBlock("123 MAIN ST\nSPRINGFIELD IL 62704\nU.S.A.\n \n");
  EXPECT_EQ(Lines(), (LineTexts{"123 MAIN ST", kLastLine, "", ""}));
  EXPECT_EQ(output.Country, "US");
  EXPECT_EQ(output.CountrySource, 1);
  EXPECT_EQ(output.ResultCode, -1);
  EXPECT_EQ(LastLineAt(), 1);
}

// Unlike a USA line, a foreign country line stays among the lines. Its name is written to the
// output in upper case.
TEST_F(ParsedInputPreparationTest, AForeignLastLineGives113) {
  prefs.UseCountry = true;
  PrepareBlock("10 DOWNING ST\nLONDON SW1A 2AA\nUnited Kingdom");
  EXPECT_EQ(Lines(), (LineTexts{"10 DOWNING ST", "LONDON SW1A 2AA", "United Kingdom"}));
  EXPECT_EQ(output.Country, "UNITED KINGDOM");
  EXPECT_EQ(output.CountrySource, 1);
  EXPECT_EQ(output.ResultCode, 113);
  // Still prepared for a match.
  EXPECT_EQ(parser.GetLineCount(), 3);
}

TEST_F(ParsedInputPreparationTest, ABlockWithoutACountryLine) {
  prefs.UseCountry = true;
  PrepareBlock("123 MAIN ST\nSPRINGFIELD IL 62704");
  EXPECT_EQ(output.Country, "");
  // Source 1 says that the block was searched for a country, not that one was found: the city line
  // names none, so Country stays empty and the result code is untouched.
  EXPECT_EQ(output.CountrySource, 1);
  EXPECT_EQ(output.ResultCode, -1);
  EXPECT_EQ(Lines().size(), 2u);
}

// Source 2 goes with a country taken from the field, or with no country search at all. A
// misspelled name is still resolved, "Cannada" to CANADA. An unknown one becomes US, or is kept
// and treated as foreign when treatAsForeign is set. With useCountry off the field's text passes
// through and the code stays -1, even for MEXICO.
TEST_F(ParsedInputPreparationTest, TheInputsCountryField) {
  struct Case {
    bool useCountry;
    bool treatAsForeign;
    const char* country;
    const char* outputCountry;
    int resultCode;
    int source;
  };
  const Case cases[] = {
      {true, false, "usa", "US", -1, 2},
      {true, false, "Cannada", "CANADA", 113, 2},
      {true, false, "QQQQQQQQ", "US", -1, 2},
      {true, true, "QQQQQQQQ", "QQQQQQQQ", 113, 2},
      // Without a country field the block's last line names the country.
      {true, true, "", "CANADA", 113, 1},
      {false, true, "MEXICO", "MEXICO", -1, 2},
      {false, true, "", "", -1, 2},
  };
  for (const Case& c : cases) {
    P::CAddressBlockParser fresh;
    fresh.SetTokenProcessor(&processor);
    ML::CMatchingPrefs own;
    own.UseCountry = c.useCountry;
    own.INTERNAL_CT_TREAT_UNKNOWN_COUNTRY_AS_FOREIGN = c.treatAsForeign;
    // Each block ends with CANADA, so a row whose output country differs shows that the field wins
    // over the block, or that the block was not searched.
    input.AddressBlock = std::string("123 MAIN ST\n") + kLastLine + "\nCANADA";
    input.Country = c.country;
    // The preparation keeps an earlier result code, so the 113 of one row would otherwise show up
    // in the next.
    output.ResultCode = -1;
    const ML::CParsedInputPreparation preparation(&data.cityState, P::GetSemanticStringTable());
    preparation.PrepareParsedInput(input, fresh, own, output);
    EXPECT_EQ(output.Country, c.outputCountry) << c.country;
    EXPECT_EQ(output.CountrySource, c.source) << c.country;
    EXPECT_EQ(output.ResultCode, c.resultCode) << c.country;
    // A foreign line stays.
    EXPECT_EQ(fresh.GetLineCount(), 3) << c.country;
    // A foreign address is still prepared for a match.
    EXPECT_TRUE(fresh.GetLastLineInfo().IsCityFound()) << c.country;
  }
}

// Lines are compared without regard to case or outer spaces, and the first of equal lines stays
// free while later ones are marked used. Marked lines keep their positions, so line numbers do not
// shift. The empty line is not marked, and neither of the two equal last lines is.
TEST_F(ParsedInputPreparationTest, RepeatedLinesInAnyCase) {
  PrepareBlock("ACME\n123 Main St\n 123 MAIN ST \nacme\n\n123 main st\nSPRINGFIELD IL 62704\nSPRINGFIELD IL 62704");
  EXPECT_EQ(Lines(),
            (LineTexts{"ACME", "123 Main St", "*123 MAIN ST", "*acme", "", "*123 main st", kLastLine, kLastLine}));
}

TEST_F(ParsedInputPreparationTest, FieldInputBecomesFiveLines) {
  input.Business = "ACME";
  input.AddressLine1 = "APT 5";
  input.AddressLine2 = "123 MAIN ST";
  input.City = "SPRINGFIELD";
  input.State = "IL";
  input.ZipCode = "62704";
  Prepare();
  EXPECT_EQ(Lines(), (LineTexts{"", "ACME", "APT 5", "123 MAIN ST", kLastLine}));
  EXPECT_EQ(parser.GetFirmLine(), 1);
  EXPECT_EQ(parser.IsBlockInput(), 0);
  EXPECT_FALSE(prefs.addressBlock);
  EXPECT_EQ(output.CountrySource, 2);
  EXPECT_EQ(LastLineAt(), 4);

  P::CAddressBlockParser swapped;
  swapped.SetTokenProcessor(&processor);
  prefs.lineOrderOption = true;
  input.Business.clear();
  const ML::CParsedInputPreparation preparation(&data.cityState, P::GetSemanticStringTable());
  preparation.PrepareParsedInput(input, swapped, prefs, output);
  std::string line2;
  swapped.GetLineText(line2, 2);
  EXPECT_EQ(line2, "123 MAIN ST");
  EXPECT_EQ(swapped.GetFirmLine(), -1);
}

TEST_F(ParsedInputPreparationTest, RepeatedFieldLinesButNeverTheLastLine) {
  input.AddressLine1 = "123 MAIN ST";
  input.AddressLine2 = "123 main st";
  input.LastLine = kLastLine;
  input.Urbanization = kLastLine;
  Prepare();
  const LineTexts lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], kLastLine);
  EXPECT_EQ(lines[2], "123 MAIN ST");
  EXPECT_EQ(lines[3], "*123 main st");
  EXPECT_EQ(lines[4], kLastLine);
}

TEST_F(ParsedInputPreparationTest, ThePreviousResultCodeIsKeptAndTheOutputCleared) {
  // The result code is the one field here that survives the clearing, so a code set before the
  // preparation is not lost. The old ZIP Code is emptied and the stale source 1 becomes 2.
  output.ResultCode = 22;
  output.ZipCode = "99999";
  output.CountrySource = 1;
  PrepareBlock(std::string("123 MAIN ST\n") + kLastLine);
  EXPECT_EQ(output.ResultCode, 22);
  EXPECT_EQ(output.ZipCode, "");
  EXPECT_EQ(output.CountrySource, 2);
}

// Empty text counts as domestic US even when unknown countries are treated as foreign, but it is
// not reported as found. An unknown name is not found either, and treatAsForeign decides whether
// it becomes US or keeps its own text as a foreign country.
TEST(ParsedInputPreparationUnitsTest, ResolvingACountry) {
  struct Case {
    bool treatAsForeign;
    const char* text;
    const char* name;
    bool found;
    bool domestic;
  };
  const Case cases[] = {
      {false, "", "US", false, true},
      {true, "", "US", false, true},
      {false, "America", "US", true, true},
      {false, "MEXICO", "MEXICO", true, false},
      {false, "Germanny", "GERMANY", true, false},
      {false, "QQQQQQQQ", "US", false, true},
      {true, "QQQQQQQQ", "QQQQQQQQ", false, false},
  };
  for (const Case& c : cases) {
    // The three results start out wrong, the flags as the opposite of what is expected, so a call
    // that leaves one of them unwritten fails.
    std::string name = "stale";
    bool found = !c.found;
    bool domestic = !c.domestic;
    ML::CParsedInputPreparation::ResolveCountry(c.treatAsForeign, c.text, name, found, domestic);
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(domestic, c.domestic) << c.text;
  }
}

// The result is an index from 0, and lines of spaces, tabs or line breaks count as empty. In "A",
// "B", "  " the last line with text is at index 1; a list without any text gives -1.
TEST(ParsedInputPreparationUnitsTest, LastNonEmptyLine) {
  EXPECT_EQ(ML::FindLastNonEmptyLine({}), -1);
  EXPECT_EQ(ML::FindLastNonEmptyLine({"", " \t", "\r\n"}), -1);
  EXPECT_EQ(ML::FindLastNonEmptyLine({"A", "B", "  "}), 1);
  EXPECT_EQ(ML::FindLastNonEmptyLine({" A "}), 0);
}

TEST(ParsedInputPreparationUnitsTest, CollectedFieldLinesAndTheirLastLineOptions) {
  ML::CMatchingInput input;
  input.Urbanization = "URB";
  input.Business = "FIRM";
  input.AddressLine1 = "ONE";
  input.AddressLine2 = "TWO";
  input.City = "CITY";
  ML::CMatchingPrefs prefs;
  ML::CMatchingOutput output;
  ML::AddressLineList lines;
  ML::LastLineOptions options;
  ML::CParsedInputPreparation::CollectInputLines(input, prefs, output, lines, options);
  EXPECT_EQ(lines, (ML::AddressLineList{"URB", "FIRM", "ONE", "TWO", "CITY"}));
  EXPECT_EQ(options.acceptLowestLine, 0);
  // The last line comes from the city field here and LastLine is empty, which goes with a search
  // by components.
  EXPECT_EQ(options.searchByComponents, 1);
  prefs.lastLineOption = false;
  prefs.lineOrderOption = true;
  // The list is emptied so that the second call's five lines can be compared alone. With the two
  // preferences changed, TWO comes before ONE and acceptLowestLine goes from 0 to 1; the other
  // lines keep their places.
  lines.clear();
  ML::CParsedInputPreparation::CollectInputLines(input, prefs, output, lines, options);
  EXPECT_EQ(lines, (ML::AddressLineList{"URB", "FIRM", "TWO", "ONE", "CITY"}));
  EXPECT_EQ(options.acceptLowestLine, 1);
}

}  // namespace
