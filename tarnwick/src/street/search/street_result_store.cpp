// Storing a street-name entry as the lookup's street result: the match
// record of the BFBUF, its street result block, the workspace's result
// words and the lookup result (through the street-match mapping of the
// chosen candidate).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "database/access/street_data_records.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/lookup_result_inputs.h"
#include "lookup/zip5.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_result_inputs.h"
#include "street/candidates/street_match_workspace.h"
#include "street/secondary/secondary_record.h"

namespace {

constexpr std::int32_t kStoreExactLevel = 18;
constexpr std::uint32_t kStoreRecordAddOn = 10002;
constexpr std::int32_t kStoreUnitBits = 0x3F;
constexpr std::int32_t kStoreRecordTypeBits = 0x3F;
constexpr std::int32_t kStoreUnsetRecordCode = -1;
constexpr std::int32_t kStoreHighestDeliveryPoint = 99;

// The six-bit record type code of a stored entry: the low six bits of the
// assignment's result code (17 a street range, 33 a high-rise default, 49 a
// room list, 57 a room confirmed by the input's add-on); an entry whose
// record code was never set has none.
std::int32_t RecordTypeOfEntry(const StreetNameCandidate& e) {
  return e.recordCode == kStoreUnsetRecordCode ? 0 : e.recordCode & kStoreRecordTypeBits;
}

// The delivery point of a stored entry: the one the ZIP+4 assignment gave
// the chosen street record (the house number's last two digits, 99 without
// a number, -1 when they cannot be read); for an add-on a room list gave
// (record codes 49 and 57) the room step's delivery point, which the walk
// read from the unit number (99 for a unit designator without a range),
// when it has one. The entry's record code is the assignment's result
// code, not a delivery point.
std::int32_t DeliveryPointOfEntry(const StreetNameCandidate& e) {
  const StreetRecordDetail& detail = e.record.detail;
  const std::int32_t type = RecordTypeOfEntry(e);
  const bool roomAddOn = type == kZip4FromRoomList || type == kZip4RoomConfirmed;
  if (roomAddOn && detail.roomDeliveryPoint >= 0 && detail.roomDeliveryPoint <= kStoreHighestDeliveryPoint) {
    return detail.roomDeliveryPoint;
  }
  return detail.deliveryPoint;
}

// The entry as the street-match mapping reads the candidate ZIP it was
// taken from.
StreetMatchSource SourceOfEntry(const StreetNameCandidate& e) {
  return {.detail = e.detail,
          .record = e.record,
          .startPosition = e.start,
          .level = e.record.grade,
          .matchedLength = e.matchedLength,
          .score = e.hitScore,
          .idealScore = e.hitSecondScore,
          .flags = e.hitFlags,
          .streetId = e.firstMatch.streetId};
}

void StoreInBfbuf(BFBUF& bf, const StreetNameCandidate& e) {
  bf.match.zip = e.zip;
  bf.match.addon = e.addOn;
  bf.match.delivery_point = DeliveryPointOfEntry(e);
  bf.match.record_type_code = RecordTypeOfEntry(e);
  bf.match.candidate = e.record;
  bf.result_code = 0;
  StreetResultBlock& r = bf.street_result;
  r.statusWord = e.secondStatus;
  r.matchFlags = e.matchFlags;
  r.rangeWordLow = e.rangeWordLow;
  r.routeText = e.record.zipText;
  r.hitValueA = e.hitValueA;
  r.hitValueB = e.hitValueB;
  r.hitScore = e.hitScore;
  r.hitSecondScore = e.hitSecondScore;
  r.hitRecord = e.hitRecord;
  r.hitFlags = e.hitFlags;
}

// The matched record's city key: the key its record carries in wide street
// data, none in other formats (an urbanization's key travels in the same
// field).
void StoreMatchedCityKey(BFBUF& bf, const StreetDataRecords& database, const StreetNameCandidate& e) {
  const std::array<std::uint8_t, StreetDataRecords::kRecordCityKeyBytes> key =
      database.GetRecordCityKey(e.record.primaryRange.recordPointer, e.zip);
  bf.match.code.Init(nullptr, 0);
  std::memcpy(bf.match.code.code, key.data(), key.size());
}

// The match level of the best street result stored in this lookup and
// the number of stored results at that level: a level-2 or better street
// match keeps the PO Box step from answering out of the last line.
void CountStreetMatch(BFBUF& bf, std::int32_t level) {
  if (level > bf.match_level) {
    bf.match_level = level;
    bf.match_count = 1;
  } else if (level == bf.match_level) {
    ++bf.match_count;
  }
}

// A unit matched in a room list answers with the designator of the
// secondary record that holds it (a number sign or a spelled-out word of
// the input takes the record's abbreviation); a record without one leaves
// the result's designator as it is.
void StoreRoomDesignator(const StreetNameCandidate& e, LookupResult& result) {
  const std::int32_t type = RecordTypeOfEntry(e);
  if (type != kZip4FromRoomList && type != kZip4RoomConfirmed) return;
  const std::int32_t code = e.record.detail.designatorCode;
  if (code != 0) result.standardization.unitDesignatorCode = ResultDesignatorCode(code);
}

// A street range answers for a house number whose building files its
// units in a room list, none of which the input named (the list gave no
// add-on): the answer is the building's high-rise default, answered
// without its unit. Its record type code becomes the high-rise default's
// (33) and both marks of a high-rise without unit are set; the add-on and
// the house number's delivery point stay those of the range. Any other
// entry clears the marks an earlier stored entry left.
void MarkHighriseWithoutUnit(const StreetNameCandidate& e, BFBUF& bf, LookupResult* result) {
  const bool withoutUnit = RecordTypeOfEntry(e) == kZip4FromRange && e.record.detail.noRoom != 0;
  if (withoutUnit) bf.match.record_type_code = kZip4FromDefault;
  bf.highrise_without_unit = withoutUnit ? 1 : 0;
  if (result != nullptr) result->nineDigit.highriseWithoutUnit = withoutUnit ? 1 : 0;
}

// The input urbanization as the street match left it: a position given up
// is the AFBUF's none (0).
void TakeBackUrbanization(AFBUF& afbuf, const vqm::ParseValues& parse) {
  afbuf.urbanization_word = std::max(parse.urbanizationPosition, 0);
  afbuf.urbanization_word2 = parse.urbanizationLength;
  afbuf.code = parse.urbanizationKey;
}

// The input lines of a stored entry for the standardization: the street
// line, and the line that held the unit, the word group of the unit's
// first (else its last) position. A unit the match did not place, or an
// entry without a unit, goes with the street line.
void RecordStandardizationLines(const StreetNameCandidate& e, const InputTextTable& table, std::int32_t line,
                                LookupResult& result) {
  StandardizationFields& f = result.standardization;
  f.streetLineIndex = line;
  f.secondaryLineIndex = line;
  for (const std::int32_t p : {e.detail.unitPosition, e.detail.unitEnd}) {
    if (p > 0 && p < table.positionCount) {
      f.secondaryLineIndex = table.WordAt(p);
      return;
    }
  }
}

}  // namespace

bool ZIP5::EntryConfirmedByDpv(const StreetNameCandidate& entry) {
  const auto& number = entry.detail.numberTexts[0];
  const std::string primary(number.data(), strnlen(number.data(), number.size()));
  StreetMatchDetail detail = entry.detail;
  return DpvConfirms(entry.record.zip, entry.addOn, primary, detail.DecodedText(), detail.flagWord & kStoreUnitBits);
}

std::int32_t ZIP5::StoreStreetResult(const StreetNameCandidate& entry) {
  LookupResult* result = lookupContext.currentResult;
  if (result != nullptr) {
    result->partialRecord = result->recordFlagA = result->recordFlagB = 0;
    result->unitFlags = {};
  }
  BFBUF& bf = Bfbuf();
  if (entry.entryResult != 0) {
    bf.result_code = entry.entryResult;
    return entry.entryResult;
  }
  StoreInBfbuf(bf, entry);
  StoreMatchedCityKey(bf, Database(), entry);
  CountStreetMatch(bf, entry.record.grade);
  MarkHighriseWithoutUnit(entry, bf, result);
  StreetMatchWorkspace& ws = StreetWorkspace();
  // The stored street is the preset of a repeated pass of this lookup.
  if (&entry != &ws.preset) ws.preset = entry;
  ws.resultZip = entry.zip;
  ws.resultAddOn = entry.addOn;
  ws.resultDeliveryPoint = DeliveryPointOfEntry(entry);
  previousStreetNameStart = entry.start;
  previousStreetNameLength = entry.matchedLength - entry.skipCount;
  if (result == nullptr) return 0;
  const StreetRecordCandidate& record = entry.record;
  result->streetRecordText = entry.detail.record.zipText;
  result->partialRecord = record.grade < kStoreExactLevel ? 1 : 0;
  result->recordFlagA = record.flags[0];
  result->recordFlagB = record.flags[1];
  if (record.detail.addOn == kStoreRecordAddOn) {
    result->streetAddOnPair = {entry.addOn, entry.addOn};
  } else {
    result->streetAddOnPair = {static_cast<std::int32_t>(record.detail.addOn),
                               static_cast<std::int32_t>(record.detail.secondAddOn)};
  }
  result->recordFlagByte = record.flags[2];
  vqm::StreetCandidate candidate;
  vqm::StreetMatchRecord match;
  FillStreetMatchInputs(SourceOfEntry(entry), candidate, match);
  const InputTextTable& table = TextTable();
  const std::int32_t line = entry.start >= 0 && entry.start < table.positionCount ? table.WordAt(entry.start) : 0;
  match.urbanizationKey = bf.match.code;
  AFBUF& afbuf = Afbuf();
  vqm::ParseValues parse;
  parse.hasInputZip = afbuf.zip_present != 0;
  std::memcpy(parse.inputZipText.data(), afbuf.zipText.data(), parse.inputZipText.size() - 1);
  parse.urbanizationPosition = afbuf.urbanization_word;
  parse.urbanizationLength = afbuf.urbanization_word2;
  parse.urbanizationKey = afbuf.code;
  result->SetFromStreetMatch(candidate, line, line, &match, entry.zip, parse, Database(), vqm::MatchContext{},
                             vqm::InputWords{&table, &Lexicon()});
  TakeBackUrbanization(afbuf, parse);
  RecordStandardizationLines(entry, table, line, *result);
  StoreRoomDesignator(entry, *result);
  result->exactRecord = record.grade == kStoreExactLevel ? 1 : 0;
  RecordStreetMatchAnchors(entry, line);
  return 0;
}
