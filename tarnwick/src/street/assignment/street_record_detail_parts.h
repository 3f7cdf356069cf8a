#pragma once
// The parts of a record detail's plain members, by the steps that leave
// them: what the range walks and the secondary comparison note of the
// record; the rest of a ZIP+4 assignment's result; the unit the record's
// matching decided. Each part is trivially copyable, so the detail's plain
// members copy and reset as one block.

#include <cstdint>

// What the range walks and the secondary comparison note of the record:
// its add-on and the scores of its secondary remainder, the counters and
// marks of the walk that found it, the separators passed over, and the
// marks of the input reading that matched.
struct DetailWalkFields {
  std::uint32_t spareWord = 0;
  std::uint32_t addOn = 0;
  std::int32_t remainderScore = -1;
  std::uint32_t readingLength = 0;
  std::int32_t finalRemainderScore = -1;
  std::int32_t rangeRunCount = 0;
  std::int32_t unitCount = 0;
  std::int32_t defaultTaken = 0;
  std::int32_t defaultFlag = 0;
  std::int32_t sameAddOnRun = 0;
  std::int32_t designatorCode = 0;
  std::uint8_t topFlags = 0;
  std::uint8_t spareFlag = 0;
  std::uint8_t directAddOn = 0;
  std::uint8_t defaultAddOn = 0;
  std::uint8_t matchStatus = 0;
  std::int32_t separatorSkipped = 0;
  std::int32_t directorySeparatorSkipped = 0;
  std::uint8_t loosePass = 0;
  std::uint8_t carriedFlag = 0;
  std::uint8_t noAddOn = 0;
  std::uint8_t designatorAgrees = 0;
  std::uint32_t addOnValue = 0;
  std::uint32_t secondAddOn = 0;
  std::uint8_t readingPreferred = 0;
  std::uint8_t recordFlag = 0;
  std::uint8_t firstByteFlag = 0;
  std::uint8_t readingFlag = 0;
};

struct DetailAssignmentFields {
  // The first and last add-on of the matched range.
  std::int32_t addOnLow = 0;
  std::int32_t addOnHigh = 0;
  // The rest of a ZIP+4 assignment's result: the delivery point (-1 none
  // or unreadable) and the room step's (-1 before it), whether the add-on
  // was confirmed by the input's add-on or found through its unit
  // designator, whether a room list gave none, the room kind bits, the
  // suffix letter already placed, and whether the list of add-ons that
  // conflicted with their number texts was started (once the first pair
  // is in).
  std::int32_t deliveryPoint = -1;
  std::int32_t roomDeliveryPoint = -1;
  std::uint8_t inputConfirmed = 0;
  std::uint8_t designatorFlag = 0;
  std::uint8_t noRoom = 0;
  std::uint8_t roomKindBits = 0;
  std::uint8_t suffixDone = 0;
  std::uint8_t alternativesStarted = 0;
  // Set when several candidates were confirmed and none could be chosen.
  std::uint8_t ambiguous = 0;
  // The text-range assignment stepped over a hyphen of the bounds, and a
  // choice of the number's suffix was made for a room list.
  std::uint8_t hyphenSkipped = 0;
  std::uint8_t choiceFlag = 0;
  // The record level the match settled on (its low byte), -1 when unset.
  std::int32_t secondWord = -1;
};

// Of the unit the record's matching decided (its texts are the detail's):
// whether the alternate text is in use, its length and last position
// words, and the span word (its word group); the range flag (the unit
// comes from the record's range); the flag word and the last flag byte;
// and whether the record's add-on came through the room step.
struct DetailUnitFields {
  std::uint8_t alternateUnitByte = 0;
  std::int32_t unitLengthWord = 0;
  std::int32_t unitEndWord = 0;
  std::int32_t spanWord = 0;
  std::uint8_t rangeFlag = 0;
  std::int32_t flagWord = 0;
  std::uint8_t lastFlag = 0;
  // The record's add-on came through the room step: a candidate holding it
  // qualifies below the top grade unless its eighth flag byte is set.
  std::uint8_t roomStepFlag = 0;
};
