// The texts every part of the library shares, as the rest of the library
// reads them: exact LACSLink outcomes, character sets, the designators
// written without a number, the registry location.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/ncoalink_lock_name.h"
#include "support/registry_location.h"
#include "support/shared_constants.h"
#include "support/text_helpers.h"
#include "support/unit_designators.h"

namespace {

// The group of LACSLink outcome texts that a stored text equals (exactly, as
// the lookup record compares them), or "none".
std::string LacsCodeEqualTo(std::string_view stored) {
  // The names on the right are only labels for the test. The texts compared are the library's
  // constants on the left.
  const std::vector<std::pair<std::string_view, std::string>> codes = {
      {LacsCodeInvalid, "Invalid"}, {LacsCodeA, "A"},   {LacsCode00, "00"},
      {LacsCode09, "09"},           {LacsCode14, "14"}, {LacsCode92, "92"}};
  for (const auto& [code, name] : codes) {
    // Comparing two string views takes in length and bytes, so neither case nor a trailing blank
    // is forgiven.
    if (stored == code) return name;
  }
  return "none";
}

TEST(SharedConstantsTest, LacsLinkOutcomesCompareExactly) {
  // The constant for A holds a blank after the letter: "A " matches and a bare "A" does not. For
  // 92 it is the other way round, and "92 " fails. Trimming a stored text before the comparison
  // would therefore change the outcome.
  const struct {
    std::string_view stored;
    std::string equals;
  } cases[] = {
      {"A ", "A"}, {"A", "none"}, {"a ", "none"}, {"00", "00"}, {"0", "none"}, {"09", "09"},
      {"14", "14"}, {"92", "92"}, {"92 ", "none"}, {"Invalid", "Invalid"}, {"Initial", "none"}, {"", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(LacsCodeEqualTo(c.stored), c.equals) << "'" << c.stored << "'";
}

TEST(SharedConstantsTest, CharacterSetsAreBuiltFromTheirParts) {
  EXPECT_EQ(UpperLetters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(DecimalDigits, "0123456789");
  EXPECT_EQ(LettersDigits, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(DigitsNsew, "0123456789NSEW");
  EXPECT_EQ(LettersDigitsBlankSlashPoint, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /.");
  EXPECT_EQ(LettersDigitsBlankSlashPointHyphen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /.-");
  EXPECT_EQ(LettersDigitsBlankSlash, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /");
  for (std::string_view set : {UpperLetters, LettersDigits, DigitsNsew, LettersDigitsBlankSlashPointHyphen}) {
    // No set holds a small letter, so a text in lower case fails a test against them unless it is
    // raised to capitals first.
    EXPECT_EQ(set.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string_view::npos) << set;
  }
}

// A hyphen may start a unit number only before a digit or N, S, E, W.
TEST(SharedConstantsTest, OnlyDigitsAndCompassLettersFollowALeadingHyphen) {
  const struct {
    std::string unit;
    bool accepted;
  } cases[] = {{"-5", true}, {"-N", true}, {"-W", true}, {"-A", false}, {"-n", false}, {"--", false}};
  // Each unit has two characters, and index 1 is the one after the hyphen. "--" fails because the
  // set has no hyphen.
  for (const auto& c : cases) EXPECT_EQ(DigitsNsew.find(c.unit[1]) != std::string_view::npos, c.accepted) << c.unit;
}

TEST(SharedConstantsTest, TheDesignatorListHoldsEachWordBetweenSingleBlanks) {
  EXPECT_EQ(NoNumberUnitList, " BSMT FRNT LBBY LOWR OFC PH REAR SIDE UPPR ");
  // The blanks at both ends matter: they let the first and last word be found between blanks like
  // the others. Nine words with 33 letters and 10 blanks give the size of 43.
  EXPECT_EQ(NoNumberUnitList.size(), 43u);
  EXPECT_EQ(NcoaLinkDataLockName, "NcoaLinkDataBase");
}

TEST(SharedConstantsTest, DesignatorsWithoutNumberAreWholeWordsOfTheList) {
  // The results fit a search for the word with a blank on each side. "BSM" fails because a T
  // follows it, and "PH " and "" because the list has no two blanks in a row. "LOWR OFC" passes
  // because the two words are neighbours, so reordering the list would change that answer.
  const struct {
    std::string word;
    bool found;
  } cases[] = {
      {"PH", true},   {"UPPR", true}, {"BSMT", true}, {"LOWR OFC", true}, {"ph", false}, {"APT", false},
      {"BSM", false}, {"SMT", false}, {"", false},    {"PHX", false},     {"H", false},  {"PH ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDesignatorWithoutNumber(c.word), c.found) << "'" << c.word << "'";
}

TEST(SharedConstantsTest, EightCharacterFieldsAreCutBeforeTheTest) {
  // Only trailing blanks are cut. " PH     " keeps its leading blank and is not found, and a field
  // of blanks becomes the empty word, which is not found either.
  const struct {
    const char* field;
    bool found;
  } cases[] = {{"BSMT    ", true}, {"REAR    ", true}, {"        ", false}, {" PH     ", false}, {"LOWR OFC", true}};
  for (const auto& c : cases) EXPECT_EQ(IsDesignatorFieldWithoutNumber(c.field), c.found) << "'" << c.field << "'";
}

TEST(SharedConstantsTest, TheRegistryKeyIsSoftwareDunmere) {
  EXPECT_EQ(std::string(RegistryRoot) + std::string(CompanyKey), "SOFTWARE\\Dunmere\\");
  // Eight letters and the closing backslash. CompanyKey ends in a backslash too, so a sub-key
  // added with its own separator gets two.
  EXPECT_EQ(RegistryRoot.size(), 9u);
}

}  // namespace
