// The second control step: the line-format candidates of the delivery
// lines are tried kind by kind until one matches; a PO Box line left for
// later, the input text's own ZIP Code and a street match of the first
// delivery line are the fall-backs; the finishing of the kind closes it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "control/address_component_builder.h"
#include "control/five_digit_text.h"
#include "control/last_line/last_line_stage.h"
#include "control/line_designator_analyzer.h"
#include "control/line_kind/military_line_search.h"
#include "control/line_kind/second_control_step.h"
#include "database/access/box_entries.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_span_match_table.h"
#include "support/fixed_text.h"

namespace {

// Sizes both the candidate and the order array of the walk. CollectFormatCandidates gets a bare
// pointer without a length, so whatever it writes has to fit in this many entries.
constexpr int kScsMostFormatCandidates = 20;
constexpr int kScsStreetFormat = 0;
constexpr int kScsPoBoxFormat = 2;
constexpr int kScsRouteFormat = 3;
constexpr int kScsDeliveryWordFormat = 8;
constexpr int kScsOtherStreetFormat = 9;
constexpr int kScsMilitaryFormat = 10;
constexpr int kScsFormatThirteen = 13;
// Kinds are a different number space from the formats above: 2 is PO Box as a format but street as
// a kind. Both are plain ints, so a mix-up compiles; FormatToControlKind is the step that turns
// one into the other.
constexpr int kScsPoBoxKind = 1;
constexpr int kScsStreetKind = 2;
constexpr int kScsRouteKind = 4;
constexpr int kScsMilitaryKind = 8;
// A bit of the walk's history. While it is set, the walk is left as soon as a kind has been tried,
// whatever the outcome, and DecideAfterLeavingWalk does not take the plain-match path even when
// that outcome was 0.
constexpr int kScsBoxPrefixHistory = 0x80;
constexpr int kScsLowPoBoxScore = 24;
constexpr int kScsFewPositionsBeforeBox = 4;
constexpr int kScsBoxWordClass = 3;
constexpr int kScsDesignatorClass = 5;
constexpr std::int32_t kScsNoDeliveryLineYet = 51;
constexpr std::int32_t kScsDefaultAddon = 1;
constexpr std::int32_t kScsDefaultPoint = 99;
constexpr std::int32_t kScsDefaultRecordType = 32;
constexpr int kScsMilitaryZipKind = 2;

// Both upper limits are needed: groupCount says which lines are in use, kMaxWordGroups bounds the
// group array that callers index right after this check.
bool OnLineScs(const InputTextTable& t, int line) { return line >= 0 && line < t.groupCount && line < kMaxWordGroups; }

// Answers 0 for a line not in use, so a caller that takes the larger of this and street_start
// simply falls back on street_start.
int LineStartScs(const InputTextTable& t, int line) { return OnLineScs(t, line) ? t.GroupStart(line) : 0; }

// Answers -1 for a position outside the text. OnLineScs refuses that value, so callers can pass
// the answer on without a check of its own.
int LineOfScs(const InputTextTable& t, int p) { return p >= 0 && p < t.positionCount ? t.WordAt(p) : -1; }

void CopyZipOnFileScs(BFBUF& b, const AFBUF& a) { b.match.words2[4] = a.zip_on_file; }

bool HasFormatScs(const InputTextTable& t, int line, int format) {
  if (!OnLineScs(t, line)) return false;
  const ::WordGroup& g = t.groups[static_cast<std::size_t>(line)];
  for (int f = 0; f < std::clamp(g.formatCount, 0, static_cast<int>(g.formats.size())); ++f)
    if (g.formats[static_cast<std::size_t>(f)][0] == format) return true;
  return false;
}

// Gives null for an index outside the list and also for an entry without a code, so callers may
// read e->code once the pointer is not null.
const LexiconEntry* EntryAtScs(const LexiconEntryList& list, int index) {
  if (index < 0 || index >= list.count) return nullptr;
  const LexiconEntry& e = list.entries[static_cast<std::size_t>(index)];
  return e.code != nullptr ? &e : nullptr;
}

// Whether the PO Box word of the line has fewer than four positions of its
// line before it in reading order.
bool BoxWordNearLineStartScs(const InputTextTable& t, const LexiconEntryList& list, int line) {
  const ::WordGroup& g = t.groups[static_cast<std::size_t>(line)];
  // A line ends where the next one starts; the last line in use ends one short of positionCount.
  // Positions run against reading order, so what lies between a word and this end is printed
  // before it.
  const int end = OnLineScs(t, line + 1) ? t.GroupStart(line + 1) : t.positionCount - 1;
  for (int i = 0; i < std::min(g.wordCount, kMaxGroupWords); ++i) {
    const WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    const LexiconEntry* first = EntryAtScs(list, w.lexiconFirst);
    for (int k = 0; first != nullptr && k < w.lexiconCount; ++k) {
      const LexiconEntry* e = EntryAtScs(list, w.lexiconFirst + k);
      // Looks just at the leading entries that score no lower than the word's first one; the first
      // weaker entry ends the search in this word.
      if (e == nullptr || e->score < first->score) break;
      if (e->code->cls != kScsBoxWordClass) continue;
      // The first PO Box entry found decides for the whole line. With an end of 12, a word at 9 of
      // length 2 has 12 - 9 - 2 = 1 position before it and counts as near; at 5 it has 5 and does
      // not.
      return end - w.first - e->length < kScsFewPositionsBeforeBox;
    }
  }
  return false;
}

// The first delivery line is plainly a street line beside an earlier one.
bool FirstLineLooksLikeStreetScs(const InputTextTable& t, const LexiconEntryList& list, int g) {
  if (!OnLineScs(t, g)) return false;
  const ::WordGroup& group = t.groups[static_cast<std::size_t>(g)];
  // At least two words are required, and a count above kMaxGroupWords is refused because the count
  // is used as an index into the words below.
  if (group.wordCount <= 1 || group.wordCount > kMaxGroupWords) return false;
  const WordAlternative& w = group.words[static_cast<std::size_t>(group.wordCount - 1)];
  if (w.kind == kWordUnrecognised || w.kind == kWordPunctuation) return false;
  for (const int cls : {2, 11, 14})
    if (w.HasLexiconCode(list, cls, 1) != 0) return false;
  return true;
}

// The block held a second address line of the other kind beside the one
// tried first: the result is a dual address, and the line the answer does
// not use is kept as its other address line (line g is input line g).
void NoteDualAddressScs(LookupResult& r, const vqm::LookupData* data, int unusedLine) {
  // The flag is set even when there is no lookup data; the other address line is then left as it
  // was.
  r.dualAddress = 1;
  if (data != nullptr) SetFixedText(r.alternateLine, data->lines.LineText(unusedLine));
}

// Answers -1 for text of any length but five, so a nine-digit text is not cut down to its first
// five digits.
std::int32_t FiveDigitTextScs(const char* text) {
  if (std::strlen(text) != 5) return -1;
  return FiveDigitNumber(text);
}

}  // namespace

// What the candidate walk keeps between its steps.
struct ControlWalk {
  // Each candidate is format, score, line and a skip mark; a mark other than 0 keeps it from being
  // tried. The best entry below has the same layout.
  std::array<IntQuad, kScsMostFormatCandidates> candidates{};
  // Walk order to candidate index: candidates[order[0]] is tried first. Code that holds a walk
  // position must go through this array.
  std::array<int, kScsMostFormatCandidates> order{};
  // Answer of DecideLineMemo for each line: 0 not asked yet, 1 usable, 2 rejected.
  std::array<int, kMaxWordGroups> memo{};
  int count = 0;
  IntQuad best = BFBUF::kNoBest;
  int streetLine = -1;
  // Position and line of the last candidate that got past FormatToControlKind without finishing
  // the step, including one then skipped or put off. The steps after the walk start from them.
  int lastPosition = 0;
  int lastLine = -1;
  int history = 0;
  int kind = 0;
  // Starts as not matched, so a walk without candidates reaches FinishAfterWalk as a failed one.
  int r = 1;
  int g = 0;
  vqm::LookupData* data = nullptr;
};

// Resets the match state, settles the first delivery line, then takes one of three roads: closed
// at once, the military kind alone, or the candidate walk. Each road ends in one finishing, so a
// new early return after the resets needs its own FinishControlKind call.
void SecondControlStep::b_control_processor(vqm::LookupData* data) {
  if (in_.lookup.currentResult == nullptr) return;
  const StepTimer::Scope timer(in_.lookup.stepTimer, "b_control_processor");
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  InputTextTable& table = TextTable();
  r.ResetMatchPart();
  BinaryWorkspace().ChosenCandidate().Reset();
  in_.secondarySeen = 0;
  b.match.zip = r.assignedCodes.zip;
  r.controlStep = 0;
  // A termination code set by an earlier step is kept; the default fills in just for 0.
  if (r.terminationCode == 0) r.terminationCode = kScsNoDeliveryLineYet;
  b.best[1] = 0;
  ControlWalk walk;
  walk.data = data;
  const int s = a.street_start;
  int g = LineOfScs(table, s);
  if (s == 0 && table.groupCount > 1 &&
      ((a.zip_present != 0 && s < a.zip_position) || (a.city_word_flag != 0 && s < a.state_position))) {
    g = LineOfScs(table, a.zip_position) + 1;
    if (OnLineScs(table, g)) a.street_start = table.GroupStart(g);
  }
  walk.g = g;
  if ((g < 1 && table.positionCount <= s + 6) || g > 5 || !OnLineScs(table, g)) {
    in_.lookup.lacsConversionKind = 0;
    FinishControlKind(0);
    return;
  }
  // Has to run before the walk, which reads the designator's found mark and position to choose
  // where a street search starts.
  NoteSecondaryDesignators(g);
  StreetWorkspace().ResetForLookup();
  CandidateMatcher().ClearCandidates();
  CandidateMatcher().ClearSpanCopy();
  BinaryWorkspace().Reset();
  WordSpanTable().Reset();
  // The street walk's status is this lookup's own: one left by an earlier
  // lookup would decide between two records of equal rank.
  BinaryWorkspace().status = 0;
  if (a.military_zip != 0) {
    const StepTimer::Scope military(in_.lookup.stepTimer, "ProcessApoFpo");
    int h = LineOfScs(table, a.street_start);
    if (h <= 0) h = 1;
    const int position = std::max(a.street_start, LineStartScs(table, h));
    int streetLine = h;
    if (ProcessControlKind(kScsMilitaryKind, h, position, streetLine) == 0) CopyZipOnFileScs(Bfbuf(), Afbuf());
    in_.lookup.lacsConversionKind = kScsMilitaryKind;
    FinishControlKind(kScsMilitaryKind);
    return;
  }
  walk.count = CollectFormatCandidates(walk.candidates.data(), 0);
  if (walk.count > 0) OrderFormatCandidates(walk.candidates.data(), walk.order.data(), walk.count);
  // Three outcomes: kWalkFinished means the step is already closed and must not be finished again,
  // 0 or more is the walk position of the candidate that ended the walk, and -1 means the walk ran
  // out or was stopped, which leaves the fall-backs.
  const int left = WalkFormatCandidates(walk);
  if (left == kWalkFinished) return;
  if (left >= 0) {
    DecideAfterLeavingWalk(walk, left);
    return;
  }
  FinishAfterWalk(walk);
}

void SecondControlStep::NoteSecondaryDesignators(int g) {
  LineDesignatorAnalyzer& designators = LineDesignators();
  const InputTextTable& table = TextTable();
  designators.AnalyzeLine(g);
  if (designators.HasMixedFormats(g)) in_.secondarySeen = 1;
  if (designators.found != 0 && designators.position > 0 && designators.position < table.positionCount) {
    const InputPosition& at = table.positions[static_cast<std::size_t>(designators.position)];
    const ::WordGroup& group = table.groups[static_cast<std::size_t>(at.group)];
    const int index = at.word;
    // The index must be above 1 because the two words below it are both read. A designator at word
    // 2 with a class 5 word at 1 and digits at 0 sets the mark.
    if (index > 1 && index < group.wordCount &&
        group.words[static_cast<std::size_t>(index - 1)].HasLexiconCode(Lexicon(), kScsDesignatorClass, 1) != 0 &&
        group.words[static_cast<std::size_t>(index - 2)].kind == kWordDigits) {
      in_.secondarySeen = 1;
    }
  }
  if (designators.found == 0) {
    designators.AnalyzeSecondLine(g);
    if (designators.secondPassMatched != 0) in_.secondarySeen = 1;
  }
}

int SecondControlStep::WalkFormatCandidates(ControlWalk& walk) {
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  const InputTextTable& table = TextTable();
  const LineDesignatorAnalyzer& designators = LineDesignators();
  int minLine = walk.count > 0 ? walk.candidates[0][2] : 0;
  for (int i = 0; i < walk.count; ++i) {
    IntQuad& c = walk.candidates[static_cast<std::size_t>(walk.order[static_cast<std::size_t>(i)])];
    const int line = c[2];
    // A street candidate on a line numbered above the lowest one reached so far must first pass
    // DecideLineMemo. The first candidate in the order is exempt.
    if (i > 0 && (c[0] == kScsStreetFormat || c[0] == kScsOtherStreetFormat) && line > minLine) {
      if (line < 0 || line >= kMaxWordGroups) {
        c[3] = 1;
        continue;
      }
      int& memo = walk.memo[static_cast<std::size_t>(line)];
      // The answer is kept for the line, so several street candidates on one line share one
      // decision.
      if (memo == 0) memo = DecideLineMemo(line);
      if (memo == 2) {
        c[3] = 1;
        continue;
      }
    }
    // Comes before the skip test, so a candidate marked to be skipped still lowers the limit for
    // later street candidates.
    minLine = std::min(minLine, line);
    if (c[3] != 0) continue;
    // A further PO Box line is worth a try only if it beats the best one: against a best score of
    // 20, another 20 is passed over and 21 is tried.
    if (i > 0 && c[0] == kScsPoBoxFormat && walk.best[0] == kScsPoBoxFormat && walk.best[1] >= c[1]) continue;
    // Format 9 is handled as a plain street from here on, so a forced format of 0 admits it too.
    const int f = c[0] == kScsOtherStreetFormat ? kScsStreetFormat : c[0];
    const bool bestFormat = f == 0 || f == 1 || f == kScsPoBoxFormat || f == kScsRouteFormat || f == kScsDeliveryWordFormat ||
                            f == kScsFormatThirteen;
    if (bestFormat && c[1] > walk.best[1]) {
      walk.best = {f, c[1], line, 0};
      b.best = walk.best;
    } else if (f == kScsStreetFormat && c[1] < walk.best[1] && line > walk.streetLine) {
      walk.best = {kScsStreetFormat, c[1], line, 0};
      b.best = walk.best;
      walk.streetLine = line;
    }
    // Stands after the update of the best entry, so a candidate the forced format rules out can
    // still become the best without being tried. -1 means no format is forced.
    if (b.forced_format != -1 && b.forced_format != f) continue;
    if ((f == kScsStreetFormat || f == kScsMilitaryFormat) && walk.streetLine == -1) walk.streetLine = line;
    // A street search starts at the designator when one was found, other formats at the line
    // start, and neither before street_start. With line start 8, designator 11 and street_start 5,
    // the street starts at 11 and a PO Box at 8.
    const int from = f == kScsStreetFormat && designators.found != 0 ? designators.position : LineStartScs(table, line);
    const int position = std::max(a.street_start, from);
    int r = FormatToControlKind(f, walk.kind, walk.history, line, position);
    if (r == 0) {
      FinishGeneralDeliveryLine(f, walk.kind);
      return kWalkFinished;
    }
    walk.lastPosition = position;
    walk.lastLine = line;
    walk.r = r;
    if (r == 1) continue;
    if (r == 2) return -1;
    if (walk.kind == kScsPoBoxKind && f == kScsPoBoxFormat) {
      const bool atOnce = LineHasClass4Word(line) != 0 && BoxWordNearLineStartScs(table, Lexicon(), line);
      // A box line scoring under 24 is put off so that the other candidates go first; 23 waits, 24
      // is tried now. A class 4 word together with a box word near the line start lifts that
      // limit. A later line put off replaces the one noted before.
      if (!atOnce && c[1] < kScsLowPoBoxScore) {
        b.po_box_line = line;
        continue;
      }
    }
    b.retried = 0;
    r = ProcessControlKind(walk.kind, line, position, walk.streetLine);
    walk.r = r;
    // A match ends the walk just when no format is forced. Under a forced format the walk goes on
    // after a 0, and the outcome stays in walk.r for FinishAfterWalk unless a later candidate
    // replaces it.
    if ((walk.history & kScsBoxPrefixHistory) != 0 || r < 0 || r == 2 || (r == 0 && b.forced_format == -1)) return i;
    if (r == 1 || r == 3) walk.r = RetryWithInputTextZip(walk.kind, line, position, walk.streetLine, r);
  }
  return -1;
}

void SecondControlStep::FinishGeneralDeliveryLine(int format, int kind) {
  LookupResult& r = *in_.lookup.currentResult;
  MatchRecord& m = Bfbuf().match;
  // Other formats that finish the step are closed without these defaults. An add-on the match
  // already has is kept too; otherwise the match and the result get the same values, so the two
  // agree.
  if (format == kScsDeliveryWordFormat) {
    CopyZipOnFileScs(Bfbuf(), Afbuf());
    if (m.addon == 0) {
      m.addon = kScsDefaultAddon;
      m.delivery_point = kScsDefaultPoint;
      r.assignedCodes.zip4 = kScsDefaultAddon;
      r.assignedCodes.Normalize();
      r.addonLow = r.addonHigh = kScsDefaultAddon;
      r.SetDeliveryPoint(kScsDefaultPoint);
      r.deliveryPointCheck = kScsDefaultPoint;
      r.zip4Assigned = 1;
      r.recordTypeCode = kScsDefaultRecordType;
    }
  }
  in_.lookup.lacsConversionKind = kind;
  FinishControlKind(kind);
}

// Tries the same kind once more with the ZIP Code read from barcode_digits. Any condition that
// fails returns the first try's outcome r unchanged, before anything has been altered.
int SecondControlStep::RetryWithInputTextZip(int kind, int line, int position, int& streetLine, int r) {
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  if (a.city_match_flag_b == 0 || (a.city_match_flag_a == 0 && a.city_search_hit != 0)) return r;
  const std::int32_t z = FiveDigitTextScs(a.barcode_digits);
  // The same ZIP Code would repeat the search that just failed, so it is turned down along with
  // text that is not a five-digit number.
  if (z < 0 || z == a.zip || z >= 100000) return r;
  if (in_.lastLine.ClassifyZip(z) == kScsMilitaryZipKind) return r;
  const std::int32_t city = AmsDatabase::ResolveZipCityArgs(-1, -1, z);
  // z / 100 is the three-digit prefix, 123 for 12345. It must have exactly one entry, since the
  // state is read from entry 0 below and several entries would leave it open.
  if (city == -1 || AmsDatabase::GetScfInfoCount(z / 100) != 1) return r;
  const std::int32_t state = AmsDatabase::GetScfInfoByte(AmsDatabase::GetScfInfoOffset(z / 100), 0);
  if (state < 0) return r;
  // City, retry mark and retry ZIP Code are all set before the second try, so they are in place
  // while the kind is processed.
  a.city.Init(city, state);
  b.retried = 1;
  b.retry_zip = z;
  const int again = ProcessControlKind(kind, line, position, streetLine);
  if (again == 0) a.zip_kind = 1;
  return again;
}

// A word of the line has among its first three entries an unflagged route
// number word (class 6) with a value above 0.
bool SecondControlStep::LineHasRouteNumberWord(int line) {
  const InputTextTable& table = TextTable();
  if (!OnLineScs(table, line)) return false;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
  for (int i = 0; i < std::min(g.wordCount, kMaxGroupWords); ++i)
    if (militaryLine_.Code6Value(g.words[static_cast<std::size_t>(i)]) > 0) return true;
  return false;
}

// Takes the fall-backs in a fixed order: the PO Box line put off, a street try on the first
// delivery line, then the nine-digit path. Each later one looks at what the earlier ones left in
// the walk.
void SecondControlStep::FinishAfterWalk(ControlWalk& walk) {
  LookupResult& r = *in_.lookup.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  const InputTextTable& table = TextTable();
  const int p = b.po_box_line;
  if (p > 0) {
    // A rural-route format on the following line takes precedence, and the route kind is tried in
    // place of the box. A route number word on the box line itself makes the box count as not
    // matched without a search.
    if (OnLineScs(table, p + 1) && HasFormatScs(table, p + 1, kScsRouteFormat)) {
      walk.r = ProcessControlKind(kScsRouteKind, walk.lastLine, walk.lastPosition, walk.streetLine);
    } else if (LineHasRouteNumberWord(p)) {
      walk.r = 1;
    } else {
      walk.kind = kScsPoBoxKind;
      walk.r = ProcessControlKind(kScsPoBoxKind, p, walk.lastPosition, walk.streetLine);
    }
    if (walk.r == 0) CopyZipOnFileScs(Bfbuf(), Afbuf());
  }
  const int g = walk.g;
  const bool noStreetYet = walk.streetLine == -1 &&
                           ((g < walk.best[2] && walk.best[1] < 7) || walk.count == 0 || walk.best[2] < 0);
  const bool streetAbove = walk.streetLine >= 0 && g < walk.streetLine && FirstLineLooksLikeStreetScs(table, Lexicon(), g);
  if (noStreetYet || streetAbove) {
    // ProcessControlKind takes the street line by reference; the copy keeps this try from changing
    // walk.streetLine.
    int scratch = g;
    walk.r = ProcessControlKind(kScsStreetKind, g, LineStartScs(table, g), scratch);
    if (walk.r == 0) {
      walk.kind = kScsStreetKind;
      CopyZipOnFileScs(Bfbuf(), Afbuf());
    }
  }
  in_.lookup.lacsConversionKind = walk.kind;
  // Asks for outcome 1 exactly, so a 3 (no candidate ZIP Code) does not come here. The digits must
  // number nine or more, with a single add-on read.
  if (lookupOptions.Get(Option::kNineDigitRules) != 0 && walk.r == 1 && a.addon_read != 0 && a.addon_count == 1 &&
      std::strlen(a.barcode_digits) > 8 && a.zip_kind == 3) {
    in_.lookup.nineDigitHandled = ComponentBuilder().NineDigitZipProcessor(a.zip_position, 1) ? 1 : 0;
    if (in_.lookup.nineDigitHandled != 0) {
      // The nine-digit answer is complete: the control kind's finishing
      // would put the ZIP-only defaults over its add-on and delivery point.
      in_.completeNineDigitZip(walk.data);
      return;
    }
    // Reached when the nine-digit path declined; its two marks are cleared before the ordinary
    // finishing.
    r.nineDigit.ordinalSuffixFlag = 0;
    r.nineDigit.joinedWordFlag = 0;
  }
  FinishControlKind(walk.kind);
}

// Weighs the candidate that ended the walk against the second one in the order, since one block
// may hold both a street and a PO Box. The second is consulted just when the first ended the walk.
// The kind that wins goes into walk.kind before the single finishing call.
void SecondControlStep::DecideAfterLeavingWalk(ControlWalk& walk, int i) {
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  const InputTextTable& table = TextTable();
  const LineDesignatorAnalyzer& designators = LineDesignators();
  const IntQuad& c = walk.candidates[static_cast<std::size_t>(walk.order[static_cast<std::size_t>(i)])];
  const int f = c[0] == kScsOtherStreetFormat ? kScsStreetFormat : c[0];
  const int line = c[2];
  const int position = walk.lastPosition;
  const bool first = i == 0;
  const IntQuad* c2 =
      walk.count > 1 ? &walk.candidates[static_cast<std::size_t>(walk.order[1])] : nullptr;
  const bool left0 = walk.r == 0 && (walk.history & kScsBoxPrefixHistory) == 0;
  if (left0) {
    if (f == kScsStreetFormat && first && c2 != nullptr && (*c2)[0] == kScsPoBoxFormat) {
      // Starts as not matched, so the street match stands when neither box try below applies.
      int box = 1;
      std::int32_t onFile = 0;
      const bool boxData = BoxEntries::GetPoBoxZipIndexEntry(a.zip, &onFile, nullptr, nullptr, nullptr, nullptr) !=
                               nullptr &&
                           onFile != 0;
      // Both are on one line: the box is tried against a street match only if the match is in
      // another ZIP Code than the input's or its grade is under 12, and the ZIP Code has box data.
      // The box candidate must score 18 or more.
      if ((*c2)[2] == line && (*c2)[1] > 17 && a.zip_present != 0 && a.zip != 0 &&
          (a.zip != m.zip || m.candidate.grade < 12) && boxData) {
        b.po_box_first = 1;
        box = ProcessControlKind(kScsPoBoxKind, line, position, walk.streetLine);
      } else if ((*c2)[2] > line && (*c2)[1] > 17 && m.count_a < 80) {
        box = ProcessControlKind(kScsPoBoxKind, (*c2)[2], LineStartScs(table, (*c2)[2]), walk.streetLine);
        // The line kept as the other address is the loser's: the street line when the box matched,
        // the box line when it did not.
        NoteDualAddressScs(*in_.lookup.currentResult, walk.data, box == 0 ? line : (*c2)[2]);
      }
      if (box == 0) {
        walk.kind = kScsPoBoxKind;
        in_.lookup.currentResult->ReleaseSharedLists();
      }
    }
    CopyZipOnFileScs(Bfbuf(), Afbuf());
    in_.lookup.lacsConversionKind = walk.kind;
    FinishControlKind(walk.kind);
    return;
  }
  if (f == kScsPoBoxFormat && first && walk.count >= 2) {
    const int f2 = (*c2)[0];
    // Format 9 counts as a street here only with a designator found, unlike in the walk, where it
    // is folded into format 0 without that condition.
    const bool streetSecond = f2 == kScsStreetFormat || (f2 == kScsOtherStreetFormat && designators.found != 0);
    if (streetSecond) {
      const bool puertoRicoLow = lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && a.puerto_rico != 0;
      // How strong the street must be depends on what supports it: 18 without a designator,
      // lowered to 6 for Puerto Rico under the option, and 12 with one, where the search also
      // starts at the designator. A street on a later line needs 18 again.
      if (designators.found == 0 && (*c2)[2] == line && (*c2)[1] >= (puertoRicoLow ? 6 : 18)) {
        if (ProcessControlKind(kScsStreetKind, line, position, walk.streetLine) == 0) walk.kind = kScsStreetKind;
      } else if (designators.found != 0 && (*c2)[2] == line && (*c2)[1] >= 12) {
        if (ProcessControlKind(kScsStreetKind, line, designators.position, walk.streetLine) == 0) walk.kind = kScsStreetKind;
      } else if ((*c2)[2] > line && (*c2)[1] > 17 && m.count_a < 80) {
        const bool street =
            ProcessControlKind(kScsStreetKind, (*c2)[2], LineStartScs(table, (*c2)[2]), walk.streetLine) == 0;
        NoteDualAddressScs(*in_.lookup.currentResult, walk.data, street ? line : (*c2)[2]);
        if (street) {
          CopyZipOnFileScs(Bfbuf(), Afbuf());
          walk.kind = kScsStreetKind;
        }
      }
    }
  } else if (f == kScsStreetFormat && first && designators.unitFound != 0) {
    // Searches from the line start rather than from the walk's position, which may be the
    // designator's and so lie past the start of the line.
    if (ProcessControlKind(kScsPoBoxKind, line, LineStartScs(table, line), walk.streetLine) == 0) {
      in_.lookup.currentResult->ReleaseSharedLists();
      walk.kind = kScsPoBoxKind;
    }
  } else if (walk.r == 2 && OnLineScs(table, line + 1) && table.groups[static_cast<std::size_t>(line + 1)].formatCount == 1) {
    // After a stop, the next line gets one street try if it has a single format. The copy leaves
    // walk.streetLine alone, and the kind changes only on a match.
    int scratch = line + 1;
    if (ProcessControlKind(kScsStreetKind, line + 1, LineStartScs(table, line + 1), scratch) == 0) walk.kind = kScsStreetKind;
  }
  in_.lookup.lacsConversionKind = walk.kind;
  FinishControlKind(walk.kind);
}
