// Text-range records (type 2) get no add-on from this engine yet: they
// answer 0, as a record whose type the engine does not handle.
#include <cstdint>

#include "engine/zip5.h"

int ZIP5::AssignZip4FromTextRanges(const std::uint8_t*, StreetRecordDetail&, StreetSearchInput&, std::int32_t*,
                                   NumberFormCursor*, StreetRecordCandidate*) {
  return kNoZip4;
}
