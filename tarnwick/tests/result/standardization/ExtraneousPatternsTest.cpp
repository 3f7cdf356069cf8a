// The unit, PMB and box pattern tests over neighbouring words of an address
// line, the trailing extraneous length after a word, and the word steps
// past either end of a line, which meet one shared empty word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "extraneous_line_fixture.h"
#include "lookup_fixtures.h"
#include "result/standardization/extraneous_text_stage.h"
#include "result/standardization/extraneous_words.h"
#include "street/street_stage.h"
#include "support/fixed_text.h"

namespace {

using tarnwicktest::ExtraneousLine;
using tarnwicktest::LexiconMark;


void ExpectTheEmptyWord(const WordAlternative& w) {
  EXPECT_EQ(&w, &InputTextTable::EmptyWord());
  EXPECT_EQ(w.length, 0);
  EXPECT_EQ(w.index, 0);
  EXPECT_EQ(w.lexiconCount, 0);
}

TEST(ExtraneousWordStepsTest, StepsPastEitherEndOfALineMeetTheEmptyWord) {
  ExtraneousLine line("MAIN");
  ASSERT_GE(line.group, 0);
  const WordAlternative& only = line.At(0);
  // Stale data in the slot past the line's words is never read.
  WordGroup& g = line.engine.TextTable().groups[static_cast<std::size_t>(line.group)];
  g.words[1] = only;
  g.words[1].index = 1;
  g.words[1].length = 7;
  g.words[1].lexiconCount = 3;
  for (int k : {1, 2, 4, -1, -2}) ExpectTheEmptyWord(line.engine.WordBeside(only, k));
  ExpectTheEmptyWord(line.engine.WordBeside(line.engine.WordBeside(only, 1), -1));
  // The last word of the block: nothing after it, not the next group's word.
  const WordAlternative& last = line.engine.TextTable().groups[0].words[0];
  ExpectTheEmptyWord(line.engine.WordBeside(last, -1));
  // Positions outside the table have the same empty word.
  const InputTextTable& table = line.engine.TextTable();
  for (int p : {-1, table.positionCount, kInputTextSize}) ExpectTheEmptyWord(extraneous::WordAt(table, p));
}

TEST(ExtraneousWordStepsTest, AOneWordLineFailsEveryPatternThatNeedsANeighbour) {
  ExtraneousLine line("12");
  const WordAlternative& w = line.At(0);
  line.Sel().unitMatch.unitNumberLength = 2;
  line.Sel().unitMatch.unitNumberEnd = w.LastPosition();
  line.engine.BinaryWorkspace().boxNumberLength = 2;
  int k = -1;
  EXPECT_FALSE(line.engine.ExtraneousText().UnitBeforePrimaryWordCount(w, w, k));
  EXPECT_FALSE(line.engine.ExtraneousText().UnitNumberWordCount(w, k));
  EXPECT_EQ(k, -1);
  EXPECT_FALSE(line.engine.ExtraneousText().SpansBoxNumber(w));
  std::uint8_t f1 = 0;
  std::uint8_t f2 = 0;
  int pending = 0;
  EXPECT_EQ(line.engine.ExtraneousText().TrailingExtraneousLength(w, f1, f2, pending, true, true), 0);
  // The last word of the block.
  const WordAlternative& last = line.engine.TextTable().groups[0].words[0];
  EXPECT_EQ(line.engine.ExtraneousText().TrailingExtraneousLength(last, f1, f2, pending, true, true), 0);
  EXPECT_FALSE(line.engine.ExtraneousText().SpansBoxNumber(last));
  EXPECT_EQ(f1 + f2 + pending, 0);
}

TEST(UnitBeforePrimaryWordCountTest, DesignationsInFrontOfThePrimaryNumber) {
  struct Row {
    const char* line;
    const char* unitWord;  // the word whose first letter is the unit number's end; "" none
    int designatorGap;     // the matched designator this many positions above the number's last; 0 none
    bool found;
    int k;
  };
  const Row rows[] = {
      {"APT # 5 123 MAIN ST", "5", 0, true, 3},
      {"REAR # 5 123 MAIN ST", "5", 0, true, 2},  // no designator before the number sign
      {"C/O APT # 5 123 MAIN ST", "5", 0, true, 3},
      {"APT 5 123 MAIN ST", "5", 0, true, 2},
      {"# 5 123 MAIN ST", "5", 0, true, 2},
      {"FL 5 123 MAIN ST", "5", 0, true, 2},
      {"APT 5 123 MAIN ST", "", 2, true, 2},
      {"APT 5 123 MAIN ST", "", 3, false, 0},
      {"REAR 5 123 MAIN ST", "5", 0, false, 0},
      {"5 123 MAIN ST", "5", 0, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    if (line.GroupText(line.group).find("APT") != std::string::npos) line.Mark(line.W("APT"), {{tarnwicktest::kLexiconUnit, 1}});
    if (std::string(row.line).starts_with("FL")) line.Mark(line.W("FL"), {{tarnwicktest::kLexiconLevel, 1}});
    const WordAlternative& w = line.W("123");
    if (*row.unitWord != '\0') line.Sel().unitMatch.unitNumberEnd = line.W(row.unitWord).LastPosition();
    if (row.designatorGap != 0) {
      line.Sel().unitMatch.unitDesignatorMatchPosition = line.W("5").LastPosition() + row.designatorGap;
    }
    int k = 0;
    EXPECT_EQ(line.engine.ExtraneousText().UnitBeforePrimaryWordCount(line.At(0), w, k), row.found);
    EXPECT_EQ(k, row.k);
  }
}

TEST(UnitBeforePrimaryWordCountTest, AUnitNumberOfThreeWordsJoinedByAHyphen) {
  const struct {
    const char* line;
    const char* unitWord;  // the word whose first letter is the unit number's end
    bool found;
    int k;
  } rows[] = {
      {"C/O APT 5 - A 123 MAIN ST", "5", true, 4},
      {"C/O # 5 - A 123 MAIN ST", "5", true, 4},  // a number sign for the designator
      {"C/O APT 5 - A 123 MAIN ST", "A", false, 0},  // the unit number starts elsewhere
      {"C/O REAR 5 - A 123 MAIN ST", "5", false, 0},  // no designator
      {"APT 5 - A 123 MAIN ST", "5", false, 0},  // too few words in front of the designator
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " / " + row.unitWord);
    ExtraneousLine line(row.line);
    ASSERT_EQ(line.W("-").length, 1);
    if (std::string(row.line).find("APT") != std::string::npos) {
      line.Mark(line.W("APT"), {{tarnwicktest::kLexiconUnit, 1}});
    }
    line.Sel().unitMatch.unitNumberEnd = line.W(row.unitWord).LastPosition();
    int k = 0;
    EXPECT_EQ(line.engine.ExtraneousText().UnitBeforePrimaryWordCount(line.At(0), line.W("123"), k), row.found);
    EXPECT_EQ(k, row.k);
  }
}

TEST(UnitNumberWordCountTest, WordsThatSpellTheMatchedUnitNumber) {
  struct Row {
    const char* line;
    const char* first;
    int length;
    bool joined;
    bool found;
    int k;
  };
  const Row rows[] = {
      // A digit, a hyphen word and a letter ending the line.
      {"123 MAIN ST 5 - A", "5", 3, false, true, 2},
      {"123 MAIN ST 5 - A", "5", 2, true, true, 2},
      {"123 MAIN ST 5 - A", "5", 2, false, false, 0},
      // A designator between two parts of the number.
      {"123 MAIN ST 5 APT 6", "5", 2, false, true, 2},
      // Two words of one number.
      {"123 MAIN ST 5 B", "5", 2, false, true, 1},
      {"123 MAIN ST 5 B", "5", 3, false, true, 1},
      {"123 MAIN ST 5 B", "5", 4, false, false, 0},
      // Three words ending the line whose lengths add up.
      {"123 MAIN ST 10 A 2", "10", 4, false, true, 2},
      // Two hyphens among five words.
      {"123 5 - A - 6", "5", 5, false, true, 4},
      {"123 5 - A - 6", "5", 4, false, true, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " / " + std::to_string(row.length));
    ExtraneousLine line(row.line);
    if (line.GroupText(line.group).find("APT") != std::string::npos) line.Mark(line.W("APT"), {{tarnwicktest::kLexiconUnit, 1}});
    const WordAlternative& h = line.W(row.first);
    line.Sel().unitMatch.unitNumberLength = row.length;
    line.Sel().unitMatch.unitNumberEnd = h.LastPosition();
    line.Sel().unitMatch.unitJoinedFlag = row.joined ? 1 : 0;
    int k = 0;
    EXPECT_EQ(line.engine.ExtraneousText().UnitNumberWordCount(h, k), row.found);
    EXPECT_EQ(k, row.k);
  }
}

TEST(UnitNumberWordCountTest, ANumberOfTheLengthBeforeAHyphenCountsOnlyWithAPmbScanText) {
  ExtraneousLine line("123 MAIN ST 12 - A");
  const WordAlternative& h = line.W("12");
  line.Sel().unitMatch.unitNumberLength = 2;
  int k = 0;
  EXPECT_FALSE(line.engine.ExtraneousText().UnitNumberWordCount(h, k));
  line.R().pmbScanPosition = 3;
  SetFixedText(line.R().pmbScanText, "12");
  EXPECT_TRUE(line.engine.ExtraneousText().UnitNumberWordCount(h, k));
  EXPECT_EQ(k, 2);
}

TEST(IsAtPmbNumberTest, TheRecordedPmbNumberAndItsDesignator) {
  // After a lone number sign the line's last word is compared, not the word
  // in front of the number sign.
  const struct {
    const char* pmb;
    int kind;
    int positionAfter55;  // the recorded PMB position less the first position of 55
    bool found;
  } rows[] = {
      {"55", 2, 2, true},   // 55 ends the PMB number of two characters
      {"55", 2, 1, true},   {"55", 2, -1, true},  {"55", 2, 5, false},
      {"55", 2, 7, false},  // would fit ST
      {"55", 1, 2, false},  // another kind of PMB
      {"", 3, 2, false},    // no PMB number
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.pmb) + " " + std::to_string(row.kind) + " " + std::to_string(row.positionAfter55));
    ExtraneousLine line("123 MAIN ST # 55");
    LookupResult& r = line.R();
    r.SetPmbNumber(row.pmb);
    r.pmbKind = row.kind;
    r.pmbPosition = line.W("55").first + row.positionAfter55;
    EXPECT_EQ(line.engine.ExtraneousText().IsAtPmbNumber(line.W("ST")), row.found);
  }
}

TEST(IsAtPmbNumberTest, APmbDesignatorFollowedByItsNumber) {
  const struct {
    const char* line;
    bool found;
  } rows[] = {{"123 MAIN ST PMB 55", true}, {"123 MAIN ST PMB - 55", true}, {"123 MAIN ST PMB A", false},
              {"123 MAIN ST - PMB - 55", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ExtraneousLine line(row.line);
    line.Mark(line.W("PMB"), {{tarnwicktest::kLexiconPmb, 1}});
    line.R().SetPmbNumber("55");
    line.R().pmbKind = 3;
    line.R().pmbPosition = 900;
    const bool leadingHyphen = std::string(row.line).find("- PMB") != std::string::npos;
    EXPECT_EQ(line.engine.ExtraneousText().IsAtPmbNumber(leadingHyphen ? line.W("ST") : line.W("PMB")), row.found);
  }
}

TEST(PmbScanStartTest, WhereTheRecordedScanTextBegins) {
  constexpr int kAtAB = -1;  // the first position of AB
  const struct {
    const char* word;
    int scanPosition;
    const char* scanText;
    bool found;
    int start;
  } rows[] = {
      {"ST", 0, "", false, 0},
      {"ST", 40, "", false, 0},  // an empty scan text
      {"PMB", 0, "5 -AB", false, 0},  // no scan position
      // A scan text as long as the words two and four on with two more
      // characters starts at the fourth.
      {"PMB", 40, "5 -AB", true, kAtAB},
      // Otherwise the position before the scan text.
      {"PMB", 40, "PMB 55", true, 40 - 6 - 1},
      {"-", 40, "5 -AB", true, 40 - 5 - 1},  // fewer than four words after it
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.word) + " " + std::to_string(row.scanPosition) + " " + row.scanText);
    ExtraneousLine line("123 MAIN ST PMB - 5 - AB");
    line.R().pmbScanPosition = row.scanPosition;
    SetFixedText(line.R().pmbScanText, row.scanText);
    int s = 77;
    EXPECT_EQ(line.engine.ExtraneousText().PmbScanStart(line.W(row.word), s), row.found);
    EXPECT_EQ(s, row.start == kAtAB ? line.W("AB").first : row.start);
  }
}

TEST(SpansBoxNumberTest, ABoxNumberWrittenInTwoOrThreeWords) {
  const struct {
    const char* line;
    int boxLength;
    bool spans;
  } rows[] = {
      {"PO BOX 12 - A", 4, true},  {"PO BOX 12 - A", 3, true},  // the hyphen word as the second part
      {"PO BOX 12 - A", 5, false}, {"PO BOX 12 A", 3, true},    {"PO BOX 12 A", 2, false},
      {"PO BOX 12", 2, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " / " + std::to_string(row.boxLength));
    ExtraneousLine line(row.line);
    line.engine.BinaryWorkspace().boxNumberLength = row.boxLength;
    EXPECT_EQ(line.engine.ExtraneousText().SpansBoxNumber(line.W("12")), row.spans);
  }
}

TEST(FollowsLevelDesignatorTest, TheWordAtTheLevelDesignatorsExtent) {
  ExtraneousLine line("123 MAIN ST FL 2");
  const WordAlternative& fl = line.W("FL");
  line.Ws().spanState.levelStart = fl.first;
  line.Mark(fl, {{tarnwicktest::kLexiconLevel, 1, 3}});
  EXPECT_FALSE(line.engine.ExtraneousText().FollowsLevelDesignator(line.W("ST")));  // no unit designator code
  line.R().standardization.unitDesignatorCode = 3;
  // The entry's flags (3) exceed the word's length (2): the word at fl + 3.
  EXPECT_TRUE(line.engine.ExtraneousText().FollowsLevelDesignator(line.W("ST")));
  EXPECT_FALSE(line.engine.ExtraneousText().FollowsLevelDesignator(line.W("2")));
  ExtraneousLine bare("123 MAIN ST FL 2");
  bare.Ws().spanState.levelStart = bare.W("FL").first;
  bare.R().standardization.unitDesignatorCode = 3;
  EXPECT_FALSE(bare.engine.ExtraneousText().FollowsLevelDesignator(bare.W("ST")));  // no entries
}

TEST(PatternLexiconTestsTest, EntriesOfAWord) {
  ExtraneousLine line("123 MAIN ST APT FL");
  line.Mark(line.W("ST"), {{tarnwicktest::kLexiconSuffix, 1, 4}});
  line.Mark(line.W("APT"), {{tarnwicktest::kLexiconUnit, 1}});
  line.Mark(line.W("FL"), {{tarnwicktest::kLexiconLevel, 1}});
  EXPECT_TRUE(line.engine.ExtraneousText().HasSuffixEntry(line.W("ST"), 0));
  EXPECT_FALSE(line.engine.ExtraneousText().HasSuffixEntry(line.W("ST"), 1));  // flagged 4
  EXPECT_TRUE(line.engine.ExtraneousText().HasUnitDesignatorEntry(line.W("APT")));
  EXPECT_FALSE(line.engine.ExtraneousText().HasUnitDesignatorEntry(line.W("FL")));
  EXPECT_TRUE(line.engine.ExtraneousText().HasLevelDesignatorEntry(line.W("FL")));
  EXPECT_FALSE(line.engine.ExtraneousText().HasLevelDesignatorEntry(line.W("APT")));
  line.Ws().suffixCandidatePosition = line.W("ST").first;
  line.Ws().postdirectionalPosition = line.W("FL").first;
  EXPECT_TRUE(line.engine.ExtraneousText().IsNotedStreetWord(line.W("ST").first));
  EXPECT_TRUE(line.engine.ExtraneousText().IsNotedStreetWord(line.W("FL").first));
  EXPECT_FALSE(line.engine.ExtraneousText().IsNotedStreetWord(line.W("APT").first));
  EXPECT_EQ(LookupResult().GetPmbScanText(), "");
}

// The trailing extraneous length.
struct TrailingMeasure {
  int count = 0;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  int pending = 0;
};

TrailingMeasure MeasureTrailingText(ExtraneousLine& line, const WordAlternative& x, bool separators, bool check) {
  TrailingMeasure m;
  m.count = line.engine.ExtraneousText().TrailingExtraneousLength(x, m.first, m.second, m.pending, separators, check);
  return m;
}

// The measure from ST, with separators, of a line whose unit number 5 the
// match took over unitLength positions.
TrailingMeasure MeasureAfterMatchedUnit(ExtraneousLine& line, int unitLength) {
  line.Sel().unitMatch.unitNumberEnd = line.W("5").LastPosition();
  line.Sel().unitMatch.unitNumberLength = unitLength;
  return MeasureTrailingText(line, line.W("ST"), true, false);
}

TEST(TrailingExtraneousLengthTest, CountedWordsWithAndWithoutSeparators) {
  const struct {
    const char* from;
    bool separators;
    int count;
  } rows[] = {
      {"ST", true, 9},     {"ST", false, 8},    {"REAR", true, 4}, {"REAR", false, 4},
      {"BLDG", true, 0},  // the line's last word, whatever the next line holds
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.from) + (row.separators ? " with separators" : ""));
    ExtraneousLine line("123 MAIN ST REAR BLDG");
    EXPECT_EQ(MeasureTrailingText(line, line.W(row.from), row.separators, false).count, row.count);
  }
}

TEST(TrailingExtraneousLengthTest, TheMatchedUnitNumberBecomesThePendingWord) {
  const struct {
    const char* name;
    const char* line;
    const char* matched;
    int unitLength;
    int count;
    int pending;
    int second;
  } rows[] = {
      // JUNK is dropped; A is counted from the pending 5, and the measure
      // passed the unit number.
      {"a word after the unit number", "123 MAIN ST JUNK 5 A", "5", 1, 1, 2, 1},
      {"a word at the position right below a longer unit number is pending too", "123 MAIN ST JUNK 5 A", "5A", 2,
       0, 3, 0},
      {"the unit number as the line's last word is neither counted nor pending", "123 MAIN ST JUNK 5", "5", 1, 4, 0,
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ExtraneousLine line(row.line);
    SetFixedText(line.R().nineDigit.matchedSecondaryNumber, row.matched);
    const TrailingMeasure m = MeasureAfterMatchedUnit(line, row.unitLength);
    EXPECT_EQ(m.count, row.count);
    EXPECT_EQ(m.pending, row.pending);
    EXPECT_EQ(m.second, row.second);
  }
}

// The unit number is known as matched from the secondary step's number or,
// for a unit the street step matched in a room list, from the parsed unit
// number; a parsed number of any other record is no match.
TEST(TrailingExtraneousLengthTest, AUnitMatchedByEitherStepIsPending) {
  const struct {
    const char* name;
    int recordType;
    const char* matched;
    const char* parsed;
    int count;
    int pending;
  } rows[] = {
      {"the secondary step's match", 17, "5", "", 1, 2},
      {"a room-list unit of the street step", 49, "", "5", 1, 2},
      {"the same confirmed by the input's add-on", 57, "", "5", 1, 2},
      {"a parsed number of a street range", 17, "", "5", 8, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ExtraneousLine line("123 MAIN ST JUNK 5 A");
    line.R().recordTypeCode = row.recordType;
    SetFixedText(line.R().nineDigit.matchedSecondaryNumber, row.matched);
    SetFixedText(line.R().parsed.parsedSecondaryNumber, row.parsed);
    const TrailingMeasure m = MeasureAfterMatchedUnit(line, 1);
    EXPECT_EQ(m.count, row.count);
    EXPECT_EQ(m.pending, row.pending);
  }
}

TEST(TrailingExtraneousLengthTest, APendingWordBetweenCountedWordsJoinsTheCount) {
  // URB lies in the urbanization span: pending, not counted.
  const struct {
    const char* line;
    bool separators;
    bool check;
    int count;
    int pending;
    int first;
  } rows[] = {
      {"123 MAIN ST A URB B", true, false, 7, 0, 0},  // A URB B
      {"123 MAIN ST A URB B", false, false, 6, 0, 0},
      {"123 MAIN ST A URB", true, false, 1, 2, 0},  // nothing counted after it
      // A pending word with nothing counted at all leaves an empty range.
      {"123 MAIN ST URB", true, true, 0, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.line) + (row.separators ? " with separators" : ""));
    ExtraneousLine line(row.line);
    AFBUF& a = line.engine.Afbuf();
    a.urbanization_word = line.W("URB").first;
    a.urbanization_word2 = 3;
    const TrailingMeasure m = MeasureTrailingText(line, line.W("ST"), row.separators, row.check);
    EXPECT_EQ(m.count, row.count);
    EXPECT_EQ(m.pending, row.pending);
    EXPECT_EQ(m.first, row.first);
  }
}

TEST(TrailingExtraneousLengthTest, TheTrailingCheckVetoesTheStreetsOwnSuffixAndDirectional) {
  tarnwicktest::LoadedWordTables tables;
  const int street = GetSuffixCode("ST");
  const int avenue = GetSuffixCode("AVE");
  const int south = GetDirectionalCode("S");
  ASSERT_NE(street, 0);
  ASSERT_NE(south, 0);
  struct Row {
    const char* line;
    const char* from;
    int suffix;
    int secondDirectional;
    bool check;
    int count;
    int firstFlag;
  };
  const Row rows[] = {
      {"123 MAIN ST", "MAIN", street, 0, true, 0, 1},        // only the suffix
      {"123 MAIN ST", "MAIN", street, 0, false, 2, 0},       // no check
      {"123 MAIN STREETN/A", "MAIN", street, 0, true, 0, 0},  // STREETN/A
      {"123 MAIN ST", "MAIN", avenue, south, true, 0, 0},     // ST against the directional S
      {"123 MAIN ST", "MAIN", avenue, 0, true, 2, 0},
      {"123 MAIN ST S", "MAIN", street, south, true, 0, 0},  // suffix and directional leave a blank
      {"123 MAIN ST REAR", "MAIN", street, south, true, 7, 0},
      {"123 MAIN REAR", "MAIN", street, 0, true, 4, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.line) + " " + std::to_string(row.suffix));
    ExtraneousLine line(row.line);
    line.Sel().candidateName2.suffixCode = row.suffix;
    line.Sel().candidateName2.secondDirectionalCode = row.secondDirectional;
    const TrailingMeasure m = MeasureTrailingText(line, line.W(row.from), true, row.check);
    EXPECT_EQ(m.count, row.count);
    EXPECT_EQ(m.first, row.firstFlag);
  }
}

TEST(TrailingExtraneousLengthTest, AUnitDesignatorAtTheLineEndStopsTheMeasure) {
  const struct {
    int unitCode;
    bool check;
    int count;
  } rows[] = {
      {1, true, 3},  // A B, without the trailing check
      {1, false, 3},
      {0, false, 7},  // without a unit designator code it is counted
      {0, true, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.unitCode) + (row.check ? " checked" : ""));
    ExtraneousLine line("123 MAIN ST A B APT");
    line.Ws().spanState.designatorStart = line.W("APT").first;
    line.R().standardization.unitDesignatorCode = row.unitCode;
    SetFixedText(line.R().parsed.parsedUnitDesignator, "APT");
    EXPECT_EQ(MeasureTrailingText(line, line.W("ST"), true, row.check).count, row.count);
  }
}

TEST(TrailingExtraneousLengthTest, TheStreetSuffixRightAfterTheWordIsPending) {
  ExtraneousLine line("123 MAIN ST REAR");
  line.Mark(line.W("ST"), {{tarnwicktest::kLexiconSuffix, 1}});
  line.engine.suffixPosition = line.W("ST").first;
  const TrailingMeasure m = MeasureTrailingText(line, line.W("MAIN"), true, false);
  EXPECT_EQ(m.pending, 1);
  EXPECT_EQ(m.count, 4);
  // With the street's trailing directional code (d1) counted when no text
  // of it exists.
  tarnwicktest::LoadedWordTables tables;
  ExtraneousLine d("123 MAIN ST NE");
  d.Mark(d.W("NE"), {{tarnwicktest::kLexiconDirectional, 1}});
  d.Sel().candidateName2.firstDirectionalCode = GetDirectionalCode("NE");
  EXPECT_EQ(MeasureTrailingText(d, d.W("ST"), true, false).count, 0);  // pending: the street's own directional
  d.R().recordKind = 1;
  EXPECT_EQ(MeasureTrailingText(d, d.W("ST"), true, false).count, 2);
}

TEST(TrailingExtraneousLengthTest, WordsTheMatchKeepsArePendingOrPassedOver) {
  using tarnwicktest::kLexiconPmb;
  using tarnwicktest::kLexiconUnit;
  struct Row {
    const char* name;
    const char* line;
    const char* from;
    void (*setUp)(ExtraneousLine&);
    int count;
    int pending;
    int firstFlag;
  };
  const Row rows[] = {
      {"a PMB number at the recorded position after its designator: pending, the next word passed over",
       "123 MAIN PMB 7 REAR", "PMB",
       [](ExtraneousLine& l) {
         l.Mark(l.W("PMB"), {{kLexiconPmb, 1}});
         l.R().pmbPosition = l.W("7").first + 1;
       },
       0, 1, 0},
      {"the same at another position: counted", "123 MAIN PMB 7 REAR", "PMB",
       [](ExtraneousLine& l) {
         l.Mark(l.W("PMB"), {{kLexiconPmb, 1}});
         l.R().pmbPosition = l.W("7").first + 3;
       },
       6, 0, 0},
      {"the unit match's stop: pending, the word after it passed over", "123 MAIN ST X 5 REAR", "ST",
       [](ExtraneousLine& l) { l.Sel().unitMatch.unitMatchStop = l.W("X").first; }, 4, 1, 0},
      {"a second unit number: what came before is dropped", "123 MAIN ST REAR 9 B", "ST",
       [](ExtraneousLine& l) {
         SetFixedText(l.R().secondUnitNumber, "9");
         l.Sel().unitMatch.secondUnitEnd = l.W("9").LastPosition();
       },
       1, 2, 0},
      {"a word inside the unit number whose choice ends there, right after a two-word line end", "123 MAIN ST 5 B",
       "ST",
       [](ExtraneousLine& l) {
         SetFixedText(l.R().nineDigit.matchedSecondaryNumber, "5B");
         l.Sel().unitMatch.unitNumberEnd = l.W("5").LastPosition() + 3;
         l.Sel().unitMatch.unitNumberLength = 6;
         l.engine.CandidateMatcher().choiceNumberEnd = l.W("5").first;
       },
       0, 0, 0},
      {"a code-8 word counts and marks a whole segment", "123 MAIN ST REAR", "ST",
       [](ExtraneousLine& l) { l.Mark(l.W("REAR"), {{8, 1}}); }, 4, 0, 1},
      {"a designator word and number after a counted word: the count without them", "123 MAIN ST X APT 5", "ST",
       [](ExtraneousLine& l) {
         l.Mark(l.W("APT"), {{kLexiconUnit, 1}});
         l.Ws().spanState.designatorStart = l.W("APT").first;
         l.R().standardization.unitDesignatorCode = 1;
         SetFixedText(l.R().parsed.parsedUnitDesignator, "APT");
       },
       7, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExtraneousLine line(row.line);
    row.setUp(line);
    const TrailingMeasure m = MeasureTrailingText(line, line.W(row.from), true, false);
    EXPECT_EQ(m.count, row.count);
    EXPECT_EQ(m.pending, row.pending);
    EXPECT_EQ(m.first, row.firstFlag);
  }
}

TEST(TrailingExtraneousLengthTest, AUnitDesignatorAloneAfterTheWordIsVetoedUnlessTheUnitIsElsewhere) {
  using tarnwicktest::kLexiconUnit;
  ExtraneousLine line("123 MAIN ST APT");
  line.Mark(line.W("APT"), {{kLexiconUnit, 1}});
  const WordAlternative& st = line.W("ST");
  line.Ws().spanState.designatorStart = line.W("APT").first;
  EXPECT_EQ(MeasureTrailingText(line, st, true, true).count, 0);
  // Neither a unit designator nor a secondary matched: kept.
  line.Ws().spanState.designatorStart = 0;
  EXPECT_EQ(MeasureTrailingText(line, st, true, true).count, 3);
  // A secondary matched with its designator elsewhere: kept.
  SetFixedText(line.R().nineDigit.matchedSecondaryNumber, "5");
  line.Ws().spanState.designatorStart = 900;
  EXPECT_EQ(MeasureTrailingText(line, st, true, true).count, 3);
  line.Sel().unitMatch.unitMatchDesignatorCode = 200;
  EXPECT_EQ(MeasureTrailingText(line, st, true, true).count, 0);
}

TEST(TrailingExtraneousLengthTest, TwoTrailingWordsOfAKindOneRecordAreTheDirectionalAndSuffix) {
  tarnwicktest::LoadedWordTables tables;
  ExtraneousLine line("123 MAIN S ST");
  line.Sel().candidateRecordKind = 1;
  line.Sel().candidateName2.suffixCode = GetSuffixCode("ST");
  line.Sel().candidateName2.secondDirectionalCode = GetDirectionalCode("S");
  TrailingMeasure m = MeasureTrailingText(line, line.W("MAIN"), true, true);
  EXPECT_EQ(m.count, 0);  // "S ST" less S and ST leaves a blank
  // Of another record kind the suffix must start the text.
  line.Sel().candidateRecordKind = 2;
  m = MeasureTrailingText(line, line.W("MAIN"), true, true);
  EXPECT_EQ(m.count, 4);
  // Kind 18 is never checked.
  ExtraneousLine plain("123 MAIN ST");
  plain.Sel().candidateRecordKind = 18;
  plain.Sel().candidateName2.suffixCode = GetSuffixCode("ST");
  EXPECT_EQ(MeasureTrailingText(plain, plain.W("MAIN"), true, true).count, 2);
}

}  // namespace
