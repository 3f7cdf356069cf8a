// Street choices: the builders' constructor, their order and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "street/candidates/street_choice.h"

namespace {

// Checks how street choices are ranked, built, assigned and emptied. ChoiceOf sets the three
// members that the ranking cases vary, plus a text that tells equal choices apart after a sort.
// The comparison is first asked directly for pairs and then drives a stable sort of a short list.
// The other two tests use the long constructor, whose arguments are told apart by position alone.
StreetChoice ChoiceOf(std::uint8_t composite, std::int32_t designatorCode, std::int32_t start, std::string text = "") {
  StreetChoice c;
  c.composite = composite;
  c.designatorCode = designatorCode;
  c.start = start;
  c.text = std::move(text);
  return c;
}

TEST(StreetChoiceTest, ChoicesSortByCompositeThenDesignatorThenStart) {
  const struct {
    const char* name;
    StreetChoice a, b;
    bool aFirst, bFirst;
  } cases[] = {
      {"composite codes 5 and 7: the higher start", ChoiceOf(1, 5, 3), ChoiceOf(1, 7, 9), false, true},
      {"composite first", ChoiceOf(1, 0, 0), ChoiceOf(0, 2, 40), true, false},
      {"200 before 64 + 3 whatever the starts", ChoiceOf(0, 200, 1), ChoiceOf(0, 64 + 3, 30), true, false},
      {"2 before 200 whatever the starts", ChoiceOf(0, 2, 1), ChoiceOf(0, 200, 30), true, false},
      {"any code before none", ChoiceOf(0, 0x80 | 4, 1), ChoiceOf(0, 0, 30), true, false},
      {"equal: neither first", ChoiceOf(0, 200, 6), ChoiceOf(0, 200, 6), false, false},
  };
  // Each pair is asked both ways round, because a strict ordering may not put two choices each
  // before the other. The equal pair must answer false twice, which std::stable_sort needs to
  // treat them as equal.
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.SortsBefore(c.b), c.aFirst) << c.name;
    EXPECT_EQ(c.b.SortsBefore(c.a), c.bFirst) << c.name;
  }
  // A stable sort keeps equal choices in their order.
  std::vector<StreetChoice> list = {ChoiceOf(0, 0, 5, "first"), ChoiceOf(0, 9, 1, "coded"),
                                    ChoiceOf(0, 0, 5, "second"), ChoiceOf(1, 0, 0, "composite")};
  // The choice "coded" comes before "first" and "second" although its start is 1 against their 5:
  // having a code outweighs the start.
  std::stable_sort(list.begin(), list.end(), [](const StreetChoice& x, const StreetChoice& y) { return x.SortsBefore(y); });
  std::vector<std::string> texts;
  for (const StreetChoice& c : list) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"composite", "coded", "first", "second"}));
}

TEST(StreetChoiceTest, TheBuildersConstructorTakesTheMembersInItsOrder) {
  // Start 17, length 3, leadingZeros 1 and unrecognisedCount 2 all differ, so exchanging any of
  // these four in the constructor fails a check.
  const StreetChoice c("KEY", "DIGITS", "\x01\x02", 17, 3, 1, 2, 0, 4, 1, 0, 0, 6, 1, 1, 1, "", "E1", "E2", "E3", 200,
                       3, 1, 0, 1);
  EXPECT_EQ(c.text, "KEY");
  EXPECT_EQ(c.secondText, "DIGITS");
  EXPECT_EQ(c.thirdText, "\x01\x02");
  EXPECT_EQ(c.start, 17);
  EXPECT_EQ(c.length, 3);
  EXPECT_EQ(c.leadingZeros, 1);
  EXPECT_EQ(c.unrecognisedCount, 2);
  EXPECT_EQ(c.wordGroup, 4);
  EXPECT_EQ(c.pairedSigns, 1);
  EXPECT_EQ(c.composite, 0);
  EXPECT_EQ(c.preferable, 0);
  EXPECT_EQ(c.designatorMark, 6);
  EXPECT_EQ(c.exactOnly, 1);
  EXPECT_EQ(c.fromRecord, 1);
  EXPECT_EQ(c.matched, 1);
  EXPECT_EQ(c.extraText1, "E1");
  EXPECT_EQ(c.extraText3, "E3");
  EXPECT_EQ(c.designatorCode, 200);
  EXPECT_EQ(c.textLength, 3);
  EXPECT_EQ(c.spareFlag, 1);
  EXPECT_EQ(c.spareByte, 0);
  EXPECT_EQ(c.inputFlag, 1);
}

TEST(StreetChoiceTest, ResetAndSelfAssignment) {
  StreetChoice c("KEY", "D", "C", 5, 3, 0, 0, 0, 2, 0, 1, 0, 0, 0, 1, 1, "S", "", "", "", 2, 3, 0, 0, 0);
  StreetChoice& self = c;
  // Through the reference, source and target are the same object; an assignment that emptied the
  // target first would lose KEY and S.
  c = self;
  EXPECT_EQ(c.text, "KEY");
  EXPECT_EQ(c.spareText, "S");
  EXPECT_EQ(c.start, 5);
  EXPECT_EQ(c.composite, 1);
  c.Reset();
  EXPECT_TRUE(c.text.empty());
  EXPECT_TRUE(c.spareText.empty());
  EXPECT_EQ(c.start, 0);
  EXPECT_EQ(c.composite, 0);
  EXPECT_EQ(c.designatorCode, 0);
  // Reset leaves preferable at 1, not zero; the constructor call above had set it to 0 through its
  // twelfth argument.
  EXPECT_EQ(c.preferable, 1);
}

}  // namespace
