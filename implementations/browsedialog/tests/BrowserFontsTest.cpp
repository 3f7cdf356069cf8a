// The fonts of the address browser's controls, described at load.
#include <gtest/gtest.h>

#include <cstdint>

#include "browsedialog/BrowserFonts.h"
#include "generalcode/LoadTimeConstants.h"
#include "platform/font_object.h"

namespace {

// Rebuilds the global map of font descriptions, keyed by weight, and checks that its normal and
// bold entries share one set of values apart from the weight itself.
TEST(BrowserFontsTest, OpenSansAtNinePointsInBothWeights) {
  // Emptied first, so that the size checked below counts just what this call adds.
  browserFontDescriptions.clear();
  AddressBrowsing::BrowsingDialog::PrepareBrowserFonts();
  ASSERT_EQ(browserFontDescriptions.size(), 2u);
  for (const std::int32_t weight : {platform::FW_NORMAL, platform::FW_BOLD}) {
    // Asserted before the lookup, because at() throws on a missing key. Together with the size of
    // 2 it rules out a third weight.
    ASSERT_EQ(browserFontDescriptions.count(weight), 1u) << weight;
    const platform::LogFont& font = browserFontDescriptions.at(weight);
    // 9 points at 96 pixels per inch: 12 pixels of character height.
    EXPECT_EQ(font.height, -12);
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.escapement, 0);
    EXPECT_EQ(font.orientation, 0);
    EXPECT_EQ(font.weight, weight);
    EXPECT_EQ(font.italic + font.underline + font.strikeOut, 0);
    EXPECT_EQ(font.charSet, platform::ANSI_CHARSET);
    EXPECT_EQ(font.outPrecision, platform::OUT_DEFAULT_PRECIS);
    EXPECT_EQ(font.clipPrecision, platform::CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(font.quality, platform::PROOF_QUALITY);
    EXPECT_EQ(font.pitchAndFamily, platform::FF_SWISS);
    EXPECT_EQ(font.faceName, "Open Sans");
  }
  browserFontDescriptions.clear();
}

}  // namespace
