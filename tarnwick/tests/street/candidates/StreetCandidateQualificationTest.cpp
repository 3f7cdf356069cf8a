// Whether the ZIP candidate scoring may take a chosen street candidate: by
// its record's status and score, the room step, its own status word, the
// words of the street span and its exclusion words.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/street_stage.h"

namespace {

const LexiconCode kNameClass{0, 'N', 9};
const LexiconCode kSecondClass{2, 'N', 3};

enum WordForm { kPlain, kNameWord, kSecondWord, kKindFive };

struct Candidate {
  std::int32_t status = 0x11;
  std::int32_t score = 18;
  int roomStep = 0;
  int eighthFlag = 0;
  std::int32_t statusWord = 0;
  std::uint32_t firstFlagWord = 0;
  std::uint32_t exclusionWord = 0;
  std::uint32_t secondWord = 0;
  std::uint8_t flagByte = 0;
  int formatVeto = 0;
  int workspaceVeto = 0;
  std::vector<WordForm> span{kPlain};
  bool qualifies = false;
};

TEST(StreetCandidateQualificationTest, StatusScoreRoomStepSpanAndExclusionsDecide) {
  const Candidate cases[] = {
      // Both range bits in the status: the score decides, below the top
      // the room step or the candidate's status word 49.
      {.status = 0x31, .score = 11, .qualifies = false},
      {.status = 0x31, .score = 18, .qualifies = true},
      {.status = 0x31, .score = 12, .qualifies = false},
      {.status = 0x31, .score = 12, .roomStep = 1, .qualifies = true},
      {.status = 0x31, .score = 12, .roomStep = 1, .eighthFlag = 1, .qualifies = false},
      {.status = 0x31, .score = 12, .statusWord = 49, .qualifies = true},
      {.status = 0x31, .score = 18, .span = {kPlain, kPlain}, .qualifies = true},
      {.status = 0x31, .score = 18, .formatVeto = 1, .qualifies = false},
      {.status = 0x31, .score = 18, .workspaceVeto = 1, .qualifies = false},
      // Otherwise the top score, no first flag word, one word (or three
      // that read as one), no exclusion and no second word or flag bit 7.
      {.score = 17, .qualifies = false},
      {.score = 18, .qualifies = true},
      {.score = 18, .statusWord = 49, .firstFlagWord = 1, .qualifies = false},
      {.score = 18, .span = {kPlain, kPlain}, .qualifies = false},
      {.score = 18, .span = {kSecondWord, kNameWord, kPlain}, .qualifies = true},
      {.score = 18, .span = {kKindFive, kNameWord, kPlain}, .qualifies = true},
      {.score = 18, .span = {kPlain, kNameWord, kPlain}, .qualifies = false},
      {.score = 18, .span = {kSecondWord, kPlain, kPlain}, .qualifies = false},
      {.score = 18, .span = {kSecondWord, kSecondWord, kNameWord, kPlain}, .qualifies = false},
      {.score = 18, .exclusionWord = 1, .qualifies = false},
      {.score = 18, .secondWord = 5, .qualifies = false},
      {.score = 18, .secondWord = 5, .flagByte = 0x80, .qualifies = true},
      {.score = 18, .roomStep = 1, .qualifies = true},
      {.score = 18, .formatVeto = 1, .qualifies = false},
  };
  ZIP5 engine;
  int row = 0;
  for (const Candidate& c : cases) {
    auto candidate = std::make_unique<ZipCandidate>();
    candidate->bestRecord.assignmentResult = c.status;
    candidate->bestRecord.grade = c.score;
    candidate->bestRecord.detail.roomStepFlag = static_cast<std::uint8_t>(c.roomStep);
    candidate->bestRecord.flags[7] = static_cast<std::uint8_t>(c.eighthFlag);
    candidate->statusWord = c.statusWord;
    candidate->firstFlagWord = c.firstFlagWord;
    candidate->exclusionWord = c.exclusionWord;
    candidate->secondWord = c.secondWord;
    candidate->flagByte = c.flagByte;
    auto lexicon = std::make_unique<LexiconEntryList>();
    std::vector<WordAlternative> words(c.span.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      const LexiconCode* code = c.span[i] == kNameWord ? &kNameClass : c.span[i] == kSecondWord ? &kSecondClass : nullptr;
      words[i].kind = c.span[i] == kKindFive ? 5 : 1;
      if (code == nullptr) continue;
      words[i].lexiconFirst = lexicon->count;
      words[i].lexiconCount = 1;
      lexicon->entries[static_cast<std::size_t>(lexicon->count++)] = LexiconEntry{0, 90, 3, 0, code};
    }
    EXPECT_EQ(engine.Street().StreetCandidates().QualifiesStreetCandidate(std::span<const WordAlternative>(words), *candidate, c.formatVeto,
                                              c.workspaceVeto, *lexicon),
              c.qualifies)
        << "row " << row;
    ++row;
  }
}

}  // namespace
