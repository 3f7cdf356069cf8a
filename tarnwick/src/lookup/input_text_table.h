#pragma once
// The parsed input of one lookup: every character of the address block is
// a position with one or several readings, positions form words and words
// form one word group per input line. Each line is held read from its last
// character to its first, so word 0 of a group is the line's last word and
// a word's first position is its last letter; every word is followed by one
// blank separator position. Readings are input codes (input_code.h) in a
// packed text, a run of several marked by the opening and closing flags;
// three parallel texts hold the plain characters, the digit readings and
// the packed text in reading order.
//
// The table is one fixed object without pointers or heap storage. The input
// scanner (candidate_list.h) fills it once per lookup; everything else only
// reads it. Accessors trust their arguments to name positions, words and
// groups in use, except where a comment says otherwise.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct InputPosition;
struct LexiconEntryList;
class InputTextTable;

inline constexpr int kInputTextSize = 1200;
inline constexpr int kMaxWordGroups = 6;
inline constexpr int kMaxGroupWords = 20;
inline constexpr int kMaxScanPositions = 384;

// Classes of a position.
enum InputClass : int {
  kClassDigit = 1,
  kClassLetter = 2,
  kClassLowerLetter = 3,
  kClassLetterReadings = 4,
  kClassMixedReadings = 5,
  kClassSeparator = 6,
  kClassAmpersand = 9,
  kClassPercent = 10,
  kClassNumberSign = 11,
  kClassSlash = 12,
  kClassHyphen = 13,
  kClassUnrecognised = 14,
  kClassDigitReadings = 15,
  kClassPoint = 16,
  kClassExclamation = 19,
  kClassGraveAccent = 20,
  kClassOpeningBracket = 21,
  kClassClosingBracket = 22,
  kClassApostrophe = 23,
  kClassQuote = 50,
};

// Kinds of a word.
enum WordKind : int {
  kWordLetters = 0,
  kWordDigits = 1,
  kWordNoLettersOrDigits = 3,
  kWordUnrecognised = 4,
  kWordPunctuation = 5,
};

struct InputPosition {
  int cls = 0;
  int lowerCase = 0;
  int indexInWord = 0;
  int packedIndex = 0;
  int digitIndex = 0;
  int readingIndex = 0;
  int word = 0;
  int group = 0;
};

struct WordAlternative {
  int lexiconCount = 0;
  int lexiconFirst = 0;
  int first = 0;  // the word's last letter in reading order
  int packedStart = 0;
  int digitStart = 0;
  int readingStart = 0;
  int kind = 0;
  int length = 0;  // letters, without the separator
  int index = 0;

  // The word's first letter in reading order.
  int LastPosition() const { return first + length - 1; }

  // Questions about the word's dictionary matches in list.
  // A field of the n-th match of class cls (the first for n 0 or 1) by
  // selector: 0 score, 1 length, 2 offset, 3 flags, 4-6 the code's bytes;
  // -1 when there is none or the selector is unknown.
  int LexiconEntryValue(const LexiconEntryList& list, int cls, int n, int selector) const;
  // Decided at the first match of class cls (modes 3-5 look only at matches
  // from the word's first position): modes 0 and 3 answer 1, 1 and 4 whether
  // its flags lack 4, 2 and 5 whether they hold 4.
  int HasLexiconCode(const LexiconEntryList& list, int cls, int mode) const;
  // The first class-2 match is unflagged and covers a letters-only word.
  bool IsWholeWordClassTwo(const LexiconEntryList& list) const;
  // No class-0 match, or the first carries flag 4.
  bool NoUnflaggedClassZero(const LexiconEntryList& list) const;

  // Questions about the word's positions.
  // One or two compass letters end a mixed word after a digit: the count.
  bool TrailingDirectionLength(const InputTextTable& table, int& count) const;
  bool HasSlashPosition(const InputTextTable& table) const;
  // Over the word's positions from entry on.
  int CountLetterPositions(const InputPosition* entry) const;
  int LongestDigitRun(const InputPosition* entry) const;
  // The word's first letter in reading order can read N, S, E or W.
  bool StartsWithDirection(const InputTextTable& table) const;
};

struct CodeSpan {
  int first = 0;
  int last = 0;
  int flag = 0;
  int form = 0;
};

struct CodeSpanList {
  static constexpr int kCapacity = 5;
  int count = 0;
  std::array<CodeSpan, kCapacity> spans{};
};

struct WordGroup {
  int status = 0;
  int shape = 0;
  int readablePercent = 0;
  int unrecognisedCount = 0;
  int wordCount = 0;
  int charCount = 0;
  int spanFlag = 0;
  int spanWordIndex = 0;
  int formatCount = 0;
  std::array<std::array<int, 2>, 6> formats{};
  std::uint8_t numberFirstWord = 0;
  std::uint8_t parenthesisSeen = 0;
  std::uint8_t unclosedBracket = 0;
  std::array<WordAlternative, kMaxGroupWords> words{};
};

// The character of an input code (input_code.h) among 'E', 'W', 'S', 'N'.
bool IsCompassLetter(char ch);
// x equals y and is a code of the directional or the street-suffix table.
bool IsSameDirectionalCode(int x, int y);
bool IsSameSuffixCode(int x, int y);

class InputTextTable {
 public:
  // The group accessor comes first: inside the class its name is the
  // function's, the record is ::WordGroup.
  ::WordGroup* WordGroup(int g) { return &groups[g]; }
  const ::WordGroup* WordGroup(int g) const { return &groups[g]; }

  InputTextTable() = default;
  // Every count, both span lists and everything from the groups on to zero.
  // The groups are cleared whole; of the positions and the four texts only
  // the part the scanner wrote since the last reset, the rest being zero
  // still. The steps that change the table later write groups, positions
  // in use, the text bytes of those positions or bytes that are not zero,
  // all inside that part.
  void Reset();
  // The scanner's writes reach the positions below positionEnd, the packed
  // and plain texts below packedEnd (and the reading-order text as far
  // down from its end) and the digit text below digitEnd.
  void NoteScanEnds(int positionEnd, int packedEnd, int digitEnd) {
    positionEnd_ = std::max(positionEnd_, std::clamp(positionEnd, 0, kInputTextSize));
    packedEnd_ = std::max(packedEnd_, std::clamp(packedEnd, 0, kInputTextSize));
    digitEnd_ = std::max(digitEnd_, std::clamp(digitEnd, 0, kInputTextSize));
  }

  // Navigation.
  InputPosition* PositionEntry(int p) { return &positions[p]; }
  const InputPosition* PositionEntry(int p) const { return &positions[p]; }
  // The group index of p.
  int WordAt(int p) const { return positions[p].group; }
  const ::WordGroup* GroupAt(int p) const { return &groups[positions[p].group]; }
  const WordAlternative* AlternativeAt(int p) const;
  int AlternativeCount(int g) const { return g < 0 ? 0 : groups[g].wordCount; }
  const WordAlternative* FirstAlternative(int g) const { return &groups[g].words[0]; }
  const WordAlternative* LastAlternative(int g) const;
  int GroupStart(int g) const { return groups[g].words[0].first; }
  int LastAlternativeStart(int g) const { return LastAlternative(g)->first; }
  int GroupLength(int g) const { return groups[g].charCount; }
  int NextGroupStart(int p) const;
  int NextAlternativeStart(int p) const;
  int FollowingWordStart(int p) const;
  // Steps both indices to the next word, through the groups in use; null,
  // leaving them alone, after the last.
  const WordAlternative* NextAlternative(int& w, int& g) const;
  bool IsAlternativeStart(int p) const;
  bool IsLastAlternative(const WordAlternative& w) const;
  bool HasFollowingAlternative(const WordAlternative& w) const;
  int NotFirstAlternative(const WordAlternative& w) const;
  bool IsLastGroup(const ::WordGroup* group) const;
  int ZipSpanCount() const { return zipSpans.count; }
  int PostalSpanCount() const { return postalSpans.count; }
  // parenthesisSeen of the group; 0 for a group not in use.
  int WordFlagByte(int g) const;
  const std::uint8_t* PackedTextAt(int p) const { return &packedText[positions[p].packedIndex]; }

  // Reading tests.
  bool CanReadAs(int p, char ch, bool wildcard) const;
  bool CanReadAsCompassLetter(int p) const;
  bool AlternativeBeginsWithOne(const WordAlternative& w) const;
  bool AlternativeEndsWithOne(const WordAlternative& w) const;
  bool AlternativeBeginsAmbiguous(const WordAlternative& w) const;
  bool HasAmbiguousPosition(const WordAlternative& w, int n) const;
  bool IsDigitAt(int p) const;
  bool PlainCharIs(char ch, int k) const { return plainText[k] == static_cast<std::uint8_t>(ch); }
  char CharacterAt(int p, int k, bool decode) const;
  char ReadingAt(int p, int k, bool& opens, bool decode) const;
  void CollectLetterReadings(int p, std::vector<char>& out) const;
  int CountUnrecognised(int p) const;
  bool IsNumberLikeAlternative(const WordAlternative& w) const;
  bool NumberEndsNonZero(const WordAlternative& w) const;
  int FirstGroupIrregular() const;

  // Walks over positions.
  int SpanLastPosition(int a, int n) const;
  int SpanEndPosition(int a, int n) const;
  int NonBlankPositionsAfter(int a) const;
  bool FindSeparatorNextToLetter(int start, int n, int& out) const;
  int NthNonBlankForward(int p, int n) const;
  int SpanEndPackedIndex(int p, bool wholeGroups) const;
  int FirstReadableGroup(int n) const;
  int SeekPosition(int p, int mode) const;
  // Walks down from position end over count non-blank positions and
  // answers the position where it stops (input_span_start.cpp): the
  // lowest position of a text of count characters whose highest is end.
  // end itself for a count below 1; 0 when the walk leaves the table.
  int SpanStart(int end, int count) const;

  // Matching.
  bool MatchWordBackwards(int p, const char* text, bool wildcard, int adjust) const;
  int MatchTextForward(int p, const std::string& text) const;
  // text is split in place as by strtok.
  bool FindPhrase(const ::WordGroup* group, char* text, const WordAlternative*& firstWord,
                  const WordAlternative*& lastWord) const;

  // Texts.
  std::string PlainText(int a, int b) const;
  std::string PlainTextWithFloor(int a, int b) const;
  std::string AlternativeText(const WordAlternative* w) const;
  std::string TextFromAlternative(const WordAlternative& w, bool oneLetterWords) const;
  std::string LetterPreferredText(const WordAlternative& w) const;
  // For b in the last word of a's group: the line in reading order.
  std::string GroupText(int a, int b) const;
  bool AlternativeInList(const std::vector<std::string>& list, int p) const;
  // The texts of the words lying wholly in positions a..b, in reading
  // order, one blank between two.
  std::string WordText(int a, int b) const;
  // The last inner separator, in reading order, of the count positions
  // from first down: a slash or blank with a character on either side;
  // -1 without one.
  int FindInnerSeparator(int first, int count) const;

  // Steps over the words of one line (input_word_steps.cpp). The word k
  // places to the left of w (k > 0: higher indexes) or to its right (k < 0)
  // on w's line. A step outside the line's words, or from an empty word,
  // meets the one shared empty word: length 0, index 0, no lexicon entries.
  const WordAlternative& StepWord(const WordAlternative& w, int k) const;
  // The word covering position p; the empty word for a position outside
  // the positions in use.
  const WordAlternative& WordCovering(int p) const;
  static const WordAlternative& EmptyWord();

  int readablePercent = 0;
  int groupCount = 0;
  int positionCount = 0;
  int multiReadingCount = 0;
  CodeSpanList zipSpans;
  CodeSpanList postalSpans;
  std::array<::WordGroup, kMaxWordGroups> groups{};
  std::array<InputPosition, kInputTextSize> positions{};
  std::array<std::uint8_t, kInputTextSize> packedText{};
  std::array<std::uint8_t, kInputTextSize> digitText{};
  std::array<std::uint8_t, kInputTextSize> readingOrderText{};
  std::array<std::uint8_t, kInputTextSize> plainText{};

 private:
  // The ends the scanner's writes reached since the last reset.
  int positionEnd_ = 0;
  int packedEnd_ = 0;
  int digitEnd_ = 0;

  // The group holding the word, found by where the word lies.
  const ::WordGroup& GroupOf(const WordAlternative& w) const;
  char PlainChar(int p) const { return static_cast<char>(plainText[positions[p].packedIndex]); }
  bool IsBlank(int p) const { return positions[p].cls == kClassSeparator; }
};
