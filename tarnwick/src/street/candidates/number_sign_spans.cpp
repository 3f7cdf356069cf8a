// The number signs of the street line with the spans that follow them, the
// designator code of a pass, and the move past a punctuation word before a
// designator.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "control/line_designator_analyzer.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/candidates/street_span_input.h"
#include "street/street_stage.h"

namespace {

// Only words after the first one below a sign are held to these two limits; the first word counts
// in full whatever its length.
constexpr int kSignLongestShortWord = 3;
constexpr int kSignLongestSpan = 10;

// The kind class of the word two positions below a sign: 2 for letters, 3
// for digits or no letters and digits, 1 (never mixed) otherwise.
int SignKindClass(const StreetSpanInput& in, int p) {
  // A position outside the table gives the neutral class 1, so a sign near the low end of the text
  // cannot make the signs mixed.
  if (!in.HasPosition(p)) return 1;
  const int kind = in.WordAt(p).kind;
  if (kind == kWordLetters) return 2;
  if (kind == kWordDigits || kind == kWordNoLettersOrDigits) return 3;
  return 1;
}

// A number sign of the copy's group is judged in one of two ways. With a designator entry it is
// refused only when it is at index 0 of its word and the designator word is 1. Without one, the
// word distance decides: designator word 6 accepts a sign in word 2 (distance 4) but not one in
// word 1 (distance 5). The difference is signed, so a sign in a word numbered above the
// designator's also passes.
bool SignIsRecordable(const StreetSpanInput& in, const StreetSpanCopy& copy, int k) {
  if (in.Class(k) == kClassNumberSign && in.GroupOf(k) == copy.group) {
    if (copy.designatorEntry != 0) {
      return !(in.table()->positions[k].indexInWord == 0 && copy.designatorWord == 1);
    }
    return copy.designatorWord - in.WordIndexOf(k) < 5;
  }
  // This route takes an unrecognised position whose short run holds a number sign, and it does not
  // compare the group.
  return in.Class(k) == kClassUnrecognised && in.ShortRunHoldsNumberSign(k);
}

// The first lexicon entry of the word whose class is 2 or 10; null when none.
const LexiconEntry* SignDesignatorEntry(const LexiconEntryList* lexicon, const WordAlternative& word) {
  if (lexicon == nullptr || word.lexiconFirst < 0) return nullptr;
  // The range is cut by the list's count and by its capacity, and a negative word count makes it
  // empty. With first entry 7, count 3 and a list of 9 entries, only 7 and 8 are read.
  const int end = std::min({word.lexiconFirst + std::max(word.lexiconCount, 0), lexicon->count,
                            LexiconEntryList::kCapacity});
  for (int i = word.lexiconFirst; i < end; ++i) {
    const LexiconEntry& e = lexicon->entries[static_cast<std::size_t>(i)];
    if (e.code != nullptr && (e.code->cls == kSpanUnitClass || e.code->cls == kSpanLevelClass)) return &e;
  }
  return nullptr;
}

}  // namespace

// Collects the sign positions in ascending order into the shared buffer, then has
// MeasureNumberSignSpans fill numberSigns from it. When it answers false, numberSigns still holds
// what an earlier call left there.
bool StreetCandidateMatcher::CollectNumberSignSpans(StreetSpanCopy& copy, std::int32_t position, std::int32_t count) {
  if (bfbuf == nullptr) return false;
  const StreetSpanInput in(table, lexicon);
  std::int32_t found = 0;
  for (int k = 0; k < in.PositionCount() && found < NumberSignSpanRecord::kCapacity; ++k) {
    if (SignIsRecordable(in, copy, k)) bfbuf->signPositions[static_cast<std::size_t>(found++)] = k;
  }
  if (found == 0) return false;
  bool mixed = false;
  for (std::int32_t j = 1; j < found; ++j) {
    const int a = SignKindClass(in, bfbuf->signPositions[static_cast<std::size_t>(j - 1)] - 2);
    const int b = SignKindClass(in, bfbuf->signPositions[static_cast<std::size_t>(j)] - 2);
    // Only neighbouring signs are compared, and class 1 on either side settles nothing: classes 2,
    // 3 are mixed, while 2, 1, 3 are not.
    if (a != b && a != 1 && b != 1) mixed = true;
  }
  MeasureNumberSignSpans(copy, found, *numberSigns, mixed, position, count);
  return true;
}

void StreetCandidateMatcher::MeasureNumberSignSpans(const StreetSpanCopy& copy, std::int32_t found,
                                                    NumberSignSpanRecord& record, bool mixed, std::int32_t position,
                                                    std::int32_t count) {
  // The reset comes first because later lines only raise paired or leave extents alone; a dropped
  // sign relies on its extent already being 0.
  record.Reset();
  record.wordGroup = copy.group;
  record.count = std::clamp(found, 0, NumberSignSpanRecord::kCapacity);
  // The whole buffer is copied, not just the found signs, so slots from count on may hold older
  // positions and must not be read.
  if (bfbuf != nullptr) std::copy(bfbuf->signPositions.begin(), bfbuf->signPositions.end(), record.positions.begin());
  // Positions ascend, so the difference is a plain distance: mixed signs at 12 and 17 are paired,
  // those at 12 and 18 are not.
  if (found > 1 && mixed && record.positions[1] - record.positions[0] < 6) record.paired = 1;
  const StreetSpanInput in(table, lexicon);
  const std::int32_t cityEnd = afbuf != nullptr ? afbuf->city_end_position : 0;
  // A word is within the city when its last position is not above cityEnd: with cityEnd 8, a word
  // at 5 of length 4 ends at 8 and counts. A cityEnd of 0 means there is no city to run into.
  const auto withinCity = [&](const WordAlternative& w) { return cityEnd != 0 && w.first + w.length <= cityEnd + 1; };
  const std::int32_t designatorAt = lineAnalyzer != nullptr ? lineAnalyzer->position : 0;
  for (std::int32_t j = 0; j < record.count; ++j) {
    const int e = record.positions[static_cast<std::size_t>(j)];
    const WordAlternative& r = in.WordAt(e - 1);
    // A sign directly followed by another sign, or by the city, has no span. Its slot becomes -1
    // instead of being removed, so positions and extents keep matching indexes and count stays as
    // it was.
    if (in.Class(r.first) == kClassNumberSign || withinCity(r)) {
      record.positions[static_cast<std::size_t>(j)] = -1;
      if (record.count >= 2) record.paired = 0;
      continue;
    }
    std::int32_t l = r.length;
    const WordAlternative* p = &in.Near(r, -1);
    // The walk goes towards lower positions, which is forward in reading order, adding word
    // lengths until a word ends the span.
    while (!in.IsEmpty(*p) && p->length != 0) {
      if (p->length > kSignLongestShortWord) {
        // A long word normally ends the span uncounted. With a single sign, the word at index 0 is
        // still added if it is digits, or four characters of kSpanKind9, even when the total then
        // exceeds kSignLongestSpan.
        if (record.count == 1 && p->index == 0 && (p->kind == kWordDigits || (p->length == 4 && p->kind == kSpanKind9))) {
          l += p->length;
        }
        break;
      }
      // When the sign opens its word group (highest word index), a word two places after it ends
      // the span unless it is punctuation, so such a sign normally keeps just one word. The last
      // test stops before the limit is passed: 7 + 3 = 10 is accepted, 8 + 3 = 11 is not.
      const WordAlternative& twoBefore = in.Near(*p, 2);
      const bool ends =
          (!in.IsEmpty(twoBefore) && twoBefore.index == in.WordCount(in.GroupOfWord(*p)) - 1 &&
           in.Class(twoBefore.first) == kClassNumberSign && p->kind != kWordPunctuation) ||
          in.Has(*p, kSpanUnitClass, 0) || (p->index != 0 && in.Has(*p, kSpanLevelClass, 0)) || in.Has(*p, kSpanClass4, 0) ||
          (p->kind == kWordPunctuation && in.Class(p->first) == kClassNumberSign) || in.Has(*p, kSpanClass19, 0) ||
          l + p->length > kSignLongestSpan;
      if (ends) break;
      const WordAlternative& after = in.Near(*p, -1);
      // A single sign's span may close with a hyphen and the digits after it. Both are added
      // together without a new length check, so 8 + 1 + 4 gives 13.
      if (record.count == 1 && p->index == 1 && in.Class(p->first) == kClassHyphen &&
          (after.kind == kWordDigits || after.kind == kWordNoLettersOrDigits) && !in.IsEmpty(after)) {
        l += p->length + after.length;
        break;
      }
      // These words belong to something else. With position 3 and count 4 the boundary is 8: a
      // word starting at 8 ends the span, as does a directional of letters starting above it. So
      // does a word with exactly one position between its end and the line designator, such as
      // first 10, length 2 and designator 13.
      if ((p->kind == kWordLetters && p->first > position + count + 1 && in.Has(*p, kSpanDirectionalClass, 0)) ||
          p->first == position + count + 1 || designatorAt - 1 == p->first + p->length || withinCity(*p)) {
        break;
      }
      l += p->length;
      p = &in.Near(*p, -1);
    }
    record.extents[static_cast<std::size_t>(j)] = l;
  }
}

// Takes the unit designator of the span state, or the level designator when there is no unit. On
// success it sets choiceMade; on the early returns the code of an earlier pass can remain.
void StreetCandidateMatcher::SetDesignatorCode(std::int32_t position, std::int32_t count) {
  if (bfbuf == nullptr || binaryWorkspace == nullptr) return;
  const StreetSpanCopy& s = bfbuf->span_state;
  const std::int32_t d = s.designatorStart != 0 ? s.designatorStart : s.levelStart;
  if (d == 0) return;
  // A designator inside the span itself is part of the street text, so the code is cleared. The
  // range is half open: position 5 with count 3 covers 5 to 7.
  if (position <= d && d < position + count) {
    binaryWorkspace->designatorCode = 0;
    return;
  }
  const bool unit = s.designatorStart != 0;
  const std::int32_t q = unit ? s.designatorStart : s.levelStart;
  const std::int32_t group = unit ? s.group : s.levelGroup;
  const int bits = unit ? kSpanUnitBits : kSpanLevelBits;
  if (q < 0 || group < 0) return;
  const StreetSpanInput in(table, lexicon);
  // The sign needs no lexicon entry, so it is settled before the lookup; designatorCodeByte and
  // designatorMark are not touched here.
  if (in.Class(q) == kClassNumberSign) {
    binaryWorkspace->designatorCode = kSpanNumberSignCode;
    choiceMade = 1;
    return;
  }
  const LexiconEntry* e = SignDesignatorEntry(lexicon, in.Word(group, in.WordIndexOf(q)));
  if (e == nullptr) return;
  binaryWorkspace->designatorCode = e->code->value | bits;
  choiceMade = 1;
  binaryWorkspace->designatorCodeByte = static_cast<std::uint8_t>(binaryWorkspace->designatorCode & 0xFF);
  // The choice builders copy designatorMark into each choice they make, so it has to be set before
  // they run.
  if (e->code->cls == kSpanUnitClass && (e->code->value == 5 || e->code->value == 8)) designatorMark = 1;
}

bool StreetCandidateMatcher::AdjustForSignWord(std::int32_t& last, std::int32_t& length, const WordAlternative& word) {
  const StreetSpanInput in(table, lexicon);
  if (workspace == nullptr || in.IsEmpty(word) || word.index != 1 || word.length != 1 || word.kind != kWordPunctuation) return false;
  StreetSpanState& w = SpanState();
  // The punctuation word must directly follow the designator. The empty test keeps a missing
  // neighbour from passing just because its start equals designatorStart.
  if (in.Near(word, 1).first != w.designatorStart || in.IsEmpty(in.Near(word, 1))) return false;
  const WordAlternative& after = in.Near(word, -1);
  length = after.length;
  // The caller's span and the street word in the span state move together to the word after the
  // punctuation; start 4 and length 3 give last position 6.
  last = after.first + after.length - 1;
  w.streetWord = after.index;
  w.streetStart = after.first;
  if (engine != nullptr) engine->Street().recordTextFlag = 0;
  return true;
}
