#pragma once
// The fonts of the address browser's controls, described once at load.

namespace AddressBrowsing::BrowsingDialog {

// Fills browserFontDescriptions with "Open Sans" at 9 points in the weights
// 400 and 700, each made, read back and deleted. Runs once while the engine
// library loads.
void PrepareBrowserFonts();

}  // namespace AddressBrowsing::BrowsingDialog
