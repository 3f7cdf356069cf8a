// The word and code tables: every row is found by its own key, the rows
// fall into the word classes in the numbers the matching rules expect, and
// each lookup answers its case table.
#include "rules/word_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "rules/word_table_rows.h"

namespace zemmitt::word_tables_cases {
namespace {

namespace rows = word_table_rows;

// A lookup can leave a null text, and std::string must not be built from one; this gives the
// comparison something printable instead.
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

TEST(WordTables, FindEveryRowByItsKey) {
  // Addresses are compared, not contents, so the loops must bind rows by reference. This also
  // exposes duplicate keys: the lookup can return just one of two equal rows, and the other would
  // fail its own check.
  for (const WORD_TABLE_ROW& row : rows::kWords) EXPECT_EQ(word_lookup(row.word), &row) << row.word;
  for (const SUFFIX_TABLE_ROW& row : rows::kSuffixes) {
    EXPECT_EQ(suffix_abbrev_lookup(row.abbreviation), &row) << row.abbreviation;
  }
  for (const STATE_TABLE_ROW& row : rows::kStates) EXPECT_EQ(state_name_lookup(row.name), &row) << row.name;
  for (const LAST_LINE_ABBREV_ROW& row : rows::kLastLineAbbreviations) {
    EXPECT_EQ(last_line_abbrev_lookup(row.written), &row) << row.written;
  }
  for (const CITY_WORD_ROW& row : rows::kCityWords) {
    EXPECT_EQ(city_word_lookup(row.abbreviation), &row) << row.abbreviation;
  }
}

TEST(WordTables, HoldTheWordClassesInTheirNumbers) {
  // Code and second code -> rows.
  const std::map<std::pair<char, char>, int> expected = {
      {{'#', ' '}, 1},   {{'0', ' '}, 1},   {{'1', ' '}, 15}, {{'2', ' '}, 10}, {{'3', ' '}, 58}, {{'3', 'S'}, 29},
      {{'4', ' '}, 351}, {{'4', '1'}, 183}, {{'4', '2'}, 36}, {{'4', '3'}, 9},  {{'5', ' '}, 35}, {{'6', ' '}, 19},
      {{'7', ' '}, 32},  {{'8', ' '}, 141}, {{'A', ' '}, 11}, {{'B', ' '}, 4},  {{'D', ' '}, 4},  {{'E', ' '}, 47},
  };
  std::map<std::pair<char, char>, int> counted;
  // operator[] creates a missing pair with count 0, so the first row of each pair counts as 1.
  for (const WORD_TABLE_ROW& row : rows::kWords) ++counted[{row.code, row.second_code}];
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(std::size(rows::kWords), 986u);
  EXPECT_EQ(std::size(rows::kSuffixes), 203u);
  EXPECT_EQ(std::size(rows::kStates), 263u);
  EXPECT_EQ(std::size(rows::kLastLineAbbreviations), 92u);
  EXPECT_EQ(std::size(rows::kCityWords), 26u);
}

// An empty standard differs from a null one: "C O" is found and has an empty standard form. A
// blank second code is likewise a real value that the row holds.
struct WordCase {
  const char* text;
  const char* standard;  // null: not found
  const char* long_form;
  char code;
  char second_code;
};

TEST(WordLookup, AnswersItsCases) {
  // Keys match character by character, including case and blanks: "P  O   B" with two and three
  // blanks is a key, "P O  B" is not, and neither is "AVE " with its trailing blank. 0xC1 is not
  // folded to A. AVE and AVENUE share standard and long form, so only the second code, '2' or '3',
  // tells which was written. The long form need not expand the standard: RT has ROUTE beside RURAL
  // ROUTE.
  const WordCase cases[] = {
      {"AVE", "AVE", "AVENUE", '4', '2'},
      {"AVENUE", "AVE", "AVENUE", '4', '3'},
      {"C O", "", "C O", '0', ' '},
      {"#", "#", "#", '#', ' '},
      {"NORTHEAST", "NE", "NORTHEAST", '2', ' '},
      {"SUITE", "STE", "SUITE", '3', ' '},
      {"PENTHOUSE", "PH", "PENTHOUSE", '3', 'S'},
      {"P  O   B", "PO BOX", "P  O   B", '5', ' '},
      {"RT", "RURAL ROUTE", "ROUTE", '6', ' '},
      {"STATE HWY", "STATE HWY", "STATE HIGHWAY", '7', ' '},
      {"&", "AND", "AND", '8', ' '},
      {"STAR ROUTE", "HWY CONTRACT", "STAR ROUTE", 'A', ' '},
      {"USCGC", "USCGC", "USCGC", 'B', ' '},
      {"BUZON", "BOX", "BUZON", 'D', ' '},
      {"TRAILER PARK", "TRLR", "TRAILER PARK", 'E', ' '},
      {"ave", nullptr, nullptr, 0, 0},
      {"AVE ", nullptr, nullptr, 0, 0},
      {"P O  B", nullptr, nullptr, 0, 0},
      {"", nullptr, nullptr, 0, 0},
      {"\xC1VE", nullptr, nullptr, 0, 0},
  };
  for (const WordCase& c : cases) {
    const WORD_TABLE_ROW* row = word_lookup(c.text);
    // Rows that should be missing are finished here, before any field is read. For the rest, the
    // assertion ends the test on a null row, which keeps the checks after it from dereferencing
    // null.
    if (c.standard == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->standard, c.standard) << c.text;
    EXPECT_STREQ(row->long_form, c.long_form) << c.text;
    EXPECT_EQ(row->code, c.code) << c.text;
    EXPECT_EQ(row->second_code, c.second_code) << c.text;
  }
  EXPECT_EQ(word_lookup(nullptr), nullptr);
}

// Several lookups share this shape. A null first means that no row is expected; second is compared
// only by the suffix test and stays null in the others.
struct PairCase {
  const char* text;
  const char* first;  // null: not found
  const char* second;
};

TEST(SuffixAbbrevLookup, AnswersItsCases) {
  // The table is keyed by abbreviation alone, so the full word AVENUE is not found. XRDS shows
  // that the long form can be a longer word than its letters suggest, here CROSSROADS.
  const PairCase cases[] = {
      {"AVE", "AVE", "AVENUE"},   {"FT", "FT", "FORT"},           {"MT", "MT", "MOUNT"},   {"PT", "PT", "POINT"},
      {"MNT", "MNT", "MOUNTAIN"}, {"XRDS", "XRDS", "CROSSROADS"}, {"ALY", "ALY", "ALLEY"}, {"AVENUE", nullptr, nullptr},
      {"ave", nullptr, nullptr},  {"", nullptr, nullptr},
  };
  for (const PairCase& c : cases) {
    const SUFFIX_TABLE_ROW* row = suffix_abbrev_lookup(c.text);
    if (c.first == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->long_form, c.second) << c.text;
  }
}

TEST(NumberWordLookup, TurnsNumberWordsIntoDigits) {
  // Tens and units are joined by exactly one blank, so TWENTYFIRST and a double blank both fail,
  // as does lower case. TWENTY ZERO is no number, and nothing from a hundred upwards is known.
  const PairCase cases[] = {
      {"ZERO", "0", nullptr},
      {"ONE", "1", nullptr},
      {"NINETEEN", "19", nullptr},
      {"TWENTY", "20", nullptr},
      {"TWENTY ONE", "21", nullptr},
      {"FORTY", "40", nullptr},
      {"NINETY NINE", "99", nullptr},
      {"FIRST", "1ST", nullptr},
      {"SECOND", "2ND", nullptr},
      {"THIRD", "3RD", nullptr},
      {"ELEVENTH", "11TH", nullptr},
      {"TWELFTH", "12TH", nullptr},
      {"THIRTEENTH", "13TH", nullptr},
      {"TWENTIETH", "20TH", nullptr},
      {"TWENTY FIRST", "21ST", nullptr},
      {"TWENTY SECOND", "22ND", nullptr},
      {"NINETY THIRD", "93RD", nullptr},
      {"SEVENTY SEVENTH", "77TH", nullptr},
      {"NINETY NINTH", "99TH", nullptr},
      {"TWENTYFIRST", nullptr, nullptr},
      {"TWENTY  FIRST", nullptr, nullptr},
      {"twenty first", nullptr, nullptr},
      {"HUNDRED", nullptr, nullptr},
      {"TWENTY ZERO", nullptr, nullptr},
      {"ONE HUNDREDTH", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const PairCase& c : cases) {
    const NUMBER_WORD_ROW* row = number_word_lookup(c.text);
    if (c.first == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    // The row has to carry the searched words themselves, which would expose a lookup that settles
    // for a near key such as TWENTY in place of TWENTY ONE.
    EXPECT_STREQ(row->words, c.text);
    EXPECT_STREQ(row->digits, c.first) << c.text;
  }
}

TEST(NumberToWords, WritesOutNumberTexts) {
  // The reverse direction knows fewer numbers: TWENTY ONE turns into 21, but 21 does not turn back
  // into words, while 21ST does. The ending has to fit the number, so 11ST is refused, and a
  // leading zero as in 07 is not skipped.
  const PairCase cases[] = {
      {"0", "ZERO", nullptr},
      {"7", "SEVEN", nullptr},
      {"20", "TWENTY", nullptr},
      {"90", "NINETY", nullptr},
      {"1ST", "FIRST", nullptr},
      {"11TH", "ELEVENTH", nullptr},
      {"21ST", "TWENTY FIRST", nullptr},
      {"42ND", "FORTY SECOND", nullptr},
      {"99TH", "NINETY NINTH", nullptr},
      {"21", nullptr, nullptr},
      {"99", nullptr, nullptr},
      {"100TH", nullptr, nullptr},
      {"11ST", nullptr, nullptr},
      {"0TH", nullptr, nullptr},
      {"07", nullptr, nullptr},
  };
  for (const PairCase& c : cases) {
    const NUMBER_TEXT_ROW* row = number_to_words(c.text);
    if (c.first == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->words, c.first) << c.text;
  }
}

TEST(NumberTables, RunBothWaysForEveryNumberText) {
  // Every number text that number_to_words knows comes back through
  // number_word_lookup; counted, they are the 127 rows of the table.
  int found = 0;
  // The 127 agrees with 28 cardinals, 0 to 20 and the tens from 30 to 90, plus the 99 ordinals
  // from 1ST to 99TH.
  for (int n = 0; n <= 99; ++n) {
    // 11 to 13 have to be tested before the last digit, or 12 would become 12ND instead of 12TH.
    // Otherwise a last digit of 0 or above 3 gives TH: 20TH, 24TH, but 22ND and 23RD.
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) || n % 10 == 0 || n % 10 > 3 ? "TH"
                         : n % 10 == 1                                                 ? "ST"
                         : n % 10 == 2                                                 ? "ND"
                                                                                       : "RD";
    for (const std::string& text : {std::to_string(n), std::to_string(n) + suffix}) {
      const NUMBER_TEXT_ROW* row = number_to_words(text.c_str());
      // Texts without a row, such as 21 or 0TH, are passed over on purpose. That makes the final
      // count necessary: a lookup that found nothing would otherwise pass the test.
      if (row == nullptr) continue;
      ++found;
      const NUMBER_WORD_ROW* back = number_word_lookup(row->words);
      ASSERT_NE(back, nullptr) << text;
      // Number text to words and back has to end at the same text, so an ordinal may not return as
      // its cardinal: 21ST must not come back as 21.
      EXPECT_EQ(std::string(back->digits), text);
    }
  }
  EXPECT_EQ(found, 127);
}

TEST(StateNameLookup, AnswersItsCases) {
  const struct {
    const char* text;
    const char* abbreviation;  // null: not found
    char flag;
  } cases[] = {
      {"CALIF", "CA", ' '},  {"CALIFORNIA", "CA", 'P'},   {"A S", "AS", ' '},
      {"AA", "AA", 'P'},     {"WYOMING", "WY", 'P'},      {"NEW YORK", "NY", 'P'},
      {"N YORK", "NY", ' '}, {"MNT", "MT", ' '},          {"NORTHERN MARIANA ISL", "MP", ' '},
      {"Calif", nullptr, 0}, {"CALIFORNIA ", nullptr, 0}, {"", nullptr, 0},
      {"ZZ", nullptr, 0},
  };
  for (const auto& c : cases) {
    const STATE_TABLE_ROW* row = state_name_lookup(c.text);
    if (c.abbreviation == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->abbreviation, c.abbreviation) << c.text;
    EXPECT_EQ(row->flag, c.flag) << c.text;
  }
}

TEST(LastLineAbbrevLookup, AnswersItsCases) {
  const struct {
    const char* text;
    const char* city;  // null: not found
    const char* state;
  } cases[] = {
      {"APO FPO", "APO", ""},
      {"KC MO", "KANSAS CITY", "MO"},
      {"A P O", "APO", ""},
      {"FPO SF CA", "FPO", "AP"},
      {"APO MIAMI FL", "APO", "AA"},
      {"NYC NY", "NEW YORK", "NY"},
      {"U S AF ACADEMY CO", "U S A F ACADEMY", "CO"},
      {"APO  FPO", nullptr, nullptr},
      {"KC", nullptr, nullptr},
      {"apo", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const LAST_LINE_ABBREV_ROW* row = last_line_abbrev_lookup(c.text);
    if (c.city == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->city, c.city) << c.text;
    EXPECT_STREQ(row->state, c.state) << c.text;
  }
}

TEST(CityWordLookup, AnswersItsCases) {
  // ST is SAINT in this table but STREET among the suffixes, so the caller has to know which part
  // of the address it is reading. The full word SAINT is no key and gives null, so a null answer
  // here does not mean an unknown word.
  const PairCase cases[] = {
      {"BCH", "BEACH", nullptr}, {"ST", "SAINT", nullptr},    {"STE", "SAINTE", nullptr}, {"WE", "WEST", nullptr},
      {"FT", "FORT", nullptr},   {"SAINT", nullptr, nullptr}, {"st", nullptr, nullptr},   {"", nullptr, nullptr},
  };
  for (const PairCase& c : cases) {
    const CITY_WORD_ROW* row = city_word_lookup(c.text);
    if (c.first == nullptr) {
      EXPECT_EQ(row, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->word, c.first) << c.text;
  }
}

TEST(LookupWordForms, FillsKnownWordsAndMarksOthers) {
  WORD_ENTRY entries[WORD_ENTRY_COUNT + 1];
  // Zeroing makes unused words empty, which ends the list, and leaves each code at '\0', so an
  // entry that was not reached can be recognised.
  std::memset(entries, 0, sizeof entries);
  const char* words[] = {"AVE", "XYZZY", "C O", "PH", "", "ST"};
  for (int i = 0; i < 6; ++i) std::strcpy(entries[i].word, words[i]);
  // Text placed in advance shows what happens to an unknown word: XYZZY gets code '8', but its
  // standard form is not overwritten.
  std::strcpy(entries[1].standard, "KEPT");

  EXPECT_EQ(lookup_word_forms(entries), 0);

  EXPECT_EQ(Text(entries[0].standard), "AVE");
  EXPECT_EQ(Text(entries[0].long_form), "AVENUE");
  EXPECT_EQ(entries[0].code, '4');
  EXPECT_EQ(entries[0].second_code, '2');
  EXPECT_EQ(entries[1].code, '8');
  EXPECT_EQ(Text(entries[1].standard), "KEPT");
  // C O is known but has an empty standard form, so here an empty field does not mean the word was
  // missed; the code '0' on the next line shows it was found.
  EXPECT_EQ(Text(entries[2].standard), "");
  EXPECT_EQ(entries[2].code, '0');
  EXPECT_EQ(entries[3].second_code, 'S');
  // The empty word ends the list: the word after it is not looked up.
  EXPECT_EQ(entries[5].code, '\0');
}

TEST(LookupWordForms, StopsAfterFifteenEntries) {
  WORD_ENTRY entries[WORD_ENTRY_COUNT + 1];
  std::memset(entries, 0, sizeof entries);
  // All entries hold a word, including the extra one past WORD_ENTRY_COUNT, so no empty word ends
  // the list and only the limit can stop it.
  for (WORD_ENTRY& entry : entries) std::strcpy(entry.word, "AVE");
  // A word field without a terminator is read within its width.
  std::memset(entries[0].word, 'A', sizeof entries[0].word);

  // The filled first word is no key and gets '8', which shows that the reading stopped at its edge
  // and the list went on. The last entry inside the limit is still looked up as AVE, and the one
  // after it keeps its zero code.
  EXPECT_EQ(lookup_word_forms(entries), 0);

  EXPECT_EQ(entries[0].code, '8');
  EXPECT_EQ(entries[WORD_ENTRY_COUNT - 1].code, '4');
  EXPECT_EQ(entries[WORD_ENTRY_COUNT].code, '\0');
  // A null list is accepted and answered with 0, the same value as a finished run, so the return
  // value does not tell the two apart.
  EXPECT_EQ(lookup_word_forms(nullptr), 0);
}

}  // namespace
}  // namespace zemmitt::word_tables_cases
