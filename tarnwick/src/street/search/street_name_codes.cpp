// The dictionary codes of class 1 a street name may start with: taken from
// the matches the format analysis recorded for a word, or from a fresh
// dictionary search over the packed text from a position, into the name
// list (8 entries) or the alternative list of the street evaluation.
#include <cstdint>

#include "control/format_analyzer.h"
#include "database/access/directory_accessors.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_name_match_stage.h"

namespace {

constexpr int kNameListType = 2;
constexpr int kStreetNameCodeClass = 1;
constexpr int kNumberWordCodeClass = 13;
constexpr int kPuertoRicoNameSubclass = 2;
constexpr int kLongestCodeSpan = 11;
constexpr int kSeparatorFromPosition = 3;
constexpr int kWideningQualityGap = 5;
constexpr int kSixLetters = 6;
constexpr int kUnrecognisedWordKind = 14;

// One list the codes go to: its slots, codes and count.
struct NameCodeList {
  MatchSlot* slots;
  std::uint8_t* codes;
  // Refers to the counter inside the StreetEvaluation, so an append through a NameCodeList
  // returned by value still shows in the evaluation.
  std::int32_t& count;
  int capacity;

  // Appends unless the list is full; whether it did.
  bool Append(const MatchSlot& slot, int value) {
    // The slot and its code share one index, so both are written before the count moves on; a
    // negative count is refused like a full list.
    if (count < 0 || count >= capacity) return false;
    slots[count] = slot;
    codes[count] = static_cast<std::uint8_t>(value);
    ++count;
    return true;
  }
};

// Any type other than kNameListType selects the alternative list.
NameCodeList ListOfType(int type, StreetEvaluation& e, StreetMatchSlots& s) {
  if (type == kNameListType) {
    return {s.names.data(), e.nameCodes.data(), e.nameMatchCount, StreetMatchSlots::kNameSlots};
  }
  return {s.alternatives.data(), e.alternativeCodes.data(), e.alternativeMatchCount,
          StreetMatchSlots::kAlternativeSlots};
}

// A flag-4 match is kept at the lengths 1, 4, 5 and 7 within the positions
// searched.
bool PartialLengthFits(int length, int walked) {
  // Length 5 after 4 walked positions fails, and length 6 fails whatever was walked.
  return (length == 1 || length == 4 || length == 5 || length == 7) && length <= walked;
}

struct NameCodeMatch {
  int entry = 0;
  int quality = 0;
  int bound = 0;
  int length = 0;
  int flags = 0;
};

// The initialisers are positional: reordering the fields of NameCodeMatch would silently swap
// quality, bound and length.
NameCodeMatch CodeMatchOf(const DirectoryMatch& m) {
  return NameCodeMatch{m.groupNumber, m.score, m.idealScore, m.keyIndex, m.flags};
}

}  // namespace

int WordNameMatchStage::AddLexiconNameMatch(const WordAlternative& w, const LexiconEntry& entry, StreetEvaluation& e) {
  NameCodeList list = ListOfType(kNameListType, e, in_.streetWorkspace.matchSlots);
  // A full list answers its capacity and an entry without a code leaves the count unchanged, so
  // the result does not tell whether this entry was added.
  if (list.count >= list.capacity) return list.capacity;
  if (entry.code == nullptr) return list.count;
  // The slot holds the line position of the match, not of the word: a word starting at 5 with an
  // entry at offset 2 gives 7.
  list.Append(MatchSlot{entry.flags, w.first + entry.offset, w.index, entry.length, entry.score}, entry.code->value);
  return list.count;
}

int WordNameMatchStage::TakeWordNameEntries(const WordAlternative& w, StreetEvaluation& e) {
  const LexiconEntryList& lexicon = in_.lexicon;
  // The bar rises with each entry that passes: scores 4, 6, 5 keep the first two and drop the
  // third. It rises even when the list was full, and the codes are added to those already listed.
  int least = 0;
  for (int i = w.lexiconFirst; i < w.lexiconFirst + w.lexiconCount && i >= 0 && i < lexicon.count; ++i) {
    const LexiconEntry& entry = lexicon.entries[static_cast<std::size_t>(i)];
    if (entry.code == nullptr || entry.code->cls != kStreetNameCodeClass || entry.score < least) continue;
    AddLexiconNameMatch(w, entry, e);
    least = entry.score;
  }
  return e.nameMatchCount;
}

// Tells whether a found code is too weak a reading to count as the start of a name. The first two
// tests apply everywhere, the last two are lifted for Puerto Rico.
bool WordNameMatchStage::SkipsNameCode(const WordAlternative& w, int p, int value, int length, int quality,
                                       bool puertoRico) const {
  const InputTextTable& t = in_.words.Table();
  // -1 stands for no following position, so it equals none of the classes tested below.
  const int next = in_.wordTests.PositionInUse(p + 1) ? t.positions[static_cast<std::size_t>(p + 1)].cls : -1;
  if (w.length == 2 && value == 3 && length == 2 && t.CanReadAs(p, 'A', true) && next == kClassUnrecognised &&
      quality == 6) {
    return true;
  }
  // Value 3 is refused on the word with the highest index of the span when that word also holds a
  // number-word entry.
  if (value == 3 && w.index + 1 == in_.streetWorkspace.matchSlots.streetNameSpanWords &&
      w.HasLexiconCode(in_.lexicon, kNumberWordCodeClass, 1) != 0) {
    return true;
  }
  if (w.length >= 3 && value == 4 && t.CanReadAs(p, 'O', true) && (next == kClassDigit || w.kind == 3) &&
      length == 1 && !puertoRico) {
    return true;
  }
  // A one-position match with another letter right behind it covers only a fragment of a word of
  // six or more.
  return w.length >= kSixLetters && (value == 1 || value == 3) && next == kClassLetter && length == 1 &&
         !puertoRico;
}

// Answers the list's count, but also -1 when the text entry is not available, the dictionary's own
// status when it is not 0, and 0 when the search matches nothing. Callers must not take the result
// for a plain count.
int WordNameMatchStage::SearchStreetNameCodes(int p, const WordAlternative& word, int type, StreetEvaluation& e) {
  const InputTextTable& t = in_.words.Table();
  NameCodeList list = ListOfType(type, e, in_.streetWorkspace.matchSlots);
  if (!in_.wordTests.PositionInUse(p) || !in_.wordTests.PositionInUse(word.first)) return list.count;
  const ::WordGroup& group = *t.GroupAt(word.first);
  const auto wordAt = [&group](int index) -> const WordAlternative* {
    return index >= 0 && index < group.wordCount && index < kMaxGroupWords ? &group.words[static_cast<std::size_t>(index)]
                                                                           : nullptr;
  };
  const auto classAt = [&](int q) {
    return in_.wordTests.PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  const WordAlternative* w = &word;

  // The span searched.
  int limit = in_.streetWorkspace.matchSlots.streetNameSpanEnd;
  // A span end that lies before p is replaced by the last position of the line.
  if (limit < p) limit = t.positionCount - 1;
  if (limit - p >= 1 && classAt(p) == kClassSeparator) {
    // The search starts behind a leading separator, and w moves along with p so that the slots and
    // the skip tests refer to the word actually searched.
    ++p;
    if (const WordAlternative* next = wordAt(w->index + 1)) w = next;
  }
  int end = p;
  int walked = 0;
  // Walks at most 11 positions. With p 4 and limit 6 it ends at 6 with walked 3. A separator at
  // offset 3 or later ends the walk but is itself part of the span; one at offset 1 or 2 is passed
  // over.
  for (int i = 0; i < kLongestCodeSpan && in_.wordTests.PositionInUse(p + i); ++i) {
    end = p + i;
    walked = i + 1;
    if (end >= limit || (i >= kSeparatorFromPosition && classAt(end) == kClassSeparator)) break;
  }

  if (GetIndexedTextEntry(0) == nullptr) return -1;
  const int first = t.positions[static_cast<std::size_t>(p)].packedIndex;
  const int last = t.positions[static_cast<std::size_t>(end)].packedIndex;
  // The packed indices are checked before they address the text: 12 to 15 would search 4
  // characters, while a negative, reversed or too large range leaves the list as it is.
  if (first < 0 || last < first || last >= kInputTextSize) return list.count;
  FormatAnalyzer& analyzer = in_.formatAnalyzer;
  const int status = analyzer.SearchDictionary(&t.packedText[static_cast<std::size_t>(first)], last - first + 1);
  if (status != 0) return status;
  if (analyzer.matchCount == 0) return 0;

  const bool puertoRico = in_.afbuf.puerto_rico != 0;
  int firstLength = 0;
  int firstQuality = 0;
  int accepted = 0;
  bool lastExact = false;
  for (int i = 0; i < analyzer.matchCount; ++i) {
    const NameCodeMatch m = CodeMatchOf(analyzer.request.matches[static_cast<std::size_t>(i)]);
    const std::uint8_t* code = AmsDatabase::GetOutBinEntry(m.entry, -1);
    if (code == nullptr || code[0] != kStreetNameCodeClass) continue;
    // Set before the filters below, so it describes the last class 1 match looked at, even one
    // that is then skipped.
    lastExact = (m.flags & kLexiconFlagExact) != 0;
    if (puertoRico && code[1] == kPuertoRicoNameSubclass) continue;
    const int value = code[2];
    if (SkipsNameCode(*w, p, value, m.length, m.quality, puertoRico)) continue;
    // The first accepted match sets a fixed bar for the rest: after length 4 and quality 6, a
    // match of length 5 and quality 5 is dropped.
    if (accepted > 0 && (m.length < firstLength || m.quality < firstQuality)) continue;
    if ((m.flags & kLexiconFlagFour) != 0 && !PartialLengthFits(m.length, walked)) {
      // The widening rules let through lengths the list above refuses: in a word of exactly six,
      // length 3 with bound 9 and quality 5 has a gap of 4 and is kept.
      const bool widened = lookupOptions.Get(Option::kWideningRules) != 0 &&
                           m.bound - m.quality <= kWideningQualityGap && w->length == kSixLetters &&
                           m.length < w->length;
      if (!widened) continue;
    }
    if (accepted++ == 0) {
      firstLength = m.length;
      firstQuality = m.quality;
    }
    // Matches beyond the list's room are dropped in the search's order.
    if (list.Append(MatchSlot{m.flags, p, w->index, m.length, m.quality}, value) &&
        (m.flags & kLexiconFlagFour) != 0) {
      ++e.flagFourCount;
    }
  }

  // The next word's own entries follow.
  const WordAlternative* next =
      w->index + 1 < in_.streetWorkspace.matchSlots.streetNameSpanWords ? wordAt(w->index + 1) : nullptr;
  if (next != nullptr && ((next->length > 1 && next->lexiconCount > 0) ||
                          (next->length == 1 && next->kind != kUnrecognisedWordKind))) {
    // For the name list an exact match settles the matter and the next word is left out; the
    // alternative list takes the next word's entries regardless.
    if (type == kNameListType && accepted > 0 && lastExact) return list.count;
    const LexiconEntryList& lexicon = in_.lexicon;
    int least = 0;
    for (int k = next->lexiconFirst; k < next->lexiconFirst + next->lexiconCount && k >= 0 && k < lexicon.count; ++k) {
      const LexiconEntry& entry = lexicon.entries[static_cast<std::size_t>(k)];
      if (entry.code == nullptr || entry.code->cls != kStreetNameCodeClass || entry.score < least) continue;
      list.Append(MatchSlot{entry.flags, next->first, next->index, entry.length, entry.score}, entry.code->value);
      least = entry.score;
    }
  }
  return list.count;
}

int WordNameMatchStage::CollectWordNameMatches(int p, const ::WordGroup& group, StreetEvaluation& e) {
  // Cleared before any test, so each early return leaves an empty name list rather than that of an
  // earlier word.
  e.nameMatchCount = 0;
  if (!in_.wordTests.PositionInUse(p)) return 0;
  const int index = in_.words.Table().positions[static_cast<std::size_t>(p)].word;
  if (index < 0 || index >= group.wordCount || index >= kMaxGroupWords) return 0;
  const WordAlternative& w = group.words[static_cast<std::size_t>(index)];
  if (w.kind == kWordDigits || w.kind == kWordUnrecognised || w.kind == kWordPunctuation) return 0;
  // Recorded entries are preferred; only a word of one or two positions without any is searched
  // afresh, and that search may answer a status instead of a count. A longer word without entries
  // gives 0.
  if (w.lexiconCount > 0) return TakeWordNameEntries(w, e);
  if (w.length <= 2) return SearchStreetNameCodes(w.first, w, kNameListType, e);
  return 0;
}
