// The yes/no tests of the street-name match evaluation: decoding of a
// directory name, and each test over scanned street lines with chosen
// lexicon entries, a directory name and a current match.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/access/six_bit_code.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_rule_tests.h"
#include "street_start_fixture.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using tarnwicktest::StartEntry;
using tarnwicktest::StreetStartEngine;

// The second field of a StartEntry, telling what kind of lexicon entry the word has. The fourth
// field is the entry's number within that kind, so 1 is AVENUE for a suffix but something else for
// a directional.
constexpr int kSuffix = 0;
constexpr int kDirectional = 1;

// A street line (line 1 of the block) with entries, a directory name under
// test and a current match.
struct RuleLine {
  // Begin must run before the words are used, and the name is set after it. currentMatch points
  // into this object, so a RuleLine has to stay where it was built; in a copy the pointer would
  // still lead to the first one's match.
  RuleLine(const std::string& line, const std::vector<StartEntry>& entries, const std::string& name)
      : engine({"PITTSBURGH PA 15201", line}, 1, entries) {
    began = engine.Begin();
    SetName(name);
    Workspace().currentMatch = &match;
  }
  // Packs a name the way a directory record holds it: a count byte, then the codes last letter
  // first, so MAIN becomes 4 and the codes of N, I, A, M. It can be called again to try another
  // name on the same scanned line, as the words are left alone.
  void SetName(const std::string& name) {
    std::vector<std::uint8_t> packed = testkit::TarnwickReversedCodes(name);
    packed.insert(packed.begin(), static_cast<std::uint8_t>(packed.size()));
    engine.engine->DirectoryName().SetDirectoryName(packed, 0);
  }
  ZIP5& Engine() { return *engine.engine; }
  StreetMatchWorkspace& Workspace() { return Engine().StreetWorkspace(); }
  // Word k of the line, 0 being its last.
  const WordAlternative& Word(int k) { return Engine().TextTable().groups[1].words[static_cast<std::size_t>(k)]; }
  const ::WordGroup& Group() { return Engine().TextTable().groups[1]; }
  // Builds a candidate by hand without adding it to the workspace. It points at a word in the
  // engine's text table, so it is good only as long as this RuleLine is.
  StreetNameCandidate Candidate(int k) {
    StreetNameCandidate c;
    c.word = &Word(k);
    c.start = Word(k).first;
    c.wordIndex = k;
    return c;
  }

  StreetStartEngine engine;
  DirectoryMatch match;
  std::int32_t began = -1;
};

// The record is trusted for neither its count nor its offset. A count of 6 with two codes left
// yields two characters, an offset beyond the record yields none, and 40 codes are cut to 32.
TEST(StreetNameRuleTestsTest, PackedNamesDecodeAtMostThirtyTwoCodesInReadingOrder) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> record;
    std::size_t offset;
    std::string text;
    int count;
  } cases[] = {
      {"stored last letter first", {4, 21, 9, 1, 20}, 0, "MAIN", 4},
      {"count after an offset", {9, 9, 2, 3, 2}, 2, "BC", 2},
      {"codes of 64 or more read *", {3, 64, 28, 255}, 0, "* *", 3},
      {"forty codes cut to 32", std::vector<std::uint8_t>(41, 1), 0, std::string(32, 'A'), 32},
      {"a count past the record's end", {6, 1, 2}, 0, "BA", 2},
      {"an offset past the record", {1, 1}, 5, "", 0},
  };
  // The row is copied, not referenced, because the 41-byte record is changed below: it is created
  // with 1 in each byte, and the first must become a count of 40.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    if (c.record.size() == 41) c.record[0] = 40;
    // The outputs start with leftovers so that a decoder that appended to them, or left them alone
    // for an empty name, would be caught.
    std::string out = "old";
    std::string codes = "old";
    std::int32_t count = -1;
    EXPECT_EQ(DecodePackedText(out, c.record, c.offset, codes, count, 1), c.text);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(c.count));
    // Without the reverse flag the characters keep the stored order.
    DecodePackedText(out, c.record, c.offset, codes, count, 0);
    EXPECT_EQ(out, std::string(c.text.rbegin(), c.text.rend()));
  }
}

TEST(StreetNameRuleTestsTest, TheEngineKeepsTheNameItsCodesAndTheirNumber) {
  RuleLine l("12 MAIN ST", {}, "COUNTY RD 12");
  ZIP5& e = l.Engine();
  EXPECT_EQ(e.DirectoryName().directoryNameText, "COUNTY RD 12");
  EXPECT_EQ(e.DirectoryName().directoryNameLength, 12);
  // The codes stay in stored order while the text is in reading order, so code 0 belongs to the
  // last character, 2, and code 11 to the first, C. An index into one is not an index into the
  // other.
  EXPECT_EQ(SixBitCharacterCode[e.DirectoryName().directoryNameCodes[0]], '2');
  EXPECT_EQ(SixBitCharacterCode[e.DirectoryName().directoryNameCodes[11]], 'C');
  EXPECT_TRUE(e.DirectoryName().DirectoryNameIs("COUNTY RD 12"));
  EXPECT_FALSE(e.DirectoryName().DirectoryNameIs("COUNTY RD"));
  EXPECT_TRUE(e.DirectoryName().DirectoryNameContains("Y RD"));
  EXPECT_FALSE(e.DirectoryName().DirectoryNameContains("RD 13"));
  EXPECT_TRUE(e.Street().StreetNameRules().LastNameWordIs("12"));
  EXPECT_FALSE(e.Street().StreetNameRules().LastNameWordIs("RD"));
  // A name of one word has no last word in this sense: COUNTY is not accepted even against itself,
  // because the test wants a blank before the word.
  l.SetName("COUNTY");
  EXPECT_FALSE(e.Street().StreetNameRules().LastNameWordIs("COUNTY"));
}

TEST(StreetNameRuleTestsTest, OcrPairsAndTheLastLetter) {
  // The pair test takes the letter first and the digit second, so S with 5 holds and 5 with S does
  // not. Equal characters are no pair either.
  const struct {
    char a, b;
    bool pair;
  } pairs[] = {{'S', '5', true}, {'I', '1', true}, {'l', '1', true}, {'O', '0', true}, {'B', '8', true}, {'Z', '2', true}, {'D', '0', true},
               {'5', 'S', false}, {'S', 'S', false}, {'E', '3', false}};
  for (const auto& p : pairs) EXPECT_EQ(IsOcrSubstitutionPair(p.a, p.b), p.pair) << p.a << p.b;
  // The last-letter test tries the pair both ways round: 5 in the input agrees with a name ending
  // in S, and B in the input with a name ending in 8. Equal letters answer false, so a caller that
  // also wants equality has to test it separately.
  const struct {
    const char* line;
    const char* name;
    bool agrees;
  } cases[] = {
      {"12 MAIN5", "MAINS", true},   // 5 in the input where the name ends in S
      {"12 MAINS", "MAINS", false},  // equal characters
      {"12 MAIN0", "MAIND", true},
      {"12 MAINB", "MAIN8", true},
      {"12 MAINX", "MAINS", false},
      {"12 MAIN5", "", false},
  };
  for (const auto& c : cases) {
    RuleLine l(c.line, {}, c.name);
    // Positions run from the end of the line, so a word's first position is its last letter, here
    // the 5 of MAIN5.
    EXPECT_EQ(l.Engine().Street().StreetNameRules().LastLetterAgrees(l.Word(0).first), c.agrees) << c.line << " " << c.name;
  }
}

TEST(StreetNameRuleTestsTest, CountyRoadNumbersAndTheWordOneAgainstNe) {
  // A county road is rejected only when its number can be read and differs: 1? may still be 12,
  // and the N of 12N is dropped before the comparison. The word ONE is rejected against names that
  // end in NE, such as ORNE, but not against NEW.
  const struct {
    const char* line;
    const char* name;
    bool rejected;
  } cases[] = {
      {"1 CR 12", "COUNTY RD 12", false},
      {"1 CR 15", "COUNTY RD 12", true},
      {"1 CR 1?", "COUNTY RD 12", false},  // an unreadable digit matches
      {"1 CR 12N", "COUNTY RD 12", false},  // a trailing directional letter
      {"1 CR 15N", "COUNTY RD 12", true},
      {"1 CR 15", "COUNTY HIGHWAY 12", true},
      {"1 CR 15", "C R 12", true},
      {"1 CR 15", "STATE RD 12", false},  // not a county road
      {"1 CR 15", "COUNTYRD", false},
      {"1 CR ONE", "NE", true},
      {"1 CR O?E", "NE", true},
      {"1 CR ONE", "ORNE", true},
      {"1 CR TWO", "NE", false},
      {"1 CR ONE", "NEW", false},
  };
  for (const auto& c : cases) {
    // The lexicon is not empty, as after a format analysis.
    RuleLine l(c.line, {{2, 0, 0, 98}}, c.name);
    ASSERT_EQ(l.began, 0) << c.line;
    const WordAlternative& x = l.Word(0);
    EXPECT_EQ(l.Engine().Street().StreetNameRules().IsRejectedCountyRoadOrOne(x, x.first), c.rejected)
        << c.line << " / " << c.name;
  }
}

TEST(StreetNameRuleTestsTest, RouteWordsAndWordsAroundTheName) {
  {
    // With a last argument of 0 the word has to be the number by itself, so 30 counts and US does
    // not. The name must also keep its number as a separate word, which HIGHWAY30 fails.
    RuleLine l("12 US 30", {}, "US HIGHWAY 30");
    int index = -1;
    EXPECT_TRUE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(0), index, 0));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(1), index, 0));
    l.SetName("HIGHWAY30");
    EXPECT_FALSE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(0), index, 0));
  }
  {
    // A last argument of 1 also admits a number written onto the route word, as in RT30. The
    // digits must still agree with the name: ROUTE 31 is refused.
    RuleLine l("12 RT30 X", {}, "STATE ROUTE 30");
    int index = -1;
    EXPECT_FALSE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(1), index, 0));
    EXPECT_TRUE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(1), index, 1));
    EXPECT_EQ(index, 5);
    l.SetName("STATE ROUTE 31");
    EXPECT_FALSE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(1), index, 1));
    // A word without a digit.
    EXPECT_FALSE(l.Engine().Street().StreetNameRules().CountRouteWords(l.Word(0), index, 1));
  }
  const struct {
    const char* line;
    const char* name;
    bool before;
  } before[] = {
      {"12 OLD MILL RD", "OLD MILL", true},
      {"12 NEW MILL RD", "OLD MILL", false},
      {"12 OLD MILL RD", "OLDMILL", false},
      {"OLD MILL RD", "OLD MILL", false},  // the word before is the group's last
  };
  for (const auto& c : before) {
    // The position five past MILL's start is the last letter of the word
    // before it.
    RuleLine l(c.line, {}, c.name);
    // MILL is word 1, since RD is word 0. Its letters take offsets 0 to 3 and the blank offset 4,
    // which puts the D of OLD at offset 5.
    const StreetNameCandidate k = l.Candidate(1);
    EXPECT_EQ(l.Engine().Street().StreetNameRules().WordsBeforeName(l.Word(1), l.Group(), k, 5), c.before)
        << c.line << " / " << c.name;
  }
}

// The test answers true unless it has a reason to refuse. It can refuse only where the name has
// several words and its first word and the input word are one letter each; a longer word on either
// side, or an input word that ends the group, passes unchecked.
TEST(StreetNameRuleTestsTest, AOneLetterDirectionalFirstWordMustBeReadAtItsPlace) {
  const struct {
    const char* line;
    const char* name;
    bool fits;
  } cases[] = {
      {"12 E MAIN ST", "E MAIN", true},
      {"12 N MAIN ST", "E MAIN", false},
      {"12 X MAIN ST", "E MAIN", true},    // X reads no directional
      {"12 ? MAIN ST", "E MAIN", false},   // unrecognised, and no exact reading
      {"12 N MAIN ST", "EL MAIN", true},   // the first word is longer
      {"12 N MAIN ST", "MAIN", true},      // one word
      {"12 NO MAIN ST", "E MAIN", true},   // the input word is longer
      {"N MAIN ST", "E MAIN", true},       // the input word is the group's last
  };
  for (const auto& c : cases) {
    RuleLine l(c.line, {}, c.name);
    const StreetNameCandidate k = l.Candidate(1);
    // Offset 5 is again four letters of MAIN and a blank, so it lands on the word before MAIN.
    EXPECT_EQ(l.Engine().Street().StreetNameRules().WordSpanFits(l.Word(1), l.Group(), k, 5), c.fits)
        << c.line << " / " << c.name;
  }
}

// Shows when a suffix word may stand for the name itself. AVENUE needs an A read at its start and
// a name such as ANNE or one ending in ANA; STREET needs a name ending in PT, an exact match, or a
// score below its quality, which is let through but marked weak. The rows that fail take away one
// condition each, such as the entry, its kind, its full coverage or the third word.
TEST(StreetNameRuleTestsTest, NameSpanOfASuffixWord) {
  const struct {
    const char* row;
    const char* line;
    std::vector<StartEntry> entries;
    const char* name;
    int score, maxScore;
    bool holds;
    int weak;
  } cases[] = {
      {"AVENUE read A against ANNE", "10 PARK AVE", {{0, kSuffix, 0, 1}}, "ANNE", 10, 12, true, 0},
      {"AVENUE against ANA", "10 PARK AVE", {{0, kSuffix, 0, 1}}, "SANTA ANA", 10, 12, true, 0},
      {"AVENUE against another name", "10 PARK AVE", {{0, kSuffix, 0, 1}}, "MAIN", 10, 12, false, 0},
      {"AVENUE not beginning with A", "10 PARK XVE", {{0, kSuffix, 0, 1}}, "ANNE", 10, 12, false, 0},
      {"no entries", "10 PARK AVE", {}, "ANNE", 10, 12, false, 0},
      {"a directional entry", "10 PARK AVE", {{0, kDirectional, 0, 1}}, "ANNE", 10, 12, false, 0},
      {"a partial entry", "10 PARK AVE", {{0, kSuffix, 0, 1, 4}}, "ANNE", 10, 12, false, 0},
      {"too few words", "PARK AVE", {{0, kSuffix, 0, 1}}, "ANNE", 10, 12, false, 0},
      {"STREET below its quality is weak", "10 PARK ST", {{0, kSuffix, 0, 108}}, "MAIN", -1, 12, true, 1},
      {"STREET exact", "10 PARK ST", {{0, kSuffix, 0, 108}}, "MAIN", 0, 0, true, 0},
      {"STREET ending PT", "10 PARK ST", {{0, kSuffix, 0, 108}}, "PARK PT", 10, 12, true, 0},
      {"STREET not ending PT", "10 PARK ST", {{0, kSuffix, 0, 108}}, "PARK PL", 10, 12, false, 0},
      {"another suffix", "10 PARK RD", {{0, kSuffix, 0, 98}}, "PARK PT", 10, 12, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    RuleLine l(c.line, c.entries, c.name);
    // weak is an output that is set on one path only, so it starts at 0 for each row to show that
    // the other paths leave it alone.
    int weak = 0;
    EXPECT_EQ(l.Engine().Street().StreetNameRules().CheckNameSpan(l.Word(0), 3, 0, c.score, c.maxScore, weak, 0), c.holds);
    EXPECT_EQ(weak, c.weak);
  }
}

TEST(StreetNameRuleTestsTest, QualifyingSuffixesAndTheSuffixSeenFlag) {
  // Being seen and qualifying are separate answers: RD sets the flag and does not qualify. Length
  // matters too, as COURT qualifies over seven positions and not over eight. A suffix may come
  // after a directional entry, but one in fourth place behind three other entries is neither seen
  // nor qualifying.
  const struct {
    const char* word;
    std::vector<StartEntry> entries;
    bool qualifies;
    int seen;
  } cases[] = {
      {"COURTSSS", {{0, kSuffix, 0, 18}}, false, 1},  // an eight-position COURT
      {"COURTSS", {{0, kSuffix, 0, 18}}, true, 1},    // a seven-position one
      {"WAY", {{0, kSuffix, 0, 66}}, true, 1},
      {"RD", {{0, kSuffix, 0, 98}}, false, 1},
      {"ALY", {{0, kDirectional, 0, 1}, {0, kSuffix, 0, 141}}, true, 1},
      {"ALY", {{0, 2, 0, 1}, {0, 2, 0, 1}, {0, 2, 0, 1}, {0, kSuffix, 0, 141}}, false, 0},
      {"XYZ", {}, false, 0},
  };
  for (const auto& c : cases) {
    RuleLine l(std::string("12 ") + c.word, c.entries, "MAIN");
    // The flag lives in the workspace and not in the return value, so it is cleared to show that
    // this call is what sets it.
    l.Engine().BinaryWorkspace().suffixSeen = 0;
    EXPECT_EQ(l.Engine().Street().StreetNameRules().HasQualifyingSuffix(l.Word(0)), c.qualifies) << c.word;
    EXPECT_EQ(l.Engine().BinaryWorkspace().suffixSeen, c.seen) << c.word;
  }
}

TEST(StreetNameRuleTestsTest, WordsNextToTheNameAgainstItsOtherWords) {
  // The word before the suffix is compared with the name's word in the same place: PARK fits OAK
  // PARK ST although OAK is missing from the line, while LAKE is rejected. The rejection needs a
  // blank in the name and a street suffix on the line, and a word that has a directional entry is
  // spared.
  const struct {
    const char* line;
    std::vector<StartEntry> entries;
    const char* name;
    bool rejects;
  } next[] = {
      {"12 PARK ST", {{0, kSuffix, 0, 108}}, "OAK PARK ST", false},
      {"12 LAKE ST", {{0, kSuffix, 0, 108}}, "OAK PARK ST", true},
      {"12 LAKE ST", {{0, kSuffix, 0, 108}}, "PARK ST", true},
      {"12 LAKE ST", {{0, kSuffix, 0, 108}}, "PARKST", false},
      {"12 LAKE ST", {{0, kSuffix, 0, 98}}, "OAK PARK ST", false},  // not a street suffix
      {"12 LAKE ST", {{0, kSuffix, 0, 108}, {1, kDirectional, 0, 1}}, "OAK PARK ST", false},
  };
  for (const auto& c : next) {
    RuleLine l(c.line, c.entries, c.name);
    EXPECT_EQ(l.Engine().Street().StreetNameRules().NextWordRejects(&l.Word(1), l.Word(0)), c.rejects)
        << c.line << " / " << c.name;
  }
  RuleLine l("12 WASH ST", {{0, kSuffix, 0, 108}}, "WASHINGTON ST");
  // Without a word to compare there is nothing to reject, so a null pointer answers false.
  EXPECT_EQ(l.Engine().Street().StreetNameRules().NextWordRejects(nullptr, l.Word(0)), false);
  // The flag chooses the comparison. With false the lengths decide: WASH against WASHINGTON
  // differs by six and is rejected, against WASHI by one and is not. With true the input word must
  // contain the name's first word, so WA is spared and WASHXYZ rejected.
  EXPECT_TRUE(l.Engine().Street().StreetNameRules().WordAfterRejects(l.Word(1), true));
  EXPECT_TRUE(l.Engine().Street().StreetNameRules().WordAfterRejects(l.Word(1), false));
  l.SetName("WASHI ST");
  EXPECT_FALSE(l.Engine().Street().StreetNameRules().WordAfterRejects(l.Word(1), false));  // lengths within two
  l.SetName("WASHXYZ ST");
  EXPECT_TRUE(l.Engine().Street().StreetNameRules().WordAfterRejects(l.Word(1), true));  // WASH does not hold WASHXYZ
  l.SetName("WA ST");
  EXPECT_FALSE(l.Engine().Street().StreetNameRules().WordAfterRejects(l.Word(1), true));  // WASH holds WA
  l.SetName("WASHINGTON");
  EXPECT_FALSE(l.Engine().Street().StreetNameRules().WordAfterRejects(l.Word(1), true));  // no blank
}

TEST(StreetNameRuleTestsTest, VariantsAndMarginsOfTheCurrentMatch) {
  RuleLine l("MA IN ST", {}, "MAIN");
  ZIP5& e = l.Engine();
  DirectoryMatch& m = l.match;
  // Word 1 is IN, whose first position is the letter N. The span of five positions covers MA, the
  // blank and IN, one more than the four letters of MAIN.
  const int start = l.Word(1).first;
  // The one-word variant wants flags of exactly 8 and a single point lost, 21 - 20. The
  // eight-point variant wants 28 - 20 = 8 points lost and a first position that does not read the
  // name's last letter; here N does, so the third expectation of the second row is false.
  const struct {
    int flags, score, maxScore;
    bool oneWord, eightPoint;
  } cases[] = {
      {8, 20, 21, true, false},
      {8, 20, 28, false, false},  // the first position reads the name's last letter
      {12, 20, 21, false, false},
      {8, 20, 22, false, false},
  };
  m.keyIndex = 5;
  for (const auto& c : cases) {
    m.flags = c.flags;
    m.score = c.score;
    m.idealScore = c.maxScore;
    EXPECT_EQ(e.Street().StreetNameRules().IsOneWordVariant(start, 0), c.oneWord) << c.flags << " " << c.maxScore;
    EXPECT_EQ(e.Street().StreetNameRules().IsEightPointVariant(start, 0), c.eightPoint) << c.flags << " " << c.maxScore;
  }
  // With X as the last letter the position reading N no longer agrees, and the eight-point variant
  // holds. The flags are still 8 from the last row of the loop, so a new last row with other flags
  // would change this check.
  l.SetName("MAIX");
  m.score = 20;
  m.idealScore = 28;
  EXPECT_TRUE(e.Street().StreetNameRules().IsEightPointVariant(start, 0));

  // The margin: the name's length matched, not exact, and the position d
  // does not read the name's first character.
  RuleLine s("12 MAIN ST", {}, "MAIN");
  DirectoryMatch& sm = s.match;
  sm.keyIndex = 4;
  sm.flags = 0;
  const int m3 = s.Word(1).first + 3;  // reads M
  const int m0 = s.Word(1).first;      // reads N
  EXPECT_FALSE(s.Engine().Street().StreetNameRules().ScoreMarginTest(60, 45, 4, m3));
  EXPECT_TRUE(s.Engine().Street().StreetNameRules().ScoreMarginTest(60, 45, 4, m0));
  EXPECT_FALSE(s.Engine().Street().StreetNameRules().ScoreMarginTest(40, 45, 4, m0));  // below the threshold
  EXPECT_FALSE(s.Engine().Street().StreetNameRules().ScoreMarginTest(60, 45, 3, m0));  // n below L
  sm.flags = 0x80;
  EXPECT_FALSE(s.Engine().Street().StreetNameRules().ScoreMarginTest(60, 45, 4, m0));  // exact
  sm.flags = 0;
  sm.keyIndex = 5;
  EXPECT_FALSE(s.Engine().Street().StreetNameRules().ScoreMarginTest(60, 45, 5, m0));  // L is not the name's length
}

TEST(StreetNameRuleTestsTest, SuffixWordsThatDifferAndSuffixesARecordConfirms) {
  // The length is counted from the end of the line. ST and its blank take three positions, so a
  // span of 3 holds nothing beyond the suffix word and cannot differ. The flags must include 4
  // besides 8, as the second row shows.
  const struct {
    const char* line;
    int flags, length;
    bool differs;
  } cases[] = {
      {"12 ST", 12, 5, true},
      {"12 ST", 8, 5, false},
      {"12 ST", 12, 3, false},     // the word and a blank are the whole span
      {"12 X ST", 12, 5, false},   // the next word is not the last
      {"12 RD ST", 12, 7, true},   // two further, RD read without the road class
      {"12 RD ST", 12, 8, false},
  };
  for (const auto& c : cases) {
    RuleLine l(c.line, {}, "MAIN");
    l.match.keyIndex = c.length;
    EXPECT_EQ(l.Engine().Street().StreetNameRules().SuffixWordDiffers(l.Word(0), c.flags, l.Word(0).first), c.differs)
        << c.line << " " << c.flags << " " << c.length;
  }
  // MAIN gets the same suffix entry as ST, so that the last check below fails for the word's place
  // and not for want of an entry.
  RuleLine r("12 MAIN ST", {{0, kSuffix, 0, 108}, {1, kSuffix, 0, 108}}, "MAIN ST");
  EXPECT_FALSE(r.Engine().Street().StreetNameRules().RecordConfirmsSuffix(r.Word(0), 108));  // the name ends with ST
  r.SetName("MAIN STREET");
  EXPECT_TRUE(r.Engine().Street().StreetNameRules().RecordConfirmsSuffix(r.Word(0), 108));
  EXPECT_FALSE(r.Engine().Street().StreetNameRules().RecordConfirmsSuffix(r.Word(0), 98));
  EXPECT_FALSE(r.Engine().Street().StreetNameRules().RecordConfirmsSuffix(r.Word(1), 108));  // not word 0
}

// The weak rows start from one accepted case and change a single value each. The second half walks
// one line through the conditions of strong evidence, changing the engine's state step by step, so
// its checks depend on their order.
TEST(StreetNameRuleTestsTest, WeakMatchesAndStrongEvidence) {
  const struct {
    const char* row;
    const char* name;
    int length, flags, zip;
    bool accepted;
  } weak[] = {
      {"the first word before", "OLD COUNTRY ROAD", 11, 0, 15201, true},
      {"a short match", "OLD COUNTRY ROAD", 10, 0, 15201, false},
      {"a dropped word", "OLD COUNTRY ROAD", 11, 4, 15201, false},
      {"another ZIP Code", "OLD COUNTRY ROAD", 11, 0, 15203, false},
      {"the last word is the route word", "OLD COUNTRY RD", 11, 0, 15201, false},
      {"a last word II", "OLD COUNTRY II", 11, 0, 15201, false},
      {"a long last word", "OLD C ROADWAY", 11, 0, 15201, false},
      {"another first word", "NEW COUNTRY ROAD", 11, 0, 15201, false},
  };
  for (const auto& c : weak) {
    SCOPED_TRACE(c.row);
    // From the end of the line, RD and its blank take 3 positions, COUNTRY 7 and the next blank 1,
    // which makes 11. A match of length 10 stops before that blank and does not reach the word
    // OLD.
    RuleLine l("12 OLD COUNTRY RD", {}, c.name);
    l.Engine().Afbuf().zip_present = 1;
    l.Engine().Afbuf().zip = 15201;
    const StreetNameCandidate k = l.Candidate(0);
    EXPECT_EQ(l.Engine().Street().StreetNameRules().AcceptWeakMatch(l.Word(0), c.length, c.flags, c.zip, k), c.accepted);
  }
  // The margin test holds when the span's first letter (M) does not read
  // the name's first character.
  RuleLine s("12 MAIN ST", {}, "RAIN");
  ZIP5& e = s.Engine();
  e.Afbuf().zip_present = 1;
  s.match.keyIndex = 4;
  const WordAlternative& q = s.Word(1);
  EXPECT_FALSE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15201, 0, 4, q.first, 60, 45));
  EXPECT_TRUE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15201, 0, 4, q.first, 40, 45));  // below the threshold
  EXPECT_FALSE(e.Street().StreetNameRules().StrongEvidence(q, false, 15201, 15201, 0, 4, q.first, 40, 45));  // no change
  EXPECT_FALSE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15201, 4, 4, q.first, 40, 45));   // a dropped word
  EXPECT_TRUE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15203, 0, 4, q.first, 40, 45));
  // This mark stays set for the rest of the test. The later checks can still hold because they
  // compare a ZIP Code with itself, and the mark matters only where the two differ.
  e.StreetWorkspace().severalZips = 1;
  EXPECT_FALSE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15203, 0, 4, q.first, 40, 45));
  e.Afbuf().zip_present = 0;
  EXPECT_FALSE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15201, 0, 4, q.first, 40, 45));
  e.Afbuf().zip_present = 1;
  s.SetName("MAIN");
  EXPECT_TRUE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15201, 0, 4, q.first, 60, 45));
  s.SetName("RAIN");
  // The name and scores are those of the first check, which was false. A parenthesis seen in the
  // group is the one thing changed, and it is enough to turn the answer.
  e.TextTable().groups[1].parenthesisSeen = 1;
  EXPECT_TRUE(e.Street().StreetNameRules().StrongEvidence(q, true, 15201, 15201, 0, 4, q.first, 60, 45));
}

TEST(StreetNameRuleTestsTest, PuertoRicoCalleNames) {
  const struct {
    const char* name;
    bool rejects;
  } cases[] = {
      {"CALLE SOL ESTE", true},
      {"CALLE LUNA ESTE", false},
      {"CALLE SOL", false},  // no blank after the word
      {"AVE SOL ESTE", false},
  };
  for (const auto& c : cases) {
    // B is word 0, so word 1 is the number 12 and LUNA stands just before it. The name's second
    // word is held against LUNA: SOL is rejected, LUNA is not.
    RuleLine l("CALLE LUNA 12 B", {}, c.name);
    l.Engine().Afbuf().puerto_rico = 1;
    EXPECT_EQ(l.Engine().Street().StreetNameRules().AreaWordRejects(l.Word(1)), c.rejects) << c.name;
    // Outside Puerto Rico the rule has to stay silent, even for the name that was rejected a
    // moment before on the same line.
    l.Engine().Afbuf().puerto_rico = 0;
    EXPECT_FALSE(l.Engine().Street().StreetNameRules().AreaWordRejects(l.Word(1))) << c.name;
  }
}

TEST(StreetNameRuleTestsTest, StreetWordsAreClassifiedByTheirNeighbours) {
  // The result is 0 when the words say nothing against the name, 1 for a qualifying suffix beside
  // a one-letter word, and 2 when the letter after the suffix is a directional. A match longer
  // than CT also covers what follows it and gives 0. For the letter N before X the name decides:
  // CT E leaves N unexplained and gives 1, CT N accounts for it and gives 0.
  const struct {
    const char* row;
    const char* line;
    std::vector<StartEntry> entries;
    const char* name;
    int word, length;
    int result;
  } cases[] = {
      {"a suffix before a one-letter word", "12 OAK CT A", {{1, kSuffix, 0, 18}}, "OAK CT", 1, 2, 1},
      {"the letter a directional", "12 OAK CT E", {{1, kSuffix, 0, 18}, {0, kDirectional, 0, 3}}, "OAK CT", 1, 2, 2},
      {"a suffix that does not qualify", "12 OAK RD A", {{1, kSuffix, 0, 98}}, "OAK RD", 1, 2, 0},
      {"a match longer than the word", "12 OAK CT A", {{1, kSuffix, 0, 18}}, "OAK CT", 1, 3, 0},
      {"a number after an alley", "12 ALY E", {{1, kSuffix, 0, 141}, {0, kDirectional, 0, 3}}, "ALY", 1, 3, 0},
      {"a one-letter word before a suffix", "12 CT N X", {{2, kSuffix, 0, 18}, {1, kDirectional, 0, 1}}, "CT E", 1,
       3, 1},
      {"the letter reads the name's last", "12 CT N X", {{2, kSuffix, 0, 18}, {1, kDirectional, 0, 1}}, "CT N", 1, 3,
       0},
      {"a suffix that does not qualify", "12 CT N X", {{2, kSuffix, 0, 98}, {1, kDirectional, 0, 1}}, "CT E", 1, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    RuleLine l(c.line, c.entries, c.name);
    // The same index picks the candidate and the word passed beside it, since the classification
    // looks at the neighbours of that word.
    const StreetNameCandidate k = l.Candidate(c.word);
    EXPECT_EQ(l.Engine().Street().StreetNameRules().ClassifyStreetWords(k, l.Word(c.word), c.length), c.result);
  }
}

}  // namespace
