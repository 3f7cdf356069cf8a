// The unit text of a street match collected from a located span of the
// line: at most eight codes, a hyphen between blanks kept as one, a
// leading hyphen dropped before a match, the span widened to the words
// before the designator, and a private-mailbox number cut off at its sign.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/access/six_bit_code.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/secondary/secondary_stage.h"
#include "street/secondary/unit_text_collection.h"

namespace {

constexpr std::uint8_t kUnitTestHyphen = 32;

std::vector<std::uint8_t> UnitCodesOf(const std::array<std::uint8_t, kStreetTextLength>& text) {
  std::vector<std::uint8_t> codes;
  for (const std::uint8_t c : text) {
    if (c == 0) break;
    codes.push_back(c);
  }
  return codes;
}

std::vector<std::uint8_t> ExpectedUnitCodes(const std::string& text) {
  std::vector<std::uint8_t> codes;
  for (const char c : text) {
    if (c == '-') codes.push_back(kUnitTestHyphen);
    else if (c >= '0' && c <= '9') codes.push_back(static_cast<std::uint8_t>(c));
    else codes.push_back(static_cast<std::uint8_t>(kSixBitAlphabet.find(c)));
  }
  return codes;
}

class UnitEngine : public tarnwicktest::LastLineEngine {
 public:
  explicit UnitEngine(const std::string& line) : LastLineEngine({line}) {}
  StreetSpanState& Spans() { return StreetWorkspace().spanState; }
  // The designator span: its word group 0, word, start and end.
  void SetDesignatorSpan(int word, int start, int end) {
    Spans().designatorActive = 1;
    Spans().group = 0;
    Spans().designatorWord = word;
    Spans().designatorStart = start;
    Spans().designatorEnd = end;
  }
};

TEST(UnitTextCollectionTest, ASpanGivesAtMostEightCodes) {
  const struct {
    const char* line;
    int start, end;
    std::int32_t recordType;
    const char* unit;  // empty: no unit
    std::int32_t count;
  } cases[] = {
      {"MAIN ST APT 12345678", 0, 8, 0, "12345678", 8},
      {"MAIN ST APT 123456789", 0, 9, 0, "", 5},  // nine characters: empty, the count as it was
      {"MAIN ST APT 12 34", 0, 5, 0, "1234", 4},    // blanks are passed over
      {"MAIN ST APT -5", 0, 3, 0, "5", 1},          // no match yet: the leading hyphen goes
      {"MAIN ST APT -5", 0, 3, 1, "-5", 2},
      {"MAIN ST APT 5-", 0, 3, 0, "5-", 2},
      {"MAIN ST APT 5 - A", 0, 0, 0, "5-A", 3},    // a start alone: the word from the start, hyphen kept
      {"MAIN ST 5", 0, 0, 0, "5", 1},
      {"MAIN ST APT 123456789", 0, 0, 0, "", 0},   // forward: nine characters give nothing
  };
  for (const auto& c : cases) {
    UnitEngine engine(c.line);
    engine.result->recordTypeCode = c.recordType;
    engine.SetDesignatorSpan(0, c.start, c.end);
    StreetMatchDetail detail;
    detail.textLength = 5;
    engine.Secondary().FillUnitText(detail, 0, false, false);
    EXPECT_EQ(UnitCodesOf(detail.packedText), ExpectedUnitCodes(c.unit)) << c.line;
    EXPECT_EQ(UnitCodesOf(detail.unitSecondReadings), ExpectedUnitCodes(c.unit)) << c.line;
    EXPECT_EQ(detail.textLength, c.count) << c.line;
    EXPECT_EQ(detail.unitEnd, 0) << "only a replacing fill sets the end";
  }
}

TEST(UnitTextCollectionTest, TheDesignatorSpanTakesTheWordsBeforeItWhenTheirLengthsMakeTheUnit) {
  // Words of "1 2 3 MAIN ST" from the end: ST, MAIN, 3, 2, 1.
  const struct {
    int word;
    std::int32_t unitLength;
    const char* unit;
    std::int32_t unitEnd;
  } cases[] = {
      {2, 7, "ST", 1},    // ST, MAIN and 3 make seven: the span starts two words before
      {2, 5, "3", 8},     // MAIN and 3 alone do not count for a word of index 2
      {2, 0, "3", 8},     // a unit shorter than the word
      {1, 6, "ST", 1},    // one word before
      {1, 3, "MAIN", 6},
      {0, 9, "ST", 1},    // the first word has none before it
  };
  for (const auto& c : cases) {
    UnitEngine engine("1 2 3 MAIN ST");
    const WordAlternative& w = engine.TextTable().groups[0].words[static_cast<std::size_t>(c.word)];
    engine.SetDesignatorSpan(c.word, w.first, 0);
    StreetMatchDetail detail;
    detail.textLength = c.unitLength;
    engine.Secondary().FillUnitText(detail, 0, false, true);
    EXPECT_EQ(UnitCodesOf(detail.packedText), ExpectedUnitCodes(c.unit)) << c.word << " " << c.unitLength;
    EXPECT_EQ(detail.unitEnd, c.unitEnd) << c.word << " " << c.unitLength;
  }
}

TEST(UnitTextCollectionTest, APresentUnitIsKeptAndTheStreetNameSpanFillsTheSecondUnit) {
  UnitEngine engine("1 2 3 MAIN ST");
  StreetSpanState& spans = engine.Spans();
  spans.levelActive = 1;
  spans.levelGroup = 0;
  spans.levelWord = 1;
  spans.levelStart = 3;
  spans.levelEnd = 7;
  StreetMatchDetail detail;
  detail.packedText[0] = 53;
  detail.textLength = 1;
  engine.Secondary().FillUnitText(detail, 0, false, false);
  EXPECT_EQ(UnitCodesOf(detail.packedText), ExpectedUnitCodes("5"));
  EXPECT_EQ(detail.secondUnitLength, 0);

  engine.Secondary().FillUnitText(detail, 2, false, false);
  EXPECT_EQ(UnitCodesOf(detail.packedText), ExpectedUnitCodes("5"));
  EXPECT_EQ(UnitCodesOf(detail.secondUnitText), ExpectedUnitCodes("MAIN"));
  EXPECT_EQ(detail.secondUnitLength, 4);
}

TEST(UnitTextCollectionTest, ANumberSignInTheUnitCutsItAndTheRestIsThePrivateMailbox) {
  const struct {
    std::uint8_t option;
    std::uint8_t mailbox;
    std::int32_t kindBefore;
    const char* unit;
    std::int32_t kind;
    const char* mailboxText;
  } cases[] = {
      {1, 1, 0, "12", 3, "34"},
      {1, 1, 2, "1234", 2, ""},  // another step set the state: the sign is passed over, nothing cut
      {0, 1, 0, "12#34", 0, ""},  // without option 26 the sign is a code of the unit
      {1, 0, 0, "12#34", 0, ""},
  };
  for (const auto& c : cases) {
    const tarnwicktest::OptionScope option(Option::kStreetMatchRules, c.option);
    UnitEngine engine("MAIN ST APT 12#34");
    // From the end: 4 3 _ # _ 2 1.
    ASSERT_EQ(engine.TextTable().positions[3].cls, kClassNumberSign);
    engine.lookupContext.privateMailbox = c.mailbox;
    engine.result->pmbKind = c.kindBefore;
    engine.SetDesignatorSpan(0, 0, 7);
    StreetMatchDetail detail;
    engine.Secondary().FillUnitText(detail, 0, false, false);
    const std::string unit = c.unit;
    std::vector<std::uint8_t> expected = ExpectedUnitCodes(unit);
    if (unit.find('#') != std::string::npos) expected[2] = 59;
    EXPECT_EQ(UnitCodesOf(detail.packedText), expected) << int{c.option} << int{c.mailbox};
    EXPECT_EQ(detail.textLength, static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(engine.result->pmbKind, c.kind);
    EXPECT_STREQ(engine.result->workText.data(), c.mailboxText);
  }
}

TEST(UnitTextCollectionTest, GatheringWalksDownOverAHyphenatedPair) {
  UnitEngine engine("ST 12 - B # 7");
  // From the end: 7 _ # _ B _ - _ 2 1 _ T S _.
  ASSERT_EQ(engine.TextTable().positions[2].cls, kClassNumberSign);
  ASSERT_EQ(engine.TextTable().positions[6].cls, kClassHyphen);
  LookupResult result;
  SecondaryTextCollector collector;
  collector.Bind(&result, &engine.TextTable());
  const struct {
    std::int32_t from;
    bool letters;
    const char* text;
    std::int32_t state;
    std::int32_t stop;
  } cases[] = {
      // From a blank: the blank before the hyphen lets the walk on, the
      // next blank but one stops it.
      {11, true, "12-B", DesignatorText::kHyphenSeen, 3},
      {10, true, "12-", DesignatorText::kHyphenSeen, 5},  // the first blank met is the hyphen's
      {5, true, "B7", DesignatorText::kNumberSignSeen, -1},  // the blank after # is stepped over
      {3, true, "7", DesignatorText::kNumberSignSeen, -1},
      {1, false, "7", DesignatorText::kNothingSeen, -1},
  };
  for (const auto& c : cases) {
    DesignatorText text;
    text.Init();
    std::int32_t position = c.from;
    collector.GatherText(engine.TextTable(), position, text, c.letters);
    EXPECT_EQ(text.text, c.text) << c.from;
    EXPECT_EQ(text.state, c.state) << c.from;
    EXPECT_EQ(position, c.stop) << c.from;
  }
}

}  // namespace
