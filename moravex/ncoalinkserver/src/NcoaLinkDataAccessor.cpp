/*
 * Checks that a bit address names an existing byte and a bit from 0 to 7; a refusal returns false
 * and sets the last error.
 */
#include "ncoalinkserver/NcoaLinkDataAccessor.h"

namespace NcoaLink {

bool CNcoaLinkFlatTable::RefuseOutsideRange() {
  SetLastError(CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::UnknownValue,
                                                    "Attempted to read beyond table boundary."));
  return false;
}

bool CNcoaLinkFlatTable::IsBitInRange(std::uint64_t offset, int bit) {
  if (bit < 0 || bit > 7 || offset >= GetSize()) return RefuseOutsideRange();
  return true;
}

}  // namespace NcoaLink
