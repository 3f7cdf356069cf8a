/*
 * Checks the parser's word lists and their two kinds of lookup. The exact lookup finds a word
 * whatever its case, while the tolerant one takes the word as written and hands back the list
 * member it resembles. The shared lists come from getter functions that return one object on
 * repeated calls, and a locally filled list shows the rules for small lists. Tokens of a line can
 * be searched too, which gives the position of the matching token.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "parsing/AvailableTokenList.h"
#include "parsing/LookupLists.h"

namespace {

using namespace AddressMatching::Parsing;

// The text starts non-empty, so a failed lookup has to clear it: a false result that left
// "unchanged" behind would break the expectation.
std::string Similar(const CLookupListInterface& list, const std::string& word) {
  std::string match = "unchanged";
  const bool found = list.FindSimilar(word, match);
  EXPECT_EQ(found, !match.empty()) << word;
  return match;
}

TEST(LookupListsTest, TheListsHoldTheirWords) {
  EXPECT_EQ(GetTokenSuffixLookupList().GetWords().size(), 206u);
  EXPECT_EQ(GetTokenDirLookupList().GetWords().size(), 8u);
  EXPECT_EQ(GetTokenEndLookupList().GetWords().size(), 32u);
  EXPECT_EQ(GetTokenStartLookupList().GetWords().size(), 4u);
  EXPECT_EQ(GetTokenUnitLookupList().GetWords().size(), 28u);
  EXPECT_EQ(GetTokenSuffixLookupList().GetLongest(), 10);  // EXPRESSWAY and others
  EXPECT_EQ(GetTokenStartLookupList().GetLongest(), 5);
  EXPECT_EQ(&GetTokenUnitLookupList(), &GetTokenUnitLookupList());
}

TEST(LookupListsTest, ExactLookupIsInCapitals) {
  const CTokenUnitLookupList& units = GetTokenUnitLookupList();
  EXPECT_TRUE(units.Contains("suite"));
  EXPECT_TRUE(units.Contains("SUITE"));
  EXPECT_FALSE(units.Contains("SUIT"));
  EXPECT_EQ(Similar(units, "suite"), "");  // the tolerant lookup does not convert
  // The marker ends a word array and does not become a member of the list.
  EXPECT_FALSE(GetTokenDirLookupList().Contains(kWordListEndMarker));
}

TEST(LookupListsTest, TolerantLookup) {
  const CTokenSuffixLookupList& suffixes = GetTokenSuffixLookupList();
  EXPECT_EQ(Similar(suffixes, "AVNUE"), "AVENUE");
  EXPECT_EQ(Similar(suffixes, "STRET"), "STREAM");  // first in byte order with a score of 80
  EXPECT_EQ(Similar(suffixes, "BLDG"), "BLVD");
  EXPECT_EQ(Similar(suffixes, "QQQQ"), "");  // no member starts with Q
  EXPECT_EQ(Similar(suffixes, "X"), "");     // one letter is never similar
  EXPECT_EQ(Similar(suffixes, ""), "");
  const struct {
    const char* word;
    const char* match;
  } units[] = {{"STE", "SUITE"}, {"SUTE", "SUITE"}, {"FL", "FLOOR"},
               {"RM", "ROOM"},   {"DEPT", "DEPARTMENT"}, {"APTS", "APT"}};
  for (const auto& u : units) EXPECT_EQ(Similar(GetTokenUnitLookupList(), u.word), u.match) << u.word;

  CSimpleLookupList letters;
  const char* const words[] = {"N", "NORTH", kWordListEndMarker};
  letters.Fill(words);
  // N is a member here and still finds nothing, because the one-letter rule holds even for an
  // equal word.
  EXPECT_EQ(Similar(letters, "N"), "");
  EXPECT_TRUE(letters.IsSimilar("NRTH"));
  std::string match;
  EXPECT_TRUE(letters.FindSimilarRef("NORHT", match));
  EXPECT_EQ(match, "NORTH");
  // A filled list is left as it is.
  const char* const more[] = {"SOUTH", kWordListEndMarker};
  letters.Fill(more);
  EXPECT_FALSE(letters.Contains("SOUTH"));
}

TEST(LookupListsTest, SimilarWordsInTokens) {
  CAvailableTokenList tokens;
  tokens.Reserve(3);
  for (const char* word : {"123", "ELM", "STRT"}) {
    auto t = std::make_shared<CParseToken>();
    t->SetText(word);
    tokens.Append(t);
  }
  std::string match;
  // STRT is the third token, so the result is its zero-based position 2.
  EXPECT_EQ(GetTokenSuffixLookupList().FindSimilarInTokens(&tokens, match), 2);
  EXPECT_EQ(match, "STREET");
  EXPECT_EQ(GetTokenDirLookupList().FindSimilarInTokens(&tokens, match), -1);
  // The text still held STREET from the search before, so this shows that a search without a match
  // empties it.
  EXPECT_EQ(match, "");
  EXPECT_EQ(GetTokenDirLookupList().FindSimilarInTokens(nullptr, match), -1);
}

TEST(LookupListsTest, FirstUseFromManyThreads) {
  std::vector<const CTokenEndLookupList*> seen(6);
  std::vector<std::thread> threads;
  // Each thread writes its own slot, so the vector needs no lock, and the slots are read after all
  // threads have joined.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &GetTokenEndLookupList(); });
  for (std::thread& t : threads) t.join();
  for (const auto* list : seen) {
    EXPECT_EQ(list, seen[0]);
    EXPECT_EQ(list->GetWords().size(), 32u);
  }
}

}  // namespace
