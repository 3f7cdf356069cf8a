// The comparisons of what the parser read with candidate names: the street
// of the current reading, the alternate line and the urbanization.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressBlockParserSupport.h"
#include "parsing/NameComparison.h"

namespace parsertest {
namespace {

// Compares parser scores with fixed kinds where a rule decides the result, and with a direct run
// of the processor's name comparison or a second parser where it does not.
class CompareTest : public ParserTest {
 protected:
  // Extends the sample string table with words these tests use in lines and candidates. The "#"
  // entry matters to the street test, which needs a key for it.
  testkit::AddressCas Data() override {
    testkit::AddressCas cas = testkit::SampleCityStateCas();
    for (const char* word : {"ACME", "TREE", "TRE", "#", "MAINST", "NMAIN"}) cas.strings.words.push_back(word);
    return cas;
  }

  // An empty key list would turn a comparison into a different case, so it is reported here with
  // its text. Cases that want an empty list must build one themselves.
  static DF::CNormStringKeyList Keys(const char* text) {
    DF::CNormStringKeyList keys = P::TextToKeyList(text);
    EXPECT_FALSE(keys.IsEmpty()) << text;
    return keys;
  }

  // The score of the processor's comparison of the key list's words with
  // the words of the text (fresh caches).
  AddressMatching::DataTypes::CStreetMatchScore Compared(const char* candidate, const char* input, int compareType) {
    P::CAvailableTokenList words;
    // The candidate goes from text to keys and back to tokens, as the parser also receives it as
    // keys, while the input words below are tokenized directly.
    P::CTokenListProcessor::KeyListToTokens(Keys(candidate), words, nullptr);
    P::CAvailableTokenList inputWords;
    inputWords.AssignFrom(parsesupport::Tokens(input), nullptr);
    std::vector<std::string> texts;
    std::vector<std::string> codes;
    AddressMatching::DataTypes::CStreetMatchScore score;
    processor.CompareNames(P::CNameCompareOptions::ForStreetKeyList(compareType), words, inputWords, texts, codes,
                           score);
    return score;
  }

  // The kind starts at 3, so a call that left the score untouched would return 3 and could not
  // pass for the reset value 0.
  int AlternateKind(const char* candidate, int compareType) {
    AddressMatching::DataTypes::CStreetMatchScore score;
    score.kind = 3;
    Parser().ScoreAlternateLine(Keys(candidate), score, compareType);
    return score.kind;
  }
};

TEST_F(CompareTest, AlternateLineShortcuts) {
  struct Case {
    const char* alternate;
    const char* candidate;
    int kind;
  };
  // Kind 5 is expected where the names agree once a noise word is dropped, and kind 4 where they
  // agree as words, as joined letters or up to one extra word.
  const Case cases[] = {
      // LLC is a noise word on either side.
      {"ACME PLAZA LLC", "ACME PLAZA", 5},
      {"ACME PLAZA", "ACME PLAZA LLC", 5},
      {"THE ACME PLAZA", "ACME PLAZA", 5},
      // Equal as words: the same keys.
      {"ACME PLZ", "ACME PLAZA", 4},
      // The same letters written together.
      {"ACMEPLAZA", "ACME PLAZA", 4},
      // One extra word after an equal name.
      {"MAIN STREET", "MAIN", 4},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines({c.alternate, "123 MAIN ST", kLastLine})) << c.alternate;
    // The scoring reads the alternate line, so the name above the delivery line must have been
    // taken as such, at index 0, before the kind means anything.
    ASSERT_EQ(Parser().GetAlternateLine(), 0) << c.alternate;
    EXPECT_EQ(AlternateKind(c.candidate, 0), c.kind) << c.alternate;
  }
}

// MAIN STREET against MAIN would get kind 4 by the extra-word rule. Type 1 must instead give
// whatever the direct comparison gives, while type 2 still takes the shortcut.
TEST_F(CompareTest, AlternateLineOfCompareType1GoesStraightToTheNameComparison) {
  ASSERT_TRUE(harness->ParseBlockLines({"MAIN STREET", "123 OAK AVE", kLastLine}));
  EXPECT_EQ(AlternateKind("MAIN", 1), Compared("MAIN", "MAIN STREET", 1).kind);
  EXPECT_EQ(AlternateKind("MAIN", 2), 4);
}

TEST_F(CompareTest, AlternateLineLosesATrailingCityWord) {
  ASSERT_TRUE(harness->ParseBlockLines({"OAK TRE SPRINGFIELD", "123 MAIN ST", kLastLine}));
  // The word is dropped because it equals the city read from the last line, so that city is
  // checked first.
  ASSERT_EQ(Parser().GetLastLineCity(), "SPRINGFIELD");
  // The expected score is that of the line without its city word. TRE is not TREE, so the two
  // names are not simply equal and the word counts are worth comparing as well.
  const AddressMatching::DataTypes::CStreetMatchScore expected = Compared("OAK TREE", "OAK TRE", 0);
  AddressMatching::DataTypes::CStreetMatchScore score;
  Parser().ScoreAlternateLine(Keys("OAK TREE"), score, 0);
  EXPECT_EQ(score.kind, expected.kind);
  EXPECT_EQ(score.wordCount, expected.wordCount);
  EXPECT_EQ(score.wordCountDifference, expected.wordCountDifference);
  // With compare type 1 the city word stays.
  const AddressMatching::DataTypes::CStreetMatchScore kept = Compared("OAK TREE", "OAK TRE SPRINGFIELD", 1);
  // The score still holds the type 0 result, so this call also has to replace the old values.
  Parser().ScoreAlternateLine(Keys("OAK TREE"), score, 1);
  EXPECT_EQ(score.kind, kept.kind);
  EXPECT_EQ(score.wordCountDifference, kept.wordCountDifference);
}

TEST_F(CompareTest, WithoutAnAlternateLineTheScoreIsReset) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST", kLastLine}));
  // The helper sets kind 3 beforehand, so 0 shows that the score was really reset.
  EXPECT_EQ(AlternateKind("MAIN", 0), 0);
}

TEST_F(CompareTest, StreetOfTheCurrentReading) {
  ASSERT_TRUE(harness->ParseBlockLines({"123 MAIN ST", kLastLine}));
  // Identical words compare as kind 4.
  AddressMatching::DataTypes::CStreetMatchScore score;
  Parser().ScoreStreet(Keys("MAIN"), score, 0);
  EXPECT_EQ(score.kind, 4);
  // A "#" key of the candidate is left out.
  const DF::CNormStringKeyList withHashKeys = Keys("MAIN #");
  // Two keys prove that "#" reached the key list. The word count difference of 0 below therefore
  // comes from the scoring leaving it out, not from the key making.
  ASSERT_EQ(withHashKeys.GetCount(), 2);
  AddressMatching::DataTypes::CStreetMatchScore withHash;
  Parser().ScoreStreet(withHashKeys, withHash, 0);
  EXPECT_EQ(withHash.kind, 4);
  EXPECT_EQ(withHash.wordCountDifference, 0);
  AddressMatching::DataTypes::CStreetMatchScore other;
  Parser().ScoreStreet(Keys("ELM"), other, 0);
  EXPECT_LT(other.kind, 4);
  // No reading, no score.
  Parser().SetCursor(0, 99);
  AddressMatching::DataTypes::CStreetMatchScore none;
  // A non-zero start makes the reset visible once the cursor has been moved to an alternative that
  // gives no reading.
  none.kind = 3;
  Parser().ScoreStreet(Keys("MAIN"), none, 0);
  EXPECT_EQ(none.kind, 0);
}

// Each reading of a line is compared with its own street words, whichever
// readings the parser compared before and in whatever order: every score
// equals the one a new parser gives that compares only that reading.
TEST_F(CompareTest, EachReadingIsComparedWithItsOwnStreetWords) {
  const std::vector<std::string> lines = {"123 N MAIN ST W", kLastLine};
  ASSERT_TRUE(harness->ParseBlockLines(lines));
  const int line = Parser().GetSelectedLine();
  ASSERT_NE(Parser().GetSelectedLineInfo(), nullptr);
  const int count = Parser().GetSelectedLineInfo()->Count();
  // With fewer readings the order of comparison would hardly vary, and the test would show little.
  ASSERT_GE(count, 3);
  // Runs up and then down: three readings give 0 1 2 2 1 0. A reading is thus compared after a
  // lower one, after a higher one and, at the turn, directly after itself.
  std::vector<int> order;
  for (int i = 0; i < count; ++i) order.push_back(i);
  for (int i = count - 1; i >= 0; --i) order.push_back(i);
  // The names split and join the words of the line in different ways, such as MAIN ST and MAINST
  // or N MAIN and NMAIN, so readings with different street words should score differently. MAINE
  // is a near miss.
  const char* const names[] = {"MAIN", "N MAIN", "MAIN ST", "MAINST", "N MAIN ST W", "NMAIN ST", "MAINE"};
  // Shares the processor and the City-State reader with the fixture's harness; what differs is the
  // parser, whose block is parsed again before each score.
  testkit::ParserHarness fresh(processor, &cityState);
  for (const int alternative : order) {
    ASSERT_TRUE(Parser().SetCursor(line, alternative)) << alternative;
    std::string street;
    Parser().GetStreetText(street);
    for (const char* name : names) {
      AddressMatching::DataTypes::CStreetMatchScore kept;
      Parser().ScoreStreet(Keys(name), kept, 0);
      AddressMatching::DataTypes::CStreetMatchScore keptSearch;
      // Runs on the same parser straight after the plain score, so anything kept from that
      // comparison is present here.
      const bool keptReach = Parser().ScoreStreetForSearch(Keys(name), keptSearch, 0);

      ASSERT_TRUE(fresh.ParseBlockLines(lines));
      ASSERT_TRUE(fresh.Parser().SetCursor(line, alternative)) << alternative;
      AddressMatching::DataTypes::CStreetMatchScore alone;
      fresh.Parser().ScoreStreet(Keys(name), alone, 0);
      // A second parse keeps the plain score just taken from influencing the search score. The
      // cursor must be set again afterwards, because parsing makes its own selection.
      ASSERT_TRUE(fresh.ParseBlockLines(lines));
      ASSERT_TRUE(fresh.Parser().SetCursor(line, alternative)) << alternative;
      AddressMatching::DataTypes::CStreetMatchScore aloneSearch;
      const bool aloneReach = fresh.Parser().ScoreStreetForSearch(Keys(name), aloneSearch, 0);

      // The whole scores are compared, not just their kinds; the kinds are printed to help read a
      // failure.
      EXPECT_TRUE(kept == alone) << street << " / " << name << ": kind " << kept.kind << " against " << alone.kind;
      EXPECT_EQ(keptReach, aloneReach) << street << " / " << name;
      EXPECT_TRUE(keptSearch == aloneSearch)
          << street << " / " << name << ": kind " << keptSearch.kind << " against " << aloneSearch.kind;
    }
  }
}

TEST_F(CompareTest, Urbanization) {
  struct Case {
    const char* line;
    const char* candidate;  // empty: an empty key list
    int kind;
  };
  // The URB word makes no difference to the result. ACME is not read as an urbanization, so it
  // agrees with an empty candidate and disagrees with a named one.
  const Case cases[] = {
      {"URB LAS FLORES", "LAS FLORES", 5},
      {"URB LAS FLORES", "URB LAS FLORES", 5},
      {"URB LAS FLORES", "SANTA ROSA", 0},
      {"URB LAS FLORES", "", 0},
      {"ACME", "", 5},  // no urbanization on either side
      {"ACME", "LAS FLORES", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines({c.line, "123 MAIN ST", kLastLine})) << c.line;
    // An empty candidate gets a default list, since Keys would report a failure for a text without
    // keys.
    const DF::CNormStringKeyList keys = c.candidate[0] != '\0' ? Keys(c.candidate) : DF::CNormStringKeyList();
    AddressMatching::DataTypes::CStreetMatchScore score;
    // Neither expected kind is 3, so both the match and the mismatch must be written by the call.
    score.kind = 3;
    Parser().ScoreUrbanization(keys, score);
    EXPECT_EQ(score.kind, c.kind) << c.line << " / " << c.candidate;
  }
}

}  // namespace
}  // namespace parsertest
