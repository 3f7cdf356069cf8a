// The street step's rules over its street-name entries: which entries are
// worth a search, and whether an entry's result may be stored at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Thins the street-name entries before they are searched and judges afterwards whether one entry's
// result may be stored at once. PruneCandidates drops repeated starts, then words that the
// dictionary entries of the word and its neighbours rule out, closing the gaps and lowering
// entryCount. AcceptEntry reads an entry's level, scores and flags with the pass mode and the
// earlier entries' results, and changes nothing. Both look at neighbouring words through the
// workspace's group, so that must be the line's group.
constexpr int kEntryLexiconWhole = 0;
constexpr int kEntryLexiconUnflagged = 1;
constexpr int kEntryValueSelector = 6;
constexpr int kSuffixCode = 0;
constexpr int kDirectionalCode = 1;
constexpr int kDesignatorCode = 2;
constexpr int kUnitWordCode = 17;
constexpr int kDroppedWordKind = 5;
constexpr int kSuffixWordKind = 1;
constexpr std::int32_t kKeptResultCode = 124;
constexpr std::int32_t kEntryLevelTwelve = 12;
constexpr std::int32_t kThirdListPass = 4;
constexpr std::int32_t kHitFlagsBoth = 4 | 8;

bool EntryHas(const WordAlternative& w, const LexiconEntryList& lexicon, int code, int mode) {
  return w.HasLexiconCode(lexicon, code, mode) != 0;
}

int EntryValue(const WordAlternative& w, const LexiconEntryList& lexicon, int code, int mode) {
  return w.LexiconEntryValue(lexicon, code, mode, kEntryValueSelector);
}

// The word of the group at index i, or null outside the group.
const WordAlternative* EntryWordAt(const WordGroup* group, int i) {
  // Null lets the rules at a group's edge fail quietly, so callers test the pointer and not the
  // index.
  if (group == nullptr || i < 0 || i >= group->wordCount || i >= kMaxGroupWords) return nullptr;
  return &group->words[static_cast<std::size_t>(i)];
}

// Only the header members move when entries are closed up.
void MoveEntryHeader(StreetNameCandidate& to, const StreetNameCandidate& from) {
  // Search results stay behind in their old slot, so closing up entries after a search would pair
  // a word with another word's result.
  to.word = from.word;
  to.positionEntry = from.positionEntry;
  to.start = from.start;
  to.wordIndex = from.wordIndex;
  to.kind = from.kind;
  to.marked = from.marked;
}

}  // namespace

// Returns the number of entries kept, which is also the new entryCount.
std::int32_t StreetMatchWorkspace::PruneCandidates(const AFBUF& afbuf, const LexiconEntryList& lexicon,
                                                   const InputTextTable&) {
  const int n = std::min(entryCount, kEntries);
  // Later entries at one start position are dropped. Positions count from
  // 0, so a deleted entry is marked apart instead of by a start of 0.
  std::vector<bool> deleted(static_cast<std::size_t>(std::max(n, 0)), false);
  for (int i = 0; i < n; ++i) {
    if (deleted[static_cast<std::size_t>(i)]) continue;
    for (int j = i + 1; j < n; ++j) {
      // The earliest entry at a start wins: starts 9, 5, 9, 2 leave 9, 5, 2.
      if (entries[static_cast<std::size_t>(j)].start == entries[static_cast<std::size_t>(i)].start)
        deleted[static_cast<std::size_t>(j)] = true;
    }
  }
  int live = 0;
  for (int i = 0; i < n; ++i) {
    if (deleted[static_cast<std::size_t>(i)]) continue;
    // The target never lies beyond the source, so no header is overwritten before it is read.
    if (live != i) MoveEntryHeader(entries[static_cast<std::size_t>(live)], entries[static_cast<std::size_t>(i)]);
    ++live;
  }
  entryCount = live;
  // The index stays put after a removal, because the next header has slid into the same slot.
  for (int i = 0; i < entryCount;) {
    const StreetNameCandidate& e = entries[static_cast<std::size_t>(i)];
    bool remove = e.word == nullptr;
    if (!remove) {
      const WordAlternative& w = *e.word;
      const bool lastWord = group != nullptr && e.wordIndex == group->wordCount - 1;
      remove = w.kind == kDroppedWordKind || (w.kind == kSuffixWordKind && lastWord);
      if (!remove && afbuf.secondary_present != 0) {
        if (e.start < afbuf.last_line_position) {
          // The length and dictionary tests below are reached only by entries at or past
          // last_line_position.
          remove = true;
        } else if (w.length < 4 && EntryHas(w, lexicon, kUnitWordCode, kEntryLexiconUnflagged)) {
          // A short word with a unit entry is settled here by its value alone; the suffix and
          // designator tests are not tried for it.
          remove = EntryValue(w, lexicon, kUnitWordCode, kEntryLexiconUnflagged) != 1;
        } else if (e.wordIndex > 0) {
          const WordAlternative* before = EntryWordAt(group, e.wordIndex - 1);
          const WordAlternative* twoBefore = EntryWordAt(group, e.wordIndex - 2);
          const WordAlternative* after = EntryWordAt(group, e.wordIndex + 1);
          if (EntryHas(w, lexicon, kSuffixCode, kEntryLexiconUnflagged)) {
            // A directional word at the next lower index saves a suffix word of value 1.
            remove = EntryValue(w, lexicon, kSuffixCode, kEntryLexiconUnflagged) == 1 &&
                     !(before != nullptr && EntryHas(*before, lexicon, kDirectionalCode, kEntryLexiconUnflagged));
          } else if (after != nullptr && EntryHas(*after, lexicon, kDesignatorCode, kEntryLexiconUnflagged)) {
            const int value = EntryValue(*after, lexicon, kDesignatorCode, kEntryLexiconUnflagged);
            // Value 18 after the word removes it outright, value 19 only when a suffix word stands
            // two indexes lower.
            remove = value == 18 || (value == 19 && e.wordIndex >= 2 && twoBefore != nullptr &&
                                     EntryHas(*twoBefore, lexicon, kSuffixCode, kEntryLexiconWhole));
          }
        }
      }
    }
    if (!remove) {
      ++i;
      continue;
    }
    for (int j = i + 1; j < entryCount; ++j) {
      MoveEntryHeader(entries[static_cast<std::size_t>(j - 1)], entries[static_cast<std::size_t>(j)]);
    }
    --entryCount;
  }
  return entryCount;
}

// Both words at the next two lower indexes must hold a suffix entry, so a word at index 0 or 1
// gives false.
bool StreetMatchWorkspace::PrecededByTwoNameWords(const WordAlternative& word,
                                                  const LexiconEntryList& lexicon) const {
  if (lookupOptions.Get(Option::kProfileNineRules) == 0 || word.index <= 1) return false;
  const WordAlternative* before = EntryWordAt(group, word.index - 1);
  const WordAlternative* twoBefore = EntryWordAt(group, word.index - 2);
  if (before == nullptr || twoBefore == nullptr) return false;
  return twoBefore->length != 0 && twoBefore->kind == 0 && EntryHas(*before, lexicon, kSuffixCode, kEntryLexiconWhole) &&
         EntryHas(*twoBefore, lexicon, kSuffixCode, kEntryLexiconWhole);
}

// The rules run in order and the first that applies decides, so moving one changes which entries
// are stored early.
bool StreetMatchWorkspace::AcceptEntry(bool zipMoved, std::int32_t entry, const LexiconEntryList& lexicon,
                                       const AFBUF& afbuf) const {
  if (entry < 0 || entry >= entryCount || entry >= kEntries) return false;
  const StreetNameCandidate& e = entries[static_cast<std::size_t>(entry)];
  const std::int32_t level = e.record.grade;
  for (int j = 0; j < entry; ++j) {
    const StreetNameCandidate& earlier = entries[static_cast<std::size_t>(j)];
    // An earlier kept entry of score 101 blocks one of 59, but neither 100 against 59 nor 101
    // against 60 does.
    if (earlier.entryResult == kKeptResultCode && earlier.MatchScore() > 100 && e.MatchScore() < 60) return false;
  }
  // Standing before the name-word test, this lets a flagged strong match through even where that
  // test would refuse it.
  if ((e.matchFlags & 0x80) != 0 &&
      ((e.matchedLength > 2 && level >= kEntryLevelTwelve) || level == kTopMatchLevel)) {
    return true;
  }
  if (e.rangeWordHigh == 0 && afbuf.secondary_present == 0 && level == kTopMatchLevel && e.word != nullptr &&
      PrecededByTwoNameWords(*e.word, lexicon)) {
    return false;
  }
  const bool classOneExact = !zipMoved && level == kTopMatchLevel && e.rangeWordHigh == 0 && afbuf.HasClassOne();
  if ((level == kTopMatchLevel || zipMoved) && e.rangeWordHigh == 0) {
    // With a secondary, an entry that is not a class-one exact match falls through to the final
    // test; without one, this block always answers.
    if (afbuf.secondary_present != 0) {
      if (classOneExact) return true;
    } else {
      if (e.matchedLength != 0) {
        if (e.mustBeClear != 0) return false;
        // The division drops the remainder: 24 over length 5 gives 4 and fails, 25 gives 5 and
        // passes. The length test above prevents division by zero.
        if (e.hitScore == e.hitSecondScore && e.hitScore / e.matchedLength >= 5) return true;
      }
      if (e.mustBeClear != 0) return false;
      if (e.kind == kSuffixWordKind && e.start != startPosition) return false;
      if ((e.hitFlags & kHitFlagsBoth) == kHitFlagsBoth) return false;
      // Only pass mode 4 tolerates a set searchWordA.
      if (passMode != kThirdListPass && e.searchWordA != 0) return false;
      return e.kind != kSuffixWordKind || e.stateFlagC == 0;
    }
  } else if (afbuf.secondary_present != 0 && classOneExact) {
    return true;
  }
  // Entries not settled above need the ZIP move option, a settled record, equal hit scores and a
  // level of at least 6.
  return e.mustBeClear == 0 && e.hitScore == e.hitSecondScore && lookupOptions.Get(Option::kZipMove) != 0 &&
         e.record.settled != 0 && level > 5;
}
