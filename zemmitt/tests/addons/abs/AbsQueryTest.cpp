// The abbreviated-street step of z4open, its error message and z4ABSQuery
// over hand-filled inquiry blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "addons/abs/abs_binding.h"
#include "engine_test_data.h"
#include "fixed_fields.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "testing/abs_files.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

// Puts a small abbreviated-street table on disk, opens the library over it and checks which answer
// and address line a query gives. The three entries and one finished inquiry are shared: the
// inquiry's ZIP and add-on form the nine-digit key of the first entry, and a test changes the
// inquiry to reach another entry or a refusal. The fixture writes the data, sets the flag and
// folder and opens the library, which must happen before a query can answer. Results are filled
// with 'x' beforehand where a test has to prove that bytes were left alone.
testkit::AbsDataSet AbsQStreets() {
  testkit::AbsDataSet set;
  set.entries = {{"627011234", "MARTIN LUTHER KING JUNIOR", "MLK JR"},
                 {"627015678", "MAIN", "MAIN STREET LONG"},
                 {"627019999", "ELM ST", "ELM RD"}};
  set.lineWidth = 60;
  return set;
}

// A finished inquiry: 1234 MARTIN LUTHER KING JUNIOR BLVD APT 5, 62701-1234.
ZIP4_PARM AbsQInquiry() {
  // Starts zeroed, so the second unit, the PMB and the directions are empty unless a case fills
  // them.
  ZIP4_PARM parm{};
  test::PutField(parm.dadl1, "1234 MARTIN LUTHER KING JUNIOR BLVD APT 5");
  test::PutField(parm.dctys, "SPRINGFIELD");
  test::PutField(parm.zipc, "62701");
  // The add-on completes the lookup key: 62701 and 1234 give 627011234. The house number below
  // happens to have the same digits, but cases that change the add-on still expect 1234 at the
  // start of the line.
  test::PutField(parm.addon, "1234");
  test::PutField(parm.mpnum, "1234");
  test::PutField(parm.psuf2, "BLVD");
  // Differs from psuf2 on purpose: the expected lines show BLVD, so a line with AVE would mean the
  // wrong suffix was taken.
  test::PutField(parm.psuf1, "AVE");
  test::PutField(parm.punit, "APT");
  test::PutField(parm.msnum, "5");
  parm.retcc = 31;
  parm.stack[0].rec_type = 'H';
  return parm;
}

class AbsQueryTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the folder and settings below and destroyed after
  // them.
  enginetest::FreshLibrary fresh_;

  // Runs even when an ASSERT ends a test early, and before the members are destroyed, so the
  // library is removed while the temporary folder still exists.
  void TearDown() override { z4remove(); }

  // Opens the library over a sample data set with the abbreviated-street
  // feature on and its folder at abs_folder ("" for none).
  int OpenWith(const std::string& abs_folder) {
    settings_ = testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet());
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.abrstflag = 'y';
    // Only a pointer is stored here. The string belongs to the caller and outlives the z4opencfg
    // call below, also when it is the temporary made by OpenWithStreets.
    parm.config.abrstpath = abs_folder.c_str();
    return z4opencfg(&parm);
  }
  int OpenWithStreets() { return OpenWith(testkit::WriteAbsFiles(dir_, "abs", AbsQStreets())); }

  static Z4_ERROR Error() {
    Z4_ERROR e;
    z4geterror(&e);
    return e;
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

TEST_F(AbsQueryTest, OpenStepOpensBothFiles) {
  ASSERT_EQ(OpenWithStreets(), 0);
  // A null handle asks about the library's own binding, the one z4opencfg set up.
  EXPECT_TRUE(abs_binding_is_open(nullptr));
  EXPECT_EQ(z4close(), 0);
  // Closing the library destroys the binding: nothing stays open.
  EXPECT_FALSE(abs_binding_is_open(nullptr));
}

TEST_F(AbsQueryTest, ConfigurationFileTurnsTheFeatureOnInAnyCase) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  set.abbreviatedStreets = AbsQStreets();
  testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data", set);
  all.emplace_back("ABRSTFLAG", "y");
  dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
  const std::string conf = dir_.Join("conf");
  Z4OPEN_PARM parm{};
  // The block carries nothing but the configuration folder, so the flag and the street folder have
  // to come from z4config.dat.
  parm.fname = conf.c_str();
  ASSERT_EQ(z4opencfg(&parm), 0);
  ZIP4_PARM inquiry = AbsQInquiry();
  ABS_REC result{};
  EXPECT_EQ(z4ABSQuery(&inquiry, &result), 1);
  EXPECT_STREQ(result.abbr_line, "1234 MLK JR BLVD APT 5");
}

TEST_F(AbsQueryTest, MissingFilesInAConfiguredFolderFailTheOpenWith17) {
  const std::string empty = dir_.MakeDir("empty");
  // The open returns 17, while the error record holds its own pair of codes, 13 and 20. The number
  // in brackets in the message is a third one, the code of the street engine.
  EXPECT_EQ(OpenWith(empty), 17);
  const Z4_ERROR error = Error();
  EXPECT_EQ(error.iErrorCode, 13);
  EXPECT_EQ(error.iFileCode, 20);
  EXPECT_STREQ(error.strErrorMessage, "Abbreviated Street Error - Check ABS Error Code: [1]");
  EXPECT_STREQ(error.strDiagnostics, "Error opening table");
  EXPECT_EQ(engine_state().open_count, 0);
  // The close after a failed open clears the engine: the next open starts
  // from nothing.
  EXPECT_EQ(z4close(), 0);
  // An empty folder name is no error, unlike a named folder without files, so this open succeeds
  // with the flag still on.
  EXPECT_EQ(OpenWith(""), 0);
}

TEST_F(AbsQueryTest, NoFolderAndNoFilesOpenAndEveryQueryAnswersZero) {
  ASSERT_EQ(OpenWith(""), 0);
  ZIP4_PARM parm = AbsQInquiry();
  ABS_REC result;
  std::memset(&result, 'x', sizeof result);
  // With no street files open the answer is 0 and the result stays unwritten, whereas the refusals
  // in the case table below, with files open, leave an empty line.
  EXPECT_EQ(z4ABSQuery(&parm, &result), 0);
  EXPECT_EQ(result.abbr_line[0], 'x');
}

// A binding whose engine could not be made (the create call gave no handle)
// answers code 128 with its text and never calls into the missing engine.
TEST_F(AbsQueryTest, BindingWithoutAnEngineAnswersCode128) {
  ABS_BINDING failed{};
  // Marked as attempted but without an engine: bind has to report failure from this state.
  failed.flags = kBindingAttempted;
  failed.error = SUBENGINE_NO_RESOURCES;
  EXPECT_EQ(abs_binding_bind(&failed), 0);
  EXPECT_EQ(abs_binding_error_code(&failed), 128);
  EXPECT_STREQ(abs_binding_error_text(&failed), "Failed to allocated needed resources");
  EXPECT_TRUE(abs_binding_has_error(&failed));
  EXPECT_FALSE(abs_binding_open_files(&failed));
  abs_binding_set_key(&failed, "627011234");
  EXPECT_FALSE(abs_binding_look_up(&failed));
  EXPECT_STREQ(abs_binding_base_form(&failed), "");
  // Destroying also resets the error, so the block no longer reports the old failure.
  abs_binding_destroy(&failed);
  EXPECT_EQ(failed.error, 0);
}

TEST_F(AbsQueryTest, FlagOffRecordsNoError) {
  settings_ = testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet());
  Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
  const std::string empty = dir_.MakeDir("empty");
  // The same empty folder makes the open fail with 17 when the flag is on; here the flag is not
  // set, so the open succeeds.
  parm.config.abrstpath = empty.c_str();
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_FALSE(abs_binding_is_open(nullptr));
}

TEST_F(AbsQueryTest, RefusesWithoutTouchingTheResultBeforeTheLibraryIsOpen) {
  ZIP4_PARM parm = AbsQInquiry();
  ABS_REC result;
  std::memset(&result, 'x', sizeof result);
  EXPECT_EQ(z4ABSQuery(&parm, &result), 0);
  EXPECT_EQ(result.abbr_line[0], 'x');
  ASSERT_EQ(OpenWithStreets(), 0);
  // Null arguments are refused even with the library open, and the result keeps its fill.
  EXPECT_EQ(z4ABSQuery(nullptr, &result), 0);
  EXPECT_EQ(z4ABSQuery(&parm, nullptr), 0);
  EXPECT_EQ(result.abbr_line[0], 'x');
}

struct AbsQueryCase {
  const char* name;
  std::function<void(ZIP4_PARM&)> change;
  // In the table, 0 goes with an empty line and an untouched street name, and 1 with both filled.
  int answer;
  const char* street;  // null: str_name untouched
  const char* line;
};

TEST_F(AbsQueryTest, BuildsTheAbbreviatedLine) {
  ASSERT_EQ(OpenWithStreets(), 0);
  const std::vector<AbsQueryCase> cases = {
      {"abbreviated form with the unit after the street", [](ZIP4_PARM&) {}, 1, "MLK JR", "1234 MLK JR BLVD APT 5"},
      {"30 characters", [](ZIP4_PARM& p) { test::PutField(p.dadl1, std::string(30, 'A')); }, 0, nullptr, ""},
      {"31 characters", [](ZIP4_PARM& p) { test::PutField(p.dadl1, "1234 MARTIN LUTHER KING JR BLVD"); }, 1, "MLK JR",
       "1234 MLK JR BLVD APT 5"},
      {"retcc 22", [](ZIP4_PARM& p) { p.retcc = 22; }, 0, nullptr, ""},
      {"negative retcc", [](ZIP4_PARM& p) { p.retcc = -5; }, 0, nullptr, ""},
      {"footnote y", [](ZIP4_PARM& p) { p.foot.y = 'Y'; }, 0, nullptr, ""},
      {"APO", [](ZIP4_PARM& p) { test::PutField(p.dctys, "APO"); }, 0, nullptr, ""},
      {"FPO", [](ZIP4_PARM& p) { test::PutField(p.dctys, "FPO"); }, 0, nullptr, ""},
      {"general delivery", [](ZIP4_PARM& p) { p.stack[0].rec_type = 'G'; }, 0, nullptr, ""},
      {"PO box", [](ZIP4_PARM& p) { p.stack[0].rec_type = 'P'; }, 0, nullptr, ""},
      {"rural route", [](ZIP4_PARM& p) { p.stack[0].rec_type = 'R'; }, 0, nullptr, ""},
      {"key not listed", [](ZIP4_PARM& p) { test::PutField(p.addon, "4321"); }, 0, nullptr, ""},
      {"add-on from the first record",
       [](ZIP4_PARM& p) {
         // With the inquiry's own add-on empty, the first record's addon_high completes the key,
         // again 627011234.
         test::PutField(p.addon, "");
         test::PutField(p.stack[0].addon_high, "1234");
       },
       1, "MLK JR", "1234 MLK JR BLVD APT 5"},
      {"shorter base form, unit from the delivery line",
       [](ZIP4_PARM& p) {
         // Key 627015678 lists MAIN with the longer MAIN STREET LONG, so the 4-character base form
         // wins over the 16-character one.
         test::PutField(p.addon, "5678");
         // Has to stay above 30 characters, or the query would refuse before comparing the forms.
         // SOMEWHERE does not reach the result.
         test::PutField(p.dadl1, "1234 MAIN STREET LONG BLVD APT 5 SOMEWHERE");
       },
       1, "MAIN", "1234 MAIN BLVD APT 5"},
      {"equal lengths take the abbreviated form", [](ZIP4_PARM& p) { test::PutField(p.addon, "9999"); }, 1, "ELM RD",
       "1234 ELM RD BLVD APT 5"},
      {"bare number gets a number sign",
       [](ZIP4_PARM& p) {
         // Without a designator the secondary 5 is looked for in the delivery line, which
         // therefore has to contain it.
         test::PutField(p.punit, "");
         test::PutField(p.dadl1, "1234 MARTIN LUTHER KING JUNIOR BLVD # 5");
       },
       1, "MLK JR", "1234 MLK JR BLVD # 5"},
      {"bare designator stands as it is",
       [](ZIP4_PARM& p) {
         test::PutField(p.punit, "");
         test::PutField(p.msnum, "REAR");
         test::PutField(p.dadl1, "1234 MARTIN LUTHER KING JUNIOR BLVD REAR");
       },
       1, "MLK JR", "1234 MLK JR BLVD REAR"},
      {"secondary not in the delivery line",
       [](ZIP4_PARM& p) {
         test::PutField(p.punit, "");
         // The delivery line still ends in APT 5, so 7 is not found there and the built line stops
         // after the suffix.
         test::PutField(p.msnum, "7");
       },
       1, "MLK JR", "1234 MLK JR BLVD"},
      {"second secondary and PMB",
       [](ZIP4_PARM& p) {
         // Clearing the first secondary leaves the second one and the PMB as the only parts after
         // the street.
         test::PutField(p.punit, "");
         test::PutField(p.msnum, "");
         test::PutField(p.punit2, "STE");
         test::PutField(p.psnum2, "200");
         test::PutField(p.pmb, "PMB");
         test::PutField(p.pmbnum, "12");
         test::PutField(p.dadl1, "1234 MARTIN LUTHER KING JUNIOR BLVD STE 200 PMB 12");
       },
       1, "MLK JR", "1234 MLK JR BLVD STE 200 PMB 12"},
      {"first record's parts come first",
       [](ZIP4_PARM& p) {
         // N, DR and UNIT from the first record win over S, BLVD and APT. That record gives no
         // post-direction, so the inquiry's SW is used, and the number 5 still comes from msnum.
         test::PutField(p.ppre1, "S");
         test::PutField(p.stack[0].pre_dir, "N");
         test::PutField(p.stack[0].suffix, "DR");
         test::PutField(p.ppst2, "SW");
         test::PutField(p.stack[0].unit, "UNIT");
       },
       1, "MLK JR", "1234 N MLK JR DR SW UNIT 5"},
  };
  for (const AbsQueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new inquiry for each case, so that one change cannot leak into the next.
    ZIP4_PARM parm = AbsQInquiry();
    c.change(parm);
    ABS_REC result;
    std::memset(&result, 'x', sizeof result);
    EXPECT_EQ(z4ABSQuerySTD(&parm, &result), c.answer);
    // Checked for refusals too: the 'x' fill must have been replaced by an empty string.
    EXPECT_STREQ(result.abbr_line, c.line);
    if (c.street != nullptr) {
      EXPECT_STREQ(result.addr.str_name, c.street);
    } else {
      EXPECT_EQ(result.addr.str_name[0], 'x');
    }
    EXPECT_EQ(result.addr.rec_type, 'x');  // other bytes stay as they were
  }
}

}  // namespace
}  // namespace zemmitt
