// The input urbanization of a Puerto Rico address reconciled when a lookup
// result is filled from a street match: over a written directory whose ZIP
// Code holds an ordinary city and an urbanization, and over scanned input
// lines whose words carry hand-made dictionary matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "database/open/ams_database.h"
#include "input_fixtures.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup_fixtures.h"
#include "support/fixed_text.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

constexpr std::int32_t kZip = 979;
constexpr std::array<std::uint8_t, 5> kCityKey = {1, 2, 3, 4, 0x50};
constexpr std::array<std::uint8_t, 5> kUrbanizationKey = {5, 6, 7, 8, 0x60};
constexpr std::array<std::uint8_t, 5> kUnknownKey = {9, 9, 9, 9, 0x90};
// The key of the urbanization read from the input.
constexpr std::array<std::uint8_t, 5> kInputKey = {0x11, 0x12, 0x13, 0x14, 0x10};
constexpr int kUrbanizationClass = 17;

// Puerto Rico with CAROLINA (city 0) and the urbanization LAS FLORES
// (city 1, marked in the trailer), both in the ZIP Code.
testkit::DirectoryDescription PuertoRico() {
  testkit::DirectoryDescription d;
  d.states = {{"PR",
               {{.name = "CAROLINA", .zips = {kZip}, .key = {1, 2, 3, 4}, .flags = 0x5},
                {.name = "LAS FLORES", .zips = {kZip}, .key = {5, 6, 7, 8}, .flags = 0x6}}}};
  d.zips = {{.zip = kZip, .cities = {{0, 0, 0, 0}, {0, 1, 0, 0}}}};
  d.trailerMarks = {{1, 1}};
  return d;
}

PackedCode KeyOf(const std::array<std::uint8_t, 5>& bytes) {
  PackedCode key;
  key.Init(nullptr, 0);
  std::copy(bytes.begin(), bytes.end(), key.code);
  return key;
}

std::vector<std::uint8_t> KeyBytes(const PackedCode& key) { return {key.code, key.code + 5}; }

class StreetMatchUrbanizationTest : public ::testing::Test {
 protected:
  StreetMatchUrbanizationTest() {
    storedName_ = testkit::TarnwickStoredName("SOL");
    candidate_.streetRecord = storedName_.data();
    candidate_.streetRecordSize = storedName_.size();
    result_.namesWanted = 1;
    parse_.urbanizationKey = KeyOf(kInputKey);
  }

  // Fills the result from the match with the urbanization key given.
  void Fill(const std::array<std::uint8_t, 5>& matchKey, const InputTextTable* table = nullptr) {
    match_.urbanizationKey = KeyOf(matchKey);
    result_.SetFromStreetMatch(candidate_, 0, 0, &match_, kZip, parse_, database_, context_,
                               vqm::InputWords{table, &lexicon_});
  }

  // Gives the word one dictionary match of the class and subclass.
  void AddMatch(WordAlternative& word, std::uint8_t cls, std::uint8_t subclass) {
    word.lexiconFirst = lexicon_.count;
    word.lexiconCount = 1;
    ASSERT_TRUE(lexicon_.Append(LexiconEntry{.length = word.length}, LexiconCode{cls, subclass, 1}));
  }

  SavedOptions saved_;
  WrittenImages images_{PuertoRico()};
  AmsDatabase database_{nullptr};
  LookupResult result_{LookupOptions{}};
  std::vector<std::uint8_t> storedName_;
  vqm::StreetCandidate candidate_;
  vqm::StreetMatchRecord match_;
  vqm::ParseValues parse_;
  vqm::MatchContext context_;
  LexiconEntryList lexicon_;
};

// The match lies in the urbanization LAS FLORES: its name and key replace
// the input's; an input urbanization of another name is given up.
TEST_F(StreetMatchUrbanizationTest, TheUrbanizationOfTheMatchIsTaken) {
  const struct {
    const char* input;
    std::int32_t position, length;
  } cases[] = {
      {"", 4, 6},            // none read yet: the position stays
      {"LAS FLORES", 4, 6},  // the same name
      {"VILLA NEVAREZ", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    SetFixedText(result_.urbanization, c.input);
    parse_.urbanizationPosition = 4;
    parse_.urbanizationLength = 6;
    Fill(kUrbanizationKey);
    EXPECT_EQ(FixedText(result_.urbanization), "LAS FLORES");
    EXPECT_EQ(parse_.urbanizationPosition, c.position);
    EXPECT_EQ(parse_.urbanizationLength, c.length);
    EXPECT_EQ(KeyBytes(parse_.urbanizationKey), (std::vector<std::uint8_t>{5, 6, 7, 8, 0x60}));
  }
}

// Nothing is reconciled without names wanted, an input urbanization, a
// street record, or a key of the ZIP Code; nor for the alternate form.
TEST_F(StreetMatchUrbanizationTest, TheReconciliationHasItsConditions) {
  const struct {
    const char* name;
    std::uint8_t namesWanted;
    std::int32_t length;
    bool alternateForm, streetRecord;
    std::array<std::uint8_t, 5> key;
  } cases[] = {
      {"no names wanted", 0, 6, false, true, kUrbanizationKey},
      {"no input urbanization", 1, 0, false, true, kUrbanizationKey},
      {"alternate form", 1, 6, true, true, kUrbanizationKey},
      {"no street record", 1, 6, false, false, kUrbanizationKey},
      {"a key the ZIP Code lacks", 1, 6, false, true, kUnknownKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    result_.namesWanted = c.namesWanted;
    SetFixedText(result_.urbanization, "VILLA NEVAREZ");
    parse_.urbanizationPosition = 4;
    parse_.urbanizationLength = c.length;
    parse_.alternateFormFlag = c.alternateForm;
    candidate_.streetRecord = c.streetRecord ? storedName_.data() : nullptr;
    Fill(c.key);
    EXPECT_EQ(FixedText(result_.urbanization), "VILLA NEVAREZ");
    EXPECT_EQ(parse_.urbanizationPosition, 4);
    EXPECT_EQ(KeyBytes(parse_.urbanizationKey), (std::vector<std::uint8_t>{0x11, 0x12, 0x13, 0x14, 0x10}));
  }
}

// The match lies in the ordinary city: the input's words decide. The
// urbanization line LAS FLORES is word group 0 (positions 0-10: FLORES
// 0-5, LAS 7-9); the street line 12 CALLE SOL group 1 (SOL 11-13, CALLE
// 15-19, 12 at 21-22).
class InputUrbanizationTest : public StreetMatchUrbanizationTest {
 protected:
  InputUrbanizationTest() : input_({"LAS FLORES", "12 CALLE SOL"}) {}

  WordAlternative& Word(int g, int w) {
    return input_.table->groups[static_cast<std::size_t>(g)].words[static_cast<std::size_t>(w)];
  }

  // The urbanization as reconciled, with the key dropped or kept.
  std::string Reconcile(const std::string& urbanization, std::int32_t position, std::int32_t length,
                        std::int32_t firstWord, std::int32_t wordCount, bool& keyKept) {
    SetFixedText(result_.urbanization, urbanization);
    parse_.urbanizationPosition = position;
    parse_.urbanizationLength = length;
    parse_.urbanizationKey = KeyOf(kInputKey);
    match_.firstWord = firstWord;
    match_.wordCount = wordCount;
    Fill(kCityKey, input_.table.get());
    keyKept = parse_.urbanizationKey.code[0] != 0;
    return std::string(FixedText(result_.urbanization));
  }

  ScannedInput input_;
};

TEST_F(InputUrbanizationTest, TheLayoutIsAsDescribed) {
  ASSERT_TRUE(input_.scanned);
  EXPECT_EQ(input_.table->GroupStart(1), 11);
  EXPECT_EQ(Word(0, 1).first, 7);
  EXPECT_EQ(Word(1, 1).first, 15);
  EXPECT_EQ(input_.table->GroupLength(0), 11);
}

TEST_F(InputUrbanizationTest, TheWordsAroundTheStreetDecide) {
  const struct {
    const char* name;
    std::string urbanization;
    std::int32_t position, length, firstWord, wordCount;
    std::string kept;
    bool keyKept;
  } cases[] = {
      // On the street line.
      {"inside the matched words", "", 15, 5, 11, 8, "", false},
      {"too far past the street's first word", "", 21, 2, 11, 8, "", false},
      {"a long name beside the street", "LAS FLORES", 15, 5, 11, 2, "", false},
      // Close enough: the word in front of the street's first word is read.
      {"beside the street, read from the input", "", 15, 5, 11, 2, "CALLE", true},
      {"beside the street, the length already read", "C", 15, 1, 11, 2, "C", true},
      // On its own line, which holds more than the urbanization.
      {"a line with more words", "LAS FLORES", 0, 7, 11, 8, "", false},
      // A line of the urbanization alone: its first word decides.
      {"a first word without matches", "LAS FLORES", 0, 10, 11, 8, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool keyKept = false;
    EXPECT_EQ(Reconcile(c.urbanization, c.position, c.length, c.firstWord, c.wordCount, keyKept), c.kept);
    EXPECT_EQ(keyKept, c.keyKept);
  }
}

TEST_F(InputUrbanizationTest, DictionaryMatchesKeepTheUrbanizationLine) {
  bool keyKept = false;
  // LAS read as an urbanization word of its own type keeps the line.
  AddMatch(Word(0, 1), 5, 'y');
  EXPECT_EQ(Reconcile("LAS FLORES", 0, 10, 11, 8, keyKept), "LAS FLORES");
  EXPECT_TRUE(keyKept);
  // So does any match of the urbanization class.
  AddMatch(Word(0, 1), kUrbanizationClass, 'N');
  EXPECT_EQ(Reconcile("LAS FLORES", 0, 10, 11, 8, keyKept), "LAS FLORES");
  EXPECT_TRUE(keyKept);
  // A match of another class does not.
  AddMatch(Word(0, 1), 5, 'N');
  EXPECT_EQ(Reconcile("LAS FLORES", 0, 10, 11, 8, keyKept), "");
  EXPECT_FALSE(keyKept);
  // On the street line, a word of the urbanization class in front of the
  // street is not read as the urbanization.
  AddMatch(Word(1, 1), kUrbanizationClass, 'N');
  EXPECT_EQ(Reconcile("", 15, 5, 11, 2, keyKept), "");
  EXPECT_TRUE(keyKept);
}

}  // namespace
}  // namespace tarnwicktest
