// The line-format candidates of the delivery lines in the order the second
// control step tries them, and what each format asks of it.
#include <algorithm>
#include <array>
#include <cstdint>

#include "control/line_designator_analyzer.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/candidates/street_candidate_matcher.h"
#include "support/fixed_text.h"

namespace {

constexpr int kFcMostFormatCandidates = 20;
constexpr int kFcStreetFormat = 0;
constexpr int kFcNoteBoxLineFormat = 1;
constexpr int kFcPoBoxFormat = 2;
constexpr int kFcRouteFormat = 3;
constexpr int kFcDesignatorFormat = 4;
constexpr int kFcStreetNameFormat = 6;
constexpr int kFcDeliveryWordFormat = 8;
constexpr int kFcOtherStreetFormat = 9;
constexpr int kFcMilitaryFormat = 10;
constexpr int kFcJoinedFormat = 14;
constexpr int kFcWorkTextFormat = 15;
constexpr int kFcPoBoxKind = 1;
constexpr int kFcStreetKind = 2;
constexpr int kFcRouteKind = 4;
constexpr int kFcMilitaryKind = 8;
constexpr int kFcBoxPrefixHistory = 0x80;
constexpr int kFcSuffixClass = 0;
constexpr int kFcBoxKeywordClass = 4;
constexpr int kFcWorkTextClass = 19;
constexpr int kFcLongestWorkText = 7;

bool IsStreetFormatFc(int format) { return format == kFcStreetFormat || format == kFcOtherStreetFormat; }

bool LineInTableFc(const InputTextTable& t, int line) {
  return line >= 0 && line < t.groupCount && line < kMaxWordGroups;
}

int FirstClassFc(const WordAlternative& w, const LexiconEntryList& list) {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count) return -1;
  const LexiconEntry& e = list.entries[static_cast<std::size_t>(w.lexiconFirst)];
  return e.code == nullptr ? -1 : e.code->cls;
}

}  // namespace

// Writes {format, score, line, mark} entries from the line of the street start plus skip onwards,
// in line order and within a line in its stored order, and returns their number. The array needs
// room for 20. A street start outside the table gives 0 and leaves the array untouched.
int ZIP5::CollectFormatCandidates(IntQuad* candidates, int skip) {
  const InputTextTable& table = TextTable();
  const AFBUF& a = Afbuf();
  if (a.street_start < 0 || a.street_start >= table.positionCount) return 0;
  const int start = table.WordAt(a.street_start) + skip;
  int n = 0;
  for (int line = std::max(start, 0); line < std::min(table.groupCount, kMaxWordGroups); ++line) {
    const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
    const int formats = std::clamp(g.formatCount, 0, static_cast<int>(g.formats.size()));
    for (int f = 0; f < formats && n < kFcMostFormatCandidates; ++f)
      candidates[n++] = {g.formats[static_cast<std::size_t>(f)][0], g.formats[static_cast<std::size_t>(f)][1], line, 0};
  }
  // The rest decides whether the first two candidates change places. Both must be format 0, the
  // start line must have exactly two words of at most five positions, not both of class 0, and the
  // second score must exceed 11: scores 30 and 12 are exchanged, 30 and 11 stay.
  if (a.puerto_rico != 0 || n < 2 || candidates[1][1] <= 11 || !LineInTableFc(table, start)) return n;
  const ::WordGroup& first = table.groups[static_cast<std::size_t>(start)];
  if (first.wordCount != 2 || candidates[0][0] != kFcStreetFormat || candidates[1][0] != kFcStreetFormat) return n;
  const WordAlternative& w0 = first.words[0];
  const WordAlternative& w1 = first.words[1];
  if (w0.length > 5 || w1.length > 5) return n;
  const LexiconEntryList& list = Lexicon();
  if (w0.HasLexiconCode(list, kFcSuffixClass, 0) != 0 && w1.HasLexiconCode(list, kFcSuffixClass, 0) != 0) return n;
  std::swap(candidates[0], candidates[1]);
  return n;
}

// The candidates stay where they are: order receives the indices in the sequence to try, and a
// street candidate that loses against the reference gets 1 as its fourth value. Work-text
// candidates are handled on the spot, so the call also writes to the current result.
void ZIP5::OrderFormatCandidates(IntQuad* candidates, int* order, int count) {
  // The highest score of each line over all formats, so a street reading can be outdone here by a
  // PO Box reading of its line.
  std::array<int, kMaxWordGroups> highest{};
  highest.fill(-1);
  for (int i = 0; i < count; ++i) {
    candidates[i][3] = 0;
    const int line = candidates[i][2];
    if (line >= 0 && line < kMaxWordGroups)
      highest[static_cast<std::size_t>(line)] = std::max(highest[static_cast<std::size_t>(line)], candidates[i][1]);
  }
  for (int i = 0; i < count; ++i) order[i] = i;
  const LineDesignatorAnalyzer& designators = LineDesignators();
  bool haveReference = false;
  int referenceScore = 0;
  int referenceLine = -1;
  for (int i = 0; i < count; ++i) {
    IntQuad& c = candidates[i];
    const int format = c[0];
    if (i > 0 && (format == kFcStreetFormat || format == kFcPoBoxFormat || format == kFcOtherStreetFormat) &&
        designators.found != 0 && candidates[i - 1][0] == kFcDeliveryWordFormat && candidates[i - 1][2] == c[2]) {
      order[i - 1] = i;
      order[i] = i - 1;
    }
    if (i == 0 && count > 1 && designators.secondPassMatched != 0 && candidates[0][2] != candidates[1][2]) {
      order[0] = 1;
      order[1] = 0;
    }
    // A route reading followed by a street reading of the same line gives way to it, unless a PO
    // Box comes third. The count is tested first so that candidates[2] is not read when only two
    // exist.
    if (i == 1 && candidates[1][0] == kFcStreetFormat && candidates[0][0] == kFcRouteFormat &&
        (count < 3 || candidates[2][0] != kFcPoBoxFormat) && candidates[0][2] == candidates[1][2]) {
      order[0] = 1;
      order[1] = 0;
    }
    if (IsStreetFormatFc(format)) {
      if (!haveReference) {
        haveReference = true;
        referenceScore = c[1];
        referenceLine = c[2];
      } else if (c[1] < referenceScore) {
        // The first street candidate is the reference. A later one with a lower score is marked,
        // except a format 0 right behind a format 14 or 9: that one becomes the new reference, and
        // those after it are measured against the lower score.
        if (i > 0 && format == kFcStreetFormat &&
            (candidates[i - 1][0] == kFcJoinedFormat || candidates[i - 1][0] == kFcOtherStreetFormat)) {
          referenceScore = c[1];
          referenceLine = c[2];
        } else {
          c[3] = 1;
        }
      } else {
        const int line = c[2];
        const bool highestOfLine = line >= 0 && line < kMaxWordGroups && c[1] == highest[static_cast<std::size_t>(line)];
        if (!highestOfLine || line > referenceLine + 1 || (c[1] == referenceScore && line == referenceLine)) c[3] = 1;
      }
    } else if (format == kFcPoBoxFormat) {
      // A PO Box right behind a street candidate changes places with it when it lies on the
      // reference line and scores no less: against a reference of 18, a PO Box of 18 moves up and
      // one of 17 does not.
      if (i > 0 && haveReference && referenceScore <= c[1] && referenceLine == c[2] &&
          IsStreetFormatFc(candidates[i - 1][0])) {
        std::swap(order[i - 1], order[i]);
      }
    } else if (format == kFcWorkTextFormat) {
      TakeWorkTextOfLine(c[2]);
    }
  }
}

// Each word with a class 19 entry has its text in the word one index lower, which is why the scan
// starts at word 1 and a one-word line gives nothing. The scan does not stop at a find, so the
// last one leaves its text in the result.
void ZIP5::TakeWorkTextOfLine(int line) {
  const InputTextTable& table = TextTable();
  if (!LineInTableFc(table, line) || lookupContext.currentResult == nullptr) return;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
  const int n = std::min(g.wordCount, kMaxGroupWords);
  if (n <= 1) return;
  const LexiconEntryList& list = Lexicon();
  LookupResult& r = *lookupContext.currentResult;
  const WordAlternative* previous = nullptr;
  for (int xi = 1; xi < n; ++xi) {
    const WordAlternative& x = g.words[static_cast<std::size_t>(xi)];
    if (x.length <= 2 || x.lexiconCount <= 0) continue;
    for (int k = 0; k < x.lexiconCount; ++k) {
      const int index = x.lexiconFirst + k;
      if (index < 0 || index >= list.count) break;
      const LexiconEntry& e = list.entries[static_cast<std::size_t>(index)];
      if (e.code == nullptr || e.code->cls != kFcWorkTextClass) continue;
      const WordAlternative* t = &g.words[static_cast<std::size_t>(xi - 1)];
      // A neighbour whose last position reads ';' is replaced by the text word of the previous
      // find; without one the entry is skipped.
      if (table.CharacterAt(t->LastPosition(), 0, false) == ';') t = previous;
      if (t == nullptr) continue;
      previous = t;
      int start = t->first;
      int length = t->length;
      const WordAlternative& w0 = g.words[0];
      // A word 0 of letters or digits without entries is joined to a text in word 1, separator
      // included. Lengths 3 and 2 give 3 + 1 + 2 = 6, within the limit of 7; lengths 4 and 3 give
      // 8, and that span is not decoded.
      if (t->index == 1 && w0.lexiconCount == 0 && (w0.kind == kWordLetters || w0.kind == kWordDigits)) {
        length += 1 + w0.length;
        start = w0.first;
      }
      // The decoding may look two codes past the text for a spelled hyphen.
      const int packed = start >= 0 && start < table.positionCount
                             ? table.positions[static_cast<std::size_t>(start)].packedIndex
                             : -1;
      if (length > kFcLongestWorkText || packed < 0 || packed + length + 2 >= kInputTextSize) {
        r.SetWorkText("", line);
      } else {
        r.SetDecodedText(table.PackedTextAt(start), length, line);
      }
      r.workLineCount = n > 3 ? 2 : 1;
      r.workPosition = x.first;
      if (r.workText[0] != '\0' && e.code->subclass == 'N') r.ReverseWorkText();
      // The mailbox word and the text after it are where the extraneous text
      // later looks for the private mailbox; the work text itself is reused
      // by later steps, so the scan keeps a copy of its own.
      r.pmbScanPosition = x.first;
      SetFixedText(r.pmbScanText, FixedText(r.workText));
    }
  }
}

// Answers 3 when a kind is to be searched, and only then changes kind and history. Formats handled
// here or unknown to the switch, 9 and 14 among them, answer 1; general delivery passes on its own
// answer, 0 once the line is settled.
int ZIP5::FormatToControlKind(int format, int& kind, int& history, int line, int position) {
  BFBUF& b = Bfbuf();
  switch (format) {
    case kFcStreetFormat:
      kind = kFcStreetKind;
      break;
    case kFcNoteBoxLineFormat:
      if (b.po_box_line < 0) b.po_box_line = line;
      return 1;
    case kFcPoBoxFormat:
      kind = kFcPoBoxKind;
      break;
    case kFcRouteFormat:
      kind = kFcRouteKind;
      break;
    case kFcDesignatorFormat:
      CandidateMatcher().LocateDesignatorSpan(position);
      return 1;
    case kFcStreetNameFormat:
      CandidateMatcher().LocateStreetNameSpan(position);
      return 1;
    case kFcDeliveryWordFormat:
      return ProcessGeneralDelivery(line);
    case kFcMilitaryFormat:
      kind = kFcMilitaryKind;
      break;
    default:
      return 1;
  }
  // Only the most recent kinds are read: the oldest are shifted out instead
  // of overflowing the word once more than three kinds were tried.
  const std::uint32_t shifted = static_cast<std::uint32_t>(history) << 8;
  // The newest kind stands in the lowest byte, and 0x80 lies above the kind bits 1 to 8. From an
  // empty history a street gives 0x02, a PO Box after it 0x0281, and a route after that 0x028184.
  history = static_cast<int>(shifted + static_cast<std::uint32_t>(kind) +
                             (format == kFcPoBoxFormat || format == kFcRouteFormat ? kFcBoxPrefixHistory : 0));
  return 3;
}

int ZIP5::LineHasClass4Word(int line) {
  const InputTextTable& table = TextTable();
  if (!LineInTableFc(table, line)) return 0;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
  for (int i = 0; i < std::min(g.wordCount, kMaxGroupWords); ++i) {
    if (FirstClassFc(g.words[static_cast<std::size_t>(i)], Lexicon()) == kFcBoxKeywordClass) return 1;
  }
  return 0;
}

// Judges a line by its highest-indexed word: 1 when that word holds enough digits, 2 when it does
// not or the line has no words. A line's only word, or a last word of one position, gives 1
// without being read.
int ZIP5::DecideLineMemo(int line) {
  const InputTextTable& table = TextTable();
  if (!LineInTableFc(table, line)) return 2;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
  const int n = std::min(g.wordCount, kMaxGroupWords);
  if (n <= 0) return 2;
  const WordAlternative& w = g.words[static_cast<std::size_t>(n - 1)];
  if (n == 1 || w.length == 1) return 1;
  int run = 0;
  int longest = 0;
  int letters = 0;
  for (int k = 0; k < w.length; ++k) {
    const int p = w.first + k;
    if (p < 0 || p >= table.positionCount) break;
    const int cls = table.positions[static_cast<std::size_t>(p)].cls;
    run = cls == kClassDigit || cls == kClassMixedReadings || cls == kClassDigitReadings ? run + 1 : 0;
    longest = std::max(longest, run);
    if (cls == kClassLetter) ++letters;
  }
  // The test grows stricter with length: up to three positions need one digit, four need two in a
  // row, and five or more also allow at most two letters. So 12A34 gives 1, while A1B2C fails on
  // its short runs and ABC12 on its three letters.
  if (w.length <= 3) return longest == 0 ? 2 : 1;
  if (w.length == 4) return longest < 2 ? 2 : 1;
  return longest < 2 || letters > 2 ? 2 : 1;
}
