// The DPV binding and the z4Dpv exports over a written data set: the open
// step of z4open, the codes with their refinements, footnotes, delivery
// type and values, the settings exports and the failures.
#include "addons/dpv/dpv_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "dpv_test_data.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

struct Point {
  const char* primary = "";
  const char* unit = "";
  const char* secondary = "";
  signed char match = 31;
  char type = 'S';
  const char* route = "C001";
  const char* addon = "1234";
  const char* pmb = "";
  char military = 'N';
  char unique = 'N';
  char retry = 0;
};

DPV_QUERY_REC Record(const Point& p) {
  DPV_QUERY_REC r{};
  std::strcpy(r.dline, "1 MAIN ST");
  std::strcpy(r.primary, p.primary);
  std::strcpy(r.unit, p.unit);
  std::strcpy(r.secondary, p.secondary);
  std::strcpy(r.zip, "62701");
  std::strcpy(r.addon, p.addon);
  std::strcpy(r.pmb, p.pmb);
  r.rec_type[0] = p.type;
  r.military[0] = p.military;
  r.unique[0] = p.unique;
  r.match_code[0] = p.match;
  r.retry = p.retry;
  std::memcpy(r.carr_rt, p.route, std::strlen(p.route));
  return r;
}

class DpvBindingTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override { z4remove(); }

  // Opens the library over the sample AMS data and the DPV set, written
  // into a folder of its own (none when set is null); damaged names a
  // table that is then replaced by bytes without a trailer.
  int Open(const testkit::DpvDataSet* set, char flag = 'Y', const char* damaged = nullptr) {
    settings_ = testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet());
    dpv_folder_ = dir_.MakeDir("dpv" + std::to_string(++folders_));
    if (set != nullptr) testkit::WriteDpvDataSet(dpv_folder_, *set);
    if (damaged != nullptr) dir_.WriteFile("dpv" + std::to_string(folders_) + "/" + damaged, std::string(8192, '\x7f'));
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.dpvflag = flag;
    parm.config.dpvpath = dpv_folder_.c_str();
    return z4opencfg(&parm);
  }
  static std::string Codes(const char* tables) {
    std::string codes;
    for (const char* t = tables; *t != '\0'; ++t) codes += static_cast<char>(z4DpvGetCode(*t - 'a'));
    return codes;
  }
  static Z4_ERROR Error() {
    Z4_ERROR e;
    z4geterror(&e);
    return e;
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::string dpv_folder_;
  int folders_ = 0;
};

TEST_F(DpvBindingTest, ConfirmationCodesAndFootnotes) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set), 0);
  EXPECT_EQ(z4DpvGetLastErrorCode(), 0);
  const struct {
    const char* name;
    Point point;
    char code;
    const char* footnotes;
  } cases[] = {
      {"exact, type 2, table 2 negative", {.primary = "2"}, 'Y', "AABB"},
      {"exact, in table 2", {.primary = "1"}, 'Y', "AABBR1"},
      {"with a PMB", {.primary = "1", .pmb = "12"}, 'Y', "AABBRR"},
      {"not in the tables", {.primary = "5"}, 'N', "AAM3"},
      {"secondary not found, primary found", {.primary = "3", .unit = "APT", .secondary = "5"}, 'S', "AACC"},
      {"default match, zero secondary", {.primary = "6", .unit = "APT", .secondary = "000", .match = 32}, 'S',
       "AACC"},
      {"default match without secondary", {.primary = "7", .match = 32}, 'D', "AAN1"},
      {"no-stat reason 3", {.primary = "4"}, 'N', "AAM3"},
      {"no add-on", {.primary = "1", .addon = ""}, ' ', "AA"},
      {"not matched", {.primary = "1", .match = 22}, ' ', "A1"},
      {"general delivery", {.primary = "", .type = 'G'}, 'Y', "AAG1"},
      {"military", {.primary = "5", .military = 'y'}, 'Y', "AAF1N1"},
      {"unique ZIP", {.primary = "5", .unique = 'Y'}, 'Y', "AAU1"},
      {"route C77", {.primary = "1", .route = "C777"}, 'Y', "AABBPB"},
      {"phantom route R779", {.primary = "1", .route = "R779"}, 'Y', "AABBR1R7"},
      {"box record", {.primary = "5", .type = 'P'}, 'N', "AAP3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DPV_QUERY_REC record = Record(c.point);
    EXPECT_EQ(z4Dpv(&record), c.code);
    EXPECT_EQ(z4DpvGetCode(0), c.code);
    EXPECT_STREQ(z4DpvGetFootnotes(), c.footnotes);
    EXPECT_EQ(z4DpvIsConfirmed(0), c.code == 'Y' || c.code == 'S' || c.code == 'D' ? 1 : 0);
  }
}

TEST_F(DpvBindingTest, RecordsWithoutLookupAnswerBlankForOtherTables) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set), 0);
  DPV_QUERY_REC record = Record({.primary = "1", .type = 'G'});
  EXPECT_EQ(z4Dpv(&record), 'Y');
  EXPECT_EQ(Codes("acdjk"), "Y    ");
  record = Record({.primary = "1", .addon = "12"});  // no nine-digit ZIP+4
  EXPECT_EQ(z4Dpv(&record), ' ');
  EXPECT_EQ(Codes("acdjk"), "     ");
  EXPECT_EQ(z4DpvIsConfirmed(0), 0);
}

TEST_F(DpvBindingTest, CodeTwoBeforeCodeZeroGivesThePlainLookup) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set), 0);
  DPV_QUERY_REC record = Record({.primary = "3", .unit = "APT", .secondary = "5"});
  // Describe the query through the binding and ask code 2 first.
  dpv_reset_request(nullptr);
  dpv_set_match_code(nullptr, 31);
  dpv_set_record_type(nullptr, 'S');
  dpv_set_zip4(nullptr, "627011234");
  dpv_set_primary(nullptr, record.primary);
  dpv_set_unit(nullptr, record.unit);
  dpv_set_secondary(nullptr, record.secondary);
  EXPECT_EQ(dpv_get_code(nullptr, 2), ' ');
  EXPECT_EQ(dpv_get_code(nullptr, 0), 'N');
  // Through z4Dpv code 0 comes first and carries the refinement.
  EXPECT_EQ(z4Dpv(&record), 'S');
}

TEST_F(DpvBindingTest, DeliveryTypeDropCountAndValues) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set), 0);
  DPV_QUERY_REC record = Record({.primary = "2"});
  ASSERT_EQ(z4Dpv(&record), 'Y');
  EXPECT_EQ(z4DpvGetDlvryType(), '2');
  EXPECT_EQ(Codes("klmn"), "NYNN");
  record = Record({.primary = "1"});
  ASSERT_EQ(z4Dpv(&record), 'Y');
  EXPECT_EQ(z4DpvGetDlvryType(), '1');
  EXPECT_EQ(Codes("klmn"), "YNNN");
  EXPECT_EQ(z4DpvGetDropCnt(), 3);
  EXPECT_EQ(z4DpvGetNDDValue(), 0);
  record = Record({.primary = "8"});
  ASSERT_EQ(z4Dpv(&record), 'Y');
  EXPECT_EQ(z4DpvGetNDDValue(), 5);
  EXPECT_EQ(z4DpvGetDropCnt(), 0);
  EXPECT_EQ(z4DpvGetDlvryType(), ' ');
  record = Record({.primary = "4"});
  ASSERT_EQ(z4Dpv(&record), 'N');
  EXPECT_EQ(z4DpvGetNSRValue(), 3);
}

TEST_F(DpvBindingTest, SettingsExportsReachTheEngine) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set), 0);
  EXPECT_STREQ(z4DpvGetVersion(), "9.0.0.N");
  EXPECT_STREQ(z4DpvGetDate(), "20240110");
  EXPECT_EQ(std::string(z4DpvGetPathname(0)), dpv_folder_ + "/dphe.hsa");
  EXPECT_EQ(std::string(z4DpvGetPathname(-1)), dpv_folder_ + "/");
  EXPECT_EQ(z4DpvIsDataValid(0), 1);
  EXPECT_EQ(z4DpvIsOptions(0, 0x44), 1);
  EXPECT_EQ(z4DpvIsOptions(0, 0x08), 0);
  EXPECT_EQ(z4DpvSetOptions(0, 0x100), 0);
  EXPECT_EQ(z4DpvGetOptions(0) & 0x100, 0x100);
  EXPECT_EQ(z4DpvSetPath(-1, "/elsewhere"), -1);  // open: nothing changes
  EXPECT_EQ(std::string(z4DpvGetPathname(0)), dpv_folder_ + "/dphe.hsa");
}

TEST_F(DpvBindingTest, ExportsOfAClosedLibrary) {
  DPV_QUERY_REC record = Record({.primary = "1"});
  EXPECT_EQ(z4Dpv(&record), ' ');
  EXPECT_EQ(z4DpvGetCode(0), ' ');
  EXPECT_EQ(z4DpvIsConfirmed(0), 0);
  EXPECT_EQ(z4DpvGetFootnotes(), nullptr);
  EXPECT_EQ(z4DpvGetDlvryType(), ' ');
  EXPECT_EQ(z4DpvGetDropCnt(), 32);
  EXPECT_EQ(z4DpvGetNDDValue(), 32);
  EXPECT_EQ(z4DpvGetNSRValue(), 32);
  EXPECT_STREQ(z4DpvGetDate(), "");  // before any binding
  EXPECT_EQ(engine_state().open_attempted, 1);
  // Before an open the tables can be set up by hand; close releases them.
  const std::string folder = dir_.MakeDir("dpv");
  testkit::WriteDpvDataSet(folder, dpvtest::BindingDataSet());
  EXPECT_EQ(z4DpvSetPath(-1, folder.c_str()), 0);
  EXPECT_STREQ(z4DpvGetDate(), "20240110");
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(engine_state().open_attempted, 0);
  EXPECT_STREQ(z4DpvGetDate(), "");
  EXPECT_EQ(z4DpvSetPath(-1, dir_.path().c_str()), -6);  // no tables there
  EXPECT_EQ(z4Dpv(nullptr), ' ');
}

TEST_F(DpvBindingTest, OpenFailsWithFourByDataVariant) {
  testkit::DpvDataSet other_date = dpvtest::BindingDataSet("20231201");
  testkit::DpvDataSet no_lcd = dpvtest::BindingDataSet();
  no_lcd.withLcd = false;
  testkit::DpvDataSet no_table_2 = dpvtest::BindingDataSet();
  no_table_2.bitTables.erase("dphe.hsc");
  const testkit::DpvDataSet normal = dpvtest::BindingDataSet();
  const struct {
    const char* name;
    const testkit::DpvDataSet* set;
    const char* damaged;  // a table written without trailer
    const char* text;
    int dpv_error;
    const char* table = nullptr;  // the table named after the text, by the end of its path
  } cases[] = {
      // The first table out of step is named by its path.
      {"dates differ", &other_date, nullptr, "AMS and DPV database tables not synchronized: /", 101,
       "/dphe.hsa is not of the data date"},
      // A missing required table is named by its path.
      {"no LCD file", &no_lcd, nullptr, "/lcd is missing: DPV could not be opened", 5},
      {"table 2 missing", &no_table_2, nullptr, "/dphe.hsc is missing: DPV could not be opened", 0},
      {"table 0 damaged", &normal, "dphe.hsa", "/dphe.hsa could not be opened: Data table failed validity test", 15},
      // An optional table may be missing, but one that is there and damaged
      // is refused like a required one.
      {"optional table 10 damaged", &normal, "dphe.hs1",
       "/dphe.hs1 could not be opened: Data table failed validity test", 15},
      {"no data at all", nullptr, nullptr, "/dphe.hsa is missing: DPV could not be opened", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Open(c.set, 'Y', c.damaged), 4);
    const Z4_ERROR error = Error();
    EXPECT_EQ(error.iErrorCode, 11);
    EXPECT_EQ(error.iFileCode, 17);
    if (c.table != nullptr) {
      EXPECT_TRUE(std::string_view(error.strDiagnostics).starts_with(c.text)) << error.strDiagnostics;
      EXPECT_TRUE(std::string_view(error.strDiagnostics).ends_with(c.table)) << error.strDiagnostics;
    } else if (c.text[0] != '/') {
      EXPECT_STREQ(error.strDiagnostics, c.text);
    } else {  // the missing or damaged table's path, and why it was refused
      EXPECT_TRUE(std::string_view(error.strDiagnostics).ends_with(c.text)) << error.strDiagnostics;
      EXPECT_EQ(error.strDiagnostics[0], '/') << error.strDiagnostics;
    }
    EXPECT_EQ(z4DpvGetLastErrorCode(), c.dpv_error);
    // The message names the DPV error number in force.
    EXPECT_EQ(std::string(error.strErrorMessage),
              "DPV Error - Check DPV Error Code: [" + std::to_string(c.dpv_error) + "]");
    EXPECT_EQ(engine_state().open_count, 0);
    EXPECT_EQ(z4close(), 0);
  }
}

TEST_F(DpvBindingTest, WithoutTheFlagNoTableOpens) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set, 'N'), 0);
  DPV_QUERY_REC record = Record({.primary = "1"});
  EXPECT_EQ(z4Dpv(&record), ' ');
  EXPECT_STREQ(z4DpvGetPathname(0), "");
  EXPECT_STREQ(z4DpvGetFootnotes(), "AA");
}

TEST_F(DpvBindingTest, RecordTextsAreReadWithinTheirWidths) {
  const testkit::DpvDataSet set = dpvtest::BindingDataSet();
  ASSERT_EQ(Open(&set), 0);
  DPV_QUERY_REC record = Record({.primary = "2"});
  // Every text field filled to its width, without terminators.
  std::memset(record.zip, '6', sizeof record.zip);
  std::memcpy(record.zip, "62701", 5);
  record.zip[5] = '9';
  std::memset(record.dline, 'X', sizeof record.dline);
  std::memset(record.carr_rt, 'C', sizeof record.carr_rt);
  EXPECT_EQ(z4Dpv(&record), 'N');  // "627019" and the add-on: nine digits of no point
  record.zip[5] = '\0';
  std::memcpy(record.addon, "12345", 5);  // five add-on characters: only four count as the ZIP+4
  EXPECT_EQ(z4Dpv(&record), 'Y');
}

}  // namespace
}  // namespace zemmitt
