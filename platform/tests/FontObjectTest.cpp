/*
 * Tests the rounding of MulDiv and the life of a CFont, from empty through created to deleted.
 * MulDiv also turns a point size into the font height that the second test expects back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/font_object.h"

namespace {

using namespace platform;

TEST(FontObjectTest, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int number, numerator, denominator, result;
  };
  // 10*96/72 is 13.33 and gives 13, while 1*1/2 is 0.5 and gives 1. A zero denominator gives -1.
  const Case cases[] = {
      {9, 96, 72, 12}, {10, 96, 72, 13}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {1, -1, 2, -1},
      {-9, 96, -72, 12}, {5, 1, 3, 2}, {4, 1, 3, 1}, {7, 0, 3, 0}, {7, 5, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result) << c.number << "*" << c.numerator << "/" << c.denominator;
}

TEST(FontObjectTest, ADescriptionReadsBackTheRequest) {
  CFont font;
  LogFont out;
  EXPECT_FALSE(font.GetLogFont(&out));
  // Nine points at 96 pixels per inch are 12 pixels, negated to -12.
  const int height = -MulDiv(9, ScreenLogicalPixelsPerInch(), 72);
  ASSERT_TRUE(font.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, "Open Sans"));
  // A CFont that already holds a font refuses another and keeps the first description.
  EXPECT_FALSE(font.CreateFont(1, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Other"));
  ASSERT_TRUE(font.GetLogFont(&out));
  LogFont expected;
  expected.height = -12;
  expected.weight = 700;
  expected.quality = 2;
  expected.pitchAndFamily = 0x20;
  expected.faceName = "Open Sans";
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(font.DeleteObject());
  EXPECT_FALSE(font.DeleteObject());
  EXPECT_FALSE(font.GetLogFont(&out));
  // A face name longer than a description holds is cut.
  ASSERT_TRUE(font.CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::string(40, 'F').c_str()));
  ASSERT_TRUE(font.GetLogFont(&out));
  // 31 characters remain of the 40.
  EXPECT_EQ(out.faceName, std::string(31, 'F'));
}

}  // namespace
