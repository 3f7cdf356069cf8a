// Questions about single words and positions of the street line (does a
// fraction such as 1/2 end here, can a position read a given digit) and the
// small repairs made before a street record is evaluated: a slash inside a
// four-character word, a number word turned into its digits.
#include "street/candidates/street_line_word_tests.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_evaluation.h"

namespace {

// Text bytes carry reading marks besides the code, so a code taken from a run is compared only
// after this mask.
constexpr std::uint8_t kLineCodeMask = 0x3F;
constexpr int kLineSlashCode = 33;
constexpr int kNumberWordClass = 13;
constexpr int kDigitSevenCode = kFirstDigitCode + 7;

// Whether the run of readings from byte k of text (one byte, or a run from
// its opening byte to its closing byte) holds a code for which test holds;
// last is the code examined last.
template <typename Test>
bool RunHolds(const std::array<std::uint8_t, kInputTextSize>& text, int k, Test test, int& last) {
  // Stays -1 when k is outside the table, so a caller that looks at last after a failure finds no
  // code.
  last = -1;
  if (k < 0 || k >= kInputTextSize) return false;
  // A byte without the opening mark is a complete reading by itself. Walking on from it would test
  // the bytes of the next position.
  if ((text[static_cast<std::size_t>(k)] & kReadingOpens) == 0) {
    last = text[static_cast<std::size_t>(k)] & kLineCodeMask;
    return test(last);
  }
  // The table's end also stops the walk, in case no closing byte turns up.
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t byte = text[static_cast<std::size_t>(k)];
    last = byte & kLineCodeMask;
    if (test(last)) return true;
    // Checked after the test because the closing byte holds a reading too. On failure last is
    // therefore the run's final code, which IsFractionAt relies on.
    if ((byte & kReadingCloses) != 0) break;
  }
  return false;
}

bool IsDigitCodeBetween(int code, int low, int high) { return code >= kFirstDigitCode + low && code <= kFirstDigitCode + high; }
bool IsDenominatorCode(int code) { return code == kFirstDigitCode + 2 || code == kFirstDigitCode + 4; }
bool IsNumeratorCode(int code) { return IsDigitCodeBetween(code, 1, 3); }

bool IsLetterClass(int cls) { return cls == kClassLetter || cls == kClassLetterReadings; }
// A position with mixed readings counts as a digit here, so RepairSlashInWord treats it like a
// plain digit beside a slash.
bool IsDigitClass(int cls) { return cls == kClassDigit || cls == kClassMixedReadings; }

}  // namespace

// Both bounds matter: positionCount ends the filled part and kInputTextSize the array. The -1 that
// NextPastBlank may return fails here as well, so its result can be passed straight in.
bool StreetLineWordTests::PositionInUse(int p) const {
  return p >= 0 && p < words_.Table().positionCount && p < kInputTextSize;
}

// The byte comes back unmasked. Comparing it with a plain code therefore fits a single reading,
// not the opening byte of a run.
int StreetLineWordTests::DigitTextByte(int index) const {
  return index >= 0 && index < kInputTextSize ? words_.Table().digitText[static_cast<std::size_t>(index)] : -1;
}

bool StreetLineWordTests::DigitReadingsHold(int p, bool (*test)(int)) const {
  if (!PositionInUse(p)) return false;
  int last = 0;
  // A position may own several bytes, so its digitIndex, not p itself, leads to its readings.
  return RunHolds(words_.Table().digitText, words_.Table().positions[static_cast<std::size_t>(p)].digitIndex, test,
                  last);
}

bool StreetLineWordTests::CanReadTwoOrFour(int p) const { return DigitReadingsHold(p, IsDenominatorCode); }

bool StreetLineWordTests::CanReadOneToThree(int p) const { return DigitReadingsHold(p, IsNumeratorCode); }

int StreetLineWordTests::NextPastBlank(int p) const {
  if (!PositionInUse(p)) return -1;
  const int digits = words_.Table().positions[static_cast<std::size_t>(p)].digitIndex;
  // Steps over one blank at most. The result may lie just past the last position, so callers test
  // it with PositionInUse.
  return DigitTextByte(digits) == kInputBlankCode ? p + 1 : p;
}

// Positions run from right to left in the written line, so 1/2 is met as 2, slash, 1. With p on
// the 2, q is the slash at p + 1 and r the 1 at p + 2. A blank on either side of the separator
// moves q or r one position further.
bool StreetLineWordTests::IsFractionAt(int p) const {
  const InputTextTable& t = words_.Table();
  if (!CanReadTwoOrFour(p)) return false;
  const int q = NextPastBlank(p + 1);
  if (!PositionInUse(q)) return false;
  int separator = -1;
  int last = 0;
  const bool separated = RunHolds(
      t.packedText, t.positions[static_cast<std::size_t>(q)].packedIndex,
      [&separator](int code) {
        const bool found = code == kInputBlankCode || code == kLineSlashCode || code == kInputUnknownCode;
        // The separator is kept because the slash fallback below applies to a blank separator
        // alone.
        if (found) separator = code;
        return found;
      },
      last);
  if (!separated) return false;
  const int r = NextPastBlank(q + 1);
  if (!PositionInUse(r)) return false;
  int k = t.positions[static_cast<std::size_t>(r)].digitIndex;
  if (RunHolds(t.digitText, k, IsNumeratorCode, last)) return true;
  if (last != kLineSlashCode || separator != kInputBlankCode) return false;
  // A slash read where the numerator stands after a blank: the readings two
  // bytes further on are the numerator's.
  return RunHolds(t.digitText, k + 2, IsNumeratorCode, last);
}

// Three tests in falling strictness: the full reading test from w.first, then for kind 2 a slash
// in the middle with the digits left unchecked, then single digits around an unrecognised middle.
// The word limit restricts the last test only.
bool StreetLineWordTests::IsFractionWord(const WordAlternative& w, int p, int wordLimit) const {
  if (w.length != 3) return false;
  if (IsFractionAt(w.first)) return true;
  const InputTextTable& t = words_.Table();
  const auto classAt = [&](int q) { return PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1; };
  if (w.kind == 2 && classAt(p + 1) == kClassSlash) return true;
  if (w.index >= wordLimit || (w.kind != kWordDigits && w.kind != kWordNoLettersOrDigits)) return false;
  // The digit text read by position number, as the word's positions have
  // single readings.
  return classAt(p + 1) == kClassUnrecognised && IsDigitCodeBetween(DigitTextByte(p), 2, 4) &&
         IsNumeratorCode(DigitTextByte(p + 2));
}

bool StreetLineWordTests::IsSpacedFraction(const WordAlternative& w, int wordLimit) const {
  if (w.length != 1 || w.index + 2 >= wordLimit || !PositionInUse(w.first)) return false;
  const ::WordGroup* group = words_.Table().GroupAt(w.first);
  // The next word must lie within both the group's count and its array before its length is read.
  if (w.index + 1 >= group->wordCount || w.index + 1 >= kMaxGroupWords) return false;
  return group->words[static_cast<std::size_t>(w.index + 1)].length == 1 && IsFractionAt(w.first);
}

void StreetCandidateStage::OverridePosition(int k, int code, int cls, WordAlternative& w, int kind) {
  InputTextTable& t = TextTable();
  const int p = w.first + k;
  // A position out of use leaves the word's kind unchanged too, so the word and the table stay in
  // step.
  if (!WordTests().PositionInUse(p)) return;
  InputPosition& entry = t.positions[static_cast<std::size_t>(p)];
  // The class and both texts change together; otherwise a test on the class and a test on the
  // readings would disagree about the same position.
  entry.cls = cls;
  if (entry.digitIndex >= 0 && entry.digitIndex < kInputTextSize) {
    t.digitText[static_cast<std::size_t>(entry.digitIndex)] = static_cast<std::uint8_t>(code);
  }
  if (entry.packedIndex >= 0 && entry.packedIndex < kInputTextSize) {
    t.packedText[static_cast<std::size_t>(entry.packedIndex)] = static_cast<std::uint8_t>(code);
  }
  w.kind = kind;
}

void StreetCandidateStage::RepairSlashInWord(WordAlternative& w, int wordIndex) {
  static constexpr int kRepairedKinds[] = {2, 6, 7, 8, 9};
  if (lookupOptions.Get(Option::kKeepInputCity) == 0 || w.length != 4 || w.index != wordIndex) return;
  bool kindFits = false;
  for (const int kind : kRepairedKinds) kindFits = kindFits || w.kind == kind;
  // Checking the highest of the four positions covers the upper bound for the lower ones.
  if (!kindFits || !WordTests().PositionInUse(w.first + 3)) return;
  const InputTextTable& t = TextTable();
  const auto classAt = [&](int k) { return t.positions[static_cast<std::size_t>(w.first + k)].cls; };
  int slashes = 0;
  int offset = 0;
  bool other = false;
  bool mixed = false;
  for (int k = 0; k < 4; ++k) {
    const int cls = classAt(k);
    if (cls == kClassSlash) {
      ++slashes;
      offset = k;
    } else if (cls != kClassDigit && cls != kClassMixedReadings) {
      other = true;
    } else if (cls == kClassMixedReadings) {
      mixed = true;
    }
  }
  // No slash leaves nothing to repair, and a word of four slashes is left as it is.
  if (slashes == 0 || slashes == 4) return;
  // With two or three slashes each becomes an unrecognised character, whatever stands beside it.
  if (slashes > 1) {
    for (int k = 0; k < 4; ++k) {
      if (classAt(k) == kClassSlash) OverridePosition(k, kInputUnknownCode, kClassUnrecognised, w, 2);
    }
    return;
  }
  // The word's kind once the slash has become a 7: 1 when the other three are plain digits, 3 when
  // one of them has mixed readings, 2 when one is neither.
  const int summary = other ? 2 : (mixed ? 3 : 1);
  const auto unrecognised = [&] { OverridePosition(offset, kInputUnknownCode, kClassUnrecognised, w, 2); };
  const auto seven = [&] { OverridePosition(offset, kDigitSevenCode, kClassDigit, w, summary); };
  // A fraction on both sides of the slash (a denominator 2 or 4 below it, a
  // numerator 1 to 3 above it), read by position number.
  const auto fractionAround = [&] {
    // The lower position is the character written to the right. In 11/2 the slash has offset 1,
    // the 2 lies at offset 0 and a 1 at offset 2, so the word is kept as a fraction.
    return IsDenominatorCode(WordTests().DigitTextByte(w.first + offset - 1)) &&
           IsNumeratorCode(WordTests().DigitTextByte(w.first + offset + 1));
  };
  // Offset 0 is the last written character and offset 3 the first. For example 123/ becomes 1237
  // and /123 becomes 7123.
  switch (offset) {
    case 0:
      IsLetterClass(classAt(1)) ? unrecognised() : seven();
      break;
    case 1:
      if (fractionAround()) return;
      // Only a letter written left of the slash prevents the 7 here.
      IsLetterClass(classAt(2)) ? unrecognised() : seven();
      break;
    case 2:
      if (fractionAround()) return;
      // Stricter than offset 1: the character written right of the slash must be a digit. In 5/38
      // that is a 3, which is no denominator, so the word becomes 5738.
      IsDigitClass(classAt(1)) ? seven() : unrecognised();
      break;
    default:
      seven();
      break;
  }
}

// Answers how many digits were stored, 0 when the word's first lexicon entry is no usable number
// word. Later entries are not consulted, and with one digit digits[1] is left untouched.
int StreetCandidateStage::NumberWordDigits(const WordAlternative& w, int digits[2]) const {
  const LexiconEntryList& list = Lexicon();
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count ||
      w.lexiconFirst >= LexiconEntryList::kCapacity) {
    return 0;
  }
  const LexiconEntry& e = list.entries[static_cast<std::size_t>(w.lexiconFirst)];
  if ((e.flags & kLexiconFlagFour) != 0 || e.code == nullptr || e.code->cls != kNumberWordClass) return 0;
  const int v = e.code->value;
  if (v >= 1 && v <= 9) {
    digits[0] = v;
    return 1;
  }
  // 14 gives 1 and 4, and 10 gives 1 and 0.
  if (v >= 10 && v <= 19) {
    digits[0] = 1;
    digits[1] = v - 10;
    return 2;
  }
  // This range yields one digit, so 93 gives 3. Values such as 20 or 90 fall through to 0.
  if (v >= 91 && v <= 99) {
    digits[0] = v - 90;
    return 1;
  }
  return 0;
}

// With target set the digits go to the evaluation's number text, otherwise they replace its first
// span record. Answers 0 and changes nothing when the word gives no digits.
int StreetCandidateStage::NumberWordToDigits(const WordAlternative& w, StreetEvaluation& e, bool target) {
  int digits[2] = {};  // in reading order
  const int n = NumberWordDigits(w, digits);
  if (n == 0) return 0;
  if (target) {
    for (int i = 0; i < 2; ++i) {
      // Both places are written, so a one-digit word clears a second character left from before.
      // The second flag, however, keeps its value.
      e.numberText[i] = e.numberTextCopy[i] = i < n ? static_cast<char>('0' + digits[i]) : '\0';
      e.numberFlags[i] = i < n ? 1 : e.numberFlags[i];
      e.numberWords[i] = 0;
    }
    e.digitCount = n;
    return 1;
  }
  if (e.records.empty()) e.records.resize(StreetEvaluation::kSpanRecords);
  DecodedStreetRecord& r = e.records[0];
  // The length is the number of digits, not of the word's letters.
  r.positionLength = n;
  r.readingCount = 1;
  std::fill(std::begin(r.readingValues), std::end(r.readingValues), std::uint8_t{0});
  std::fill(std::begin(r.readingCharacters), std::end(r.readingCharacters), '\0');
  // Scan order: the units digit first.
  for (int i = 0; i < n; ++i) {
    // 14 is stored as 4, then 1, the reverse of the number text.
    const int digit = digits[n - 1 - i];
    r.readingValues[i] = static_cast<std::uint8_t>(digit);
    r.readingCharacters[i] = static_cast<char>('0' + digit);
  }
  r.startPosition = 0;
  for (std::int32_t& word : r.furtherWords) word = 0;
  e.recordCount = 1;
  e.recordCounters[0] = e.recordCounters[1] = 0;
  return 1;
}

// Acts when the word just right of the first record's number is punctuation: later records that
// start in a digit word and end below that number are dropped.
void StreetCandidateStage::DropNumericRecordsBeforeBreak(StreetEvaluation& e) {
  const InputTextTable& t = TextTable();
  if (e.records.empty()) return;
  const DecodedStreetRecord& first = e.records[0];
  const int a = t.SpanEndPosition(first.startPosition, first.positionLength - 1);
  if (!WordTests().PositionInUse(a)) return;
  const ::WordGroup& group = *t.GroupAt(a);
  const int before = t.positions[static_cast<std::size_t>(a)].word - 1;
  if (before < 0 || before >= group.wordCount || group.words[static_cast<std::size_t>(before)].kind != kWordPunctuation) {
    return;
  }
  // Both lists must be equally long, since each erase below removes the same index from both.
  if (e.recordValues.size() < e.records.size()) e.recordValues.resize(e.records.size());
  int count = e.recordCount;
  for (std::size_t i = 1; i < e.records.size();) {
    const DecodedStreetRecord& r = e.records[i];
    // A start of 0 marks an unfilled record, so the walk ends there.
    if (r.startPosition == 0 || !WordTests().PositionInUse(r.startPosition)) break;
    const WordAlternative* start = t.AlternativeAt(r.startPosition);
    const int end = t.SpanEndPosition(r.startPosition, r.positionLength - 1);
    if (start != nullptr && start->kind == kWordDigits && end < a) {
      // The index stays put after an erase because the next record moves into this slot. The
      // reference r is no longer valid from here on.
      e.records.erase(e.records.begin() + static_cast<std::ptrdiff_t>(i));
      e.recordValues.erase(e.recordValues.begin() + static_cast<std::ptrdiff_t>(i));
      --count;
      continue;
    }
    ++i;
  }
  // Restores the fixed number of slots, filling the freed ones with default records.
  e.records.resize(StreetEvaluation::kSpanRecords);
  e.recordValues.resize(StreetEvaluation::kSpanRecords);
  e.recordCount = count;
}

namespace {

constexpr int kDirectionWordClass = 7;
constexpr int kUnitWordClass = 2;
constexpr int kLevelWordClass = 10;

// No unflagged unit or level designator match (mode 1).
bool NoDesignatorMatch(const LexiconEntryList& list, const WordAlternative* w) {
  // A missing neighbour counts as having no designator, so callers may pass the null that wordAt
  // gives at the group's edge.
  return w == nullptr ||
         (w->HasLexiconCode(list, kUnitWordClass, 1) == 0 && w->HasLexiconCode(list, kLevelWordClass, 1) == 0);
}

}  // namespace

// Works across calls through splitState and streetStart: one call may note a start with state 1
// and answer false, and a later call for another word then confirms it with state 2 and answers
// true.
bool StreetCandidateStage::CheckStreetStart(const WordAlternative& w, const ::WordGroup& s, bool f, int a, int b) {
  const InputTextTable& t = TextTable();
  const LexiconEntryList& list = Lexicon();
  BinaryMatchWorkspace& bw = BinaryWorkspace();
  const int words = std::min(s.wordCount, kMaxGroupWords);
  const auto wordAt = [&](int index) -> const WordAlternative* {
    return index >= 0 && index < words ? &s.words[static_cast<std::size_t>(index)] : nullptr;
  };
  // With a = 10 and b = 3, positions 7 to 10 are inside, while 6 and 11 are outside.
  const auto outside = [&](int p) { return p < a - b || p > a; };
  // Once a start is noted the group is not searched again; only the stored position decides.
  if (bw.splitState == 1 || bw.splitState == 2) {
    const WordAlternative* start =
        WordTests().PositionInUse(bw.streetStart) ? t.AlternativeAt(bw.streetStart) : nullptr;
    if (start != nullptr && w.first < bw.streetStart && outside(start->first) &&
        NoDesignatorMatch(list, wordAt(start->index + 1))) {
      bw.splitState = 2;
      return true;
    }
    // Failing the first test, the word must itself begin its reading at the noted start.
    if (w.readingStart != bw.streetStart || !t.HasFollowingAlternative(w)) return false;
    bw.splitState = 2;
    return true;
  }
  const WordAlternative* end = nullptr;
  for (int i = 0; i < words && end == nullptr; ++i) {
    const WordAlternative& p = s.words[static_cast<std::size_t>(i)];
    // Ends the whole search, not just this word, and leaves the noted state as it was.
    if (!t.HasFollowingAlternative(p)) return false;
    if (p.index > 0 && outside(p.first)) {
      const bool directionWord = p.HasLexiconCode(list, kDirectionWordClass, 1) != 0 &&
                                 p.LexiconEntryValue(list, kDirectionWordClass, 0, 6) == 1 &&
                                 NoDesignatorMatch(list, wordAt(p.index + 1));
      const bool ampersand = s.wordCount - p.index > 1 && p.length == 1 && WordTests().PositionInUse(p.first) &&
                             t.positions[static_cast<std::size_t>(p.first)].cls == kClassAmpersand &&
                             p.HasLexiconCode(list, 1, 1) == 0;
      if (directionWord || ampersand) {
        end = &p;
        break;
      }
    }
    // Here w itself, not the unrecognised word, is noted as the start, and the answer waits for a
    // later call.
    if (!f && s.wordCount - p.index > 1 && p.length == 1 && p.kind == kWordUnrecognised) {
      bw.splitState = 1;
      bw.streetStart = w.first;
      return false;
    }
  }
  if (end == nullptr) return false;
  // Noted before the last test, so a false answer below still leaves the start for the next call.
  bw.splitState = 1;
  bw.streetStart = end->first;
  const WordAlternative* after = wordAt(end->index - 1);
  // With the end word at index 1, a w at index 3 can pass but one at index 2 cannot. The word just
  // right of the end word needs two characters or more.
  if (w.index - end->index < 2 || after == nullptr || after->length < 2) return false;
  bw.splitState = 2;
  return true;
}
