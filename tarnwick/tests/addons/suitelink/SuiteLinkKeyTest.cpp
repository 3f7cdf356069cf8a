// The SuiteLink key: the address value of a ZIP+4 and primary number, and
// the firm name normalised into sorted words.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "addons/suitelink/suitelink_key.h"
#include "addons/suitelink/word_lists.h"
#include "testing/suitelink_files.h"

namespace {

// Checks the two parts a key is made from. The address part is compared with values built by
// KeyValue and then, over random primary numbers, with the writer's own packing. The firm part
// goes through Normalised, which splits the name, applies normal forms, drops noise words and
// joins what is left in sorted order. Two of those steps depend on global word lists, which
// SuiteLinkFirmTest empties before a test and restores after it.
constexpr std::uint64_t kZip9 = 581029013;  // 58102 9013

// N * 1000 + letters, N being the ZIP+4 followed by the 7 digits.
std::uint64_t KeyValue(std::uint64_t digits7, std::uint64_t letters) {
  // Primary number 12 without letters gives 581029013 0000012 000. Two letters in base 27 reach at
  // most 26 * 27 + 26 = 728, so they fit in the last three digits.
  return (kZip9 * 10000000ULL + digits7) * 1000 + letters;
}

TEST(SuiteLinkKeyTest, PrimaryNumbersAreRewrittenBeforeTheyArePacked) {
  struct Case {
    std::string primary;
    std::uint64_t value;
  };
  // Leading zeros go, a single digit is multiplied by 100, and only the last seven digits stay, so
  // 123456789 gives 3456789. Different numbers can share a value, as 1111 and 6666 do. Capital
  // letters count from A = 1 wherever they stand, and the last two are kept: XA12B loses its X and
  // gives 1 * 27 + 2 = 29. The lower-case b adds nothing.
  const std::vector<Case> cases = {
      {"0012", KeyValue(12, 0)},
      {"  0012", KeyValue(12, 0)},
      {"5", KeyValue(500, 0)},
      {"05", KeyValue(500, 0)},
      {"1111", KeyValue(2345, 0)},
      {"6666", KeyValue(2345, 0)},
      {"99990", KeyValue(56780, 0)},
      {"12 1/2", KeyValue(1299, 0)},
      {"12 1-2", KeyValue(1299, 0)},
      // The one-half rule only looks at numbers with something else in them.
      {"12 1 2", KeyValue(1212, 0)},
      {"12 1A2", KeyValue(1212, 1)},
      {"12AB", KeyValue(12, 1 * 27 + 2)},
      {"123B", KeyValue(123, 2)},
      {"A12B", KeyValue(12, 1 * 27 + 2)},
      {"XA12B", KeyValue(12, 1 * 27 + 2)},
      {"N123", KeyValue(123, 14)},
      {"123456789", KeyValue(3456789, 0)},
      {"", KeyValue(0, 0)},
      {"0000", KeyValue(0, 0)},
      {"12b", KeyValue(12, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SuiteLinkAddressValue("58102", "9013", c.primary), c.value) << '"' << c.primary << '"';
  }
}

TEST(SuiteLinkKeyTest, TheAddressStopsAtItsFirstNonDigit) {
  // The A ends the digits at 5810290, and the primary number 12 is not packed at all. In the next
  // case the ZIP's leading zeros vanish and primary number 1 becomes 100.
  EXPECT_EQ(SuiteLinkAddressValue("58102", "90A3", "12"), 5810290ULL * 1000);
  EXPECT_EQ(SuiteLinkAddressValue("00501", "0000", "1"), 50100000000100ULL * 1000);
}

// The writer packs addresses from its own copy of the rules: both agree on
// many numbers made of the characters the rules look at.
TEST(SuiteLinkKeyTest, TheWritersAddressValuesAgree) {
  std::mt19937 random(82);
  // Repeated 0, 1 and 2 make runs of equal digits likely, and the blank, slash and hyphen can form
  // one-half endings. The fixed seed makes a failure repeatable.
  const std::string alphabet = "0011122259 /-AZB";
  for (int i = 0; i < 5000; ++i) {
    // Lengths run from 0 to 10, which covers the empty number and numbers of more than seven
    // digits.
    std::string primary(random() % 11, ' ');
    for (char& c : primary) c = alphabet[random() % alphabet.size()];
    EXPECT_EQ(SuiteLinkAddressValue("30301", "1234", primary), testkit::SuiteLinkAddressValue("303011234", primary))
        << '"' << primary << '"';
  }
}

class SuiteLinkFirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedNormal_ = SuiteLinkNormalWords;
    savedNoise_ = SuiteLinkNoiseWords;
    SuiteLinkNormalWords.clear();
    SuiteLinkNoiseWords.clear();
  }
  void TearDown() override {
    SuiteLinkNormalWords = savedNormal_;
    SuiteLinkNoiseWords = savedNoise_;
  }
  static void AddNormal(const std::string& word, const std::string& normal) {
    NormalWordEntry e;
    // string::copy neither pads nor adds a zero byte, so the blanks must be there first.
    e.fill(' ');
    word.copy(e.data(), 40);
    normal.copy(e.data() + 40, 40);
    SuiteLinkNormalWords.push_back(e);
  }
  static void AddNoise(const std::string& word) {
    NoiseWordEntry e;
    e.fill(' ');
    word.copy(e.data(), 40);
    SuiteLinkNoiseWords.push_back(e);
  }
  // The order matters: noise words are compared with the normal forms, so Company becomes CO and
  // is then dropped when CO is a noise word.
  static std::string Normalised(const std::string& firm, std::list<std::string>* words = nullptr) {
    std::list<std::string> list;
    SplitFirmWords(firm, list);
    ApplyNormalWords(list);
    DropNoiseWords(list);
    std::string text;
    JoinSortedWords(list, text);
    if (words != nullptr) *words = list;
    return text;
  }

 private:
  std::vector<NormalWordEntry> savedNormal_;
  std::vector<NoiseWordEntry> savedNoise_;
};

TEST_F(SuiteLinkFirmTest, FirmsBecomeSortedWordsWithoutSingleLetters) {
  struct Case {
    std::string firm, text;
  };
  // Neighbouring single characters merge into one word, so A B gives AB and 4 5 gives 45, while
  // one standing alone, like T or 7, is dropped. Repeated words stay.
  const std::vector<Case> cases = {
      {"Q.R.S. Corp", "CORP QRS"},
      {"T Harlow", "HARLOW"},
      {"Fenwick A B", "AB FENWICK"},
      {"x y", "XY"},
      {"  Brightwater\t\tmills,  ltd. ", "BRIGHTWATER LTD MILLS"},
      {"Cobalt & Reed 7", "COBALT REED"},
      {"3M 4 5 Labs", "3M 45 LABS"},
      {"", ""},
      {"...", ""},
      {"Zed Abe zed", "ABE ZED ZED"},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalised(c.firm), c.text) << c.firm;
}

TEST_F(SuiteLinkFirmTest, MergedLettersAndLongWordsKeepFortyCharacters) {
  std::string letters;
  // The 45 merged letters are cut to 40: A to Z is 26, and A to N adds 14.
  for (int i = 0; i < 45; ++i) letters += std::string(1, static_cast<char>('A' + i % 26)) + " ";
  std::list<std::string> words;
  EXPECT_EQ(Normalised(letters + "Works", &words), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN WORKS");
  for (const std::string& w : words) EXPECT_EQ(w.size(), 40u);
  EXPECT_EQ(Normalised(std::string(50, 'K')), std::string(40, 'K'));
}

TEST_F(SuiteLinkFirmTest, WordsTakeTheirNormalFormAndNoiseWordsGo) {
  AddNormal("INCORPORATED", "INC");
  // A second entry for the same word is never reached: the first one, INC, wins.
  AddNormal("INCORPORATED", "SECOND");
  AddNormal("COMPANY", "CO");
  AddNormal("ABCDEFGHIJKLMNOPQRS", "ALPHABET");
  AddNoise("THE");
  AddNoise("AND");
  AddNoise("CO");
  EXPECT_EQ(Normalised("The Harbor Incorporated"), "HARBOR INC");
  EXPECT_EQ(Normalised("Tern and Company"), "TERN");
  EXPECT_EQ(Normalised("Abcdefghijklmnopqrs Works"), "ALPHABET WORKS");
  // A word longer than the 19 word columns never matches.
  EXPECT_EQ(Normalised("Abcdefghijklmnopqrst Works"), "ABCDEFGHIJKLMNOPQRST WORKS");
  // The normal form is looked up once, not again for what it became.
  AddNormal("INC", "INCX");
  EXPECT_EQ(Normalised("Incorporated"), "INC");
}

}  // namespace
