// The name-list writers: group directories with variants, references,
// marks and empty groups; the common firm names; the character index of a
// street-name list and the word-search flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::TarnwickDirectoryGroup;

TEST(TarnwickNameListsTest, AGroupDirectoryLaysOutGroupsReferencesMarksAndEmptyGroups) {
  const Bytes list = testkit::TarnwickGroupDirectory(
      {TarnwickDirectoryGroup::Names({"AB", "C"}), TarnwickDirectoryGroup::Shared(0x0102),
       TarnwickDirectoryGroup::SectionMark(), TarnwickDirectoryGroup::Empty()},
      0x80);
  // A=1 B=2 C=3, stored last character first.
  EXPECT_EQ(list, (Bytes{0x80, 2, 2, 1, 1, 3, 0, 0x40, 0x02, 0x01, 0, 0x80, 0, 0xC0}));
  EXPECT_THROW(testkit::TarnwickGroupDirectory({TarnwickDirectoryGroup::Names({})}), std::invalid_argument);
}

TEST(TarnwickNameListsTest, FirmNamesGiveTheEndOfEachSharedGroup) {
  const testkit::TarnwickFirmNames firms = testkit::TarnwickCommonFirmNames({{"AB"}, {"C", "A"}});
  EXPECT_EQ(firms.names, (Bytes{2, 2, 1, 0, 1, 3, 1, 1, 0}));
  EXPECT_EQ(firms.groupEnds, (std::vector<std::uint32_t>{4, 9}));
}

TEST(TarnwickNameListsTest, TheCharacterIndexNamesTheFirstGroupOfEachFirstCharacter) {
  const std::vector<testkit::TarnwickStreetGroup> groups = {
      {{"1ST"}}, {{"ASH"}}, {{}, std::uint16_t{4}}, {{"ELM"}}, {{"ELMS"}, {}, false, true}, {{"OAK"}}};
  const std::vector<testkit::TarnwickCheckpoint> index = testkit::TarnwickCharacterIndex(groups);
  ASSERT_EQ(index.size(), 4u);
  EXPECT_EQ(index[0].slot, 1);
  EXPECT_EQ(index[0].group, 0);
  EXPECT_EQ(index[1].slot, 10);
  EXPECT_EQ(index[2].slot, 14);
  EXPECT_EQ(index[2].group, 3);
  EXPECT_EQ(index[3].slot, 24);
  EXPECT_EQ(index[3].group, 5);
  const Bytes list = testkit::TarnwickStreetNameList(groups, index);
  // Slot E: the offset of group 3 and its number.
  const std::size_t e = 1 + 6 * 14;
  const std::uint32_t offset = list[e] | list[e + 1] << 8 | list[e + 2] << 16 | static_cast<std::uint32_t>(list[e + 3]) << 24;
  EXPECT_EQ(list[offset], 4);  // a one-byte head for four bytes of names
  EXPECT_EQ(list[e + 4], 3);
  EXPECT_EQ(list[offset + 5], 0x80 | 5);  // the next group carries the word-search flag
  EXPECT_THROW(testkit::TarnwickCharacterIndex({{{"OAK"}}, {{"ASH"}}}), std::invalid_argument);
}

}  // namespace
