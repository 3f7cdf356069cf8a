// The DPV engine over written data sets: slot paths and opening, lookups
// with their caching, the LCD step, the line table, value tables, dates,
// validation, options and the failure rules.
#include "addons/dpv/dpv_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dpv_test_data.h"
#include "testing/dpv_tables.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using dpvtest::PointDigest;

std::intptr_t TextArg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

class DpvEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = reinterpret_cast<void*>(dpv_interface(nullptr, kDpvCreate, 0, 0));
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override { dpv_interface(engine_, kDpvDestroy, 0, 0); }

  std::intptr_t Call(std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
    return dpv_interface(engine_, op, a1, a2);
  }
  std::string Text(std::int32_t op, std::intptr_t a1 = 0) {
    const char* text = reinterpret_cast<const char*>(Call(op, a1));
    return text != nullptr ? text : "(null)";
  }
  void Set(std::int32_t op, const char* text) { Call(op, TextArg(text)); }
  void Describe(const char* zip4, const char* primary, const char* unit = "", const char* secondary = "") {
    Set(kDpvSetZip4, zip4);
    Set(kDpvSetPrimary, primary);
    Set(kDpvSetUnit, unit);
    Set(kDpvSetSecondary, secondary);
  }
  // Writes set into the folder, sets the paths of all slots and opens them.
  std::intptr_t OpenSet(const testkit::DpvDataSet& set, std::uint32_t options = 0) {
    testkit::WriteDpvDataSet(dir_.path(), set);
    if (options != 0) Call(kDpvSetOptions, -1, options);
    Call(kDpvSetPath, -1, TextArg(dir_.path().c_str()));
    return Call(kDpvOpen, -1);
  }

  testkit::TempDir dir_;
  void* engine_ = nullptr;
};

// Tables a, b, c and v hold the points 1 Main and 3 Main; b holds only 1.
testkit::DpvDataSet SmallSet() {
  testkit::DpvDataSet set;
  const auto one = PointDigest("123451234", "1");
  const auto three = PointDigest("123451234", "3");
  set.bitTables["dphe.hsa"] = {one, three};
  set.bitTables["dphe.hsb"] = {one};
  set.bitTables["dphe.hsc"] = {one, three};
  set.bitTables["dphe.hsv"] = {one, three};
  return set;
}

TEST_F(DpvEngineTest, UnknownOperationsAnswerZeroAndChangeNothing) {
  ASSERT_EQ(OpenSet(SmallSet()), 0);
  for (std::int32_t op : {-1, 3, 4, 5, 6, 9, 12, 15, 20, 21, 25, 53, 100, -2147483647 - 1}) {
    EXPECT_EQ(Call(op, 0, TextArg("x")), 0) << op;
  }
  EXPECT_EQ(Call(kDpvIsOpen, 0), 1);
  EXPECT_EQ(Text(kDpvVersion), "9.0.0.N");
}

TEST_F(DpvEngineTest, PathsOfAllSlotsKeepOnlyPresentFilesAndOpenThem) {
  // The directory's trailing blanks are dropped; missing files leave empty paths.
  testkit::WriteDpvDataSet(dir_.path(), SmallSet());
  const std::string directory = "  " + dir_.path() + "/  ";
  Call(kDpvSetPath, -1, TextArg(directory.c_str()));
  EXPECT_EQ(Text(kDpvPath, 0), dir_.path() + "/dphe.hsa");
  EXPECT_EQ(Text(kDpvPath, 16), dir_.path() + "/lcd.ndx");
  EXPECT_EQ(Text(kDpvPath, 17), dir_.path() + "/lcd");
  for (int slot : {3, 4, 8, 9, 24, 25}) EXPECT_EQ(Text(kDpvPath, slot), "") << slot;
  EXPECT_EQ(Call(kDpvOptions, 0) & kTablePathExists, kTablePathExists);
  EXPECT_EQ(Call(kDpvOptions, 3) & kTablePathExists, 0u);

  EXPECT_EQ(Call(kDpvOpen, -1), 0);  // not all 26 open
  EXPECT_EQ(Call(kDpvError), kEngineOk);
  for (int slot : {0, 1, 2, 7, 16, 17}) EXPECT_EQ(Call(kDpvIsOpen, slot), 1) << slot;
  for (int slot : {3, 4, 8, 24, 25}) EXPECT_EQ(Call(kDpvIsOpen, slot), 0) << slot;
  EXPECT_EQ(Call(kDpvIsOpen, 26), 0);
  EXPECT_EQ(Call(kDpvResult, -1), 0);
  EXPECT_EQ(Call(kDpvOptions, 0) & kTableTrailerValid, kTableTrailerValid);
  // A single slot keeps its directory when its file is missing.
  Call(kDpvSetPath, 3, TextArg(dir_.path().c_str()));
  EXPECT_EQ(Text(kDpvPath, 3), dir_.path());
}

TEST_F(DpvEngineTest, LookupsFindWrittenPointsFromFileAndMemory) {
  for (std::uint32_t options : {0u, kTableInMemory}) {
    Call(kDpvClose, -1);
    ASSERT_EQ(OpenSet(SmallSet(), options), 0);
    EXPECT_EQ(Call(kDpvOptions, 0) & kTableInMemory, options);
    const struct {
      const char* primary;
      int a, b, v;
    } cases[] = {{"1", 1, 1, 1}, {"3", 1, 0, 1}, {"5", 0, 0, 0}, {"0001", 1, 1, 1}};
    for (const auto& c : cases) {
      Describe("123451234", c.primary);
      EXPECT_EQ(Call(kDpvLookup, 0), c.a) << c.primary;
      EXPECT_EQ(Call(kDpvLookup, 1), c.b) << c.primary;
      EXPECT_EQ(Call(kDpvLookup, 7), c.v) << c.primary;
      EXPECT_EQ(Call(kDpvResult, 0), c.a);
      // Closed slots, the LCD slots and slots out of range answer 0.
      for (std::intptr_t slot : {3, 16, 17, 24, 25, 26, -1}) EXPECT_EQ(Call(kDpvLookup, slot), 0) << slot;
    }
    EXPECT_EQ(Call(kDpvError), kEngineOk);
  }
}

TEST_F(DpvEngineTest, AnswersStayCachedUntilTheInputsChange) {
  ASSERT_EQ(OpenSet(SmallSet()), 0);
  Describe("123451234", "1");
  EXPECT_EQ(Call(kDpvInputsChangedOp), 1);
  EXPECT_EQ(Call(kDpvLookup, 0), 1);
  EXPECT_EQ(Call(kDpvInputsChangedOp), 0);
  // The same inputs again leave the flag clear; the table file may go away.
  Describe("123451234", "1");
  EXPECT_EQ(Call(kDpvInputsChangedOp), 0);
  ASSERT_EQ(::truncate((dir_.path() + "/dphe.hsa").c_str(), 0), 0);
  EXPECT_EQ(Call(kDpvLookup, 0), 1);
  EXPECT_EQ(Call(kDpvError), kEngineOk);
  // New inputs probe again: the emptied file cannot be read.
  Describe("123451234", "3");
  EXPECT_EQ(Call(kDpvLookup, 0), 0);
  EXPECT_EQ(Call(kDpvError), kEngineReadFailed);
  EXPECT_EQ(Text(kDpvErrorText), "Read attempt on device failed");
  EXPECT_EQ(Call(kDpvHasError), 1);
  Call(kDpvClearError);
  EXPECT_EQ(Call(kDpvHasError), 0);
}

TEST_F(DpvEngineTest, TheLcdTableChangesTheZip4OfTheKey) {
  testkit::DpvDataSet set;
  set.bitTables["dphe.hsa"] = {PointDigest("123450077", "10")};
  set.lcd = {{123451234, 77}, {555550000, 1}};
  ASSERT_EQ(OpenSet(set), 0);
  Describe("123451234", "10");
  EXPECT_EQ(Call(kDpvLookup, 0), 1);
  EXPECT_EQ(Text(kDpvPath, 17), dir_.path() + "/lcd");
  Describe("123450077", "10");  // keyed directly under the replacement
  EXPECT_EQ(Call(kDpvLookup, 0), 1);
  Describe("123451235", "10");
  EXPECT_EQ(Call(kDpvLookup, 0), 0);
}

TEST_F(DpvEngineTest, TheLineTableHashesTheNormalisedLine) {
  testkit::DpvDataSet set;
  set.bitTables["dphe.hsl"] = {testkit::DpvLineDigest("12345", "100 MAIN ST # 1"),
                               testkit::DpvLineDigest("12345", "7 ELM AVE")};
  ASSERT_EQ(OpenSet(set), 0);
  const struct {
    const char* line;
    const char* unit;
    const char* secondary;
    int found;
  } cases[] = {
      {"100 Main St Apt 12", "APT", "12", 1},   // last designator onwards becomes "# 1"
      {"100 MAIN ST APT 12", "STE", "12", 0},   // designator not in the line
      {"7 elm ave   ", "APT", "", 1},          // no secondary: unchanged, trailing blanks dropped
      {"7 ELM AVE", "", "", 1},
      {"8 ELM AVE", "", "", 0},
  };
  for (const auto& c : cases) {
    Describe("123450000", "1", c.unit, c.secondary);
    Set(kDpvSetDeliveryLine, c.line);
    EXPECT_EQ(Call(kDpvLookup, 8), c.found) << c.line;
  }
}

TEST_F(DpvEngineTest, OnlyANewDeliveryLineReArmsTheLineTable) {
  testkit::DpvDataSet set;
  set.bitTables["dphe.hsl"] = {testkit::DpvLineDigest("12345", "7 ELM AVE")};
  ASSERT_EQ(OpenSet(set), 0);
  Describe("123450000", "1");
  Set(kDpvSetDeliveryLine, "7 ELM AVE");
  EXPECT_EQ(Call(kDpvLookup, 8), 1);
  // The ZIP+4 enters the line key but does not re-arm the slot.
  Describe("999990000", "2");
  EXPECT_EQ(Call(kDpvLookup, 8), 1);
  Set(kDpvSetDeliveryLine, "7 ELM AVE");  // the same text: still cached
  EXPECT_EQ(Call(kDpvLookup, 8), 1);
  Set(kDpvSetDeliveryLine, "7 elm ave");  // other case: probed again
  EXPECT_EQ(Call(kDpvLookup, 8), 0);
  Set(kDpvSetDeliveryLine, "");
  EXPECT_EQ(Call(kDpvLookup, 8), 0);
  // A line longer than 63 characters is kept cut; the same long line again
  // is the same line.
  const std::string long_line = "7 ELM AVE" + std::string(70, ' ') + "X";
  Describe("123450000", "1");
  Set(kDpvSetDeliveryLine, long_line.c_str());
  EXPECT_EQ(Call(kDpvLookup, 8), 1);  // cut at 63 and trailing blanks removed
  Describe("999990000", "1");
  Set(kDpvSetDeliveryLine, long_line.c_str());
  EXPECT_EQ(Call(kDpvLookup, 8), 1);  // not re-armed
}

TEST_F(DpvEngineTest, ValueTablesAnswerDropCountNddAndNsr) {
  testkit::DpvDataSet set;
  set.length = 1u << 14;
  const auto one = PointDigest("123451234", "1");
  const auto two = PointDigest("123451234", "2");
  const auto zero = PointDigest("123451234", "4");
  set.valueTables["dphe.hsk"] = {{one, 513}, {two, 7}, {zero, 0}};
  set.valueTables["dphe.hsz"] = {{one, 3}};
  set.valueTables["dphe.hsr"] = {{one, 200}, {two, 1}};
  ASSERT_EQ(OpenSet(set), 0);
  const struct {
    const char* primary;
    std::intptr_t drop, ndd, nsr;
    int slot9;
  } cases[] = {{"1", 513, 3, 200, 1}, {"2", 7, 0, 1, 1}, {"4", 0, 0, 0, 0}, {"5", 0, 0, 0, 0}};
  for (const auto& c : cases) {
    Describe("123451234", c.primary);
    EXPECT_EQ(Call(kDpvDropCount, 9), c.drop) << c.primary;
    EXPECT_EQ(Call(kDpvNddValue, 22), c.ndd) << c.primary;
    EXPECT_EQ(Call(kDpvNsrValue, 23), c.nsr) << c.primary;
    EXPECT_EQ(Call(kDpvLookup, 9), c.slot9) << c.primary;
    EXPECT_EQ(Call(kDpvDropCount, 9), c.drop) << c.primary;  // from the kept value
  }
}

TEST_F(DpvEngineTest, DatesOfTheSlots) {
  EXPECT_EQ(Call(kDpvDatesAgree), 1);  // no slot has a date
  EXPECT_EQ(Text(kDpvTableDate, -1), "");
  testkit::DpvDataSet set = SmallSet();
  set.date = "20261115";
  ASSERT_EQ(OpenSet(set), 0);
  EXPECT_EQ(Text(kDpvTableDate, 0), "20261115");
  EXPECT_EQ(Text(kDpvTableDate, 17), "20261115");
  EXPECT_EQ(Text(kDpvTableDate, -1), "20261115");
  EXPECT_EQ(Call(kDpvDatesAgree), 1);
  // One table of another date.
  Call(kDpvClose, -1);
  testkit::DpvDataSet other;
  other.date = "20261201";
  other.withLcd = false;
  other.bitTables["dphe.hsb"] = {};
  testkit::WriteDpvDataSet(dir_.path(), other);
  Call(kDpvSetPath, -1, TextArg(dir_.path().c_str()));
  Call(kDpvOpen, -1);
  EXPECT_EQ(Call(kDpvDatesAgree), 0);
  EXPECT_EQ(Text(kDpvTableDate, -1), "");
  EXPECT_EQ(Text(kDpvTableDate, 1), "20261201");
}

TEST_F(DpvEngineTest, CommonPathEndsWhereThePathsDiffer) {
  testkit::DpvDataSet set;
  set.withLcd = false;
  set.bitTables["dphe.hsa"] = {};
  set.bitTables["dphe.hsb"] = {};
  testkit::WriteDpvDataSet(dir_.path(), set);
  Call(kDpvSetPath, -1, TextArg(dir_.path().c_str()));
  EXPECT_EQ(Text(kDpvPath, -1), dir_.path() + "/dphe.hs");
  Call(kDpvSetPath, 1, TextArg(""));
  EXPECT_EQ(Text(kDpvPath, -1), dir_.path() + "/dphe.hsa");
}

TEST_F(DpvEngineTest, AnOverlongComposedPathIsRefused) {
  testkit::WriteDpvDataSet(dir_.path(), SmallSet());
  // A directory whose composed path would need more than 1,023 characters:
  // the same folder spelled with many "./" steps.
  std::string directory = dir_.path();
  while (directory.size() < 1020) directory += "/.";
  Call(kDpvSetPath, 0, TextArg(directory.c_str()));
  EXPECT_EQ(Call(kDpvOptions, 0) & kTablePathExists, 0u);
  EXPECT_EQ(Text(kDpvPath, 0), directory.substr(0, 1023));
  EXPECT_EQ(Call(kDpvOpen, 0), 0);
  Call(kDpvSetPath, -1, TextArg(directory.c_str()));
  EXPECT_EQ(Text(kDpvPath, 0), "");
  EXPECT_EQ(Call(kDpvIsOpen, 0), 0);
}

TEST_F(DpvEngineTest, OpenAllKeepsTheFirstFailureAndOpensTheRest) {
  testkit::DpvDataSet set = SmallSet();
  testkit::WriteDpvDataSet(dir_.path(), set);
  // Slot 1 has no trailer; slot 2 a data length that is not a power of two.
  dir_.WriteFile("dphe.hsb", std::string(3000, 'x'));
  testkit::DpvTableFile odd;
  odd.data = std::vector<std::uint8_t>(3000, 0);
  dir_.WriteFile("dphe.hsc", testkit::BuildDpvFile(odd));
  Call(kDpvSetPath, -1, TextArg(dir_.path().c_str()));
  EXPECT_EQ(Call(kDpvOpen, -1), 0);
  EXPECT_EQ(Call(kDpvError), kEngineInvalidTable);
  EXPECT_EQ(Text(kDpvErrorText), "Data table failed validity test");
  for (int slot : {0, 7, 16, 17}) EXPECT_EQ(Call(kDpvIsOpen, slot), 1) << slot;
  for (int slot : {1, 2}) EXPECT_EQ(Call(kDpvIsOpen, slot), 0) << slot;
  Describe("123451234", "1");
  EXPECT_EQ(Call(kDpvLookup, 0), 1);
  EXPECT_EQ(Call(kDpvLookup, 1), 0);
  // A single-slot open reports its own failure.
  Call(kDpvClearError);
  EXPECT_EQ(Call(kDpvOpen, 1), 0);
  EXPECT_EQ(Call(kDpvError), kEngineInvalidTable);
  // Closing a slot clears the code and the inputs-changed flag.
  Describe("123451234", "3");
  EXPECT_EQ(Call(kDpvInputsChangedOp), 1);
  EXPECT_EQ(Call(kDpvClose, 7), 1);
  EXPECT_EQ(Call(kDpvError), kEngineOk);
  EXPECT_EQ(Call(kDpvInputsChangedOp), 0);
}

TEST_F(DpvEngineTest, ValidationTestsTheCrcOfEachSlot) {
  testkit::DpvDataSet set = SmallSet();
  testkit::WriteDpvDataSet(dir_.path(), set);
  testkit::DpvTableFile bad;
  bad.data = std::vector<std::uint8_t>(1024, 0x11);
  bad.trailer.crcXor = 0x00010000;
  dir_.WriteFile("dphe.hsv", testkit::BuildDpvFile(bad));
  Call(kDpvSetPath, -1, TextArg(dir_.path().c_str()));
  EXPECT_EQ(Call(kDpvValidate, 0), 1);  // validated while closed
  EXPECT_EQ(Call(kDpvIsOpen, 0), 0);
  EXPECT_EQ(Call(kDpvValidate, 7), 0);
  EXPECT_EQ(Call(kDpvValidate, 17), 1);
  EXPECT_EQ(Call(kDpvValidate, 24), 1);  // never opens, no error
  EXPECT_EQ(Call(kDpvValidate, -1), 0);
  dir_.WriteFile("dphe.hsv", testkit::BuildDpvFile(testkit::DpvTableFile{bad.data, 0, {}}));
  Call(kDpvOpen, -1);
  EXPECT_EQ(Call(kDpvValidate, 7), 1);
  EXPECT_EQ(Call(kDpvValidate, -1), 1);
}

TEST_F(DpvEngineTest, OptionChangesKeepTheStateBits) {
  ASSERT_EQ(OpenSet(SmallSet()), 0);
  const std::intptr_t before = Call(kDpvOptions, 0);
  ASSERT_EQ(before & (kTableTrailerValid | kTablePathExists), kTableTrailerValid | kTablePathExists);
  Call(kDpvSetOptions, 0, 0x100 | kTableInMemory);
  // 0x04 and 0x40 stay, 0x08 cannot change while open, 0x100 is stored.
  EXPECT_EQ(Call(kDpvOptions, 0), before | 0x100);
  Call(kDpvSetOptions, 3, 0xFF);
  EXPECT_EQ(Call(kDpvOptions, 3), 0xFF & ~(0x02 | kTableTrailerValid | kTablePathExists));
  Call(kDpvSetOptions, 17, kTableInMemory);
  EXPECT_EQ(Call(kDpvOptions, 17) & kTableInMemory, 0);  // the LCD data file is open
  EXPECT_EQ(Call(kDpvOptions, -1) & 0x100, 0x100);
}

TEST_F(DpvEngineTest, EnginesAreIndependentOfEachOtherAndOfTheDefault) {
  ASSERT_EQ(OpenSet(SmallSet()), 0);
  void* other = reinterpret_cast<void*>(dpv_interface(nullptr, kDpvCreate, 0, 0));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, engine_);
  EXPECT_EQ(dpv_interface(other, kDpvIsOpen, 0, 0), 0);
  EXPECT_EQ(dpv_interface(nullptr, kDpvIsOpen, 0, 0), 0);
  dpv_interface(other, kDpvSetPath, -1, TextArg(dir_.path().c_str()));
  dpv_interface(other, kDpvOpen, -1, 0);
  dpv_interface(other, kDpvSetZip4, TextArg("123451234"), 0);
  dpv_interface(other, kDpvSetPrimary, TextArg("3"), 0);
  Describe("123451234", "1");
  EXPECT_EQ(dpv_interface(other, kDpvLookup, 1, 0), 0);
  EXPECT_EQ(Call(kDpvLookup, 1), 1);
  EXPECT_EQ(Text(kDpvKeyPrimary), "1");
  dpv_interface(other, kDpvDestroy, 0, 0);

  // The default engine works alike and is cleared by destroy.
  dpv_interface(nullptr, kDpvSetPath, -1, TextArg(dir_.path().c_str()));
  dpv_interface(nullptr, kDpvOpen, -1, 0);
  dpv_interface(nullptr, kDpvSetZip4, TextArg("123451234"), 0);
  dpv_interface(nullptr, kDpvSetPrimary, TextArg("3"), 0);
  dpv_interface(nullptr, kDpvSetRecordType, 's', 0);
  EXPECT_EQ(dpv_interface(nullptr, kDpvLookup, 0, 0), 1);
  EXPECT_EQ(dpv_interface(nullptr, kDpvRecordType, 0, 0), 'S');
  EXPECT_EQ(dpv_interface(nullptr, kDpvDestroy, 0, 0), 0);
  EXPECT_EQ(dpv_interface(nullptr, kDpvIsOpen, 0, 0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dpv_interface(nullptr, kDpvPath, 0, 0))), "");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dpv_interface(nullptr, kDpvKeyPrimary, 0, 0))), "");
  EXPECT_EQ(testkit::OpenDescriptorsOf(dir_.path() + "/dphe.hsa"), 1);  // this engine's own
}

TEST_F(DpvEngineTest, NullTextsCountAsEmpty) {
  ASSERT_EQ(OpenSet(SmallSet()), 0);
  for (std::int32_t op : {kDpvSetZip4, kDpvSetDeliveryLine, kDpvSetUnit, kDpvSetPrimary, kDpvSetSecondary}) {
    EXPECT_EQ(Call(op, 0), 0) << op;
  }
  Call(kDpvSetPath, 5, 0);
  EXPECT_EQ(Text(kDpvPath, 5), "");
  EXPECT_EQ(Call(kDpvLookup, 0), 0);
}

}  // namespace
}  // namespace zemmitt
