// Firm-name word abbreviations: the fixed rows, the rule of the others and
// the search by first letter.
#include "rules/firm_abbreviations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/firm_word_list.h"

namespace zemmitt::firm_abbreviations_cases {
namespace {

// A null pointer cannot be turned into a std::string, so it becomes a visible marker. A word that
// is wrongly absent then fails the comparison with readable text instead of undefined behaviour.
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

// Runs the rule alone, past the fixed rows, so a test can tell what a word gives without its row.
// The size passed counts the terminator.
std::string ByRule(const char* word) {
  char out[40];
  abbreviate_by_rule(word, out, sizeof out);
  return out;
}

TEST(FirmWordAbbrev, AnswersItsCases) {
  const struct {
    const char* text;
    const char* abbreviation;
  } cases[] = {
      // The fixed rows.
      {"ABACUS", "ABCS"},
      {"ACCOUNTING", "ACCTG"},
      {"ADMINISTRATION", "ADMN"},
      {"AND", "&"},
      {"APPLE", "APPLE"},
      {"CHURCH", "CHURCH"},
      {"COMPANY", "CO"},
      {"INCORPORATED", "INC"},
      {"MANUFACTURING", "MFG"},
      {"EAST", "E"},
      {"ELECTROMECHANICAL", "ELCTRMCHNCL"},
      {"GASTROENTEROLOGIST", "GASTRNTRLGST"},
      {"NORTH", "N"},
      {"OTORHINOLRYNGY", "OTRHNLRYNGY"},
      {"PARK", "PARK"},
      {"VICE", "V"},
      {"WAY", "WAY"},
      // By the rule.
      {"COMPUTER", "CMPTR"},
      {"ACCESS", "ACS"},
      {"YOUTH", "YTH"},
      {"NEW YORK", "NW YRK"},
      {"UNITED STATES", "UNTD STTS"},
      {"TELECOMMUNICATION", "TLCMNCTN"},
      // Not in the table.
      {"accounting", nullptr},
      {"Accounting", nullptr},
      {"ACCOUNTINGS", nullptr},
      {"XEROX", nullptr},
      {"ZEBRA", nullptr},
      {"1ST", nullptr},
      {"", nullptr},
      {" PARK", nullptr},
  };
  for (const auto& c : cases) {
    const char* found = firm_word_abbrev(c.text);
    // A null abbreviation in the case table means the lookup must find no row. Lower case, a
    // plural, a leading blank and the empty string all miss, so the match is on the exact
    // upper-case word.
    if (c.abbreviation == nullptr) {
      EXPECT_EQ(found, nullptr) << c.text;
    } else {
      EXPECT_EQ(Text(found), c.abbreviation) << c.text;
    }
  }
  EXPECT_EQ(firm_word_abbrev(nullptr), nullptr);
}

TEST(FirmWordAbbrev, RuleGivesTheFixedAbbreviationsOfVowelWords) {
  // Three of the fixed rows are what the rule gives on its own.
  EXPECT_EQ(ByRule("ABACUS"), "ABCS");
  // The opening vowel stays and the later A, E, I, O and U go, while Y is kept, as the next case
  // shows with its two Ys.
  EXPECT_EQ(ByRule("ELECTROMECHANICAL"), "ELCTRMCHNCL");
  EXPECT_EQ(ByRule("OTORHINOLRYNGY"), "OTRHNLRYNGY");
  // Twelve letters at most, each word of two alone, a doubled letter once.
  EXPECT_EQ(ByRule("ELECTROMETALLURGICAL"), "ELCTRMTLRGCL");
  // Each word is shortened by itself and the blank is kept: SOUTH gives STH and CAROLINA gives
  // CRLN.
  EXPECT_EQ(ByRule("SOUTH CAROLINA"), "STH CRLN");
  // The table answers APPLE with APPLE, so a fixed row must win over the rule, which drops the
  // final E and one P.
  EXPECT_EQ(ByRule("APPLE"), "APL");
  // Room for size - 1 characters.
  char small[4];
  // Four bytes hold three letters and the terminator, so CMPNY is cut to CMP and the count
  // returned is what was written, not the full length.
  EXPECT_EQ(abbreviate_by_rule("COMPANY", small, sizeof small), 3u);
  EXPECT_STREQ(small, "CMP");
  // With size 0 there is no room even for a terminator, and the count is 0.
  EXPECT_EQ(abbreviate_by_rule("COMPANY", small, 0), 0u);
}

TEST(FirmWordAbbrev, GivesEveryTableWordAShortAbbreviation) {
  for (const char* word : firm_word_list::kWords) {
    const char* abbreviation = firm_word_abbrev(word);
    ASSERT_NE(abbreviation, nullptr) << word;
    const std::size_t length = std::strlen(abbreviation);
    EXPECT_GE(length, 1u) << word;
    EXPECT_LE(length, 12u) << word;
  }
}

TEST(FirmWordLetterRange, IndexesTheTableByFirstLetter) {
  const struct {
    int letter;
    int first;
    // The ranges are contiguous: A starts at 0 with 221 rows, B follows at 221 with 140, and C at
    // 221 + 140 = 361.
    int count;
  } cases[] = {{0, 0, 221}, {1, 221, 140}, {2, 361, 382}, {24, 2377, 5}};
  for (const auto& c : cases) {
    int first = -1;
    int count = -1;
    EXPECT_EQ(firm_word_letter_range(c.letter, &first, &count), 0) << c.letter;
    EXPECT_EQ(first, c.first) << c.letter;
    EXPECT_EQ(count, c.count) << c.letter;
  }
  int total = 0;
  for (int letter = 0; letter < 26; ++letter) {
    int first = -1;
    int count = 0;
    if (firm_word_letter_range(letter, &first, &count) == 0) {
      // Every non-empty letter must start where the previous one ended. Together with the final
      // sum this proves that the ranges cover the table with no gap or overlap, which holds only
      // while the words stay grouped by first letter.
      EXPECT_EQ(first, total) << letter;
      EXPECT_EQ(firm_word_list::kWords[first][0], 'A' + letter);
      total += count;
    }
  }
  EXPECT_EQ(total, FIRM_ABBREVIATION_ROWS);

  // X and Z are valid letters without words, and -1 and 26 lie outside the alphabet. Both kinds
  // return -1, and the 77s show that the outputs are not written on failure.
  for (const int letter : {'X' - 'A', 'Z' - 'A', -1, 26}) {
    int first = 77;
    int count = 77;
    EXPECT_EQ(firm_word_letter_range(letter, &first, &count), -1) << letter;
    EXPECT_EQ(first, 77);
    EXPECT_EQ(count, 77);
  }
}

}  // namespace
}  // namespace zemmitt::firm_abbreviations_cases
