// Where a street name ends on a scanned line and what follows it: suffix
// and directional codes collected, designator words noted, and the span
// handed to the street-candidate matcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_analysis_fixture.h"
#include "last_line_fixture.h"
#include "lexicon_matches.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_end_stage.h"
#include "street/street_stage.h"

namespace {

using tarnwicktest::GivenMatch;

// A line whose word nameWord begins the street-name candidate; the spans the
// end hands on are recorded instead of located.
struct EndLine {
  // The engine is a member declared before the candidate, so its text table is filled when the
  // body takes a pointer to the name's word.
  EndLine(const std::string& line, int nameWord) : engine({line}) {
    ::WordGroup& g = engine.TextTable().groups[0];
    name.word = &g.words[static_cast<std::size_t>(nameWord)];
    name.start = name.word->first;
    name.wordIndex = nameWord;
    // Both callbacks hold this object's address, so an EndLine must stay where it was built and
    // not be copied or moved.
    engine.Street().locateDesignatorSpan = [this](int p) { designatorSpans.push_back(p); };
    engine.Street().locateStreetNameSpan = [this](int p) { streetNameSpans.push_back(p); };
  }
  WordAlternative& Word(int n) { return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)]; }
  void Give(int n, const std::vector<GivenMatch>& matches) { tarnwicktest::GiveMatches(engine.Lexicon(), Word(n), matches); }
  // The results are spread out: suffix codes and the stop flag in input, the name's end and the
  // best suffix in the engine's street stage, and the designator byte in the binary workspace.
  int Locate() { return engine.Street().StreetNameEnds().LocateStreetNameEnd(name, input, zip); }
  // Only the first suffixCodeCount entries count as collected; the rest of the array is not
  // compared.
  std::vector<int> Suffixes() const {
    return std::vector<int>(input.suffixCodes.begin(), input.suffixCodes.begin() + input.suffixCodeCount);
  }

  tarnwicktest::LastLineEngine engine;
  StreetNameCandidate name;
  ZipCandidate zip;
  StreetSearchInput input;
  std::vector<int> designatorSpans;
  std::vector<int> streetNameSpans;
};

TEST(StreetNameEndTest, ASuffixAfterTheNameIsCollectedAndBecomesTheBestSuffix) {
  EndLine line("123 MAIN ST", 1);
  // The match reads class 0, code 166, score 100, flags 0 and length 2. Class 0 matches are
  // collected as suffixes, while classes 2 and 10 in the cases below are read as designators.
  line.Give(0, {{0, 166, 100, 0, 2, 0}});
  EXPECT_EQ(line.Locate(), 0);
  EXPECT_EQ(line.Suffixes(), (std::vector<int>{166}));
  EXPECT_EQ(line.engine.Street().StreetNameEnds().bestSuffixPosition, line.Word(0).first);
  EXPECT_EQ(line.engine.Street().StreetNameEnds().bestSuffixWord, 0);
  // MAIN has no strong directional code: the candidate's start is the end.
  EXPECT_EQ(line.engine.Street().streetNameEnd, line.Word(1).first);
  EXPECT_TRUE(line.designatorSpans.empty());
}

struct DesignatorCase {
  const char* name;
  std::uint8_t cls, value;
  bool stop;         // the designator-stop flag
  bool span;         // a designator span handed on at the word
  int codeByte;      // the binary workspace's designator byte
};

TEST(StreetNameEndTest, AWordAfterTheNameEndsItByItsDesignatorValue) {
  // The byte is the value with a class mark: 0x80 for class 2 and 0x40 for class 10, so unit 6
  // gives 0x86 and level 3 gives 0x43. There are three outcomes: the stop flag without a span, a
  // span without the flag, or neither, as for level 3.
  const DesignatorCase cases[] = {
      {"unit 6 stops", 2, 6, true, false, 6 | 0x80},
      {"unit 2 goes on", 2, 2, false, true, 2 | 0x80},
      {"unit 13 goes on", 2, 13, false, true, 13 | 0x80},
      {"level 3 stops without a span", 10, 3, false, false, 3 | 0x40},
      {"level 2 goes on", 10, 2, false, true, 2 | 0x40},
      {"level 8 goes on", 10, 8, false, true, 8 | 0x40},
  };
  for (const DesignatorCase& c : cases) {
    EndLine line("123 MAIN APT", 1);
    // The text stays APT in every case; only the class and value given here decide the outcome.
    line.Give(0, {{c.cls, c.value, 100, 0, 3, 0}});
    line.Locate();
    EXPECT_EQ(line.input.designatorStop, c.stop ? 1 : 0) << c.name;
    EXPECT_EQ(line.designatorSpans, c.span ? std::vector<int>{line.Word(0).first} : std::vector<int>{}) << c.name;
    EXPECT_EQ(line.engine.BinaryWorkspace().designatorCodeByte, c.codeByte) << c.name;
    EXPECT_EQ(line.input.suffixCodeCount, 0) << c.name;
  }
}

TEST(StreetNameEndTest, ATwoLetterSuffixThatIsAlsoALevelAfterAShortNumberIsADesignator) {
  // Words: 0 5, 1 PH, 2 MAIN, 3 123.
  for (const bool shortNumber : {true, false}) {
    EndLine line(shortNumber ? "123 MAIN PH 5" : "123 MAIN PH 56789", 2);
    // PH gets both readings with equal scores, so the number beside it has to decide: 5 makes it a
    // designator and 56789 leaves it a suffix. The exact length at which this changes is not
    // tested.
    line.Give(1, {{0, 31, 100, 0, 2, 0}, {10, 10, 100, 0, 2, 0}});
    line.Locate();
    if (shortNumber) {
      EXPECT_EQ(line.input.suffixCodeCount, 0);
      EXPECT_EQ(line.engine.BinaryWorkspace().designatorCodeByte, 10 | 0x40);
    } else {
      EXPECT_EQ(line.Suffixes(), (std::vector<int>{31}));
    }
  }
}

TEST(StreetNameEndTest, ASearchedDaSuffixReadsAsTheInputsPreferredCode) {
  tarnwicktest::WrittenDictionary dictionary({{{{"DA"}, 0, 'N', 93}, {{"EUA"}, 0, 'N', 41}}});
  for (const std::uint8_t preferred : {98, 0}) {
    EndLine line("123 MAIN DA", 1);
    // No matches are given to the word, so the suffix can come only from the search of the written
    // dictionary.
    line.input.suffixSearch = 1;
    line.input.preferredSuffixCode = preferred;
    line.Locate();
    // The dictionary gives 93 for DA. A preferred code of 98 replaces it, and 0 leaves 93 in
    // place.
    EXPECT_EQ(line.Suffixes(), (std::vector<int>{preferred == 98 ? 98 : 93})) << int{preferred};
    EXPECT_TRUE(line.designatorSpans.empty());
    EXPECT_EQ(line.engine.Street().StreetNameEnds().bestSuffixPosition, line.Word(0).first);
  }
  // EUA at the line's end stops; before another word the word after it is
  // looked at.
  EndLine last("123 MAIN EUA", 1);
  last.input.suffixSearch = 1;
  last.Locate();
  EXPECT_EQ(last.Suffixes(), (std::vector<int>{41}));
  EXPECT_TRUE(last.designatorSpans.empty());
  // Here word 0 is APT, word 1 EUA and word 2 MAIN, so the candidate index is 2 and not 1 as
  // above.
  EndLine inner("123 MAIN EUA APT", 2);
  inner.input.suffixSearch = 1;
  // Unit 2 is one of the values that go on, so the span recorded at APT proves that the scan went
  // past EUA.
  inner.Give(0, {{2, 2, 100, 0, 3, 0}});
  inner.Locate();
  EXPECT_EQ(inner.Suffixes(), (std::vector<int>{41}));
  EXPECT_EQ(inner.designatorSpans, (std::vector<int>{inner.Word(0).first}));
}

TEST(StreetNameEndTest, AStreetStartAtTheCandidateRemembersItsEndUnlessItIsASuffix) {
  for (const bool suffix : {false, true}) {
    EndLine line("123 MAIN ST", 1);
    // The suffix match is given to MAIN, the candidate itself, and not to the word after it.
    if (suffix) line.Give(1, {{0, 166, 100, 0, 4, 0}});
    line.engine.StreetWorkspace().startPosition = 40;
    line.name.lengthChange = 3;
    // The case under test needs the street start to equal the candidate's start exactly.
    line.engine.BinaryWorkspace().streetStart = line.name.start;
    line.Locate();
    // MAIN starts at position 3, so a remembered end cannot be confused with the 0 expected for a
    // suffix. Neither the 40 nor the length change of 3 enters the result.
    EXPECT_EQ(line.engine.Street().streetNameEnd, suffix ? 0 : line.name.start) << suffix;
    EXPECT_EQ(line.input.suffixCodeCount, 0) << suffix;
  }
}

}  // namespace
