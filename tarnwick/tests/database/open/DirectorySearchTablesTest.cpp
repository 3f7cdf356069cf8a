// The tables the open builds for the directory search, from written out.chr
// texts and state abbreviations.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_search_step.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "database/open/directory_hooks.h"
#include "search_query.h"
#include "testing/tarnwick_directory.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using tarnwicktest::WrittenImages;

// Two states with one city and one ZIP Code each. The first number of a ZIP Code's city entry
// matches the state's position in the list, 0 for PA and 1 for OH. The second text is a filler, so
// a text added by a test gets index 2.
testkit::DirectoryDescription SearchTablesDescription() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}, {"OH", {{.name = "AKRON", .zips = {44301}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}, {.zip = 44301, .cities = {{1, 0, 0, 0}}}};
  // Text 0: two sections, of two groups and of one.
  d.texts = {{128, 1, 'x', 0, 1, 'y', 0, 128, 2, 'z', 'z', 0, 192}, {7}};
  return d;
}

// Drops the first byte of the stored form, because NameCodeList holds only the codes that follow
// it.
std::string AbbreviationCodesOf(const char* text) {
  const std::vector<std::uint8_t> stored = testkit::TarnwickStoredName(text);
  return {stored.begin() + 1, stored.end()};
}

TEST(DirectorySearchTablesTest, SectionsOfTextZeroAndTheStateAbbreviationsAreListed) {
  const WrittenImages images(SearchTablesDescription());
  BuildDirectorySearchTables();
  // Each section number maps to the first group of that section, counted through the whole text.
  // Section 0 holds groups 0 and 1, so section 1 starts at group 2.
  EXPECT_EQ(OutBinIndex, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 2}}));
  EXPECT_EQ(NameCodeList, (std::vector<std::string>{AbbreviationCodesOf("PA"), AbbreviationCodesOf("OH")}));
}

TEST(DirectorySearchTablesTest, WithoutTextsTheZipMapStaysEmpty) {
  testkit::DirectoryDescription d = SearchTablesDescription();
  d.texts.clear();
  const WrittenImages images(d);
  // A leftover entry shows that the build empties the map even when there is no text to fill it
  // from.
  OutBinIndex[5] = 5;
  BuildDirectorySearchTables();
  EXPECT_TRUE(OutBinIndex.empty());
  // The abbreviations come from the states, not from the texts, so both are still listed.
  EXPECT_EQ(NameCodeList.size(), 2u);
}

TEST(DirectorySearchTablesTest, AGroupDirectoryWrittenAsATextOfTheDirectoryIsSearched) {
  testkit::DirectoryDescription d = SearchTablesDescription();
  d.texts.push_back(testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"SAN JUAN", "SJ"}), testkit::TarnwickDirectoryGroup::SectionMark(),
       testkit::TarnwickDirectoryGroup::Names({"URB LAS GLADIOLAS", "LAS GLADIOLAS"})}));
  const WrittenImages images(d);
  const std::uint8_t* text = GetIndexedTextEntry(2);
  ASSERT_NE(text, nullptr);
  const std::span<const std::uint8_t> chr = directoryData.outChr.View();
  DirectorySearchStep step(true, nullptr, nullptr);
  tarnwicktest::SearchQuery q("LAS GLADIOLA", 4);
  // GetIndexedTextEntry gives a start without a length, so the span runs from there to the end of
  // out.chr.
  q.list.names = chr.subspan(static_cast<std::size_t>(text - chr.data()));
  q.query.kind = 102;
  q.query.earlyExit = 1;
  q.query.earlyExitFlag = 1;
  ASSERT_EQ(step.Run(q.query, 4, false, false, 0, nullptr), 0);
  ASSERT_GE(q.list.count, 1);
  // Groups and names count from 0, and the section mark is not counted as a group. LAS GLADIOLAS
  // is therefore name 1 of group 1, and the query finds it although its last letter is missing.
  EXPECT_EQ(q.entries[0].groupNumber, 1);
  EXPECT_EQ(q.entries[0].nameNumber, 1);
  // The section map of the same text starts section 1 at group 1.
  std::map<std::int32_t, std::int32_t> starts;
  EXPECT_TRUE(dse::BuildSectionStartMap(starts, q.list.names));
  EXPECT_EQ(starts, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 1}}));
}

TEST(DirectorySearchTablesTest, AStepSearchesTheLoadedCommonStreetNames) {
  testkit::DirectoryDescription d = SearchTablesDescription();
  d.commonStreets = {{"MAIN"}, {"OAK", "ELM"}};
  const WrittenImages images(d);
  // The first group spells its name out, while the other two only give a number into the loaded
  // common streets. Number 1 stands for the second set, OAK and ELM. Number 7 lies past the two
  // sets, and the search must still succeed with it in the list.
  const std::vector<std::uint8_t> names =
      testkit::TarnwickStreetNameList({{{"PINE"}}, {{}, std::uint16_t{1}}, {{}, std::uint16_t{7}}});
  DirectorySearchStep step(false, nullptr, nullptr);
  tarnwicktest::SearchQuery q("ELM", 4);
  q.list.names = names;
  q.query.kind = 102;
  ASSERT_EQ(step.Run(q.query, 4, true, false, 0, nullptr), 0);
  ASSERT_EQ(q.list.count, 1);
  // The hit is reported at its place in the searched list: group 1 is the numbered group, and name
  // 1 is ELM within the common set.
  EXPECT_EQ(q.entries[0].groupNumber, 1);
  EXPECT_EQ(q.entries[0].nameNumber, 1);
  EXPECT_EQ(q.entries[0].score, 18);
}

}  // namespace
