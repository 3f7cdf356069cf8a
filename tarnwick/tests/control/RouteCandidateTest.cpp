// Route candidates: their reset, copy and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control/route_candidate.h"

namespace {

struct RouteShape {
  std::uint32_t route = 0, size = 0, matchWord = 0;
  std::uint8_t keyByte = 0, tieByte = 0, flagByte = 0, found = 0;
  std::int32_t keyWord = 0;
};

// Whatever a shape does not cover, such as the code, text, ZIP Code and data fields, stays as the
// RouteCandidate constructor left it.
RouteCandidate MakeRoute(const RouteShape& s) {
  RouteCandidate c;
  c.routeNumber = s.route;
  c.size = s.size;
  c.matchWord = s.matchWord;
  c.keyByte = s.keyByte;
  c.tieByte = s.tieByte;
  c.flagByte = s.flagByte;
  c.foundFlag = s.found;
  c.keyWord = s.keyWord;
  return c;
}

// The sign depends on the argument order and need not flip when the two are swapped: tie 0 against
// 1 answers -1, but 1 against 0 answers 0. A route number in a alone likewise answers -1, while
// one in b alone answers 0 unless a alone has the flag byte. Each pairing therefore needs its own
// row.
TEST(RouteCandidateTest, CompareTakesTheFirstKeyThatDecides) {
  const struct {
    const char* name;
    RouteShape a, b;
    int want;
  } cases[] = {
      {"two fresh", {}, {}, 0},
      {"size in a only", {.size = 4}, {}, -1},
      {"size in b only", {}, {.size = 4}, 1},
      {"match word in a, tie 0", {.matchWord = 1}, {}, -1},
      {"match word in a, tie 1", {.matchWord = 1, .tieByte = 1}, {.tieByte = 1}, 1},
      {"match word in b only", {}, {.matchWord = 1}, 1},
      {"match word beats key word", {.matchWord = 1, .keyWord = 0}, {.keyWord = 5}, -1},
      {"key word in a only", {.keyWord = 2}, {}, 1},
      {"key word in b only", {}, {.keyWord = 2}, -1},
      {"key word beats size", {.size = 3}, {.keyWord = 2}, -1},
      {"key byte in a only", {.keyByte = 1}, {}, 1},
      {"key byte in b only", {}, {.keyByte = 1}, -1},
      {"found in a only", {.found = 1}, {}, 1},
      {"found in b only", {}, {.found = 1}, -1},
      {"route in a only", {.route = 7}, {}, -1},
      {"tie 0 in a against 1", {}, {.tieByte = 1}, -1},
      {"tie 1 in a against 0", {.tieByte = 1}, {}, 0},
      {"both routed", {.route = 3}, {.route = 9}, 0},
      {"route in b, one flag", {.flagByte = 1}, {.route = 9}, 1},
      {"route in b, both flags", {.flagByte = 1}, {.route = 9, .flagByte = 1}, 0},
      {"route in b, no flags", {}, {.route = 9}, 0},
  };
  for (const auto& c : cases) {
    const RouteCandidate a = MakeRoute(c.a), b = MakeRoute(c.b);
    EXPECT_EQ(RouteCandidate::Compare(a, b), c.want) << c.name;
    // Less and Equal must stay plain readings of Compare, -1 and 0, because the sorting test hands
    // one to the sort and the other to the removal of duplicates.
    EXPECT_EQ(RouteCandidate::Less(a, b), c.want == -1) << c.name;
    EXPECT_EQ(RouteCandidate::Equal(a, b), c.want == 0) << c.name;
  }
}

TEST(RouteCandidateTest, SortingPutsSizedRoutesFirstAndEqualOnesTogether) {
  std::vector<RouteCandidate> list = {MakeRoute({}), MakeRoute({.route = 4, .size = 2}), MakeRoute({.keyWord = 1}),
                                      MakeRoute({.route = 4, .size = 2})};
  std::stable_sort(list.begin(), list.end(), RouteCandidate::Less);
  // std::unique drops only neighbours that are equal, so the sort has to come first: the two
  // routes 4 of size 2 start at places 1 and 3 and meet at the front, which leaves three of the
  // four.
  list.erase(std::unique(list.begin(), list.end(), RouteCandidate::Equal), list.end());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].size, 2u);
  EXPECT_EQ(list[1].keyWord, 0);
  EXPECT_EQ(list[2].keyWord, 1);
}

TEST(RouteCandidateTest, ResetKeepsTheTieAndTheDirectoryData) {
  RouteCandidate c = MakeRoute({.route = 5, .size = 9, .matchWord = 3, .keyByte = 1, .tieByte = 1, .flagByte = 1});
  c.code.Init("RR0005", 'F');
  c.text = "RR 5";
  c.dataA = 77;
  c.dataB = -3;
  // Eight bytes take the seven letters and the closing zero that the string comparison below
  // needs.
  std::memcpy(c.dataC, "ABCDEFG", 8);
  c.dataD = 12;
  c.zip = 12345;
  c.Reset();
  EXPECT_EQ(c.routeNumber, 0u);
  EXPECT_EQ(c.size, 0u);
  EXPECT_EQ(c.matchWord, 0u);
  EXPECT_EQ(c.keyByte, 0);
  EXPECT_EQ(c.flagByte, 0);
  EXPECT_EQ(c.zip, 0u);
  EXPECT_EQ(c.code.code[0], 0);
  EXPECT_EQ(c.code.flag, 0);
  EXPECT_TRUE(c.text.empty());
  EXPECT_EQ(c.tieByte, 1);
  EXPECT_EQ(c.dataA, 77u);
  EXPECT_EQ(c.dataB, -3);
  EXPECT_STREQ(c.dataC, "ABCDEFG");
  EXPECT_EQ(c.dataD, 12);
  // A new candidate has tie 0 and data 0, so the values kept above show that Reset is not the same
  // as building a new one.
  const RouteCandidate fresh;
  EXPECT_EQ(fresh.tieByte, 0);
  EXPECT_EQ(fresh.dataA, 0u);
}

TEST(RouteCandidateTest, CopiesTakeTheKeyTextButNotThePackedCodes) {
  RouteCandidate c = MakeRoute({.route = 5, .size = 9, .tieByte = 1});
  c.code.Init("HC0012", 'K');
  const std::uint8_t codes[] = {1, 2, 3, 4, 5, 6};
  c.code.Pack(codes);  // bytes 0-4 now the packed form, the codes beside
  c.text = "HC 12";
  c.dataA = 5;
  const RouteCandidate copy(c);
  // The packed bytes are no longer text, so all seven are compared as raw memory. The copy's
  // separate codes stay 0 although the source was packed from 1 to 6.
  EXPECT_EQ(std::memcmp(copy.code.code, c.code.code, 7), 0);
  EXPECT_EQ(copy.code.flag, 'K');
  EXPECT_EQ(copy.code.codes[0], 0);
  EXPECT_EQ(copy.text, "HC 12");
  EXPECT_EQ(copy.routeNumber, 5u);
  EXPECT_EQ(copy.tieByte, 1);
  EXPECT_EQ(copy.dataA, 5u);
  EXPECT_TRUE(RouteCandidate::Equal(copy, c));
  // Assignment through a reference to the same object must not empty the text before it is copied.
  RouteCandidate& self = c;
  c = self;
  EXPECT_EQ(c.text, "HC 12");
}

}  // namespace
