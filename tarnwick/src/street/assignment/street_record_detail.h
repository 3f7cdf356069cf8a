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

#include "street/assignment/street_record_detail_parts.h"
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
struct StreetRecordDetailFields : public DetailWalkFields, public DetailAssignmentFields, public DetailUnitFields {};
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
