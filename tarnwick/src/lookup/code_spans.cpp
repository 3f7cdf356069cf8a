// The spans of the parsed input that look like ZIP Codes, ZIP+4 codes and
// six-character postal codes, and the readability judgement at the end of
// the scan.
#include <algorithm>

#include "lookup/candidate_list.h"

namespace {

constexpr int kMostZipSpans = 4;
// These forms are numbers of code characters. RecordWordSpans stores the count it measured
// instead, so a form of 10 or 13 occurs too.
constexpr int kZipForm = 5;
constexpr int kZipPlusFourForm = 9;
constexpr int kPostalForm = 6;
constexpr int kSevenPositions = 7;
constexpr int kLowestCountedPercent = 40;
constexpr int kReadablePercent = 50;
// Caps only the number of lines that the least character count is worked out from; six counted
// lines need 4 * 5 = 20 characters.
constexpr int kMostJudgedLines = 4;
constexpr int kCharactersPerJudgedLine = 5;
// How far a five-digit span of a seven-character word is moved.
constexpr int kSpanShift = 2;

bool IsLongDigitSpan(int positions) { return positions == 9 || positions == 10 || positions == 12 || positions == 13; }

bool IsNineOrTwelve(int count) { return count == 9 || count == 12; }

}  // namespace

// A span that finds no room is dropped silently. Four ZIP spans shut out further postal spans as
// well. The owner remembers the word of the span added last.
void CandidateList::AddSpan(CodeSpanList& list, const CodeSpan& span, ::WordGroup& owner, int spanWordIndex) {
  if (table->zipSpans.count >= kMostZipSpans || list.count >= CodeSpanList::kCapacity) return;
  list.spans[static_cast<std::size_t>(list.count++)] = span;
  owner.spanWordIndex = spanWordIndex;
}

void CandidateList::RecordCodeSpans(int atLineEnd) {
  if (table->zipSpans.count >= kMostZipSpans) return;
  if (atLineEnd != 0) {
    RecordLineEndSpans();
  } else {
    RecordWordSpans();
  }
}

// Runs when a blank or the start of the line ends a word, before its separator, and from StepShape
// in the middle of one. In the latter case the letter or digit just met is already counted though
// its position is not. That is why one letter is allowed: A12345 is tested at its letter with p =
// 5, digits = 5 and letters = 1.
void CandidateList::RecordWordSpans() {
  ::WordGroup& group = Group();
  const int p = wordPositions;
  const int w = wordIndex;
  const int g = table->groupCount;
  const int letters = wordLetters;
  const int digits = wordDigits;
  const int mixed = wordMixedReadings;
  // For 12345-6789, before the last separator, charCount is 12 and lineSeparators 2, which leaves
  // 10 characters, and 9 without the hyphen's word.
  const int lineCharacters = group.charCount - lineSeparators;
  const int lineSymbols = lineCharacters - linePunctuationWords;
  const bool accepted =
      (g <= 1 && w <= 1 && (p == 5 || IsLongDigitSpan(p)) && letters <= 1 && (digits >= 1 || mixed >= 3)) ||
      (p == 5 && mixed + digits >= 2 && letters == 0) || (IsLongDigitSpan(p) && mixed + digits >= 5 && letters == 0) ||
      (group.spanFlag == 0 && g <= 1 && (lineCharacters == 5 || IsNineOrTwelve(lineSymbols)) &&
       (lineLetters == 0 || (lineLetters == 1 && lineDigits >= 1)));
  if (accepted) {
    group.spanFlag = 1;
    // A word of fitting length is a span by itself; otherwise the span covers the line so far. At
    // the end of 12345-6789 p is 5 but lineSymbols is 9, so the span starts at lineStart, and with
    // lineStart 0 and w = 2 its last position is 0 + 12 - 2 + 2 - 1 = 11. Adding w puts back the
    // separators between the words.
    if (IsLongDigitSpan(p) || (p == 5 && !IsNineOrTwelve(lineSymbols))) {
      AddSpan(table->zipSpans, {wordFirst, wordFirst + p - 1, midWordSpan, p}, group, w);
    } else {
      const int last = lineStart + group.charCount - lineSeparators + w - 1;
      AddSpan(table->zipSpans, {lineStart, last, midWordSpan, lineSymbols}, group, wordsInLine - w);
    }
    return;
  }
  // A word of seven may hold a five-digit code with two more characters at one end. The five
  // positions scanned first are recorded for now, and MoveSevenPositionSpans settles which five
  // are meant.
  const int unrecognised = wordUnrecognised;
  if (p != kSevenPositions || w > 1 || mixed + digits + unrecognised < 5 || unrecognised > 2 || letters > 2) return;
  const CodeSpanList& zips = table->zipSpans;
  // StepShape may have recorded the same five positions already, as for the digits of AB12345 when
  // it met the B.
  if (zips.count > 0 && zips.spans[static_cast<std::size_t>(zips.count - 1)].first == wordFirst) return;
  AddSpan(table->zipSpans, {wordFirst, wordFirst + 4, 1, kZipForm}, group, w);
}

// Works on stored words, where index 0 is the last word of the line and higher indexes lie further
// left.
void CandidateList::RecordLineEndSpans() {
  ::WordGroup& group = table->groups[static_cast<std::size_t>(table->groupCount - 1)];
  const auto word = [&group](int i) -> const WordAlternative& { return group.words[static_cast<std::size_t>(i)]; };
  const int words = group.wordCount;
  // A ZIP+4 written with a hyphen, or a ZIP Code before a short word.
  for (int j = 2; j < words; ++j) {
    if (word(j).length != 5 || word(j - 1).kind != kWordPunctuation || word(j - 1).length != 1) continue;
    // In 12345-6789 word 0 is 6789, word 1 the hyphen and word 2 12345, so the span runs from the
    // 9 to the 1, hyphen and separators included.
    if (word(j - 2).length == 4) {
      AddSpan(table->zipSpans, {word(j - 2).first, word(j).first + 4, 0, kZipPlusFourForm}, group, word(j - 2).index);
      return;
    }
    // Reached when the part after the hyphen is not four long: NY 12345-67 gives a span over 12345
    // alone.
    if (j + 1 < words && word(j + 1).length == 2) {
      AddSpan(table->zipSpans, {word(j).first, word(j).first + 4, 0, kZipForm}, group, word(j).index);
      return;
    }
  }
  if (table->groupCount != 1) return;
  // The first line handed in, from its last word on.
  int sum = 0;
  bool lettersSeen = false;
  for (int i = 0; i < words; ++i) {
    const WordAlternative& current = word(i);
    const auto positionClass = [this, &current](int k) { return table->positions[static_cast<std::size_t>(current.first + k)].cls; };
    if (current.length == 2) {
      // A two-character word with a digit is taken as part of a broken-up number and added to sum;
      // one without ends the search, whether or not a span was found.
      if (positionClass(0) == kClassDigit || positionClass(1) == kClassDigit) {
        sum += 2;
        continue;
      }
      const bool noZip = table->zipSpans.count == 0;
      if (i == 1 && noZip && (word(0).length == 5 || word(0).length == 9)) {
        AddSpan(table->zipSpans, {word(0).first, word(0).LastPosition(), 0, kZipForm}, group, 0);
      } else if (i == 2 && noZip && word(1).length == 5 && word(0).length == 4) {
        AddSpan(table->zipSpans, {word(0).first, word(1).LastPosition(), 0, kZipPlusFourForm}, group, 0);
      } else if (sum == 9 && !lettersSeen && i > 0) {
        AddSpan(table->zipSpans, {word(0).first, word(i - 1).LastPosition(), 0, kZipPlusFourForm}, group, 0);
      }
      return;
    }
    if (current.length == 3 && i == 1 && RecordLineEndPostalSpan(group, i)) return;
    sum += current.length;
    if (current.kind == kWordLetters) lettersSeen = true;
  }
}

// Takes two words of three characters at the end of the line, as in K1A 0B1. Only the left word's
// make-up is tested: K1A has kind 9, so the span runs from the final 1 to the K. Any ZIP span
// found earlier rules this out.
bool CandidateList::RecordLineEndPostalSpan(::WordGroup& group, int i) {
  const WordAlternative& current = group.words[static_cast<std::size_t>(i)];
  const WordAlternative& last = group.words[0];
  if (table->zipSpans.count != 0 || last.length != 3) return false;
  const auto cls = [this, &current](int k) { return table->positions[static_cast<std::size_t>(current.first + k)].cls; };
  bool anyUnrecognised = false;
  for (int k = 0; k < 3; ++k) anyUnrecognised = anyUnrecognised || cls(k) == kClassUnrecognised;
  const int kind = current.kind;
  // Mixed readings may stand where the pattern letter, digit, letter needs the other sort: in the
  // middle of a word of letters, or at both ends of a word of digits.
  const bool postal = kind == 7 || kind == 8 || kind == 9 || (kind == kWordLetters && cls(1) == kClassMixedReadings) ||
                      (kind == kWordDigits && cls(0) == kClassMixedReadings && cls(2) == kClassMixedReadings &&
                       cls(1) != kClassUnrecognised) ||
                      (kind == kWordNoLettersOrDigits && !anyUnrecognised);
  if (!postal) return false;
  AddSpan(table->postalSpans, {last.first, current.LastPosition(), 0, kPostalForm}, group, last.index);
  return true;
}

// Judges the closed lines together, by their characters and not by an average of their
// percentages. An answer of kUnreadable leaves the seven-position spans unmoved.
int CandidateList::FinishScan() {
  const int lines = table->groupCount;
  int lowest = -1;
  for (int i = 0; i < lines; ++i) {
    if (lowest < 0 || linePercent[static_cast<std::size_t>(i)] < linePercent[static_cast<std::size_t>(lowest)]) lowest = i;
  }
  // At most one line is left out: with 83, 35 and 30 percent the last is dropped and the 35 still
  // counts. An empty line keeps 0 percent and can be the one. If the only line is dropped, nothing
  // is counted and the input is unreadable.
  const bool leaveOutLowest = lowest >= 0 && linePercent[static_cast<std::size_t>(lowest)] <= kLowestCountedPercent;
  int characters = 0;
  int bad = 0;
  int counted = 0;
  for (int i = 0; i < lines; ++i) {
    if (leaveOutLowest && i == lowest) continue;
    characters += lineCharCount[static_cast<std::size_t>(i)];
    bad += lineBadCount[static_cast<std::size_t>(i)];
    ++counted;
  }
  counted = std::min(counted, kMostJudgedLines);
  if (counted == 0 || characters == 0) {
    table->readablePercent = 0;
    return kUnreadable;
  }
  table->readablePercent = 100 * (characters - bad) / characters;
  if (table->readablePercent < kReadablePercent || characters < kCharactersPerJudgedLine * counted) return kUnreadable;
  MoveSevenPositionSpans();
  return kLineScanned;
}

void CandidateList::MoveSevenPositionSpans() {
  CodeSpanList& zips = table->zipSpans;
  // Taken before the loop, so that spans added in it are not examined themselves.
  const int original = zips.count;
  const auto classAt = [this](int p) {
    return p >= 0 && p < table->positionCount ? table->positions[static_cast<std::size_t>(p)].cls : 0;
  };
  for (int s = 0; s < original; ++s) {
    CodeSpan& span = zips.spans[static_cast<std::size_t>(s)];
    if (span.form != kZipForm || span.last < 0 || span.last >= table->positionCount) continue;
    if (table->AlternativeAt(span.last)->length != kSevenPositions) continue;
    // These are the two characters to the left of the span. For 12345AB the span first covers
    // 345AB; the neighbours 2 and 1 are digits, so it moves to 12345. For AB12345 they are
    // letters, and it stays.
    const int next = classAt(span.last + 1);
    const int second = classAt(span.last + 2);
    const bool digit = next == kClassDigit || second == kClassDigit;
    const bool letter = next == kClassLetter || second == kClassLetter;
    if (digit && !letter) {
      span.first += kSpanShift;
      span.last += kSpanShift;
      // With neither a digit nor a letter beside the span both placings remain possible, so the
      // shifted one is added and the first kept.
      span.flag = 0;
    } else if (!digit && !letter && zips.count < kMostZipSpans) {
      zips.spans[static_cast<std::size_t>(zips.count++)] =
          CodeSpan{span.first + kSpanShift, span.last + kSpanShift, 0, kZipForm};
    }
  }
}
