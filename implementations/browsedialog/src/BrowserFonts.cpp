/*
 * Creates a normal and a bold font, reads each description back into browserFontDescriptions under
 * its weight, and deletes the font again, so only the descriptions remain.
 */
#include "browsedialog/BrowserFonts.h"

#include <cstdint>

#include "generalcode/LoadTimeConstants.h"
#include "platform/font_object.h"

namespace AddressBrowsing::BrowsingDialog {

namespace {
constexpr const char* kBrowserFaceName = "Open Sans";
constexpr int kBrowserFontPoints = 9;
constexpr int kPointsPerInch = 72;
}  // namespace

void PrepareBrowserFonts() {
  using namespace platform;
  // A negative height asks for character height instead of cell height; at 96 pixels per inch, 9
  // points give -12.
  const std::int32_t height = -MulDiv(kBrowserFontPoints, ScreenLogicalPixelsPerInch(), kPointsPerInch);
  for (const std::int32_t weight : {FW_NORMAL, FW_BOLD}) {
    CFont font;
    font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, kBrowserFaceName);
    LogFont description;
    if (font.GetLogFont(&description)) browserFontDescriptions[weight] = description;
    font.DeleteObject();
  }
}

}  // namespace AddressBrowsing::BrowsingDialog
