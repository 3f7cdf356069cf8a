/*
 * Resolves parsed last lines (city, state and ZIP Code) against a small city-state file and checks
 * what the result object reports. The fixture writes the sample file, opens it, and offers a
 * helper that makes the parsed parts; each test passes these to ResolveFromParsed with a scorer
 * that is asked about candidates when the name itself is not found. One result object is often
 * resolved several times in a test, and each resolution replaces the answers of the one before.
 * The scorer, in contrast, keeps its table and its call count between resolutions.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "AddressCasSample.h"
#include "LastLineTestParts.h"
#include "datafiles/LastLineInfo.h"

namespace {

using AddressMatching::DataFiles::CCityStateFileInterface;
using AddressMatching::DataFiles::CLastLineInfo;
using AddressMatching::DataFiles::CLastLineNameEntries;
using AddressMatching::DataFiles::CNormStringKey;
using AddressMatching::DataFiles::CNormStringKeyList;
using AddressMatching::DataFiles::ICityNameScorer;
using AddressMatching::DataFiles::ILastLineParts;
using AddressMatching::DataTypes::CPhoneticKey;
using AddressMatching::DataTypes::CStreetMatchScore;
using lastlinetest::TestParts;

// Scores a candidate by the id of its first word.
class TestScorer : public ICityNameScorer {
 public:
  // Leaves the score as it came in when the candidate's first word is not in the table, so a test
  // gives a kind to just the cities that should win. The call is counted either way.
  void ScoreCityName(const CNormStringKeyList& candidate, const ILastLineParts& parts,
                     CStreetMatchScore& score) override {
    ++calls;
    lastCity = parts.GetGroupText(ILastLineParts::City);
    const auto it = kinds.find(candidate.GetAt(0).GetId());
    if (it != kinds.end()) score.kind = it->second;
  }
  std::map<std::int32_t, int> kinds;
  int calls = 0;
  std::string lastCity;
};

class LastLineInfoTest : public ::testing::Test {
 protected:
  // The file is written in the initializer list and opened in the body, after every member exists.
  // The check does not abort, because fatal gtest assertions cannot be used in a constructor.
  LastLineInfoTest() : file(Sample()) {
    const auto error = cityState.Open(file.Location());
    EXPECT_FALSE(error.IsError()) << error.message;
  }

  // Adds ZIP Codes 901, 802 and 803 to the shared sample, in states 2066, 166 and 1313, for the
  // state tests below. 803 is the one with a record flag set.
  static testkit::AddressCas Sample() {
    testkit::AddressCas cas = sample::MakeSample();
    cas.zipCodes.push_back({901, 0, 0, 0, false, false, 2066, -1});
    cas.zipCodes.push_back({802, 0, 0, 0, false, false, 166, -1});
    cas.zipCodes.push_back({803, 0, 0, 0, true, false, 1313, -1});
    return cas;
  }

  // Makes the parts as a parser would hand them over. The word ids come from the written file,
  // with form 255 for none, and the ZIP Code is its own key id. Tests for misspelled names replace
  // the city keys afterwards.
  TestParts Parts(const char* city, std::int32_t state, std::int32_t zip, const char* stateText = "ST") const {
    TestParts p;
    p.texts[ILastLineParts::City] = city;
    p.texts[ILastLineParts::State] = stateText;
    for (const std::int32_t id : file.written.WordIds(city)) p.cityKeys.Add({id, 255});
    p.stateId = state;
    p.zipText = std::to_string(zip);
    p.zipKey = CNormStringKey(zip, 255);
    p.zipValue = zip;
    return p;
  }

  // Declared before the reader so that it is created first and destroyed last; the reader has the
  // file open for the whole test.
  sample::WrittenFile file;
  CCityStateFileInterface cityState;
  TestScorer scorer;
  CLastLineInfo info;
};

TEST_F(LastLineInfoTest, ACityOfTheParsedStateIsFoundByName) {
  info.ResolveFromParsed(Parts("SPRINGFIELD", sample::kState, 12345), &cityState, &scorer);
  EXPECT_EQ(info.GetCityText(), "SPRINGFIELD");
  EXPECT_EQ(info.GetParsedStateId(), sample::kState);
  EXPECT_TRUE(info.HasLocationFlag());
  EXPECT_EQ(info.GetStateId(), sample::kState);
  EXPECT_EQ(info.GetZipFinanceKey().position, 10);
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_EQ(info.GetKeyId(), 0);
  // Kind 5 is the exact match, where ids and forms agree.
  EXPECT_EQ(info.GetBestScoreKind(), 5);
  EXPECT_TRUE(info.HasZipInKeySet());
  EXPECT_TRUE(info.ContainsMarkedZip(12345));
  EXPECT_FALSE(info.HasSingleZip());
  EXPECT_EQ(info.GetSingleZip(), 0);
  EXPECT_FALSE(info.HasFinanceMismatch());
  EXPECT_FALSE(info.IsStateMismatch());
  EXPECT_FALSE(info.HasOwnStateMatch());
  EXPECT_EQ(scorer.calls, 0);  // the exact name needs no scoring

  // Keys equal by id with other forms score kind 4.
  TestParts forms = Parts("SPRINGFIELD", sample::kState, 12345);
  forms.cityKeys = CNormStringKeyList();
  // Form 2 instead of 255 leaves the id equal, which lowers the match to kind 4. The scorer's
  // table is empty, so the 4 cannot come from there.
  forms.cityKeys.Add({file.Id("SPRINGFIELD"), 2});
  info.ResolveFromParsed(forms, &cityState, &scorer);
  EXPECT_EQ(info.GetBestScoreKind(), 4);
  EXPECT_EQ(info.GetKeyId(), 0);
}

TEST_F(LastLineInfoTest, AnUnknownNameIsScoredAmongTheCitiesOfItsLetter) {
  scorer.kinds[file.Id("SPRINGFIELD")] = 3;
  TestParts parts = Parts("SPRINGFELD", sample::kState, 12346);
  parts.cityKeys = CNormStringKeyList();
  // Id -1 stands for a word that the file does not know. No name can equal it, which forces the
  // way through the scorer.
  parts.cityKeys.AddId(-1);
  info.ResolveFromParsed(parts, &cityState, &scorer);
  EXPECT_EQ(scorer.calls, 1);
  EXPECT_EQ(scorer.lastCity, "SPRINGFELD");
  EXPECT_EQ(info.GetKeyId(), 0);
  EXPECT_EQ(info.GetBestScoreKind(), 3);
  EXPECT_FALSE(info.IsBestScoreAbove3());
  EXPECT_TRUE(info.IsBestScoreBelow4());

  CLastLineInfo unscored;
  // A null scorer is allowed: an unknown name then simply finds no city.
  unscored.ResolveFromParsed(parts, &cityState, nullptr);
  EXPECT_FALSE(unscored.IsCityFound());
  EXPECT_EQ(unscored.GetChosenCityKey(), -1);
}

TEST_F(LastLineInfoTest, TwoCandidatesOfTheSameScoreLeaveNoCity) {
  // Both candidates get the same kind, so neither may win: the chosen key stays -1 and the best
  // keys are emptied.
  scorer.kinds[file.Id("SHELBYVILLE")] = 3;
  scorer.kinds[file.Id("SHELBY")] = 3;
  TestParts parts = Parts("SHELBYVIL", sample::kState, 12347);
  parts.cityKeys = CNormStringKeyList();
  parts.cityKeys.AddId(-1);
  info.ResolveFromParsed(parts, &cityState, &scorer);
  EXPECT_EQ(scorer.calls, 2);
  EXPECT_EQ(info.IsAmbiguous(), 1);
  EXPECT_EQ(info.GetChosenCityKey(), -1);
  EXPECT_TRUE(info.GetBestKeys().IsEmpty());
  EXPECT_FALSE(info.IsCityFound());

  // A better second candidate ends the tie.
  scorer.kinds[file.Id("SHELBY")] = 4;
  info.ResolveFromParsed(parts, &cityState, &scorer);
  EXPECT_EQ(info.IsAmbiguous(), 0);
  EXPECT_EQ(info.GetChosenFlag(), 1);  // the flagged short name won
  EXPECT_EQ(info.GetKeyId(), 1);
  EXPECT_TRUE(info.HasSingleZip());
  EXPECT_EQ(info.GetSingleZip(), 12347);
}

TEST_F(LastLineInfoTest, TheZipCodesOwnStateIsAskedWhenTheStatesDiffer) {
  info.ResolveFromParsed(Parts("SHELBYVILLE", sample::kOtherState, 12347), &cityState, &scorer);
  EXPECT_TRUE(info.IsStateMismatch());
  // A match in the ZIP Code's own state is reported through its flag alone; the city itself still
  // counts as not found.
  EXPECT_FALSE(info.IsCityFound());
  EXPECT_TRUE(info.HasOwnStateMatch());

  info.ResolveFromParsed(Parts("SPRINGFIELD", sample::kOtherState, 12347), &cityState, &scorer);
  EXPECT_TRUE(info.IsCityFound());  // the other state's SPRINGFIELD
  EXPECT_EQ(info.GetKeyId(), 2);
  EXPECT_FALSE(info.HasOwnStateMatch());
}

// Scores as TestScorer does and, each time it is asked, resolves a last
// line of its own (whose state differs from its ZIP Code's too) first.
class ResolvingScorer : public TestScorer {
 public:
  // Keeps a reference to the reader, which has to outlive the scorer, and takes over its own copy
  // of the inner parts.
  ResolvingScorer(CCityStateFileInterface& cityState, TestParts inner) : cityState_(cityState), inner_(std::move(inner)) {}
  // Runs a complete second resolution on the same reader while the outer one is still waiting for
  // its score. The inner one uses a plain scorer, so the nesting stops at one level. The base
  // class then scores the outer candidate and counts the call.
  void ScoreCityName(const CNormStringKeyList& candidate, const ILastLineParts& parts,
                     CStreetMatchScore& score) override {
    TestScorer plain;
    innerInfo.ResolveFromParsed(inner_, &cityState_, &plain);
    innerOwnStateMatches += innerInfo.HasOwnStateMatch() ? 1 : 0;
    TestScorer::ScoreCityName(candidate, parts, score);
  }
  CLastLineInfo innerInfo;
  int innerOwnStateMatches = 0;

 private:
  CCityStateFileInterface& cityState_;
  TestParts inner_;
};

TEST_F(LastLineInfoTest, AResolutionStartedWhileTheZipCodesOwnStateIsAskedGetsItsOwnAnswer) {
  TestParts outer = Parts("SHELBYVIL", sample::kOtherState, 12347);
  outer.cityKeys = CNormStringKeyList();
  outer.cityKeys.AddId(-1);
  const TestParts inner = Parts("SHELBYVILLE", sample::kOtherState, 12347);
  scorer.kinds[file.Id("SHELBYVILLE")] = 5;

  CLastLineInfo expected;
  // Resolves once without nesting to get the answer that the nested run has to reproduce.
  expected.ResolveFromParsed(outer, &cityState, &scorer);
  // The own state's candidates are scored: the scorer runs inside that
  // second resolution.
  ASSERT_TRUE(expected.IsStateMismatch());
  ASSERT_TRUE(expected.HasOwnStateMatch());

  ResolvingScorer resolving(cityState, inner);
  resolving.kinds = scorer.kinds;
  info.ResolveFromParsed(outer, &cityState, &resolving);
  // Makes sure that nesting took place; with no calls the next comparison would pass as 0 equal to
  // 0.
  EXPECT_GT(resolving.calls, 0);
  EXPECT_EQ(resolving.innerOwnStateMatches, resolving.calls);
  EXPECT_EQ(info.HasOwnStateMatch(), expected.HasOwnStateMatch());
  EXPECT_EQ(info.IsCityFound(), expected.IsCityFound());
  EXPECT_EQ(info.GetChosenCityKey(), expected.GetChosenCityKey());
  EXPECT_EQ(info.GetBestScoreKind(), expected.GetBestScoreKind());
  EXPECT_EQ(info.GetZipValue(), expected.GetZipValue());
}

TEST_F(LastLineInfoTest, ACityOutsideTheZipCodesFinanceAreaIsAMismatch) {
  // The city is found by name in the parsed state, but ZIP Code 12345 lies in another finance
  // area; 12347 below fits it.
  info.ResolveFromParsed(Parts("SHELBYVILLE", sample::kState, 12345), &cityState, &scorer);
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_TRUE(info.HasFinanceMismatch());
  EXPECT_FALSE(info.HasZipInKeySet());
  info.ResolveFromParsed(Parts("SHELBYVILLE", sample::kState, 12347), &cityState, &scorer);
  EXPECT_FALSE(info.HasFinanceMismatch());
}

TEST_F(LastLineInfoTest, WithoutCityStateDataOnlyThePartsAreKept) {
  TestParts parts = Parts("SPRINGFIELD", sample::kState, 12345, "NEW STATE");
  parts.texts[ILastLineParts::Remainder] = "EXTRA";
  // The text keeps its leading zeros while the number is 42. No add-on key is set, so the key
  // still counts as unset next to a valid value.
  parts.addOnText = "0042";
  parts.addOnValue = 42;
  info.ResolveFromParsed(parts, nullptr, &scorer);
  EXPECT_EQ(info.GetStateText(), "NEW STATE");
  EXPECT_EQ(info.GetRemainderText(), "EXTRA");
  EXPECT_EQ(info.GetZipText(), "12345");
  EXPECT_EQ(info.GetZipValue(), 12345);
  EXPECT_EQ(info.GetAddOnText(), "0042");
  EXPECT_EQ(info.GetAddOnNumber(), 42);
  EXPECT_FALSE(info.HasUnsetZipKey());
  EXPECT_TRUE(info.HasUnsetAddOnKey());
  EXPECT_FALSE(info.HasLocationFlag());
  EXPECT_FALSE(info.IsCityFound());

  // The copy is taken before the reset to show that it does not share its texts with the original.
  CLastLineInfo copy = info;
  info.Reset();
  EXPECT_EQ(copy.GetCityText(), "SPRINGFIELD");
  EXPECT_EQ(info.GetCityText(), "");
  EXPECT_EQ(info.GetParsedStateId(), -1);
  EXPECT_TRUE(info.IsCityEmpty());
}

TEST_F(LastLineInfoTest, ZipTokensWithoutAKeyAreNotLookedUp) {
  TestParts parts = Parts("SPRINGFIELD", sample::kState, 12345);
  // The numeric value stays 12345 here, so this shows that the lookup depends on the key and not
  // on the value.
  parts.zipKey = CNormStringKey();
  parts.zipText = "12A45";
  info.ResolveFromParsed(parts, &cityState, &scorer);
  EXPECT_FALSE(info.HasLocationFlag());
  EXPECT_TRUE(info.IsUnfoundNonNumericZip());
  EXPECT_FALSE(info.IsUnfoundNonNumericZipWithoutState());
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_TRUE(info.IsStateMismatch());  // no ZIP Code record: its state is none
}

TEST_F(LastLineInfoTest, StateTestsUseTheParsedStateOrTheZipCodesState) {
  struct Row {
    std::int32_t parsed;
    const char* stateText;
    std::int32_t zip;
    bool puertoRico, state1313, state166To168;
  };
  // The parsed state decides for 2066 and 1313, and the ZIP Code's state steps in when the state
  // text is empty; an unknown text such as "XX" blocks that. For 166 to 168 the ZIP Code goes
  // first: with 12345 a parsed 167 is not enough, with 99999 it is.
  const Row rows[] = {
      {2066, "PR", 12345, true, false, false}, {-1, "", 901, true, false, false},
      {-1, "XX", 901, false, false, false},    {1313, "X", 12345, false, true, false},
      {-1, "", 803, false, true, false},       {166, "VI", 802, false, false, true},
      {167, "VI", 12345, false, false, false}, {167, "VI", 99999, false, false, true},
      {-1, "", 802, false, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.parsed) + " " + std::to_string(r.zip));
    info.ResolveFromParsed(Parts("NOWHERE", r.parsed, r.zip, r.stateText), &cityState, &scorer);
    EXPECT_EQ(info.IsPuertoRico(), r.puertoRico);
    EXPECT_EQ(info.IsState1313(), r.state1313);
    EXPECT_EQ(info.IsState166To168(), r.state166To168);
  }
  info.ResolveFromParsed(Parts("NOWHERE", -1, 803, ""), &cityState, &scorer);
  EXPECT_TRUE(info.GetZipRecordFlag());
  EXPECT_FALSE(info.GetZipRecordFlagB());
  EXPECT_FALSE(info.IsZipRecordType3());
}

TEST_F(LastLineInfoTest, NameEntriesAndTheUserFlag) {
  // Makes a name entry of kind 20 that carries the given value.
  info.SetNameEntriesFrom(3);
  EXPECT_TRUE(info.HasNameEntryOfKind(20));
  EXPECT_TRUE(info.HasNameEntryWithValue(3));
  // Replaces the earlier entries, so kind 20 is gone below. An entry is kind, text and value:
  // value 5 selects A and C, in their stored order.
  info.SetNameEntries({{1, "A", 5}, {2, "B", 6}, {3, "C", 5}});
  CLastLineNameEntries out;
  info.CopyNameEntriesWithValue(5, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].text, "C");
  EXPECT_FALSE(info.HasNameEntryOfKind(20));
  EXPECT_FALSE(info.GetUserFlag());
  info.SetUserFlag();
  EXPECT_TRUE(info.GetUserFlag());
  info.Reset();
  EXPECT_FALSE(info.GetUserFlag());
  EXPECT_TRUE(info.GetNameEntries().empty());
}

}  // namespace
