// The four walkers of group directories: locating a group, collecting the
// first names, mapping sections to their first group and finding a name in
// a group.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "addons/dirsearch/name_lists.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using testkit::TarnwickDirectoryGroup;
using Bytes = std::vector<std::uint8_t>;

// The codes of a name without the leading length byte of its stored form, so OAK, stored in 4
// bytes, gives 3.
std::string NameCodesOf(const std::string& name) {
  const Bytes stored = testkit::TarnwickStoredName(name);
  return {stored.begin() + 1, stored.end()};
}

TEST(DirectoryNameListsTest, FindDirectoryGroupPassesOverNamesEmptyGroupsAndReferences) {
  const testkit::TarnwickFirmNames firms = testkit::TarnwickCommonFirmNames({{"ACME"}, {"ZETA"}});
  dse::SharedNameLists shared;
  // The lists refer to the storage of firms, as the address check on group 0 shows, so firms has
  // to outlive shared.
  shared.firmNames = firms.names;
  shared.firmGroupEnds = firms.groupEnds;
  const Bytes list = testkit::TarnwickGroupDirectory({TarnwickDirectoryGroup::Shared(1),
                                                      TarnwickDirectoryGroup::Names({"ELM", "ELMS"}),
                                                      TarnwickDirectoryGroup::Empty(),
                                                      TarnwickDirectoryGroup::Names({"OAK"})});
  std::span<const std::uint8_t> group, resume;
  // Group 0 is a reference to firm group 1, ZETA, which begins where firm group 0 ends. The group
  // found lies outside the list, so resume tells where the list goes on: 5 bytes in, at group 1.
  ASSERT_TRUE(dse::FindDirectoryGroup(list, 0, shared, group, resume));
  EXPECT_EQ(group.data(), firms.names.data() + firms.groupEnds[0]);
  EXPECT_EQ(resume.data(), list.data() + 5);
  // Cleared so that the position from the reference cannot linger; a group held in the list itself
  // gives no resume position.
  resume = {};
  ASSERT_TRUE(dse::FindDirectoryGroup(list, 1, shared, group, resume));
  EXPECT_EQ(group.data(), list.data() + 5);
  EXPECT_EQ(resume.data(), nullptr);
  ASSERT_TRUE(dse::FindDirectoryGroup(list, 2, shared, group, resume));
  // An empty group takes a number too and begins with its zero end byte.
  EXPECT_EQ(group[0], 0);
  ASSERT_TRUE(dse::FindDirectoryGroup(list, 3, shared, group, resume));
  EXPECT_EQ(Bytes(group.begin(), group.begin() + 4), testkit::TarnwickStoredName("OAK"));
  EXPECT_FALSE(dse::FindDirectoryGroup(list, 4, shared, group, resume));
}

TEST(DirectoryNameListsTest, FindDirectoryGroupRefusesOtherFirstMarksAndSections) {
  const std::vector<TarnwickDirectoryGroup> groups = {TarnwickDirectoryGroup::Names({"ELM"}),
                                                      TarnwickDirectoryGroup::SectionMark(),
                                                      TarnwickDirectoryGroup::Names({"OAK"})};
  std::span<const std::uint8_t> group, resume;
  // The list is a temporary, so group and resume must not be read after this call.
  EXPECT_FALSE(dse::FindDirectoryGroup(testkit::TarnwickGroupDirectory(groups, 0x80), 0, {}, group, resume));
  const Bytes list = testkit::TarnwickGroupDirectory(groups);
  EXPECT_TRUE(dse::FindDirectoryGroup(list, 0, {}, group, resume));
  EXPECT_FALSE(dse::FindDirectoryGroup(list, 2, {}, group, resume));
  // A reference to a group the firm names lack.
  EXPECT_FALSE(dse::FindDirectoryGroup(testkit::TarnwickGroupDirectory({TarnwickDirectoryGroup::Shared(4)}), 0, {},
                                       group, resume));
}

TEST(DirectoryNameListsTest, TheSectionMapRecordsTheGroupAfterEachMark) {
  // 0xC0 opens the list, {1, 1, 0} is group 0 (length, code, end), 0x80 opens section 1 and {1, 2,
  // 0} is group 1, hence the entry 1 to 1. Group 2 follows and starts no section; the last 0xC0
  // closes the list.
  const Bytes bytes = {0xC0, 1, 1, 0, 0x80, 1, 2, 0, 1, 3, 0, 0xC0};
  std::map<std::int32_t, std::int32_t> starts;
  EXPECT_TRUE(dse::BuildSectionStartMap(starts, bytes));
  EXPECT_EQ(starts, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 1}}));
  // Empty groups are not numbered here, unlike in FindDirectoryGroup: A is 0, B is 1, the
  // reference is 2 and C is 3, so sections 1 and 2 start at groups 2 and 3.
  const Bytes written = testkit::TarnwickGroupDirectory(
      {TarnwickDirectoryGroup::Names({"A"}), TarnwickDirectoryGroup::Empty(), TarnwickDirectoryGroup::Empty(),
       TarnwickDirectoryGroup::Names({"B"}), TarnwickDirectoryGroup::SectionMark(),
       TarnwickDirectoryGroup::Shared(2), TarnwickDirectoryGroup::SectionMark(), TarnwickDirectoryGroup::Names({"C"})},
      0x80);
  starts.clear();
  EXPECT_TRUE(dse::BuildSectionStartMap(starts, written));
  EXPECT_EQ(starts, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 2}, {2, 3}}));
  starts.clear();
  // Without its last byte the list is not closed and is refused; so is one that begins with 0x41,
  // even with the closing 0xC0 in place.
  EXPECT_FALSE(dse::BuildSectionStartMap(starts, Bytes(written.begin(), written.end() - 1)));
  EXPECT_FALSE(dse::BuildSectionStartMap(starts, Bytes{0x41, 0xC0}));
}

TEST(DirectoryNameListsTest, FirstNamesAreCollectedUpToTheFirstMarkAfterAGroup) {
  // ELM and OAK are the first names of their groups, the empty group adds nothing, and the section
  // mark ends the walk before PINE.
  const Bytes list = testkit::TarnwickGroupDirectory(
      {TarnwickDirectoryGroup::Names({"ELM", "ELMS"}), TarnwickDirectoryGroup::Empty(),
       TarnwickDirectoryGroup::Names({"OAK"}), TarnwickDirectoryGroup::SectionMark(),
       TarnwickDirectoryGroup::Names({"PINE"})},
      0x80);
  std::vector<std::string> names;
  dse::CollectGroupFirstNames(names, list);
  EXPECT_EQ(names, (std::vector<std::string>{NameCodesOf("ELM"), NameCodesOf("OAK")}));
  names.clear();
  dse::CollectGroupFirstNames(names, Bytes{0, 1, 1, 0});
  EXPECT_TRUE(names.empty());
}

TEST(DirectoryNameListsTest, FindNameInGroupGivesTheNumberOfTheEqualName) {
  const Bytes group = testkit::TarnwickGroupDirectory({TarnwickDirectoryGroup::Names({"ELM", "MAIN", "OAK"})});
  const std::span<const std::uint8_t> names = std::span<const std::uint8_t>(group).subspan(1);
  // MAI is a miss although MAIN starts with it, and a miss has to leave number at -1.
  struct Case {
    const char* name;
    bool found;
    std::int32_t number;
  } cases[] = {{"MAIN", true, 1}, {"OAK", true, 2}, {"MAI", false, -1}, {"PINE", false, -1}};
  for (const auto& c : cases) {
    const std::string codes = NameCodesOf(c.name);
    std::int32_t number = -1;
    EXPECT_EQ(dse::FindNameInGroup(names, reinterpret_cast<const std::uint8_t*>(codes.data()),
                                   static_cast<std::int32_t>(codes.size()), number),
              c.found)
        << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
  // A name cut off by the end of the data is not read.
  std::int32_t number = -1;
  const std::string main = NameCodesOf("MAIN");
  // ELM takes 4 bytes, so 7 bytes leave MAIN its length byte and two of its four codes.
  EXPECT_FALSE(dse::FindNameInGroup(names.first(7), reinterpret_cast<const std::uint8_t*>(main.data()), 4, number));
}

TEST(DirectoryNameListsTest, TheCharacterIndexSlotsRunFromTheDigitsThroughTheLetters) {
  struct Case {
    char character;
    std::int32_t slot;
  } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'I', 18}, {'J', 19}, {'R', 27}, {'S', 28}, {'Z', 35}, {' ', -1}};
  for (const auto& c : cases) EXPECT_EQ(dse::CharacterIndexSlot(testkit::TarnwickCode(c.character)), c.slot) << c.character;
}

}  // namespace
