// A selected street record as a value, and the pick among several.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "street/assignment/street_record_choice.h"

namespace {

// Exercises a selected record as a value and the function that reduces a list of them to one or
// none. Rows of plain numbers become filled choices, go to the pick with an optional input add-on
// and target name length, and the winner is judged by its record number and ChosenOrLow. An input
// add-on that fits a record decides first, then the name length, then the lowest add-on.
struct ChoiceRow {
  std::uint32_t number;
  std::int16_t low, high;
  std::size_t nameLength;
};

// Only the length of a name matters to these rows, so a length of 12 becomes twelve equal letters.
// The record pointer stays null and the winner is recognised by its number.
std::list<StreetRecordChoice> ChoicesOf(const std::vector<ChoiceRow>& rows) {
  std::list<StreetRecordChoice> choices;
  for (const ChoiceRow& row : rows) {
    StreetRecordChoice choice;
    choice.Fill(row.number, nullptr, std::string(row.nameLength, 'F'), row.low, row.high, 0x40);
    choices.push_back(choice);
  }
  return choices;
}

TEST(StreetRecordChoiceTest, AValueAnswersOnlyOnceFilled) {
  StreetRecordChoice choice;
  const std::uint8_t record[4] = {1, 2, 3, 4};
  EXPECT_EQ(choice.Low(), 0);
  EXPECT_EQ(choice.Record(), nullptr);
  choice.Fill(7, record, std::string(200, 'x'), 1200, 1299, 0xC0);
  EXPECT_EQ(choice.RecordNumber(), 7u);
  EXPECT_EQ(choice.Record(), record);
  // The name of 200 characters is cut to the limit, so NameLength reports the limit and not the
  // length passed in.
  EXPECT_EQ(choice.NameLength(), StreetRecordChoice::kMostNameCharacters);
  EXPECT_EQ(choice.RoomKindBits(), 0xC0);
  // Until an add-on is chosen the low end, 1200, stands in for it.
  EXPECT_EQ(choice.ChosenOrLow(), 1200);
  choice.SetChosenAddon(1234);
  EXPECT_EQ(choice.ChosenOrLow(), 1234);
  // Taken before the reset, so the copy must keep 1299 and 1234 while the original goes back to
  // zero.
  const StreetRecordChoice copy = choice;
  choice.Reset();
  EXPECT_EQ(choice.High(), 0);
  EXPECT_EQ(choice.NameLength(), 0u);
  EXPECT_EQ(choice.ChosenOrLow(), 0);
  EXPECT_EQ(copy.High(), 1299);
  EXPECT_EQ(copy.ChosenOrLow(), 1234);
  choice.Fill(8, record, "A", 5, 5, 0);
  choice.Clear();
  EXPECT_EQ(choice.RecordNumber(), 0u);
  EXPECT_EQ(choice.NameLength(), 0u);
}

TEST(StreetRecordChoiceTest, OneOfSeveralRecordsIsPicked) {
  const struct {
    const char* name;
    std::vector<ChoiceRow> rows;
    std::optional<std::uint16_t> inputAddon;
    // The wanted name length. Without a value the lengths are ignored, so the record with add-on
    // 100 wins despite its name of 20 characters.
    std::optional<std::int32_t> target;
    std::optional<std::uint32_t> picked;
    // The input add-on where it fell inside a range, such as 1234 in 1200 to 1299, otherwise the
    // low end of the picked record. It is not read in rows without a pick.
    std::uint16_t chosenAddon;
  } cases[] = {
      {"none", {}, std::nullopt, 12, std::nullopt, 0},
      {"the only one", {{4, 900, 900, 3}}, std::nullopt, 12, 4u, 900},
      {"the input add-on inside a range",
       {{1, 1100, 1199, 12}, {2, 1200, 1299, 12}}, 1234, 12, 2u, 1234},
      {"the input add-on equal to a low end without high",
       {{1, 1100, 0, 12}, {2, 1200, 0, 12}}, 1200, 12, 2u, 1200},
      {"the input add-on above a range without high end",
       {{1, 1100, 0, 12}, {2, 1000, 0, 12}}, 1234, 12, 2u, 1000},
      {"lengths 10, 12 and 12: the smaller add-on of the two of length 12",
       {{1, 100, 100, 10}, {2, 700, 700, 12}, {3, 300, 300, 12}}, std::nullopt, 12, 3u, 300},
      {"one of the target length", {{1, 100, 100, 10}, {2, 700, 700, 12}}, std::nullopt, 12, 2u, 700},
      {"none of the target length: the shortest, less than 8 longer",
       {{1, 100, 100, 19}, {2, 700, 700, 15}, {3, 50, 50, 16}}, std::nullopt, 12, 2u, 700},
      {"none of the target length: the shortest is 8 longer",
       {{1, 100, 100, 21}, {2, 700, 700, 20}}, std::nullopt, 12, std::nullopt, 0},
      {"none of the target length: the first is the shortest",
       {{1, 100, 100, 13}, {2, 50, 50, 15}}, std::nullopt, 12, 1u, 100},
      {"add-ons of 30000 and more are no choice",
       {{1, 30000, 30000, 12}, {2, 31000, 31000, 12}}, std::nullopt, 12, std::nullopt, 0},
      {"ties go to the first", {{1, 30000, 30000, 12}, {2, 400, 400, 12}, {3, 400, 400, 12}}, std::nullopt, 12, 2u,
       400},
      {"no target length: the lowest add-on whatever the name lengths",
       {{1, 700, 700, 21}, {2, 100, 100, 20}, {3, 300, 300, 9}}, std::nullopt, std::nullopt, 2u, 100},
  };
  for (const auto& c : cases) {
    std::list<StreetRecordChoice> choices = ChoicesOf(c.rows);
    const std::optional<StreetRecordChoice> picked = PickStreetRecordChoice(choices, c.inputAddon, c.target);
    // Guards the two dereferences below: once both sides agree, a present pick means that an
    // expected number is present too.
    ASSERT_EQ(picked.has_value(), c.picked.has_value()) << c.name;
    if (!picked) continue;
    EXPECT_EQ(picked->RecordNumber(), *c.picked) << c.name;
    EXPECT_EQ(picked->ChosenOrLow(), c.chosenAddon) << c.name;
  }
}

}  // namespace
