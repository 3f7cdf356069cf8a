// The texts of the termination codes: the first and last code of each group
// of codes, the codes around the groups, and how many codes have a text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lookup/lookup_result.h"

namespace {

// Codes without a text of their own share this one, so it marks the gaps between the groups.
constexpr const char* kUndefined = "[Undefined Termcode]";

TEST(TermcodeTextTest, CodesAtTheEndsOfEachGroupHaveTheirTexts) {
  // The texts are filled in before the first one is read.
  FillTermcodeTexts();
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, "[No errors]"},
      {3, "[Too many state candidates were confirmed by the mailpiece zip;\nexample: DALLAS ?(EAL) ?2345]"},
      {7, "[Mailpiece is destined to foreign country]"},
      {10, "[Term city get ND]"},
      {11, "[DBASE error:\nCity by state character file address is NULL]"},
      {17, "[Data pointed to by the state reference number is not valid]"},
      {20, "[The mailpiece state and zip candidates do not qualify for further processing and no city candidate "
           "was found]"},
      {28, "[Term ACon BR #9]"},
      {30, "[There are too many combinations produced by the mailpiece zip. Too many subclassed characters]"},
      {50, "[The zip on the mailpiece was not confirmed by city. The mailpiece could not be inbounded using only "
           "the zip]"},
      {55, "[Delivery Point Verification (DPV) failed]"},
      {70, "[Term POB Zip disagree]"},
      {76, "[The mailpiece was timed out during PO BOX processing]"},
      {100, "[Generic street reject and timeout]"},
      {125, "[Street processing found a plus4; however, the zip either is degraded or does not agree with the "
            "street match and the house number is also degraded]"},
      {133, "[Term Bldg multi match]"},
      {140, "[Firm reject]"},
      {160, "[Multiple matches on RR data]"},
      {163, "[A degraded zip produced too many SCF's for the rural route processor]"},
      {169, "[The mailpiece was timed out during RR processing]"},
      // The codes next to each group have none.
      {29, kUndefined},
      {31, kUndefined},
      {49, kUndefined},
      {56, kUndefined},
      {69, kUndefined},
      {77, kUndefined},
      {99, kUndefined},
      {134, kUndefined},
      {139, kUndefined},
      {141, kUndefined},
      {159, kUndefined},
      {170, kUndefined},
      {255, kUndefined},
  };
  // The characters are compared, not the pointers, and a failure names the code.
  for (const auto& c : cases) EXPECT_STREQ(TermcodeText(c.code), c.text) << c.code;
}

TEST(TermcodeTextTest, EightyFourCodesHaveATextOfTheirOwn) {
  FillTermcodeTexts();
  int defined = 0;
  // The range 0 to 255 is the whole table; the next test takes -1 and 256 as lying outside it.
  for (int code = 0; code <= 255; ++code) {
    const std::string text = TermcodeText(code);
    // Every entry must be bracketed and hold something between the brackets, even for a code
    // without its own text. An assertion stops the count at the first bad one.
    ASSERT_TRUE(text.size() > 2 && text.front() == '[' && text.back() == ']') << code;
    if (text != kUndefined) ++defined;
  }
  // Counting the groups 0-7, 10-17, 20-28, 30, 50-55, 70-76, 100-133, 140 and 160-169 as unbroken
  // gives 8 + 8 + 9 + 1 + 6 + 7 + 34 + 1 + 10 = 84. Adding or dropping a text changes this number.
  EXPECT_EQ(defined, 84);
}

TEST(TermcodeTextTest, CodesOutsideTheTableAreUndefined) {
  // The first four are the neighbours of the table and the ends of the 32-bit range; the smallest
  // is written as a difference because its magnitude does not fit a 32-bit literal. The other five
  // lie inside the table, in gaps between the groups.
  for (std::int32_t code : {-1, -2147483647 - 1, 256, 2147483647, 8, 9, 18, 19, 189}) {
    EXPECT_STREQ(TermcodeText(code), "[Undefined Termcode]") << code;
  }
}

TEST(TermcodeTextTest, TheTimeOutCodesShareOneText) {
  for (int code = 166; code <= 169; ++code) EXPECT_STREQ(TermcodeText(code), TermcodeText(165));
  // Filling again, even twice in a row, must leave the texts as they were.
  FillTermcodeTexts();
  FillTermcodeTexts();
  EXPECT_STREQ(TermcodeText(7), "[Mailpiece is destined to foreign country]");
}

}  // namespace
