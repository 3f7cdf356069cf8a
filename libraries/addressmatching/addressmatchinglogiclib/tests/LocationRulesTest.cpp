// The location rules: the rejection rules of the three matching-logic levels
// and the acceptance of a location, judged on hand-built location matches
// against parses of the real parser and a last line the tests set.

#include <gtest/gtest.h>

#include <string>

#include "CandidateFixtures.h"
#include "ForwardingParser.h"
#include "matchinglogic/LocationRules.h"
#include "parsing/SemanticStringTable.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::CleanMatch;
using candidate_fixtures::FakeLastLine;
using candidate_fixtures::ParsedFixture;

// The component a hand-built match gets wrong.
enum class Off { None, Predir, Postdir, Suffix, PredirAndPostdir, PredirOnlyInData, All };

// Starts from a clean match of the given grade and spoils one part of it. The two ZIP flags are
// independent, so a test can ask for an equal ZIP outside the city or for a city ZIP that differs
// from the input.
ML::CLocationMatch RulesMatch(int grade, Off off, bool zipEqual = true, bool zipInCity = true) {
  ML::CLocationMatch m = CleanMatch(grade);
  switch (off) {
    case Off::None:
      break;
    case Off::Predir:
      m.PredirMatched = 0;
      break;
    case Off::Postdir:
      m.PostdirMatched = 0;
      break;
    case Off::Suffix:
      m.SuffixMatched = 0;
      break;
    case Off::PredirAndPostdir:
      m.PredirMatched = m.PostdirMatched = 0;
      break;
    // The second flag makes this a missing component: it counts as 1 mismatch but 0 conflicts,
    // unlike Off::Predir, which counts as 1 of each.
    case Off::PredirOnlyInData:
      m.PredirMatched = 0;
      m.PredirOnlyInData = 1;
      break;
    case Off::All:
      m.PredirMatched = m.PostdirMatched = m.SuffixMatched = 0;
      break;
  }
  m.ZipMatchesInput = zipEqual ? 1 : 0;
  m.ZipInInputCity = zipInCity ? 1 : 0;
  return m;
}

// Fills the two distances the name rules read: the text distance holds both name lengths and the
// edits between them, the code distance the number of differing words. It changes the match alone,
// so a test that needs the same figures on the street entry must copy the score afterwards.
void SetNameDistances(ML::CLocationMatch& m, int inputLength, int dataLength, int distance, int differingWords) {
  m.Score.textDistance.firstLength = inputLength;
  m.Score.textDistance.secondLength = dataLength;
  m.Score.textDistance.distance = distance;
  m.Score.codeDistance.distance = differingWords;
}

class LocationRulesTest : public ParsedFixture {
 protected:
  void SetUp() override {
    ParsedFixture::SetUp();
    // Gives the street entry one key, so that the rules judge a street with an id and not an empty
    // entry.
    street.StreetKeys.AddId(5001);
  }

  // Builds new rules on each call, so changes a test has just made to lastLine or street take
  // effect. A rules object kept across such a change should not be relied on to see it.
  ML::CLocationRules Rules(const ML::CParsedAddressInterface& parser, int level) {
    return ML::CLocationRules(parser, lastLine, street, level, AddressMatching::Parsing::GetSemanticStringTable());
  }

  FakeLastLine lastLine;
  ML::CStreetStackEntry street;
  // Shared by the rows of a test, so a field set for one row stays set for the next unless the
  // loop assigns it again.
  DF::CLocationMinusData location;
};

// The level 1 rules weigh the edits in a name against its length, its other mismatches and the
// ZIP. The rows come in near pairs, so that one changed value flips the result.
TEST_F(LocationRulesTest, Level1NameLengthRules) {
  const auto& parser = Parse("123 MAIN ST");
  ASSERT_FALSE(parser.GetMark6());
  struct Row {
    const char* what;
    int inputLength, dataLength, distance, differingWords;
    Off off;
    bool zipEqual;
    bool rejected;
  };
  // One predirectional mismatch with one edit in another ZIP is rejected for lengths 4 and 4 but
  // kept for 4 and 5. With equal lengths the input ZIP also saves it, while a second mismatch
  // rejects it in either case. Six letters with two edits are rejected though every component
  // agrees.
  const Row rows[] = {
      {"short name, one edit, a differing word, suffix conflict", 5, 5, 1, 1, Off::Suffix, true, true},
      {"the same with the suffix equal", 5, 5, 1, 1, Off::None, true, false},
      {"six letters two edits apart", 6, 6, 2, 0, Off::None, true, true},
      {"seven letters with a suffix conflict", 7, 7, 1, 1, Off::Suffix, false, false},
      {"no edit at all", 4, 4, 0, 0, Off::Suffix, true, false},
      {"lengths one apart, one mismatch, other ZIP", 4, 5, 1, 0, Off::Predir, false, false},
      {"lengths one apart, two mismatches", 4, 5, 1, 0, Off::PredirAndPostdir, true, true},
      {"suffix conflict in another ZIP Code", 4, 4, 1, 0, Off::Suffix, false, true},
      {"one mismatch in the input ZIP Code", 4, 4, 1, 0, Off::Predir, true, false},
      {"one mismatch in another ZIP Code", 4, 4, 1, 0, Off::Predir, false, true},
      {"two mismatches in the input ZIP Code", 4, 4, 1, 0, Off::PredirAndPostdir, true, true},
  };
  for (const Row& r : rows) {
    ML::CLocationMatch m = RulesMatch(2, r.off, r.zipEqual);
    SetNameDistances(m, r.inputLength, r.dataLength, r.distance, r.differingWords);
    // The rules also read the grade of the street entry, so it must carry the score of the match
    // here; the checks after the loop change that grade separately.
    street.Score = m.Score;
    EXPECT_EQ(Rules(parser, 1).IsRejectedAtLevel(m), r.rejected) << r.what;
    // The same matches pass at levels 0, 2 and 7, which shows that these name rules belong to
    // level 1 and are not cumulative with higher levels.
    EXPECT_FALSE(Rules(parser, 0).IsRejectedAtLevel(m)) << r.what;
    EXPECT_FALSE(Rules(parser, 2).IsRejectedAtLevel(m)) << r.what;
    EXPECT_FALSE(Rules(parser, 7).IsRejectedAtLevel(m)) << r.what;
  }
  // A street of grade 3, or a Puerto Rican last line, keeps the location.
  ML::CLocationMatch m = RulesMatch(2, Off::Suffix);
  // These are the figures of the first row, which is rejected, so a kept location below can come
  // only from the one value changed before each check.
  SetNameDistances(m, 5, 5, 1, 1);
  street.Score = m.Score;
  street.Score.kind = 3;
  EXPECT_FALSE(Rules(parser, 1).IsRejectedAtLevel(m));
  // Restores the rejecting grade first; otherwise the street of grade 3 would keep the location
  // and the Puerto Rican case would prove nothing.
  street.Score.kind = 2;
  lastLine.puertoRico = true;
  EXPECT_FALSE(Rules(parser, 1).IsRejectedAtLevel(m));
}

// Compares two answers for each match: the level 2 rules alone and the wider location rejection.
// They differ for a walk with one mismatch in the input ZIP, which the level 2 rules let through
// and IsRejectedLocation still refuses.
TEST_F(LocationRulesTest, Level2RulesOnDroppedWordsWalksAndWordCounts) {
  const auto& parser = Parse("123 MAIN ST");
  enum Flag { None, DroppedLast, DroppedSecondToLast, Walk, OneEdit };
  struct Row {
    const char* what;
    Flag flag;
    int matchedWords, extraWords;
    Off off;
    bool zipEqual;
    bool rejectedByLevel2, rejectedLocation;
  };
  // A dropped word passes with three matched words; with two it fails in another ZIP or on a
  // differing predirectional, but passes in the input ZIP when just the suffix differs. Walks and
  // single edits allow one mismatch at level 2 only in the input ZIP. Two extra words on two
  // matched words are too many, one is not.
  const Row rows[] = {
      {"dropped word, three words, clean", DroppedLast, 3, 0, Off::None, true, false, false},
      {"dropped word, two words, other ZIP", DroppedLast, 2, 0, Off::None, false, true, true},
      {"dropped word, two words, suffix only differs", DroppedSecondToLast, 2, 0, Off::Suffix, true, false, false},
      {"dropped word, two words, predirectional differs", DroppedLast, 2, 0, Off::Predir, true, true, true},
      {"walk, clean", Walk, 1, 0, Off::None, false, false, false},
      {"walk, one mismatch in the input ZIP", Walk, 1, 0, Off::Predir, true, false, true},
      {"walk, one mismatch in another ZIP", Walk, 1, 0, Off::Predir, false, true, true},
      {"walk, two mismatches", Walk, 1, 0, Off::PredirAndPostdir, true, true, true},
      {"one edit, clean", OneEdit, 1, 0, Off::None, false, false, false},
      {"one edit, one mismatch in the input ZIP", OneEdit, 1, 0, Off::Suffix, true, false, false},
      {"one edit, one mismatch in another ZIP", OneEdit, 1, 0, Off::Suffix, false, true, true},
      {"one edit, two mismatches", OneEdit, 1, 0, Off::PredirAndPostdir, true, true, true},
      {"two extra words on two matched words", None, 2, 2, Off::None, true, true, true},
      {"one extra word on two matched words", None, 2, 1, Off::None, true, false, false},
  };
  for (const Row& r : rows) {
    ML::CLocationMatch m = RulesMatch(5, r.off, r.zipEqual);
    m.Score.wordCount = r.matchedWords;
    m.Score.wordCountDifference = r.extraWords;
    // Each row carries a single flag value, so at most one of these four score fields is set and
    // the result can be put down to it.
    m.Score.droppedLastWord = r.flag == DroppedLast;
    m.Score.droppedWord = r.flag == DroppedSecondToLast;
    m.Score.walkFlag = r.flag == Walk;
    m.Score.oneEditFlag = r.flag == OneEdit;
    // The level 2 rules are called directly and reject although the object is built with level 0,
    // so this method does not depend on the level given.
    const ML::CLocationRules rules = Rules(parser, 0);
    EXPECT_EQ(rules.IsRejectedByLevel2Rules(m), r.rejectedByLevel2) << r.what;
    EXPECT_EQ(rules.IsRejectedLocation(m), r.rejectedLocation) << r.what;
  }
  // A dropped word never passes on a Puerto Rican last line.
  ML::CLocationMatch m = RulesMatch(5, Off::None);
  // Same as the first row, three words and clean, which passes on an ordinary last line.
  m.Score.wordCount = 3;
  m.Score.droppedLastWord = 1;
  lastLine.puertoRico = true;
  EXPECT_TRUE(Rules(parser, 0).IsRejectedByLevel2Rules(m));
}

// Covers two separate rules: grade 3 names with a suffix conflict, and grade 2 names whose suffix
// stands only in the data.
TEST_F(LocationRulesTest, Level2RulesOnLowGrades) {
  const auto& withSuffix = Parse("123 MAIN ST");
  struct Row {
    const char* what;
    int matchedWords, shorterLength, distance, differingWords;
    Off off;
    bool zipEqual;
    bool rejected;
  };
  // Grade 3 with a suffix conflict: one word two edits or two words three
  // edits from the data are another street, in the input ZIP Code too.
  const Row conflicts[] = {
      {"one word two edits apart, suffix conflict, other ZIP", 1, 8, 2, 0, Off::Suffix, false, true},
      {"one word one edit apart, suffix conflict, other ZIP", 1, 8, 1, 0, Off::Suffix, false, false},
      {"two words three edits apart", 2, 8, 3, 0, Off::Suffix, false, true},
      {"two words two edits apart", 2, 8, 2, 0, Off::Suffix, false, false},
      {"one word two edits apart in the input ZIP Code", 1, 8, 2, 0, Off::Suffix, true, true},
      {"two words three edits apart in the input ZIP Code", 2, 12, 3, 2, Off::Suffix, true, true},
      {"two words two edits apart in the input ZIP Code", 2, 12, 2, 1, Off::Suffix, true, false},
      {"one word one edit apart in the input ZIP Code", 1, 8, 1, 0, Off::Suffix, true, false},
      {"two words three edits apart, suffix equal, input ZIP Code", 2, 12, 3, 2, Off::None, true, false},
  };
  // For one word the limit lies between 1 and 2 edits, for two words between 2 and 3, and an equal
  // ZIP does not move it. The last row has the same 3 edits with an equal suffix and is kept, so
  // the conflict is what triggers the rule.
  for (const Row& r : conflicts) {
    ML::CLocationMatch m = RulesMatch(3, r.off, r.zipEqual);
    m.Score.wordCount = r.matchedWords;
    SetNameDistances(m, r.shorterLength, r.shorterLength, r.distance, r.differingWords);
    EXPECT_EQ(Rules(withSuffix, 0).IsRejectedByLevel2Rules(m), r.rejected) << r.what;
  }

  // Grade 2 with the suffix only in the data: the name must be long enough
  // for its edits.
  const auto& plain = Parse("123 MAIN");
  // The rows below mark the suffix as missing in the input, so the parse must really have none for
  // the match and the parser to agree.
  ASSERT_EQ(plain.GetSuffixId(), -1);
  // With two edits and a differing word, seven letters are too short and nine are enough. Without
  // a differing word seven letters are enough and four are not. A single edit passes even on three
  // letters.
  const Row missing[] = {
      {"one word, two edits, seven letters, a differing word", 1, 7, 2, 1, Off::None, false, true},
      {"one word, two edits, nine letters", 1, 9, 2, 1, Off::None, false, false},
      {"one word, two edits, seven letters, no differing word", 1, 7, 2, 0, Off::None, false, false},
      {"one word, two edits, four letters", 1, 4, 2, 0, Off::None, false, true},
      {"one word, one edit", 1, 3, 1, 1, Off::None, false, false},
  };
  for (const Row& r : missing) {
    ML::CLocationMatch m = RulesMatch(2, r.off, r.zipEqual);
    // Off::None leaves the suffix matched, so it is cleared here; together with the two flags this
    // makes one missing component and no conflict.
    m.SuffixMatched = 0;
    m.SuffixAdded = m.SuffixMissingInInput = 1;
    m.Score.wordCount = r.matchedWords;
    SetNameDistances(m, r.shorterLength, r.shorterLength, r.distance, r.differingWords);
    EXPECT_EQ(Rules(plain, 0).IsRejectedByLevel2Rules(m), r.rejected) << r.what;
  }
}

TEST_F(LocationRulesTest, APOBoxLineRefusesLocationsOutsideTheInputCity) {
  const auto& parser = Parse("PO BOX 123");
  // This local string hides the street entry of the fixture inside the test, but Rules still
  // passes the member.
  std::string street;
  parser.GetStreetText(street);
  ASSERT_EQ(street, "PO BOX");
  // The rejection needs both ZIP flags clear. Either one alone, a ZIP in the city or one equal to
  // the input, keeps the location, as the next two checks show.
  EXPECT_TRUE(Rules(parser, 0).IsRejectedByLevel2Rules(RulesMatch(5, Off::None, false, false)));
  EXPECT_FALSE(Rules(parser, 0).IsRejectedByLevel2Rules(RulesMatch(5, Off::None, false, true)));
  EXPECT_FALSE(Rules(parser, 0).IsRejectedByLevel2Rules(RulesMatch(5, Off::None, true, false)));
}

// A reading as the parser gives it, but ranked as one built from split
// letter/digit runs or moved number words (street flag A clear).
class LocationRulesUnderivedReading final : public component_fixtures::ForwardingParser {
 public:
  using ForwardingParser::ForwardingParser;
  // This is the one answer the wrapper changes, so any difference between the two readings comes
  // from it.
  bool IsDerivedCandidate() const override { return false; }
};

TEST_F(LocationRulesTest, ConflictThresholds) {
  auto& parser = Parse("123 MAIN ST");
  // The plain reading must have flag A set; otherwise both result columns would test the same
  // threshold.
  ASSERT_TRUE(parser.IsDerivedCandidate());
  ASSERT_FALSE(parser.GetMark7());
  // Wraps the same parser instead of parsing again, so both columns judge one and the same
  // address.
  LocationRulesUnderivedReading underived(parser);
  struct Row {
    const char* what;
    int streetGrade, matchGrade;
    Off off;
    bool suffixEquivalent;
    bool acceptedAsWritten, acceptedUnderived;
  };
  // A location passes while its conflicts stay strictly below the limit. At grade 3 two conflicts
  // fail against 2.0; an equivalent suffix raises the limit to 2.5 and 2 passes, but flag A clear
  // brings it back to 2.0 and 2 fails. At grade 4 three conflicts fail against 3.0, pass against
  // 3.5 and fail again against 3.0.
  const Row rows[] = {
      // Street of grade 3 or more: 2.0 for a match below grade 4, 3.0 from
      // grade 4, half a conflict less on a reading with flag A clear, half a
      // conflict more for an equivalent suffix.
      {"grade 3, one conflict", 3, 3, Off::Predir, false, true, true},
      {"grade 3, two conflicts", 3, 3, Off::PredirAndPostdir, false, false, false},
      {"grade 3, two conflicts, suffix equivalent (2.5 or 2.0)", 3, 3, Off::Predir, true, true, false},
      {"grade 4, two conflicts", 3, 4, Off::PredirAndPostdir, false, true, true},
      {"grade 4, three conflicts", 3, 4, Off::All, false, false, false},
      {"grade 4, three conflicts, suffix equivalent (3.5 or 3.0)", 3, 4, Off::PredirAndPostdir, true, true, false},
      {"a component only in the data is no conflict", 3, 3, Off::PredirOnlyInData, false, true, true},
      // Street below grade 3: at most one mismatch, whatever the reading.
      {"low street, one mismatch", 2, 4, Off::Predir, false, true, true},
      {"low street, one component only in the data", 2, 4, Off::PredirOnlyInData, false, true, true},
      {"low street, two mismatches", 2, 4, Off::PredirAndPostdir, false, false, false},
  };
  for (const Row& r : rows) {
    street.Score.kind = r.streetGrade;
    ML::CLocationMatch m = RulesMatch(r.matchGrade, r.off);
    // The equivalent suffix is still unmatched and counts as a conflict itself. Off::Predir with
    // it therefore makes two conflicts, and Off::PredirAndPostdir makes three.
    if (r.suffixEquivalent) {
      m.SuffixMatched = 0;
      m.SuffixEquivalent = 1;
    }
    EXPECT_EQ(Rules(parser, 0).AcceptsLocation(location, m), r.acceptedAsWritten) << r.what;
    EXPECT_EQ(Rules(underived, 0).AcceptsLocation(location, m), r.acceptedUnderived)
        << r.what << " (flag A clear)";
  }
}

// The street has grade 5 throughout, so refusals come from the kind of the location and its ZIP
// and not from the rule for low streets.
TEST_F(LocationRulesTest, LastLineAliasAndZipRules) {
  const auto& parser = Parse("123 MAIN ST");
  street.Score.kind = 5;
  struct Row {
    const char* what;
    std::int32_t kind;
    bool uniqueLocation;
    Off off;
    bool zipEqual, zipInCity;
    bool accepted;
  };
  // A base location with one mismatch needs its ZIP in the city, while a clean one passes outside
  // it. Kind 3 refuses two mismatches and also a clean match outside the city. Kind 2 is not
  // content with a ZIP in the city when it differs from the input, and it tolerates a differing
  // suffix but no differing directional.
  const Row rows[] = {
      {"base, clean, input ZIP", 0, false, Off::None, true, true, true},
      {"base, clean, ZIP outside the city", 0, false, Off::None, false, false, true},
      {"base, one mismatch, ZIP outside the city", 0, false, Off::Predir, false, false, false},
      {"base, one mismatch, ZIP in the city", 0, false, Off::Predir, false, true, true},
      {"alias, one mismatch", 3, false, Off::Predir, true, true, true},
      {"alias, two mismatches", 3, false, Off::PredirAndPostdir, true, true, false},
      {"alias, ZIP outside the city", 3, false, Off::None, false, false, false},
      {"kind 2, ZIP only in the city", 2, false, Off::None, false, true, false},
      {"kind 2, the suffix differs", 2, false, Off::Suffix, true, true, true},
      {"kind 2, a directional differs", 2, false, Off::Predir, true, true, false},
  };
  for (const Row& r : rows) {
    // The kind is held by both the location and the match, and the two must agree as they would
    // describe one record.
    location.locationType = r.kind;
    ML::CLocationMatch m = RulesMatch(5, r.off, r.zipEqual, r.zipInCity);
    m.AliasKind = r.kind;
    EXPECT_EQ(Rules(parser, 0).AcceptsLocation(location, m), r.accepted) << r.what;
    // AcceptsLocation can write to the match it judges, so a plain acceptance or refusal must also
    // leave this flag clear.
    EXPECT_FALSE(m.AcceptedByLastLineRule) << r.what;
  }
}

TEST_F(LocationRulesTest, UniqueZipCodesAndUniqueLocations) {
  const auto& parser = Parse("123 MAIN ST");
  street.Score.kind = 5;
  // A unique ZIP Code of the input city takes only clean locations that are
  // not unique themselves, and says so.
  lastLine.uniqueZip = true;
  ML::CLocationMatch clean = RulesMatch(5, Off::None);
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, clean));
  EXPECT_TRUE(clean.AcceptedByLastLineRule);
  // The predirectional mismatch alone would pass on an ordinary last line with this ZIP; the
  // unique ZIP is what makes it fail.
  ML::CLocationMatch oneOff = RulesMatch(5, Off::Predir);
  EXPECT_FALSE(Rules(parser, 0).AcceptsLocation(location, oneOff));

  // A unique location needs the input ZIP Code in the city, or without a
  // city the input state.
  lastLine.uniqueZip = false;
  // highBit marks the location as unique. The unique ZIP flag was cleared just before, so that
  // rule can't decide the checks that follow.
  location.highBit = 1;
  ML::CLocationMatch m = RulesMatch(5, Off::None);
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, m));
  // From here each setting adds to the ones before, so the order matters. The match keeps its ZIP
  // flags set while the ZIP of the last line changes, so the refusal comes from the last line and
  // not from the match.
  lastLine.zip = 99999;
  EXPECT_FALSE(Rules(parser, 0).AcceptsLocation(location, m));
  // With no city to check against, the ZIP no longer counts and the state decides instead.
  lastLine.cityEmpty = true;
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, m));
  // Another state is now the only obstacle, and the location is refused although the city is still
  // empty.
  lastLine.parsedStateId = 101;
  EXPECT_FALSE(Rules(parser, 0).AcceptsLocation(location, m));
  // With neither city nor state given there is nothing left to contradict the location, so it is
  // accepted.
  lastLine.stateEmpty = true;
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, m));
  // The same match has been accepted several times by now, and none of those acceptances sets the
  // flag, unlike the one for a unique ZIP.
  EXPECT_FALSE(m.AcceptedByLastLineRule);
}

// When the input ZIP lies outside the finance area of the city, a location found only through that
// ZIP must be clean, while one in the city may still have a mismatch.
TEST_F(LocationRulesTest, ZipOutsideTheCityFinanceArea) {
  const auto& parser = Parse("123 MAIN ST");
  street.Score.kind = 5;
  lastLine.financeMismatch = true;
  ML::CLocationMatch clean = RulesMatch(5, Off::None, true, false);
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, clean));
  ML::CLocationMatch oneOff = RulesMatch(5, Off::Predir, true, false);
  EXPECT_FALSE(Rules(parser, 0).AcceptsLocation(location, oneOff));
  // The reverse case: the ZIP differs from the input but lies in the city, and one mismatch is
  // tolerated despite the finance flag.
  ML::CLocationMatch inCity = RulesMatch(5, Off::Predir, false, true);
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, inCity));
  lastLine.financeMismatch = false;
  // The match refused above passes once the flag is cleared, so an equal ZIP is normally enough
  // for one mismatch even outside the city.
  EXPECT_TRUE(Rules(parser, 0).AcceptsLocation(location, oneOff));
}

}  // namespace
