// The address inquiry end to end through z4adrinq, z4scroll, z4adrstd and
// z4adrkey over a written data set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/keys.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

using inquirytest::SetInput;

// Springfield with CEDAR ST in 23 ranges 100-198 ... 2300-2398, add-ons
// 2000 to 2022, so a line without a number answers 23 candidates.
std::vector<testkit::AmsAddressRecord> RecordsWithCedar() {
  auto records = inquirytest::SpringfieldRecords();
  for (int i = 1; i <= 23; ++i) {
    records.push_back(inquirytest::Street("CEDAR", std::to_string(100 * i).c_str(),
                                          std::to_string(100 * i + 98).c_str(), static_cast<std::uint16_t>(1999 + i)));
  }
  return records;
}

class AddressInquiry : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    ASSERT_EQ(inquirytest::OpenOver(dir_, inquirytest::SpringfieldSet(RecordsWithCedar()), &settings_), 0);
  }
  void TearDown() override { z4remove(); }
  int Ask(const char* line1, const char* city = "SPRINGFIELD", const char* state = "IL", const char* zip = "62701",
          const char* line3 = "") {
    SetInput(parm_.get(), line1, city, state, zip, "", line3);
    return z4adrinq(parm_.get());
  }
  const ZIP4_PARM& P() const { return *parm_; }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_ = std::make_unique<ZIP4_PARM>();
};

struct InquiryCase {
  const char* line1;
  int retcc;
  const char* addon;
  const char* dadl1;
  char mlevl;
  const char* footnotes;
  const char* dlast;
};

TEST_F(AddressInquiry, AnswersByKindOfAddress) {
  const InquiryCase cases[] = {
      {"150 N MAIN ST", 31, "1000", "150 N MAIN ST", 'S', "", "SPRINGFIELD IL 62701-1000"},
      {"250 n main st", 31, "1001", "250 N MAIN ST", 'S', "", "SPRINGFIELD IL 62701-1001"},
      {"12 ELM STREET", 31, "1100", "12 ELM ST", 'S', "N#", "SPRINGFIELD IL 62701-1100"},
      {"PO BOX 12", 31, "1300", "PO BOX 12", 'B', "", "SPRINGFIELD IL 62701-1300"},
      {"RURAL ROUTE 1 BOX 5", 31, "1400", "RR 1 BOX 5", 'R', "N#", "SPRINGFIELD IL 62701-1400"},
      {"500 OAK AVE APT 12", 31, "1200", "500 OAK AVE APT 12", 'H', "", "SPRINGFIELD IL 62701-1200"},
      {"500 OAK AVE APT 33", 31, "1201", "500 OAK AVE APT 33", 'H', "", "SPRINGFIELD IL 62701-1201"},
      {"CEDAR ST", 22, "", "CEDAR ST", 'X', "E#I#", "SPRINGFIELD IL 62701"},
      {"999 main st", 21, "", "999 MAIN ST", 'X', "F#", "SPRINGFIELD"},
  };
  for (const InquiryCase& c : cases) {
    SCOPED_TRACE(c.line1);
    ASSERT_EQ(Ask(c.line1), 0);
    EXPECT_EQ(P().retcc, c.retcc);
    EXPECT_STREQ(P().zipc, "62701");
    EXPECT_STREQ(P().addon, c.addon);
    EXPECT_STREQ(P().dadl1, c.dadl1);
    EXPECT_EQ(P().mlevl, c.mlevl);
    EXPECT_STREQ(P().footnotes, c.footnotes);
    EXPECT_STREQ(P().dlast, c.dlast);
    EXPECT_EQ(P().rsvd2[0], 'Y');  // the last line was confirmed
    if (c.retcc >= 31) {
      EXPECT_EQ(P().respn, 1);
      EXPECT_EQ(std::strlen(P().dpbc), 3u);
      EXPECT_EQ(P().stack[0].zip_code[0], '6');
    } else {
      EXPECT_STREQ(P().dpbc, "");
      EXPECT_STREQ(P().mpnum, "");
    }
  }
}

// The spellings of rural routes and boxes that mailing lists hold, a route
// or box word glued to its number among them, answer the route's or the
// box's record.
TEST_F(AddressInquiry, RouteAndBoxSpellingsAnswerTheirRecords) {
  const struct {
    const char* line1;
    int retcc;
    const char* addon;
    const char* dadl1;
  } rows[] = {
      {"RR1 BOX 5", 31, "1400", "RR 1 BOX 5"},   {"rr1 box 5", 31, "1400", "RR 1 BOX 5"},
      {"RR 1 BX 5", 31, "1400", "RR 1 BOX 5"},   {"R R 1 BOX 5", 31, "1400", "RR 1 BOX 5"},
      {"RT1 BOX 5", 31, "1400", "RR 1 BOX 5"},   {"RURAL ROUTE 1 BX 5", 31, "1400", "RR 1 BOX 5"},
      {"POB 12", 31, "1300", "PO BOX 12"},       {"POBOX12", 31, "1300", "PO BOX 12"},
      {"BOX12", 31, "1300", "PO BOX 12"},        {"P.O.B. 12", 31, "1300", "PO BOX 12"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line1);
    ASSERT_EQ(Ask(row.line1), 0);
    EXPECT_EQ(P().retcc, row.retcc);
    EXPECT_STREQ(P().addon, row.addon);
    EXPECT_STREQ(P().dadl1, row.dadl1);
  }
}

TEST_F(AddressInquiry, ParsedComponentsComeBack) {
  ASSERT_EQ(Ask("500 oak avenue apartment 12"), 0);
  EXPECT_STREQ(P().ppnum, "500");
  EXPECT_STREQ(P().ppnam, "OAK");
  EXPECT_STREQ(P().psuf2, "AVE");
  EXPECT_STREQ(P().punit, "APT");
  EXPECT_STREQ(P().psnum, "12");
  EXPECT_STREQ(P().cris, "C001");
  EXPECT_STREQ(P().county, "167");
  EXPECT_STREQ(P().mpnum, "500");
}

struct PmbCase {
  const char* line1;
  const char* line3;
  const char* pmbnum;
  const char* dadl1;
  const char* dadl3;
};

TEST_F(AddressInquiry, PrivateMailboxTravelsBesideTheMatch) {
  const PmbCase cases[] = {
      {"150 N MAIN ST PMB 456", "", "456", "150 N MAIN ST PMB 456", ""},
      {"150 N MAIN ST PMB # 456", "", "456", "150 N MAIN ST PMB 456", ""},
      {"150 N MAIN ST PMB #456", "", "456", "150 N MAIN ST PMB 456", ""},
      {"150 N MAIN ST PMB# 456", "", "456", "150 N MAIN ST PMB 456", ""},
      {"150 N MAIN ST PMB", "456", "456", "150 N MAIN ST", "PMB 456"},
  };
  for (const PmbCase& c : cases) {
    SCOPED_TRACE(c.line1);
    ASSERT_EQ(Ask(c.line1, "SPRINGFIELD", "IL", "62701", c.line3), 0);
    EXPECT_EQ(P().retcc, 31);
    EXPECT_STREQ(P().addon, "1000");
    EXPECT_STREQ(P().pmb, "PMB");
    EXPECT_STREQ(P().pmbnum, c.pmbnum);
    EXPECT_STREQ(P().dadl1, c.dadl1);
    EXPECT_STREQ(P().dadl3, c.dadl3);
  }
}

TEST_F(AddressInquiry, PmbYoungIsNoMailbox) {
  ASSERT_EQ(Ask("150 N MAIN ST PMB YOUNG"), 0);
  EXPECT_STREQ(P().pmb, "");
  EXPECT_STREQ(P().pmbnum, "");
}

TEST_F(AddressInquiry, LastLineThatDoesNotValidateGivesTheInputBack) {
  ASSERT_EQ(Ask("150 n main st", "nowhere", "ZZ", ""), 0);
  EXPECT_GE(P().retcc, 11);
  EXPECT_LE(P().retcc, 13);
  EXPECT_STREQ(P().dadl1, "150 N MAIN ST");
  EXPECT_STREQ(P().dlast, "NOWHERE");
  EXPECT_STREQ(P().addon, "");
  EXPECT_STREQ(P().dpbc, "");
  EXPECT_EQ(P().mlevl, 'X');
  EXPECT_EQ(P().respn, 0);
}

TEST_F(AddressInquiry, CityAloneFindsTheZipCode) {
  ASSERT_EQ(Ask("150 N MAIN ST", "SPRINGFIELD", "IL", ""), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().zipc, "62701");
  EXPECT_STREQ(P().addon, "1000");
}

// The candidates of a multiple answer page through the ten stack entries:
// candidate k lands in entry k modulo 10.
TEST_F(AddressInquiry, ScrollPagesTwentyThreeCandidates) {
  ASSERT_EQ(Ask("CEDAR ST"), 0);
  ASSERT_EQ(P().retcc, 22);
  ASSERT_EQ(P().respn, 23);
  EXPECT_STREQ(P().stack[0].prim_low, "0000000100");
  EXPECT_STREQ(P().stack[9].prim_low, "0000001000");
  ASSERT_EQ(z4scroll(parm_.get()), 0);
  EXPECT_STREQ(P().stack[0].prim_low, "0000001100");
  EXPECT_STREQ(P().stack[9].prim_low, "0000002000");
  ASSERT_EQ(z4scroll(parm_.get()), 0);
  EXPECT_STREQ(P().stack[0].prim_low, "0000002100");
  EXPECT_STREQ(P().stack[2].prim_low, "0000002300");
  EXPECT_STREQ(P().stack[3].prim_low, "0000001400");  // left from the page before
  const ZIP4_PARM before = P();
  EXPECT_EQ(z4scroll(parm_.get()), 0);
  EXPECT_EQ(std::memcmp(&before, parm_.get(), sizeof before), 0);
  EXPECT_EQ(P().respn, 23);
}

TEST_F(AddressInquiry, StandardizeOneCandidateOfTheStack) {
  ASSERT_EQ(Ask("CEDAR ST"), 0);
  ASSERT_EQ(z4adrstd(parm_.get(), 4), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().addon, "2004");
  EXPECT_STREQ(P().stack[0].prim_low, "0000000500");
  EXPECT_EQ(P().respn, 23);
  for (const int index : {-1, 23, 24, 200}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(z4adrstd(parm_.get(), index), 1);
  }
  ASSERT_EQ(z4adrstd(parm_.get(), 22), 0);
  EXPECT_STREQ(P().addon, "2022");
}

TEST_F(AddressInquiry, AddressKeyIsTheSearchKeyOfTheInput) {
  ASSERT_EQ(Ask("150 N MAIN ST"), 0);
  const ZIP4_PARM before = P();
  SetInput(parm_.get(), "250 N MAIN ST", "SPRINGFIELD", "IL", "62701");
  std::strcpy(parm_->dadl1, before.dadl1);
  parm_->retcc = before.retcc;
  parm_->stack[0] = before.stack[0];
  ASSERT_EQ(z4adrkey(parm_.get()), 0);
  std::uint8_t street[4];
  std::uint8_t number[5];
  name_key("MAIN", street);
  number_key("250", number);
  const std::uint8_t finance[3] = {0x17, 0x12, 0x34};
  EXPECT_EQ(std::memcmp(P().adrkey, finance, 3), 0);
  EXPECT_EQ(std::memcmp(P().adrkey + 3, street, 4), 0);
  EXPECT_EQ(std::memcmp(P().adrkey + 7, number, 5), 0);
  EXPECT_STREQ(P().dadl1, before.dadl1);
  EXPECT_EQ(P().retcc, before.retcc);
  EXPECT_EQ(std::memcmp(&P().stack[0], &before.stack[0], sizeof before.stack[0]), 0);
}

TEST_F(AddressInquiry, ExportsAnswerTwoWhenNotOpen) {
  z4remove();
  SetInput(parm_.get(), "150 N MAIN ST", "SPRINGFIELD", "IL", "62701");
  const ZIP4_PARM before = P();
  EXPECT_EQ(z4adrinq(parm_.get()), 2);
  EXPECT_EQ(z4scroll(parm_.get()), 2);
  EXPECT_EQ(z4adrstd(parm_.get(), 0), 2);
  EXPECT_EQ(z4adrkey(parm_.get()), 2);
  EXPECT_EQ(z4adrinqSTD(parm_.get()), 2);
  EXPECT_EQ(std::memcmp(&before, parm_.get(), sizeof before), 0);
}

TEST_F(AddressInquiry, UnterminatedInputFieldsAreCutToTheirWidths) {
  std::memset(parm_.get(), 'A', sizeof *parm_);
  ASSERT_EQ(z4adrinq(parm_.get()), 0);
  EXPECT_LT(P().retcc, 31);
  EXPECT_LT(strnlen(P().dadl1, sizeof P().dadl1), sizeof P().dadl1);
  EXPECT_LT(strnlen(P().dlast, sizeof P().dlast), sizeof P().dlast);
  EXPECT_LT(strnlen(P().footnotes, sizeof P().footnotes), sizeof P().footnotes);
}

// The interface information query: an answer in ZIP Code 64093 with the
// keyword on line 2.
class InformationQuery : public AddressInquiry {
 protected:
  void SetUp() override {
    testkit::AmsDataSet set = inquirytest::SpringfieldSet();
    testkit::AmsZip5Record zip = enginetest::Zip5Record(64093);
    set.zips.push_back(zip);
    auto records = inquirytest::SpringfieldRecords();
    testkit::AmsAddressRecord info = inquirytest::Street("INFO", "1", "9", 1);
    info.zip = "64093";
    records.push_back(info);
    testkit::AmsDataSet full = inquirytest::SpringfieldSet(records);
    full.zips = set.zips;
    full.cities[0].zips = {enginetest::kZip, 64093};
    ASSERT_EQ(inquirytest::OpenOver(dir_, full, &settings_), 0);
  }
};

TEST_F(InformationQuery, AmsApiInfoListsTheSwitchesDateAndVersion) {
  SetInput(parm_.get(), "1 INFO ST", "SPRINGFIELD", "IL", "64093", "AMS API INFO");
  ASSERT_EQ(z4adrinq(parm_.get()), 0);
  EXPECT_EQ(P().retcc, 22);
  EXPECT_EQ(P().respn, 10);
  EXPECT_STREQ(P().stack[0].str_name, "DPV Enabled: N");
  EXPECT_STREQ(P().stack[4].sec_name, "EWS Enabled: N");
  EXPECT_STREQ(P().stack[7].str_name, "DATA DATE: 20240116");  // the date z4open computed
  EXPECT_STREQ(P().stack[8].sec_name, "API: 3.17.08.N");
  for (const ADDR_REC& e : P().stack) EXPECT_STREQ(e.pre_dir, "  ");
}

TEST_F(InformationQuery, OtherLinesAnswerAsUsual) {
  SetInput(parm_.get(), "1 INFO ST", "SPRINGFIELD", "IL", "64093", "AMS API");
  ASSERT_EQ(z4adrinq(parm_.get()), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_EQ(P().respn, 1);
}

}  // namespace
}  // namespace zemmitt

#include "support/config.h"
#include "testing/ams_lists.h"

namespace zemmitt {
namespace {

// Springfield with "NORTH MAIN STREET" listed as a new street in the
// early-warning list and as an out-of-range alias; the flags choose which
// list is checked.
class ListedAddresses : public AddressInquiry {
 protected:
  void SetUp() override {}
  void OpenWith(bool ews, bool ora) {
    testkit::AmsDataSet set = inquirytest::SpringfieldSet();
    set.ews = testkit::AmsEwsListBytes({{"62701", "NORTH MAIN STREET"}});
    set.ora = testkit::AmsOraListBytes({{"62701", "NORTH MAIN STREET", "ELM ST", ' '}});
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.ewsflag = ews ? 'Y' : 'N';
    parm.rsvd2[OPEN_RSVD2_ORAFLAG] = ora ? 'Y' : 'N';
    ASSERT_EQ(z4opencfg(&parm), 0);
  }
};

TEST_F(ListedAddresses, ListedAddressLosesItsMatch) {
  const struct {
    bool ews, ora;
    const char* line1;
    int retcc;
    const char* footnotes;
  } cases[] = {
      {false, false, "150 North Main Street", 31, "N#"},
      {true, false, "150 North Main Street", 21, "R#"},
      {false, true, "150 North Main Street", 21, "W#"},
      {true, false, "150 N MAIN ST", 31, ""},  // the standardized line itself is not looked up
      {true, true, "150 North Main Avenue", 31, "L#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line1) + (c.ews ? " EWS" : "") + (c.ora ? " ORA" : ""));
    OpenWith(c.ews, c.ora);
    ASSERT_EQ(Ask(c.line1), 0);
    EXPECT_EQ(P().retcc, c.retcc);
    EXPECT_STREQ(P().footnotes, c.footnotes);
    if (c.retcc == 21) {
      EXPECT_STREQ(P().dadl1, c.line1);  // the output is the input again
      EXPECT_STREQ(P().addon, "");
      EXPECT_STREQ(P().dpbc, "");
      EXPECT_EQ(P().respn, 0);
    }
    z4remove();
  }
}

// BIRCH ST 1-99 of 62701 moved to 62702, where it is filed again.
class ZipMove : public AddressInquiry {
 protected:
  void SetUp() override {
    auto records = inquirytest::SpringfieldRecords();
    testkit::AmsAddressRecord moved = inquirytest::Street("BIRCH", "1", "99", 1700);
    moved.countyAsText = true;
    moved.county = std::string("\x06\x27\x02", 3);  // 62702, packed
    records.push_back(moved);
    testkit::AmsAddressRecord there = inquirytest::Street("BIRCH", "1", "99", 1800);
    there.zip = "62702";
    there.finance = enginetest::kFinance + 1;
    records.push_back(there);
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    testkit::AmsZip5Record zip = enginetest::Zip5Record(62702);
    zip.finance = enginetest::kFinance + 1;
    zip.entries[0].lastLineKey = "C00002";
    set.zips.push_back(zip);
    testkit::AmsCityRecord city = set.cities[0];
    city.zips = {enginetest::kZip, 62702};
    city.finances = {enginetest::kFinance, enginetest::kFinance + 1};
    set.cities = {city};
    ASSERT_EQ(inquirytest::OpenOver(dir_, set, &settings_), 0);
  }
};

TEST_F(ZipMove, MovedAddressIsAnsweredInItsNewZipCode) {
  ASSERT_EQ(Ask("77 BIRCH ST"), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().zipc, "62702");
  EXPECT_STREQ(P().addon, "1800");
  EXPECT_EQ(P().foot.z, 'Z');
  EXPECT_NE(std::strchr(P().footnotes, 'Z'), nullptr);
}

// The same move with what 62702 files in place of BIRCH ST 1-99: the
// re-run's result stands only when it answers the street as written.
class ZipMoveOutcome : public AddressInquiry {
 protected:
  void SetUp() override {}
  void OpenWith(const char* low, const char* high, const char* suffix) {
    auto records = inquirytest::SpringfieldRecords();
    testkit::AmsAddressRecord moved = inquirytest::Street("BIRCH", "1", "99", 1700);
    moved.countyAsText = true;
    moved.county = std::string("\x06\x27\x02", 3);  // 62702, packed
    records.push_back(moved);
    testkit::AmsAddressRecord there = inquirytest::Street("BIRCH", low, high, 1800, "", suffix);
    there.zip = "62702";
    there.finance = enginetest::kFinance + 1;
    records.push_back(there);
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    testkit::AmsZip5Record zip = enginetest::Zip5Record(62702);
    zip.finance = enginetest::kFinance + 1;
    zip.entries[0].lastLineKey = "C00002";
    set.zips.push_back(zip);
    set.cities[0].zips = {enginetest::kZip, 62702};
    set.cities[0].finances = {enginetest::kFinance, enginetest::kFinance + 1};
    ASSERT_EQ(inquirytest::OpenOver(dir_, set, &settings_), 0);
  }
};

TEST_F(ZipMoveOutcome, ReRunStandsOnlyForTheStreetAsWritten) {
  const struct {
    const char* low;
    const char* high;
    const char* suffix;
    int retcc;
    int respn;
    const char* zipc;
    const char* addon;
    const char* footnotes;
  } cases[] = {
      {"1", "99", "ST", 31, 1, "62702", "1800", "Z#"},
      {"101", "199", "ST", 21, 0, "62701", "", "F#Z#"},  // nothing there for 77: dropped to 21
      {"1", "99", "AVE", 21, 0, "62701", "", "L#Z#"},    // found only with another suffix: dropped to 21
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.low) + "-" + c.high + " " + c.suffix);
    OpenWith(c.low, c.high, c.suffix);
    ASSERT_EQ(Ask("77 BIRCH ST"), 0);
    EXPECT_EQ(P().retcc, c.retcc);
    EXPECT_EQ(P().respn, c.respn);
    EXPECT_STREQ(P().zipc, c.zipc);
    EXPECT_STREQ(P().addon, c.addon);
    EXPECT_STREQ(P().footnotes, c.footnotes);  // Z whether the re-run stands or not
    EXPECT_STREQ(P().dadl1, "77 BIRCH ST");
    z4remove();
  }
}

}  // namespace
}  // namespace zemmitt

namespace zemmitt {
namespace {

// PINE ST 1-99 shares its add-on 1700 with two records of PINEHURST ST
// whose secondary ranges hold the house numbers each serves.
struct SharedAddonCase {
  const char* name;
  const char* firstHigh;    // the first record serves 1 to this number
  const char* secondLow;    // the second serves this number to 99
  const char* primaryHigh;  // of the record chosen for number 25
};

class SharedAddon : public AddressInquiry {
 protected:
  void SetUp() override {}
  void OpenWith(const SharedAddonCase& c) {
    auto records = inquirytest::SpringfieldRecords();
    testkit::AmsAddressRecord shared = inquirytest::Street("PINE", "1", "99", 1700);
    shared.flagsE = 0x80;
    records.push_back(shared);
    testkit::AmsAddressRecord first = inquirytest::Street("PINEHURST", "10", "10", 1700);
    first.secondaryLow = "1";
    first.secondaryHigh = c.firstHigh;
    first.secondaryParity = 3;
    testkit::AmsAddressRecord second = inquirytest::Street("PINEHURST", "12", "12", 1700);
    second.secondaryLow = c.secondLow;
    second.secondaryHigh = "99";
    second.secondaryParity = 3;
    records.push_back(first);
    records.push_back(second);
    ASSERT_EQ(inquirytest::OpenOver(dir_, inquirytest::SpringfieldSet(records), &settings_), 0);
  }
};

TEST_F(SharedAddon, TheRecordHoldingTheNumberIsChosen) {
  const SharedAddonCase cases[] = {
      {"the first record holds the number", "50", "51", "10"},
      {"the second record holds the number", "9", "10", "12"},
  };
  for (const SharedAddonCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWith(c);
    ASSERT_EQ(Ask("25 PINE ST"), 0);
    EXPECT_EQ(P().retcc, 31);
    EXPECT_EQ(P().mlevl, 'W');
    EXPECT_STREQ(P().footnotes, "N#P#S#");
    EXPECT_EQ(P().respn, 1);
    EXPECT_STREQ(P().addon, "1700");
    EXPECT_STREQ(P().mpnum, c.primaryHigh);
    EXPECT_STREQ(P().msnum, "25");
    z4remove();
  }
}

// Two records that both hold the number and neither stands out: a multiple
// answer with footnote I.
TEST_F(SharedAddon, TwoRecordsHoldingTheNumberStayMultiple) {
  OpenWith(SharedAddonCase{"both", "49", "20", ""});
  ASSERT_EQ(Ask("25 PINE ST"), 0);
  EXPECT_EQ(P().retcc, 22);
  EXPECT_EQ(P().mlevl, 'X');
  EXPECT_EQ(P().foot.i, 'I');
  EXPECT_STREQ(P().addon, "");
}

}  // namespace
}  // namespace zemmitt
namespace zemmitt {
namespace {

struct RoadCase {
  const char* name;
  const char* line1;
  const char* line2;
  const char* zip;
  int retcc;
  const char* addon;
  const char* dadl1;
  const char* dlast;
  char level;
  const char* footnotes;
};

// The passes over a line with a PO Box and a street, the last line of an
// unanswered inquiry in a city of one ZIP Code, and a delivery line given
// as line 2.
TEST_F(AddressInquiry, PassesLastLinesAndLineTwo) {
  const RoadCase cases[] = {
      {"box not found, street found", "150 N MAIN ST PO BOX 500", "", "62701", 31, "1000", "150 N MAIN ST",
       "SPRINGFIELD IL 62701-1000", 'S', "J#N#"},
      {"box found", "150 N MAIN ST PO BOX 12", "", "62701", 31, "1300", "PO BOX 12", "SPRINGFIELD IL 62701-1300",
       'B', "J#N#"},
      {"neither found", "999 MAIN ST PO BOX 500", "", "62701", 10, "", "999 MAIN ST PO BOX 500", "SPRINGFIELD", 'Y',
       "F#"},
      {"city of one ZIP Code, other ZIP Code given", "999 MAIN ST", "", "62799", 21, "", "999 MAIN ST",
       "SPRINGFIELD IL 62701", 'X', "A#F#"},
      {"delivery line on line 2", "", "150 NORTH MAIN STREET", "62701", 31, "1000", "150 N MAIN ST",
       "SPRINGFIELD IL 62701-1000", 'S', "G#N#"},
  };
  for (const RoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetInput(parm_.get(), c.line1, "SPRINGFIELD", "IL", c.zip, c.line2);
    ASSERT_EQ(z4adrinq(parm_.get()), 0);
    EXPECT_EQ(P().retcc, c.retcc);
    EXPECT_STREQ(P().addon, c.addon);
    EXPECT_STREQ(P().dadl1, c.dadl1);
    EXPECT_STREQ(P().dlast, c.dlast);
    EXPECT_EQ(P().mlevl, c.level);
    EXPECT_STREQ(P().footnotes, c.footnotes);
    EXPECT_STREQ(P().zipc, "62701");
    EXPECT_EQ(P().rsvd2[0], 'Y');
  }
}

}  // namespace
}  // namespace zemmitt

#include "exports/inquiry_transfer.h"
#include "lookup/engine_state.h"

namespace zemmitt {
namespace {

// After the inquiry, the lines are rebuilt with the unit designator that a
// DPV request carried.
TEST_F(AddressInquiry, LinesAreRebuiltWithTheUnitOfADpvRequest) {
  ASSERT_EQ(Ask("500 OAK AVE APT 12"), 0);
  ASSERT_STREQ(P().dadl1, "500 OAK AVE APT 12");
  DPV_QUERY_REC query{};
  std::strcpy(query.unit, "STE");
  ENGINE_REQ& request = engine_state().request;
  rebuild_lines_with_unit(&request, &query);
  EXPECT_STREQ(request.dadl1, "500 OAK AVE STE 12");
  store_inquiry_result(parm_.get(), '1');
  EXPECT_STREQ(P().dadl1, "500 OAK AVE STE 12");
}

}  // namespace
}  // namespace zemmitt

#include "scan/input_alternatives.h"

namespace zemmitt {
namespace {

// Springfield filed under finance number 421234, whose first packed byte
// 0x42 lets the leading-number alternative join short leading numbers.
class InputReruns : public AddressInquiry {
 protected:
  void SetUp() override {
    auto records = inquirytest::SpringfieldRecords();
    records.push_back(inquirytest::Street("ELM", "1A2", "1A2", 1500));
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    for (auto& r : set.addresses) r.finance = kRerunsFinance;
    for (auto& z : set.zips) z.finance = kRerunsFinance;
    set.cities[0].finances = {kRerunsFinance};
    ASSERT_EQ(inquirytest::OpenOver(dir_, set, &settings_), 0);
  }
  static constexpr std::uint32_t kRerunsFinance = 421234;
};

// Every re-run joins the first blank of the line, so the blanks between
// 1A and 2 count the re-runs needed before 1A2 ELM ST (add-on 1500) is
// found; the fourth join is counted but no longer run.
TEST_F(InputReruns, AtMostThreeRerunsWithJoinedNumbers) {
  const struct {
    const char* line1;
    int reruns;
    int retcc;
    const char* dadl1;
    const char* addon;
  } cases[] = {
      {"1A2 ELM ST", 0, 31, "1A2 ELM ST", "1500"},
      {"1A  2 ELM ST", 2, 31, "1A2 ELM ST", "1500"},
      {"1A   2 ELM ST", 3, 31, "1A2 ELM ST", "1500"},      // the third re-run finds it
      {"1 A   2 ELM ST", 3, 31, "1A2 ELM ST", "1500"},     // the letter joined (blanks squeezed), then two joins
      {"1A    2 ELM ST", 4, 21, "1A    2 ELM ST", ""},     // the fourth form is not run: the input comes back
      {"1A     2 ELM ST", 4, 21, "1A     2 ELM ST", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line1);
    ASSERT_EQ(Ask(c.line1), 0);
    EXPECT_EQ(input_alternatives().reruns, c.reruns);
    EXPECT_EQ(P().retcc, c.retcc);
    EXPECT_STREQ(P().dadl1, c.dadl1);
    EXPECT_STREQ(P().addon, c.addon);
  }
}

// Under another finance number the leading number is never joined.
TEST_F(AddressInquiry, LeadingNumberStaysApartOutsideFinanceFortyTwo) {
  ASSERT_EQ(Ask("1A  2 ELM ST"), 0);
  EXPECT_EQ(input_alternatives().reruns, 0);
  EXPECT_EQ(P().retcc, 21);
  EXPECT_STREQ(P().dadl1, "1A  2 ELM ST");
}

}  // namespace
}  // namespace zemmitt

namespace zemmitt {
namespace {

// APO AE 96201 (a military ZIP Code) with PSC 1234, boxes 1 to 99, filed
// as a high-rise record under finance number 180000.
class MilitaryInquiry : public AddressInquiry {
 protected:
  void SetUp() override {
    auto records = inquirytest::SpringfieldRecords();
    testkit::AmsAddressRecord psc = inquirytest::Street("PSC 1234", "1", "99", 1900, "", "");
    psc.typeBits = 64;
    psc.streetKey = {0xF3, 0x00, 0x12, 0x34};
    psc.zip = "96201";
    psc.finance = 180000;
    psc.lastLine = "M00001";
    records.push_back(psc);
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    testkit::AmsZip5Record zip = enginetest::Zip5Record(96201);
    zip.finance = 180000;
    zip.zipClass = 2;
    zip.entries[0].name = "APO";
    zip.entries[0].state = "AE";
    zip.entries[0].lastLineKey = "M00001";
    set.zips.push_back(zip);
    testkit::AmsCityRecord city;
    city.state = "AE";
    std::uint8_t sound[4];
    name_key("APO", sound);
    city.soundCode = {sound[0], sound[1], sound[2], sound[3]};
    city.name = "APO";
    city.cityKey = "M00001";
    city.classCode = 2;
    city.zips = {96201};
    city.finances = {180000};
    set.cities.insert(set.cities.begin(), city);
    testkit::AmsXrefStream stream;
    stream.entries.push_back({0, 1900, 1900});
    set.xref.push_back({96201, stream});
    ASSERT_EQ(inquirytest::OpenOver(dir_, set, &settings_), 0);
  }
};

// The answer keeps its military delivery line, and the caller is told a
// street record whatever kind the file gave it.
TEST_F(MilitaryInquiry, MilitaryAnswerIsReportedAsAStreetRecord) {
  ASSERT_EQ(Ask("PSC 1234 BOX 5", "APO", "AE", "96201"), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().addon, "1900");
  EXPECT_STREQ(P().dadl1, "PSC 1234 BOX 5");
  EXPECT_STREQ(P().dlast, "APO AE 96201-1900");
  ASSERT_EQ(P().respn, 1);
  EXPECT_EQ(P().stack[0].rec_type, 'S');
}

}  // namespace
}  // namespace zemmitt
