// The record-type letters, the match-type groups and the alias-kind rank.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchinglogic/RecordTypeCodes.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

TEST(RecordTypeCodesTest, LettersReadBack) {
  // Letters are read in either case. Text that is not exactly one known letter gives 6, whether
  // empty, blank, an unknown letter or two letters such as "SS".
  const std::vector<std::pair<std::string, int>> rows = {
      {"F", 0}, {"g", 1}, {"H", 2}, {"p", 3}, {"R", 4}, {"s", 5}, {"SS", 6}, {"", 6}, {"X", 6}, {" ", 6},
  };
  for (const auto& [text, type] : rows) EXPECT_EQ(ML::RecordTypeFromLetter(text), type) << text;
  // The round trip stops at 5 because 6 is what unrecognised text reads as, although 6 still
  // counts as a valid type.
  for (int type = 0; type <= 5; ++type) {
    EXPECT_EQ(ML::RecordTypeFromLetter(std::string(1, ML::RecordTypeToLetter(type))), type);
  }
  EXPECT_TRUE(ML::IsValidRecordType(6));
  EXPECT_FALSE(ML::IsValidRecordType(7));
  EXPECT_FALSE(ML::IsValidRecordType(-1));
}

TEST(RecordTypeCodesTest, MatchTypeGroups) {
  // Match types 0..17 with the members of each group marked.
  const std::string boxOrRoute = "000011111100111110";
  const std::string route = "000000111100000000";
  // Shares no type with the route group: this one holds 5 and 11 to 16, while route holds 6 to 9.
  const std::string streetOrRoute = "000001000001111110";
  const std::string box = "000011000000000000";
  const std::string highRise = "001100000000000000";
  // Not the union of the two groups above: box type 4 is out and route type 6 is in.
  const std::string highRiseOrBox = "001101100000000000";
  for (int t = 0; t <= 17; ++t) {
    EXPECT_EQ(ML::IsBoxOrRouteResultType(t), boxOrRoute[t] == '1') << t;
    EXPECT_EQ(ML::IsRouteResultType(t), route[t] == '1') << t;
    EXPECT_EQ(ML::IsStreetOrRouteResultType(t), streetOrRoute[t] == '1') << t;
    EXPECT_EQ(ML::IsBoxResultType(t), box[t] == '1') << t;
    EXPECT_EQ(ML::IsHighRiseResultType(t), highRise[t] == '1') << t;
    EXPECT_EQ(ML::HighRiseOrBoxFlag(t), highRiseOrBox[t] == '1' ? 1 : 0) << t;
  }
}

TEST(RecordTypeCodesTest, GroupsAndKindsMapToRecordTypesAndRanks) {
  const int groupTypes[] = {6, 5, 4, 4, 5, 3, 1, 6};
  for (int g = 0; g < 8; ++g) EXPECT_EQ(ML::ResultGroupToRecordType(g), groupTypes[g]) << g;
  // A lower number is a different rank, not a different kind: kinds 0 and 1 share rank 0. Kind 7
  // and -1 both give 6.
  const int ranks[] = {0, 0, 5, 4, 1, 3, 3, 6};
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(ML::AliasKindRank(kind), ranks[kind]) << kind;
  EXPECT_EQ(ML::AliasKindRank(-1), 6);
}

}  // namespace
