// z4SLNKQuery and the SuiteLink binding: the suite of a firm at a building
// matched only to its default record, found in written SuiteLink files and
// added to the address line of a second inquiry; the blocks it leaves alone;
// the open step and the release at close.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "addons/subengine.h"
#include "addons/suitelink/suitelink_binding.h"
#include "addons/suitelink/suitelink_engine.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "lookup/engine_state.h"
#include "suitelink_test_data.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

using inquirytest::GroupedWithNext;
using inquirytest::HighRise;
using inquirytest::SetInput;

testkit::AmsDataSet SlnkBuildingSet(const char* suite_number) {
  std::vector<testkit::AmsAddressRecord> records = inquirytest::SpringfieldRecords();
  records.push_back(GroupedWithNext(HighRise("600", "", "", "", 1500)));
  records.push_back(HighRise("600", "STE", "200", "298", 1501));
  testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
  testkit::SlkDataSet slk = slktest::BaseSet();
  slk.nines.push_back("627011500");
  slk.suites = {slktest::Suite("627011500", "600", "ACME WIDGETS", "STE", suite_number)};
  set.suiteLink = slk;
  return set;
}

class SlnkQueryTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override { z4remove(); }

  void Open(const char* suite_number = "0210") {
    settings_ = testkit::WriteAmsDataSet(dir_, "data", SlnkBuildingSet(suite_number));
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.stelnkflag = 'Y';
    ASSERT_EQ(z4opencfg(&parm), 0);
  }

  // An inquiry for the firm at 600 OAK AVE (line1 as given).
  std::unique_ptr<ZIP4_PARM> Inquire(const char* line1, const char* firm = "ACME WIDGETS") {
    auto parm = std::make_unique<ZIP4_PARM>();
    SetInput(parm.get(), line1, "SPRINGFIELD", "IL", "62701", firm);
    EXPECT_EQ(z4adrinq(parm.get()), 0);
    return parm;
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

TEST_F(SlnkQueryTest, FoundSuiteIsAddedAndTheInquiryRunsAgain) {
  Open();
  auto parm = Inquire("600 oak ave");
  ASSERT_EQ(parm->retcc, 32);
  ASSERT_EQ(parm->stack[0].rec_type, 'H');
  ASSERT_STREQ(parm->dadl2, "ACME WIDGETS");
  EXPECT_EQ(z4SLNKQuery(parm.get()), 1);
  EXPECT_STREQ(parm->stelnkfoot, "A ");
  EXPECT_STREQ(parm->dadl1, "600 OAK AVE STE 210");
  EXPECT_EQ(parm->retcc, 31);
  EXPECT_STREQ(parm->addon, "1501");
  EXPECT_STREQ(parm->iadl1, "600 oak ave") << "the caller's lines come back";
  EXPECT_EQ(z4SLNKIsConfirmed(0), 1);
}

// A suite number that is not all digits is sent as found; the building has
// no such suite, and the second inquiry's outcome is what the caller gets.
TEST_F(SlnkQueryTest, SuiteNumberWithALetterIsAppendedAsFound) {
  Open("B2");
  auto parm = Inquire("600 OAK AVE");
  ASSERT_EQ(parm->retcc, 32);
  EXPECT_EQ(z4SLNKQuery(parm.get()), 1);
  EXPECT_STREQ(parm->stelnkfoot, "A ");
  EXPECT_NE(std::strstr(parm->dadl1, "STE B2"), nullptr) << parm->dadl1;
}

TEST_F(SlnkQueryTest, BlocksThatDoNotQualifyAreLeftAlone) {
  Open();
  auto exact = Inquire("600 OAK AVE STE 250");
  ASSERT_EQ(exact->retcc, 31);
  auto no_firm = Inquire("600 OAK AVE", "");
  ASSERT_EQ(no_firm->retcc, 32);
  auto street = std::make_unique<ZIP4_PARM>();
  SetInput(street.get(), "150 N MAIN ST", "SPRINGFIELD", "IL", "62701", "ACME WIDGETS");
  ASSERT_EQ(z4adrinq(street.get()), 0);
  ASSERT_EQ(street->retcc, 31);
  for (ZIP4_PARM* parm : {exact.get(), no_firm.get(), street.get()}) {
    const ZIP4_PARM before = *parm;
    EXPECT_EQ(z4SLNKQuery(parm), 0);
    EXPECT_EQ(std::memcmp(&before, parm, sizeof before), 0);
  }
}

TEST_F(SlnkQueryTest, NoSuiteFoundMarksTheQueryOnly) {
  Open();
  auto parm = Inquire("600 OAK AVE", "OTHER FIRM");
  ASSERT_EQ(parm->retcc, 32);
  ZIP4_PARM before = *parm;
  EXPECT_EQ(z4SLNKQuery(parm.get()), 0);
  EXPECT_STREQ(parm->stelnkfoot, "00");
  std::memcpy(before.stelnkfoot, "00", 3);
  EXPECT_EQ(std::memcmp(&before, parm.get(), sizeof before), 0);
}

// The caller's block may end where the library's share ends (3,096 bytes):
// the second inquiry's result is copied that far and no further.
TEST_F(SlnkQueryTest, ResultStaysWithinTheLibrarysShareOfTheBlock) {
  Open();
  auto parm = Inquire("600 OAK AVE");
  ASSERT_EQ(parm->retcc, 32);
  auto* tail = reinterpret_cast<unsigned char*>(parm.get()) + 3096;
  const std::size_t tail_size = sizeof(ZIP4_PARM) - 3096;
  std::memset(tail, 0xAB, tail_size);
  EXPECT_EQ(z4SLNKQuery(parm.get()), 1);
  EXPECT_STREQ(parm->dadl1, "600 OAK AVE STE 210");
  for (std::size_t i = 0; i < tail_size; ++i) ASSERT_EQ(tail[i], 0xAB) << "byte " << 3096 + i;
}

// The result fields that steer the query, changed on a default match at
// the building before the query runs.
struct SlnkEdgeCase {
  const char* name;
  const char* punit;
  const char* msnum;
  const char* dadl1;  // nullptr: as the inquiry left it
  const char* iadl1;  // the caller's line 1, lower case
  const char* iadl3;
  const char* addon;  // nullptr: as the inquiry left it
  const char* addon_high;
  int answer;
  const char* foot;
  const char* misc;
};

TEST_F(SlnkQueryTest, SecondaryTextAndZip4SentFollowTheResultFields) {
  const SlnkEdgeCase cases[] = {
      // A unit the caller gave, found in both lines, moves to misc.
      {"apt unit", "APT", "5", "600 OAK AVE APT 5", "600 oak ave apt 5", "apt 5", nullptr, nullptr, 1, "A ", "APT 5"},
      {"apt unit not on line 1", "APT", "5", "600 OAK AVE APT 5", "600 oak ave", "", nullptr, nullptr, 1, "A ", ""},
      {"apt unit not in the result", "APT", "5", "600 OAK AVE", "600 oak ave apt 5", "", nullptr, nullptr, 1, "A ", ""},
      // A number alone is sent as "# 5", which never moves to misc.
      {"number alone", "", "5", "600 OAK AVE # 5", "600 oak ave # 5", "", nullptr, nullptr, 1, "A ", ""},
      // A designator word alone is sent without "# ".
      {"designator word", "", "REAR", "600 OAK AVE REAR", "600 oak ave rear", "", nullptr, nullptr, 1, "A ", "REAR"},
      // Without an add-on the building's high add-on names the ZIP+4.
      {"no addon, building high", "", "", nullptr, "600 oak ave", "", "", "1500", 1, "A ", ""},
      {"no addon, other high", "", "", nullptr, "600 oak ave", "", "", "1600", 0, "00", ""},
      {"addon before high", "", "", nullptr, "600 oak ave", "", "1500", "1600", 1, "A ", ""},
  };
  Open();
  for (const SlnkEdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto parm = Inquire("600 OAK AVE");
    ASSERT_EQ(parm->retcc, 32);
    std::strcpy(parm->punit, c.punit);
    std::strcpy(parm->msnum, c.msnum);
    if (c.dadl1 != nullptr) std::strcpy(parm->dadl1, c.dadl1);
    std::strcpy(parm->iadl1, c.iadl1);
    std::strcpy(parm->iadl3, c.iadl3);
    if (c.addon != nullptr) std::strcpy(parm->addon, c.addon);
    if (c.addon_high != nullptr) std::strcpy(parm->stack[0].addon_high, c.addon_high);
    EXPECT_EQ(z4SLNKQuery(parm.get()), c.answer);
    EXPECT_STREQ(parm->stelnkfoot, c.foot);
    EXPECT_STREQ(parm->misc, c.misc);
    if (c.answer == 1) {
      EXPECT_STREQ(parm->dadl1, "600 OAK AVE STE 210");
    }
  }
}

TEST_F(SlnkQueryTest, DefaultsOfFirmsPostOfficeBoxesAndRuralRoutesAreNotQueried) {
  Open();
  for (const char type : {'F', 'G', 'P', 'R'}) {
    SCOPED_TRACE(type);
    auto parm = Inquire("600 OAK AVE");
    ASSERT_EQ(parm->retcc, 32);
    parm->stack[0].rec_type = type;
    const ZIP4_PARM before = *parm;
    EXPECT_EQ(z4SLNKQuery(parm.get()), 0);
    EXPECT_EQ(std::memcmp(&before, parm.get(), sizeof before), 0);
  }
}

TEST_F(SlnkQueryTest, RefusedWhenNotOpenOrWithoutABlock) {
  auto parm = std::make_unique<ZIP4_PARM>();
  EXPECT_EQ(z4SLNKQuery(parm.get()), -1);
  Open();
  EXPECT_EQ(z4SLNKQuery(nullptr), -1);
  EXPECT_EQ(z4SLNKQuerySTD(nullptr), -1);
}

TEST_F(SlnkQueryTest, ExportsReportTheOpenEngine) {
  Open();
  for (int file = 0; file < 6; ++file) EXPECT_EQ(z4SLNKIsOpen(file), 1) << file;
  EXPECT_EQ(z4SLNKIsDataValid(0), 1);
  EXPECT_STREQ(z4SLNKGetDate(-1), "202611");
  EXPECT_EQ(z4SLNKGetError(), 0);
  const std::string path = z4SLNKGetPathname(-1);
  EXPECT_EQ(z4SLNKSetPathname(-1, "/elsewhere"), 0) << "refused while open";
  EXPECT_EQ(z4SLNKGetPathname(-1), path);
  EXPECT_EQ(z4SLNKSetOptions(0, 1), 0);
  ASSERT_EQ(z4close(), 0);
  EXPECT_EQ(z4SLNKIsOpen(0), 0);
  EXPECT_EQ(z4SLNKGetDate(-1), nullptr);
}

// The files missing: the open fails with 13 and the SuiteLink error record;
// the release at close lets the next open start afresh.
TEST_F(SlnkQueryTest, OpenStepFailsOnMissingFilesAndTheNextOpenStartsAfresh) {
  testkit::AmsDataSet set = SlnkBuildingSet("0210");
  set.suiteLink->omit = {"slk.asc"};
  settings_ = testkit::WriteAmsDataSet(dir_, "broken", set);
  Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
  parm.stelnkflag = 'Y';
  EXPECT_EQ(z4opencfg(&parm), 13);
  Z4_ERROR error{};
  z4geterror(&error);
  EXPECT_EQ(error.iErrorCode, 12);
  EXPECT_EQ(error.iFileCode, 19);
  EXPECT_NE(std::strstr(error.strErrorMessage, "133"), nullptr) << error.strErrorMessage;
  EXPECT_NE(std::strstr(error.strDiagnostics, "Missing data table(s)"), nullptr) << error.strDiagnostics;
  z4close();
  Open();
  EXPECT_EQ(z4SLNKGetError(), 0);
}

// The written files share one header, so their dates always agree; an
// engine double answering each file's header date from a row of the table
// shows how the common date folds them.
struct SlnkDateCase {
  const char* name;
  std::array<const char*, 6> dates;
  const char* common;
};

std::array<const char*, 6> g_slnk_double_dates;

std::intptr_t SlnkDateDouble(void*, std::int32_t op, std::intptr_t file, std::intptr_t field) {
  if (op != kSlkHeaderValue || field != 10 || file < 0 || file >= 6) return 0;
  return reinterpret_cast<std::intptr_t>(g_slnk_double_dates[static_cast<std::size_t>(file)]);
}

TEST(SlnkBindingDate, TheCommonDateFoldsTheFilesDates) {
  const char* d = "20261115";
  const SlnkDateCase cases[] = {
      {"all agree", {d, d, d, d, d, d}, "202611"},
      {"file 2 differs", {d, d, "20261215", d, d, d}, ""},
      {"the last file differs", {d, d, d, d, d, "20251115"}, ""},
      {"only six characters compared", {d, d, d, d, "20261130", d}, "202611"},
      {"a file without a date changes nothing", {d, d, d, "", d, d}, "202611"},
      {"file 0 without a date", {"", d, d, d, d, d}, ""},
  };
  int marker = 0;
  for (const SlnkDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_slnk_double_dates = c.dates;
    SLNK_BINDING binding{};
    binding.entry = &SlnkDateDouble;
    binding.handle = &marker;
    binding.flags = kBindingAttempted;
    EXPECT_STREQ(slnk_data_date(&binding, -1), c.common);
    EXPECT_STREQ(slnk_data_date(&binding, 7), c.common) << "any number outside 0-5";
    EXPECT_STREQ(slnk_data_date(&binding, 2), c.dates[2]);
  }
}

}  // namespace
}  // namespace zemmitt
