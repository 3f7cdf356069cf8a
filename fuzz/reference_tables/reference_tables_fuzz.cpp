// Arbitrary text through both reference table readers. A text either gives
// rows that keep the tables' order, or is refused with the line at fault
// and no rows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "referencetables/ReferenceTableFiles.h"

namespace ML = AddressMatching::MatchingLogic;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ML::DPAlternates::DPAltEntry> alternates;
  ML::CTableFileError error;
  if (ML::ParseDPAlternatesText(text, alternates, error)) {
    for (std::size_t i = 1; i < alternates.size(); ++i) {
      const auto& a = alternates[i - 1];
      const auto& b = alternates[i];
      if (a.ZipCode > b.ZipCode || (a.ZipCode == b.ZipCode && a.AddOn >= b.AddOn)) std::abort();
    }
    if (alternates.empty()) std::abort();
  } else if (!alternates.empty()) {
    std::abort();
  }
  std::vector<ML::CStreetAbbreviationRow> streets;
  if (ML::ParseStreetAbbreviationsText(text, streets, error)) {
    for (std::size_t i = 1; i < streets.size(); ++i) {
      if (streets[i - 1].ZipCode > streets[i].ZipCode) std::abort();
    }
    if (streets.empty()) std::abort();
  } else if (!streets.empty()) {
    std::abort();
  }
  return 0;
}
