// Ordinal endings, spelled-out numbers, fractions, the primary number and
// the moving of words into the number fields.
#include <cstring>

#include "platform/ascii.h"
#include "rules/standardize_rules.h"
#include "rules/word_tables.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Recognizes numbers in a word list, whether written as digits, ordinals, words or fractions, and
// moves them into the primary and secondary number fields. mark_ordinals and split_fractions
// rewrite the words in place, and the kind S that the first one sets keeps an ordinal street name
// from being read as a house number. build_primary_number takes the leading group of words, while
// take_number_words starts at a word chosen by the caller and moves what follows to another line.
// Words that were used are consumed, and parsed->have guards a field against being filled twice.
constexpr const char* kOrdinalEndings = "0TH1ST1TH2ND2TH3RD3TH4TH5TH6TH7TH8TH9TH";
constexpr std::size_t kPrimaryCapacity = 10;
constexpr std::size_t kSecondaryCapacity = 8;

// The delivery line and the other lines have separate bits in numfmt, so marks from one do not
// hide those of the other.
std::uint8_t OrdinalBit() { return standardize_lists().line_kind == LINE_KIND_DELIVERY ? 0x40 : 0x10; }
std::uint8_t NumberPhraseBit() { return standardize_lists().line_kind == LINE_KIND_DELIVERY ? 0x80 : 0x20; }

void MarkGluedOrdinal(TOKEN_REC* list, int i, PARSED_ADDR* parsed) {
  TOKEN_REC& w = list[i];
  TOKEN_REC& next = list[i + 1];
  // The number now ends its group, because the ending glued to it is consumed. With 21 and ST,
  // text stays 21 and longtext becomes 21ST.
  w.closed = '1';
  w.kind = 'S';
  bounded_copy_append(w.longtext, w.text, next.text, TOKEN_TEXT_SIZE);
  next.cls = CLS_CONSUMED;
  next.mark = 'A';
  parsed->numfmt |= OrdinalBit();
}

// A number phrase of one or two name words; true when the word became a number.
bool MarkNumberPhrase(TOKEN_REC* list, int i, char ordinal_kind, PARSED_ADDR* parsed) {
  TOKEN_REC& w = list[i];
  const TOKEN_REC& next = token_at(list, i + 1);
  const NUMBER_WORD_ROW* row = nullptr;
  // Two words are tried before one, so that TWENTY FIRST is not read as TWENTY.
  if (next.cls == CLS_NAME) {
    char phrase[2 * TOKEN_TEXT_SIZE];
    bounded_copy_append_two(phrase, w.text, " ", next.text, sizeof phrase);
    row = number_word_lookup(phrase);
    if (row != nullptr) {
      list[i + 1].cls = CLS_CONSUMED;
      list[i + 1].mark = 'A';
    }
  }
  if (row == nullptr) row = number_word_lookup(w.text);
  if (row == nullptr) return false;
  bounded_copy(w.text, row->digits, TOKEN_TEXT_SIZE);
  bounded_copy(w.longtext, row->words, TOKEN_TEXT_SIZE);
  w.cls = CLS_NUMBER;
  w.kind = ordinal_kind;
  parsed->numfmt |= NumberPhraseBit();
  return true;
}

void CutOrdinalEnding(TOKEN_REC& w, PARSED_ADDR* parsed) {
  const std::size_t length = std::strlen(w.text);
  if (length <= 2) return;
  // The tail is the last digit and the two letters after it, compared with the three-character
  // entries of kOrdinalEndings. 21ST has the tail 1ST and is cut to 21. The class of the word does
  // not change.
  const char* tail = w.text + length - 3;
  for (const char* e = kOrdinalEndings; *e != '\0'; e += 3) {
    if (std::strncmp(tail, e, 3) == 0) {
      w.text[length - 2] = '\0';
      w.kind = 'S';
      parsed->numfmt |= OrdinalBit();
      return;
    }
  }
}

bool EndsInFraction(const char* text, std::size_t length) {
  return length >= 2 && text[length - 2] == '/' && platform::ascii::IsDigit(text[length - 1]);
}

void JoinFractionToNumber(TOKEN_REC* list, int i) {
  TOKEN_REC& w = list[i];
  TOKEN_REC& before = list[i - 1];
  const TOKEN_REC& next = token_at(list, i + 1);
  // A single letter glued to the fraction goes along with it: 12, 1/2 and A become 12 1/2A.
  const bool glued = !token_closed(w) && next.cls == CLS_NAME && std::strlen(next.text) == 1;
  char joined[3 * TOKEN_TEXT_SIZE];
  bounded_copy_append_two(joined, before.text, " ", w.text, sizeof joined);
  if (glued) bounded_append(joined, next.text, sizeof joined);
  // Nothing has been changed yet, so a result that is too long leaves the words as they were.
  if (std::strlen(joined) >= 50) return;
  bounded_copy(before.text, joined, TOKEN_TEXT_SIZE);
  w.text[0] = '\0';
  consume_token(w);
  if (glued) {
    list[i + 1].text[0] = '\0';
    consume_token(list[i + 1]);
  }
}

bool IsCompassDirectional(const TOKEN_REC& w) { return w.cls == CLS_COMPASS || w.cls == CLS_DIAGONAL; }

// A closed number, or a number glued to a closed one-character word.
bool NumberStandsAlone(const TOKEN_REC* list, int i) {
  const TOKEN_REC& w = token_at(list, i);
  if (w.cls != CLS_NUMBER) return false;
  if (token_closed(w)) return true;
  const TOKEN_REC& next = token_at(list, i + 1);
  return token_closed(next) && std::strlen(next.text) == 1;
}

// The first word group of line 1 when it is a primary number: its first and
// last index; false when it is not.
bool FindPrimaryGroup(TOKEN_REC* list, PARSED_ADDR* parsed, int* first, int* last) {
  int start = -1;
  std::size_t total = 0;
  int position = 0;
  bool number = false;
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    const TOKEN_REC& w = list[i];
    if (w.cls == CLS_CONSUMED) continue;
    const std::size_t length = std::strlen(w.text);
    // An ordinal, a name word of more than three characters, a class outside the list or more than
    // ten characters in all means that the line does not begin with a primary number.
    if ((w.cls == CLS_NUMBER && w.kind == 'S') || (w.cls == CLS_NAME && length > 3) ||
        std::strchr("12489", w.cls) == nullptr || total + length > kPrimaryCapacity) {
      return false;
    }
    if (start < 0) start = i;
    // A closed directional before a number of its own is passed over, so N 123 MAIN starts its
    // group at 123. Neither total nor position counts it.
    if (position == 0 && IsCompassDirectional(w) && token_closed(w)) {
      const int next = next_live_token(list, i);
      if (next >= 0 && NumberStandsAlone(list, next)) {
        start = -1;
        continue;
      }
    }
    if (w.cls == CLS_NUMBER) {
      number = true;
    } else if (w.cls == CLS_NAME && token_closed(w) && length <= 2 && position < 2) {
      number = true;
      parsed->notes4 |= 0x80;
    }
    total += length;
    ++position;
    if (token_closed(w)) {
      *first = start;
      *last = i;
      return number;
    }
  }
  *first = start;
  *last = TOKEN_LIST_SLOTS - 1;
  return number && start >= 0;
}

void MoveWordAway(TOKEN_REC& w, PARSED_ADDR* parsed, bool to_line2, bool to_line3) {
  StandardizeLists& lists = standardize_lists();
  TOKEN_REC* target = to_line2 ? lists.line2 : (to_line3 ? lists.line3 : nullptr);
  int slot = 0;
  while (target != nullptr && slot < TOKEN_LIST_SLOTS && target[slot].cls != CLS_EMPTY) ++slot;
  if (target != nullptr && slot < TOKEN_LIST_SLOTS) {
    // Copied before the word is consumed below, so the copy in the other list is still live.
    target[slot] = w;
    if (to_line2) {
      parsed->have |= HAVE_SECOND_LINE;
    } else {
      parsed->have2 |= HAVE2_LINE3;
    }
  } else {
    w.mark = 'X';
  }
  consume_token(w);
}

void MoveRemainingWords(TOKEN_REC* list, int from, PARSED_ADDR* parsed, std::uint8_t bit) {
  const StandardizeLists& lists = standardize_lists();
  // Read once before the loop: the first word moved fills the target list, and a test made for
  // each word would send the next ones elsewhere.
  const bool line2_empty = lists.line2[0].cls == CLS_EMPTY;
  const bool line3_empty = lists.line3[0].cls == CLS_EMPTY;
  // Nothing is moved while the street name is still missing and a secondary number is present.
  for (int j = from; j < TOKEN_LIST_SLOTS && list[j].cls != CLS_EMPTY && (parsed->ppnam[0] != '\0' || parsed->psnum[0] == '\0');
       ++j) {
    if (bit == HAVE_PRIMARY) parsed->notes |= 0x10;
    if (token_live(list[j])) MoveWordAway(list[j], parsed, line2_empty, !line2_empty && line3_empty);
  }
}

}  // namespace

void mark_ordinals(TOKEN_REC* list, PARSED_ADDR* parsed) {
  // Taken before the loop, since the loop itself can turn the first word into a number.
  const char ordinal_kind = list[0].cls == CLS_NUMBER ? 'S' : '\0';
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_NUMBER && glued_ordinal_ending(list, i + 1)) {
      MarkGluedOrdinal(list, i, parsed);
    } else if (w.cls == CLS_NAME) {
      MarkNumberPhrase(list, i, ordinal_kind, parsed);
      CutOrdinalEnding(w, parsed);
    }
    // On the second line only the words up to the first number are looked at.
    if (standardize_lists().line_kind == LINE_KIND_SECOND && w.cls == CLS_NUMBER) return;
  }
}

void split_fractions(TOKEN_REC* list) {
  for (int i = 0; i < TOKEN_LIST_SLOTS && list[i].cls != CLS_EMPTY; ++i) {
    TOKEN_REC& w = list[i];
    const std::size_t length = std::strlen(w.text);
    if (w.cls != CLS_NUMBER || !EndsInFraction(w.text, length)) continue;
    // A fraction that stands alone after a number is joined to it; otherwise the fraction is split
    // off inside its own word. A bare 1/2 is shorter than four characters and stays as it is.
    if (i == 0 || w.text[1] != '/' || list[i - 1].cls != CLS_NUMBER) {
      if (length < 4 || length > 49) continue;
      std::memcpy(w.longtext, w.text, TOKEN_TEXT_SIZE);
      char split[TOKEN_TEXT_SIZE + 1];
      // 121/2 has length 5: two characters are copied, then a blank, then 1/2 with its terminator,
      // which gives 12 1/2. The unsplit form stays in longtext.
      std::memcpy(split, w.text, length - 3);
      split[length - 3] = ' ';
      std::memcpy(split + length - 2, w.text + length - 3, 4);
      bounded_copy(w.text, split, TOKEN_TEXT_SIZE);
    } else {
      JoinFractionToNumber(list, i);
    }
  }
}

void build_primary_number(TOKEN_REC* list, PARSED_ADDR* parsed) {
  if ((parsed->have & HAVE_PRIMARY) != 0) return;
  parsed->ppnum[0] = '\0';
  // A single word is not taken as a number, since nothing would be left for the street.
  if (count_live_tokens(list) < 2) return;
  TOKEN_REC& first_word = list[0];
  const TOKEN_REC& second = token_at(list, 1);
  // Made a name word, the short first word can be the primary number itself; as a directional it
  // would be passed over in favour of the number after it.
  if (std::strcmp(parsed->statename, "PR") == 0 && first_word.cls != CLS_NAME && first_word.cls != CLS_NUMBER &&
      token_closed(first_word) && std::strlen(first_word.text) < 3 && second.cls == CLS_NUMBER &&
      token_closed(second)) {
    first_word.cls = CLS_NAME;
  }
  int first = -1;
  int last = -1;
  if (!FindPrimaryGroup(list, parsed, &first, &last)) return;
  parsed->have |= HAVE_PRIMARY;
  std::size_t total = 0;
  for (int i = first; i <= last && list[i].cls != CLS_EMPTY; ++i) {
    if (list[i].cls == CLS_CONSUMED) continue;
    total += std::strlen(list[i].text);
    bounded_append(parsed->ppnum, list[i].text, sizeof parsed->ppnum);
    consume_token(list[i]);
  }
  // Only an all-digit number with a leading zero gets this mark. The test on total is needed
  // because first_non_digit also returns -1 for an empty text.
  if (first_non_digit(parsed->ppnum) < 0 && total > 0 && parsed->ppnum[0] == '0') parsed->numfmt |= 0x02;
}

int first_non_digit(const char* text) {
  for (int i = 0; text[i] != '\0'; ++i) {
    if (!platform::ascii::IsDigit(text[i])) return i;
  }
  return -1;
}

// Works on at most 15 characters of result. Leading zeros go as long as a digit follows, so 007
// gives 7 and 0 stays 0.
void clean_number_text(char* field, std::size_t size) {
  char cleaned[16] = {};
  const std::size_t length = strnlen(field, size - 1);
  std::size_t i = 0;
  while (i < length && field[i] == ' ') ++i;
  while (i + 1 < length && field[i] == '0' && platform::ascii::IsDigit(field[i + 1])) ++i;
  std::size_t out = 0;
  for (; i < length && out + 1 < sizeof cleaned; ++i) {
    const char c = field[i];
    const char next = i + 1 < length ? field[i + 1] : '\0';
    const char after = i + 2 < length ? field[i + 2] : '\0';
    // Only a blank before a one-character numerator and a slash is kept: 12 1/2 keeps it, 12 A
    // becomes 12A.
    if (c == ' ' && !(next != ' ' && next != '\0' && after == '/')) continue;
    // A dash at the end or before a blank is dropped, so 12- 1/2 becomes 12 1/2.
    if (c == '-' && (next == ' ' || next == '\0')) continue;
    cleaned[out++] = c;
  }
  bounded_copy(field, cleaned, size);
}

void take_number_words(TOKEN_REC* list, int start, PARSED_ADDR* parsed, char* dest, std::size_t size,
                       std::uint8_t bit) {
  if (start < 0 || start >= TOKEN_LIST_SLOTS) return;
  const std::size_t capacity = bit == HAVE_PRIMARY ? kPrimaryCapacity : kSecondaryCapacity;
  // Decided once, because the loop sets the same bit after the first word and would otherwise stop
  // writing. When the field was filled earlier, the words are still consumed but not stored.
  const bool write = (parsed->have & bit) == 0;
  const TOKEN_REC& first = list[start];
  if (first.cls == CLS_EMPTY) return;
  if ((parsed->dlvkind & DELIVERY_PO_BOX) == 0 && first.cls == CLS_NAME && token_closed(first) &&
      std::strlen(first.text) > 8) {
    return;
  }
  int i = start;
  for (;;) {
    TOKEN_REC& w = list[i];
    if (w.cls == CLS_COMPASS || w.cls == CLS_SUFFIX) use_long_text(w);
    if ((parsed->have & HAVE_ROUTE) != 0 && std::strchr("A63", w.cls) != nullptr && w.cls != '\0' &&
        std::strlen(w.longtext) < 3) {
      use_long_text(w);
    }
    const TOKEN_REC& next = token_at(list, i + 1);
    // A single character that ends the line belongs to the number before it. Opening the number
    // lets the loop go on, so 12 A is stored as 12A.
    if (w.cls == CLS_NUMBER && token_closed(w) && next.cls == CLS_NAME && std::strlen(next.text) == 1 &&
        token_at(list, i + 2).cls == CLS_EMPTY) {
      w.closed = '0';
    }
    if (write) {
      // At the limit the parts already stored stay, and no words are moved to another line.
      if (strnlen(dest, size) + std::strlen(w.text) > capacity) return;
      bounded_append(dest, w.text, size);
      parsed->have |= bit;
    }
    consume_token(w);
    if (token_closed(w)) break;
    i += w.kind == 'S' ? 2 : 1;
    const TOKEN_REC& following = token_at(list, i);
    if (!token_live(following)) return;
  }
  if (bit == HAVE_SECONDARY && start <= 1) return;
  MoveRemainingWords(list, i + 1, parsed, bit);
}

void take_primary_number(TOKEN_REC* list, int start, PARSED_ADDR* parsed) {
  if (start < 0 || start >= TOKEN_LIST_SLOTS) return;
  // Looked at before the words are taken, while ppnum still shows whether this word will be its
  // start.
  if (parsed->ppnum[0] == '\0' && list[start].text[0] == '0') parsed->numfmt |= 0x02;
  take_number_words(list, start, parsed, parsed->ppnum, sizeof parsed->ppnum, HAVE_PRIMARY);
}

void take_secondary_number(TOKEN_REC* list, int start, PARSED_ADDR* parsed) {
  // The size of psnum is passed for either field, so psnum2 must be at least as large.
  char* dest = parsed->psnum[0] == '\0' ? parsed->psnum : parsed->psnum2;
  take_number_words(list, start, parsed, dest, sizeof parsed->psnum, HAVE_SECONDARY);
}

}  // namespace zemmitt
