// The LACSLink indicator and return code of a lookup result, from the
// return code text its last conversion left.
#include <gtest/gtest.h>

#include <string>

#include "addons/lacslink/lacslink_codes.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {

TEST(LacsLinkCodesTest, EachReturnCodeTextGivesItsIndicator) {
  // Only a text of exactly two characters is taken as a return code: "A" is too short and "920"
  // too long, so both give blanks, as do the words "Invalid" and "Initial".
  const struct {
    std::string text;
    char indicator;
    std::string code;
  } cases[] = {
      {"A ", 'Y', "A "}, {"00", 'N', "00"}, {"14", 'Y', "14"}, {"92", 'S', "92"}, {"09", 'Y', "09"},
      {"Invalid", ' ', "  "}, {"Initial", ' ', "  "}, {"", ' ', "  "}, {"A", ' ', "  "}, {"920", ' ', "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LookupResult result{LookupOptions{}};
    SetFixedText(result.lacsStatusText, c.text);
    char indicator = '?';
    // Filled with question marks so that the terminator checked below must have been written by
    // the call.
    char code[3] = {'?', '?', '?'};
    LacsLinkIndicatorOf(result, indicator, code);
    EXPECT_EQ(indicator, c.indicator);
    EXPECT_EQ(std::string(code, 2), c.code);
    EXPECT_EQ(code[2], '\0');

    // The indicator goes to block[0] and the code to block[1] and block[2]. The last x must
    // survive, so this call may not write a terminator.
    char block[4] = {'x', 'x', 'x', 'x'};
    FillLacsLinkCodes(result, &block[0], &block[1]);
    EXPECT_EQ(block[0], c.indicator);
    EXPECT_EQ(std::string(block + 1, 2), c.code);
    EXPECT_EQ(block[3], 'x');
  }
}

TEST(LacsLinkCodesTest, AResetResultHasNoIndicator) {
  LookupResult result{LookupOptions{}};
  // Without the reset this text would give the indicator S.
  SetFixedText(result.lacsStatusText, "92");
  result.Reset();
  char indicator = '?';
  char code[3] = {};
  LacsLinkIndicatorOf(result, indicator, code);
  EXPECT_EQ(indicator, ' ');
  EXPECT_EQ(std::string(code), "  ");
}

}  // namespace
