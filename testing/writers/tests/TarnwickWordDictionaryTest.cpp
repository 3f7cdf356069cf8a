// The word dictionary's text 0 and code entries.
#include <gtest/gtest.h>

#include "testing/tarnwick_directory.h"
#include "testing/tarnwick_word_dictionary.h"

namespace {

using testkit::ByteVector;

TEST(TarnwickWordDictionaryTest, ListsAreMarkedAndCodesFollowTheWordOrder) {
  // Words in one group, such as ST and STR, are variants that share a single code entry.
  const testkit::TarnwickWordDictionary d =
      testkit::TarnwickWordLists({{{{"ST", "STR"}, 1, 'N', 3}, {{"AVE"}, 1, 'N', 4}}, {{{"BOX"}, 3, 'I', 0}}});
  const auto a = testkit::TarnwickCode('A'), b = testkit::TarnwickCode('B'), e = testkit::TarnwickCode('E'),
             o = testkit::TarnwickCode('O'), r = testkit::TarnwickCode('R'), s = testkit::TarnwickCode('S'),
             t = testkit::TarnwickCode('T'), v = testkit::TarnwickCode('V'), x = testkit::TarnwickCode('X');
  // Words are stored last character first behind their length, and a zero ends each group. 0xC0
  // opens and closes the text, while 0x80 separates the two lists.
  const ByteVector expected = {0xC0, 2, t, s, 3, r, t, s, 0, 3, e, v, a, 0, 0x80, 3, x, o, b, 0, 0xC0};
  EXPECT_EQ(d.text, expected);
  // An entry packs the group's three values into one number: 1, 'N' (0x4E) and 3 give 0x014E03.
  EXPECT_EQ(d.entries, (std::vector<std::uint32_t>{0x014E03, 0x014E04, 0x034900}));
  testkit::DirectoryDescription description;
  // Both texts start with placeholder bytes so that the checks below show they are replaced.
  description.texts = {{1}, {2}};
  testkit::AddTarnwickWordDictionary(description, d);
  EXPECT_EQ(description.texts[0], expected);
  // List 1 alone is text 1.
  EXPECT_EQ(description.texts[1], (ByteVector{0xC0, 3, x, o, b, 0, 0xC0}));
  EXPECT_EQ(d.tables.size(), 2u);
  EXPECT_EQ(description.baseEntries, d.entries);
  EXPECT_THROW(testkit::TarnwickWordLists({{}}), std::invalid_argument);
}

}  // namespace
