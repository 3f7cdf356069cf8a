// The yes/no tests the street-name match evaluation asks of the directory
// name under test, the current match and the words of the street line.
#include "street/search/street_name_rule_tests.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_word_readings.h"

namespace {

// The most positions a class count looks at.
constexpr int kMostCountedPositions = 32;

// The two codes tell kinds of lexicon entry apart, while the kRuleClass numbers are values carried
// by a suffix entry. The value 1 occurs in both groups with different meanings, so the constants
// cannot be interchanged.
constexpr int kRuleSuffixCode = 0;
constexpr int kRuleDirectionalCode = 1;
constexpr int kRuleClassAvenue = 1;
constexpr int kRuleClassCourt = 18;
constexpr int kRuleClassHighway = 53;
constexpr int kRuleClassRoad = 98;
constexpr int kRuleClassStreet = 108;
constexpr int kRuleClassAlley = 141;
constexpr int kRuleClassSuffix157 = 157;
constexpr int kRuleClass159 = 159;
constexpr int kRuleKindEarlyMix = 6;
constexpr int kRuleKindLateMix = 9;
constexpr int kLongCourtWord = 8;

// These are compared for equality with everything before the last blank of the name, so each
// spelling needs its own entry.
const std::array<const char*, 5> kCountyPrefixes = {"COUNTY RD", "COUNTY ROAD", "C R", "COUNTY HIGHWAY",
                                                    "COUNTY HIGHWY"};

// Without a blank, find returns npos and substr then yields the whole text, so a one-word name is
// its own first word.
std::string FirstNameWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// The text after the last blank; the whole text without one.
std::string LastNameWord(const std::string& name) {
  const std::size_t blank = name.rfind(' ');
  return blank == std::string::npos ? name : name.substr(blank + 1);
}

bool RuleValueIsOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// A positive k steps towards the beginning of the street line and a negative k towards its end,
// since word indexes count from the right.
const WordAlternative& StreetNameRuleTests::WordBeside(const WordAlternative& w, int k) const {
  return in_.words.Table().StepWord(w, k);
}

// This asks for the value of a suffix entry, whereas FirstEntryClass takes whatever entry comes
// first. The two can differ for a word with several lexicon entries.
int StreetNameWordReadings::SuffixClassOf(const WordAlternative& w) const {
  return w.LexiconEntryValue(lexicon_, kRuleSuffixCode, 1, 6);
}

int StreetNameWordReadings::FirstEntryClass(const WordAlternative& w) const {
  // A word without entries, an index outside the lexicon and an entry without a code all give -1,
  // so callers can compare the result with a class directly.
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= lexicon_.count) return -1;
  const LexiconEntry& e = lexicon_.entries[static_cast<std::size_t>(w.lexiconFirst)];
  return e.code == nullptr ? -1 : e.code->value;
}

bool StreetNameWordReadings::WordReads(const WordAlternative& w, const std::string& text, bool wildcard) const {
  const InputTextTable& t = words_.Table();
  if (w.length <= 0 || w.first < 0 || w.LastPosition() >= t.positionCount) return false;
  // Lengths must agree before any character is compared, so a word does not read as a mere part of
  // itself: NO can match only a word of two positions.
  if (static_cast<int>(text.size()) != w.length) return false;
  return t.MatchWordBackwards(w.first, text.c_str(), wildcard, 0);
}

// A one-word name gives false even if it equals the text. The helper LastNameWord, in contrast,
// returns the whole name in that case.
bool StreetNameRuleTests::LastNameWordIs(const std::string& text) const {
  const std::size_t blank = in_.directoryName.directoryNameText.rfind(' ');
  return blank != std::string::npos && in_.directoryName.directoryNameText.substr(blank + 1) == text;
}

bool StreetNameRuleTests::LastLetterAgrees(int p) const {
  if (in_.directoryName.directoryNameText.empty() || p < 0 || p >= in_.words.Table().positionCount) return false;
  const char ch = in_.words.Table().CharacterAt(p, 0, false);
  const char z = in_.directoryName.directoryNameText.back();
  // The order of the arguments matters: a letter from the input goes first, while any other input
  // character goes second behind the letter of the name. Keep both calls when changing this test.
  if (std::isalpha(static_cast<unsigned char>(ch)) != 0) return IsOcrSubstitutionPair(ch, z);
  return IsOcrSubstitutionPair(z, ch);
}

namespace {

// Whether one of the readings at p is the code.
bool ReadingsHoldCode(const InputTextTable& t, int p, int code) {
  if (p < 0 || p >= t.positionCount) return false;
  int k = t.positions[static_cast<std::size_t>(p)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return false;
  const std::uint8_t first = t.packedText[static_cast<std::size_t>(k)];
  // A byte that does not open a group, or that opens and closes it at once, is the sole reading
  // here. The low six bits hold the code and the upper bits the group marks.
  if ((first & kReadingOpens) == 0 || (first & kReadingCloses) != 0) return (first & 0x3F) == code;
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t byte = t.packedText[static_cast<std::size_t>(k)];
    // The code is compared before the closing mark is looked at, so the last reading of the group
    // counts too. A group of codes 5, 9 and 12, with the closing mark on 12, holds all three.
    if ((byte & 0x3F) == code) return true;
    if ((byte & kReadingCloses) != 0) break;
  }
  return false;
}

}  // namespace

bool StreetNameRuleTests::ScoreMarginTest(int percent, int threshold, int n, int d) const {
  const DirectoryMatch* m = in_.streetWorkspace.currentMatch;
  if (m == nullptr) return false;
  const int length = MatchLength(*m);
  // Clamping keeps the index count - 1 below inside the code array, whatever length is recorded; a
  // count of zero is turned away before it is used.
  const int count =
      std::clamp<int>(in_.directoryName.directoryNameLength, 0, DirectoryNameComparison::kDirectoryNameCodes);
  if (count == 0 || n < length || length != count || percent < threshold || MatchIsExact(*m) || length > 32) {
    return false;
  }
  // Here d is a text position, not a score. The test holds when no reading at that position equals
  // the last stored code of the name, although match and name have the same length.
  return !ReadingsHoldCode(in_.words.Table(), d,
                           in_.directoryName.directoryNameCodes[static_cast<std::size_t>(count - 1)]);
}

// The index is written only when the function returns true and is otherwise left alone, so callers
// start it at 0. Despite the function's name, it receives the offset of the first blank, which is
// 6 for COUNTY ROAD 12.
bool StreetNameRuleTests::CountRouteWords(const WordAlternative& w, int& index, int mode) const {
  const std::size_t firstBlank = in_.directoryName.directoryNameText.find(' ');
  if (firstBlank == std::string::npos || w.length <= 0) return false;
  const std::string last = LastNameWord(in_.directoryName.directoryNameText);
  bool holds = false;
  if (mode == 0) {
    holds = in_.wordReadings.WordReads(w, last, true);
  } else {
    const std::string text = in_.words.Table().PlainTextWithFloor(w.first, w.LastPosition());
    // Mode 1 serves a number written together with its route word: from the text HWY12 the part
    // starting at the first digit, 12, must equal the last word of the name exactly.
    const std::size_t digit = text.find_first_of("0123456789");
    holds = digit != std::string::npos && text.substr(digit) == last;
  }
  if (holds) index = static_cast<int>(firstBlank);
  return holds;
}

bool StreetNameRuleTests::WordsBeforeName(const WordAlternative& w, const ::WordGroup& g, const StreetNameCandidate& k,
                                          int a) const {
  const int p = k.start + a;
  if (p < 0 || p >= in_.words.Table().positionCount) return false;
  const WordAlternative& q = *in_.words.Table().AlternativeAt(p);
  // The word found past the span must lie further left than w, and at least one more word must
  // follow it in that direction.
  if (w.index >= q.index || g.wordCount - q.index <= 1) return false;
  if (in_.directoryName.directoryNameText.find(' ') == std::string::npos) return false;
  return in_.wordReadings.WordReads(q, FirstNameWord(in_.directoryName.directoryNameText), false);
}

// True is the answer for each case the test does not cover, including a position outside the text.
// False comes solely from the final reading, when a one-letter word fails to match a one-letter
// first word of the name.
bool StreetNameRuleTests::WordSpanFits(const WordAlternative& w, const ::WordGroup& g, const StreetNameCandidate& k,
                                       int a) const {
  const InputTextTable& t = in_.words.Table();
  const int p = k.start + a;
  if (p < 0 || p >= t.positionCount) return true;
  const WordAlternative* q = t.AlternativeAt(p);
  // Punctuation is stepped over only if another word still lies beyond the one stepped to.
  // Otherwise the punctuation word itself goes into the following tests.
  if (q->kind == kWordPunctuation && q->index + 1 < g.wordCount - 1) {
    q = &g.words[static_cast<std::size_t>(q->index + 1)];
  }
  if (g.wordCount - w.index <= 1 || q->length != 1 || w.index >= q->index || g.wordCount - q->index <= 1) return true;
  if (in_.directoryName.directoryNameText.find(' ') == std::string::npos) return true;
  const std::string first = FirstNameWord(in_.directoryName.directoryNameText);
  if (first.size() != 1) return true;
  const bool compass = first == "E" || first == "N" || first == "S" || first == "W";
  // A recognised word is compared only when it can read as a compass letter and the name starts
  // with one. For N MAIN, a letter S past the span therefore leads to false.
  if (q->kind != kWordUnrecognised && (!t.CanReadAsCompassLetter(q->first) || !compass)) return true;
  return in_.wordReadings.WordReads(*q, first, false);
}

// Names that do not start with one of the prefixes agree automatically. For COUNTY ROAD 12 the
// prefix part is COUNTY ROAD and the remainder 12 must be read at p.
bool StreetNameRuleTests::CountyRoadNumberAgrees(int p, const std::array<const char*, 5>& prefixes) const {
  const std::string& name = in_.directoryName.directoryNameText;
  const std::size_t blank = name.rfind(' ');
  if (name.empty() || blank == std::string::npos || blank == 0) return true;
  const std::string before = name.substr(0, blank);
  if (std::none_of(prefixes.begin(), prefixes.end(), [&](const char* x) { return before == x; })) return true;
  const InputTextTable& t = in_.words.Table();
  // From here on the name is known to carry a listed prefix, so a position outside the text counts
  // as disagreement, not as a case that does not apply.
  if (p < 0 || p >= t.positionCount) return false;
  const std::string r = name.substr(blank + 1);
  const WordAlternative& x = *t.AlternativeAt(p);
  if (t.MatchWordBackwards(p, r.c_str(), true, 0)) return true;
  int trailing = 0;
  // If the plain comparison fails, the number may still agree once a directional letter attached
  // to it is left out. That applies to the two mixed word kinds only.
  if ((x.kind != kRuleKindLateMix && x.kind != kRuleKindEarlyMix) || !x.TrailingDirectionLength(t, trailing) ||
      in_.lexicon.count == 0) {
    return false;
  }
  if (x.kind == kRuleKindEarlyMix) return t.MatchWordBackwards(p, r.c_str(), true, -trailing);
  // A late-mix word is compared from beyond its directional part, so that shifted start needs a
  // range check of its own. The early-mix comparison starts at p, which was checked above.
  if (p + trailing >= t.positionCount) return false;
  return t.MatchWordBackwards(p + trailing, r.c_str(), true, -trailing);
}

// True means the candidate is to be turned down, the reverse of CountyRoadNumberAgrees. The rest
// of the test keeps the names NE and ORNE from matching an input word ONE.
bool StreetNameRuleTests::IsRejectedCountyRoadOrOne(const WordAlternative& x, int p) const {
  if (!CountyRoadNumberAgrees(p, kCountyPrefixes)) return true;
  if (!in_.directoryName.DirectoryNameIs("NE") && !in_.directoryName.DirectoryNameIs("ORNE")) return false;
  const InputTextTable& t = in_.words.Table();
  if (x.length != 3 || x.kind != kWordLetters || x.first < 0 || x.first + 2 >= t.positionCount) return false;
  // The letters of ONE are tested from its end, E first, because the text positions run from right
  // to left.
  return t.CanReadAs(x.first, 'E', true) && t.CanReadAs(x.first + 1, 'N', true) && t.CanReadAs(x.first + 2, 'O', true);
}

bool StreetNameRuleTests::AcceptWeakMatch(const WordAlternative& w, int length, int flags, std::int32_t matchZip,
                                          const StreetNameCandidate& k) const {
  const AFBUF& a = in_.afbuf;
  const ::WordGroup* group = in_.streetWorkspace.group;
  // These are necessary conditions, and failing any one gives false: a long span, no street
  // analysis mark, bit 4 clear, a word group, and below that a zip in the input equal to the one
  // of the match.
  if (length < 11 || in_.streetAnalysisByte != 0 || (flags & 4) != 0 || group == nullptr) return false;
  if (a.puerto_rico != 0 || a.zip_present == 0 || a.zip != matchZip) return false;
  int index = 0;
  // The first word of the name must stand right past the span, while w must not read as the last
  // word of the name. The index is required by the call but not used.
  if (!WordsBeforeName(w, *group, k, length) || CountRouteWords(w, index, 0)) return false;
  const std::size_t blank = in_.directoryName.directoryNameText.rfind(' ');
  if (blank == std::string::npos) return false;
  const std::string last = in_.directoryName.directoryNameText.substr(blank + 1);
  // What precedes the last word, blank included, must be more than three longer than that word.
  // MARTIN LUTHER KING gives 14 against 7 and passes, while MILL ROAD gives 5 against 7 and fails.
  return in_.directoryName.directoryNameText.size() - last.size() > last.size() + 3 && last != "II";
}

bool StreetNameRuleTests::StrongEvidence(const WordAlternative& q, bool change, std::int32_t matchZip,
                                         std::int32_t inputZip, int flags, int length, int start, int percent,
                                         int threshold) const {
  const InputTextTable& t = in_.words.Table();
  if (start < 0 || start >= t.positionCount) return false;
  const ::WordGroup& g = *t.GroupAt(start);
  int v = q.length;
  // The span must be the word itself, or the word and its left neighbour with one separator, such
  // as 4 + 5 + 1 = 10. The neighbour must be letters and needs another word beyond it.
  if (length != v) {
    const WordAlternative& next = WordBeside(q, 1);
    if (q.index + 2 >= g.wordCount || next.kind != kWordLetters || v == 2 || length != v + next.length + 1) {
      return false;
    }
    int index = 0;
    // If the word does not read as the last word of the name, a two-word span has to earn its
    // place: no profile-nine rules, a total length of at least 8, and no highway or road word as
    // neighbour.
    if (!CountRouteWords(q, index, 0)) {
      if (lookupOptions.Get(Option::kProfileNineRules) != 0 || v < 3) return false;
      if (length < 8 || RuleValueIsOneOf(in_.wordReadings.SuffixClassOf(next), {kRuleClassHighway, kRuleClassRoad}))
        return false;
    }
    // From here v equals the span length again, and it also fixes the far end of the span used in
    // the last line.
    v = next.length + q.length + 1;
  }
  const AFBUF& a = in_.afbuf;
  if (!change || in_.streetAnalysisByte != 0 || a.zip_present == 0 || (flags & 4) != 0 || a.puerto_rico != 0)
    return false;
  // A match from another zip can still be strong, but only when the lookup does not cover several
  // zips and the profile-nine rules are off.
  if (matchZip != inputZip &&
      (in_.streetWorkspace.severalZips != 0 || lookupOptions.Get(Option::kProfileNineRules) != 0)) {
    return false;
  }
  // A set flag byte is enough by itself. Without it, ScoreMarginTest must fail, which also happens
  // when its own preconditions are not met.
  return t.WordFlagByte(t.WordAt(start)) != 0 || !ScoreMarginTest(percent, threshold, v, q.first + v - 1);
}

// True means rejection. The words are reached from the right, so for an input CALLE LUNA NORTE
// with w at NORTE, the neighbour is LUNA and the word two steps away is CALLE.
bool StreetNameRuleTests::AreaWordRejects(const WordAlternative& w) const {
  const ::WordGroup* group = in_.streetWorkspace.group;
  if (in_.afbuf.puerto_rico == 0 || group == nullptr || group->wordCount < 4) return false;
  if (!in_.wordReadings.WordReads(WordBeside(w, 2), "CALLE", true)) return false;
  const std::size_t at = in_.directoryName.directoryNameText.find("CALLE");
  const WordAlternative& next = WordBeside(w, 1);
  if (at == std::string::npos || (next.kind != 0 && next.kind != 2)) return false;
  // This is the index just after CALLE. For the name CALLE LUNA NORTE it is 5, the next blank is
  // at 10, and the text cut out is LUNA, 4 characters from index 6. A name ending right after that
  // word has no such blank and is not rejected.
  const std::size_t after = at + 5;
  if (in_.directoryName.directoryNameText.size() < after + 3) return false;
  const std::size_t end = in_.directoryName.directoryNameText.find(' ', after + 1);
  if (end == std::string::npos) return false;
  return !in_.wordReadings.WordReads(next, in_.directoryName.directoryNameText.substr(after + 1, end - after - 1),
                                     true);
}

// The return value says whether the finding applies. The weak argument is set to 1 on some of the
// true results and is not cleared on the others, so the caller must initialise it.
bool StreetNameRuleTests::CheckNameSpan(const WordAlternative& w, int length, int flags, int score, int maxScore,
                                        int& weak, int delta) const {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= in_.lexicon.count) return false;
  const LexiconEntry& e = in_.lexicon.entries[static_cast<std::size_t>(w.lexiconFirst)];
  if (e.code == nullptr || e.code->cls != kRuleSuffixCode) return false;
  const int cls = e.code->value;
  const WordAlternative& next = WordBeside(w, 1);
  if (cls == kRuleClassSuffix157) {
    if (next.kind == kWordDigits) return false;
  } else if (cls == kRuleClassAvenue) {
    // The last position is the leftmost letter, which has to be readable as the A that begins
    // AVENUE and its short forms.
    if (w.length <= 0 || !in_.words.Table().CanReadAs(w.LastPosition(), 'A', false)) return false;
  } else if (cls != kRuleClassStreet) {
    return false;
  }
  const ::WordGroup& g = *in_.words.Table().GroupAt(w.first);
  if ((e.flags & kLexiconFlagFour) != 0 || w.index + 2 >= g.wordCount ||
      next.HasLexiconCode(in_.lexicon, kRuleDirectionalCode, 0) != 0) {
    return false;
  }
  // This is what remains of the score after 6 points for each unit of delta and the quality of the
  // suffix entry: a score of 20 with delta 1 and quality 10 leaves 4.
  const int f = score - 6 * delta - e.quality;
  if (f < 0) {
    weak = 1;
    return true;
  }
  if (maxScore == score && f == 0) return true;
  // Three points are due for each position the match has beyond the entry, delta and one
  // separator, and never less than 0. A length of 8 and an entry length of 3 with delta 0 give 12.
  const int g3 = std::max(0, 3 * (length - e.length - delta - 1));
  if (maxScore - score >= 10) {
    // With 12 points due, a remainder of 4 makes 10 and marks the match weak, while 6 makes
    // exactly 12 and returns true without the mark. A larger remainder goes on to the match marks
    // and flag.
    if (f + 6 < g3) {
      weak = 1;
      return true;
    }
    if (f + 6 == g3) return true;
    const DirectoryMatch* m = in_.streetWorkspace.currentMatch;
    if ((m != nullptr && MatchMarkA(*m) == 1) || (flags & 4) != 0) return true;
  }
  // For the street class at its quality bound, the answer depends on the name ending in a separate
  // word PT. The avenue class goes on to its own list of name endings.
  if (maxScore - score > 1 && e.quality == e.qualityBound && cls == kRuleClassStreet) return LastNameWordIs("PT");
  if (cls == kRuleClassAvenue) {
    const std::string last = LastNameWord(in_.directoryName.directoryNameText);
    return last == "ANNE" || last == "ANA";
  }
  return false;
}

// The word must be the last one on the line. Both lexicon tests are needed, since FirstEntryClass
// does not check that the value belongs to a suffix. The suffix must also not be the last word of
// a longer directory name.
bool StreetNameRuleTests::RecordConfirmsSuffix(const WordAlternative& w, int cls) const {
  int index = 0;
  return w.length > 0 && w.index == 0 && w.HasLexiconCode(in_.lexicon, kRuleSuffixCode, 0) != 0 &&
         in_.wordReadings.FirstEntryClass(w) == cls && !CountRouteWords(w, index, 0);
}

bool StreetNameRuleTests::WordAfterRejects(const WordAlternative& w, bool compareText) const {
  const std::size_t blank = in_.directoryName.directoryNameText.find(' ');
  if (in_.directoryName.directoryNameText.empty() || blank == std::string::npos || blank == 0) return false;
  const std::string f = in_.directoryName.directoryNameText.substr(0, blank);
  // A length difference of up to two is tolerated without comparing letters. Against MARTIN, a
  // word of 4 letters passes with a difference of 2, while one of 3 letters is rejected.
  const int d = std::abs(static_cast<int>(f.size()) - w.length);
  // With text comparison on, a word that contains the first word of the name is spared even if it
  // is up to five letters longer, as SAINTMARTIN is for MARTIN.
  if (compareText && d <= 5 && in_.words.Table().AlternativeText(&w).find(f) != std::string::npos) return false;
  if (d > 2) return !in_.wordReadings.WordReads(w, f, true);
  return false;
}

// True means that x does not read as the word before the last one in the directory name. Missing
// information, such as a null x or a name of one word, does not reject.
bool StreetNameRuleTests::NextWordRejects(const WordAlternative* x, const WordAlternative& w) const {
  const LexiconEntryList& list = in_.lexicon;
  if (in_.afbuf.puerto_rico != 0 || x == nullptr || list.count == 0) return false;
  if (w.lexiconCount > 0 && !RuleValueIsOneOf(in_.wordReadings.FirstEntryClass(w), {kRuleClass159, kRuleClassStreet}))
    return false;
  if ((x->kind != 0 && x->kind != 2) || w.HasLexiconCode(list, kRuleSuffixCode, 0) == 0 ||
      x->HasLexiconCode(list, kRuleDirectionalCode, 0) != 0) {
    return false;
  }
  const std::size_t blank = in_.directoryName.directoryNameText.rfind(' ');
  if (blank == std::string::npos) return false;
  // Cutting twice isolates the last word but one: OLD MILL ROAD becomes OLD MILL and then MILL.
  // For MILL ROAD there is no inner blank and MILL is taken as it is.
  const std::string before = in_.directoryName.directoryNameText.substr(0, blank);
  const std::size_t inner = before.rfind(' ');
  const std::string word = inner == std::string::npos ? before : before.substr(inner + 1);
  return !in_.wordReadings.WordReads(*x, word, true);
}

// The test reads the workspace's current match, not a parameter, so that pointer must already be
// set to the match being judged. IsEightPointVariant depends on it in the same way.
bool StreetNameRuleTests::IsOneWordVariant(int start, int delta) const {
  const DirectoryMatch* m = in_.streetWorkspace.currentMatch;
  if (m == nullptr || (m->flags & 12) != 8 || MatchPenalty(*m) != 1) return false;
  return in_.directoryName.DirectoryNameTest(11, start, MatchLength(*m) - delta, 0) != 0;
}

bool StreetNameRuleTests::IsEightPointVariant(int start, int delta) const {
  const DirectoryMatch* m = in_.streetWorkspace.currentMatch;
  if (m == nullptr || (m->flags & 12) != 8 || MatchPenalty(*m) != 8) return false;
  // The span handed on is the match length less delta, so the comparison covers the input side of
  // the match. The one-point test differs from this one in the penalty asked for and the test
  // number.
  return in_.directoryName.DirectoryNameTest(10, start, MatchLength(*m) - delta, 0) != 0;
}

bool StreetNameRuleTests::SuffixWordDiffers(const WordAlternative& x, int flags, int p) const {
  const DirectoryMatch* m = in_.streetWorkspace.currentMatch;
  // Both flag bits must be set in the argument, and the candidate must start exactly at the
  // beginning of the word.
  if (m == nullptr || (flags & 12) != 12 || x.length <= 0 || x.first != p) return false;
  const int length = MatchLength(*m);
  if (x.length + 1 >= length) return false;
  const ::WordGroup& g = *in_.words.Table().GroupAt(x.first);
  const auto isLastOfKindOne = [&](const WordAlternative& y) {
    // The highest index belongs to the leftmost word, so this asks whether a word is the number
    // that opens the street line.
    return y.length > 0 && y.index == g.wordCount - 1 && y.kind == kWordDigits;
  };
  const WordAlternative& next = WordBeside(x, 1);
  if (isLastOfKindOne(next)) return true;
  // The leading number may also stand one word further on, provided the word between is not a road
  // word and the lengths add up, for example 5 + 4 + 3 = 12.
  return isLastOfKindOne(WordBeside(x, 2)) && in_.wordReadings.SuffixClassOf(next) != kRuleClassRoad &&
         next.length + x.length + 3 == length;
}

// The first suffix entry among at most three decides, and later ones are not tried. The workspace
// mark suffixSeen is set as soon as one is found, even if the answer is then false.
bool StreetNameRuleTests::HasQualifyingSuffix(const WordAlternative& w) {
  const LexiconEntryList& list = in_.lexicon;
  for (int i = 0; i < std::min(w.lexiconCount, 3); ++i) {
    const int at = w.lexiconFirst + i;
    if (at < 0 || at >= list.count) break;
    const LexiconCode* code = list.entries[static_cast<std::size_t>(at)].code;
    if (code == nullptr || code->cls != kRuleSuffixCode) continue;
    in_.binaryWorkspace.suffixSeen = 1;
    const int cls = code->value;
    // The court class qualifies for any word length but 8, so the length of the word as written
    // matters here as well as its class.
    if (cls == kRuleClassCourt) return w.length != kLongCourtWord;
    return RuleValueIsOneOf(cls, {kRuleClassAvenue, 14, 66, 133, kRuleClassAlley});
  }
  return false;
}

// The result steers PlainCandidateLevel: 1 leads to a lasting skip, 2 to acceptance and 0 to no
// decision. The function is not a pure test, since HasQualifyingSuffix may leave its mark in the
// workspace.
int StreetNameRuleTests::ClassifyStreetWords(const StreetNameCandidate& k, const WordAlternative& w, int length) {
  const LexiconEntryList& list = in_.lexicon;
  const InputTextTable& t = in_.words.Table();
  const WordAlternative& next = WordBeside(w, 1);
  const WordAlternative& previous = WordBeside(w, -1);
  if (w.length == 1) {
    if (length > 1 && next.HasLexiconCode(list, kRuleSuffixCode, 0) != 0) {
      const int span = length - k.lengthChange;
      const bool differs = in_.directoryName.DirectoryNameTest(10, k.start, span, 0) != 0 ||
                           (lookupOptions.Get(Option::kStreetMatchRules) != 0 &&
                            in_.directoryName.DirectoryNameTest(13, k.start, span, 0) == 0);
      // HasQualifyingSuffix is called only if the name differs, and with it the mark suffixSeen is
      // set only then. Swapping the operands would change that side effect.
      return differs && HasQualifyingSuffix(next) ? 1 : 0;
    }
    const WordAlternative& twoBefore = WordBeside(w, -2);
    // One directional letter counts here when a qualifying suffix stands to its right and a
    // further single character, not punctuation, to the right of that.
    const bool two = w.index > 1 && HasQualifyingSuffix(previous) && length == 1 &&
                     w.HasLexiconCode(list, kRuleDirectionalCode, 0) != 0 && twoBefore.length == 1 &&
                     twoBefore.kind != kWordPunctuation;
    return two ? 2 : 0;
  }
  // The remaining case is a suffix word that covers the whole match and has a single character to
  // its right. A number sign there is excluded, so the character has to be more than a mark before
  // a number.
  if (w.length > 1 && w.index > 0 && previous.length == 1 && previous.first < t.positionCount &&
      t.positions[static_cast<std::size_t>(previous.first)].cls != kClassNumberSign && w.length >= length &&
      w.HasLexiconCode(list, kRuleSuffixCode, 0) != 0 && HasQualifyingSuffix(w)) {
    // A single character that is neither directional nor punctuation speaks against the match.
    // Otherwise the result is 2, except for an alley word with a number to its left, which stays
    // undecided.
    if (previous.HasLexiconCode(list, kRuleDirectionalCode, 0) == 0 && previous.kind != kWordPunctuation) return 1;
    return next.kind == kWordDigits && in_.wordReadings.FirstEntryClass(w) == kRuleClassAlley ? 0 : 2;
  }
  return 0;
}

// This returns the kind of the first entry's code, while FirstEntryClass returns its value. Both
// use -1 when there is nothing to report.
int StreetNameWordReadings::FirstEntryCode(const WordAlternative& w) const {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= lexicon_.count) return -1;
  const LexiconEntry& e = lexicon_.entries[static_cast<std::size_t>(w.lexiconFirst)];
  return e.code == nullptr ? -1 : e.code->cls;
}

bool StreetNameWordReadings::SpanHasSeveralReadings(int p, int count) const {
  const InputTextTable& t = words_.Table();
  // Raising a negative start to 0 does not move the end of the span: p = -2 with a count of 5
  // examines positions 0 to 2.
  for (int q = std::max(p, 0); q < p + count && q < t.positionCount; ++q) {
    const int k = t.positions[static_cast<std::size_t>(q)].packedIndex;
    if (k < 0 || k >= kInputTextSize) continue;
    const std::uint8_t byte = t.packedText[static_cast<std::size_t>(k)];
    // A byte that opens a group without closing it means at least two readings at that position,
    // and one such position settles the answer.
    if ((byte & kReadingOpens) != 0 && (byte & kReadingCloses) == 0) return true;
  }
  return false;
}

int StreetNameRuleTests::CountPositionsOfClass(int start, int count, int cls) const {
  // A span above the limit is not cut down but answered with 0, so 33 positions count as none even
  // if the first 32 contain the class.
  if (count <= 0 || count > kMostCountedPositions || start < 0) return 0;
  const InputTextTable& table = in_.words.Table();
  int n = 0;
  for (int p = start; p < start + count && p < kInputTextSize; ++p) {
    if (table.positions[static_cast<std::size_t>(p)].cls == cls) ++n;
  }
  return n;
}
