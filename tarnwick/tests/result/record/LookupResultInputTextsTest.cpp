// The result texts taken from the parsed input: the urbanization read from
// input words, and a route match dropping an urbanization that belongs to
// other words.
#include <gtest/gtest.h>

#include <string>

#include "input_fixtures.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

using tarnwicktest::ScannedInput;

TEST(LookupResultInputTextsTest, TheUrbanizationIsReadFromTheInputAndCutToItsField) {
  const ScannedInput input({"URB LAS LOMAS DEL SOL Y LA LUNA Y EL MAR", "12 CALLE 3"});
  ASSERT_TRUE(input.scanned);
  const InputTextTable& table = *input.table;
  // Words run last word first: the span from the last word to the first.
  const auto* urb = table.LastAlternative(0);
  LookupResult result{LookupOptions{}};
  result.SetUrbanizationFromInput(table.GroupStart(0), urb->first + urb->length - 1, table);
  EXPECT_EQ(FixedText(result.urbanization), "URB LAS LOMAS DEL SOL Y LA LUNA");
  EXPECT_TRUE(FixedText(result.streetName).empty());
  // The last word of the line, "MAR", is word 0 of its group.
  const auto* mar = table.FirstAlternative(0);
  result.SetUrbanizationFromInput(mar->first, mar->first + mar->length - 1, table);
  EXPECT_EQ(FixedText(result.urbanization), "MAR");
}

TEST(LookupResultInputTextsTest, ARouteMatchDropsAnUrbanizationOfAnotherLine) {
  const ScannedInput input({"RR 5 BOX 45", "URB SOL"});
  ASSERT_TRUE(input.scanned);
  const InputTextTable& table = *input.table;
  const int urbanizationAt = table.GroupStart(1);
  const struct {
    std::string name;
    int position, length, routeGroup;
    bool kept;
  } cases[] = {
      {"other line", urbanizationAt, 0, 0, false},
      {"the route's line", urbanizationAt, 0, 1, true},
      {"first line", table.GroupStart(0), 0, 1, true},
      {"long urbanization", urbanizationAt, 200, 0, true},
      {"no position", -1, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    SetFixedText(result.urbanization, "URB SOL");
    vqm::ParseValues parse;
    parse.urbanizationPosition = c.position;
    parse.urbanizationLength = c.length;
    result.SetRouteMatch(11, 5, nullptr, nullptr, nullptr, c.routeGroup, 1, parse, table);
    EXPECT_EQ(FixedText(result.streetName), "RR 5");
    EXPECT_EQ(FixedText(result.urbanization), c.kept ? "URB SOL" : "");
  }
}

}  // namespace
