/*
 * Turns an address line into a list of word records, gives the words classes from the word table,
 * and later writes them back out as field text or leftover text. A line is normalized first, then
 * cut, then classified; assembling and leftover collection work on whatever words are still live.
 * The line kind in the shared lists must be set before cutting and classifying, because it picks
 * the character classes and the length of the phrases tried. A word that has been used keeps its
 * slot and merely changes class, so indices stay valid, while the first empty slot ends the list
 * for the loops here.
 */
#include "rules/token_list.h"

#include <array>
#include <cstring>

#include "platform/ascii.h"
#include "rules/word_tables.h"
#include "support/chartables.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr std::size_t kLeftoverLimit = 129;  // 128 characters and the terminator
// PhraseOfWords counts one extra character per word against this limit, so a joined phrase has at
// most 49 characters and fits the buffer of classify_words with its terminator.
constexpr std::size_t kPhraseLimit = 50;
// The ordinal endings a number glued to them takes, each after a digit.
constexpr const char* kGluedOrdinalEndings = "0TH0ST0ND0RD";

// normalize_line's replacement table, indexed by the low 7 bits.
constexpr std::array<char, 128> MakeNormalizeTable() {
  std::array<char, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = static_cast<char>(c);
  // Index 0 is included: a byte 0x80 folds to 0 under the 7-bit mask and becomes a blank instead
  // of ending the line early.
  for (int c = 0; c < 32; ++c) table[c] = ' ';
  for (const char c : {'"', '[', '\\', ']', '^', '_', '`', '{', '}', '~', '\x7f'}) table[c] = ' ';
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<char>(c - 'a' + 'A');
  return table;
}
constexpr std::array<char, 128> kNormalizeTable = MakeNormalizeTable();

// The second line's classes: blanks separate, '%' and '/' are fractions and
// '#', '-', '.' glued one-character words.
constexpr std::array<std::uint8_t, CHAR_TABLE_SIZE> MakeSecondLineTable() {
  std::array<std::uint8_t, CHAR_TABLE_SIZE> table{};
  table[' '] = CC_SEPARATOR;
  table['%'] = CC_FRACTION;
  table['/'] = CC_FRACTION;
  for (const char c : {'#', '-', '.'}) table[static_cast<unsigned char>(c)] = CC_GLUED_SINGLE;
  return table;
}
constexpr std::array<std::uint8_t, CHAR_TABLE_SIZE> kSecondLineClasses = MakeSecondLineTable();

// The classes follow the line kind, so the same character can end a word on one line and stay
// inside it on another.
const std::uint8_t* TokenClassTable(int line_kind) {
  if (line_kind == LINE_KIND_DELIVERY) return separator_table(0);
  if (line_kind == LINE_KIND_THIRD) return separator_table(1);
  return kSecondLineClasses.data();
}

// The cutting of one line into words.
class LineCutter {
 public:
  // Starts at the first empty slot, so a second text is appended to the words already there. With
  // a full list no word is started and Run does nothing.
  LineCutter(TOKEN_REC* list, char* text) : list_(list), text_(text) {
    while (slot_ < TOKEN_LIST_SLOTS && list_[slot_].cls != CLS_EMPTY) ++slot_;
    if (slot_ < TOKEN_LIST_SLOTS) StartWord();
    classes_ = TokenClassTable(standardize_lists().line_kind);
  }

  void Run() {
    for (pos_ = 0; slot_ < TOKEN_LIST_SLOTS; ++pos_) {
      const char c = text_[pos_];
      if (c == '\0') {
        // The last word has no separator behind it but is closed as if it had, which also saves
        // its original spelling.
        if (length_ > 0) CloseAtSeparator();
        return;
      }
      if (!Step(c)) return;
    }
  }

 private:
  TOKEN_REC& Word() { return list_[slot_]; }
  const TOKEN_REC& Word() const { return list_[slot_]; }
  char Next(int ahead = 1) const {
    // Looking ahead stops at the terminator, so asking for two characters near the end of the line
    // does not read past it.
    for (int k = 0; k < ahead; ++k) {
      if (text_[pos_ + static_cast<std::size_t>(k)] == '\0') return '\0';
    }
    return text_[pos_ + static_cast<std::size_t>(ahead)];
  }
  std::uint8_t ClassOf(char c) const { return classes_[static_cast<unsigned char>(c) & 0x7F]; }

  void StartWord() {
    std::memset(&Word(), 0, sizeof(TOKEN_REC));
    Word().closed = '0';
    length_ = 0;
  }
  // Moves on to the next slot; false when none is left.
  bool Advance() {
    ++slot_;
    if (slot_ >= TOKEN_LIST_SLOTS) return false;
    StartWord();
    return true;
  }
  void Append(char c) {
    // The first character alone decides the class; WordCharacter relies on this to split where
    // digits and letters meet.
    if (length_ == 0) Word().cls = platform::ascii::IsDigit(c) ? CLS_NUMBER : CLS_NAME;
    Word().text[length_++] = c;
  }
  bool CloseAtSeparator() {
    // The spelling is kept before classification rewrites text. Words ended by CloseOther or Glue
    // get no orig here, which is why the leftover collection can fall back to text.
    std::memcpy(Word().orig, Word().text, TOKEN_TEXT_SIZE);
    Word().closed = '1';
    return Advance();
  }
  bool CloseOther() {
    Word().closed = '1';
    return Advance();
  }
  bool Glue() {
    Word().closed = '0';
    return Advance();
  }

  bool Step(char c) {
    switch (ClassOf(c)) {
      case CC_SEPARATOR:
        return length_ == 0 || CloseAtSeparator();
      case CC_SINGLE:
        return OneCharacterWord(c);
      case CC_DROPPED:
        return true;
      case CC_HYPHEN:
        // A hyphen stays only inside a word, as in 12-14. Elsewhere it vanishes without ending the
        // word.
        if (length_ > 0 && platform::ascii::IsAlnum(Next())) Append('-');
        return true;
      case CC_POINT:
        return Point();
      case CC_FRACTION_OR_STOP:
      case CC_FRACTION:
        return Fraction(c);
      case CC_GLUED_SINGLE:
        return GluedSingle(c);
      default:
        return WordCharacter(c);
    }
  }

  bool OneCharacterWord(char c) {
    // The open word is closed as if a separator stood here, although the character follows it
    // directly. The new word is marked glued when more text touches it.
    if (length_ > 0 && !CloseOther()) return false;
    Append(c);
    Word().cls = CLS_NAME;
    const char next = Next();
    Word().closed = next == '\0' || ClassOf(next) == CC_SEPARATOR ? '1' : '0';
    return Advance();
  }

  bool Point() {
    const char next = Next();
    // 12.5 stays one number. A.5 keeps the point and then splits into A. glued to 5, while the
    // point of N.W ends the word N.
    if ((Word().cls == CLS_NUMBER && length_ > 0 && platform::ascii::IsAlnum(next)) ||
        ((length_ == 1 || length_ == 2) && platform::ascii::IsDigit(next))) {
      Append('.');
      return true;
    }
    return length_ == 0 || CloseOther();
  }

  bool IsFraction() const {
    const char next = Next();
    // The limit of 48 leaves room for the slash, the denominator and the terminator in the 51-byte
    // text.
    if (Word().cls != CLS_NUMBER || length_ == 0 || length_ > 48) return false;
    // The denominator is a single digit from 1 to 9 and must exceed the digit before the mark: 1/2
    // passes, 3/2 and 1/12 do not.
    if (!platform::ascii::IsDigit(next) || next == '0' || platform::ascii::IsDigit(Next(2))) return false;
    const char previous = text_[pos_ - 1];
    return previous != '0' && previous < next;
  }

  bool Fraction(char c) {
    if (IsFraction()) {
      // The mark may have been '%', so the caller's text is changed to '/' as well. The
      // denominator is consumed here by moving pos_ on.
      text_[pos_] = '/';
      Word().text[length_++] = '/';
      Word().text[length_++] = text_[++pos_];
      return true;
    }
    if (ClassOf(c) == CC_FRACTION) return GluedSingle(c);
    if (c == '%') {
      // The result of CloseOther does not matter, since false ends the cutting and the rest of the
      // line is ignored.
      if (length_ > 0) CloseOther();
      return false;
    }
    // C/O ends the line: the C already collected is wiped, so neither it nor what follows becomes
    // a word.
    if (c == '/' && length_ == 1 && Word().text[0] == 'C' && Next() == 'O') {
      StartWord();
      return false;
    }
    return length_ == 0 || CloseAtSeparator();
  }

  bool GluedSingle(char c) {
    if (length_ == 0) {
      Append(c);
      Word().cls = CLS_NAME;
      const char next = Next();
      Word().closed = next == '\0' || next == ' ' ? '1' : '0';
      return Advance();
    }
    // Inside a word the character acts as a joint and is not stored: A-B on the second line gives
    // A glued to B.
    return Glue();
  }

  bool WordCharacter(char c) {
    const bool digit = platform::ascii::IsDigit(c);
    if (length_ == TOKEN_TEXT_SIZE - 1 ||
        (length_ > 0 && ((Word().cls == CLS_NUMBER && !digit) || (Word().cls == CLS_NAME && digit)))) {
      if (!Glue()) return false;
    }
    Append(c);
    return true;
  }

  TOKEN_REC* list_;
  char* text_;
  const std::uint8_t* classes_ = nullptr;
  int slot_ = 0;
  std::size_t pos_ = 0;
  std::size_t length_ = 0;
};

bool PhraseOfWords(const TOKEN_REC* list, int p, int n, char* phrase) {
  std::size_t total = 0;
  phrase[0] = '\0';
  for (int k = 0; k < n; ++k) {
    const TOKEN_REC& w = token_at(list, p + k);
    // Words that already have another class, absorbed words and the empty word past the end all
    // stop a phrase here.
    if (w.cls != CLS_NAME) return false;
    total += std::strlen(w.text) + 1;
    if (total > kPhraseLimit) return false;
    if (k > 0) std::strcat(phrase, " ");
    std::strcat(phrase, w.text);
  }
  return true;
}

// A word glued to a number at the front of line 1 opens a house number
// (N123, A12) and keeps its letters; a route, highway contract or box word
// never does: it is read as written apart from its number (RR2 BOX 15 as
// RR 2 BOX 15, POBOX12 as POBOX 12).
bool GluedToNumberAtLineStart(const TOKEN_REC* list, int p) {
  const TOKEN_REC& w = list[p];
  return standardize_lists().line_kind == LINE_KIND_DELIVERY && p == 0 && !token_text_is(w, "#") &&
         !token_closed(w) && token_at(list, p + 1).cls == CLS_NUMBER;
}

bool OpensDeliveryRoute(const WORD_TABLE_ROW& row) {
  return row.code == CLS_RURAL_ROUTE || row.code == CLS_HWY_CONTRACT || row.code == CLS_PO_BOX || row.code == CLS_BOX;
}

bool PhraseEntryRefused(const TOKEN_REC* list, int p, const char* phrase, const WORD_TABLE_ROW& row) {
  const StandardizeLists& lists = standardize_lists();
  const TOKEN_REC& w = list[p];
  const TOKEN_REC& next = token_at(list, p + 1);
  const TOKEN_REC& before = token_at(list, p - 1);
  if (!lists.puerto_rico && row.code == CLS_DESIGNATOR &&
      (std::strcmp(phrase, "BAJO") == 0 || std::strcmp(phrase, "ALTO") == 0 || std::strcmp(phrase, "PISO") == 0)) {
    return true;
  }
  if (GluedToNumberAtLineStart(list, p) && !OpensDeliveryRoute(row)) return true;
  // From the fifth word on, a word touching a number stays a name word: in 12 N OAK ST A5 the A,
  // at index 4, is not looked up as a direction or designator.
  if (p > 3 && ((!token_closed(w) && next.cls == CLS_NUMBER) || (before.cls == CLS_NUMBER && !token_closed(before)))) {
    return true;
  }
  // The ST of 1ST HWY belongs to 1: it starts no phrase (ST HWY).
  if (glued_ordinal_ending(list, p)) return true;
  return p > 2 && token_text_is(w, "GENERAL") && token_text_is(next, "DEL");
}

bool PhraseEntryApplies(int p, const WORD_TABLE_ROW& row, char mode) {
  // Lines other than the delivery line accept just designators and the number sign, so a suffix or
  // direction there remains a plain name word.
  if (standardize_lists().line_kind != LINE_KIND_DELIVERY && row.code != CLS_DESIGNATOR && row.word[0] != '#') {
    return false;
  }
  if (mode == '1' && row.code == CLS_DESIGNATOR) return false;
  return !(p > 1 && std::strcmp(row.long_form, "GENERAL DEL") == 0);
}

void ApplyPhraseEntry(TOKEN_REC* list, int p, int n, const WORD_TABLE_ROW& row) {
  TOKEN_REC& w = list[p];
  w.cls = row.code;
  w.flag = row.second_code;
  bounded_copy(w.text, row.standard, TOKEN_TEXT_SIZE);
  bounded_copy(w.longtext, row.long_form, TOKEN_TEXT_SIZE);
  if (row.code == CLS_COMPASS || row.code == CLS_DIAGONAL || row.code == CLS_SUFFIX) {
    if (std::strcmp(row.word, row.long_form) == 0) w.kind = '1';
    if (row.code == CLS_COMPASS && std::strlen(row.word) == 1) w.kind = '2';
  }
  // This class rewrites the first word alone. The other words of the phrase are not absorbed and
  // are looked up on their own afterwards.
  if (row.code == CLS_FIRST_WORD_PHRASE) {
    w.cls = CLS_NAME;
    return;
  }
  if (n == 1) return;
  w.closed = '1';
  for (int k = 1; k < n; ++k) {
    TOKEN_REC& absorbed = list[p + k];
    absorbed.cls = CLS_CONSUMED;
    absorbed.mark = 'A';
    // The first word collects the spelling of the whole phrase, so dropping it later returns all
    // of it; the mark 'A' keeps the absorbed words from being written a second time.
    bounded_append_two(w.orig, " ", absorbed.orig, TOKEN_TEXT_SIZE);
  }
}

}  // namespace

StandardizeLists& standardize_lists() {
  static StandardizeLists lists = [] {
    StandardizeLists made{};
    made.line1 = made.storage[0];
    made.line2 = made.storage[1];
    made.line3 = made.storage[2];
    made.line_kind = LINE_KIND_DELIVERY;
    return made;
  }();
  return lists;
}

const TOKEN_REC& token_at(const TOKEN_REC* list, int i) {
  static const TOKEN_REC kEmptyToken{};
  if (i < 0 || i >= TOKEN_LIST_SLOTS) return kEmptyToken;
  return list[i];
}

void drop_token(TOKEN_REC& w) {
  w.cls = CLS_CONSUMED;
  w.mark = 'X';
}

bool token_text_is(const TOKEN_REC& w, const char* text) { return std::strcmp(w.text, text) == 0; }
bool token_long_is(const TOKEN_REC& w, const char* text) { return std::strcmp(w.longtext, text) == 0; }

// A word without long text would end up empty, so a caller that is not sure must test longtext
// first.
void use_long_text(TOKEN_REC& w) { std::memcpy(w.text, w.longtext, TOKEN_TEXT_SIZE); }

void to_name_word_long(TOKEN_REC& w) {
  w.cls = CLS_NAME;
  use_long_text(w);
}

bool glued_ordinal_ending(const TOKEN_REC* list, int i) {
  const TOKEN_REC& before = token_at(list, i - 1);
  const TOKEN_REC& w = token_at(list, i);
  // The digits between the endings stop a text such as HS from matching across two of them. The
  // length test excludes the single letters and the empty text that strstr would find.
  return before.cls == CLS_NUMBER && !token_closed(before) && std::strlen(w.text) >= 2 &&
         std::strstr(kGluedOrdinalEndings, w.text) != nullptr;
}

int count_live_tokens(const TOKEN_REC* list) {
  int count = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) count += token_live(list[i]) ? 1 : 0;
  return count;
}

int next_live_token(const TOKEN_REC* list, int i) {
  for (int k = i + 1; k < TOKEN_LIST_SLOTS && list[k].cls != CLS_EMPTY; ++k) {
    if (token_live(list[k])) return k;
  }
  return -1;
}

void clear_token_list(TOKEN_REC* list) { std::memset(list, 0, sizeof(TOKEN_REC) * TOKEN_LIST_SLOTS); }

int normalize_line(char* text) {
  std::size_t length = 0;
  for (; text[length] != '\0'; ++length) {
    text[length] = kNormalizeTable[static_cast<unsigned char>(text[length]) & 0x7F];
  }
  return static_cast<int>(trim_trailing_space(text));
}

void tokenize_line(TOKEN_REC* list, char* text) {
  LineCutter cutter(list, text);
  cutter.Run();
}

void classify_words(TOKEN_REC* list, PARSED_ADDR* parsed) {
  const StandardizeLists& lists = standardize_lists();
  const int longest = lists.line_kind == LINE_KIND_DELIVERY ? 3 : 2;
  int number_signs = 0;
  char phrase[kPhraseLimit + 8];
  for (int p = 0; p < TOKEN_LIST_SLOTS && list[p].cls != CLS_EMPTY; ++p) {
    // In Puerto Rico a glued word is left as cut, whatever the table holds for it.
    if (lists.puerto_rico && !token_closed(list[p])) continue;
    // Longer phrases win. When one is unknown or refused, the shorter ones starting at the same
    // word are still tried.
    for (int n = longest; n >= 1; --n) {
      if (!PhraseOfWords(list, p, n, phrase)) continue;
      const WORD_TABLE_ROW* row = word_lookup(phrase);
      if (row == nullptr || PhraseEntryRefused(list, p, phrase, *row) || !PhraseEntryApplies(p, *row, parsed->mode)) {
        continue;
      }
      // Must come before ApplyPhraseEntry, which overwrites text. Closing the word is what makes
      // RR2 come out as RR 2.
      if (GluedToNumberAtLineStart(list, p)) {
        bounded_copy(list[p].orig, list[p].text, TOKEN_TEXT_SIZE);
        list[p].closed = '1';
      }
      ApplyPhraseEntry(list, p, n, *row);
      if (token_text_is(list[p], "#") && ++number_signs == 2) parsed->notes3 |= 0x04;
      break;
    }
  }
}

void assemble_text(char mode, TOKEN_REC* list, char* dest, std::size_t size) {
  if (size == 0) return;
  // Existing text in dest is kept, and the first word is joined to it without a blank.
  std::size_t count = strnlen(dest, size - 1);
  bool number_seen = false;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY && count < size; ++i) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_CONSUMED) continue;
    const bool first_number = w.cls == CLS_NUMBER && !number_seen;
    number_seen = number_seen || w.cls == CLS_NUMBER;
    const char* text = w.text;
    if (w.longtext[0] != '\0') {
      // Under 'N' the first number keeps its short text and later words use the long one; under
      // 'V' just name words flagged 'S' do.
      if (mode == 'U' || (mode == 'N' && !first_number) || (mode == 'V' && w.cls == CLS_NAME && w.flag == 'S')) {
        text = w.longtext;
      }
    }
    const std::size_t length = std::strlen(text);
    // A word that does not fit is not cut: writing stops there. Because 'V' consumes after this
    // test, that word and those behind it stay live for the leftover.
    if (length + count >= size) break;
    if (mode == 'V') consume_token(w);
    if (length == 0) continue;
    std::memcpy(dest + count, text, length);
    count += length;
    dest[count] = '\0';
    if (token_closed(w)) {
      if (count + 1 >= size) break;
      dest[count++] = ' ';
      dest[count] = '\0';
    }
  }
  if (count > 0 && dest[count - 1] == ' ') dest[count - 1] = '\0';
}

void collect_leftover_words(TOKEN_REC* list, char* leftover) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (token_live(w) && w.cls != CLS_SHIP && w.cls != CLS_NUMBER_SIGN && w.cls != CLS_BOX && w.mark != 'M' &&
        w.mark != 'A') {
      drop_token(w);
    }
  }
  // A second pass is needed so that words dropped earlier by other rules come out in line order
  // with those dropped just now. The marks stay, so calling this twice appends the words twice.
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& w = list[i];
    if (w.mark != 'X') continue;
    const char* text = w.kind == 'S' ? w.longtext : (w.orig[0] != '\0' ? w.orig : w.text);
    if (leftover[0] != '\0') bounded_append(leftover, " ", kLeftoverLimit);
    bounded_append(leftover, text, kLeftoverLimit);
  }
}

int move_words_to_list(TOKEN_REC* from, TOKEN_REC* to) {
  // Just the first slot of to is tested and no end is written after the moved words, so the whole
  // list must have been cleared.
  if (to[0].cls != CLS_EMPTY) return 0;
  int moved = 0;
  for (int i = 0; i < TOKEN_LIST_SLOTS && from[i].cls != CLS_EMPTY; ++i) {
    if (!token_live(from[i])) continue;
    // Copied before the source is consumed, so the copy is still live. Gaps left by consumed words
    // close up in the new list.
    to[moved++] = from[i];
    consume_token(from[i]);
  }
  return moved;
}

}  // namespace zemmitt
