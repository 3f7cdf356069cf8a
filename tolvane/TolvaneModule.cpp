// The engine library is made of the static parts linked whole into it; its
// exported functions and classes are defined there and marked for export.
//
// What the library prepares while it loads, before a host can call it.

#include "browsedialog/BrowserFonts.h"

namespace {

[[maybe_unused]] const bool browserFontsPrepared = (AddressBrowsing::BrowsingDialog::PrepareBrowserFonts(), true);

}  // namespace
