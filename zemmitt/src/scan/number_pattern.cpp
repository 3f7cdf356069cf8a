/*
 * Turns a short address number into groups of letters and digits, writes such a pattern back as
 * text, and lists the numbers between two patterns. Parsing first gives the characters types,
 * refuses bad separators, re-types a fraction, and then cuts the text into runs of equal type.
 * Expansion works on copies of the two ends and varies one group at a time; its entries go through
 * format_number_pattern, so the flags and digit counts set by parsing shape the listed texts. All
 * state lives in the caller's pattern and list.
 */
#include "scan/number_pattern.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "support/strutil.h"

namespace zemmitt {

namespace number_pattern_detail {

// Character types while parsing.
constexpr char kDigit = '9';
// Typing the hyphen as a letter keeps it in the pattern: 12-34 becomes number 12, then the letters
// - and number 34 in group 1.
constexpr char kLetter = 'A';  // A-Z and the hyphen
// A point ends a run of digits but is stored in no group, so 12.5 parses as the numbers 12 and 5.
constexpr char kOther = 'O';   // the point
constexpr char kBlank = '_';   // blank and delete
constexpr char kSlash = '/';
constexpr char kFractionChar = 'F';  // marked as part of a fraction

struct CharTypes {
  char type[NUMBER_TEXT_MAX + 1];
  int length;
  int digits;
  int letters;  // A-Z only
  int hyphens;
  int points;
  int slashes;
};

constexpr std::uint16_t kLetterFlag[NUMBER_GROUPS] = {NP_LETTERS_0, NP_LETTERS_1, NP_LETTERS_2, NP_FRACTION};
constexpr std::uint16_t kNumberFlag[NUMBER_GROUPS - 1] = {NP_NUMBER_0, NP_NUMBER_1, NP_NUMBER_2};

char CharType(char c) {
  if (platform::ascii::IsDigit(c)) return kDigit;
  if (platform::ascii::IsUpper(c) || c == '-') return kLetter;
  if (c == '.') return kOther;
  if (c == ' ' || c == 127) return kBlank;
  if (c == '/') return kSlash;
  return '\0';
}

// Types every character and counts them; false at the first character
// outside the type table.
bool classify_number_chars(const char* text, int length, CharTypes* types) {
  *types = CharTypes{};
  types->length = length;
  for (int i = 0; i < length; ++i) {
    const char type = CharType(text[i]);
    if (type == '\0') return false;
    types->type[i] = type;
    types->digits += type == kDigit;
    types->letters += platform::ascii::IsUpper(text[i]);
    types->hyphens += text[i] == '-';
    types->points += text[i] == '.';
    types->slashes += text[i] == '/';
  }
  return true;
}

// The first test that holds decides the status, so a text with two slashes and two hyphens reports
// the slashes.
int check_number_separators(const CharTypes& types) {
  if (types.slashes >= 2) return NP_SLASHES;
  if (types.hyphens >= 2) return NP_HYPHENS;
  if (types.points >= 2) return NP_POINTS;
  if (types.points == 1 && types.hyphens == 1) return NP_POINT_AND_HYPHEN;
  return NP_OK;
}

// With one slash: digit, slash, digit is a fraction, and a letter right
// after it belongs to it; a two-digit denominator is refused.
int mark_fraction(CharTypes* types) {
  if (types->slashes != 1) return NP_OK;
  const std::string_view sequence(types->type, static_cast<std::size_t>(types->length));
  // The search runs on the types: 123 1/2 reads 999_9/9 and matches at 4. Just the digit next to
  // the slash joins the fraction, so 11/2 becomes number 1 and fraction 1/2.
  const std::size_t at = sequence.find("9/9");
  if (at == std::string_view::npos) return NP_OK;
  // 1/16 reads 9/99 and is refused here; otherwise its last digit would become a number of its
  // own.
  if (sequence.find("9/99", at) != std::string_view::npos) return NP_TWO_DIGIT_DENOMINATOR;
  const std::size_t width = sequence.find("9/9A", at) != std::string_view::npos ? 4 : 3;
  const std::size_t from = width == 4 ? sequence.find("9/9A", at) : at;
  for (std::size_t i = from; i < from + width; ++i) types->type[i] = kFractionChar;
  return NP_OK;
}

std::int64_t DecimalValue(const char* digits, int count) {
  std::int64_t value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

// Appends count characters to the group's letters, as many as fit.
void AddLetters(NUMBER_GROUP* group, const char* text, int count) {
  const std::size_t have = std::strlen(group->letters);
  // Ten letters and hyphens can arrive together, as in A-BCDEFGHI; nine are stored, while
  // letter_count still grows by ten.
  const std::size_t take = std::min(static_cast<std::size_t>(count), NUMBER_LETTERS_MAX - have);
  std::memcpy(group->letters + have, text, take);
  group->letter_count = static_cast<std::int16_t>(group->letter_count + count);
}

// Runs of equal type, left to right: digits fill the next number group,
// letters go to the group of the next number, fraction characters to the
// fraction group. False when a run has no group left to go to.
bool build_number_groups(NUMBER_PATTERN* pattern, const char* text, const CharTypes& types) {
  // Index of the next number group, shared by the letters in front of that number: A12B34 puts A
  // and 12 in group 0, B and 34 in group 1.
  int numbers = 0;
  for (int i = 0; i < types.length;) {
    const char type = types.type[i];
    int end = i;
    while (end < types.length && types.type[end] == type) ++end;
    if (type == kDigit) {
      // A fourth number, as in 1A2B3C4, has no group; Finish then clears what the earlier runs
      // filled in.
      if (numbers == NUMBER_GROUPS - 1) return false;
      NUMBER_GROUP& group = pattern->groups[numbers];
      group.value = DecimalValue(text + i, end - i);
      // The width keeps the leading zeros that the value loses: 007A stores value 7 and width 3
      // and is written back as 007A.
      group.digit_count = static_cast<std::int16_t>(end - i);
      pattern->flags |= kNumberFlag[numbers++];
    } else if (type == kLetter || type == kFractionChar) {
      const int k = type == kLetter ? numbers : FRACTION_GROUP;
      AddLetters(&pattern->groups[k], text + i, end - i);
      pattern->flags |= kLetterFlag[k];
    }
    i = end;
  }
  return true;
}

int TextLength(const char* text, int length) {
  // Eleven characters are enough to tell a text that is too long from one of exactly ten.
  const std::size_t limit = NUMBER_TEXT_MAX + 1;
  const std::size_t within = length < 0 ? limit : std::min(limit, static_cast<std::size_t>(length));
  return static_cast<int>(strnlen(text, within));
}

int Finish(NUMBER_PATTERN* pattern, int status) {
  if (status != NP_OK) std::memset(pattern, 0, sizeof *pattern);
  pattern->status = static_cast<std::int16_t>(status);
  return status;
}

int Parse(NUMBER_PATTERN* pattern, const char* text, int length) {
  const int n = TextLength(text, length);
  CharTypes types;
  if (n > NUMBER_TEXT_MAX || !classify_number_chars(text, n, &types)) return NP_INVALID_CHARACTER;
  // Must precede the all-digit test: without characters digits == n holds too and would set
  // NP_NUMBER_0 on an empty pattern.
  if (n == 0) return NP_OK;
  NUMBER_GROUP& first = pattern->groups[0];
  if (types.digits == n) {
    first.value = DecimalValue(text, n);
    first.digit_count = static_cast<std::int16_t>(n);
    pattern->flags = NP_NUMBER_0;
    return NP_OK;
  }
  if (types.letters == n) {
    // letter_count keeps the full length although seven letters are stored: ABCDEFGHIJ gives
    // ABCDEFG and 10.
    std::memcpy(first.letters, text, std::min(n, NUMBER_ALL_LETTERS_MAX));
    first.letter_count = static_cast<std::int16_t>(n);
    pattern->flags = NP_LETTERS_0;
    return NP_OK;
  }
  if (const int status = check_number_separators(types); status != NP_OK) return status;
  if (const int status = mark_fraction(&types); status != NP_OK) return status;
  return build_number_groups(pattern, text, types) ? NP_OK : NP_INVALID_CHARACTER;
}

// ---------------------------------------------------------------------------
// Writing.

// Appends to a terminated text of size bytes, cutting what does not fit.
class TextOut {
 public:
  TextOut(char* out, std::size_t size) : out_(out), size_(size) {
    if (size_ > 0) out_[0] = '\0';
  }
  void Add(std::string_view text) {
    if (size_ == 0) return;
    const std::size_t take = std::min(text.size(), size_ - 1 - used_);
    std::memcpy(out_ + used_, text.data(), take);
    used_ += take;
    out_[used_] = '\0';
  }
  // A group's letters, which end at the terminator or with the field.
  void AddLetters(const NUMBER_GROUP& group) { Add({group.letters, strnlen(group.letters, sizeof group.letters)}); }
  void AddNumber(const NUMBER_GROUP& group, int width) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*" PRId64, width, group.value);
    Add(digits);
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// ---------------------------------------------------------------------------
// Listing a range.

// The text without its leading zeros, at least one character kept.
const char* strip_leading_zeros(const char* text) {
  while (text[0] == '0' && text[1] != '\0') ++text;
  return text;
}

// Has no bound of its own: the callers start from an empty list and add at most NUMBER_RANGE_MAX
// entries.
void AddEntry(NUMBER_RANGE_LIST* list, const NUMBER_PATTERN& pattern) {
  NUMBER_RANGE_ENTRY& entry = list->entries[list->count++];
  format_number_pattern(&pattern, entry.formatted, sizeof entry.formatted);
  const char* shown = strip_leading_zeros(entry.formatted);
  // 0-5 without its zero would show as -5, so a text left starting with a hyphen is shown in full.
  bounded_copy(entry.shown, shown[0] == '-' ? entry.formatted : shown, sizeof entry.shown);
}

// A step that yields several entries replaces the list; a single entry only
// goes into an empty list.
bool TakesOver(const NUMBER_RANGE_LIST& list, std::int64_t count) {
  // Keeps a group that does not vary from wiping another group's list: for 12A to 12C the letters
  // give three entries, and the unchanged 12 then adds nothing.
  return count >= 2 || (count == 1 && list.count == 0);
}

void expand_numeric_group(NUMBER_RANGE_LIST* list, NUMBER_PATTERN* work, const NUMBER_PATTERN& high, int k, int step) {
  if ((high.flags & kNumberFlag[k]) == 0) return;
  NUMBER_GROUP& group = work->groups[k];
  const std::int64_t low_value = group.value;
  const std::int64_t high_value = high.groups[k].value;
  if (high_value < low_value) return;
  // 101 to 110 at step 2 gives 9 / 2 + 1 = 5 entries, 101 to 109; a high end of the other parity
  // is not listed.
  const std::int64_t count = std::min<std::int64_t>((high_value - low_value) / step + 1, NUMBER_RANGE_MAX);
  if (!TakesOver(*list, count)) return;
  list->count = 0;
  for (std::int64_t i = 0; i < count; ++i, group.value += step) AddEntry(list, *work);
  // The groups to the left are expanded from the same work pattern, so the low value has to be
  // back in place.
  group.value = low_value;
}

// The last letter (A-Z, a-z) of a group's letters as 0-25, 0 for none.
int range_end_letters(const NUMBER_GROUP& group) {
  for (std::size_t i = std::strlen(group.letters); i-- > 0;) {
    const char c = group.letters[i];
    if (platform::ascii::IsUpper(c)) return c - 'A';
    if (platform::ascii::IsLower(c)) return c - 'a';
  }
  return 0;
}

// The position of the last letter (A-Z, a-z) of a group's letters, -1 for none.
int last_letter_position(const NUMBER_GROUP& group) {
  for (std::size_t i = std::strlen(group.letters); i-- > 0;) {
    if (platform::ascii::IsLetter(group.letters[i])) return static_cast<int>(i);
  }
  return -1;
}

void expand_letter_group(NUMBER_RANGE_LIST* list, NUMBER_PATTERN* work, const NUMBER_PATTERN& high, int k) {
  const NUMBER_GROUP& top = high.groups[k];
  NUMBER_GROUP& group = work->groups[k];
  if (top.letters[0] == '\0') return;
  const int order = std::strncmp(top.letters, group.letters, 8);
  // Equal letters need no listing except in group 0, where A to A has no number and would
  // otherwise give an empty list.
  if (order < 0 || (order == 0 && k != 0)) return;
  const int position = last_letter_position(top);
  if (position < 0) {
    if (list->count == 0) AddEntry(list, *work);
    return;
  }
  const int first = range_end_letters(group);
  const int last = range_end_letters(top);
  if (last < first) return;
  // Letters ignore the step of one-sided ranges: A to D gives four entries for any side.
  const int count = last - first + 1;
  if (!TakesOver(*list, count)) return;
  const char kept = group.letters[position];
  list->count = 0;
  for (int j = 0; j < count; ++j) {
    group.letters[position] = static_cast<char>('A' + first + j);
    AddEntry(list, *work);
  }
  group.letters[position] = kept;
}

void TerminateLetters(NUMBER_PATTERN* pattern) {
  for (NUMBER_GROUP& group : pattern->groups) group.letters[NUMBER_LETTERS_MAX] = '\0';
}

// Compares the whole flag word, so 12A and 12 1/2 pass, while A12 and 12A3 do not.
bool HasLettersOrFraction(std::uint16_t flags) {
  return flags == (NP_NUMBER_0 | NP_LETTERS_1) || flags == (NP_NUMBER_0 | NP_FRACTION) ||
         flags == (NP_NUMBER_0 | NP_LETTERS_1 | NP_FRACTION);
}

}  // namespace number_pattern_detail

int parse_number_pattern(NUMBER_PATTERN* pattern, const char* text, int length) {
  if (pattern == nullptr) return NP_INVALID_CHARACTER;
  // AddLetters measures the letters already present, so parsing depends on zeroed groups.
  std::memset(pattern, 0, sizeof *pattern);
  if (text == nullptr) return number_pattern_detail::Finish(pattern, NP_OK);
  return number_pattern_detail::Finish(pattern, number_pattern_detail::Parse(pattern, text, length));
}

void format_number_pattern(const NUMBER_PATTERN* pattern, char* out, std::size_t size) {
  if (out == nullptr) return;
  // Built before the null test, so a null pattern still leaves an empty, terminated text.
  number_pattern_detail::TextOut text(out, size);
  if (pattern == nullptr) return;
  const NUMBER_GROUP* g = pattern->groups;
  const std::uint16_t flags = pattern->flags;
  if (flags == NP_NUMBER_0) return text.AddNumber(g[0], 10);
  const bool n0 = (flags & NP_NUMBER_0) != 0;
  const bool n1 = (flags & NP_NUMBER_1) != 0;
  const bool n2 = (flags & NP_NUMBER_2) != 0;
  text.AddLetters(g[0]);
  if (n0) text.AddNumber(g[0], g[0].digit_count);
  text.AddLetters(g[1]);
  if (n0 && n1) text.AddNumber(g[1], g[1].digit_count);
  text.AddLetters(g[2]);
  if (n0 && n1 && n2) text.AddNumber(g[2], g[2].digit_count);
  if (g[FRACTION_GROUP].letters[0] != '\0') {
    text.Add(" ");
    text.AddLetters(g[FRACTION_GROUP]);
  }
}

void expand_number_range(NUMBER_RANGE_LIST* list, NUMBER_PATTERN* low, const NUMBER_PATTERN* high, char side) {
  if (list == nullptr) return;
  list->count = 0;
  if (low == nullptr || high == nullptr) return;
  const int step = side == 'B' ? 1 : 2;
  if (low->status != NP_OK || high->status != NP_OK) return;
  NUMBER_PATTERN top = *high;
  // For 12 to 12C both ends become 12C; the equal letters of group 1 are skipped, and the number
  // of group 0 adds the one entry.
  if (low->flags == NP_NUMBER_0 && number_pattern_detail::HasLettersOrFraction(top.flags)) {
    *low = top;
  } else if (top.flags == NP_NUMBER_0 && number_pattern_detail::HasLettersOrFraction(low->flags)) {
    top = *low;
  }
  NUMBER_PATTERN work = *low;
  number_pattern_detail::TerminateLetters(&work);
  number_pattern_detail::TerminateLetters(&top);
  // Right to left, so the leftmost group that varies wins: 10A to 12C at step 1 first lists 10A,
  // 10B, 10C, then replaces them with 10A, 11A, 12A.
  for (int k = 2; k >= 0; --k) {
    number_pattern_detail::expand_numeric_group(list, &work, top, k, step);
    number_pattern_detail::expand_letter_group(list, &work, top, k);
  }
}

}  // namespace zemmitt
