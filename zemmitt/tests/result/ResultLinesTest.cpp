// Result steps: the output lines of matched and unmatched inquiries and of
// record reads, the last line, and the eLOT lookup of a result on written
// eLOT data.
#include "result/result_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ams_test_files.h"
#include "data/address_file.h"
#include "data/elot_file.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "result/line_builder.h"
#include "rules/standardize_rules.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/ams_elot.h"

namespace zemmitt {
namespace {

// These tests run the result steps and compare the text they leave in the request. The first
// fixture writes a small data set to disk, opens the ZIP5 and eLOT files on it and sends each
// request through lookup_elot. The second starts a request in the engine and fills its candidate,
// parsed and match records by hand, so that the line builders can run without a lookup before
// them. Configuration and engine state live outside the fixtures, which is why both TearDown
// methods put values back.
class ResultLinesTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    // The items answer by add-on and by the first two digits of dpbc. Add-on 1025 with "155" falls
    // in 1020-1029 and 15 falls in 10-20, which gives number 300; "014" with add-on 0000 meets 1-1
    // and gives number 5.
    set.elot = {{enginetest::kZip, {{"C001", {{0, 0, 1, 1, 5, false, 0x30 | 0x03}, {1020, 1029, 10, 20, 300, true, -1}}}}}};
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set)) {
      // The folders must be configured before the open calls below, which get no path of their
      // own.
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    config_set("ELOTFLAG", -1, "Y", -1);
    // A failed open is fatal: GoogleTest then skips the test body but still runs TearDown.
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(elot_file_op('O', nullptr, engine_elot_zip_record()), 0);
  }
  void TearDown() override {
    // One test switches the flag to N, so it goes back to Y here for whatever runs next.
    config_set("ELOTFLAG", -1, "Y", -1);
    elot_file_op('C', nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
  }
  // Runs one lookup on a new request and returns "number|code". The ZIP Code and carrier route
  // come from candidate slot 0, the add-on and delivery digits from the request itself. The output
  // fields are seeded first, so a lookup that leaves them alone returns "9999|X".
  std::string Lookup(const char* zip, const char* addon, const char* dpbc) {
    request_ = std::make_unique<ENGINE_REQ>();
    ADDR_DETAIL& result = candidate_slot(request_.get(), 0)->detail;
    std::strcpy(result.zip_code, zip);
    std::strcpy(result.carr_rt, "C001");
    std::strcpy(request_->addon, addon);
    std::strcpy(request_->dpbc, dpbc);
    std::strcpy(request_->elot_num, "9999");  // what an earlier result left
    request_->elot_code = 'X';
    lookup_elot(request_.get());
    return std::string(request_->elot_num) + "|" + request_->elot_code;
  }

  // As a member it outlives TearDown, so the data files are closed before the directory object is
  // destroyed.
  testkit::TempDir dir_;
  std::unique_ptr<ENGINE_REQ> request_;
};

// The number comes back padded to four digits: 5 as "0005" and 300 as "0300". The item written
// with true answers D, the one with false answers A.
TEST_F(ResultLinesTest, ElotLookupAnswersFromTheRouteItems) {
  EXPECT_EQ(Lookup("62701", "0000", "014"), "0005|A");
  EXPECT_EQ(Lookup("62701", "1025", "155"), "0300|D");
}

// "ND" in place of an add-on overwrites the seeded values with four blanks and a blank code, which
// differs from the zeros of a search that finds nothing.
TEST_F(ResultLinesTest, ElotWithoutAddonIsBlank) { EXPECT_EQ(Lookup("62701", "ND", ""), "    | "); }

TEST_F(ResultLinesTest, ElotNothingFoundGivesZerosAndD) {
  // The first two digits are 50, and the item for add-on 0000 covers 1-1.
  EXPECT_EQ(Lookup("62701", "0000", "500"), "0000|D");  // no item holds the digits
  EXPECT_EQ(Lookup("62799", "1025", "155"), "0000|D");  // the read fails: no earlier value stays
}

TEST_F(ResultLinesTest, ElotSwitchedOffLeavesTheFields) {
  // The files were opened with the flag at Y, so this shows that lookup_elot obeys the value in
  // force at the call.
  config_set("ELOTFLAG", -1, "N", -1);
  EXPECT_EQ(Lookup("62701", "0000", "014"), "9999|X");
}

// The line steps on the engine's current records, which the tests fill as
// the inquiry steps would.
class ResultLineStepsTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // The operation, mode and line widths are filled in before engine_start_request, and the record
  // pointers are fetched after it, so that they belong to the started request.
  void SetUp() override {
    truncation_ = line_truncation();
    request_ = std::make_unique<ENGINE_REQ>();
    request_->operation = REQUEST_ADDRESS_INQUIRY;
    request_->mode = REQUEST_MODE_INQUIRY;
    // 50 is well above the longest address line expected here, so the expected texts are complete
    // lines.
    request_->iadl1_max = request_->iadl2_max = request_->iadl3_max = 50;
    engine_start_request(request_.get());
    e_ = engine_records();
  }
  void TearDown() override {
    set_line_truncation(truncation_);
    // PrimaryNumberOfTheRestandardizedSlot sets this to 1. Left set, it would make later tests
    // read the first byte of iadl1 as a slot number.
    engine_state().multiple_response = 0;
  }
  // A street record 100-198 MAIN ST as the result, matched to 123.
  ADDR_DETAIL& StreetResult() {
    // The caller gets a reference to this same record, so a test can add flags and units to it
    // before building.
    ADDR_DETAIL& r = e_.result->detail;
    r.rec_type_bits = REC_STREET;
    std::strcpy(r.zip_code, "62701");
    std::strcpy(r.str_name, "MAIN");
    std::strcpy(r.suffix2, "ST");
    std::strcpy(r.prim_low, "100");
    std::strcpy(r.prim_high, "198");
    std::strcpy(r.county_no, "167");
    std::strcpy(e_.result->mpnum, "123");
    PARSED_ADDR& p = *e_.parsed;
    // The have bits tell the builders which parsed parts count; a test that needs other parts adds
    // to them or replaces them.
    p.have = HAVE_PRIMARY | HAVE_STREET;
    std::strcpy(p.ppnum, "123");
    std::strcpy(p.adl1, "123 MAIN ST");
    return r;
  }

  bool truncation_ = false;
  std::unique_ptr<ENGINE_REQ> request_;
  // Holds pointers to the engine's records and owns none of them.
  EngineRecords e_{};
};

// The raw text "Attn: Billing" reaches dadl2 with its case and colon, not the standardized "ATTN
// BILLING". The empty leftover gives an empty misc.
TEST_F(ResultLineStepsTest, InquiryLinesKeepTheInputsSecondaryLine) {
  StreetResult();
  PARSED_ADDR& p = *e_.parsed;
  p.have |= HAVE_SECOND_LINE;
  std::strcpy(p.secraw, "Attn: Billing");
  std::strcpy(p.secline, "ATTN BILLING");
  p.leftover[0] = '\0';
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "123 MAIN ST");
  EXPECT_STREQ(request_->dadl2, "Attn: Billing");
  EXPECT_STREQ(request_->county, "167");
  EXPECT_STREQ(request_->misc, "");
  EXPECT_EQ(p.mode, '4');
}

TEST_F(ResultLineStepsTest, InquiryLinesTakeTheRecordsUnitAndTheInputsLineThree) {
  ADDR_DETAIL& r = StreetResult();
  r.flags_d = FLAG_D_UNIT;
  std::strcpy(r.unit, "STE");
  PARSED_ADDR& p = *e_.parsed;
  p.have |= HAVE_SECONDARY;
  std::strcpy(p.punit, "APT");
  std::strcpy(e_.result->msnum, "5");
  p.have2 = HAVE2_LINE3;
  std::strcpy(p.line3raw, "c/o Smith");
  std::strcpy(p.line3, "C/O SMITH");
  std::strcpy(request_->dadl3, "earlier");
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "123 MAIN ST STE 5");
  EXPECT_STREQ(request_->dadl3, "c/o Smith");
}

TEST_F(ResultLineStepsTest, SecondaryKeyedFirmShowsItsBuiltLineTwo) {
  ADDR_DETAIL& r = StreetResult();
  r.rec_type_bits = REC_FIRM;
  r.flags_c = 0x80;  // secondary-keyed
  PARSED_ADDR& p = *e_.parsed;
  p.have |= HAVE_SECOND_LINE;
  std::strcpy(p.secraw, "acme corp raw");
  std::strcpy(p.secline, "ACME CORP");
  std::strcpy(request_->iadl1, "123 MAIN ST");
  std::strcpy(request_->iadl2, "ACME CORP");
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "123 MAIN ST");
  EXPECT_STREQ(request_->dadl2, "ACME CORP");
  EXPECT_STREQ(e_.line->line2, "ACME CORP");
  // Without a line 2 in the input the raw secondary line stays.
  request_->iadl2[0] = '\0';
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl2, "acme corp raw");
}

TEST_F(ResultLineStepsTest, PrimaryNumberOfTheRestandardizedSlot) {
  StreetResult();
  std::strcpy(candidate_slot(request_.get(), 2)->mpnum, "157");
  // While multiple_response is set, the first byte of iadl1 is a slot number and not text. The
  // value 2 picks slot 2 and its number 157, while 40 falls back to slot 0 and 123.
  request_->iadl1[0] = 2;
  engine_state().multiple_response = 1;
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "157 MAIN ST");
  request_->iadl1[0] = 40;  // outside the slots: slot 0's
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "123 MAIN ST");
}

TEST_F(ResultLineStepsTest, WithoutInputNumberTheRecordsNumberShowsWhenOneBitSays) {
  ADDR_DETAIL& r = StreetResult();
  // Without HAVE_PRIMARY the parsed 123 is not used, although ppnum still holds it. FLAG_B_PRIMARY
  // alone brings in prim_high, 198; with the low bit added the line has no number.
  e_.parsed->have = HAVE_STREET;
  r.flags_b = FLAG_B_PRIMARY;
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "198 MAIN ST");
  r.flags_b = FLAG_B_PRIMARY | FLAG_B_PRIMARY_LOW;
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "MAIN ST");
}

TEST_F(ResultLineStepsTest, UnitPatternTakesTheRecordsHighSecondary) {
  ADDR_DETAIL& r = StreetResult();
  r.flags_c = FLAG_C_SECONDARY_HIGH;
  r.flags_d = FLAG_D_UNIT;
  std::strcpy(r.sec_high, "12");
  std::strcpy(r.unit, "APT");
  e_.match->pattern = 2;
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "123 MAIN ST APT 12");
  EXPECT_STREQ(request_->dadl2, "123 MAIN ST");  // the input line
  EXPECT_NE(e_.parsed->have & HAVE_SECONDARY, 0);
  // A record with a low secondary number too gives no unit.
  r.flags_c = FLAG_C_SECONDARY_HIGH | FLAG_C_SECONDARY_LOW;
  build_inquiry_lines();
  EXPECT_STREQ(request_->dadl1, "123 MAIN ST");
  // The first build set this bit, so the second must clear it; otherwise the unit of the previous
  // result would still count as present.
  EXPECT_EQ(e_.parsed->have & HAVE_SECONDARY, 0);
}

// The leftover is recognised although dprurb carries "URB " in front of the same name. A different
// name such as "LOS PINOS" stays in misc, and so does the same name once iprurb is filled.
TEST_F(ResultLineStepsTest, PuertoRicoLeftoverThatIsTheUrbanizationIsDropped) {
  StreetResult();
  PARSED_ADDR& p = *e_.parsed;
  std::strcpy(request_->dstas, "PR");
  std::strcpy(request_->dprurb, "URB VILLA CAROLINA");
  std::strcpy(p.leftover, "VILLA CAROLINA");
  build_inquiry_lines();
  EXPECT_STREQ(request_->misc, "");
  std::strcpy(p.leftover, "LOS PINOS");
  build_inquiry_lines();
  EXPECT_STREQ(request_->misc, "LOS PINOS");
  std::strcpy(request_->iprurb, "VILLA CAROLINA");  // the input gave the urbanization
  std::strcpy(p.leftover, "VILLA CAROLINA");
  build_inquiry_lines();
  EXPECT_STREQ(request_->misc, "VILLA CAROLINA");
}

TEST_F(ResultLineStepsTest, RecordLinesComeFromTheRecordAlone) {
  ADDR_DETAIL& r = StreetResult();
  r.flags_b = FLAG_B_PRIMARY;
  r.flags_c = FLAG_C_SECONDARY_NAME;
  std::strcpy(r.sec_name, "CITY HALL");
  build_record_lines();
  EXPECT_STREQ(request_->dadl1, "198 MAIN ST");
  EXPECT_STREQ(request_->dadl2, "CITY HALL");
  EXPECT_STREQ(request_->county, "167");
  EXPECT_EQ(e_.parsed->action, 'O');
  // Without a secondary name the parsed secondary line is shown.
  r.flags_c = 0;
  std::strcpy(e_.parsed->secline, "ROOM 5");
  build_record_lines();
  EXPECT_STREQ(request_->dadl2, "ROOM 5");
}

TEST_F(ResultLineStepsTest, RuralRouteRecordReadFromTheFileBecomesItsRouteNumber) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  testkit::AmsAddressRecord route;
  route.finance = enginetest::kFinance;
  route.typeBits = REC_RURAL_ROUTE;
  route.streetKey = {0xFF, 0x00, 0x00, 0x05};
  route.zip = "62701";
  route.primaryLow = route.primaryHigh = "12";
  route.addonHigh = 2001;
  route.carrierRoute = "R005";
  route.county = "167";
  route.lastLine = "C00001";
  set.addresses.push_back(route);
  testkit::TempDir dir;
  for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir, "data", set)) {
    config_set(name.c_str(), -1, folder.c_str(), -1);
  }
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  // The search key is the three finance bytes 17 12 34 followed by the four bytes of the route's
  // street key.
  std::uint8_t key[ADDRESS_SEARCH_KEY_SIZE] = {0x17, 0x12, 0x34, 0xFF, 0x00, 0x00, 0x05};
  ADDR_DETAIL& r = e_.result->detail;
  const int read = address_file_op('G', key, &r);
  // Closed before the checks, because a failing ASSERT leaves the test at once and would leave the
  // file open.
  address_file_op('C', nullptr, nullptr);
  ASSERT_EQ(read, 0);
  ASSERT_EQ(r.rec_type_bits, REC_RURAL_ROUTE);
  ASSERT_GE(r.block, 0);
  r.flags_b = FLAG_B_PRIMARY;
  e_.parsed->have = HAVE_PRIMARY;  // a record read shows no box of the input
  // The route digits are stored as "005" in the record and the line record; the printed line drops
  // the zeros and reads "RR 5".
  build_record_lines();
  EXPECT_STREQ(r.str_name, "005");
  EXPECT_STREQ(e_.line->route, "005");
  EXPECT_STREQ(request_->dadl1, "RR 5");
  EXPECT_STREQ(request_->county, "167");
}

// A match takes city and state from the match record and the ZIP Code from the result. "1234" is
// joined to it with a hyphen, while "ND" is left out together with its hyphen.
TEST_F(ResultLineStepsTest, LastLineOfAMatchAndOfAFailedInquiry) {
  StreetResult();
  std::strcpy(e_.match->vcity, "SPRINGFIELD");
  std::strcpy(e_.match->vstate, "IL");
  std::strcpy(request_->addon, "1234");
  request_->retcc = RESULT_EXACT;
  build_result_last_line();
  EXPECT_STREQ(request_->dlast, "SPRINGFIELD IL 62701-1234");
  std::strcpy(request_->addon, "ND");
  build_result_last_line();
  EXPECT_STREQ(request_->dlast, "SPRINGFIELD IL 62701");
  // A failed inquiry shows the parsed last line when city and state were given.
  PARSED_ADDR& p = *e_.parsed;
  request_->retcc = RESULT_NOT_FOUND;
  p.have = HAVE_CITY | HAVE_STATE | HAVE_ZIP;
  std::strcpy(p.city, "DECATUR");
  std::strcpy(p.state, "IL");
  std::strcpy(p.zip, "62521");
  build_result_last_line();
  EXPECT_STREQ(request_->dlast, "DECATUR IL 62521");
  EXPECT_EQ(p.mode, '2');
  // Without a state dlast stays.
  std::strcpy(request_->dlast, "AS IT WAS");
  // The text "IL" is still in p.state; clearing HAVE_STATE is enough to keep the builder from
  // writing dlast.
  p.have = HAVE_CITY | HAVE_ZIP;
  build_result_last_line();
  EXPECT_STREQ(request_->dlast, "AS IT WAS");
}

TEST_F(ResultLineStepsTest, UnmatchedLineOneGoesToTheOverride) {
  PARSED_ADDR& p = *e_.parsed;
  p.have = HAVE_PRIMARY | HAVE_STREET;
  p.dlvkind = REC_STREET;
  std::strcpy(p.ppnum, "123");
  std::strcpy(p.ppnam, "ELM");
  std::strcpy(p.psuf2, "AVE");
  std::strcpy(p.ppre1, "N");
  std::strcpy(p.adl1, "123 N ELM AVE");
  // A marker value: for a street line the builder must fill the override and leave this field
  // alone.
  std::strcpy(request_->dadl1, "UNTOUCHED");
  EXPECT_EQ(build_unmatched_line1(), 0);
  EXPECT_STREQ(engine_line1_override(), "123 N ELM AVE");
  EXPECT_STREQ(request_->dadl1, "UNTOUCHED");
}

// The word BUZON in the parsed line decides here. The line is kept instead of being rebuilt as "PO
// BOX 25", and unlike a street line it is also written to dadl1.
TEST_F(ResultLineStepsTest, SpanishBoxLineStaysAsWritten) {
  PARSED_ADDR& p = *e_.parsed;
  p.have = HAVE_PRIMARY;
  p.dlvkind = REC_PO_BOX;
  std::strcpy(p.ppnum, "25");
  std::strcpy(p.adl1, "BUZON 25");
  EXPECT_EQ(build_unmatched_line1(), 0);
  EXPECT_STREQ(e_.line->line1, "BUZON 25");
  EXPECT_STREQ(request_->dadl1, "BUZON 25");
  EXPECT_STREQ(engine_line1_override(), "BUZON 25");
  // A box line written as such is the builder's.
  std::strcpy(p.adl1, "P O BOX 25");
  build_unmatched_line1();
  EXPECT_STREQ(engine_line1_override(), "PO BOX 25");
}

TEST_F(ResultLineStepsTest, HighwayContractKeyMakesAnHcLine) {
  PARSED_ADDR& p = *e_.parsed;
  p.have = HAVE_PRIMARY | HAVE_ROUTE;
  p.dlvkind = REC_RURAL_ROUTE;
  // This first key byte tells a highway contract from a rural route, so the builder changes
  // dlvkind as well and the line starts with HC.
  p.namekey[0] = 0xF0;
  std::strcpy(p.prote, "2");
  std::strcpy(p.ppnum, "7");
  build_unmatched_line1();
  EXPECT_EQ(p.dlvkind, REC_HIGHWAY_CONTRACT);
  EXPECT_STREQ(engine_line1_override(), "HC 2 BOX 7");
}

}  // namespace
}  // namespace zemmitt
