/*
 * Checks that the footnote text is the CodeLength padded to two digits, which gives "00" for a
 * record not yet filled.
 */
#include <gtest/gtest.h>

#include "geodata/GeoPostalPointsData.h"

namespace {

using GeoData::US::GeoPostalPointsData;

TEST(GeoPostalPointsDataTest, FootnoteIsTheResultLevelInTwoDigits) {
  GeoPostalPointsData record;
  EXPECT_EQ(record.GetFootnoteText(), "00");
  record.CodeLength = 9;
  EXPECT_EQ(record.GetFootnoteText(), "09");
  record.CodeLength = 11;
  EXPECT_EQ(record.GetFootnoteText(), "11");
}

}  // namespace
