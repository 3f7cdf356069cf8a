// A lookup result filled from the chosen street candidate and its match
// record. Every text the candidate or the record brings is read with a
// bound and written into its field with its terminator.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/directory_text.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kAddressKind = 'A';
constexpr std::int32_t kEndKind = 200;
constexpr std::uint8_t kEndTypeByte = 49;
constexpr std::int32_t kChangeMatchKind = 18;
constexpr std::uint32_t kNoStreetChangeBit = 1U << 2;
constexpr std::size_t kRangeFieldSize = 8;
constexpr std::size_t kAlternateZipWidth = 11;
constexpr std::int32_t kMostAlternatives = 10;
constexpr char kBothSidesParity = 'B';

// A coded text that surely ends in its zero byte: a short one (as number
// texts are) copied into the object itself, a longer one onto the heap.
class TerminatedCodes {
 public:
  // Up to 63 codes fit in the held array; from 64 on they go to the heap, because the strict
  // comparison keeps one place for the zero byte. Callers pass on data() without a length, so that
  // zero marks where the text ends.
  explicit TerminatedCodes(const std::vector<std::uint8_t>& codes) {
    if (codes.size() < held_.size()) {
      std::copy(codes.begin(), codes.end(), held_.begin());
      held_[codes.size()] = 0;
      data_ = held_.data();
      return;
    }
    spilled_.assign(codes.begin(), codes.end());
    spilled_.push_back(0);
    data_ = spilled_.data();
  }
  // data_ may point into held_, so a copied object would point into the one it came from.
  TerminatedCodes(const TerminatedCodes&) = delete;
  TerminatedCodes& operator=(const TerminatedCodes&) = delete;

  const std::uint8_t* data() const { return data_; }

 private:
  static constexpr std::size_t kHeldCodes = 64;
  std::array<std::uint8_t, kHeldCodes> held_{};
  std::vector<std::uint8_t> spilled_;
  const std::uint8_t* data_ = nullptr;
};

// A length-nibble range field, zero-padded to its width; null for none.
const std::uint8_t* RangeField(const std::vector<std::uint8_t>& packed,
                               std::array<std::uint8_t, kRangeFieldSize>& field) {
  // The answer points into the caller's array, which must outlive its use. Bytes past the eighth
  // are dropped.
  if (packed.empty()) return nullptr;
  field.fill(0);
  std::copy_n(packed.begin(), std::min(packed.size(), field.size()), field.begin());
  return field.data();
}

// The candidate's street name: its name-code character, then the name of
// its street record in the second form.
std::string CandidateStreetName(const vqm::StreetCandidate& candidate) {
  std::string name;
  if (candidate.nameCode != 0) name.push_back(SixBitCharacterCode[candidate.nameCode]);
  // Zeroed, so that a candidate without a street record adds an empty text.
  std::array<char, kDirectoryNameLength + 1> decoded{};
  if (candidate.streetRecord != nullptr && candidate.streetRecordSize > 0) {
    DecodeDirectoryText(std::span<const std::uint8_t>(candidate.streetRecord, candidate.streetRecordSize), 0,
                        decoded.data(), true);
  }
  name += FixedText(decoded);
  return name;
}

// Both ends count: firstWord 3 with wordCount 2 covers words 3, 4 and 5.
bool InSpan(std::int32_t word, const vqm::StreetMatchRecord& match) {
  return word >= match.firstWord && word <= match.firstWord + match.wordCount;
}

}  // namespace

// A covered start keeps TakeCandidateNumbers from writing the candidate's number texts, and a
// covered end sends CandidateMatchQuality to its stricter tests. The rules after the span test can
// set a flag but not clear one, so none of them undoes what an earlier one found.
LookupResult::Coverage LookupResult::StreetMatchCoverage(const vqm::StreetCandidate& candidate,
                                                         const vqm::StreetMatchRecord* match,
                                                         const vqm::ParseValues& parse) const {
  Coverage coverage;
  if (match != nullptr && candidate.firstWord > 0) {
    coverage.startInside = InSpan(candidate.firstWord, *match);
    coverage.endInside = InSpan(candidate.lastWord, *match);
  }
  // With firstWord 5 and span 2 this holds for lastWord 4; with span 1 it holds when both words
  // are the same.
  if (candidate.ownFlag == 0 && candidate.kind != kAddressKind &&
      candidate.firstWord - candidate.span + 1 == candidate.lastWord) {
    coverage.startInside = true;
  }
  if (candidate.firstWord < parse.streetStartWord) coverage.startInside = true;
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && engineFlag3 != 0 &&
      candidate.lastWord < parse.streetStartWord && candidate.endFlag == 0) {
    coverage.endInside = true;
  }
  return coverage;
}

// Must run after the street name, preferred name, ranges and primary number are set, because it
// reads them and may replace the street name and the primary range. The matched codes are stored
// both in the result itself and in matchedStreet.
void LookupResult::TakeMatchRecord(const vqm::StreetMatchRecord& match) {
  headers = match.headers;
  suffixCode = match.matchedCodes.suffixCode;
  preDirectionalCode = match.matchedCodes.preDirectionalCode;
  postDirectionalCode = match.matchedCodes.postDirectionalCode;
  matchedStreet.suffixCode = match.matchedCodes.suffixCode;
  matchedStreet.preDirectionalCode = match.matchedCodes.preDirectionalCode;
  matchedStreet.postDirectionalCode = match.matchedCodes.postDirectionalCode;
  preferredStreet.suffixCode = match.preferredCodes.suffixCode;
  preferredStreet.preDirectionalCode = match.preferredCodes.preDirectionalCode;
  preferredStreet.postDirectionalCode = match.preferredCodes.postDirectionalCode;
  matchFlag = match.matchByte;
  zipRestoreCount = match.zipRestoreCount;
  SetFixedText(matchedStreet.number, FixedText(match.numberText));
  const bool keepsMatchedNumber = (engineValue9 != 0 && match.restoreByte != 0) || match.matchByte != 0 ||
                                  !FixedText(match.ownNumberText).empty();
  // headers[0] is not tested, so a match that carries just that header can still take the
  // preferred name.
  const bool headersEmpty = !headers[1] && !headers[2] && !headers[3] && !headers[4];
  const std::string_view preferred = FixedText(preferredStreetName);
  const std::string_view street = FixedText(streetName);
  // The preferred name takes over when the match has no claim to its own number, the two names
  // differ, there is no secondary low range and a house number is present.
  if (!keepsMatchedNumber && !preferred.empty() && preferred != street && FixedText(secondaryLow).empty() &&
      !FixedText(primaryNumber).empty() && headersEmpty) {
    SetFixedText(preferredStreet.number, FixedText(primaryNumber));
    // A preferred name that merely adds something in front of the street name leaves the range
    // alone: MAIN with preferred OLD MAIN keeps primaryLow and primaryHigh, while MAIN with
    // preferred OAK narrows both to the house number.
    if (!(preferred.size() > street.size() && preferred.ends_with(street))) {
      SetFixedText(primaryLow, FixedText(primaryNumber));
      SetFixedText(primaryHigh, FixedText(primaryNumber));
    }
    const std::string name(preferred);
    SetFixedText(streetName, name);
    primaryParityCode = kBothSidesParity;
    // SetFromStreetMatch has already copied the match's flag here, so this zero replaces it.
    statusBytes[kBaseAlternateFlag] = 0;
  } else {
    SetFixedText(preferredStreet.number, FixedText(match.primaryText));
  }
}

// The tests are in order of precedence, with the candidate's own flag first. For a covered end,
// kind 65 gives 0 unless the match's type byte is 49, while kind 200 also stands when endFlag is
// set.
std::int32_t LookupResult::CandidateMatchQuality(const vqm::StreetCandidate& candidate,
                                                 const vqm::StreetMatchRecord* match, bool endInside) const {
  if (candidate.ownFlag != 0) return candidate.ownFlag;
  if (!endInside) return candidate.kind;
  if (candidate.endFlag != 0 && candidate.kind == kEndKind) return kEndKind;
  if (match != nullptr && match->typeByte == kEndTypeByte) return candidate.kind;
  return 0;
}

void LookupResult::TakeCandidateNumbers(const vqm::StreetCandidate& candidate, bool startInside) {
  // Ten alternatives still pass and eleven do not. This is tested before startInside, so the texts
  // become "Invalid" even for a covered start.
  if (candidate.alternativeCount > kMostAlternatives) {
    SetFixedText(numberText, "Invalid");
    SetFixedText(numberAsRead, "Invalid");
  } else if (!startInside) {
    const TerminatedCodes number(candidate.numberText);
    const TerminatedCodes reading(candidate.readingText);
    SetPrimaryNumberTexts(number.data(), candidate.readingText.empty() ? nullptr : reading.data(),
                          candidate.numberLength);
    candidateFirstWord = candidate.firstWord;
  }
  // With a read count of 0, pmbNumber and the two candidate values below keep what they held.
  if (candidate.readCount == 0) return;
  pmbNumber.fill('\0');
  if (!candidate.readText.empty()) {
    const TerminatedCodes read(candidate.readText);
    std::array<char, 12> decoded{};
    DecodeCodedText(decoded.data(), read.data());
    SetFixedText(pmbNumber, FixedText(decoded));
    const std::size_t length = FixedText(pmbNumber).size();
    // numberAsRead keeps at most as many characters as the decoded text has: after "204",
    // everything from its fourth character on is zeroed.
    if (length < numberAsRead.size()) std::fill(numberAsRead.begin() + static_cast<std::ptrdiff_t>(length),
                                                numberAsRead.end(), '\0');
  }
  candidateValueA = candidate.value;
  candidateValueCopy = candidate.value;
}

void LookupResult::SetPrimaryNumberFromCandidate(const vqm::StreetCandidate& candidate) {
  std::string number(FixedText(candidate.primaryText));
  StripBlanks(number);
  SetFixedText(primaryNumber, number);
}

void LookupResult::TakeCandidateValues(const vqm::StreetCandidate& candidate) {
  candidateValueB = candidate.valueB;
  candidateValueC = candidate.valueC;
  candidateFlag1 = candidate.flag1;
  candidateFlag2 = candidate.flag2;
  dpvStepFlag = candidate.dpvStepFlag;
  candidateTag = candidate.tag;
  zipRestoreBytes[kZipRestoreFlag1] = candidate.zipRestoreFlag;
}

void LookupResult::TakeAlternateZipTexts(const vqm::StreetCandidate& candidate) {
  // One text or none leaves the list the result already holds; two or more replace it.
  if (candidate.alternateZipTexts.size() <= 1) return;
  alternateZipTexts.clear();
  for (const std::string& text : candidate.alternateZipTexts) {
    std::array<char, kAlternateZipWidth> field{};
    // The fields are padded with blanks and have no terminator: a five-character text is followed
    // by six blanks, and a longer one is cut at eleven.
    field.fill(' ');
    std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
    alternateZipTexts.push_back(field);
  }
}

// Reads noStreetChangeFootnote, streetMatchKind and matchedStreet, so these must be filled first.
// The two change marks are raised here but not cleared.
void LookupResult::MarkStreetChanges(const vqm::StreetCandidate& candidate, const vqm::StreetMatchRecord& match,
                                     const vqm::MatchContext& context) {
  unitDesignatorText[kUnitFlagByte] = static_cast<char>(match.unitFlagByte);
  if (match.spanValue1 != match.spanValue2 || match.changeWord != 0) statusBytes[kStreetNameChanged] = 1;
  // Two words give 12: a spanValue1 of 9 meets the difference of 3 in the first test, and a
  // spanValue1 of 12 meets the second, which also needs the candidate's two values to differ.
  const std::int64_t sixWords = 6 * static_cast<std::int64_t>(match.wordCount);
  if ((noStreetChangeFootnote != 0 && matchedStreet.preDirectionalCode != 0 &&
       streetMatchKind == kChangeMatchKind && sixWords - match.spanValue1 == 3) ||
      (sixWords == match.spanValue1 && candidate.firstValue != candidate.secondValue)) {
    changedFlag = 1;
  }
  candidateKind = context.candidateCode;
}

// The match may be null; the fields it would supply then keep their earlier values.
// assignedCodes.zip must be set beforehand, because the preferred name is looked up under it.
void LookupResult::SetFromStreetMatch(const vqm::StreetCandidate& candidate, std::int32_t lineIndex,
                                      std::int32_t value, const vqm::StreetMatchRecord* match,
                                      std::int32_t recordIndex, vqm::ParseValues& parse, AmsDatabase& database,
                                      const vqm::MatchContext& context, vqm::InputWords words) {
  Coverage coverage = StreetMatchCoverage(candidate, match, parse);
  if (candidate.streetRecord != nullptr && match != nullptr && namesWanted != 0 && parse.urbanizationLength != 0 &&
      !parse.alternateFormFlag) {
    ReconcileStreetUrbanization(*match, recordIndex, parse, words);
  }
  if (match != nullptr) {
    statusBytes[kBaseAlternateFlag] = match->baseAlternateFlag;
    streetMatchKind = match->streetMatchKind;
    zipRestoreFlag2 = match->zipRestoreFlag2;
    textOverrideFlag = match->textOverrideFlag;
    noStreetChangeFootnote = (match->flagWord & kNoStreetChangeBit) != 0 ? 1 : 0;
  }
  const std::string name = CandidateStreetName(candidate);
  SetFixedText(streetName, name);
  // TakeMatchRecord may later put the preferred name into streetName; matchedStreet.name still
  // holds the matched one.
  SetFixedText(matchedStreet.name, name);
  if (match != nullptr) {
    footnoteSFlag = match->footnoteSFlag;
    aliasTypeCode = match->aliasByte;
    if (match->addressChanged != 0) addressChangedFlag = 1;
    SetPreferredStreetName(match->streetNameCode, recordIndex, database);
  }
  SetFixedText(primaryLow, FixedText(candidate.lowRangeText));
  SetFixedText(primaryHigh, FixedText(candidate.highRangeText));
  std::array<std::uint8_t, kRangeFieldSize> low{};
  std::array<std::uint8_t, kRangeFieldSize> high{};
  SetSecondaryRange(RangeField(candidate.secondaryLow, low), RangeField(candidate.secondaryHigh, high),
                    candidate.parityByte, false);
  if (candidate.secondaryPresent == 0) zipRestoreBlockFlag = 1;
  // The house number as the line gives it, before the match record's rule
  // that may take it as the preferred street's number.
  SetPrimaryNumberFromCandidate(candidate);
  if (match != nullptr) TakeMatchRecord(*match);
  chosenLineIndex = lineIndex;
  rangeValue = value;
  statusBytes[kCandidateStatusByte] = candidate.statusByte;
  if (value != lineIndex && candidate.ownFlag == 0) coverage = Coverage{true, true};
  const bool endInside = coverage.endInside && !(candidate.kind != 0 && candidate.line == lineIndex);
  candidateOwnFlag = candidate.ownFlag;
  matchQuality = CandidateMatchQuality(candidate, match, endInside);
  primaryParityCode = candidate.parityByte;
  TakeCandidateValues(candidate);
  TakeAlternateZipTexts(candidate);
  TakeCandidateNumbers(candidate, coverage.startInside);
  if (match != nullptr) MarkStreetChanges(candidate, *match, context);
}
