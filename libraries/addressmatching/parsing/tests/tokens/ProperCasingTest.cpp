#include <gtest/gtest.h>

#include <string>

#include "parsing/ProperCasing.h"

namespace {

using namespace AddressMatching::Parsing;

std::string Cased(std::string text, int flags = 0) {
  ProperCaseWord(text, flags);
  return text;
}

TEST(ProperCasingTest, Texts) {
  const struct {
    const char* in;
    int flags;
    const char* out;
  } cases[] = {
      {"123 MAIN ST", 0, "123 Main St"},
      {"PO BOX 12", 0, "PO Box 12"},
      {"RR 2 BOX 5", 0, "RR 2 Box 5"},
      {"AVENUE OF THE PINES", 0, "Avenue of the Pines"},
      {"THE LANDINGS", 0, "The Landings"},
      {"100 THE LANDINGS", 0, "100 The Landings"},
      {"12 34 AND MAIN", 0, "12 34 And Main"},  // both numbers stand before the first word
      {"MAIN AND OAK OR ELM", 0, "Main and Oak or Elm"},
      {"OR MAIN", 0, "Or Main"},
      {"21ST ST", CasingFlags::SpecialWords, "21ST ST"},  // short words stay in capitals
      {"22ND AVE", CasingFlags::SpecialWords, "22nd Ave"},
      {"21ST 22ND", 0, "21st 22nd"},
      {"MCDONALD", 0, "McDonald"},
      {"MC", 0, "Mc"},
      {"O'BRIEN", 0, "O'Brien"},
      {"JOHN'S", 0, "John's"},
      {"SMITH-JONES", 0, "Smith-Jones"},
      {"A&P/B.C", 0, "A&P/B.C"},
      {"US HIGHWAY 1", 0, "US Highway 1"},
      {"US HIGHWAY 1", CasingFlags::CaseUS, "Us Highway 1"},
      {"PSC 123 BOX 4567", 0, "PSC 123 Box 4567"},
      {"UNIT AFSOC", CasingFlags::MilitaryWords, "Unit AFSOC"},
      {"UNIT AFSOC", 0, "Unit Afsoc"},
      {"X", 0, "X"},
      {"PHD", 0, "PhD"},
      {"JOHN SMITH EDD", 0, "John Smith EdD"},
      {"GROUND FLOOR", CasingFlags::SpecialWords, "Ground Floor"},
      {"grnd fl", CasingFlags::SpecialWords, "Grnd FL"},
      {"APT 4-B", CasingFlags::SpecialWords, "Apt 4-B"},
      {"LINE ONE\r\nLINE  TWO", 0, "Line One Line Two"},
      {"", 0, ""},
      {"  ", 0, ""},
      {"SE 4TH ST", 0, "SE 4th St"},
      {"LLC", 0, "LLC"},
      // Builder words in any case, the first and the last of the list, the
      // longest, and words that only begin or end like one.
      {"apo box 3 umr", 0, "APO Box 3 UMR"},
      {"omdc omd hcx xhc", 0, "OMDC Omd Hcx Xhc"},
      // Words past the short-text length, and runs of breaks of every kind.
      {"\t MOUNTAINVIEWHEIGHTS-OVERLOOKTERRACE \n\n  o'neill-mcintyre  ", 0,
       "Mountainviewheights-Overlookterrace O'Neill-McIntyre"},
      // One break of each other kind, a break only before or only after the
      // words, and two blanks: each leaves single blanks between the words.
      {"MAIN\tST", 0, "Main St"},
      {"MAIN\nST", 0, "Main St"},
      {" MAIN ST", 0, "Main St"},
      {"MAIN ST\r", 0, "Main St"},
      {"12 OAK  AND ELM", 0, "12 Oak and Elm"},
      {"\n", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Cased(c.in, c.flags), c.out) << c.in << " / " << c.flags;
}

TEST(ProperCasingTest, Exceptions) {
  std::string word = "etc";
  EXPECT_TRUE(CasingException(word, 2, 0));
  EXPECT_EQ(word, "etc");
  word = "etc";
  EXPECT_FALSE(CasingException(word, 1, 0));
  EXPECT_EQ(word, "ETC");
  word = "main";
  EXPECT_FALSE(CasingException(word, 3, 0));
  word = "AB";
  EXPECT_FALSE(CasingException(word, 2, 0));
  word = "of";
  ProperCaseSingleWord(word, 1, 0);
  EXPECT_EQ(word, "Of");
}

TEST(ProperCasingTest, MilitaryDesignators) {
  EXPECT_TRUE(HasMilitaryDesignator("AFSOC"));
  EXPECT_TRUE(HasMilitaryDesignator("12-CVN"));
  EXPECT_TRUE(HasMilitaryDesignator("uss"));
  EXPECT_FALSE(HasMilitaryDesignator("MAIN"));
  // Entries with other characters than letters are never found.
  EXPECT_FALSE(HasMilitaryDesignator("X-1"));
  EXPECT_TRUE(HasMilitaryDesignator("ARS(D)"));  // through its run ARS
  EXPECT_EQ(GetBuilderCasingLookupList().GetWords().size(), 20u);
  EXPECT_EQ(GetMilitaryCasingLookupList().GetWords().size(), 339u);
}

}  // namespace
