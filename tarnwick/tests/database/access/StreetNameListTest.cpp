// Stepping through the street-name list of a ZIP Code: the checkpoint of
// its head, the lengths of its groups and their names, never past the
// list's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/access/street_name_list.h"
#include "lookup_fixtures.h"
#include "testing/bytes.h"
#include "testing/tarnwick_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(StreetNameListTest, TheFirstCheckpointSlotInUseGivesTheStart) {
  const std::vector<testkit::TarnwickStreetGroup> groups = {{{"A"}, {}, false}, {{"B"}, {}, false}, {{"C"}, {}, false}};
  EXPECT_EQ(StreetNameListHeaderSize(), 217u);
  std::int32_t number = -5;
  const Bytes none = testkit::TarnwickStreetNameList(groups);
  EXPECT_EQ(FirstStreetNameEntry(none, number), nullptr);
  EXPECT_EQ(number, -5);
  const Bytes two = testkit::TarnwickStreetNameList(groups, {{7, 2}, {9, 1}});
  EXPECT_EQ(FirstStreetNameEntry(two, number), two.data() + 217 + 3 + 3);
  EXPECT_EQ(number, 2);
  // A slot whose offset lies outside the list names nothing.
  Bytes outside = two;
  outside[1 + 6 * 7] = 0xF0;
  EXPECT_EQ(FirstStreetNameEntry(outside, number), nullptr);
  // A list shorter than its head has no checkpoint.
  EXPECT_EQ(FirstStreetNameEntry(std::span<const std::uint8_t>(two.data(), 100), number), nullptr);
}

TEST(StreetNameListTest, GroupsStepByTheirHeads) {
  tarnwicktest::FakeDirectory directory;
  directory.commonStreets[7] = testkit::TarnwickCommonStreetGroup({"MAIN"});
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back("LONG NAME");
  const Bytes list = testkit::TarnwickStreetNameList(
      {{{"ELM"}, {}, false}, {{}, 7, false}, {many, {}, false}, {{"OAK"}, {}, true}, {{}, 0x0102, false}});
  const std::uint8_t* end = list.data() + list.size();
  const std::uint8_t* group = list.data() + 217;
  // One-byte head with its length, a three-byte reference, a two-byte head
  // for 200 bytes of names, a two-byte head chosen for a short group.
  const std::size_t sizes[] = {5, 3, 202, 6, 3};
  for (const std::size_t size : sizes) {
    const std::uint8_t* next = NextStreetNameEntry(group, end);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(next - group), size);
    group = next;
  }
  EXPECT_EQ(group, end);
  EXPECT_EQ(NextStreetNameEntry(group, end), nullptr);
  const std::uint8_t* first = list.data() + 217;
  EXPECT_EQ(StreetNameEntryText(first, end, &directory).size(), 4u);
  EXPECT_EQ(StreetNameEntryText(first + 5, end, &directory).data(), directory.commonStreets[7].data());
  EXPECT_EQ(StreetNameEntryText(first + 8, end, &directory).size(), 200u);
  EXPECT_EQ(StreetNameEntryText(first + 8 + 202, end, &directory).size(), 4u);
  EXPECT_EQ(StreetNameEntryText(first + 8 + 202, end, &directory).data(), first + 8 + 202 + 2);
  // A reference to a common group the directory lacks has no names.
  EXPECT_TRUE(StreetNameEntryText(first + 216, end, &directory).empty());
  // A high reference byte 0xFF refers too.
  const Bytes high = {0xFF, 0, 7};
  EXPECT_EQ(NextStreetNameEntry(high.data(), high.data() + 3), high.data() + 3);
  EXPECT_EQ(StreetNameEntryText(high.data(), high.data() + 3, &directory).size(), 5u);
}

TEST(StreetNameListTest, GroupsCutByTheEndStopTheWalk) {
  const struct {
    Bytes bytes;
    std::size_t textSize;
  } cases[] = {
      {{0x05, 1, 2}, 2},  // names cut
      {{0x45}, 0},        // two-byte head cut
      {{0x40, 3, 1}, 1},  // long group cut
      {{0x7F, 0}, 0},     // reference cut
  };
  tarnwicktest::FakeDirectory directory;
  directory.commonStreets[0] = {1, 1};
  for (const auto& c : cases) {
    const std::uint8_t* end = c.bytes.data() + c.bytes.size();
    EXPECT_EQ(NextStreetNameEntry(c.bytes.data(), end), nullptr) << static_cast<int>(c.bytes[0]);
    EXPECT_EQ(StreetNameEntryText(c.bytes.data(), end, &directory).size(), c.textSize) << static_cast<int>(c.bytes[0]);
  }
  EXPECT_EQ(NextStreetNameEntry(nullptr, nullptr), nullptr);
}

TEST(StreetNameListTest, AGroupIsFoundFromTheCheckpointWhenItLiesBehind) {
  const std::vector<testkit::TarnwickStreetGroup> groups = {
      {{"A"}, {}, false}, {{"B"}, {}, false}, {{"C"}, {}, false}, {{"D"}, {}, false}};
  Bytes list = testkit::TarnwickStreetNameList(groups, {{0, 2}});
  const std::uint8_t* start = list.data() + 217;
  EXPECT_EQ(FindStreetNameGroup(list, 0), start);
  EXPECT_EQ(FindStreetNameGroup(list, 2), start + 6);
  EXPECT_EQ(FindStreetNameGroup(list, 3), start + 9);
  EXPECT_EQ(FindStreetNameGroup(list, 4), nullptr);
  // The checkpoint is trusted for its number: a wrong number is stepped
  // from as given.
  list[5] = 1;
  EXPECT_EQ(FindStreetNameGroup(list, 1), start + 6);
  EXPECT_EQ(FindStreetNameGroup(list, 0), start);
}

// A list with a checkpoint every few entries (in slot order, as the
// directory writes them): every entry is the one a walk from the first
// entry reaches.
TEST(StreetNameListTest, EveryGroupIsFoundAsTheWalkFromTheFirstEntryFindsIt) {
  std::vector<testkit::TarnwickStreetGroup> groups;
  for (int g = 0; g < 60; ++g) groups.push_back({{std::string(1 + g % 3, static_cast<char>('A' + g % 26))}, {}, false});
  std::vector<testkit::TarnwickCheckpoint> checkpoints;
  for (int slot = 0; slot < 12; ++slot) checkpoints.push_back({slot, slot * 5 + slot % 2});
  const Bytes list = testkit::TarnwickStreetNameList(groups, checkpoints);
  const std::uint8_t* end = list.data() + list.size();
  const std::uint8_t* walked = list.data() + 217;
  for (std::int32_t n = 0; n < 60; ++n) {
    EXPECT_EQ(FindStreetNameGroup(list, n), walked) << n;
    walked = NextStreetNameEntry(walked, end);
  }
  EXPECT_EQ(FindStreetNameGroup(list, 60), nullptr);
}

// What breaks a list, as the open or the first lookup that reads it
// refuses it: its head, its checkpoints, its groups and their names, their
// number, and the plain form's markers.
TEST(StreetNameListTest, AProblemOfAListSaysWhatBreaksIt) {
  const Bytes whole = testkit::TarnwickStreetNameList(
      {{{"ELM"}, {}, false}, {{}, 7, false}, {{"OAK", "PINE"}, {}, true}, {{}, 0x0102, false}}, {{3, 1}});
  const auto changed = [&whole](std::size_t at, std::uint8_t value) {
    Bytes bytes = whole;
    bytes[at] = value;
    return bytes;
  };
  const Bytes plain = testkit::TarnwickTextBlock({{"ELM"}, {"OAK"}});
  struct Case {
    const char* name;
    Bytes list;
    std::int32_t streets;
    std::size_t commonGroups;
    const char* problem;
  };
  const Case cases[] = {
      {"whole", whole, 4, 300, ""},
      {"no common groups loaded", whole, 4, 0, ""},
      {"another street count", whole, 5, 300, "another number of street-name groups than streets"},
      {"a common group past the loaded ones", whole, 4, 200,
       "a reference to a common street group the directory does not hold"},
      {"a head not opening with 0", changed(0, 1), 4, 300, "a street-name list without its head"},
      {"a checkpoint past the list", changed(1 + 6 * 3 + 1, 0x7F), 4, 300, "a street-name list checkpoint past the list"},
      {"a code the alphabet does not hold", changed(217 + 2, 0x5A), 4, 300,
       "a street name of no codes or of codes the name alphabet does not hold"},
      {"a name of no codes", changed(217 + 1, 0), 4, 300,
       "a street name of no codes or of codes the name alphabet does not hold"},
      {"cut in its last group", Bytes(whole.begin(), whole.end() - 1), 4, 300, "a street-name group cut by the end"},
      {"plain", plain, 2, 0, ""},
      {"plain, a street more", plain, 3, 0, "a plain street-name list that breaks its markers"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StreetNameListProblem(c.list, c.streets, c.commonGroups), c.problem) << c.name;
  }
}

}  // namespace
