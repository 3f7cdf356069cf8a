// The input scanner's reading of one line: characters become positions,
// positions words and the line a word group.
#include <array>
#include <cstdint>

#include "lookup/candidate_list.h"
#include "lookup/input_code.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "platform/text.h"

namespace {

// A ')' looks this far back for its '(', both counted.
constexpr int kLongestGroup = 20;
// Groups of more characters, and "()", are one unrecognised position.
constexpr int kLongestReadingGroup = 6;
// Bytes go into readingOrderText from this index downwards, so byte k of packedText has its mirror
// at kReadingOrderLast - k. As lines are read backwards, the mirrored text runs forwards.
constexpr int kReadingOrderLast = kInputTextSize - 1;
// wordState: inside a word, after a punctuation word, after a blank.
constexpr int kInWord = 0;
constexpr int kAfterPunctuation = 1;
// In this state further blanks and points add no separator.
constexpr int kAfterBlank = 2;
// Mixed word kinds, by where letters and digits met.
constexpr int kMixedDigitsFirst = 8;
constexpr int kMixedShort = 6;
constexpr int kMixedLettersFirst = 9;
// Remains when a word has letters and digits but its shape never became mixed. 1/2 is such a word:
// the slash counts in wordLetters, yet ShapeColumn gives it 0, so the word's kind is 2.
constexpr int kMixedUnset = 2;
// Row 3 leads only back to itself, so AppendPosition stops stepping the shape once a word has
// reached it.
constexpr int kShapeMixed = 3;

// The letter/digit state of a word by the column of a position's class.
constexpr int kShapeTransitions[4][4] = {{0, 1, 2, 3}, {1, 1, 3, 3}, {2, 3, 2, 3}, {3, 3, 3, 3}};

// The line-shape state after a word, by the state before and the word's
// adjusted kind.
constexpr int kLineShapes[10][10] = {
    {1, 2, 0, 0, 0, 0, 3, 6, 6, 3}, {1, 3, 1, 1, 1, 9, 3, 7, 7, 3}, {6, 2, 2, 2, 2, 2, 4, 6, 6, 4},
    {7, 3, 7, 3, 3, 9, 5, 7, 7, 5}, {8, 4, 8, 4, 4, 9, 5, 8, 8, 5}, {8, 5, 5, 5, 5, 9, 5, 5, 5, 5},
    {6, 4, 6, 6, 6, 9, 4, 8, 8, 4}, {7, 5, 5, 7, 7, 9, 5, 8, 8, 5}, {8, 5, 8, 8, 8, 8, 5, 8, 8, 5},
    {9, 9, 9, 9, 9, 0, 9, 9, 9, 9},
};

// Column 0 leaves rows 0, 1 and 2 as they are, so unrecognised characters, slashes and mixed
// readings neither start nor break a run of letters or digits.
int ShapeColumn(int cls) {
  if (cls == kClassDigit || cls == kClassDigitReadings) return 1;
  if (cls == kClassLetter || cls == kClassLowerLetter || cls == kClassLetterReadings || cls == kClassPoint) return 2;
  return 0;
}

bool IsMidWordSpanLength(int positions) { return positions >= 5 && positions <= 13; }

// The readings of a character lie in reverse in readingOrderText, so the byte that opens their
// group in packedText has to close it there. The low six bits are kept.
std::uint8_t SwapFlags(std::uint8_t byte) {
  const std::uint8_t flags = byte & (kReadingOpens | kReadingCloses);
  const std::uint8_t swapped = static_cast<std::uint8_t>(((flags & kReadingOpens) != 0 ? kReadingCloses : 0) |
                                                         ((flags & kReadingCloses) != 0 ? kReadingOpens : 0));
  return static_cast<std::uint8_t>((byte & 0x3F) | swapped);
}

bool IsScanDigit(char c) { return c >= '0' && c <= '9'; }


// Gives the kind that steps the line shape. A word with neither letters nor digits is judged by
// its length, except at length 2, where the word scanned before it decides. previousPositions
// counts the separator, so 4 means a word of three characters: after such a word of kind 0 or 8
// the result is 0, otherwise 1.
int AdjustedKind(int raw, int length, int previousKind, int previousPositions) {
  if (raw == kWordPunctuation) return kWordUnrecognised;
  if (raw != kWordNoLettersOrDigits) return raw;
  if (length == 2) return previousPositions == 4 && (previousKind == 0 || previousKind == 8) ? 0 : 1;
  return length <= 6 ? kWordDigits : kWordNoLettersOrDigits;
}

}  // namespace

void CandidateList::StartLookup() {
  table->Reset();
  packedIndex = digitIndex = positionOrdinal = 0;
  wordPackedStart = wordDigitStart = wordFirst = 0;
  wordPositions = wordLetters = wordDigits = wordUnrecognised = wordMixedReadings = wordPunctuated = 0;
  shapeRow = shapeColumn = midWordSpan = 0;
  mixedKind = kMixedUnset;
  wordIndex = 0;
  lineSeparators = lineUnrecognised = linePunctuationWords = 0;
  previousKind = kWordUnrecognised;
  previousPositions = 0;
  // Nothing is open before the first character.
  wordState = kAfterBlank;
  linePercent.fill(0);
  lineCharCount.fill(0);
  lineBadCount.fill(0);
  totalUnrecognised = totalSeparators = 0;
  scanStopped = lineClosed = 0;
  decimalPointSeen = false;
  OpenGroup();
}

// Needs groupCount below kMaxWordGroups, since the group is written in place. The line's separator
// and unrecognised counts are cleared in StartLookup and CloseLine instead.
void CandidateList::OpenGroup() {
  ::WordGroup& group = Group();
  group = ::WordGroup{};
  group.status = 1;
  lineLetters = lineDigits = 0;
  lineShape = 0;
  wordsInLine = 0;
  lineStart = positionOrdinal;
}

int CandidateList::ScanLine(InputLines& lines) {
  if (lineIndex > kMaxWordGroups - 1 || positionsFull != 0 || wordsFull != 0) return kRefused;
  // Comes before the test of the line count, so that a lookup without lines still clears the table
  // of the one before.
  if (lineIndex == 0) StartLookup();
  if (lineIndex >= lines.count) return kNoFurtherLine;
  char* text = lines.LineAt(lineIndex);
  const int length = lines.lengths[static_cast<std::size_t>(lineIndex)];
  // From here on lineIndex counts the current line from 1, which is why the last line is known by
  // lineIndex >= lines.count. A return from within the line has already moved on.
  ++lineIndex;
  lineBegin_ = text;
  lineEnd_ = text + length;
  Group().parenthesisSeen = 0;
  const bool bracketRepair = lookupOptions.Get(Option::kProfileNineRules) != 0;
  const bool substitution = bracketRepair || lookupOptions.Get(Option::kBracketSubstitution) != 0;
  std::array<bool, 256> open{};
  for (int consumed = 0; consumed < length;) {
    const int at = length - 1 - consumed;
    const char ch = text[at];
    int step = 1;
    if (table->positionCount >= kMaxScanPositions) {
      // The open line is given up without CloseLine, so groupCount leaves it out and FinishScan
      // judges the lines before it. In the first line there are none, and the answer is
      // kUnreadable.
      positionsFull = 1;
      return FinishScan();
    }
    if (ch == ' ' || ch == '_') {
      if (Group().charCount > 0 && wordState == kInWord) {
        // Must precede the separator: RecordWordSpans measures the open word by wordPositions, and
        // a word of five characters would otherwise count as six.
        RecordCodeSpans(0);
        AppendSeparator();
        ++lineSeparators;
        ++totalSeparators;
        if (CloseWord() != 0) {
          // Set before CloseLine, which would otherwise close the word a second time and add
          // another separator.
          wordState = kAfterBlank;
          CloseLine();
          const int result = FinishScan();
          wordsFull = 1;
          return result;
        }
      }
      wordState = kAfterBlank;
      consumed += step;
      continue;
    }
    int cls = 0;
    // AppendReadings prefers these characters to those derived from the codes, so none may remain
    // from the character before.
    character_.upperCase.clear();
    if (substitution) {
      // A skipped opening bracket leaves no position and does not end the open word, so the
      // characters on both sides of it join into one word.
      if (!SubstituteBracket(&text[at], open)) {
        consumed += step;
        continue;
      }
      cls = character_.Classify(&text[at], 1);
      // Reads text[at] again instead of using ch, because the substitution may have replaced the
      // character.
      character_.upperCase.push_back(static_cast<std::uint8_t>(platform::ToUpperAscii(text[at])));
    } else if (ch == ')') {
      Group().parenthesisSeen = 1;
      // The search goes left, as the scan does. In "(12)" with the closing parenthesis at index 3
      // it stops at 0, and step becomes 4, so that the whole group is consumed at once.
      int opening = at - 1;
      while (opening >= 0 && at - opening + 1 <= kLongestGroup && text[opening] != '(') --opening;
      if (opening < 0 || at - opening + 1 > kLongestGroup) return kUnmatchedParenthesis;
      step = at - opening + 1;
      // step counts both parentheses: "(1)" has 3 and "(1234)" has 6, and both are read as groups,
      // while "(12345)" has 7 and becomes a single unknown character.
      if (step == 2 || step > kLongestReadingGroup) {
        const char unknown = '?';
        cls = character_.Classify(&unknown, 1);
      } else {
        cls = character_.Classify(&text[at], step);
      }
    } else {
      cls = character_.Classify(&text[at], 1);
    }
    // Tests the raw neighbours in the line, so "12.5" counts and "12 .5" does not. The bounds keep
    // both neighbours inside the line.
    if (ch == '.' && at > 0 && at + 1 < length && IsScanDigit(text[at - 1]) && IsScanDigit(text[at + 1])) {
      decimalPointSeen = true;
      // Where the point lies among the table's positions (it takes the
      // next one, as a separator), for the street-name span to be tested
      // against.
      decimalPointPosition = table->positionCount;
    }
    if (!FitsReadings(character_)) {
      positionsFull = 1;
      return FinishScan();
    }
    const int result = TakeCharacter(character_, cls);
    // A word limit ends the line even when the input was judged readable.
    if (result != 0 || scanStopped != 0) return result;
    consumed += step;
  }
  // Read backwards, a pair still open at the start of the line is a closing parenthesis whose
  // opening one never came. This must be stored before CloseLine, after which Group() is no longer
  // this line's group.
  if (bracketRepair) Group().unclosedBracket = open[')'] ? 1 : 0;
  CloseLine();
  // The readability of the input is judged after its last line.
  if (lineIndex >= lines.count) return FinishScan();
  return kLineScanned;
}

// Without any reading one unknown code is written, hence the minimum of 1. PunctuationWord may put
// a separator on either side of its character, so a single reading can take three bytes. The room
// left also keeps the mirrored index from falling below 0.
bool CandidateList::FitsReadings(const PositionReadings& character) const {
  // Room for the readings and for the separators that may follow them.
  constexpr int kSeparatorRoom = 2;
  const int readings = std::max<int>(static_cast<int>(character.codes.size()), 1);
  const int digitReadings = std::max<int>(static_cast<int>(character.digits.size()), 1);
  return packedIndex + readings + kSeparatorRoom <= kInputTextSize &&
         digitIndex + digitReadings + kSeparatorRoom <= kInputTextSize;
}

// Returns 0 to go on, or the answer of FinishScan when the word limit is reached. That answer can
// be 0 too, so the caller also looks at scanStopped. Letters and digits are counted before their
// position is appended, and a span recorded in the middle of a word relies on that.
int CandidateList::TakeCharacter(PositionReadings& character, int cls) {
  switch (cls) {
    case kClassUnrecognised:
      ++wordUnrecognised;
      ++lineUnrecognised;
      ++totalUnrecognised;
      wordState = kInWord;
      AppendReadings(character, cls);
      return 0;
    case kClassLowerLetter:
    case 17:
      // Holds for the next position only, as AppendPosition clears it. The class itself is folded
      // into kClassLetter, so the later tests need not know lower case.
      positionLowerCase = 1;
      cls = kClassLetter;
      [[fallthrough]];
    case kClassLetterReadings:
    case kClassLetter:
    case kClassSlash:
      if (cls == kClassLetterReadings) ++table->multiReadingCount;
      ++wordLetters;
      ++lineLetters;
      wordState = kInWord;
      AppendReadings(character, cls);
      return 0;
    case kClassMixedReadings:
      ++table->multiReadingCount;
      wordState = kInWord;
      AppendReadings(character, cls);
      ++wordMixedReadings;
      return 0;
    case kClassDigitReadings:
    case kClassDigit:
      if (cls == kClassDigitReadings) ++table->multiReadingCount;
      ++wordDigits;
      ++lineDigits;
      wordState = kInWord;
      AppendReadings(character, cls);
      return 0;
    case kClassAmpersand:
    case kClassPercent:
    case kClassNumberSign:
    case kClassHyphen:
    case 18:
    case kClassExclamation:
    case kClassOpeningBracket:
    case kClassClosingBracket:
      return PunctuationWord(character, cls);
    case kClassPoint:
      // A point ends the word to its right as a blank does. Where no word is open, as at the end
      // of "ST.", it leaves nothing behind.
      if (wordState != kInWord) return 0;
      AppendSeparator();
      ++lineSeparators;
      ++totalSeparators;
      wordState = kAfterBlank;
      return CloseWord() != 0 ? StopAtWordLimit() : 0;
    case kClassGraveAccent:
    case kClassApostrophe:
    case kClassQuote:
      // No position and no change of state, so the characters on both sides stay in one word:
      // O'NEILL takes seven positions.
      return 0;
    default:
      // For classes without a case of their own: the readings are passed over and the unknown code
      // is written, but the position keeps the class.
      ++wordUnrecognised;
      ++lineUnrecognised;
      ++totalUnrecognised;
      wordState = kInWord;
      positionCode = kInputUnknownCode;
      positionDigitCode = kInputUnknownCode;
      positionPlain = static_cast<std::uint8_t>(InputCodeChar(kInputUnknownCode));
      positionClass = cls;
      AppendPosition();
      return 0;
  }
}

// Makes the character a word of its own with a separator after it, first closing a word still
// open. "12-34" thus becomes the words 34, - and 12, with two separators counted at the hyphen.
int CandidateList::PunctuationWord(const PositionReadings& character, int cls) {
  const bool bracket = cls == kClassOpeningBracket || cls == kClassClosingBracket;
  // A run such as "--" gives one word, because the second hyphen is dropped. Brackets are each
  // kept, and a blank in between resets the state, so "- -" gives two words.
  if (wordState == kAfterPunctuation && !bracket) return 0;
  int separators = 1;
  if (wordState != kAfterBlank) {
    // The open word ends (after a punctuation word, an empty one).
    AppendSeparator();
    if (CloseWord() != 0) return StopAtWordLimit();
    separators = 2;
  }
  AppendReadings(character, cls);
  AppendSeparator();
  // Has to follow the CloseWord of the open word, which clears it, and precede the CloseWord
  // below, which takes the kind from it.
  wordPunctuated = 1;
  ++linePunctuationWords;
  lineSeparators += separators;
  totalSeparators += separators;
  wordState = kAfterPunctuation;
  return CloseWord() != 0 ? StopAtWordLimit() : 0;
}

// The word is already closed here, so the state is set to keep CloseLine from closing it again.
// scanStopped tells ScanLine to stop even when FinishScan answers kLineScanned.
int CandidateList::StopAtWordLimit() {
  wordState = kAfterBlank;
  CloseLine();
  scanStopped = 1;
  return FinishScan();
}

// Writes one position however many readings there are; only the packed and digit indexes move
// further. Readings A, B and C give A with the opening flag, B, and C with the closing flag in
// packedText, and in readingOrderText C opening, B, A closing. The digit readings form a group of
// their own in digitText, which may differ in length.
void CandidateList::AppendReadings(const PositionReadings& character, int cls) {
  const auto readings = static_cast<int>(character.codes.size());
  const auto digitReadings = static_cast<int>(character.digits.size());
  const auto plainOf = [&character](int i) {
    if (static_cast<std::size_t>(i) < character.upperCase.size()) return character.upperCase[static_cast<std::size_t>(i)];
    return static_cast<std::uint8_t>(InputCodeChar(character.codes[static_cast<std::size_t>(i)]));
  };
  positionCode = readings > 0 ? character.codes[0] : kInputUnknownCode;
  if (readings > 1) positionCode |= kReadingOpens;
  positionDigitCode = digitReadings > 0 ? character.digits[0] : kInputUnknownCode;
  if (digitReadings > 1) positionDigitCode |= kReadingOpens;
  positionPlain = readings > 0 ? plainOf(0) : static_cast<std::uint8_t>(InputCodeChar(kInputUnknownCode));
  positionClass = cls;
  AppendPosition();
  for (int i = 1; i < readings; ++i) {
    std::uint8_t byte = character.codes[static_cast<std::size_t>(i)];
    if (i == readings - 1) byte |= kReadingCloses;
    const auto k = static_cast<std::size_t>(packedIndex);
    table->packedText[k] = byte;
    table->plainText[k] = plainOf(i);
    table->readingOrderText[static_cast<std::size_t>(kReadingOrderLast - packedIndex)] = SwapFlags(byte);
    ++packedIndex;
  }
  for (int j = 1; j < digitReadings; ++j) {
    std::uint8_t byte = character.digits[static_cast<std::size_t>(j)];
    if (j == digitReadings - 1) byte |= kReadingCloses;
    table->digitText[static_cast<std::size_t>(digitIndex++)] = byte;
  }
  // A single reading moved no end past what AppendPosition noted.
  if (readings > 1 || digitReadings > 1) table->NoteScanEnds(positionOrdinal, packedIndex, digitIndex);
}

// The separator is a full position of the word it closes, so wordPositions is one more than the
// word's length when CloseWord runs. The callers count it in lineSeparators.
void CandidateList::AppendSeparator() {
  positionCode = kInputBlankCode;
  positionDigitCode = kInputBlankCode;
  positionPlain = ' ';
  positionClass = kClassSeparator;
  AppendPosition();
}

// Runs before the new position is counted, so wordPositions is the number of positions to its
// right in the word. In A12345 the letter arrives with wordPositions at 5, and the five digits are
// recorded as a span before the word goes on.
void CandidateList::StepShape(int cls) {
  shapeColumn = ShapeColumn(cls);
  const int next = kShapeTransitions[shapeRow][shapeColumn];
  if (next == kShapeMixed) {
    // First means first scanned, that is, at the right end of the word. A12 gives
    // kMixedDigitsFirst, 12A gives kMixedLettersFirst, and 2AB, where the change comes at the
    // third position, gives kMixedShort.
    mixedKind = shapeRow == 1 ? kMixedDigitsFirst : wordPositions == 2 ? kMixedShort : kMixedLettersFirst;
    if ((mixedKind == kMixedDigitsFirst || mixedKind == kMixedLettersFirst) && IsMidWordSpanLength(wordPositions)) {
      midWordSpan = 1;
      RecordCodeSpans(0);
      midWordSpan = 0;
    }
  }
  // Covers a word that so far held only positions of column 0, such as mixed readings, and now
  // meets its first letter.
  if (shapeRow == 0 && shapeColumn == 2 && IsMidWordSpanLength(wordPositions)) {
    midWordSpan = 1;
    RecordCodeSpans(0);
    midWordSpan = 0;
  }
  shapeRow = next;
}

void CandidateList::AppendPosition() {
  if (wordPositions == 0) {
    wordPackedStart = packedIndex;
    wordDigitStart = digitIndex;
    wordFirst = positionOrdinal;
  }
  // Separators are kept out, and the step comes before the counters move, because it may record a
  // span that ends at the position before this one.
  if (shapeRow != kShapeMixed && positionCode != kInputBlankCode) StepShape(positionClass);
  const auto k = static_cast<std::size_t>(packedIndex);
  table->packedText[k] = positionCode;
  table->readingOrderText[static_cast<std::size_t>(kReadingOrderLast - packedIndex)] = SwapFlags(positionCode);
  table->digitText[static_cast<std::size_t>(digitIndex)] = positionDigitCode;
  table->plainText[k] = positionPlain;
  InputPosition& entry = table->positions[static_cast<std::size_t>(positionOrdinal)];
  entry.cls = positionClass;
  entry.lowerCase = positionLowerCase;
  entry.indexInWord = wordPositions;
  entry.packedIndex = packedIndex;
  entry.digitIndex = digitIndex;
  entry.readingIndex = kReadingOrderLast - packedIndex;
  entry.word = wordsInLine;
  entry.group = table->groupCount;
  ++packedIndex;
  ++digitIndex;
  ++positionOrdinal;
  table->NoteScanEnds(positionOrdinal, packedIndex, digitIndex);
  ++wordPositions;
  positionLowerCase = 0;
  ++table->positionCount;
  ++Group().charCount;
}

// Expects the separator to be appended already. An answer of 1 means the line can take no further
// word; the word that fills the last place is still stored, whereas one arriving after it is not.
int CandidateList::CloseWord() {
  if (wordIndex >= kMaxGroupWords) {
    wordsFull = 1;
    return 1;
  }
  int raw = kWordNoLettersOrDigits;
  // The separator accounts for the 1, so this holds when every character is unrecognised, and for
  // an empty word as well: 0 >= 0.
  if (wordUnrecognised >= wordPositions - 1) {
    raw = kWordUnrecognised;
  } else if (wordLetters > 0 && wordDigits == 0) {
    raw = kWordLetters;
  } else if (wordDigits > 0 && wordLetters == 0) {
    raw = kWordDigits;
  } else if (wordDigits > 0 && wordLetters > 0) {
    raw = mixedKind;
    mixedKind = kMixedUnset;
  } else if (wordPunctuated != 0) {
    raw = kWordPunctuation;
  }
  const int length = wordPositions - 1;
  // The adjusted kind serves only the line shape and the next word's adjustment; the stored word
  // keeps the raw kind. A first word of kind 8 takes the shape from 0 to 6, and a second of kind 9
  // from 6 to 4.
  const int adjusted = AdjustedKind(raw, length, previousKind, previousPositions);
  previousKind = adjusted;
  previousPositions = wordPositions;
  lineShape = kLineShapes[lineShape][adjusted];
  WordAlternative& word = Group().words[static_cast<std::size_t>(wordIndex)];
  word = WordAlternative{};
  word.first = wordFirst;
  word.packedStart = wordPackedStart;
  word.digitStart = wordDigitStart;
  // The separator was written last, at kInputTextSize - packedIndex of readingOrderText, and the
  // word begins one place after it. With packedIndex at 6 after five letters and a separator, that
  // is kInputTextSize - 5.
  word.readingStart = kInputTextSize + 1 - packedIndex;
  word.kind = raw;
  word.length = length;
  word.index = wordIndex;
  ++wordIndex;
  ++wordsInLine;
  wordPositions = wordLetters = wordDigits = wordUnrecognised = wordMixedReadings = wordPunctuated = 0;
  shapeRow = shapeColumn = 0;
  if (wordsInLine >= kMaxGroupWords) {
    wordsFull = 1;
    return 1;
  }
  return 0;
}

// Closes the word at the line's start, stores the line's figures and opens the next group while
// there is room. The reference group is taken before groupCount moves, so it stays with the closed
// line to the end.
void CandidateList::CloseLine() {
  lineClosed = 1;
  if (wordState == kInWord) {
    RecordCodeSpans(0);
    AppendSeparator();
    // If this word reaches the limit, the answer is not needed: wordsFull makes ScanLine refuse
    // the next line.
    CloseWord();
    ++lineSeparators;
    ++totalSeparators;
    wordState = kAfterBlank;
  }
  const int closed = table->groupCount;
  ::WordGroup& group = Group();
  group.wordCount = wordIndex;
  if (group.charCount > 0) {
    // Separators count as positions but not as readable ones, so even a clear word of five letters
    // gives 100 * 5 / 6 = 83. Ten positions with two separators and one unrecognised give 70.
    group.readablePercent = 100 * (group.charCount - lineUnrecognised - lineSeparators) / group.charCount;
    linePercent[static_cast<std::size_t>(closed)] = group.readablePercent;
  }
  group.unrecognisedCount = lineUnrecognised;
  lineCharCount[static_cast<std::size_t>(closed)] = group.charCount;
  lineBadCount[static_cast<std::size_t>(closed)] = lineUnrecognised + lineSeparators;
  group.shape = lineShape;
  previousKind = kWordUnrecognised;
  previousPositions = 0;
  wordIndex = lineUnrecognised = lineSeparators = linePunctuationWords = 0;
  ++table->groupCount;
  if (GroupOpen()) OpenGroup();
  // Has to follow the increment of groupCount, because RecordLineEndSpans looks at the group
  // before it and knows the first line by a count of 1.
  RecordCodeSpans(1);
  if (table->groupCount < 2 || group.wordCount < 2) return;
  // Words are stored from the right end of the line, so the highest index is the word that the
  // line begins with.
  const WordAlternative& firstWord = group.words[static_cast<std::size_t>(group.wordCount - 1)];
  if (firstWord.length < 3 || firstWord.length > 6) return;
  // The positions at first and at LastPosition() are not tested, so a letter in either place does
  // not keep the line from being marked.
  for (int q = firstWord.first + 1; q < firstWord.LastPosition(); ++q) {
    const int cls = table->positions[static_cast<std::size_t>(q)].cls;
    if (cls != kClassDigit && cls != kClassMixedReadings && cls != kClassDigitReadings) return;
  }
  group.numberFirstWord = 1;
}
