/*
 * Clears, fills and copies the records a street-name match passes through, so that one object can
 * serve many matches. A directory hit and the flags of a scratch street-name candidate go into a
 * candidate ZIP through Fill, and TakeZipCandidate later brings that candidate's outcome back into
 * a street-name candidate. Resets come in two depths: the plain ones leave a few fields standing,
 * and the as-new ones restore those too.
 */
#include "street/candidates/street_match_records.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "database/access/six_bit_code.h"

// Only the pointer to the name is kept, not its bytes, so the storage behind the hit's name must
// outlive this detail. Fields other than these four stay as they were.
void StreetMatchDetailHead::TakeHitHead(const DirectoryMatch& hit) {
  recordReference = hit.namePointer;
  referenceWord = hit.nameOffset;
  nameByte = hit.nameByte;
  noKindFlag = hit.callerValue == 0 ? 1 : 0;
}

void StreetMatchDetail::Reset() {
  firstWord = 0;
  flagWord = 0;
  textLength = 0;
  decodedText.fill('\0');
  record.Reset();
  recordReference = nullptr;
  referenceWord = 0;
  nameByte = 0;
  noKindFlag = 0;
  packedText.fill(0);
  for (auto& text : numberTexts) text.fill('\0');
  numberWord = 0;
  wordAfterNumber = 0;
  secondWordAfterNumber = 0;
  flags.fill(0);
  texts.clear();
  // Clearing alone would keep the vector's capacity; this asks for the memory back as well.
  texts.shrink_to_fit();
  trailingWord1 = -1;
  matchedInputWord = matchedRangeFlags = 0;
  secondaryCode = splitUnit = unitFromChoice = 0;
  unitKind = unitWord = unitEnd = unitPosition = 0;
  unitSecondReadings.fill(0);
  secondDesignatorCode = secondDesignatorPosition = secondUnitEnd = secondUnitLength = 0;
  secondUnitText.fill(0);
  secondaryLow.fill('\0');
  secondaryHigh.fill('\0');
  secondaryPosition = formTwoFlag = suffixPosition = 0;
  flaggedEntryFlag = missingNumberFlag = detailFlag = matcherFlag = 0;
  weakerAlternative = suffixConfirmed = processingMark = 0;
}

// A new detail's record is a new candidate after Reset, as Reset leaves it.
void StreetMatchDetail::ResetAsNew() {
  record.ResetAsNew();
  Reset();
  // Reset passes over this word, so it is restored here; otherwise the span of an earlier use
  // would remain in it.
  trailingWord2 = -1;
}

const char* StreetMatchDetailHead::DecodedText() {
  decodedText.fill('\0');
  // The length is held to 0 to 24, which leaves the last of the 25 buffer bytes as terminator: a
  // textLength of 30 decodes at most 24 characters, and a negative one gives an empty string.
  const int wanted = std::clamp(textLength, 0, kStreetTextLength);
  // A zero byte after the packed text keeps a run left open inside it.
  std::array<std::uint8_t, kStreetTextLength + 1> bytes{};
  std::copy(packedText.begin(), packedText.end(), bytes.begin());
  std::size_t at = 0;
  // i counts characters written and at counts packed bytes. The loop ends when either runs out,
  // and the unwritten rest of the buffer stays zero.
  for (int i = 0; i < wanted && at < packedText.size(); ++i, ++at) {
    decodedText[static_cast<std::size_t>(i)] = DecodeLastAlternative(bytes.data(), at);
  }
  return decodedText.data();
}

void StreetNameCandidate::Reset() {
  word = nullptr;
  positionEntry = nullptr;
  start = 0;
  wordIndex = 0;
  numericClass = 0;
  kind = 0;
  seventhWord = 0;
  firstIndexes.fill(0);
  zipIndexes.fill(0);
  // Covers the match fields, the state flags and the search words; the reading, the key, the lists
  // and the first match lie outside it and are cleared here.
  ClearMatch(true);
  searchResult = 0;
  conflictCode = 0;
  variantAllowed = 1;
  afterVariantByte = 0;
  searchKey.clear();
  lengthChange = 0;
  ownZip = 0;
  marked = 0;
  listed = 0;
  useCount = 0;
  triedCount = 0;
  firstMatch = FirstMatch{};
  specialMatch = 0;
  acceptedZips.clear();
  acceptedCount = 0;
  chosenList.clear();
  areaByte = 0;
}

// Reset leaves only the record's and the detail's headers, the detail's
// second trailing word and the closing level as they were.
void StreetNameCandidate::ResetAsNew() {
  Reset();
  record.ResetAsNew();
  detail.ResetAsNew();
  levelByte = kNoLevel;
}

// Without all, the ZIP, add-on, record code, candidate score and seventh word survive, while the
// record and detail are reset either way. The reading, search key, length change and first match
// are not touched in either case.
void StreetNameCandidate::ClearMatch(bool all) {
  if (all) {
    zip = 0;
    addOn = 0;
    recordCode = 0;
    candidateScore = 0;
    seventhWord = 0;
  }
  thirdCounter = 0;
  record.Reset();
  matchedLength = 0;
  mustBeClear = 0;
  hasSearchFlag80 = 0;
  matchFlags = 0;
  rangeWordHigh = 0;
  rangeWordLow = 0;
  detail.Reset();
  hitScore = 0;
  hitSecondScore = 0;
  hitRecord = 0;
  hitFlags = 0;
  hitNinthByte = 0;
  secondStatus = 0;
  entryResult = 0;
  hitValueA = 0;
  hitValueB = 0;
  detailText.clear();
  skipCount = 0;
  extraWord = 0;
  stateFlagA = stateFlagB = stateFlagC = stateFlagD = stateFlagE = stateFlagF = 0;
  hasMatchDetail = 0;
  penaltyFlag = 0;
  penaltyMark = 0;
  searchWordA = searchWordB = searchWordC = 0;
}

// The entry keeps its own reading, key and first match. The given value becomes the candidate
// score, while the directory's own score goes to hitScore. CanBeTaken is not tested here.
void StreetNameCandidate::TakeZipCandidate(const ZipCandidate& candidate, std::int32_t value) {
  const DirectoryMatch& hit = candidate.searchEntry;
  candidateScore = value;
  matchFlags = candidate.matchFlags;
  rangeWordLow = candidate.rangeWordLow;
  zip = hit.directoryNumber;
  addOn = candidate.addOn;
  recordCode = candidate.recordCode;
  record = candidate.bestRecord;
  matchedLength = hit.keyIndex;
  rangeWordHigh = candidate.rangeWordHigh;
  hitRecord = hit.groupNumber;  // the street id, as the walk and the preset street step read it
  hitScore = hit.score;
  hitSecondScore = hit.idealScore;
  hitFlags = hit.flags;
  hitValueA = candidate.hitValueA;
  hitValueB = candidate.hitValueB;
  hasSearchFlag80 = candidate.hasSearchFlag80;
  stateFlagA = candidate.stateFlagA;
  stateFlagB = candidate.stateFlagB;
  stateFlagC = candidate.stateFlagC;
  stateFlagD = candidate.stateFlagD;
  stateFlagE = candidate.stateFlagE;
  stateFlagF = candidate.stateFlagF;
  hasMatchDetail = candidate.hasMatchDetail;
  penaltyMark = candidate.penaltyMark;
  penaltyFlag = candidate.penaltyFlag;
  hitNinthByte = hit.transpositions;
  searchWordA = candidate.searchWordA;
  searchWordB = candidate.searchWordB;
  searchWordC = candidate.searchWordC;
  detail = candidate.matchDetail;
}

// Members not assigned here keep what this object held before, so a reused object may still carry
// an older record or detail.
void StreetNameCandidate::TakeSpanOf(const StreetNameCandidate& entry) {
  word = entry.word;
  positionEntry = entry.positionEntry;
  start = entry.start;
  wordIndex = entry.wordIndex;
  numericClass = entry.numericClass;
  lengthChange = entry.lengthChange;
  matchedLength = entry.matchedLength;
  rangeWordLow = entry.rangeWordLow;
  rangeWordHigh = entry.rangeWordHigh;
  marked = entry.marked;
  firstMatch = entry.firstMatch;
}

// Of the codes from 10000 up only two pass: 10001 and 10003 are accepted, 10000 and 10002 refused.
bool ZipCandidateHit::CanBeTaken() const {
  return addOn < 10000 || addOn == kNoAddOnText || addOn == kUnconfirmedAddOn;
}

// This is no full reset: the add-on, range words, hit values, penalties and span score of a reused
// slot stay until something else sets them.
void ZipCandidateHit::Fill(const StreetNameCandidate& scratch, const DirectoryMatch& hit, std::uint32_t argument) {
  searchEntry = hit;
  recordCode = -1;
  bestRecord.Reset();
  workWord = 0;
  matchFlags = 0;
  // Sets just the head's four hit fields; the rest of the detail is left alone.
  matchDetail.TakeHitHead(hit);
  stateFlagA = scratch.stateFlagA;
  stateFlagB = scratch.stateFlagB;
  stateFlagC = scratch.stateFlagC;
  stateFlagD = scratch.stateFlagD;
  stateFlagE = scratch.stateFlagE;
  hasMatchDetail = scratch.hasMatchDetail;
  stateFlagF = scratch.stateFlagF;
  unitFlag = 0;
  hasSearchFlag80 = hit.keySpaceFlag != 0 ? 1 : 0;
  searchWordA = static_cast<std::uint32_t>(hit.callerWords[0]);
  searchWordB = static_cast<std::uint32_t>(hit.callerWords[1]);
  searchWordC = static_cast<std::uint32_t>(hit.callerWords[2]);
  fillArgument = argument;
  spareWords[1] = 0;
}

void ExchangeZipCandidates(ZipCandidate& a, ZipCandidate& b) {
  // Exchanging a slot with itself would change nothing but cost three copies of a large record,
  // texts and lists included.
  if (&a == &b) return;
  ZipCandidate kept(a);
  a = b;
  b = kept;
}

void StreetMatchSummary::Reset() {
  percentScore = 0;
  matchedLength = 0;
  score = 0;
  maximumScore = 0;
  streetId = 0;
  flags = 0;
  first = StreetRecordFacts();
  second = StreetRecordFacts();
  bytes.fill(0);
  recordCode = 0;
}
