/*
 * Checks how number words and compass abbreviations turn into digits, ordinals and semantic ids.
 * Spelled tokens are recognised by semantic id, either set by hand or found through the loaded
 * sample dictionary, while the other functions work on plain text in any case. Text without a
 * reading gives an empty string, or -1 for a compass id.
 */
#include <gtest/gtest.h>

#include <string>

#include "SampleTable.h"
#include "parsing/NumberWords.h"

namespace {

using namespace AddressMatching::Parsing;
namespace ids = testkit::sample_ids;

// The text is a dummy: with the id set by hand, the cases need no dictionary.
CParseToken WithId(int id, std::uint32_t bits = 0) {
  CParseToken t;
  t.SetText("X");
  t.SetSemanticId(id);
  t.SetClassBits(bits);
  return t;
}

TEST(NumberWordsTest, SpelledTokens) {
  std::string text = "old";
  EXPECT_TRUE(SpelledTokenText(WithId(1112), text));
  EXPECT_EQ(text, "1ST");
  // The same id with bit 21 set is refused, and the text is cleared instead of keeping 1ST.
  EXPECT_FALSE(SpelledTokenText(WithId(1112, 1u << 21), text));  // an alias entry
  EXPECT_EQ(text, "");
  EXPECT_FALSE(SpelledTokenText(WithId(1113), text));
  const std::pair<int, const char*> some[] = {{926, "8"},    {927, "18TH"},  {949, "11TH"}, {1853, "1"},
                                              {2388, "10"},  {2390, "10TH"}, {2458, "12TH"}, {2461, "2"}};
  for (const auto& [id, expected] : some) {
    EXPECT_TRUE(SpelledTokenText(WithId(id), text));
    EXPECT_EQ(text, expected);
  }
}

TEST(NumberWordsTest, TheSampleDictionaryHoldsTheSpelledWordsAtTheirIds) {
  // Has to come first, since the tokens below are built from the word alone and depend on the
  // loaded dictionary for their ids.
  sampletable::LoadSample();
  const std::pair<const char*, const char*> words[] = {{"EIGHT", "8"},     {"EIGHTEENTH", "18TH"}, {"FIRST", "1ST"},
                                                       {"TWELFTH", "12TH"}, {"TWO", "2"},          {"THIRD", "3RD"}};
  for (const auto& [word, expected] : words) {
    std::string text;
    EXPECT_TRUE(SpelledTokenText(CParseToken(word), text)) << word;
    EXPECT_EQ(text, expected);
  }
  std::string text;
  EXPECT_FALSE(SpelledTokenText(CParseToken("MAIN"), text));
}

TEST(NumberWordsTest, NumberWords) {
  // Common misspellings count too. Ordinals work for tens only, with a small "th", so FORTIETH
  // gives "40th" but FIRST gives nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"ONE", "1"},       {"twenty", "20"},    {"Eleven", "11"},   {"TWELEVE", "12"},    {"TWELVE", "12"},
      {"NINTY", "90"},    {"NINETY", "90"},    {"FORTY", "40"},    {"FOURTY", "40"},     {"FORTIETH", "40th"},
      {"NINETIETH", "90th"}, {"FIRST", ""},   {"HUNDRED", ""},    {"", ""}};
  for (const auto& [word, digits] : cases) EXPECT_EQ(NumberWordToDigits(word), digits) << word;
}

// The first word must be a multiple of ten from twenty up and the second a unit below ten: NINTY
// and NINETH make 90 and 9TH, so 99TH. TWENTY with TEN, or FIVE with ONE, gives an empty string.
TEST(NumberWordsTest, TensAndUnits) {
  EXPECT_EQ(ComposeTensAndUnits("TWENTY", "FIRST"), "21ST");
  EXPECT_EQ(ComposeTensAndUnits("forty", "two"), "42");
  EXPECT_EQ(ComposeTensAndUnits("NINTY", "NINETH"), "99TH");
  EXPECT_EQ(ComposeTensAndUnits("NINETY", "NINTH"), "99TH");
  EXPECT_EQ(ComposeTensAndUnits("TWENTY", "TEN"), "");
  EXPECT_EQ(ComposeTensAndUnits("FIVE", "ONE"), "");
  EXPECT_EQ(ComposeTensAndUnits("", ""), "");
}

// The whole text must be one of the eight abbreviations, so NNE and EW give -1.
TEST(NumberWordsTest, DirectionalIds) {
  const std::pair<const char*, int> cases[] = {{"N", ids::kNorth}, {"s", ids::kSouth},   {"E", ids::kEast},
                                               {"W", ids::kWest},  {"ne", ids::kNortheast}, {"NW", ids::kNorthwest},
                                               {"SE", ids::kSoutheast}, {"SW", ids::kSouthwest}, {"NNE", -1},
                                               {"", -1},         {"X", -1},             {"EW", -1}};
  for (const auto& [text, id] : cases) EXPECT_EQ(DirectionalSemanticId(text), id) << text;
}

}  // namespace
