/*
 * Pins down the key map table, which keeps number keys and text keys in two separate maps. Entries
 * go in through Add and come back through Find, FindAll and Contains, and the tests fix what each
 * does for repeated and absent keys. The two key kinds differ in how an absent key treats the
 * output.
 */
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"

#include <gtest/gtest.h>

namespace {

using namespace NcoaLink;

TEST(NcoaLinkKeyMapTableTest, RepeatedNumberKeysKeepTheOrderTheyWereAdded) {
  CNcoaLinkKeyMapTable table;
  table.Add(5, "A");
  table.Add(5, "B");
  table.Add(3, "C");
  CStringArray all{"BEFORE"};
  // FindAll appends to the array, so the earlier element stays in front. Find gives just the first
  // value added under the key.
  EXPECT_TRUE(table.FindAll(5, all));
  EXPECT_EQ(all, (CStringArray{"BEFORE", "A", "B"}));
  platform::CString one = "X";
  EXPECT_TRUE(table.Find(5, one));
  EXPECT_EQ(one, "A");
  // An absent number still returns true; the emptied output is the only sign that nothing was
  // found.
  EXPECT_TRUE(table.Find(4, one));
  EXPECT_EQ(one, "");
  CStringArray none;
  EXPECT_TRUE(table.FindAll(4, none));
  EXPECT_TRUE(none.empty());
}

TEST(NcoaLinkKeyMapTableTest, AnAbsentTextKeyLeavesTheOutputWhileAnAbsentNumberEmptiesIt) {
  CNcoaLinkKeyMapTable table;
  table.Add(platform::CString("Main"), "MAIN ST");
  platform::CString out = "SET";
  EXPECT_TRUE(table.Find(platform::CString("MAIN"), out));
  EXPECT_EQ(out, "SET");
  EXPECT_TRUE(table.Find(platform::CString("Main"), out));
  EXPECT_EQ(out, "MAIN ST");
  out = "SET";
  EXPECT_TRUE(table.Find(7, out));
  EXPECT_EQ(out, "");
}

TEST(NcoaLinkKeyMapTableTest, TextKeysCompareByteWiseAndCaseMatters) {
  CNcoaLinkKeyMapTable table;
  EXPECT_FALSE(table.Contains("A"));
  // This byte is negative where char is signed, so the lookups must work with such a key in the
  // map.
  table.Add(platform::CString("\xC9"), "HIGH");
  table.Add(platform::CString("a"), "LOW");
  table.Add(platform::CString("A"), "UPPER");
  EXPECT_TRUE(table.Contains("A"));
  EXPECT_FALSE(table.Contains("b"));
  CStringArray all;
  table.FindAll(platform::CString("a"), all);
  EXPECT_EQ(all, CStringArray{"LOW"});
}

TEST(NcoaLinkKeyMapTableTest, SizeCountsTheMapAddedToLastAndCloseEmptiesBoth) {
  CNcoaLinkKeyMapTable table;
  table.Add(1, "A");
  table.Add(2, "B");
  EXPECT_EQ(table.GetSize(), 2u);
  table.Add(platform::CString("K"), "C");
  // The size is that of the text map now, 1, not the sum of 3. Close empties both maps but leaves
  // this figure as it was.
  EXPECT_EQ(table.GetSize(), 1u);
  EXPECT_FALSE(table.Close().IsError());
  EXPECT_EQ(table.GetSize(), 1u);
  EXPECT_FALSE(table.Contains("K"));
  platform::CString out = "SET";
  table.Find(1, out);
  EXPECT_EQ(out, "");
}

}  // namespace
