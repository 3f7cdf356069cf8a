// The street candidate and match record of the lookup result filled from
// the chosen street match.

#include "street/candidates/street_match_result_inputs.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_match_records.h"

namespace {

constexpr std::size_t kPackedRangeBytes = 8;
constexpr std::int32_t kLowByte = 0xFF;

// The codes of a unit buffer up to its first zero byte.
template <std::size_t N>
std::vector<std::uint8_t> MappedUnitCodes(const std::array<std::uint8_t, N>& text) {
  return {text.begin(), std::find(text.begin(), text.end(), 0)};
}

// A packed (length-nibble) range text of the detail; empty for none.
std::vector<std::uint8_t> MappedPackedRange(const std::array<char, 11>& text) {
  if (text[0] == '\0') return {};
  std::vector<std::uint8_t> packed(kPackedRangeBytes);
  std::memcpy(packed.data(), text.data(), kPackedRangeBytes);
  return packed;
}

template <std::size_t N, std::size_t M>
void MappedText(std::array<char, N>& to, const std::array<char, M>& from) {
  to.fill('\0');
  const std::size_t n = std::min(strnlen(from.data(), M), N - 1);
  std::copy_n(from.begin(), n, to.begin());
}

template <std::size_t N>
void MappedText(std::array<char, N>& to, const char* from, std::size_t room) {
  to.fill('\0');
  std::copy_n(from, std::min(strnlen(from, room), N - 1), to.begin());
}

// The counted street name the match record points at: its count byte and
// the bytes it counts.
std::size_t MappedNameSize(const std::uint8_t* name) { return name == nullptr ? 0 : 1 + std::size_t{name[0]}; }

void MapCandidateFields(const StreetMatchSource& chosen, vqm::StreetCandidate& k) {
  const StreetMatchDetail& d = chosen.detail;
  const StreetRecordCandidate& r = chosen.record;
  k = vqm::StreetCandidate();
  k.firstWord = d.unitPosition;                 // where the unit begins
  k.lastWord = d.unitEnd;                       // the unit's last position
  k.span = d.textLength;                        // the unit length
  k.ownFlag = d.splitUnit;                      // the unit is split
  k.kind = d.unitKind;                          // 200: a unit from the street choice
  k.endFlag = d.unitFromChoice;                 // the unit text came from the choice
  k.line = d.firstWord;                         // the span group
  k.parityByte = static_cast<std::uint8_t>(d.matchedRangeFlags & kLowByte);  // the matched range's flags
  k.numberText = MappedUnitCodes(d.packedText);       // the unit's codes
  k.readingText = MappedUnitCodes(d.unitSecondReadings);  // their second readings
  k.numberLength = d.textLength;                // the unit length
  k.alternateZipTexts = d.texts;                // the alternative suffix texts
  k.alternativeCount = d.textLength;            // above 10: reported invalid
  k.secondaryLow = MappedPackedRange(d.secondaryLow);    // the secondary range
  k.secondaryHigh = MappedPackedRange(d.secondaryHigh);
  k.secondaryPresent = d.secondaryCode;         // the secondary range's code
  MappedText(k.lowRangeText, d.numberTexts[1].data(), d.numberTexts[1].size());   // primary low
  MappedText(k.highRangeText, d.numberTexts[2].data(), d.numberTexts[2].size());  // primary high
  MappedText(k.primaryText, d.numberTexts[0].data(), d.numberTexts[0].size());    // the number as entered
  k.nameCode = d.nameByte;                      // the match's name byte
  k.streetRecord = d.recordReference;           // the match's counted street name
  k.streetRecordSize = MappedNameSize(d.recordReference);
  k.value = d.secondDesignatorCode;             // the second unit: designator code,
  k.readCount = d.secondUnitLength;             // length
  k.readText = MappedUnitCodes(d.secondUnitText);     // and codes,
  k.valueB = d.secondDesignatorPosition;        // designator position
  k.valueC = d.secondUnitEnd;                   // and last position
  k.statusByte = static_cast<std::uint8_t>(r.assignmentResult & kLowByte);  // the assignment's status
  k.flag1 = d.missingNumberFlag;                // the line has no house number
  k.flag2 = d.detailFlag;                       // the record detail's flag word is set
  k.dpvStepFlag = d.flaggedEntryFlag;           // lexicon entries flagged 4 were met
  k.tag = d.suffixPosition;                     // the number's suffix position
  k.zipRestoreFlag = d.matcherFlag;             // the matcher's second pass or the record's last flag
  k.firstValue = d.trailingWord1;               // the matcher's last located span
  k.secondValue = d.trailingWord2;
}

void MapMatchFields(const StreetMatchSource& chosen, vqm::StreetMatchRecord& m) {
  const StreetMatchDetail& d = chosen.detail;
  const StreetRecordCandidate& r = chosen.record;
  m = vqm::StreetMatchRecord();
  m.firstWord = chosen.startPosition;           // where the street name starts
  m.wordCount = chosen.matchedLength;           // the matched length L
  m.headers = r.headers;                        // the record's five headers
  m.matchedCodes = {r.primaryRange.firstByte, r.primaryRange.lowNibble2, r.primaryRange.lowNibble3};  // the record's codes
  m.preferredCodes = m.matchedCodes;            // no preferred record is kept apart
  m.typeByte = static_cast<std::uint8_t>(r.assignmentResult & kLowByte);  // 49: a unit range matched
  m.matchByte = 0;                              // not recorded by the match
  m.restoreByte = 0;                            // not recorded by the match
  m.spanValue1 = chosen.score;                  // the match's score
  m.spanValue2 = chosen.idealScore;             // and the score of a perfect match (6L)
  m.changeWord = 0;                             // not recorded by the match
  m.flagWord = static_cast<std::uint32_t>(chosen.flags);  // the match's flag bits
  m.baseAlternateFlag = 0;                      // not recorded by the match
  m.streetMatchKind = chosen.level;             // the match level (1, 6, 12, 18)
  m.zipRestoreFlag2 = 0;                        // not recorded by the match
  m.textOverrideFlag = 0;                       // not recorded by the match
  m.footnoteSFlag = 0;                          // not recorded by the match
  m.aliasByte = static_cast<std::int8_t>(r.rangeClassLetter);  // 'D' unless an alias range
  m.addressChanged = 0;                         // not recorded by the match
  m.streetNameCode = chosen.streetId;           // the street id
  m.zipRestoreCount = 0;                        // not recorded by the match
  MappedText(m.numberText, d.numberTexts[0].data(), d.numberTexts[0].size());  // the number as entered
  MappedText(m.primaryText, d.numberTexts[0].data(), d.numberTexts[0].size());
  MappedText(m.ownNumberText, r.detail.numberText.c_str(), r.detail.numberText.size() + 1);  // via a base record
  m.unitFlagByte = d.unitFromChoice;            // the unit text came from the choice
}

}  // namespace

void FillStreetMatchInputs(const StreetMatchSource& chosen, vqm::StreetCandidate& candidate,
                           vqm::StreetMatchRecord& match) {
  MapCandidateFields(chosen, candidate);
  MapMatchFields(chosen, match);
}
