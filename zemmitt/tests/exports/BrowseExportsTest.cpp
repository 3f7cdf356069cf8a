// The browse and lookup exports over a written data set: the address browse
// forwards and backwards past records not for delivery, the city browse
// entry by entry, the data date and the dates of the city-state header.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

class BrowseExports : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override { z4remove(); }
  // The sample streets (STREET 0 has 100, 102, 104, 106); 102 has its county
  // stored as text and 104 a set flag byte e, so the browse passes over both.
  int Open(std::vector<testkit::AmsHeaderValue> header = {}) {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.addresses[1].countyAsText = true;
    set.addresses[2].flagsE = 0x01;
    testkit::AmsZip5Record other = enginetest::Zip5Record(62702);
    testkit::AmsZip5Record zip = enginetest::Zip5Record(enginetest::kZip);
    zip.entries[0].facility = 'P';
    testkit::AmsZip5Entry blank = zip.entries[0];
    blank.name = "CAPITOL";
    blank.facility = ' ';
    testkit::AmsZip5Entry station = zip.entries[0];
    station.name = "LELAND GROVE";
    station.facility = 'N';
    zip.entries = {zip.entries[0], blank, station};
    other.entries[0].facility = 'P';
    set.zips = {zip, other};
    for (const auto& value : header) set.cityValues.push_back(value);
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    return z4opencfg(&parm);
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

TEST_F(BrowseExports, AddressBrowseWalksPastRecordsNotForDelivery) {
  ASSERT_EQ(Open(), 0);
  ADDR_REC rec{};
  EXPECT_EQ(z4adrnxt(&rec), 1);  // no browse started
  EXPECT_EQ(z4adrprv(&rec), 1);
  ASSERT_EQ(z4adrget(&rec, "171234"), 0);
  EXPECT_STREQ(rec.str_name, "STREET 0");
  EXPECT_STREQ(rec.prim_low, "0000000100");
  ASSERT_EQ(z4adrnxt(&rec), 0);
  EXPECT_STREQ(rec.prim_low, "0000000106");
  ASSERT_EQ(z4adrprvSTD(&rec), 0);
  EXPECT_STREQ(rec.prim_low, "0000000100");
  EXPECT_EQ(z4adrprv(&rec), 1);  // nothing before the first record
  EXPECT_STREQ(rec.prim_low, "0000000100");
  ASSERT_EQ(z4adrnxtSTD(&rec), 0);
  EXPECT_STREQ(rec.prim_low, "0000000106");
  ASSERT_EQ(z4adrnxt(&rec), 0);
  EXPECT_STREQ(rec.str_name, "STREET 1");
  EXPECT_STREQ(rec.prim_low, "0000000100");
}

// Record 102 of STREET 0 with one flag at a time: the flags that mark a
// record not for delivery make the browse pass over it, the others do not.
// A delivered record carries its county.
TEST_F(BrowseExports, AddressBrowseSkipsByEachNotForDeliveryFlag) {
  const struct {
    const char* name;
    std::uint8_t flagsD;
    int secondaryNameFlags;
    bool skipped;
  } cases[] = {
      {"d 0x08", 0x08, 0, true},  {"d 0x20", 0x20, 0, true},   {"d 0x40", 0x40, 0, true},
      {"d 0x10", 0x10, 0, false}, {"d 0x01", 0x01, 0, false},  {"c 0x80", 0, 1, true},
      {"none", 0, 0, false},      {"name flags 2", 0, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.addresses[1].flagsD = c.flagsD;
    set.addresses[1].secondaryName = "ACME";
    set.addresses[1].secondaryNameFlags = c.secondaryNameFlags;
    testkit::TempDir dir;
    const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings);
    ASSERT_EQ(z4opencfg(&parm), 0);
    ADDR_REC rec{};
    ASSERT_EQ(z4adrget(&rec, "171234"), 0);
    EXPECT_STREQ(rec.county_no, "167");
    ASSERT_EQ(z4adrnxt(&rec), 0);
    EXPECT_STREQ(rec.prim_low, c.skipped ? "0000000104" : "0000000102");
    EXPECT_STREQ(rec.county_no, "167");
    z4remove();
  }
}

TEST_F(BrowseExports, AddressBrowseFromAKeyBeyondTheFile) {
  ASSERT_EQ(Open(), 0);
  ADDR_REC rec{};
  std::strcpy(rec.str_name, "KEPT");
  EXPECT_EQ(z4adrget(&rec, "999999"), 1);
  EXPECT_STREQ(rec.str_name, "KEPT");
  ASSERT_EQ(z4adrgetSTD(&rec, "17"), 0);  // missing digits count as 0
  EXPECT_STREQ(rec.str_name, "STREET 0");
}

TEST_F(BrowseExports, CityBrowseDeliversEachEntryWithAFacilityCode) {
  ASSERT_EQ(Open(), 0);
  CITY_REC city{};
  EXPECT_EQ(z4ctynxt(&city), 1);  // no browse started
  ASSERT_EQ(z4ctyget(&city, "62701"), 0);
  EXPECT_STREQ(city.zip_code, "62701");
  EXPECT_STREQ(city.city_name, "SPRINGFIELD");
  ASSERT_EQ(z4ctynxt(&city), 0);
  EXPECT_STREQ(city.zip_code, "62701");
  EXPECT_STREQ(city.city_name, "LELAND GROVE");
  ASSERT_EQ(z4ctynxtSTD(&city), 0);
  EXPECT_STREQ(city.zip_code, "62702");
  EXPECT_EQ(z4ctynxt(&city), 1);  // the end of the file ends the browse
  EXPECT_EQ(z4ctynxt(&city), 1);
  EXPECT_EQ(z4ctygetSTD(&city, "62799"), 1);
  EXPECT_EQ(z4ctynxt(&city), 1);
}

// A null block or key answers 1: the browse neither starts nor moves (the
// next step goes on from the last record delivered), and nothing is
// written.
TEST_F(BrowseExports, NullBlocksAndKeysAreRefusedWithoutMovingTheBrowse) {
  ASSERT_EQ(Open(), 0);
  ADDR_REC rec{};
  EXPECT_EQ(z4adrget(&rec, nullptr), 1);
  EXPECT_EQ(z4adrnxt(&rec), 1);  // no browse was started
  ASSERT_EQ(z4adrget(&rec, "171234"), 0);
  const struct {
    const char* name;
    int (*call)();
  } addressCalls[] = {
      {"z4adrget(null, key)", [] { return z4adrget(nullptr, "171234"); }},
      {"z4adrgetSTD(rec, null)", [] {
         static ADDR_REC other{};
         return z4adrgetSTD(&other, nullptr);
       }},
      {"z4adrnxt(null)", [] { return z4adrnxt(nullptr); }},
      {"z4adrprvSTD(null)", [] { return z4adrprvSTD(nullptr); }},
  };
  for (const auto& c : addressCalls) EXPECT_EQ(c.call(), 1) << c.name;
  ASSERT_EQ(z4adrnxt(&rec), 0);
  EXPECT_STREQ(rec.prim_low, "0000000106");  // the record after the first

  CITY_REC city{};
  EXPECT_EQ(z4ctyget(&city, nullptr), 1);
  EXPECT_STREQ(city.zip_code, "");
  EXPECT_EQ(z4ctynxt(&city), 1);  // no browse was started
  ASSERT_EQ(z4ctyget(&city, "62701"), 0);
  EXPECT_EQ(z4ctyget(nullptr, "62701"), 1);
  EXPECT_EQ(z4ctygetSTD(nullptr, "62701"), 1);
  EXPECT_EQ(z4ctynxt(nullptr), 1);
  ASSERT_EQ(z4ctynxt(&city), 0);
  EXPECT_STREQ(city.city_name, "LELAND GROVE");  // the entry after the first
}

TEST_F(BrowseExports, DataDateOnlyWhileOpen) {
  char date[Z4_DATE_SIZE] = "x";
  EXPECT_EQ(z4date(date), 2);
  EXPECT_STREQ(date, "x");
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(z4dateSTD(date), 0);
  EXPECT_STREQ(date, "20240116");  // the 15th of a release is read as the 16th
}

struct HeaderDateCase {
  const char* name;
  void (*call)(char*, int);
  int length;
  const char* expected;
};

TEST_F(BrowseExports, HeaderDatesOfTheCityStateFile) {
  ASSERT_EQ(Open({{"LASTMAILDATE_C", "20241215"}, {"EXPDATE_C", "20241231"}}), 0);
  const HeaderDateCase cases[] = {
      {"last mail date", getLastMailDate, 32, "12/15/2024"},
      {"last mail date in a short buffer", getLastMailDateSTD, 6, "12/15"},
      {"expiry plus 180 days into a common year", getFiveDigitCodedDate, 32, "06/29/2025"},
      {"five-digit coded date, twin", getFiveDigitCodedDateSTD, 11, "06/29/2025"},
      {"product date (the writer's own)", getProductDate, 32, "01/15/2024"},
      {"product date, twin", getProductDateSTD, 3, "01"},
  };
  for (const HeaderDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    char out[32];
    std::memset(out, 'x', sizeof out);
    c.call(out, c.length);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST_F(BrowseExports, HeaderDatesMissingOrShortAreEmpty) {
  ASSERT_EQ(Open({{"LASTMAILDATE_C", "2024121"}}), 0);
  char out[16] = "x";
  getLastMailDate(out, sizeof out);  // seven characters
  EXPECT_STREQ(out, "");
  std::strcpy(out, "x");
  getFiveDigitCodedDate(out, sizeof out);  // no such value
  EXPECT_STREQ(out, "");
  getLastMailDate(nullptr, 16);  // a null buffer is left alone
}

TEST_F(BrowseExports, ExpiryDateNotInTheCalendarIsEmpty) {
  ASSERT_EQ(Open({{"EXPDATE_C", "20241301"}}), 0);
  char out[16] = "x";
  getFiveDigitCodedDate(out, sizeof out);
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace zemmitt

namespace zemmitt {
namespace {

// z4xrfinq over the sample streets: 62701-1012 is STREET 1, 104.
TEST_F(BrowseExports, OldZipPlusFourThroughTheCrossReference) {
  auto parm = std::make_unique<ZIP4_PARM>();
  EXPECT_EQ(z4xrfinq(parm.get()), 2);
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(z4xrfinq(nullptr), 1);
  std::strcpy(parm->iadl1, "627011012");
  std::strcpy(parm->dpbc, "99");
  ASSERT_EQ(z4xrfinq(parm.get()), 0);
  EXPECT_EQ(parm->retcc, 31);
  EXPECT_STREQ(parm->zipc, "62701");
  EXPECT_STREQ(parm->cris, "C002");
  EXPECT_STREQ(parm->dpbc, "");
  EXPECT_STREQ(parm->stack[0].str_name, "STREET 1");
  EXPECT_STREQ(parm->addon, "1012");
}

}  // namespace
}  // namespace zemmitt
