// The records of a DPV answer: the footnote set read in sorted order and
// the detail record's texts and confirmation test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "result/addons/dpv_detail_record.h"
#include "result/addons/dpv_footnotes.h"

namespace {

// Reads on until Next gives false, and pushes a code only after a true result, so the two blanks a
// finished read leaves in the text never enter the list. The check after the loop holds that end
// marker for each caller. The set is taken by non-const reference because reading moves its
// position: after the call it stands at its end.
std::vector<std::string> ReadAll(dpv::Footnotes& notes) {
  std::vector<std::string> codes;
  std::string code;
  while (notes.Next(code)) codes.push_back(code);
  EXPECT_EQ(code, "  ");
  return codes;
}

TEST(DpvFootnotesTest, CodesAreReadInAscendingOrderWithTheirDuplicates) {
  dpv::Footnotes notes;
  notes.Add("M1");
  notes.Add("AA");
  notes.Add("AA");
  EXPECT_EQ(ReadAll(notes), (std::vector<std::string>{"AA", "AA", "M1"}));
  // The text starts as "xx" so that the blanks checked below can only come from the failed read,
  // which overwrites the text rather than leaving it alone.
  std::string code = "xx";
  EXPECT_FALSE(notes.Next(code));
  EXPECT_EQ(code, "  ");
}

TEST(DpvFootnotesTest, AnAddedCodeSortsTheSetAgainAndReadingRestarts) {
  dpv::Footnotes notes;
  notes.Add("R7");
  notes.Add("BB");
  std::string code;
  ASSERT_TRUE(notes.Next(code));
  EXPECT_EQ(code, "BB");
  // One code has been read by now. If the addition did not restart the reading, "BB" would be
  // missing from the list that follows.
  notes.Add("AA");
  EXPECT_EQ(ReadAll(notes), (std::vector<std::string>{"AA", "BB", "R7"}));
  // Bytes compare unsigned: a high byte sorts last.
  notes.Replace("BB", "\xC1" "A");
  EXPECT_EQ(ReadAll(notes), (std::vector<std::string>{"AA", "R7", "\xC1" "A"}));
}

TEST(DpvFootnotesTest, ACopyReadsFromItsFirstCode) {
  dpv::Footnotes notes;
  notes.Add("N1");
  notes.Add("CC");
  std::string code;
  // Both codes are read before the copy is made, so a copy that took over the reading position
  // would give nothing. The source keeps its own position, as the last check of the test shows.
  ASSERT_TRUE(notes.Next(code));
  ASSERT_TRUE(notes.Next(code));
  dpv::Footnotes copy = notes;
  EXPECT_EQ(ReadAll(copy), (std::vector<std::string>{"CC", "N1"}));
  dpv::Footnotes assigned;
  // The code already in the target must be gone after the assignment, which replaces the set and
  // does not merge the two.
  assigned.Add("ZZ");
  assigned = notes;
  EXPECT_EQ(ReadAll(assigned), (std::vector<std::string>{"CC", "N1"}));
  EXPECT_FALSE(notes.Next(code));
}

TEST(DpvFootnotesTest, AnEmptySetGivesBlanks) {
  dpv::Footnotes notes;
  std::string code;
  EXPECT_FALSE(notes.Next(code));
  EXPECT_EQ(code, "  ");
}

TEST(DpvDetailRecordTest, TheZipFourTextIsNineDigitsCutAtNine) {
  DpvDetailRecord record;
  // The ZIP is padded to five digits and the add-on to four: 1234 gives "01234" and 5 gives
  // "0005".
  record.SetZip4Text(1234, 5);
  EXPECT_EQ(std::string(record.zip4Text.data(), 9), "012340005");
  // Numbers that are too wide are written in full and then cut: "1234567" and "12345" join to
  // "123456712345", of which the first nine characters stay.
  record.SetZip4Text(1234567, 12345);
  EXPECT_EQ(std::string(record.zip4Text.data(), 9), "123456712");
}

TEST(DpvDetailRecordTest, OnlyYDAndSAreConfirmations) {
  for (char letter : std::string("YDSN R")) {
    DpvDetailRecord record;
    record.bytes[DpvDetailRecord::kConfirmation] = letter;
    EXPECT_EQ(record.IsConfirmed(), letter == 'Y' || letter == 'D' || letter == 'S') << letter;
  }
}

TEST(DpvDetailRecordTest, ClearPutsEveryFieldBackToItsDefault) {
  DpvDetailRecord record;
  record.bytes[DpvDetailRecord::kConfirmation] = 'Y';
  record.SetRequested(DpvDetailRecord::kHscRequest, true);
  record.SetZip4Text(15201, 1);
  record.taSwitch = true;
  record.retryConfirmed = true;
  // The copy is taken before Clear, so it also shows that copying carries both the bytes and the
  // switches.
  const DpvDetailRecord copy = record;
  EXPECT_TRUE(copy.IsConfirmed());
  EXPECT_TRUE(copy.taSwitch);
  record.Clear();
  const DpvDetailRecord fresh;
  EXPECT_EQ(record.bytes, fresh.bytes);
  EXPECT_EQ(record.zip4Text, fresh.zip4Text);
  EXPECT_FALSE(record.taSwitch);
  EXPECT_FALSE(record.retryConfirmed);
}

TEST(DpvDetailRecordTest, BlankPaddedCopiesStopAtTheNulOrTheWidth) {
  char field[12];
  // The filling with 'x' makes the byte just past each width visible. It must still be 'x' after a
  // copy, whether the source is shorter than the field, longer or empty.
  std::memset(field, 'x', sizeof field);
  CopyBlankPadded4(field, "AB");
  EXPECT_EQ(std::string(field, 5), "AB  x");
  CopyBlankPadded9(field, "1234567890123");
  EXPECT_EQ(std::string(field, 10), "123456789x");
  CopyBlankPadded10(field, "");
  EXPECT_EQ(std::string(field, 11), std::string(10, ' ') + "x");
}

}  // namespace
