// The street name rebuilt from the words of the street line: the walk
// leftwards from the word after the unit (or from the match start) that
// skips the suffix, the last line's words, code-9 words and the primary
// number, and stops at a number or a predirectional once the name began.
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/parsed_input_words.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kRebuildNothingMatched = 0;
constexpr int kRebuildShortLine = 3;

bool RebuildLineInUse(const InputTextTable& t, int line) {
  return line >= 0 && line < t.groupCount && line < kMaxWordGroups && t.AlternativeCount(line) > 0;
}

// The street line when the match left none: the AFBUF's street line, the
// line above the city, or line 1 of a block of two lines or more. A city on
// the block's first line has no line above it: no street line then.
void ChooseRebuildLine(const InputTextTable& t, const AFBUF& af, StreetMatchWorkspace& ws) {
  if (af.streetLinePosition >= 1 && af.streetLinePosition < t.positionCount) {
    ws.wordGroup = t.WordAt(af.streetLinePosition);
    ws.startPosition = af.streetLinePosition;
  } else if (af.city_position > 0 && af.city_position < t.positionCount) {
    const int above = t.WordAt(af.city_position) + 1;
    if (!RebuildLineInUse(t, above)) return;
    ws.wordGroup = above;
    ws.startPosition = t.GroupStart(above);
  }
  if (ws.wordGroup < 0 && t.groupCount >= 2) {
    ws.wordGroup = 1;
    ws.startPosition = t.GroupStart(1);
  }
}

// The word the walk starts at.
const WordAlternative& RebuildStartWord(const InputTextTable& t, const StreetMatchWorkspace& ws,
                                        const WordAlternative& w1, int n) {
  const std::int32_t u = ws.spanState.designatorStart;
  const std::int32_t a = ws.alternateUnitPosition;
  if ((u != 0 && u != w1.first) || (u == w1.first && n < kRebuildShortLine)) return t.StepWord(t.WordCovering(u), 1);
  if (a != 0 && a != w1.first) return t.StepWord(t.WordCovering(a), 1);
  if (a == w1.first && n <= 2) return t.StepWord(t.WordCovering(a), 1);
  const WordAlternative& start = t.WordCovering(ws.startPosition);
  // A private mailbox after the street (the mailbox word with its number)
  // is no part of the name: the walk starts left of the mailbox word.
  if (ws.mailboxLength > 0 && start.length > 0 && start.first <= ws.mailboxStart &&
      ws.mailboxStart < t.positionCount && t.WordAt(ws.mailboxStart) == t.WordAt(start.first)) {
    return t.StepWord(t.WordCovering(ws.mailboxStart), 1);
  }
  return start;
}

bool IsRebuildMixedKind(int kind) { return kind == 6 || kind == 8 || kind == 9; }

bool OnLineOf(const InputTextTable& t, int line, int p) {
  return p >= 0 && p < t.positionCount && t.WordAt(p) == line;
}

// A word of the last line (the found state, marked word, city) when
// nothing matched.
bool IsLastLineWord(const InputTextTable& t, const AFBUF& af, int line) {
  return (af.stateSearch.status == 0 && OnLineOf(t, line, af.state_position)) ||
         (af.markedFlag != 0 && OnLineOf(t, line, af.markedPosition)) ||
         (af.cityMark != -1 && OnLineOf(t, line, af.city_position));
}

}  // namespace

std::string ZIP5::RebuildStreetName() {
  const InputTextTable& t = *textTable_;
  StreetMatchWorkspace& ws = *streetWorkspace_;
  const LookupResult& r = *lookupContext.currentResult;
  const std::int32_t type = ParsedRecordType(r);
  bool restart = false;
  if (type == kRebuildNothingMatched && bfbuf_->BestLineFormat() == 0 && bfbuf_->BestLine() != -1 &&
      bfbuf_->BestLine() != ws.wordGroup) {
    ws.wordGroup = bfbuf_->BestLine();
    restart = true;
  }
  if (ws.wordGroup < 0) ChooseRebuildLine(t, *afbuf_, ws);
  if (!RebuildLineInUse(t, ws.wordGroup)) return {};
  const int line = ws.wordGroup;
  const int n = t.AlternativeCount(line);
  const WordAlternative& w1 = *t.LastAlternative(line);
  if (restart) ws.startPosition = t.GroupStart(line);
  const std::string reference(FixedText(r.streetName));
  bool built = false;
  bool suffixSeen = false;
  std::string name;
  for (const WordAlternative* x = &RebuildStartWord(t, ws, w1, n); x->length > 0; x = &t.StepWord(*x, 1)) {
    if (!OnLineOf(t, line, x->first) || (x->index == w1.index && type != kRebuildNothingMatched)) break;
    const std::string text = ParsedWordText(t, *x);
    bool ordinary = true;
    if (HasDirectionalEntry(*x)) {
      if (built) {
        if (predirectionalLength == 0) {
          predirectionalPosition = x->first;
          predirectionalLength = x->length;
        }
        break;
      }
      ordinary = x->first != predirectionalPosition && suffixPosition != 0 && suffixPosition < x->first;
    }
    if (ordinary && reference.find(text) == std::string::npos && !built && !suffixSeen &&
        ParsedWordHasCode(lexicon_, *x, kParsedSuffixCode)) {
      suffixSeen = true;
      if (suffixLength == 0) {
        suffixPosition = x->first;
        suffixLength = x->length;
      }
      ordinary = false;
    }
    if (ordinary) {
      suffixLength = 0;
      const bool skipped = (type == kRebuildNothingMatched && IsLastLineWord(t, *afbuf_, line)) ||
                           ParsedWordHasCode(lexicon_, *x, kParsedCodeNine);
      if (!skipped && x->kind == kWordDigits && built) break;
      const bool primaryCandidate = (streetNameStart == 0 && x->index == w1.index && IsRebuildMixedKind(x->kind)) ||
                                    (streetNameStart != 0 && x->kind != 6);
      const bool isPrimary = !skipped && x->kind != kWordDigits && primaryCandidate && [&] {
        const std::string number = ParsedPrimaryNumberCopy();
        return !number.empty() && number == text;
      }();
      if (!skipped && x->kind != kWordDigits && !isPrimary) {
        if (!built) {
          streetNameStart = x->first;
          streetNameLength = 0;
        }
        name = built ? text + " " + name : text;
        streetNameLength += x->length;
        built = true;
      }
    }
    if (x->index == w1.index) break;
  }
  return name;
}
