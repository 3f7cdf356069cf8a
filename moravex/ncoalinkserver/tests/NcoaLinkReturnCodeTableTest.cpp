/*
 * Checks the return code table both as built in and as loaded from a file. CreateDefault gives a
 * full table, and Open replaces its rows with those of the file or, when the file cannot be
 * opened, leaves them alone. The tests look rows up by code and compare their texts and parsed
 * columns, along with the no-match and daily-delete codes the table reports.
 */
#include "ncoalinkserver/NcoaLinkReturnCodeTable.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;

// A one-character text gets a zero as its second character. The test of the first character keeps
// an empty text from being read past its terminator.
CNcoaLinkReturnCode Code(const char* text) { return {text[0], text[0] != 0 ? text[1] : '\0'}; }

// An absent code yields a shared blank entry, so a missing row compares as empty text and does not
// fail by itself. For a code that is found, the reference points into the table, which must
// outlive it.
const CNcoaLinkReturnCodeEntry& RowOf(const CNcoaLinkReturnCodeTable& table, const char* code) {
  static const CNcoaLinkReturnCodeEntry none;
  const auto it = table.GetRows().find(Code(code));
  return it != table.GetRows().end() ? it->second : none;
}

TEST(NcoaLinkReturnCodeTableTest, TheBuiltInTableHoldsTheHundredAndOneCodes) {
  const auto table = CNcoaLinkReturnCodeTable::CreateDefault();
  EXPECT_EQ(table->GetRows().size(), 101u);
  EXPECT_EQ(table->GetNoMatchCode(), Code("00"));
  EXPECT_EQ(table->GetDailyDeleteCode(), Code("66"));
  // Rows are ordered by code, with digits before letters, so 00 comes first and A last.
  EXPECT_EQ(table->GetRows().begin()->first, Code("00"));
  EXPECT_EQ(table->GetRows().rbegin()->first, Code("A"));
  EXPECT_EQ(RowOf(*table, "23").shortText, "RESERVED");
  EXPECT_EQ(RowOf(*table, "24").longText, "RESERVED.");
  EXPECT_EQ(RowOf(*table, "A").longText, "COA MATCH - A NEW ADDRESS IS PROVIDED");
}

TEST(NcoaLinkReturnCodeTableTest, BuiltInTextsAreKeptByteForByteTyposIncluded) {
  const auto table = CNcoaLinkReturnCodeTable::CreateDefault();
  // UNRESLOVED here and BEWTWEEN below are part of the expected output; spelling them correctly in
  // the table would fail this test.
  EXPECT_EQ(RowOf(*table, "08").longText,
            "CANNOT MATCH COA - CONFLICTING INSTRUCTIONS - MORE THAN ONE COA EXISTS WITH DIFFERENCES IN THE NEW "
            "ADDRESS - NEW ADDRESS CAN NOT BE PROVIDED DUE TO UNRESLOVED CONFLICT");
  EXPECT_EQ(RowOf(*table, "77").longText,
            "ANKLINK PRIMARY RETURN CODE - INDICATES THAT THE INPUT MATCHED TO AN ANKLINK RECORD WITH A MOVE "
            "EFFECTIVE DATE BEWTWEEN 19 & 48 MONTHS OLD - WILL NEVER PROVIDE A NEW ADDRESS");
  EXPECT_EQ(RowOf(*table, "19").shortText, "FOUND COA - ADDRESS NOT ZIP+4, DPV, OR TEMPORARY");
  EXPECT_EQ(RowOf(*table, "06").longText,
            "CANNOT MATCH COA - MIDDLE NAME CONFLICT - MORE THAN ONE COA AND THE MIDDLE NAMES OR INITIALS ON THE "
            "COA'S ARE DIFFERENT - NEW ADDRESS CAN NOT BE PROVIDED DUE TO UNRESOLVED CONFLICT");
}

TEST(NcoaLinkReturnCodeTableTest, BuiltInColumnsAreParsedAsTheFileRowsAre) {
  const auto table = CNcoaLinkReturnCodeTable::CreateDefault();
  // 00: SSYNNNNNNNNCNNNNNNN
  const CNcoaLinkReturnCodeEntry& none = RowOf(*table, "00");
  // The letters start at column 2, so index 0 is column 2, index 2 is column 4, index 11 is column
  // 13 and index 18 is column 20. S sets the column 2 flag and D clears it; in column 3, P, S and
  // T read as 0, 1 and 2.
  EXPECT_TRUE(none.column2Flag);
  EXPECT_EQ(none.column3Kind, 1);
  EXPECT_TRUE(none.columns4To12[0]);
  EXPECT_EQ(none.column13Kind, 2);
  // 77: DPNNNNNNNNNNNNNNNNN
  const CNcoaLinkReturnCodeEntry& ank = RowOf(*table, "77");
  EXPECT_FALSE(ank.column2Flag);
  EXPECT_EQ(ank.column3Kind, 0);
  EXPECT_EQ(ank.column13Kind, 1);
  // 05: DSNNYNYNYNNNNNNNNNY
  const CNcoaLinkReturnCodeEntry& five = RowOf(*table, "05");
  const std::array<bool, 9> middle{false, false, true, false, true, false, true, false, false};
  EXPECT_EQ(five.columns4To12, middle);
  EXPECT_TRUE(five.columns14To20[6]);
}

TEST(NcoaLinkReturnCodeTableTest, AFileReplacesTheRowsEntirely) {
  testkit::TempDir dir;
  const std::string file =
      testkit::WriteReturnCodeFile({{"00", "SSNNNNNNNNNCNNNNNNN", "NONE", "NO MATCH   "},
                                    {"A ", "STNNNNNNNNNNNNNNNNN", "FIRST A", "LONG"},
                                    {" A", "sTnYNNNNNNNNNNNNNNN", "SECOND A", "LONG"},
                                    {"7Z", "DPYnNNNNNNNyNNNNNNY", "NEW NONE", "LONG"}}) +
      "PARTIAL";
  auto table = CNcoaLinkReturnCodeTable::CreateDefault();
  ASSERT_FALSE(table->Open(dir.WriteFile("RETURN.LST", file)).IsError());
  // Four rows give three entries because two share a code, and the unfinished row at the end is
  // dropped.
  EXPECT_EQ(table->GetRows().size(), 3u);
  EXPECT_EQ(RowOf(*table, "66").shortText, "");
  // A followed by a blank and a blank followed by A are one code; the later
  // row wins, and lower-case letters count.
  const CNcoaLinkReturnCodeEntry& a = RowOf(*table, "A");
  EXPECT_EQ(a.shortText, "SECOND A");
  EXPECT_TRUE(a.column2Flag);
  EXPECT_EQ(a.column3Kind, 2);
  EXPECT_EQ(table->GetDailyDeleteCode(), Code("A"));
  // Row 7Z has a Y in column 4, where the built-in 00 has its own, while this file's 00 has an N
  // there. The no-match code follows.
  EXPECT_EQ(table->GetNoMatchCode(), Code("7Z"));
  EXPECT_EQ(RowOf(*table, "7Z").column13Kind, 0);
  // Blanks that pad a text on the right are removed.
  EXPECT_EQ(RowOf(*table, "00").longText, "NO MATCH");
}

TEST(NcoaLinkReturnCodeTableTest, AFileThatCannotOpenLeavesTheRows) {
  testkit::TempDir dir;
  auto table = CNcoaLinkReturnCodeTable::CreateDefault();
  EXPECT_EQ(table->Open(dir.Join("RETURN.LST")).type, ErrorHandling::ErrorType::InvalidArgument);
  EXPECT_EQ(table->GetRows().size(), 101u);
  // The file opens but is too short for one whole row, so the load succeeds and leaves the table
  // empty. The no-match code still reads 00 without any row behind it.
  ASSERT_FALSE(table->Open(dir.WriteFile("SHORT.LST", std::string(298, 'N'))).IsError());
  EXPECT_TRUE(table->GetRows().empty());
  EXPECT_EQ(table->GetNoMatchCode(), Code("00"));
}

}  // namespace
