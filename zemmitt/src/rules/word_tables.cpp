/*
 * Finds rows in constant tables by exact text, in two ways. The compiler writes out the two number
 * tables from the rules of English number words, checks the sizes and key order of the included
 * row arrays, and builds bucket chains for the hashed tables. At run time a lookup turns its
 * pointer into a string view, then either hashes it and follows one chain or does a binary search,
 * and hands back a pointer into the table. The KeyOf overloads are what let the same templates
 * serve differently shaped rows. No lookup changes shared state, so calls may come in any order.
 */
#include "rules/word_tables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "rules/word_table_rows.h"

namespace zemmitt {

namespace word_tables_detail {

namespace rows = word_table_rows;

// A row added to or removed from an array stops the build until its constant in the header is
// changed too.
static_assert(std::size(rows::kWords) == WORD_TABLE_ROWS);
static_assert(std::size(rows::kSuffixes) == SUFFIX_TABLE_ROWS);
static_assert(std::size(rows::kStates) == STATE_TABLE_ROWS);
static_assert(std::size(rows::kLastLineAbbreviations) == LAST_LINE_ABBREV_ROWS);
static_assert(std::size(rows::kCityWords) == CITY_WORD_ROWS);

// ---------------------------------------------------------------------------
// The number tables, written out by the rules of English number words.

constexpr const char* kUnitWords[] = {"ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
                                      "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
                                      "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Indexed by n / 10. Entries 0 and 1 stay empty because numbers below 20 are taken from the unit
// tables.
constexpr const char* kTensWords[] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                                      "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
// Indexed by the number itself. Entry 0 is a placeholder, since the ordinals start at 1.
constexpr const char* kUnitOrdinals[] = {"",          "FIRST",     "SECOND",      "THIRD",      "FOURTH",
                                         "FIFTH",     "SIXTH",     "SEVENTH",     "EIGHTH",     "NINTH",
                                         "TENTH",     "ELEVENTH",  "TWELFTH",     "THIRTEENTH", "FOURTEENTH",
                                         "FIFTEENTH", "SIXTEENTH", "SEVENTEENTH", "EIGHTEENTH", "NINETEENTH"};
constexpr const char* kTensOrdinals[] = {"",         "",         "TWENTIETH",  "THIRTIETH", "FORTIETH",
                                         "FIFTIETH", "SIXTIETH", "SEVENTIETH", "EIGHTIETH", "NINETIETH"};

// Appends at the terminator already in the array, so the array must hold one beforehand; a
// zero-filled row does. Text that does not fit is cut and the last byte is kept for the
// terminator. The longest number text, SEVENTY SEVENTH, has 15 characters and just fits the 16
// bytes of words.
template <std::size_t kSize>
constexpr void AppendText(char (&to)[kSize], std::string_view text) {
  std::size_t at = 0;
  while (to[at] != '\0') ++at;
  for (const char c : text) {
    if (at + 1 < kSize) to[at++] = c;
  }
  to[at] = '\0';
}

// Holds for 0 to 99 only, as the tens are written as a single digit. 7 gives 7 without a leading
// zero, 40 gives 40.
template <std::size_t kSize>
constexpr void AppendNumber(char (&to)[kSize], int n) {
  if (n >= 10) {
    const char tens[] = {static_cast<char>('0' + n / 10), '\0'};
    AppendText(to, tens);
  }
  const char units[] = {static_cast<char>('0' + n % 10), '\0'};
  AppendText(to, units);
}

template <std::size_t kSize>
constexpr void AppendCardinalWords(char (&to)[kSize], int n) {
  if (n < 20) return AppendText(to, kUnitWords[n]);
  AppendText(to, kTensWords[n / 10]);
  // Round tens stop after the first word: 40 gives FORTY, 42 gives FORTY TWO with one blank
  // between.
  if (n % 10 != 0) {
    AppendText(to, " ");
    AppendText(to, kUnitWords[n % 10]);
  }
}

// Only the last word takes the ordinal form: 40 gives FORTIETH, but 42 gives FORTY SECOND, built
// from the cardinal tens word.
template <std::size_t kSize>
constexpr void AppendOrdinalWords(char (&to)[kSize], int n) {
  if (n < 20) return AppendText(to, kUnitOrdinals[n]);
  if (n % 10 == 0) return AppendText(to, kTensOrdinals[n / 10]);
  AppendText(to, kTensWords[n / 10]);
  AppendText(to, " ");
  AppendText(to, kUnitOrdinals[n % 10]);
}

// 1ST 2ND 3RD 4TH ... 11TH 12TH 13TH ... 21ST 22ND 23RD.
template <std::size_t kSize>
constexpr void AppendOrdinalDigits(char (&to)[kSize], int n) {
  AppendNumber(to, n);
  // The teens must be tested before the last digit decides: 12 ends in 2 and would otherwise
  // become 12ND.
  const bool teen = n % 100 >= 11 && n % 100 <= 13;
  const int last = n % 10;
  AppendText(to, teen || last == 0 || last > 3 ? "TH" : last == 1 ? "ST" : last == 2 ? "ND" : "RD");
}

// Cardinals 0 to 99, then ordinals 1st to 99th.
constexpr std::array<NUMBER_WORD_ROW, NUMBER_WORD_ROWS> NumberWordRows() {
  // Zero-filling gives every text the terminator that AppendText looks for. The loops fill 100
  // cardinals and 99 ordinals, the 199 rows of the table; a write past the end would not compile.
  std::array<NUMBER_WORD_ROW, NUMBER_WORD_ROWS> table{};
  std::size_t row = 0;
  for (int n = 0; n <= 99; ++n, ++row) {
    AppendCardinalWords(table[row].words, n);
    AppendNumber(table[row].digits, n);
  }
  for (int n = 1; n <= 99; ++n, ++row) {
    AppendOrdinalWords(table[row].words, n);
    AppendOrdinalDigits(table[row].digits, n);
  }
  return table;
}

// Cardinals 0 to 20 and the tens, ordinals 1st to 99th; in byte order.
constexpr std::array<NUMBER_TEXT_ROW, NUMBER_TEXT_ROWS> NumberTextRows() {
  std::array<NUMBER_TEXT_ROW, NUMBER_TEXT_ROWS> table{};
  std::size_t row = 0;
  for (int n = 0; n <= 90; ++n) {
    // Keeps 0 to 20 and 30, 40 up to 90, which is 28 rows; with 99 ordinals that makes 127. The
    // row index advances in the loop body, not in the loop header, so skipped numbers leave no
    // gaps.
    if (n > 20 && n % 10 != 0) continue;
    AppendNumber(table[row].number, n);
    AppendCardinalWords(table[row].words, n);
    ++row;
  }
  for (int n = 1; n <= 99; ++n, ++row) {
    AppendOrdinalDigits(table[row].number, n);
    AppendOrdinalWords(table[row].words, n);
  }
  // Numeric order is not key order: sorted as text the keys run 1, 10, 10TH, 11 and so on, with
  // 1ST after 19TH and before 2. SortedLookup depends on this order.
  std::sort(table.begin(), table.end(), [](const NUMBER_TEXT_ROW& a, const NUMBER_TEXT_ROW& b) {
    return std::string_view(a.number) < std::string_view(b.number);
  });
  return table;
}

constexpr auto kNumberWords = NumberWordRows();
constexpr auto kNumberTexts = NumberTextRows();

// ---------------------------------------------------------------------------
// Keys.

constexpr std::string_view KeyOf(const WORD_TABLE_ROW& row) { return row.word; }
constexpr std::string_view KeyOf(const SUFFIX_TABLE_ROW& row) { return row.abbreviation; }
// The two number tables mirror each other: this one is searched by its words, the next by its
// digits.
constexpr std::string_view KeyOf(const NUMBER_WORD_ROW& row) { return row.words; }
constexpr std::string_view KeyOf(const NUMBER_TEXT_ROW& row) { return row.number; }
constexpr std::string_view KeyOf(const STATE_TABLE_ROW& row) { return row.name; }
constexpr std::string_view KeyOf(const LAST_LINE_ABBREV_ROW& row) { return row.written; }
constexpr std::string_view KeyOf(const CITY_WORD_ROW& row) { return row.abbreviation; }

// The comparison is strict, so two equal neighbouring keys fail as well as two in the wrong order.
template <class Row>
constexpr bool InKeyOrder(std::span<const Row> table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (!(KeyOf(table[i - 1]) < KeyOf(table[i]))) return false;
  }
  return true;
}

// The word and suffix tables are hashed and do not need the order to be searched, but the check
// also rules out duplicate keys, of which a chain would only ever yield the later row.
static_assert(InKeyOrder<WORD_TABLE_ROW>(rows::kWords));
static_assert(InKeyOrder<SUFFIX_TABLE_ROW>(rows::kSuffixes));
static_assert(InKeyOrder<STATE_TABLE_ROW>(rows::kStates));
static_assert(InKeyOrder<LAST_LINE_ABBREV_ROW>(rows::kLastLineAbbreviations));
static_assert(InKeyOrder<CITY_WORD_ROW>(rows::kCityWords));
static_assert(InKeyOrder<NUMBER_TEXT_ROW>(kNumberTexts));

// ---------------------------------------------------------------------------
// Hashed tables: h := h x M + c + 1 over the characters taken as signed
// 8-bit values, in 32-bit unsigned arithmetic; the bucket is h modulo B.
// Every row sits at the head of its bucket's chain in table order, so rows
// of one bucket are chained in reverse table order. The chains are built by
// the compiler.

constexpr std::uint32_t TableHash(std::string_view text, std::uint32_t multiplier) {
  std::uint32_t h = 0;
  for (const char c : text) {
    // Going through signed char gives the same hash whether plain char is signed or not. With
    // multiplier 227, AB gives 66 after A, then 66 x 227 + 66 + 1 = 15049, which is bucket 184 of
    // 991.
    h = h * multiplier + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c))) + 1;
  }
  return h;
}

// Links are row indexes, with -1 for the end of a chain or an empty bucket. Being 16-bit signed,
// they allow at most 32768 rows.
template <std::size_t kRows, std::size_t kBuckets>
struct HashChains {
  std::array<std::int16_t, kBuckets> head{};
  std::array<std::int16_t, kRows> next{};
};

template <std::uint32_t kMultiplier, std::size_t kBuckets, class Row, std::size_t kRows>
constexpr HashChains<kRows, kBuckets> BuildChains(std::span<const Row, kRows> table) {
  HashChains<kRows, kBuckets> chains;
  // Zero is a valid row index, so the zero-initialised heads must be overwritten before any row is
  // linked.
  chains.head.fill(-1);
  for (std::size_t i = 0; i < kRows; ++i) {
    const std::size_t bucket = TableHash(KeyOf(table[i]), kMultiplier) % kBuckets;
    // The old head has to be saved before it is replaced. If rows 3 and 8 share a bucket, the head
    // ends as 8, next[8] is 3 and next[3] is -1.
    chains.next[i] = chains.head[bucket];
    chains.head[bucket] = static_cast<std::int16_t>(i);
  }
  return chains;
}

// The bucket count is deduced from the chains, but the multiplier is not part of their type: the
// caller must name the one they were built with, or the search looks in the wrong buckets.
template <std::uint32_t kMultiplier, std::size_t kBuckets, class Row, std::size_t kRows>
const Row* HashedLookup(std::span<const Row, kRows> table, const HashChains<kRows, kBuckets>& chains,
                        std::string_view text) {
  // The first-character test below reads text[0], so an empty text has to leave here.
  if (text.empty()) return nullptr;
  for (int i = chains.head[TableHash(text, kMultiplier) % kBuckets]; i >= 0; i = chains.next[i]) {
    const std::string_view key = KeyOf(table[i]);
    // Different texts can share a bucket, so the whole key is compared; the first character
    // cheaply rejects most strangers.
    if (key[0] == text[0] && key == text) return &table[i];
  }
  return nullptr;
}

constexpr std::uint32_t kWordMultiplier = 227;
constexpr std::size_t kWordBuckets = 991;
constexpr std::uint32_t kSuffixMultiplier = 971;
constexpr std::size_t kSuffixBuckets = 197;
constexpr std::uint32_t kNumberWordMultiplier = 421;
constexpr std::size_t kNumberWordBuckets = 239;

// These spans carry the row count in their type, which is where BuildChains and HashedLookup get
// kRows.
constexpr std::span kWordRows(rows::kWords);
constexpr std::span kSuffixRows(rows::kSuffixes);
constexpr std::span kNumberWordRows(kNumberWords);
constexpr auto kWordChains = BuildChains<kWordMultiplier, kWordBuckets>(kWordRows);
constexpr auto kSuffixChains = BuildChains<kSuffixMultiplier, kSuffixBuckets>(kSuffixRows);
constexpr auto kNumberWordChains = BuildChains<kNumberWordMultiplier, kNumberWordBuckets>(kNumberWordRows);

// ---------------------------------------------------------------------------
// Sorted tables: binary search in unsigned byte order.

template <class Row>
const Row* SortedLookup(std::span<const Row> table, std::string_view text) {
  // Finds the first key not less than the text, which may be a different key, hence the equality
  // test after it. In the number texts, 21 lands on 21ST and so gives null.
  const auto found = std::lower_bound(table.begin(), table.end(), text,
                                      [](const Row& row, std::string_view key) { return KeyOf(row) < key; });
  return found != table.end() && KeyOf(*found) == text ? &*found : nullptr;
}

// A string view must not be built from a null pointer, so null becomes an empty text.
std::string_view TextOf(const char* text) { return text == nullptr ? std::string_view() : text; }

}  // namespace word_tables_detail

const WORD_TABLE_ROW* word_lookup(const char* text) {
  return word_tables_detail::HashedLookup<word_tables_detail::kWordMultiplier>(
      word_tables_detail::kWordRows, word_tables_detail::kWordChains, word_tables_detail::TextOf(text));
}

const SUFFIX_TABLE_ROW* suffix_abbrev_lookup(const char* text) {
  return word_tables_detail::HashedLookup<word_tables_detail::kSuffixMultiplier>(
      word_tables_detail::kSuffixRows, word_tables_detail::kSuffixChains, word_tables_detail::TextOf(text));
}

// Keys have exactly one blank between the words, so TWENTY FIRST written with two blanks is not
// found.
const NUMBER_WORD_ROW* number_word_lookup(const char* text) {
  return word_tables_detail::HashedLookup<word_tables_detail::kNumberWordMultiplier>(
      word_tables_detail::kNumberWordRows, word_tables_detail::kNumberWordChains, word_tables_detail::TextOf(text));
}

// The row type is spelled out because it cannot be deduced from an array argument; naming it lets
// the array convert to a span.
const STATE_TABLE_ROW* state_name_lookup(const char* text) {
  return word_tables_detail::SortedLookup<STATE_TABLE_ROW>(word_table_rows::kStates, word_tables_detail::TextOf(text));
}

const LAST_LINE_ABBREV_ROW* last_line_abbrev_lookup(const char* text) {
  return word_tables_detail::SortedLookup<LAST_LINE_ABBREV_ROW>(word_table_rows::kLastLineAbbreviations,
                                                                word_tables_detail::TextOf(text));
}

const NUMBER_TEXT_ROW* number_to_words(const char* text) {
  return word_tables_detail::SortedLookup<NUMBER_TEXT_ROW>(word_tables_detail::kNumberTexts,
                                                           word_tables_detail::TextOf(text));
}

const CITY_WORD_ROW* city_word_lookup(const char* text) {
  return word_tables_detail::SortedLookup<CITY_WORD_ROW>(word_table_rows::kCityWords, word_tables_detail::TextOf(text));
}

int lookup_word_forms(WORD_ENTRY* entries) {
  if (entries == nullptr) return 0;
  for (int i = 0; i < WORD_ENTRY_COUNT; ++i) {
    WORD_ENTRY& entry = entries[i];
    // The length is bounded by the field, so a word that fills it without a terminator is not read
    // past its end. This is also why the view goes straight to HashedLookup: word_lookup expects
    // terminated text.
    const std::string_view word(entry.word, strnlen(entry.word, sizeof entry.word));
    // The first empty word ends the list; entries after it are left untouched even if they hold
    // words.
    if (word.empty()) break;
    const WORD_TABLE_ROW* row = word_tables_detail::HashedLookup<word_tables_detail::kWordMultiplier>(
        word_tables_detail::kWordRows, word_tables_detail::kWordChains, word);
    if (row == nullptr) {
      // Only the code is set here, so forms and second code from an earlier use of the entry
      // remain; the loop then goes on with the next word.
      entry.code = '8';
      continue;
    }
    bounded_copy(entry.standard, row->standard, sizeof entry.standard);
    bounded_copy(entry.long_form, row->long_form, sizeof entry.long_form);
    entry.code = row->code;
    entry.second_code = row->second_code;
  }
  return 0;
}

}  // namespace zemmitt
