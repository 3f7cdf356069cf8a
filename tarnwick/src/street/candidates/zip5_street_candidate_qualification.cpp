// Whether the ZIP candidate scoring may take a chosen street candidate:
// by its record's status and score words, the room step, its own status
// word, the words of the street span and the candidate's exclusion words.
#include <cstdint>
#include <span>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"

namespace {

constexpr std::int32_t kStatusBothRangeBits = 0x30;
constexpr std::int32_t kLowestQualifyingScore = 12;
constexpr std::int32_t kTopScore = 18;
constexpr std::size_t kRoomStepFlagByte = 7;
constexpr std::int32_t kRoomListStatus = 49;
constexpr int kNameWordClass = 0;
constexpr int kSecondWordClass = 2;
constexpr int kLeadingWordKind = 5;
constexpr std::uint8_t kQualifyingFlagBit = 0x80;

bool HasClass(const WordAlternative& word, const LexiconEntryList& lexicon, int cls) {
  return word.HasLexiconCode(lexicon, cls, 0) != 0;
}

// A span of three words that reads as a name word before the last word,
// after a word of class 2 or of kind 5, may qualify like one word.
bool ThreeWordSpanQualifies(std::span<const WordAlternative> span, const LexiconEntryList& lexicon) {
  if (span.size() != 3) return false;
  const WordAlternative& before = span[1];
  const WordAlternative& twoBefore = span[0];
  return HasClass(before, lexicon, kNameWordClass) &&
         (HasClass(twoBefore, lexicon, kSecondWordClass) || twoBefore.kind == kLeadingWordKind);
}

}  // namespace

bool StreetCandidateStage::QualifiesStreetCandidate(std::span<const WordAlternative> streetSpan, const ZipCandidate& candidate,
                                    std::int32_t formatVeto, std::int32_t workspaceVeto,
                                    const LexiconEntryList& lexicon) const {
  if (formatVeto != 0 || workspaceVeto != 0) return false;
  const StreetRecordCandidate& record = candidate.bestRecord;
  const std::int32_t status = record.assignmentResult;
  const std::int32_t score = record.grade;
  if ((status & kStatusBothRangeBits) == kStatusBothRangeBits) {
    if (score < kLowestQualifyingScore) return false;
    if (score >= kTopScore) return true;
    if (record.detail.roomStepFlag != 0 && record.flags[kRoomStepFlagByte] == 0) return true;
    return candidate.statusWord == kRoomListStatus;
  }
  if (score < kTopScore || candidate.firstFlagWord != 0) return false;
  if (!ThreeWordSpanQualifies(streetSpan, lexicon) && streetSpan.size() > 1) return false;
  if (candidate.exclusionWord != 0) return false;
  return candidate.secondWord == 0 || (candidate.flagByte & kQualifyingFlagBit) != 0;
}
