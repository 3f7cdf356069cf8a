// The street name of the parsed input: a fixed form for PO Box and route
// addresses, the text of the street-name span, or a name rebuilt from the
// words of the street line (which sets the spans it finds).
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/parsed_input_words.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kNothingMatched = 0;
constexpr std::int32_t kRuralRouteMatch = 36;
constexpr std::int32_t kPoBoxMatch = 48;
constexpr std::int32_t kStreetNamePoBoxAddress = 1;
constexpr std::int32_t kStreetAddress = 2;
constexpr std::int32_t kStreetNameRouteAddress = 4;
constexpr std::int32_t kHighwayContract = 12;
constexpr std::int32_t kRebuildOutcome = 108;
constexpr int kFractionKind = 2;
constexpr int kPunctuationRunKind = 3;
constexpr int kShortWord = 3;
// Three positions: the blank before the box number, and the two the
// extent counts beyond the keyword.
constexpr int kBoxNumberGap = 3;

bool IsLineInUse(const InputTextTable& t, int line) { return line >= 0 && line < t.groupCount && line < kMaxWordGroups; }

// The name inside the street-name word q: the word without the digits it
// begins with.
int InnerNameEnd(const InputTextTable& t, int s, const WordAlternative& q) {
  int digits = 0;
  for (int p = s + q.length - 1; digits < q.length && p >= 0 && p < t.positionCount && t.IsDigitAt(p); --p) ++digits;
  return s - 1 + q.length - digits;
}

// The end of the name when the span reaches the word r left of q.
int EndReachingLeftWord(ZIP5& engine, int s, const WordAlternative& q, const WordAlternative& r) {
  const bool fraction = r.kind == kFractionKind && engine.IsFractionAt(r.first);
  const bool longDirectional = r.length > kShortWord && r.kind == kWordLetters && engine.HasDirectionalEntry(r);
  return fraction || longDirectional ? s - 1 + q.length : q.length + r.length + s;
}

// The street name of the span S, L: the end found from the word q at S and
// the word r left of it.
std::string StreetNameFromSpan(ZIP5& engine) {
  const InputTextTable& t = engine.TextTable();
  const LookupResult& res = *engine.lookupContext.currentResult;
  const StreetMatchWorkspace& ws = engine.StreetWorkspace();
  const int s = engine.streetNameStart;
  const int l = engine.streetNameLength;
  const WordAlternative& q = t.WordCovering(s);
  const WordAlternative& r = t.StepWord(q, 1);
  const bool digitAfterSpan = s + l >= 0 && s + l < t.positionCount && t.IsDigitAt(s + l);
  int end = 0;
  if (engine.suffixPosition < q.first && q.length > l && !(q.first == s && digitAfterSpan)) {
    end = InnerNameEnd(t, s, q);
  } else {
    const int e = s + l - 1;
    if (r.length > 0 && (e == r.first || e == r.first + 1)) {
      end = EndReachingLeftWord(engine, s, q, r);
    } else {
      end = e;
      const bool plainLongWord = r.kind == kWordLetters && !engine.HasDirectionalEntry(r) &&
                                 !engine.IsSpelledDirectional(r) && r.length > kShortWord;
      if (ParsedRecordType(res) == kNothingMatched && res.recordKind == kStreetAddress && r.length > 0 &&
          e < r.first && plainLongWord && IsLineInUse(t, ws.wordGroup) && t.AlternativeCount(ws.wordGroup) > 0) {
        const int joined = q.length + r.length + s;
        if (joined < t.LastAlternativeStart(ws.wordGroup)) end = joined;
      }
    }
  }
  return t.PlainText(s, end);
}

// With several street-name candidates and no suffix: the chosen
// candidate's word, with the word left of it when it is a number or a
// punctuation run before a suffix word.
std::string StreetNameFromChosenWord(ZIP5& engine) {
  const InputTextTable& t = engine.TextTable();
  const int p = engine.StreetWorkspace().chosen.word->first;
  const WordAlternative& q = t.WordCovering(p);
  const WordAlternative& left = t.StepWord(q, 1);
  const bool takesLeft = q.kind == kWordDigits || (q.kind == kPunctuationRunKind &&
                                                   ParsedWordHasCode(engine.LexiconList(), left, kParsedSuffixCode));
  const int end = takesLeft ? p + q.length + left.length : p + q.length - 1;
  engine.streetNameStart = p;
  engine.streetNameLength = end - p + 1;
  return t.PlainText(p, end);
}

}  // namespace

std::string ZIP5::ParsedStreetName(vqm::LookupData* /*data*/) {
  const LookupResult& r = *lookupContext.currentResult;
  const std::int32_t type = ParsedRecordType(r);
  std::string text;
  if (type == kNothingMatched && r.recordKind == kStreetNamePoBoxAddress) return "PO BOX";
  if (type == kNothingMatched && r.recordKind == kStreetNameRouteAddress) {
    return binaryWorkspace_->currentRecord.routeKind == kHighwayContract ? "HC" : "RR";
  }
  if (type == kRuralRouteMatch) return {};
  if (type == kPoBoxMatch) {
    const InputTextTable& t = *textTable_;
    const int line = r.nineDigit.poBoxLine;
    if (IsLineInUse(t, line) && t.AlternativeCount(line) >= 2) {
      const ::WordGroup& g = *t.WordGroup(line);
      const int from = g.words[1].first;
      text = t.PlainText(from, from + t.GroupLength(line) - g.words[0].length - kBoxNumberGap);
    }
  } else if (type == kNothingMatched && streetWorkspace_->stepResult == kRebuildOutcome) {
    streetNameStart = 0;
    text = RebuildStreetName();
  } else if (streetNameStart <= 0 || streetNameLength <= 0 || suffixPosition >= streetNameStart) {
    streetNameStart = 0;
    text = RebuildStreetName();
  } else if (type == kNothingMatched && streetWorkspace_->entryCount > 1 && suffixPosition == 0 &&
             streetWorkspace_->chosen.word != nullptr) {
    text = StreetNameFromChosenWord(*this);
  } else {
    text = StreetNameFromSpan(*this);
  }
  if (!text.empty() && text.front() == ' ') {
    text.erase(0, 1);
    --streetNameLength;
  }
  return text;
}
