// The address block (standardized part and the input's lines around it),
// its element helpers, and the input's own lines copied into the output of
// an address that is not standardized.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "DrillDownFixtures.h"
#include "ForwardingParser.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// Block lines as the test lists them: their texts, which the parse uses,
// which the last line holds and which carry a field id.
class ListedLinesParser : public component_fixtures::ForwardingParser {
 public:
  ListedLinesParser(ML::CParsedAddressInterface& inner, std::vector<std::string> lines)
      : ForwardingParser(inner), lines_(std::move(lines)) {}

  int GetLineCount() const override { return static_cast<int>(lines_.size()); }
  void GetLineText(std::string& text, int line) const override {
    // An index outside the list gives empty text, so code that looks one line too far reads a
    // blank line instead of failing.
    text = line >= 0 && line < GetLineCount() ? lines_[static_cast<std::size_t>(line)] : std::string();
  }
  bool IsLineTaken(int line) const override { return taken.count(line) != 0; }
  // A line without an entry in kinds reports -1, meaning it carries no field id.
  int GetKindOfLine(int line) const override {
    const auto it = kinds.find(line);
    return it == kinds.end() ? -1 : it->second;
  }
  int GetLineOfKind(int kind) const override {
    // The map is ordered by line number, so when two lines share a kind the lower line is
    // returned.
    for (const auto& [line, k] : kinds) {
      if (k == kind) return line;
    }
    return -1;
  }
  int GetSelectedLine() const override { return selected; }
  int GetUnitLine() const override { return unit; }

  std::set<int> taken;
  std::map<int, int> kinds;
  // Both roles start at -1, no such line, and a test sets just the ones it needs.
  int selected = -1;
  int unit = -1;

 private:
  std::vector<std::string> lines_;
};

class LastLineOnLines : public candidate_fixtures::FakeLastLine {
 public:
  // The value asked for is taken as a line number, which lets a test state directly which block
  // lines the last line occupies.
  bool HasNameEntryWithValue(std::int32_t value) const override { return lines.count(value) != 0; }
  std::set<int> lines;
};

// Casing 0 is what makes mixed-case input come out in capitals in the expectations below. Tests
// start from these preferences and change single options.
ML::CMatchingPrefs BlockUpperCase() {
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  prefs.addressBlockOption = true;
  return prefs;
}

// 150 MAIN ST in SPRINGFIELD, as the address lines leave it.
ML::CMatchingOutput StandardizedOutput() {
  ML::CMatchingOutput output;
  output.AddressLine1 = "150 MAIN ST";
  // Each entry is a field id, an offset and a length within its own line: 495 spans all 11
  // characters of the line and 3 spans the number 150.
  output.Line1Entries = {{495, 0, 11}, {3, 0, 3}};
  output.LastLine = "SPRINGFIELD IL 62704-1234";
  // Ids 17, 18 and 19 mark city, state and ZIP+4 at offsets 0, 12 and 15, and 20 spans all 25
  // characters. The entries overlap on purpose, the whole line and its parts being listed
  // together.
  output.LastLineEntries = {{17, 0, 11}, {18, 12, 2}, {19, 15, 10}, {20, 0, 25}};
  return output;
}

TEST(AddressBlockHelpersTest, OffsetsAddTheEarlierLinesAndSeparators) {
  std::string block;
  ML::CElementList elements;
  ML::AppendElement("\r\n", "A", block, elements, 13);
  ML::AppendElement("\r\n", "BB", block, elements, 15);
  ML::AppendElement("\r\n", "CCC", block, elements, 20);
  EXPECT_EQ(block, "A\r\nBB\r\nCCC");
  // A separator counts as two characters: BB starts at 1 + 2 = 3 and CCC at 3 + 2 + 2 = 7.
  EXPECT_EQ(ML::FormatElementList(elements), "13:0:1,15:3:2,20:7:3");
  // Empty text adds neither a separator nor its entries, although one entry is passed in.
  ML::AppendTextWithElements("\r\n", "", {{8, 0, 1}}, block, elements);
  EXPECT_EQ(block, "A\r\nBB\r\nCCC");
  ML::AppendTextWithElements("\r\n", "APT 5", {{9, 0, 3}, {8, 4, 1}}, block, elements);
  // APT 5 starts at 7 + 3 + 2 = 12, so the entries at 0 and 4 within that line move to 12 and 16.
  EXPECT_EQ(ML::FormatElementList(elements), "13:0:1,15:3:2,20:7:3,9:12:3,8:16:1");
}

TEST(AddressBlockHelpersTest, StandardizedPartInItsOrder) {
  ML::CMatchingOutput output = StandardizedOutput();
  output.Urbanization = "URB LAS LOMAS";
  output.Business = "ACME";
  output.AddressLine2 = "APT 5";
  output.Line2Entries = {{496, 0, 5}};
  std::string block;
  ML::CElementList elements;
  ML::CMatchingPrefs prefs;
  Matcher::AppendLastLineElements(prefs, output, block, elements);
  EXPECT_EQ(block, "URB LAS LOMAS\r\nACME\r\n150 MAIN ST\r\nAPT 5\r\nSPRINGFIELD IL 62704-1234");
  // Line starts add up as 0, then 13 + 2 = 15, 15 + 4 + 2 = 21, 21 + 11 + 2 = 34 and 34 + 5 + 2 =
  // 41. The entries of the last line are shifted by 41, which puts the state at 41 + 12 = 53.
  EXPECT_EQ(ML::FormatElementList(elements),
            "12:0:13,13:15:4,495:21:11,3:21:3,496:34:5,17:41:11,18:53:2,19:56:10,20:41:25");
  // With this option the second address line stands above the first; the other parts keep their
  // places.
  prefs.lineOrderOption = true;
  // The append helpers add to what is already there, so both the text and the entries must be
  // emptied before the second run.
  block.clear();
  elements.clear();
  Matcher::AppendLastLineElements(prefs, output, block, elements);
  EXPECT_EQ(block, "URB LAS LOMAS\r\nACME\r\nAPT 5\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1234");
}

class AddressBlockTest : public DrillDownTest {
 protected:
  void SetUp() override {
    DrillDownTest::SetUp();
    // Gives the harness a parsed address, because the ListedLinesParser made by Lines wraps the
    // harness's parser.
    Prepare("150 MAIN ST", "SPRINGFIELD IL 62704");
  }

  // Collected field input: urbanization, firm, two address lines, last line.
  ListedLinesParser Lines(std::vector<std::string> lines) { return ListedLinesParser(harness.Parser(), lines); }

  LastLineOnLines lastLine;
  ML::CMatchingInput input;
};

TEST_F(AddressBlockTest, BlockOptionClearLeavesTheBlock) {
  ListedLinesParser parser = Lines({"", "", "150 MAIN ST", "", "SPRINGFIELD IL 62704"});
  ML::CMatchingOutput output = StandardizedOutput();
  output.AddressBlock = "kept";
  output.LineSeparator = "x";
  // The bare newline in this input block is where the expected LineSeparator comes from.
  input.AddressBlock = "150 MAIN ST\nSPRINGFIELD IL";
  ML::CMatchingPrefs prefs = BlockUpperCase();
  prefs.addressBlockOption = false;
  Matcher::BuildStandardAddressBlock(parser, true, prefs, lastLine, input, output);
  EXPECT_EQ(output.AddressBlock, "kept");
  // The separator is taken from the input even with the block option clear, while the block itself
  // keeps its old text.
  EXPECT_EQ(output.LineSeparator, "\n");
}

TEST_F(AddressBlockTest, MatchedBlockIsTheStandardizedPart) {
  ListedLinesParser parser = Lines({"", "", "150 MAIN ST", "", "SPRINGFIELD IL 62704"});
  ML::CMatchingOutput output = StandardizedOutput();
  Matcher::BuildStandardAddressBlock(parser, true, BlockUpperCase(), lastLine, input, output);
  EXPECT_EQ(output.AddressBlock, "150 MAIN ST\r\nSPRINGFIELD IL 62704-1234");
  EXPECT_EQ(output.AddressBlockElements, "495:0:11,3:0:3,17:13:11,18:25:2,19:28:10,20:13:25");
}

TEST_F(AddressBlockTest, UnmatchedBlockEndsWithTheInputOrTheStandardizedLastLine) {
  ListedLinesParser parser = Lines({"", "", "150 MAIN ST", "", "SPRINGFIELD IL 62704"});
  input.Business = "Acme";
  input.AddressLine1 = "150 Main St";
  input.LastLine = "springfield il 62704";
  ML::CMatchingPrefs prefs = BlockUpperCase();
  // The two halves of this test differ only in this preference. When it is clear the block ends
  // with the input's last line, and when it is set with the standardized one, although the address
  // is unmatched in both.
  prefs.UPDATE_UNCORRECTED_5DIGIT_ZIP = false;
  ML::CMatchingOutput output = StandardizedOutput();
  Matcher::BuildStandardAddressBlock(parser, false, prefs, lastLine, input, output);
  EXPECT_EQ(output.AddressBlock, "ACME\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704");
  // The last line starts at 6 + 11 + 2 = 19. Its single entry covers the 20 characters of the
  // input's last line here and the 25 of the standardized one in the second half.
  EXPECT_EQ(output.AddressBlockElements, "13:0:4,15:6:11,20:19:20");

  prefs.UPDATE_UNCORRECTED_5DIGIT_ZIP = true;
  // Starting from a new output keeps the second result free of anything the first call wrote.
  output = StandardizedOutput();
  Matcher::BuildStandardAddressBlock(parser, false, prefs, lastLine, input, output);
  EXPECT_EQ(output.AddressBlock, "ACME\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1234");
  EXPECT_EQ(output.AddressBlockElements, "13:0:4,15:6:11,20:19:25");
}

TEST_F(AddressBlockTest, InputLinesStayAroundTheStandardizedPart) {
  ListedLinesParser parser =
      Lines({"", "attn bob", "", "150 MAIN ST", "SPRINGFIELD IL 62704", "", "back office"});
  parser.taken = {3, 4};
  parser.kinds = {{1, 13}};
  lastLine.lines = {4};
  ML::CMatchingPrefs prefs = BlockUpperCase();
  prefs.inputLinesOption = true;
  ML::CMatchingOutput output = StandardizedOutput();
  Matcher::BuildStandardAddressBlock(parser, true, prefs, lastLine, input, output);
  // The leading empty line is dropped, the firm line kept with its id, an
  // empty line before any skipped line kept, the used lines stand as the
  // standardized part, an empty line after a skipped one is dropped, and
  // the trailing line is kept as 112.
  EXPECT_EQ(output.AddressBlock, "ATTN BOB\r\n\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1234\r\nBACK OFFICE");
  // The empty line that is kept still has an entry, 112:10:0, with length zero. The next line
  // therefore starts at 10 + 0 + 2 = 12, and BACK OFFICE at 25 + 25 + 2 = 52.
  EXPECT_EQ(output.AddressBlockElements,
            "13:0:8,112:10:0,495:12:11,3:12:3,17:25:11,18:37:2,19:40:10,20:25:25,112:52:11");

  prefs.keepLeadingEmptyLines = true;
  output = StandardizedOutput();
  Matcher::BuildStandardAddressBlock(parser, true, prefs, lastLine, input, output);
  EXPECT_EQ(output.AddressBlock, "\r\nATTN BOB\r\n\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1234\r\nBACK OFFICE");
}

TEST_F(AddressBlockTest, CopiedInputLines) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::set<int> lastLineLines;
    // A plain function pointer is enough because the lambdas in the rows capture nothing.
    void (*prefs)(ML::CMatchingPrefs&);
    const char* urbanization;
    const char* line1;
    const char* line2;
    const char* firm;
  };
  const Row rows[] = {
      {"one address line moves up", {"", "", "150 Main St", "", "x"}, {4}, [](ML::CMatchingPrefs&) {}, "",
       "150 MAIN ST", "", ""},
      {"primary address kept on line 2", {"", "", "150 Main St", "", "x"}, {4},
       [](ML::CMatchingPrefs& p) { p.PRIMARY_ADDRESS_OUTPUT = 1; }, "", "", "150 MAIN ST", ""},
      {"second line above the first", {"", "", "150 Main St", "Apt 5", "x"}, {4}, [](ML::CMatchingPrefs&) {}, "",
       "APT 5", "150 MAIN ST", ""},
      {"line order keeps block order", {"", "", "150 Main St", "Apt 5", "x"}, {4},
       [](ML::CMatchingPrefs& p) { p.lineOrderOption = true; }, "", "150 MAIN ST", "APT 5", ""},
      {"urbanization and firm", {"Urb Las Lomas", "Acme Corp", "150 Main St", "", "x"}, {4},
       [](ML::CMatchingPrefs&) {}, "URB LAS LOMAS", "150 MAIN ST", "", "ACME CORP"},
      {"firm keeps its case unless asked", {"", "Acme Corp", "150 Main St", "", "x"}, {4},
       [](ML::CMatchingPrefs& p) { p.UPDATECASE_BUSINESS = false; }, "", "150 MAIN ST", "", "Acme Corp"},
      {"an urbanization line the last line uses stays out", {"Ponce PR 00731", "", "150 Main St", "", ""}, {0},
       [](ML::CMatchingPrefs&) {}, "", "150 MAIN ST", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ListedLinesParser parser = Lines(row.lines);
    lastLine.lines = row.lastLineLines;
    ML::CMatchingPrefs prefs = BlockUpperCase();
    row.prefs(prefs);
    ML::CMatchingOutput output;
    Matcher::CopyInputLines(parser, lastLine, prefs, output, false);
    EXPECT_EQ(output.Urbanization, row.urbanization);
    EXPECT_EQ(output.AddressLine1, row.line1);
    EXPECT_EQ(output.AddressLine2, row.line2);
    EXPECT_EQ(output.Business, row.firm);
    // A copied line gets one 112 entry over its whole length, since nothing in it has been
    // standardized, and an empty line gets none.
    const std::string elements1 =
        output.AddressLine1.empty() ? "" : "112:0:" + std::to_string(output.AddressLine1.size());
    EXPECT_EQ(ML::FormatElementList(output.Line1Entries), elements1);
  }
}

TEST_F(AddressBlockTest, CopiedRolesGiveTheDeliveryLine) {
  ListedLinesParser parser = Lines({"", "Acme Corp", "Ste 100", "150 Main St", "x"});
  parser.selected = 3;
  parser.unit = 2;
  parser.kinds = {{1, 13}};
  ML::CMatchingOutput output;
  Matcher::CopyInputLinesReordered(parser, lastLine, BlockUpperCase(), output, false);
  EXPECT_EQ(output.AddressLine1, "STE 100");
  EXPECT_EQ(output.AddressLine2, "150 MAIN ST");
  EXPECT_EQ(output.DeliveryAddressLine, "150 MAIN ST");
  EXPECT_EQ(ML::FormatElementList(output.DeliveryLineEntries), "112:0:11");
  EXPECT_EQ(output.Business, "ACME CORP");
}

TEST_F(AddressBlockTest, LeadingUnusedLineGoesToLineOne) {
  // Lines 0 and 1 have no role; line 2 is the delivery line.
  ListedLinesParser parser = Lines({"c/o jane", "rear door", "150 MAIN ST", "SPRINGFIELD IL 62704"});
  parser.taken = {2, 3};
  ML::CMatchingOutput output;
  output.AddressLine1 = "150 MAIN ST";
  output.Line1Entries = {{495, 0, 11}};
  Matcher::PlaceLeadingLines(BlockUpperCase(), parser, false, output);
  // Of the two leading lines the one nearest the delivery line is taken, and c/o jane is not. The
  // text keeps its lower case even though the preferences ask for capitals.
  EXPECT_EQ(output.AddressLine1, "rear door");
  EXPECT_EQ(ML::FormatElementList(output.Line1Entries), "112:0:9");
  EXPECT_EQ(output.AddressLine2, "150 MAIN ST");
  EXPECT_EQ(ML::FormatElementList(output.Line2Entries), "495:0:11");

  // Nothing moves while the first line is used or no line is.
  for (const std::set<int>& taken : {std::set<int>{0, 2}, std::set<int>{}}) {
    ListedLinesParser none = Lines({"rear door", "", "150 MAIN ST"});
    none.taken = taken;
    ML::CMatchingOutput kept;
    kept.AddressLine1 = "150 MAIN ST";
    Matcher::PlaceLeadingLines(BlockUpperCase(), none, false, kept);
    EXPECT_EQ(kept.AddressLine1, "150 MAIN ST");
    EXPECT_EQ(kept.AddressLine2, "");
  }
}

TEST_F(AddressBlockTest, UniqueZipDeliveryLineChoice) {
  struct Row {
    const char* name;
    const char* line1;
    const char* line2;
    const char* primaryNumber;
    const char* street;
    const char* primaryLine;
    const char* delivery;
  };
  const Row rows[] = {
      {"a C/O first line", "C/O JANE DOE", "150 MAIN ST", "", "", "", "150 MAIN ST"},
      {"a line of digits", "150 MAIN ST", "12345", "", "", "", "150 MAIN ST"},
      {"only one line", "", "150 MAIN ST", "", "", "", "150 MAIN ST"},
      {"the second line holds the primary line", "ACME", "150 MAIN ST", "150", "MAIN", "150 MAIN ST", "150 MAIN ST"},
      {"the number on line 2 without the street, line 1 begins with it", "150 MAIN ST", "BLDG 150", "150", "MAIN",
       "150 MAIN", "150 MAIN ST"},
      {"the number on line 2 with the street", "BLDG 7", "150 MAIN ST REAR", "150", "MAIN", "150 MAIN AVE",
       "150 MAIN ST REAR"},
      {"the number not on line 2", "150 MAIN ST", "REAR", "150", "MAIN", "150 MAIN AVE", "150 MAIN ST"},
  };
  // All of its lines are empty, so the expected choices come from the output fields filled in
  // below.
  ListedLinesParser parser = Lines({"", "", "", "", ""});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ML::CMatchingOutput output;
    output.AddressLine1 = row.line1;
    output.AddressLine2 = row.line2;
    output.PrimaryNumber = row.primaryNumber;
    output.StreetName = row.street;
    output.PrimaryAddressLine = row.primaryLine;
    Matcher::ChooseUniqueZipDeliveryLine(parser, output);
    EXPECT_EQ(output.DeliveryAddressLine, row.delivery);
  }
  // A PMB keeps the choice from being made.
  ML::CMatchingOutput pmb;
  // These are the lines of the first row, where 150 MAIN ST was chosen, so the PMB alone accounts
  // for the different result.
  pmb.AddressLine1 = "C/O JANE DOE";
  pmb.AddressLine2 = "150 MAIN ST";
  pmb.PMBInfo = "PMB 4";
  Matcher::ChooseUniqueZipDeliveryLine(parser, pmb);
  EXPECT_EQ(pmb.DeliveryAddressLine, "");
}

// An address whose city, state and ZIP Code stand on three lines, matched
// as 150 MAIN ST 62704-1001.
class VanityBlockTest : public AddressBlockTest {
 protected:
  ML::CMatchingOutput Matched() const {
    ML::CMatchingOutput output;
    // The delivery text is supplied through PrimaryAddressLine; AddressLine1 stays empty in these
    // tests.
    output.PrimaryAddressLine = "150 MAIN ST";
    output.City = "SPRINGFIELD";
    output.State = "IL";
    output.ZipCode = "62704";
    output.AddOn = "1001";
    output.LastLine = "SPRINGFIELD IL 62704-1001";
    return output;
  }

  ML::CMatchingOutput Vanity(void (*prefsChange)(ML::CMatchingPrefs&), bool matched = true) {
    ListedLinesParser parser =
        Lines({"", "attn bob", "150 Main Street", "springfield", "il", "62704-9999", "rear door"});
    parser.selected = 2;
    lastLine.lines = {3, 4, 5};
    // The input's add-on differs from the matched 1001, so the block's text shows which of the two
    // was written.
    lastLine.addOnText = "9999";
    ML::CMatchingPrefs prefs = BlockUpperCase();
    prefs.inputLinesOption = true;
    // Called after the defaults are set, so a row can override any of them, the block option
    // included.
    prefsChange(prefs);
    ML::CMatchingOutput output = Matched();
    Matcher::BuildVanityAddressBlock(parser, matched, prefs, lastLine, input, output);
    return output;
  }
};

TEST_F(VanityBlockTest, InputLayoutWithTheVanityPreferences) {
  struct Row {
    const char* name;
    void (*prefs)(ML::CMatchingPrefs&);
    bool matched;
    const char* block;
    const char* elements;
  };
  const Row rows[] = {
      {"three last-line lines kept", [](ML::CMatchingPrefs&) {}, true,
       "ATTN BOB\r\n150 MAIN ST\r\nSPRINGFIELD\r\nIL\r\n62704-1001\r\nREAR DOOR",
       "112:0:8,495:10:11,17:23:11,18:36:2,19:40:10,112:52:9"},
      {"last line combined",
       [](ML::CMatchingPrefs& p) { p.CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK = true; }, true,
       "ATTN BOB\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1001\r\nREAR DOOR", "112:0:8,495:10:11,20:23:25,112:50:9"},
      {"the input add-on kept", [](ML::CMatchingPrefs& p) { p.CT_UPDATE_VANITY_PLUS4_ZIP = false; }, true,
       "ATTN BOB\r\n150 MAIN ST\r\nSPRINGFIELD\r\nIL\r\n62704-9999\r\nREAR DOOR",
       "112:0:8,495:10:11,17:23:11,18:36:2,19:40:10,112:52:9"},
      {"the input delivery line kept",
       [](ML::CMatchingPrefs& p) { p.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK = false; }, true,
       "ATTN BOB\r\n150 MAIN STREET\r\nSPRINGFIELD\r\nIL\r\n62704-1001\r\nREAR DOOR",
       "112:0:8,495:10:15,17:27:11,18:40:2,19:44:10,112:56:9"},
      {"not matched: the input's lines", [](ML::CMatchingPrefs&) {}, false,
       "ATTN BOB\r\n150 MAIN STREET\r\nSPRINGFIELD\r\nIL\r\n62704-9999\r\nREAR DOOR",
       "112:0:8,112:10:15,112:27:11,112:40:2,112:44:10,112:56:9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ML::CMatchingOutput output = Vanity(row.prefs, row.matched);
    EXPECT_EQ(output.VanityAddressBlock, row.block);
    EXPECT_EQ(output.VanityAddressBlockElements, row.elements);
    // The preferences affect the block's text only: the AddOn field stays 1001 even where the
    // block shows 9999.
    EXPECT_EQ(output.AddOn, "1001");
  }
}

TEST_F(VanityBlockTest, NothingWrittenWithoutTheBlockOption) {
  // Vanity leaves inputLinesOption on, so this shows that the block option by itself stops the
  // vanity block.
  const ML::CMatchingOutput output = Vanity([](ML::CMatchingPrefs& p) { p.addressBlockOption = false; });
  EXPECT_EQ(output.VanityAddressBlock, "");
  EXPECT_EQ(output.VanityAddressBlockElements, "");
}

TEST_F(VanityBlockTest, EveryNonEmptyInputLineStays) {
  // However the vanity preferences are set, each non-empty input line has a
  // line of the vanity block.
  for (int bits = 0; bits < 16; ++bits) {
    SCOPED_TRACE(bits);
    ListedLinesParser parser = Lines({"urb x", "attn bob", "150 Main St", "apt 5", "springfield il 62704", "rear"});
    parser.selected = 2;
    parser.unit = 3;
    lastLine.lines = {4};
    ML::CMatchingPrefs prefs = BlockUpperCase();
    prefs.inputLinesOption = true;
    prefs.CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK = (bits & 1) != 0;
    prefs.CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK = (bits & 2) != 0;
    prefs.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK = (bits & 4) != 0;
    prefs.CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK = (bits & 8) != 0;
    ML::CMatchingOutput output = Matched();
    output.SecondaryText = "APT 5";
    Matcher::BuildVanityAddressBlock(parser, true, prefs, lastLine, input, output);
    const std::string& block = output.VanityAddressBlock;
    // Searches for pieces of text and doesn't compare the whole block, because the layout changes
    // with the bits while these texts must be present under all of them.
    for (const char* kept : {"URB X", "ATTN BOB", "REAR", "150 MAIN"}) {
      EXPECT_NE(block.find(kept), std::string::npos) << kept << " in " << block;
    }
    // Where the unit stands depends on the combine setting, so only its presence is checked.
    EXPECT_NE(block.find("APT 5"), std::string::npos) << block;
  }
}

TEST_F(VanityBlockTest, LastLineRoles) {
  struct Row {
    const char* name;
    std::map<int, int> kinds;
    std::set<int> lastLineLines;
    int first;
    int second;
    int third;
  };
  const Row rows[] = {
      {"a last-line line", {{4, 20}}, {2, 3}, 4, 4, 4},
      {"no tagged lines: the lines the last line uses", {}, {2, 3, 4}, 2, 3, 4},
      {"two lines", {}, {3, 4}, 3, 4, 4},
      {"tagged lines outside the last line: the largest", {{2, 17}, {3, 18}, {5, 19}}, {2, 3}, 5, 5, 5},
      {"tagged lines of the last line", {{2, 17}, {3, 18}, {4, 19}}, {2, 3, 4}, 2, 3, 4},
      {"no last line", {}, {}, -1, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Six lines make index 5 valid, which the row with the outside tag needs.
    ListedLinesParser parser = Lines({"", "", "a", "b", "c", "d"});
    parser.kinds = row.kinds;
    lastLine.lines = row.lastLineLines;
    // Starting from 0 and not -1 means the row without a last line passes only if the call really
    // writes -1 to all three.
    int first = 0;
    int second = 0;
    int third = 0;
    Matcher::FindLastLineRoles(parser, BlockUpperCase(), lastLine, first, second, third);
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(second, row.second);
    EXPECT_EQ(third, row.third);
  }
}

}  // namespace
