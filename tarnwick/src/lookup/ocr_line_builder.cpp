/*
 * Turns each line of a loaded candidate block into a text pattern and appends it to the input
 * lines. Build drives both kinds through a KindRules record, so the kinds share one path and
 * differ in the tables and functions they plug in. For a line, BuildLineText reads position after
 * position, closes a word where the block's word lengths say so and widens it at once. After the
 * last position it repairs whole words or applies the small-letter rules, joins the words with
 * blanks and mends wrongly split ones. The letter and digit flags build up along the line, so the
 * order of these steps affects the result.
 */
#include "lookup/ocr_line_builder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"

namespace {

constexpr int kKind14 = 14;
constexpr int kKind18 = 18;
constexpr int kScoreMargin = 10;
constexpr int kRepairedOcrLine = 1;
constexpr std::string_view kUnreadable = "?";
constexpr std::string_view kOneLookalikes = "(Il1)";

using Thresholds = std::array<std::int32_t, 256>;

// Characters not set here keep the limit 0, so only a score of 0 passes for them. In kind 14 that
// also holds for '.' and ',', whose limit is passed as 0.
Thresholds MakeThresholds(std::int32_t digits, std::int32_t points) {
  constexpr std::int32_t kLetterLimit = 130;
  Thresholds table{};
  for (int c = 'A'; c <= 'Z'; ++c) {
    table[static_cast<std::size_t>(c)] = kLetterLimit;
    table[static_cast<std::size_t>(c - 'A' + 'a')] = kLetterLimit;
  }
  for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = digits;
  table['#'] = table['-'] = table['/'] = kLetterLimit;
  table['.'] = table[','] = points;
  return table;
}

const Thresholds& Kind14Thresholds() {
  static const Thresholds table = MakeThresholds(130, 0);
  return table;
}

const Thresholds& Kind18Thresholds() {
  static const Thresholds table = MakeThresholds(150, 130);
  return table;
}

const std::vector<std::string_view>& SplitStreetWords() {
  static const std::vector<std::string_view> words = {"CIR", "PIKE", "AVENIDA", "HIGHWAY"};
  return words;
}

using platform::ascii::IsDigit;
using platform::ascii::IsLetter;
using platform::ascii::IsLower;
using platform::ascii::IsUpper;

char OtherCase(char c) {
  if (IsLower(c)) return static_cast<char>(c - 'a' + 'A');
  if (IsUpper(c)) return static_cast<char>(c - 'A' + 'a');
  return c;
}

// The symbols of a pattern: single characters and "(...)" groups; a '('
// without its ')' stands alone.
std::vector<std::string_view> Symbols(std::string_view text) {
  std::vector<std::string_view> symbols;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = 1;
    if (text[i] == '(') {
      const std::size_t close = text.find(')', i + 1);
      if (close != std::string_view::npos) size = close - i + 1;
    }
    symbols.push_back(text.substr(i, size));
    i += size;
  }
  return symbols;
}

bool IsGroup(std::string_view symbol) { return symbol.size() > 1; }

std::string_view GroupContent(std::string_view group) { return group.substr(1, group.size() - 2); }

bool Contains(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

// Word-level look-alike and small-letter rules: the replacement of a single
// character at its place, or empty.
using SingleRule = std::string_view (*)(char c, bool notFirst, bool hasLower, bool hasAlpha, bool hasDigit);

// A digit is widened only once a single-reading letter has appeared in the line, up to and
// including this word. In "12 OAK 4" the first word stays "12", but the last becomes "(4A)".
std::string_view WidenSingle14(char c, bool notFirst, bool hasLower, bool hasAlpha, bool) {
  switch (c) {
    case '1':
      return hasAlpha ? "(1l)" : "";
    case '4':
      return hasAlpha ? "(4A)" : "";
    case '5':
      return hasAlpha ? "(5S)" : "";
    case '8':
      return hasAlpha ? "(8B)" : "";
    case '9':
      return hasLower && notFirst ? "(9g)" : "";
    case 'C':
    case 'c':
      return hasLower && notFirst ? "(ce)" : "";
    case 'L':
      return hasLower && notFirst ? "(Lt)" : "";
    default:
      return "";
  }
}

// Handles the characters that differ in kind 18 and leaves the others to the kind-14 rules, so a
// change there affects both kinds.
std::string_view WidenSingle18(char c, bool notFirst, bool hasLower, bool hasAlpha, bool hasDigit) {
  switch (c) {
    case '0':
      return hasAlpha ? "(0O)" : "";
    case 'l':
      return hasLower && notFirst ? "(lt)" : "";
    case 'Z':
      return hasDigit ? "(Z2)" : "";
    case 't':
      return hasDigit || !notFirst ? "(t1)" : "";
    default:
      return WidenSingle14(c, notFirst, hasLower, hasAlpha, hasDigit);
  }
}

// Existing groups pass through unchanged except "(Il1)", which gains a t when the line has shown a
// small letter. notFirst refers to the symbol's place in the word, not in the line.
std::string Widen(std::string_view pattern, bool hasLower, bool hasAlpha, bool hasDigit, SingleRule single) {
  std::string out;
  bool notFirst = false;
  for (const std::string_view symbol : Symbols(pattern)) {
    if (IsGroup(symbol)) {
      out += hasLower && symbol == kOneLookalikes ? std::string_view("(Ilt1)") : symbol;
    } else {
      const std::string_view wide = single(symbol[0], notFirst, hasLower, hasAlpha, hasDigit);
      out += wide.empty() ? symbol : wide;
    }
    notFirst = true;
  }
  return out;
}

std::string_view LowercaseGroup18(std::string_view content) {
  if (content == "lI") return "(lIt)";
  if (content == "l1") return "(l1t)";
  if (content == "lI1") return "(lI1t)";
  if (content == "Il1") return "(Il1t)";
  return "";
}

// Runs on words that were already widened. A "(ce)" made there is a group by now and does not
// reach this function, so it is not widened twice.
std::string_view LowercaseSingle(char c, bool notFirst, bool kind18) {
  if (!notFirst) return "";
  if (c == 'C' || c == 'c') return "(ce)";
  if (c == 'L') return "(Lt)";
  if (c == 'v' && kind18) return "(vy)";
  return "";
}

// The line-1 repairs of both kinds: a BOX read with a zero.
bool IsMisreadBox(std::string_view word) { return word == "D(O0)X" || word == "0(O0)X" || word == "O(O0)X"; }

// Accepts A followed by V and two more symbols, or A, two symbols and a final E, with one of the
// two unreadable: "AV?E" and "A?VE" both pass. The upper limit of 8 leaves room for one group of
// three readings, as in "AV?(abc)".
bool IsSplitAvenue(std::string_view word) {
  if (word.size() < 4 || word.size() > 8 || word[0] != 'A') return false;
  if (word[1] == 'v' || word[1] == 'V') {
    return Symbols(word.substr(2)).size() == 2 && (word[2] == '?' || word.back() == '?');
  }
  return (word.back() == 'E' || word.back() == 'e') && Symbols(word.substr(1, word.size() - 2)).size() == 2 &&
         (word[1] == '?' || word[word.size() - 2] == '?');
}

// Works on the widened word. "Al?t" arrives as "A(lt)?t" and passes; the last t may itself be a
// group, because WidenSingle18 makes it "(t1)" once the line has shown a digit.
bool IsSplitApartment(std::string_view word) {
  if (word.size() < 4 || word[0] != 'A' || word[1] != '(') return false;
  const std::vector<std::string_view> symbols = Symbols(word.substr(1));
  if (symbols.size() != 3 || !IsGroup(symbols[0])) return false;
  if (!Contains(GroupContent(symbols[0]), "It1l") || symbols[1] != "?") return false;
  const std::string_view last = symbols[2];
  return last == "t" || (IsGroup(last) && Contains(GroupContent(last), "t"));
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

// Kind 14, line 0: a blank around a "(Il1)" group inside the first word.
void JoinAroundOneGroup(std::string& text) {
  const std::size_t blanks = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
  if (blanks < 3) return;
  const std::size_t b = text.find(' ');
  // At least one character must stand before the group, hence 6 and not 5. "A(Il1) B C D" becomes
  // "A(Il1)B C D".
  if (b >= 6 && text.compare(b - 5, 5, kOneLookalikes) == 0) {
    text.erase(b, 1);
    return;
  }
  if (text.size() - b - 1 < 5 || text.compare(b + 1, 5, kOneLookalikes) != 0) return;
  // The later blank goes first so that b still points at the earlier one. "A (Il1) B C D" has four
  // blanks and loses both around the group; "A (Il1) B C" has three and loses only the first.
  if (blanks >= 4 && b + 6 < text.size() && text[b + 6] == ' ') text.erase(b + 6, 1);
  text.erase(b, 1);
}

// Whether word matches text from start, skipping blanks; the blanks skipped.
bool MatchesAcrossBlanks(std::string_view text, std::size_t start, std::string_view word, std::vector<std::size_t>& skipped) {
  std::size_t i = start;
  for (const char letter : word) {
    while (i < text.size() && text[i] == ' ') skipped.push_back(i++);
    if (i >= text.size()) return true;
    const std::string_view symbol = Symbols(text.substr(i, text.find(' ', i) - i)).front();
    // A group matches if the wanted letter is among its readings, whatever its rank; the
    // comparison is case-sensitive.
    const bool match = IsGroup(symbol) ? GroupContent(symbol).find(letter) != std::string_view::npos : symbol[0] == letter;
    if (!match) return false;
    i += symbol.size();
  }
  return true;
}

}  // namespace

struct OcrLineBuilder::LineFlags {
  bool hasLower = false;
  bool hasAlpha = false;
  bool hasDigit = false;
  bool lineLowercase = false;
};

// Holds what differs between the kinds. thresholds is a reference, so it must name a table that
// outlives the record; both tables are function-local statics.
struct OcrLineBuilder::KindRules {
  int kind;
  const Thresholds& thresholds;
  std::string (*complete)(std::string text);
  std::string (*widen)(std::string_view, bool, bool, bool);
  std::string (*lowercase)(std::string_view);
  bool lowercasePerLine;
};

namespace {

// Adds a look-alike that the recogniser left out. The longer text is then written as a group, so
// "Il" yields exactly the "(Il1)" that Widen and JoinAroundOneGroup compare with.
std::string Complete14(std::string text) {
  if (text == "o") return "o0";
  if (text == "Il") return "Il1";
  return text;
}

// A lone S becomes the group "(S5)" and therefore no longer counts as a letter for the line's
// flags.
std::string Complete18(std::string text) {
  if (text == "S") return "S5";
  if (text == "Il") return "Il1";
  return text;
}

}  // namespace

void OcrLineBuilder::InitKind14Tables() {
  Kind14Thresholds();
  SplitStreetWords();
}

std::string OcrLineBuilder::ReadingText(int line, int position, const std::int32_t* thresholds) const {
  std::list<OcrAlternate> list;
  block_.ReadingsAt(position, line, thresholds, kScoreMargin, list);
  if (list.empty()) return std::string(kUnreadable);
  const OcrAlternate best = list.front();
  // The front of the list can come from a group whose first reading was refused. If it scores
  // lowest but fails its own limit, the position is unreadable even though an acceptable reading
  // follows.
  if (best.character == '?' || best.score > thresholds[best.character]) return std::string(kUnreadable);
  std::string text(1, static_cast<char>(best.character));
  for (auto it = std::next(list.begin()); it != list.end(); ++it) {
    if (it->score > best.score + kScoreMargin) break;
    const char c = static_cast<char>(it->character);
    // A letter already present in the other case is left out: O, o and 0 in that order give "O0".
    if (IsLetter(c) && text.find(OtherCase(c)) != std::string::npos) continue;
    if (it->score <= thresholds[it->character]) text += c;
  }
  return text;
}

std::string OcrLineBuilder::ReadingTextKind14(int line, int position) const {
  return ReadingText(line, position, Kind14Thresholds().data());
}

std::string OcrLineBuilder::ReadingTextKind18(int line, int position) const {
  return ReadingText(line, position, Kind18Thresholds().data());
}

std::string OcrLineBuilder::WidenWordKind14(std::string_view pattern, bool hasLower, bool hasAlpha, bool hasDigit) {
  return Widen(pattern, hasLower, hasAlpha, hasDigit, WidenSingle14);
}

std::string OcrLineBuilder::WidenWordKind18(std::string_view pattern, bool hasLower, bool hasAlpha, bool hasDigit) {
  return Widen(pattern, hasLower, hasAlpha, hasDigit, WidenSingle18);
}

std::string OcrLineBuilder::LowercaseRulesKind14(std::string_view word) {
  std::string out;
  bool notFirst = false;
  for (const std::string_view symbol : Symbols(word)) {
    std::string_view replaced;
    if (IsGroup(symbol)) {
      // Kind 14 widens this group at any place in the word, while kind 18 does so only after the
      // first symbol.
      if (symbol == kOneLookalikes) replaced = "(Ilt1)";
    } else {
      replaced = LowercaseSingle(symbol[0], notFirst, false);
    }
    out += replaced.empty() ? symbol : replaced;
    notFirst = true;
  }
  return out;
}

std::string OcrLineBuilder::LowercaseRulesKind18(std::string_view word) {
  std::string out;
  bool notFirst = false;
  for (const std::string_view symbol : Symbols(word)) {
    std::string_view replaced;
    if (IsGroup(symbol)) {
      if (notFirst) replaced = LowercaseGroup18(GroupContent(symbol));
    } else {
      replaced = LowercaseSingle(symbol[0], notFirst, true);
    }
    out += replaced.empty() ? symbol : replaced;
    notFirst = true;
  }
  return out;
}

std::vector<int> OcrLineBuilder::SpacePositions(std::string_view text) {
  std::vector<int> blanks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') blanks.push_back(static_cast<int>(i));
  }
  return blanks;
}

// Words are tried in list order and only one is joined. In "12 PI KE RD" the match for PIKE starts
// after the first blank and skips the one at index 5, giving "12 PIKE RD". The last blank is not
// tried as a start, since no blank follows it that could be removed.
void OcrLineBuilder::JoinSplitStreetWord(std::string& text) {
  const std::vector<int> blanks = SpacePositions(text);
  for (const std::string_view word : SplitStreetWords()) {
    for (std::size_t b = 0; b + 1 < blanks.size(); ++b) {
      std::vector<std::size_t> skipped;
      if (!MatchesAcrossBlanks(text, static_cast<std::size_t>(blanks[b]) + 1, word, skipped) || skipped.empty()) continue;
      // Erasing from the highest index down keeps the remaining indices valid.
      for (auto it = skipped.rbegin(); it != skipped.rend(); ++it) text.erase(*it, 1);
      return;
    }
  }
}

std::string OcrLineBuilder::BuildLineText(int line, const KindRules& rules, LineFlags& flags, bool& allStrokes) const {
  const auto slot = static_cast<std::size_t>(line);
  const int positions = block_.charCount[slot];
  const int wordCount = std::min(block_.codeCount[slot], OcrCandidateBlock::kMaxLineCodes);
  std::vector<std::string> words;
  std::string pattern;
  int word = 0;
  // wordEnd is the running sum of the word lengths: lengths 3 and 4 close words after positions 3
  // and 7.
  int wordEnd = wordCount > 0 ? block_.lineCodes[slot][0] : 0;
  allStrokes = true;
  for (int p = 0; p < positions; ++p) {
    std::string text = ReadingText(line, p, rules.thresholds.data());
    // Tested on the raw reading and ahead of the word check, so positions beyond the last word
    // count too.
    allStrokes = allStrokes && Contains(text, "Ilt1");
    if (word >= wordCount) continue;
    text = rules.complete(std::move(text));
    // Only a position with a single reading sets the flags; a group is too uncertain to tell
    // letters from digits.
    if (text.size() == 1) {
      const char c = text[0];
      if (IsLower(c)) flags.hasLower = flags.lineLowercase = true;
      if (IsLetter(c)) {
        flags.hasAlpha = true;
      } else if (IsDigit(c)) {
        flags.hasDigit = true;
      }
      pattern += c;
    } else {
      pattern += '(' + text + ')';
    }
    if (p + 1 != wordEnd) continue;
    // Uses the flags as they stand at the end of this word. What follows later in the line has no
    // influence here.
    words.push_back(rules.widen(pattern, flags.hasLower, flags.hasAlpha, flags.hasDigit));
    pattern.clear();
    if (++word < wordCount) wordEnd += block_.lineCodes[slot][static_cast<std::size_t>(word)];
  }
  // A second pass is needed because lineLowercase is final only now: a small letter in the last
  // word also affects the first. A repaired word skips the small-letter rules.
  for (std::string& text : words) {
    if (line == kRepairedOcrLine && IsMisreadBox(text)) {
      text = "BOX";
    } else if (line == kRepairedOcrLine && rules.kind == kKind18 && IsSplitAvenue(text)) {
      text = "AVE";
    } else if (line == kRepairedOcrLine && rules.kind == kKind18 && IsSplitApartment(text)) {
      text = "APT";
    } else if (flags.lineLowercase) {
      text = rules.lowercase(text);
    }
  }
  std::string text = Join(words);
  if (rules.kind == kKind14 && line == 0) JoinAroundOneGroup(text);
  if (rules.kind == kKind14 && line == kRepairedOcrLine && SpacePositions(text).size() >= 3) JoinSplitStreetWord(text);
  if (positions == 0) allStrokes = true;
  return text;
}

OcrLineBuilder& OcrLineBuilder::Build(const KindRules& rules) {
  if (block_.loaded == 0) return *this;
  LineFlags flags;
  for (int line = 0; line < block_.lineCount; ++line) {
    const bool lineLowercase = flags.lineLowercase;
    flags = LineFlags{};
    // In kind 14 a small letter seen in one line keeps the small-letter rules on for the lines
    // after it; in kind 18 each line starts afresh.
    if (!rules.lowercasePerLine) flags.lineLowercase = lineLowercase;
    bool allStrokes = false;
    std::string text = BuildLineText(line, rules, flags, allStrokes);
    // Kind 18 drops a line in which each position has I, l, t or 1 among its readings, and also a
    // line without positions.
    if (rules.kind == kKind18 && allStrokes) continue;
    if (lines_.AddLine(text.data(), static_cast<int>(text.size())) > 0) lines_.ReverseGroupsOfLastLine();
  }
  return *this;
}

OcrLineBuilder& OcrLineBuilder::BuildKind14Lines() {
  InitKind14Tables();
  static const KindRules rules{kKind14, Kind14Thresholds(), Complete14, WidenWordKind14, LowercaseRulesKind14, false};
  return Build(rules);
}

OcrLineBuilder& OcrLineBuilder::BuildKind18Lines() {
  static const KindRules rules{kKind18, Kind18Thresholds(), Complete18, WidenWordKind18, LowercaseRulesKind18, true};
  return Build(rules);
}

OcrLineBuilder& OcrLineBuilder::BuildLines() {
  if (block_.kind == kKind14) return BuildKind14Lines();
  if (block_.kind == kKind18) return BuildKind18Lines();
  return *this;
}
