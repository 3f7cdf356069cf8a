// The small operations around a finished match: the word cut, the '#' unit
// check and the re-match input.

#include <gtest/gtest.h>

#include <string>

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

TEST(PostMatchSupportTest, RemoveFirstOccurrenceCutsOnlyTheFirstAndUpperCases) {
  std::string out = "untouched";
  // The word is found whatever its case. Only its letters go, so the blanks on both sides stay and
  // leave two between MAIN and 5; the later Apt is kept but upper-cased.
  EXPECT_TRUE(ML::RemoveFirstOccurrence("APT", "100 Main apt 5 Apt 6", out));
  EXPECT_EQ(out, "100 MAIN  5 APT 6");
  out = "untouched";
  // Without a hit the output is not even upper-cased, so a caller has to look at the return value
  // before using it.
  EXPECT_FALSE(ML::RemoveFirstOccurrence("STE", "100 Main St", out));
  EXPECT_EQ(out, "untouched");
}

TEST(PostMatchSupportTest, PoundUnitCheck) {
  struct Case {
    const char* name;
    bool block;
    std::int32_t designatorCode;
    const char* designator;
    const char* line1;
    int matchType;  // 10: street record; 2: high-rise
    const char* footnotes;
    bool expected;
  };
  // The first row is accepted for its address block although its designator code is 7, which gives
  // false in the second. The last three rows differ from one another in one value at a time: for a
  // street record AABB alone fails and AABBR7 passes, while a high-rise passes with AABB.
  const Case cases[] = {
      {"address block", true, 7, "#", "1 MAIN ST # 5", 10, "AABB", true},
      {"a coded designator", false, 7, "APT", "1 MAIN ST APT 5", 10, "", false},
      {"another designator", false, -1, "UNIT", "1 MAIN ST UNIT 5", 10, "AABB", true},
      {"the input wrote the '#'", false, -1, "#", "1 MAIN ST # 5", 10, "AACC", false},
      {"street record, AABB", false, -1, "#", "1 MAIN ST 5", 10, "AABB", false},
      {"street record, more footnotes", false, -1, "#", "1 MAIN ST 5", 10, "AABBR7", true},
      {"high-rise, AABB", false, -1, "#", "1 MAIN ST 5", 2, "AABB", true},
  };
  for (const Case& c : cases) {
    ML::CMatchingPrefs prefs;
    prefs.addressBlock = c.block;
    ML::CMatchingInput input;
    input.AddressLine1 = c.line1;
    ML::CMatchingOutput output;
    output.UnitDesignatorCode = c.designatorCode;
    output.UnitDesignator = c.designator;
    output.MatchType = c.matchType;
    // The same in all rows, so it cannot explain a difference between their results.
    output.CarrierRoute = "C001";
    output.SetDPVFootnotes(c.footnotes);
    EXPECT_EQ(ML::CMatchingModule::CheckPoundUnit(input, prefs, output), c.expected) << c.name;
  }
}

TEST(PostMatchSupportTest, OutputToInputCarriesTheLinesOrTheTaggedBlock) {
  ML::CMatchingOutput output;
  output.Urbanization = "URB LAS GLADIOLAS";
  output.Business = "ACME";
  output.AddressLine1 = "150 MAIN ST";
  output.AddressLine2 = "APT 5";
  output.LastLine = "SPRINGFIELD IL 62704-1001";
  output.AddressBlock = "150 MAIN ST\nSPRINGFIELD IL 62704-1001";
  output.AddressBlockElements = "-1-2";

  ML::CMatchingPrefs prefs;
  ML::CMatchingInput input;
  // City, state and ZIP Code are filled beforehand, the city in a spelling the output does not
  // have, to show that the call leaves these three fields alone.
  input.City = "SPRINGFLD";
  input.State = "IL";
  input.ZipCode = "62704";
  ML::CMatchingModule::OutputToInput(prefs, output, ' ', input);
  EXPECT_EQ(input.Urbanization, output.Urbanization);
  EXPECT_EQ(input.Business, "ACME");
  EXPECT_EQ(input.AddressLine1, "150 MAIN ST");
  EXPECT_EQ(input.AddressLine2, "APT 5");
  EXPECT_EQ(input.LastLine, "SPRINGFIELD IL 62704-1001");
  EXPECT_EQ(input.City, "SPRINGFLD");
  EXPECT_EQ(input.State, "IL");
  EXPECT_EQ(input.ZipCode, "62704");
  // The output does hold a block, but without the address block preference it is not carried over.
  EXPECT_TRUE(input.AddressBlock.empty());

  prefs.addressBlock = true;
  ML::CMatchingInput block;
  ML::CMatchingModule::OutputToInput(prefs, output, 'A', block);
  // The block gets a tag line in front: X-X-X-X, then the letter passed in, then the output's
  // element text -1-2, a newline and the block itself.
  EXPECT_EQ(block.AddressBlock, "X-X-X-XA-1-2\n150 MAIN ST\nSPRINGFIELD IL 62704-1001");
  EXPECT_TRUE(block.AddressLine1.empty());
  // The input of the previous call is used again, so this also shows that the old tagged block is
  // replaced and not extended. With S no letter appears in the tag.
  ML::CMatchingModule::OutputToInput(prefs, output, 'S', block);
  EXPECT_EQ(block.AddressBlock, "X-X-X-X-1-2\n150 MAIN ST\nSPRINGFIELD IL 62704-1001");
}

}  // namespace
