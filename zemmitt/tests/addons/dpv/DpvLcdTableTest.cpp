// The LCD table over files made by the DPV table writer: paths, open,
// lookup, validation, the dispatcher's small operations and the console
// test routine through a pipe.
#include "addons/dpv/dpv_lcd_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console_input.h"
#include "testing/dpv_tables.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

// The dispatcher takes its arguments as integers, so a string travels as its address. Nothing is
// copied here, so the text must stay alive until the call returns.
std::intptr_t lcd_test_text(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// Each test starts with a data file and an index file in a folder of its own and a table that is
// created but has neither paths nor open files. A test that needs other data calls WriteData first
// and then OpenHere, because the files are looked for when the path is set.
class LcdTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::DpvTableFile data;
    // The records are out of order, with 100000000 last, and the lookups still expect to find it.
    // 9999 and 10000 sit on both sides of the largest value that fits a four-digit add-on.
    data.data = testkit::LcdData({{123450001, 42}, {123459999, 1234}, {200000000, 9999}, {300000000, 10000},
                                  {100000000, 7}});
    data.trailer.date = "20261115";
    WriteData(data);
    testkit::DpvTableFile index;
    index.data.assign(16, 0x11);
    index_path_ = dir_.WriteFile("lcd.ndx", testkit::BuildDpvFile(index));
    // Creation needs no table yet, hence the null pointer. The result is kept as an integer, and
    // Op passes it back as the first argument of the later calls.
    table_ = lcd_interface(nullptr, kLcdCreate, 0, 0);
    ASSERT_NE(table_, 0);
  }
  void TearDown() override { Op(kLcdDestroy); }
  void WriteData(const testkit::DpvTableFile& data) { data_path_ = dir_.WriteFile("lcd", testkit::BuildDpvFile(data)); }
  std::intptr_t Op(std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
    return lcd_interface(reinterpret_cast<void*>(table_), op, a1, a2);
  }
  std::string Text(std::intptr_t which) { return reinterpret_cast<const char*>(Op(kLcdText, which)); }
  // Setting the path comes first because it works out both file names from the folder; the open
  // uses what that step stored. The answer is 1 only when both slots open.
  std::intptr_t OpenHere() {
    Op(kLcdSetPath, kLcdBothSlots, lcd_test_text(dir_.path().c_str()));
    return Op(kLcdOpen, kLcdBothSlots);
  }
  lcd_table* Table() { return reinterpret_cast<lcd_table*>(table_); }

  testkit::TempDir dir_;
  std::string data_path_, index_path_;
  std::intptr_t table_ = 0;
};

TEST_F(LcdTableTest, LooksUpAndReplacesOnlyTheAddOn) {
  ASSERT_EQ(OpenHere(), 1);
  EXPECT_EQ(Op(kLcdIsOpen, 0), 1);
  EXPECT_STREQ(lcd_date(Table(), 1), "20261115");
  // A hit keeps the ZIP Code and replaces the last four digits by the stored number, padded with
  // zeros: 123450001 with 42 gives 123450042. A miss gives the key back unchanged.
  const struct { const char* zip4; int found; const char* lcd; } cases[] = {
      {"123450001", 1, "123450042"}, {"123459999", 1, "123451234"}, {"100000000", 1, "100000007"},
      {"200000000", 1, "200009999"}, {"300000000", 0, "300000000"},  // an add-on above 9999 is not found
      {"099999999", 0, "099999999"}, {"300000001", 0, "300000001"}, {"123450002", 0, "123450002"},
      {" 12345000", 0, "012345000"},  // position 9 ends the reading
  };
  for (const auto& c : cases) {
    // The length -1 takes the text up to its terminator, while an explicit 9 further down cuts a
    // longer text.
    EXPECT_EQ(Op(kLcdLookup, lcd_test_text(c.zip4), -1), c.found) << c.zip4;
    EXPECT_EQ(Text(1), c.lcd) << c.zip4;
    EXPECT_EQ(Op(kLcdPendingOp), 0);
  }
  // Setting the ZIP+4 alone only stores the key, here the first nine of thirteen characters, and
  // marks a lookup as pending. The lookup with a null text then works on that stored key.
  EXPECT_EQ(Op(kLcdSetZip4, lcd_test_text("1234500019999"), 9), 0);
  EXPECT_EQ(Op(kLcdPendingOp), 1);
  EXPECT_EQ(Text(0), "123450001");
  EXPECT_EQ(Op(kLcdLookup, 0, 0), 1);
  EXPECT_EQ(Op(kLcdError), kEngineOk);
}

TEST_F(LcdTableTest, TheSameZip4IsSearchedOnceAndTheImageServesWithoutTheFile) {
  ASSERT_EQ(OpenHere(), 1);
  EXPECT_EQ(Op(kLcdLookup, lcd_test_text("123459999"), -1), 1);
  // The table keeps its descriptor, so emptying the file under it makes the next real read come up
  // short without closing anything.
  ASSERT_EQ(::truncate(data_path_.c_str(), 0), 0);
  EXPECT_EQ(Op(kLcdLookup, lcd_test_text("123459999"), -1), 1);  // answered from the found bit
  EXPECT_EQ(Op(kLcdError), kEngineOk);
  EXPECT_EQ(Op(kLcdLookup, lcd_test_text("123450001"), -1), 0);  // the read fails: reported
  EXPECT_EQ(Op(kLcdError), kEngineReadFailed);
  // After the failed read the LCD text is the new key itself, so the add-on 1234 of the previous
  // hit does not leak into this answer.
  EXPECT_EQ(Text(1), "123450001");
  Op(kLcdClose, kLcdBothSlots);
  EXPECT_EQ(Op(kLcdError), kEngineOk);  // closing clears the code
}

TEST_F(LcdTableTest, MemoryImage) {
  // The memory option has to be set before the open, since options cannot be changed while the
  // slot is open. Slot 1 is the data file and slot 0 the index.
  Op(kLcdSetOptions, 1, kTableInMemory | kTableTrailerValid);
  ASSERT_EQ(OpenHere(), 1);
  EXPECT_EQ(Op(kLcdTestOptions, 1, kTableInMemory | kTableTrailerValid | kTablePathExists), 1);
  Op(kLcdSetOptions, 1, 0);  // kept while open
  EXPECT_EQ(Op(kLcdTestOptions, 1, kTableInMemory), 1);
  // With the file emptied, a hit can come only from the image read at open time.
  ASSERT_EQ(::truncate(data_path_.c_str(), 0), 0);
  EXPECT_EQ(Op(kLcdLookup, lcd_test_text("100000000"), -1), 1);
  EXPECT_EQ(Text(1), "100000007");
}

TEST_F(LcdTableTest, DamagedDataFilesAreNotOpened) {
  // Lambdas without captures convert to plain function pointers, so each kind of damage is one row
  // of the table.
  struct Damage { const char* name; void (*apply)(testkit::DpvTableFile&); };
  const Damage damages[] = {
      {"signature", [](testkit::DpvTableFile& f) { f.trailer.signature = "XSPS"; }},
      {"length past the file", [](testkit::DpvTableFile& f) { f.trailer.dataLength = 1000; }},
  };
  for (const auto& d : damages) {
    testkit::DpvTableFile data;
    data.data = testkit::LcdData({{123450001, 42}});
    d.apply(data);
    WriteData(data);
    // The index file is intact, so the answer 0 shows that one refused slot is enough to fail the
    // open of both.
    EXPECT_EQ(OpenHere(), 0) << d.name;
    EXPECT_EQ(Op(kLcdError), kEngineInvalidTable) << d.name;
    EXPECT_EQ(Op(kLcdTestOptions, 1, kTableTrailerValid), 0) << d.name;
    // Closing drops the index slot and clears the error code, so the next round starts from a
    // clean state.
    Op(kLcdClose, kLcdBothSlots);
  }
  const std::string short_file = dir_.WriteFile("lcd", std::string(100, 'x'));
  EXPECT_EQ(OpenHere(), 0);
  EXPECT_EQ(Op(kLcdError), kEngineInvalidTable);
}

TEST_F(LcdTableTest, PathsOfMissingAndOverlongNames) {
  ASSERT_EQ(::unlink(data_path_.c_str()), 0);
  Op(kLcdSetPath, kLcdBothSlots, lcd_test_text(dir_.path().c_str()));
  // With the data file gone its slot gets an empty path, and the later open reports access denied
  // for it. The index slot is not held back by this and does open.
  EXPECT_STREQ(reinterpret_cast<const char*>(Op(kLcdPath, 1)), "");
  EXPECT_EQ(reinterpret_cast<const char*>(Op(kLcdPath, 0)), index_path_);
  EXPECT_EQ(Op(kLcdPath, 2), 0);
  EXPECT_EQ(Op(kLcdOpen, kLcdBothSlots), 0);
  EXPECT_EQ(Op(kLcdError), kEngineAccessDenied);
  EXPECT_EQ(Op(kLcdIsOpen, 0), 1);
  EXPECT_EQ(Op(kLcdIsOpen, 7), 0);  // other numbers ask slot 1
  Op(kLcdClose, kLcdBothSlots);
  // For slot 1 alone, a folder ending in a separator is kept as given even though the data file is
  // missing.
  Op(kLcdSetPath, 1, lcd_test_text((dir_.path() + "/").c_str()));
  EXPECT_EQ(reinterpret_cast<const char*>(Op(kLcdPath, 1)), dir_.path() + "/");  // the folder stays
  // 1,020 characters of folder leave no room for "/lcd.ndx": refused, not cut.
  const std::string deep = "/" + std::string(1019, 'd');
  Op(kLcdSetPath, kLcdBothSlots, lcd_test_text(deep.c_str()));
  // Slot 0 held a good path before this call. The refusal empties it and drops the path-exists
  // bit, so the earlier file cannot be opened by mistake.
  EXPECT_STREQ(reinterpret_cast<const char*>(Op(kLcdPath, 0)), "");
  EXPECT_EQ(Op(kLcdTestOptions, 0, kTablePathExists), 0);
}

TEST_F(LcdTableTest, ValidatesByCrc) {
  EXPECT_FALSE(lcd_validate(Table(), 1));  // no path: the open for the test fails
  EXPECT_EQ(Op(kLcdError), kEngineAccessDenied);
  Op(kLcdSetPath, kLcdBothSlots, lcd_test_text(dir_.path().c_str()));
  EXPECT_TRUE(lcd_validate(Table(), 1));  // opened for the test and closed again
  EXPECT_EQ(Op(kLcdIsOpen, 1), 0);
  ASSERT_EQ(OpenHere(), 1);
  EXPECT_TRUE(lcd_validate(Table(), 0));
  Op(kLcdClose, kLcdBothSlots);
  testkit::DpvTableFile data;
  data.data = testkit::LcdData({{123450001, 42}});
  // Only the stored CRC is spoiled; signature and length stay right, which is why the open below
  // still succeeds.
  data.trailer.crcXor = 0x80000000u;
  WriteData(data);
  EXPECT_FALSE(lcd_validate(Table(), 1));
  EXPECT_EQ(OpenHere(), 1);  // a wrong CRC is found by validation only
}

TEST_F(LcdTableTest, SmallOperations) {
  EXPECT_EQ(Text(0), "000000000");
  EXPECT_EQ(Text(1), "000000000");
  Op(kLcdSetRecordType, 'h');
  EXPECT_EQ(Op(kLcdRecordType), 'H');
  // Only the low byte is kept: 0xE9 is 233, and 233 - 256 gives -23.
  Op(kLcdSetRecordType, 0x1E9);
  EXPECT_EQ(Op(kLcdRecordType), -23);  // 0xE9 as a signed byte
  // Operation numbers the dispatcher does not serve are answered with 0.
  EXPECT_EQ(Op(19, 1, 1), 0);
  EXPECT_EQ(Op(-1, 1, 1), 0);
  // The code is written straight into the table, which tests the text without having to provoke a
  // failing read.
  Table()->error = kEngineReadFailed;
  EXPECT_STREQ(reinterpret_cast<const char*>(Op(kLcdErrorText)), "Read attempt on device failed");
  lcd_clear_error(Table());
  EXPECT_EQ(Op(kLcdError), 0);
}

TEST_F(LcdTableTest, ConsoleTestThroughAPipe) {
  // One line answers each prompt: folder, key, go on, key, stop. The second key is far too long,
  // and only its first nine digits, 123459999, are used.
  const std::string script = dir_.path() + "\n123450001\nyes\n1234599999999999999\nn\n";
  const std::string out = consoletest::RunWithStandardInput(script, [this] { EXPECT_EQ(Op(kLcdSelftest), 0); });
  // The input comes from a pipe and is not echoed, so the expected text holds the prompts and
  // results alone.
  EXPECT_EQ(out,
            "\n\nEnter data pathname: \nOPENED:     1\nERROR CODE: 0"
            "\n\nEnter zipcode: \n<LCD>\nKEY:  123450001\nLCD:  123450042\n</LCD>\n\n\nPerform another query: "
            "\n\nEnter zipcode: \n<LCD>\nKEY:  123459999\nLCD:  123451234\n</LCD>\n\n\nPerform another query: ");
}

}  // namespace
}  // namespace zemmitt
