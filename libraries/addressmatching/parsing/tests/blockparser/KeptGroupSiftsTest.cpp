// Kept group sifts are found again only under their group, compare type and
// word table, and for input words alike in every field.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parsing/AvailableTokenList.h"
#include "parsing/KeptGroupSifts.h"
#include "parsing/ParseToken.h"

namespace {

namespace DF = AddressMatching::DataFiles;
using AddressMatching::Parsing::CAvailableTokenList;
using AddressMatching::Parsing::CKeptGroupSifts;
using AddressMatching::Parsing::CParseToken;

CAvailableTokenList KeptSiftWords(const std::vector<CParseToken>& tokens) {
  CAvailableTokenList list;
  list.Reserve(static_cast<int>(tokens.size()));
  for (const CParseToken& token : tokens) list.Append(std::make_shared<CParseToken>(token));
  return list;
}

std::vector<CParseToken> KeptSiftTokens() { return {CParseToken("OAK"), CParseToken("HILL")}; }

TEST(KeptGroupSiftsTest, ASiftIsFoundOnlyUnderItsKeyAndWordsAlikeInEveryField) {
  const CKeptGroupSifts::Key key{41, 1, 7};
  const std::vector<std::uint8_t> marks{1, 0, 1};
  CKeptGroupSifts kept;
  kept.Keep(key, KeptSiftWords(KeptSiftTokens()), marks);
  const std::vector<std::uint8_t>* found = kept.Find(key, KeptSiftWords(KeptSiftTokens()));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, marks);

  struct Other {
    const char* what;
    CKeptGroupSifts::Key key;
    std::function<void(std::vector<CParseToken>&)> change;
  };
  const auto same = [](std::vector<CParseToken>&) {};
  const Other others[] = {
      {"another group", {42, 1, 7}, same},
      {"another compare type", {41, 2, 7}, same},
      {"another table", {41, 1, 8}, same},
      {"a word less", key, [](std::vector<CParseToken>& t) { t.pop_back(); }},
      {"a word more", key, [](std::vector<CParseToken>& t) { t.emplace_back("ST"); }},
      {"another text", key, [](std::vector<CParseToken>& t) { t[1] = CParseToken("HILLS"); }},
      {"another input text", key, [](std::vector<CParseToken>& t) { t[0] = CParseToken("Oak"); }},
      {"looked up", key, [](std::vector<CParseToken>& t) { t[0].SetLookedUp(true); }},
      {"several forms", key, [](std::vector<CParseToken>& t) { t[0].SetSeveralForms(true); }},
      {"a semantic id", key, [](std::vector<CParseToken>& t) { t[1].SetSemanticId(12); }},
      {"a key", key, [](std::vector<CParseToken>& t) { t[1].SetKey(DF::CNormStringKey(12, DF::CSemanticFormKey::Unset)); }},
      {"an info", key,
       [](std::vector<CParseToken>& t) { t[0].SetInfo(DF::CSemanticInfoKey(3)); }},
      {"a class bit", key, [](std::vector<CParseToken>& t) { t[1].SetClassBits(1u << 4); }},
      {"an assigned suffix", key, [](std::vector<CParseToken>& t) { t[1].SetAssignedSuffixId(5); }},
  };
  for (const Other& other : others) {
    std::vector<CParseToken> tokens = KeptSiftTokens();
    other.change(tokens);
    EXPECT_EQ(kept.Find(other.key, KeptSiftWords(tokens)), nullptr) << other.what;
  }

  // Kept again under the same key and words: the new marks replace the old.
  const std::vector<std::uint8_t> again{0, 0, 1};
  kept.Keep(key, KeptSiftWords(KeptSiftTokens()), again);
  found = kept.Find(key, KeptSiftWords(KeptSiftTokens()));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, again);
  EXPECT_EQ(kept.GetCount(), 1u);
}

// A sift kept under the number of words just looked up in vain is found
// again by its own key and words, with no number given, whatever key the
// lookup asked for.
TEST(KeptGroupSiftsTest, ASiftKeptAfterALookupInVainIsFoundByItsOwnKeyAndWords) {
  const CAvailableTokenList words = KeptSiftWords(KeptSiftTokens());
  const std::vector<std::uint8_t> marks{0, 1, 1};
  struct Row {
    const char* what;
    CKeptGroupSifts::Key looked;
    CKeptGroupSifts::Key kept;
  };
  const Row rows[] = {
      {"the key looked up", {41, 1, 7}, {41, 1, 7}},
      {"another group", {41, 1, 7}, {42, 1, 7}},
      {"another compare type", {41, 1, 7}, {41, 2, 7}},
      {"another table", {41, 1, 7}, {41, 1, 8}},
  };
  for (const Row& row : rows) {
    CKeptGroupSifts kept;
    EXPECT_EQ(kept.Find(row.looked, words, 21), nullptr) << row.what;
    kept.Keep(row.kept, words, marks, 21);
    const std::vector<std::uint8_t>* found = kept.Find(row.kept, KeptSiftWords(KeptSiftTokens()));
    ASSERT_NE(found, nullptr) << row.what;
    EXPECT_EQ(*found, marks) << row.what;
    const bool sameKey = row.looked.group == row.kept.group && row.looked.compareType == row.kept.compareType &&
                         row.looked.table == row.kept.table;
    if (!sameKey) {
      EXPECT_EQ(kept.Find(row.looked, words), nullptr) << row.what;
    }
  }
}

// Each sift weighs its marks, its size and its words against the limit;
// past it every kept sift is dropped, and a sift above the limit alone is
// never kept.
TEST(KeptGroupSiftsTest, TheMarkLimitDropsEveryKeptSift) {
  const CAvailableTokenList words = KeptSiftWords(KeptSiftTokens());
  const std::vector<std::uint8_t> four(4, 1);
  // The words' texts weigh too.
  const std::size_t weight = CKeptGroupSifts::Weight(words, four.size());
  EXPECT_GT(weight, 4 + 2 * sizeof(CParseToken));
  EXPECT_EQ(CKeptGroupSifts::Weight(KeptSiftWords({CParseToken("OAK"), CParseToken("Hillside")}), 4), weight + 8)
      << "HILL became HILLSIDE, written Hillside";
  CKeptGroupSifts kept(2 * weight);
  kept.Keep({1, 0, 1}, words, four);
  kept.Keep({2, 0, 1}, words, four);
  EXPECT_EQ(kept.GetCount(), 2u);
  // Replacing a kept sift frees its own share first.
  kept.Keep({2, 0, 1}, words, four);
  EXPECT_EQ(kept.GetCount(), 2u);
  EXPECT_NE(kept.Find({1, 0, 1}, words), nullptr);
  kept.Keep({3, 0, 1}, words, four);
  EXPECT_EQ(kept.GetCount(), 1u);
  EXPECT_EQ(kept.Find({1, 0, 1}, words), nullptr);
  EXPECT_NE(kept.Find({3, 0, 1}, words), nullptr);
  kept.Keep({4, 0, 1}, words, std::vector<std::uint8_t>(2 * weight, 0));
  EXPECT_EQ(kept.Find({4, 0, 1}, words), nullptr);
  EXPECT_NE(kept.Find({3, 0, 1}, words), nullptr);
}

// Sifts kept after the limit dropped the others are kept in the dropped
// ones' storage: each holds only its own words, marks and scores.
TEST(KeptGroupSiftsTest, SiftsKeptAfterADropHoldOnlyTheirOwnWordsMarksAndScores) {
  using AddressMatching::DataTypes::CStreetMatchScore;
  const CAvailableTokenList longWords =
      KeptSiftWords({CParseToken("NORTH"), CParseToken("OAK"), CParseToken("HILL"), CParseToken("RIDGE")});
  const CAvailableTokenList shortWords = KeptSiftWords({CParseToken("ELM")});
  const std::vector<std::uint8_t> many(12, 1);
  const std::vector<std::uint8_t> few{0, 1, 0};
  // Room for the first sift with a score; the next one drops it.
  CKeptGroupSifts kept(CKeptGroupSifts::Weight(longWords, many.size()) +
                       CKeptGroupSifts::Weight(shortWords, few.size()) - 1);
  int compared = 0;
  const auto compare = [&](CStreetMatchScore& score) {
    ++compared;
    score.ResetAsKind4();
  };
  // Whether scoring the street of the last sift from a fresh score compared it.
  const auto comparedFresh = [&](const CKeptGroupSifts::Key& key, const CAvailableTokenList& words) {
    CStreetMatchScore score;
    score.Reset();
    const int before = compared;
    kept.ScoreStreet(key, words, 1, score, compare);
    EXPECT_EQ(score.kind, 4);
    return compared > before;
  };
  kept.Keep({1, 0, 1}, longWords, many);
  EXPECT_TRUE(comparedFresh({1, 0, 1}, longWords));
  ASSERT_FALSE(comparedFresh({1, 0, 1}, longWords)) << "the score is kept";
  kept.Keep({3, 0, 1}, shortWords, few);  // drops the first
  ASSERT_EQ(kept.GetCount(), 1u);
  kept.Keep({4, 0, 1}, shortWords, many);
  ASSERT_EQ(kept.GetCount(), 2u);
  EXPECT_EQ(kept.Find({1, 0, 1}, longWords), nullptr);
  EXPECT_EQ(kept.Find({3, 0, 1}, longWords), nullptr) << "the dropped sift's words are not the new sift's";
  const std::vector<std::uint8_t>* found = kept.Find({4, 0, 1}, shortWords);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, many);
  found = kept.Find({3, 0, 1}, shortWords);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, few);
  EXPECT_TRUE(comparedFresh({3, 0, 1}, shortWords)) << "no score of the dropped sift is found";
}

// A street's score is kept with the last sift, by the score the comparison
// started from: found for that sift's key, words and street, from an equal
// score only, and no longer once another sift is the last.
TEST(KeptGroupSiftsTest, AScoreIsKeptForTheLastSiftsStreetFromAnEqualScoreOnly) {
  using AddressMatching::DataTypes::CStreetMatchScore;
  const CKeptGroupSifts::Key key{41, 1, 7};
  const CAvailableTokenList words = KeptSiftWords(KeptSiftTokens());
  CKeptGroupSifts kept;
  int compared = 0;
  // The comparison stands in as kind 4 from a fresh score, kind 2 otherwise.
  const auto compare = [&](CStreetMatchScore& score) {
    ++compared;
    if (score.kind == 0) {
      score.ResetAsKind4();
    } else {
      score.ResetAsKind2();
    }
  };
  // Scores the street from the given start; true when it was compared.
  const auto scoreFrom = [&](const CKeptGroupSifts::Key& k, const CAvailableTokenList& w, std::size_t index,
                             const CStreetMatchScore& start, int expectedKind) {
    const int before = compared;
    CStreetMatchScore score = start;
    kept.ScoreStreet(k, w, index, score, compare);
    EXPECT_EQ(score.kind, expectedKind);
    return compared > before;
  };
  CStreetMatchScore fresh;
  fresh.Reset();
  CStreetMatchScore started = fresh;
  started.kind = 1;

  // No sift yet: compared each time.
  EXPECT_TRUE(scoreFrom(key, words, 2, fresh, 4));
  EXPECT_TRUE(scoreFrom(key, words, 2, fresh, 4));
  kept.Keep(key, words, {1, 0, 1});
  EXPECT_TRUE(scoreFrom(key, words, 2, fresh, 4));
  EXPECT_FALSE(scoreFrom(key, words, 2, fresh, 4)) << "kept";
  EXPECT_TRUE(scoreFrom(key, words, 2, started, 2)) << "another incoming score";
  EXPECT_FALSE(scoreFrom(key, words, 2, started, 2)) << "kept too";
  EXPECT_TRUE(scoreFrom(key, words, 0, fresh, 4)) << "another street";
  std::vector<CParseToken> tokens = KeptSiftTokens();
  tokens[1].SetSemanticId(12);
  EXPECT_TRUE(scoreFrom(key, KeptSiftWords(tokens), 2, fresh, 4)) << "other words";
  EXPECT_TRUE(scoreFrom({41, 2, 7}, words, 2, fresh, 4)) << "another compare type";
  EXPECT_TRUE(scoreFrom({41, 2, 7}, words, 2, fresh, 4)) << "another compare type, never kept";

  // Another sift becomes the last; found again, the first is the last again.
  kept.Keep({42, 1, 7}, words, {1});
  EXPECT_TRUE(scoreFrom(key, words, 2, fresh, 4));
  ASSERT_NE(kept.Find(key, words), nullptr);
  EXPECT_FALSE(scoreFrom(key, words, 2, fresh, 4));
  // A sift kept again starts without scores.
  kept.Keep(key, words, {1, 0, 1});
  EXPECT_TRUE(scoreFrom(key, words, 2, fresh, 4));
}

// Input words named by a number (the number their token group gives them)
// are taken as the last sift's words when the sift was found, kept or last
// matched under that number; words under another number, or without one,
// are compared word by word.
TEST(KeptGroupSiftsTest, WordsNamedByTheNumberOfTheLastSiftAreNotComparedAgain) {
  using AddressMatching::DataTypes::CStreetMatchScore;
  const CKeptGroupSifts::Key key{41, 1, 7};
  const CAvailableTokenList words = KeptSiftWords(KeptSiftTokens());
  // Other words under the same number stand for words a caller claims are
  // unchanged: only the number can make them count as the sift's words.
  const CAvailableTokenList otherWords = KeptSiftWords({CParseToken("PINE"), CParseToken("HILL")});
  CKeptGroupSifts kept;
  int compared = 0;
  const auto compare = [&](CStreetMatchScore& score) {
    ++compared;
    score.ResetAsKind4();
  };
  // True when the street was compared, not taken from the kept scores.
  const auto comparedFor = [&](const CKeptGroupSifts::Key& k, const CAvailableTokenList& w, std::uint64_t serial) {
    const int before = compared;
    CStreetMatchScore score;
    score.Reset();
    kept.ScoreStreet(k, w, 2, score, compare, serial);
    EXPECT_EQ(score.kind, 4);
    return compared > before;
  };

  kept.Keep(key, words, {1, 0, 1}, 9);
  EXPECT_TRUE(comparedFor(key, words, 9)) << "no score yet";
  EXPECT_FALSE(comparedFor(key, words, 9));
  EXPECT_FALSE(comparedFor(key, otherWords, 9)) << "the number alone names the words";
  EXPECT_TRUE(comparedFor({41, 2, 7}, words, 9)) << "another key under the number";
  EXPECT_TRUE(comparedFor(key, otherWords, 10)) << "another number, other words";
  EXPECT_TRUE(comparedFor(key, otherWords, 0)) << "no number, other words";
  EXPECT_FALSE(comparedFor(key, words, 11)) << "another number, the same words";
  EXPECT_FALSE(comparedFor(key, otherWords, 11)) << "the number last matched";

  // Kept or found again, a sift is named by the number given then only.
  kept.Keep(key, words, {1, 0, 1}, 12);
  EXPECT_TRUE(comparedFor(key, words, 12)) << "kept again without scores";
  EXPECT_TRUE(comparedFor(key, otherWords, 11)) << "an older number";
  EXPECT_FALSE(comparedFor(key, otherWords, 12));
  kept.Keep({42, 1, 7}, words, {1}, 13);
  EXPECT_TRUE(comparedFor(key, otherWords, 13)) << "the number of another sift's key";
  ASSERT_NE(kept.Find(key, words, 14), nullptr);
  EXPECT_FALSE(comparedFor(key, otherWords, 14));
  EXPECT_EQ(kept.Find(key, otherWords, 14), nullptr) << "found by the words, whatever the number";
  ASSERT_NE(kept.Find(key, words), nullptr);
  EXPECT_TRUE(comparedFor(key, otherWords, 14)) << "found without a number";
}

}  // namespace
