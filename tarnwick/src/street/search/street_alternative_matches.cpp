// The name matches of the word where a street name may start, chosen by the
// shape of the word and of its neighbours: the word's own dictionary
// matches, a fresh dictionary search from its position, a number word read
// as digits, or a fixed code for a short unrecognised word.
#include <array>
#include <cstddef>
#include <cstdint>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_evaluation_input.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_name_match_stage.h"

namespace {

// Fills the evaluation with name matches for the word at one input position.
// CollectAlternativeMatches clears the counts, finds the word and tries its numbered rules from
// the top; the first that applies gives the answer, so their order matters. Words other than the
// line's first go on to CollectLaterWordMatches, which prefers their own dictionary entries, then
// a fresh search, then a fixed code for a short word that yields nothing. The matches collect in
// the evaluation, and its count is what the caller is usually given back.
constexpr int kNameList = 2;
constexpr int kNameCodeClass = 1;
constexpr int kAnyDirectionalCode = 21;
constexpr int kFallbackScore = 100;
constexpr int kManyMatches = 4;
// Word kinds beyond the named ones that the collection tells apart.
constexpr int kKindTwo = 2;
constexpr int kKindSix = 6;
constexpr int kKindNine = 9;
constexpr int kKindFourteen = 14;
constexpr int kThreeLetterEntry = 3;

// The codes the reading table gives an unrecognised one-letter word, by the
// letter it may read. The directory's format gives no such readings, so
// the table lists none, and every such word falls back to code 21.
struct FallbackReading {
  char letter;
  std::array<std::uint8_t, 2> codes;
  int count;
};
constexpr std::array<FallbackReading, 0> kFallbackReadings{};

bool SearchedKind(int kind) { return kind == kKindTwo || kind == kKindSix || kind == kKindNine; }

const WordAlternative* AlternativeWordAt(const ::WordGroup& g, int index) {
  // An index just outside either end gives null, so callers may ask for a neighbour without
  // knowing whether there is one.
  if (index < 0 || index >= g.wordCount || index >= kMaxGroupWords) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

}  // namespace

int WordNameMatchStage::FallbackNameMatches(const WordAlternative& w, int p, StreetEvaluation& e) {
  if (w.length != 1) return 0;
  const auto append = [&](int code) {
    LexiconCode c{kNameCodeClass, 0, static_cast<std::uint8_t>(code)};
    LexiconEntry entry;
    // Counted from the word's first position, so a call with p equal to w.first gives 0.
    entry.offset = p - w.first;
    entry.length = 1;
    entry.score = kFallbackScore;
    entry.code = &c;
    AddLexiconNameMatch(w, entry, e);
  };
  int added = 0;
  if (in_.wordTests.PositionInUse(p) &&
      in_.words.Table().positions[static_cast<std::size_t>(p)].cls == kClassUnrecognised) {
    for (const FallbackReading& row : kFallbackReadings) {
      if (!in_.words.Table().CanReadAs(p, row.letter, false)) continue;
      for (int i = 0; i < row.count; ++i) append(row.codes[static_cast<std::size_t>(i)]);
      added = row.count;
      break;
    }
  }
  // Reached with nothing added also when the position is in use but not unrecognised, so a
  // one-letter word always gets an entry appended here.
  if (added == 0) append(kAnyDirectionalCode);
  return e.nameMatchCount;
}

int WordNameMatchStage::CollectAlternativeMatches(const StreetEvaluationInput& input, int p, const ::WordGroup& g,
                                                  StreetEvaluation& e) {
  // Cleared ahead of every return, so matches of an earlier position are not counted for this one.
  e.nameMatchCount = 0;
  e.flagFourCount = 0;
  if (!in_.wordTests.PositionInUse(p)) return 0;
  const InputTextTable& t = in_.words.Table();
  const WordAlternative* found = AlternativeWordAt(g, t.positions[static_cast<std::size_t>(p)].word);
  if (found == nullptr) return 0;
  const WordAlternative& w = *found;
  // Words are numbered from the line's end, so r is the number of words printed before this one:
  // of four words, index 3 gives 0 and index 0 gives 3.
  const int r = g.wordCount - 1 - w.index;
  const WordAlternative* next = AlternativeWordAt(g, w.index + 1);
  const auto classAt = [&](int q) {
    return in_.wordTests.PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  const auto search = [&](int from) { return SearchStreetNameCodes(from, w, kNameList, e); };

  // 1. The one-letter-neighbour rule.
  if ((input.modeBits & StreetEvaluationInput::kOneLetterNeighbour) != 0) {
    // In this mode the rules below are never reached: either the one-letter word beyond the blank
    // supplies its entries, or the position is searched.
    if (r >= 2 && classAt(p) == kClassUnrecognised && classAt(p + 1) == kClassSeparator && next != nullptr &&
        next->length == 1 && next->lexiconCount > 0) {
      return TakeWordNameEntries(*next, e);
    }
    return search(p);
  }
  // 2. The line's first word as read.
  if (r == 0) {
    if (SearchedKind(w.kind)) return search(p);
    // A word that numberWordToDigits does read goes past the rules for r above 0 and ends at the
    // last one.
    if (w.kind == kWordLetters && in_.numberWordToDigits(w, e, false) == 0) return search(p);
    if (e.extraSearch != 0 && e.nameMatchCount == 0 && w.kind == kWordNoLettersOrDigits) return search(p);
  }
  // 3. An unrecognised letter before another single letter.
  if (r >= 2 && w.kind == kKindFourteen && w.length == 1 && next != nullptr && next->length == 1) return search(p);
  // 4. Digits.
  if (w.kind == kWordDigits && r > 0) return 0;
  // 5. The other words before the first.
  if (r > 0) return CollectLaterWordMatches(w, g, e);
  // 6. The first word again, when a street record asks for it.
  return in_.streetWorkspace.recordFlag == 1 ? search(w.first) : 0;
}

int WordNameMatchStage::TakeLineEndTrimmedEntries(const WordAlternative& w, const ::WordGroup& g, StreetEvaluation& e) {
  const LexiconEntryList& lexicon = in_.lexicon;
  // The line's end on the scale of input positions, against which entries are measured below.
  const int lineEnd = g.charCount + g.words[0].first;
  const WordAlternative* recordedFor = &w;
  int least = 0;
  for (int i = w.lexiconFirst; i < w.lexiconFirst + w.lexiconCount && i >= 0 && i < lexicon.count; ++i) {
    const LexiconEntry& entry = lexicon.entries[static_cast<std::size_t>(i)];
    // The bar is the score of the entry taken last: scores 90, 100, 95 take the first two and skip
    // the third. Entries already taken are not withdrawn.
    if (entry.code == nullptr || entry.code->cls != kNameCodeClass || entry.score < least) continue;
    const int value = entry.code->value;
    // With the line's end at 20, such an entry is dropped for a word starting at 16, since 16 + 1
    // + 3 reaches 20, and kept for one starting at 15. A dropped entry does not raise the bar.
    if (entry.length == kThreeLetterEntry && (value == 6 || value == 7 || value == 8) &&
        w.first + 1 + entry.length >= lineEnd) {
      continue;
    }
    if (entry.length == kThreeLetterEntry && (value == 7 || value == 8) && recordedFor->length == 1) {
      const WordAlternative* twoOn = AlternativeWordAt(g, recordedFor->index + 2);
      const WordAlternative* following = AlternativeWordAt(g, recordedFor->index + 1);
      // The move lasts for the entries that follow, and may go one word further if the new word
      // also has a single letter.
      if ((twoOn == nullptr || twoOn->kind != kWordPunctuation) && following != nullptr) recordedFor = following;
    }
    AddLexiconNameMatch(*recordedFor, entry, e);
    least = entry.score;
  }
  return e.nameMatchCount;
}

int WordNameMatchStage::CollectLaterWordMatches(const WordAlternative& w, const ::WordGroup& g, StreetEvaluation& e) {
  const InputTextTable& t = in_.words.Table();
  const auto classAt = [&](int q) {
    return in_.wordTests.PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  const auto isDigitClass = [](int cls) { return cls == kClassDigit || cls == kClassMixedReadings; };
  const auto search = [&]() { return SearchStreetNameCodes(w.first, w, kNameList, e); };

  if (w.lexiconCount > 0) {
    // When every entry was filtered out, the word still goes through the rules below.
    if (TakeLineEndTrimmedEntries(w, g, e) > 0) return e.nameMatchCount;
  } else if (const WordAlternative* previous = AlternativeWordAt(g, w.index - 1);
             w.length == 1 && w.index > 0 && previous != nullptr && previous->length == 1 &&
             previous->HasLexiconCode(in_.lexicon, kNameCodeClass, 1) != 0) {
    const int found = search();
    // Any answer but 0 is passed on, a negative one included.
    if (found != 0) return found;
  }
  // A fraction such as 4/5 ending the word.
  if ((w.length == 3 || w.length == 4) && classAt(w.first + 2) == kClassSlash) {
    const int found = search();
    bool noted = false;
    if (found > 0 && isDigitClass(classAt(w.first + 1))) {
      const WordAlternative* next = AlternativeWordAt(g, w.index + 1);
      // With three characters the slash is the word's last position, so the digit above it must be
      // the next word, a single 1. With four characters that digit is position first + 3 of the
      // word itself.
      if (w.length == 3 && w.index > 0 && next != nullptr && next->length == 1 &&
          in_.wordTests.PositionInUse(next->first) &&
          in_.wordTests.DigitTextByte(t.positions[static_cast<std::size_t>(next->first)].digitIndex) ==
              kFirstDigitCode + 1) {
        e.fractionPosition = next->first;
        noted = true;
      } else if (w.length == 4 && isDigitClass(classAt(w.first + 3))) {
        e.fractionPosition = w.first + 3;
        noted = true;
      }
    }
    // Without a noted fraction the result is not returned here, and the word is judged by its kind
    // below.
    if (noted) return found;
  }
  if (w.kind == kWordLetters || SearchedKind(w.kind)) {
    const int found = search();
    if (found < 0) return found;
    // Helps one-letter words only; a longer word gets 0 from the fallback.
    if (found == 0) return FallbackNameMatches(w, w.first, e);
    if (found < kManyMatches) return found;
    // Four or more matches are too many to keep: six with two flagged are cut to one, six with
    // four flagged to none.
    e.nameMatchCount = e.flagFourCount < kManyMatches ? 1 : 0;
    return e.nameMatchCount;
  }
  if (w.kind == kWordUnrecognised && w.length <= 2) {
    LexiconCode code{kNameCodeClass, 0, kAnyDirectionalCode};
    LexiconEntry entry;
    // The one entry spans the whole word, so both characters of a two-character word fall under
    // code 21.
    entry.length = w.length;
    entry.code = &code;
    return AddLexiconNameMatch(w, entry, e);
  }
  return 0;
}
