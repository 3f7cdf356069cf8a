/*
 * Resets address ranges to their defaults, looks up the text of a designator code and ranks two
 * record kinds.
 */
#include "street/ranges/range_information.h"

#include <cstdint>
#include <string>

#include "database/access/coded_words.h"

namespace vqm {

void RangeInformation::Clear() { RangeInformation::operator=(RangeInformation()); }

void PrimaryRangeInformation::Clear() {
  subRanges.clear();
  // The qualified name bypasses virtual dispatch, which would call this method again.
  RangeInformation::Clear();
}

std::string RangeInformation::DesignatorTextOf() const {
  const char* text = GetUnitDesignatorText(designatorCode & 0x3F);
  return text != nullptr ? text : std::string();
}

}  // namespace vqm

bool IsKindAbove(std::int32_t a, std::int32_t b) { return b < a && !(a == 33 && b == 17); }
