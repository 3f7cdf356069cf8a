// Where the house number of a street-name candidate lies, for streets whose
// records hold grid numbers (W156N7890) or text numbers (12-A, 123 1/2):
// the positions in front of the matched street name, past a directional
// word, without a fraction or a unit designator written around it.
#include <cstddef>
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

// The finders work on positions that grow towards the front of the line: the number lies above the
// street name, and a higher word index means a word written earlier. Lengths are therefore first
// character minus last character plus one.
constexpr int kDirectionalCodeClass = 1;
constexpr int kFinderNumberWordClass = 13;
constexpr int kDroppedWordFlag = 0x04;  // the directory name dropped or changed a word
constexpr int kSlotOwnWordFlag = 0x04;  // the directional match lies within the word
constexpr int kUnitLineClassA = 19;
constexpr int kUnitLineClassB = 54;
constexpr int kMostTextPositions = 10;
constexpr int kMailboxCode = 19;  // the private-mailbox word (PMB)
constexpr int kHalfCode = 9;

// Returns null outside the group, so callers can ask for a neighbour at index + 1 or index - 1 and
// test the result.
const WordAlternative* FinderWordAt(const ::WordGroup& g, int index) {
  if (index < 0 || index >= g.wordCount || index >= kMaxGroupWords) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

// The position of the group's first character (its span end).
int FinderSpanEnd(const ::WordGroup& g) { return g.words[0].first + g.charCount - 2; }

// The street has directionals the word in front of the number may carry.
bool LooksForDirectional(const StreetSearchInput& input) {
  // Post-directionals count only while none of them has been matched yet.
  return input.preDirectionals.count != 0 ||
         (input.postDirectionals.count != 0 && input.postDirectionalAlternativeCount == 0);
}

}  // namespace

const ::WordGroup* HouseNumberStage::StreetLineGroup() const {
  const StreetMatchWorkspace& ws = StreetWorkspace();
  if (ws.group != nullptr) return ws.group;
  if (ws.wordGroup < 0 || ws.wordGroup >= kMaxWordGroups) return nullptr;
  return &TextTable().groups[static_cast<std::size_t>(ws.wordGroup)];
}

int HouseNumberStage::AddDirectionalAlternatives(const WordAlternative& w, StreetSearchInput& input) {
  const LexiconEntryList& lexicon = Lexicon();
  StreetMatchSlots& slots = StreetWorkspace().matchSlots;
  int start = -1;
  int least = 0;
  for (int i = w.lexiconFirst; i < w.lexiconFirst + w.lexiconCount && i >= 0 && i < lexicon.count; ++i) {
    if (input.preDirectionalAlternativeCount >= StreetMatchSlots::kPreDirectionalSlots) break;
    const LexiconEntry& e = lexicon.entries[static_cast<std::size_t>(i)];
    if (e.code == nullptr || e.code->cls != kDirectionalCodeClass) continue;
    if (start < 0) {
      start = e.offset;
      least = e.score;
    }
    if (e.offset != start || e.score < least) continue;
    const int k = input.preDirectionalAlternativeCount++;
    slots.preDirectional[static_cast<std::size_t>(k)] = MatchSlot{e.flags, w.first + e.offset, w.index, e.length, e.score};
    input.preDirectionalAlternatives[static_cast<std::size_t>(k)] = e.code->value;
  }
  return input.preDirectionalAlternativeCount;
}

int HouseNumberStage::CollectAlternativeMatches(const ZipCandidate&, int p, const ::WordGroup& g,
                                                StreetSearchInput& input) {
  input.preDirectionalAlternativeCount = 0;
  if (!WordTests().PositionInUse(p)) return 0;
  const WordAlternative* w = FinderWordAt(g, TextTable().positions[static_cast<std::size_t>(p)].word);
  if (w == nullptr || w->kind == kWordDigits || w->kind == kWordPunctuation) return 0;
  if (w->lexiconCount > 0) return AddDirectionalAlternatives(*w, input);
  return Engine().AddUnreadablePredirectionals(*w, w->first, input);
}

int HouseNumberStage::CollectDirectionalMatchesAt(int p, const ::WordGroup& g, StreetSearchInput& input) {
  if (!WordTests().PositionInUse(p)) return 0;
  const WordAlternative* w = FinderWordAt(g, TextTable().positions[static_cast<std::size_t>(p)].word);
  if (w == nullptr || w->kind == kWordDigits || w->kind == kWordUnrecognised || w->kind == kWordPunctuation) {
    return 0;
  }
  return AddDirectionalAlternatives(*w, input);
}

bool HouseNumberStage::IsSplitFractionAt(const WordAlternative& w, int wordCount) const {
  if (w.length != 1 || w.index + 2 >= wordCount || w.index + 1 >= kMaxGroupWords) return false;
  if (!WordTests().PositionInUse(w.first)) return false;
  const ::WordGroup& g = *TextTable().GroupAt(w.first);
  const WordAlternative* next = FinderWordAt(g, w.index + 1);
  return next != nullptr && next->length == 1 && WordTests().CanReadTwoOrFour(w.first);
}

int HouseNumberStage::ReadNumberWord(const WordAlternative& w, StreetSearchInput& input) {
  const LexiconEntryList& lexicon = Lexicon();
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= lexicon.count) return 0;
  const LexiconEntry& e = lexicon.entries[static_cast<std::size_t>(w.lexiconFirst)];
  if (e.code == nullptr || e.code->cls != kFinderNumberWordClass || (e.flags & kLexiconFlagFour) != 0) return 0;
  int value = e.code->value;
  if (value >= 91 && value <= 100) {
    value -= 90;
  } else if (value < 1 || value > 19) {
    return 0;
  }
  NumberAlternative alternative;
  alternative.bcd = {static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10))};
  alternative.firstCharacter = static_cast<char>('0' + (value >= 10 ? value / 10 : value));
  NumberReading reading;
  reading.digitCount = value >= 10 ? 2 : 1;
  reading.alternatives.push_back(alternative);
  input.readings.assign(1, reading);
  input.formCount = 1;
  return 1;
}

int HouseNumberStage::FindGridHouseNumber(const ZipCandidate& z, const StreetNameCandidate& k,
                                          StreetSearchInput& input) {
  input.preDirectionalAlternativeCount = 0;
  input.ClearGridReadings();
  const ::WordGroup* lineGroup = StreetLineGroup();
  const InputTextTable& t = TextTable();
  int p = k.start - k.lengthChange + z.searchEntry.keyIndex;
  if (lineGroup == nullptr || !WordTests().PositionInUse(p)) return 0;
  const ::WordGroup& g = *lineGroup;
  const int group = t.positions[static_cast<std::size_t>(p)].group;
  const WordAlternative* w = FinderWordAt(g, k.wordIndex);
  const bool numberSide = (z.searchEntry.flags & kDroppedWordFlag) != 0;
  if (!numberSide) {
    ++p;
    if (!WordTests().PositionInUse(p) || t.positions[static_cast<std::size_t>(p)].group != group) return 0;
    w = FinderWordAt(g, t.positions[static_cast<std::size_t>(p)].word);
  }
  if (w == nullptr) return 0;
  if (LooksForDirectional(input) && CollectAlternativeMatches(z, p, g, input) >= 1) {
    const MatchSlot& slot = StreetWorkspace().matchSlots.preDirectional[0];
    p += slot.length;
    if ((slot.flags & kSlotOwnWordFlag) == 0) {
      w = FinderWordAt(g, w->index + 1);
      if (w == nullptr) return 0;
      p = w->first;
    }
  }
  if (lookupOptions.Get(Option::kWideningRules) != 0 &&
      Engine().Street().StreetCandidates().CheckStreetStart(*w, g, numberSide, p, z.searchEntry.keyIndex - k.lengthChange)) {
    input.MarkNumberMissing();
    return 0;
  }
  const int e = FinderSpanEnd(g);
  return EncodeGridHouseNumber(e, e - p + 1, input);
}

int HouseNumberStage::FindTextHouseNumber(const ZipCandidate& z, const StreetNameCandidate& k,
                                          StreetSearchInput& input) {
  input.preDirectionalAlternativeCount = 0;
  input.ClearReadings();
  const ::WordGroup* lineGroup = StreetLineGroup();
  const InputTextTable& t = TextTable();
  const int p = k.start - k.lengthChange + z.searchEntry.keyIndex;
  if (lineGroup == nullptr || !WordTests().PositionInUse(p)) return 0;
  const ::WordGroup* g = lineGroup;
  const int startGroup = t.positions[static_cast<std::size_t>(p)].group;
  const WordAlternative* w = FinderWordAt(*g, k.wordIndex);
  const int words = g->wordCount;
  const bool numberSide = (z.searchEntry.flags & kDroppedWordFlag) != 0;
  int q = p;
  bool collect = false;
  if (numberSide) {
    collect = w != nullptr && w->index + 1 < words && LooksForDirectional(input);
  } else {
    q = p + 1;
    if (!WordTests().PositionInUse(q) || t.positions[static_cast<std::size_t>(q)].group != startGroup) return 0;
    w = FinderWordAt(*g, t.positions[static_cast<std::size_t>(q)].word);
    if (w == nullptr) return 0;
    const WordAlternative* before = FinderWordAt(*g, w->index - 1);
    if (w->length == 1 && w->kind == kWordPunctuation && t.positions[static_cast<std::size_t>(w->first)].cls == kClassHyphen &&
        before != nullptr && before->first == k.start) {
      w = FinderWordAt(*g, w->index + 1);
      if (w == nullptr) return 0;
      q = w->first;
    }
  }
  if (w == nullptr || w->index + 1 > words) return 0;
  if (!collect) {
    const WordAlternative* next = FinderWordAt(*g, w->index + 1);
    const bool punctuationNext = w->index + 2 < words && next != nullptr && next->length == 1 && next->kind == kWordPunctuation;
    const bool profile = input.preDirectionals.count != 0 ||
                         (input.postDirectionals.count != 0 && input.postDirectionalAlternativeCount == 0 &&
                          (input.statistics.textSeen == 0 || w->index + 1 < words));
    collect = (!punctuationNext && profile) || (next != nullptr && next->kind == kWordDigits &&
                                                w->kind == kWordLetters && w->lexiconCount == 1);
  }
  int s = q;
  if (collect && CollectAlternativeMatches(z, q, *g, input) > 0) {
    const MatchSlot& slot = StreetWorkspace().matchSlots.preDirectional[0];
    s = q + slot.length;
    if ((slot.flags & kSlotOwnWordFlag) == 0) {
      const WordAlternative* moved = WordTests().PositionInUse(s) ? t.AlternativeAt(s) : nullptr;
      if (moved == nullptr) return 0;
      if (moved->index == g->wordCount - 1 && moved->length == 1) {
        s = moved->first;
      } else {
        if (moved->index < w->index) return 0;
        ++s;
      }
      w = moved;
    }
  }
  if (lookupOptions.Get(Option::kWideningRules) != 0 &&
      Engine().Street().StreetCandidates().CheckStreetStart(*w, *g, numberSide, s, z.searchEntry.keyIndex - k.lengthChange)) {
    input.MarkNumberMissing();
    return 0;
  }
  int e = FinderSpanEnd(*g);
  if (s > e && !t.IsLastGroup(g)) {
    const std::ptrdiff_t index = g - t.groups.data();
    if (index + 1 < kMaxWordGroups) {
      g = &t.groups[static_cast<std::size_t>(index + 1)];
      if (g->wordCount <= 0) return 0;
      e = FinderSpanEnd(*g);
    }
  }
  e = TextNumberEnd(s, e, *g, input);
  if (!WordTests().PositionInUse(s)) return 0;
  const WordAlternative* w0 = t.AlternativeAt(s);
  if (w0 == nullptr) return 0;
  const int last = TextNumberLast(*w0, s, g->wordCount, numberSide, input);
  const int d = e - last;
  if (d + 1 <= 0) return 0;
  const int h = t.groups[static_cast<std::size_t>(startGroup)].wordCount;
  if (w0->index == h - 1 && w0->kind == kWordLetters && ReadNumberWord(*w0, input) == 1) {
    input.textStartWord = d + 1;
    return 1;
  }
  const int around = CopyTextNumberAround(*w0, h, d, input);
  if (around >= 0) return around;
  return CopyTextHouseNumber(e, d + 1, input);
}

// The number's first position e without a directional or unit designator
// (and its unit number) written in front of it.
int HouseNumberStage::TextNumberEnd(int s, int e, const ::WordGroup& g, StreetSearchInput& input) {
  const InputTextTable& t = TextTable();
  if (input.preDirectionalAlternativeCount != 0 || Afbuf().puerto_rico != 0) return e;
  if (!WordTests().PositionInUse(e) || !WordTests().PositionInUse(s)) return e;
  const WordAlternative* y = t.AlternativeAt(e);
  if (y == nullptr || y == t.AlternativeAt(s)) return e;
  if (Afbuf().line_class == kUnitLineClassA || Afbuf().line_class == kUnitLineClassB) {
    if (CollectDirectionalMatchesAt(e - y->length + 1, g, input) > 0) e -= y->length;
    return e;
  }
  const StreetSpanState& unit = StreetWorkspace().spanState;
  if (y->first != unit.designatorStart) return e;
  e -= y->length + 1;
  const WordAlternative* before = FinderWordAt(g, y->index - 1);
  if (before != nullptr && before->first == unit.streetStart) e -= before->length + 1;
  return e;
}

// The number's last position: before a fraction written after it.
int HouseNumberStage::TextNumberLast(const WordAlternative& w0, int s, int n, bool numberSide,
                                     StreetSearchInput& input) {
  const InputTextTable& t = TextTable();
  const ::WordGroup& g = *t.GroupAt(w0.first);
  const WordAlternative* w1 = FinderWordAt(g, w0.index + 1);
  const WordAlternative* w2 = FinderWordAt(g, w0.index + 2);
  const auto classAt = [&](int q) {
    return WordTests().PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  if (WordTests().IsFractionWord(w0, s, n - 1)) {
    input.fractionMark = s + 2;
    return s + 4;
  }
  if (IsSplitFractionAt(w0, n) && w2 != nullptr) {
    input.fractionMark = w2->first;
    return w2->first;
  }
  const bool thirdWord = n - w0.index == 3 && w1 != nullptr && w2 != nullptr && w2->kind == kWordDigits;
  if (thirdWord && w0.length == 1 && w0.kind == kWordDigits && w1->length == 2 && w1->kind == 2 &&
      classAt(w1->first) == kClassSlash && classAt(w1->first + 1) == kClassDigit &&
      WordTests().CanReadTwoOrFour(w0.first) && WordTests().CanReadOneToThree(w1->first + 1)) {
    input.fractionMark = w1->first + 1;
    return w1->first + 1;
  }
  if (thirdWord && w0.length == 2 && w0.kind == 2 && classAt(w0.first) == kClassDigit &&
      classAt(w0.first + 1) == kClassSlash && w1->length == 1 && w1->kind == kWordDigits &&
      WordTests().CanReadTwoOrFour(w0.first) && WordTests().CanReadOneToThree(w1->first)) {
    input.fractionMark = w1->first;
    return w1->first;
  }
  if (numberSide && Afbuf().puerto_rico != 0 && WordTests().PositionInUse(s - 1) && t.CanReadAs(s - 1, 'C', true))
    return s - 1;
  return s;
}

// The number with words in front of it: when they run over more than 10
// positions, after two letter words the first form, and after a number
// word led by a private-mailbox word (PMB 7 123) the number word alone; at
// any length, after a number word led by a code-9 word, the first form.
// -1 when none applies.
int HouseNumberStage::CopyTextNumberAround(const WordAlternative& x, int h, int d, StreetSearchInput& input) {
  const ::WordGroup& g = *TextTable().GroupAt(x.first);
  const WordAlternative* x1 = FinderWordAt(g, x.index + 1);
  const WordAlternative* x2 = FinderWordAt(g, x.index + 2);
  const auto firstForm = [&]() {
    const int u = input.readings.empty() ? 0 : input.readings[0].digitCount;
    return CopyTextHouseNumber(input.firstFormPosition + u - 1, u, input);
  };
  const bool numberThenCode = h - x.index == 3 && x1 != nullptr && x1->kind == kWordDigits && x2 != nullptr;
  if (d > kMostTextPositions) {
    if (h - x.index - 1 > 2 && x1 != nullptr && x1->kind == kWordLetters && x1->length > 2 && x2 != nullptr &&
        x2->kind == kWordLetters && input.formCount == 1) {
      return firstForm();
    }
    if (numberThenCode && x2->HasLexiconCode(Lexicon(), kMailboxCode, 1) != 0) {
      return CopyTextHouseNumber(x.first + x.length - 1, x.length, input);
    }
  }
  if (numberThenCode && x2->HasLexiconCode(Lexicon(), kHalfCode, 1) != 0) return firstForm();
  return -1;
}
