// What every table shares: questions a class does not answer, entries only
// the key map takes, Close on a fresh table, the labels the data manager
// sets.

#include <gtest/gtest.h>

#include <memory>

#include "ncoalinkserver/NcoaLinkFlatTables.h"
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"
#include "ncoalinkserver/NcoaLinkReturnCodeTable.h"
#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "ncoalinkserver/NcoaLinkRulesTable.h"

namespace {

using namespace NcoaLink;

// False means that the class does not support this kind of question, which differs from a key that
// is merely absent: the key map returns true for that. The argument's type picks the overload, so
// the key map answers a 32-bit number but not the 64-bit one used here.
TEST(NcoaLinkTableClassesTest, UnansweredQuestionsAnswerFalseAndLeaveTheOutputAlone) {
  CNcoaLinkKeyMapTable keyMap;
  CNcoaLinkRulesTable rules;
  CStringArray list{"KEEP"};
  platform::CString text = "KEEP";
  EXPECT_FALSE(keyMap.FindAll(std::uint64_t{7}, list));
  EXPECT_FALSE(keyMap.Find(CEightByteKey{}, text));
  EXPECT_FALSE(rules.FindAll(std::int32_t{7}, list));
  EXPECT_FALSE(rules.FindAll(platform::CString("K"), list));
  EXPECT_FALSE(rules.Find(std::int32_t{7}, text));
  EXPECT_FALSE(rules.Contains("K"));
  EXPECT_EQ(list, CStringArray{"KEEP"});
  EXPECT_EQ(text, "KEEP");
}

TEST(NcoaLinkTableClassesTest, OnlyTheKeyMapTakesEntries) {
  CNcoaLinkRulesTable rules;
  EXPECT_FALSE(rules.Add(1, "A"));
  EXPECT_FALSE(rules.Add(platform::CString("K"), "A"));
  platform::CString out;
  // With no entry taken and no rule loaded, the text comes back unchanged.
  rules.Find(platform::CString("K"), out);
  EXPECT_EQ(out, "K");
  CNcoaLinkKeyMapTable keyMap;
  EXPECT_TRUE(keyMap.Add(1, "A"));
}

TEST(NcoaLinkTableClassesTest, CloseOnAFreshTableReportsNoError) {
  std::unique_ptr<CNcoaLinkDataAccessor> tables[] = {
      std::make_unique<CNcoaLinkReturnCodeTable>(), std::make_unique<CNcoaLinkRulesTable>(),
      std::make_unique<CNcoaLinkKeyMapTable>(),     std::make_unique<CNcoaLinkInMemoryTable>(),
      std::make_unique<CNcoaLinkFileTable>(),       std::make_unique<CNcoaLinkReverse9Table>(),
      std::make_unique<CNcoaLinkSegmentedTable>(true)};
  // Close is called through the common base on tables that were never opened, so it must cope with
  // having nothing to release.
  for (auto& table : tables) EXPECT_FALSE(table->Close().IsError());
}

TEST(NcoaLinkTableClassesTest, TablesHoldingAReaderAreStateDependentFromTheStart) {
  EXPECT_TRUE(CNcoaLinkFileTable().IsStateDependent());
  EXPECT_FALSE(CNcoaLinkInMemoryTable().IsStateDependent());
  EXPECT_FALSE(CNcoaLinkKeyMapTable().IsStateDependent());
  // This table answers false only until Open is called on it; the file table above answers true as
  // soon as it is built.
  EXPECT_FALSE(CNcoaLinkReverse9Table().IsStateDependent());
  CNcoaLinkKeyMapTable table;
  // The three labels are stored and handed back as given, and setting them neither opens the table
  // nor records an error.
  table.SetTableId(31);
  table.SetName("9");
  table.SetPathSpecific(true);
  EXPECT_EQ(table.GetTableId(), 31);
  EXPECT_EQ(table.GetName(), "9");
  EXPECT_TRUE(table.IsPathSpecific());
  EXPECT_FALSE(table.GetLastError().IsError());
}

}  // namespace
