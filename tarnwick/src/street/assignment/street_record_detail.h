#pragma once
// What the matching learned about one directory record: the ZIP+4 add-on
// found for it, the judgement of the secondary remainder, the counters and
// marks of the range walk that found it, the input reading that matched,
// the texts of the matched range ends and the candidate as the comparison
// left it. Lists of details are sorted by SortsBefore.

#include <cstdint>
#include <list>
#include <string>
#include <type_traits>
#include <utility>

#include "street/candidates/street_choice.h"
#include "street/ranges/street_candidate.h"

// The fields the range walks set together.
struct DetailMatchFields {
  std::string lowText;
  std::string highText;
  std::uint8_t topFlags = 0;
  std::int32_t designatorCode = 0;
  std::int32_t rangeRunCount = 0;
  std::int32_t unitCount = 0;
  std::int32_t defaultFlag = 0;
  std::int32_t defaultTaken = 0;
  std::int32_t sameAddOnRun = 0;
  std::uint8_t loosePass = 0;
};

// The plain members of a record's detail: kept apart from its texts,
// lists, reading and candidate so that a copy moves them as one block and
// a reset writes them as one block.
struct StreetRecordDetailFields {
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
  // Of the unit the record's matching decided (its texts are the detail's):
  // whether the alternate text is in use, its length and last position
  // words, and the span word (its word group); the range flag (the unit
  // comes from the record's range); the flag word and the last flag byte.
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
static_assert(std::is_trivially_copyable_v<StreetRecordDetailFields>);

class StreetRecordDetail : public StreetRecordDetailFields {
 public:
  // Back to the state before a record is tested: as constructed, except
  // topFlags 0xFF, finalRemainderScore and directAddOn kept, and the
  // candidate kept as its own Reset leaves it.
  void Reset();
  // Back to the state of a new detail; the texts and lists keep their room.
  void ResetAsNew();
  // Stores a copy of the reading, then the texts and numbers, with the
  // reading's preference byte and flag.
  void SetMatchFields(const DetailMatchFields& fields, const StreetChoice& reading, std::uint8_t preferred,
                      std::uint8_t flag);
  // The same without a reading.
  void SetStreetMatchFields(const DetailMatchFields& fields);
  // The order of a list of details: without a fall-back add-on, with a
  // clear status, without separators passed over, with a preferred reading
  // and on the strict pass first.
  bool SortsBefore(const StreetRecordDetail& other) const;

  // The detail's mark: its reading is the preferred one.
  std::uint8_t GetMark() const { return readingPreferred; }

  std::list<std::pair<std::uint32_t, std::string>> numberedTexts;
  std::string lowText;
  std::string highText;
  std::string remainderText;
  StreetChoice reading;
  StreetCandidate candidate;
  // The add-ons that conflicted with their number texts.
  std::list<std::pair<std::int32_t, std::string>> addOnAlternatives;
  // The primary-number texts of a record resolved through its base record.
  std::string numberText;
  std::string secondNumberText;
  // The unit the record's matching decided: its text and an alternate text.
  std::string unitString;
  std::string alternateUnit;

 private:
  // The texts and lists emptied (they keep their room), the reading as a
  // default choice.
  void ClearTextsAndLists();
};
