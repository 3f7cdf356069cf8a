// Dotted abbreviations, the dot rule, house-number tokens, designators
// without a number and the line separator of an input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// Blanks around a text are dropped, but a text of blanks alone comes back unchanged. One or two
// letters end in a dot, "RR" to "R.R.", while "HWY" gets dots between its letters only. With false
// the text is returned as it is.
TEST(MatcherTextRulesTest, AbbreviateWithDots) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"RR", "R.R."}, {"HWY", "H.W.Y"}, {"P", "P."}, {"  HC ", "H.C."}, {"", ""}, {"   ", "   "},
  };
  for (const auto& [text, dotted] : rows) EXPECT_EQ(ML::AbbreviateWithDots(true, text), dotted) << text;
  EXPECT_EQ(ML::AbbreviateWithDots(false, "RR"), "RR");
}

// A final dot gives 1. Without it, three or four letters give 2 and shorter texts 0, as "APT" and
// "ST" show.
TEST(MatcherTextRulesTest, ClassifyDotRule) {
  const std::vector<std::pair<std::string, int>> rows = {
      {"", 0}, {".", 1}, {"ST.", 1}, {"APT", 2}, {"ST", 0}, {"A", 0}, {"BLDG", 2},
  };
  for (const auto& [text, rule] : rows) EXPECT_EQ(ML::ClassifyDotRule(text), rule) << text;
}

// Digits may be followed by one letter of either case; two letters, a leading letter or a hyphen
// rule the token out.
TEST(MatcherTextRulesTest, LooksLikeHouseNumber) {
  const std::vector<std::pair<std::string, bool>> rows = {
      {"123", true}, {"123A", true}, {"7", true}, {"A", false}, {"", false},
      {"12AB", false}, {"A12", false}, {"1-2", false}, {"12a", true},
  };
  for (const auto& [token, looks] : rows) EXPECT_EQ(ML::LooksLikeHouseNumber(token), looks) << token;
}

// The id picks which text must be empty: the first for the nine ids listed here, the second for
// the four others. 254 and 2486 lie next to listed ids, so single ids count and not ranges.
TEST(MatcherTextRulesTest, UnitDesignatorWithoutNumber) {
  for (int id : {253, 1190, 1590, 1609, 1847, 1935, 2099, 2242, 2485}) {
    EXPECT_TRUE(Matcher::IsUnitDesignatorWithoutNumber(id, "", "12")) << id;
    EXPECT_FALSE(Matcher::IsUnitDesignatorWithoutNumber(id, "BSMT", "")) << id;
  }
  for (int id : {-1, 1, 254, 2486}) {
    EXPECT_TRUE(Matcher::IsUnitDesignatorWithoutNumber(id, "APT", "")) << id;
    EXPECT_FALSE(Matcher::IsUnitDesignatorWithoutNumber(id, "", "12")) << id;
  }
}

TEST(MatcherTextRulesTest, LineSeparatorOfTheAddressBlock) {
  // An empty block falls back to CR LF, but a block with text and no separator gives an empty one.
  // The pairs have to be tried before a single CR, or LF CR would be cut down to its second half.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"", "\r\n"},
      {"123 MAIN ST\r\nSPRINGFIELD IL", "\r\n"},
      {"123 MAIN ST\n\rSPRINGFIELD IL", "\n\r"},
      {"123 MAIN ST\nSPRINGFIELD IL\r\n", "\r\n"},  // the list's order decides, not the position
      {"123 MAIN ST\rSPRINGFIELD IL", "\r"},
      {"123 MAIN ST\tSPRINGFIELD IL", "\t"},
      {"123 MAIN ST SPRINGFIELD IL", ""},
  };
  for (const auto& [block, separator] : rows) {
    ML::CMatchingInput input;
    input.SetAddressBlock(block);
    EXPECT_EQ(Matcher::LineSeparator(input), separator) << block;
  }
}

}  // namespace
