/*
 * Fixes the exact text of log domains and data file names, since a changed letter would name
 * another log or file. Paths are made by plain concatenation, with no separator put in.
 */
#include "ncoalinkserver/NcoaLinkNames.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cstring.h"

namespace {

using namespace NcoaLink;

TEST(NcoaLinkNamesTest, LogDomainsAreHeldInLowerCase) {
  EXPECT_STREQ(kLogDomainDailyDeleteTable, "ncoalink.data.alloc.dailydeletetable");
  EXPECT_STREQ(kLogDomainFastFile, "ncoalink");
  EXPECT_STREQ(kLogDomainConfiguration, "tolvane");
  EXPECT_EQ(std::string(kLogDomainDataLoad), "ncoalink.data.load");
}

TEST(NcoaLinkNamesTest, PathsRunTheirPartsTogether) {
  const platform::CString directory = "D:\\ncoa\\";
  // The directory must therefore end in a backslash, the prefix brings its own trailing dot and
  // the extension its leading one: ANK. and 12 and .HS3 give ANK.12.HS3.
  EXPECT_EQ(directory + kClkPrefix + kFlatMovePattern, "D:\\ncoa\\CLK.FLT.%d");
  EXPECT_EQ(directory + kAnkPrefix + "12" + kMoveDataTable3Extension, "D:\\ncoa\\ANK.12.HS3");
  EXPECT_EQ(directory + kAnkPrefix + "1" + kMoveHashExtension, "D:\\ncoa\\ANK.1.HS0");
  EXPECT_EQ(directory + kClkPrefix + "1" + kMoveHintExtension, "D:\\ncoa\\CLK.1.HS8");
  EXPECT_EQ(directory + kBusinessHashFile, "D:\\ncoa\\CLK.HSB");
  EXPECT_EQ(directory + kLcdFile, "D:\\ncoa\\LCD");
  EXPECT_EQ(directory + kElevenDigitAlternateFile, "D:\\ncoa\\X11");
  EXPECT_EQ(directory + kLeftRightFile, "D:\\ncoa\\leftrite.txt");
  EXPECT_EQ(directory + kReverseNineFile, "D:\\ncoa\\rv9.esd");
}

}  // namespace
