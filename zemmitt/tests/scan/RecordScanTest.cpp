// The record scan over a written ZIP+4 address file: patterns, the
// classification, the directional check after it, the abort, and the
// city-level default of a unique ZIP Code.
#include "scan/record_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/keys.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "exports/city_browse.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "scan/match_trace.h"
#include "scan/scan_classification.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"
#include "scan_test_support.h"
#include "support/config.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt::record_scan_cases {

using enginetest::kFinance;
using testkit::AmsAddressRecord;

// The street key comes from the same name_key call that Input uses for the parsed name, so a parse
// of MAIN and these records meet on equal key bytes. A null predir is not allowed; pass an empty
// string for a record without a directional.
AmsAddressRecord MainStreet(const char* low, const char* high, std::uint16_t addon, const char* predir) {
  AmsAddressRecord r;
  r.finance = kFinance;
  std::uint8_t key[4];
  name_key("MAIN", key);
  std::copy(key, key + 4, r.streetKey.begin());
  r.zip = "62701";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryParity = 3;
  r.streetName = "MAIN";
  r.suffix2 = "ST";
  r.preDir1 = predir;
  r.addonHigh = addon;
  r.carrierRoute = "C001";
  r.county = "167";
  r.lastLine = "C00001";
  return r;
}

// Rural route 1: a record with a box range and one without (number key FF).
AmsAddressRecord RouteRecord(const char* low, const char* high, std::uint16_t addon) {
  // It starts from MainStreet and therefore shares its finance number, ZIP Code and carrier route;
  // only type, key, name and suffix differ. The key bytes FF 00 01 00 are set by hand, and a test
  // that looks for the route must put the same four bytes into the parse.
  AmsAddressRecord r = MainStreet(low, high, addon, "");
  r.typeBits = REC_RURAL_ROUTE;
  r.streetKey = {0xFF, 0x00, 0x01, 0x00};
  r.streetName = "RR 1";
  r.suffix2.clear();
  return r;
}

// Writes a small address file to a temporary folder and runs the real scan over it. SetUp leaves a
// parse of 150 N MAIN ST, ZIP Code 62701, ready to scan; a test either scans that or calls Input
// again and then changes single fields. The context only points to the slots and the stack, which
// the fixture owns for the length of the test.
class RecordScan : public ::testing::Test {
 protected:
  // As the first member it is constructed before the folder and the buffers and destroyed after
  // them.
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.zips[0].entries[0].facility = 'P';
    set.addresses = {MainStreet("100", "198", 1000, "N"), MainStreet("200", "298", 1001, "N"),
                     RouteRecord("1", "99", 1100), RouteRecord("", "", 1101)};
    // SetUp runs after construction, so this virtual call reaches the override of a derived
    // fixture. It must stay ahead of the sort, or added records would be written out of key order.
    AddRecords(set.addresses);
    // The file is searched by key, so the records are written in ascending search key order. The
    // sort is stable: records with equal keys keep the order in which they were listed, which
    // fixtures with several records in one group rely on.
    std::stable_sort(set.addresses.begin(), set.addresses.end(), [](const AmsAddressRecord& a, const AmsAddressRecord& b) {
      return testkit::AmsAddressSearchKey(a) < testkit::AmsAddressSearchKey(b);
    });
    // The folders go into the configuration first because the two open calls below are given no
    // path.
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    // The count is set by hand instead of opening the engine through its public call. City
    // browsing answers 2 on a closed engine, and the unique ZIP Code test needs it to answer 0.
    engine_state().open_count = 1;
    // An abort requested in an earlier test would end the first scan here with not found, so
    // pending requests are taken until none is left.
    while (engine_take_abort()) {
    }
    Input("150", "N");
  }
  void TearDown() override {
    // The count returns to zero so that tests without this fixture see a closed engine; the files
    // are then closed in the reverse order of opening.
    engine_state().open_count = 0;
    zip5_file_op('C', nullptr, nullptr);
    address_file_op('C', nullptr, nullptr);
  }
  // Rebuilds the parse and the context from zero, so it must come before a test's own changes,
  // which it would wipe out. The contents of the slots and the stack are not cleared here.
  void Input(const char* number, const char* predir) {
    PARSED_ADDR& p = *parsed_;
    std::memset(&p, 0, sizeof p);
    bounded_copy(p.ppnum, number, sizeof p.ppnum);
    bounded_copy(p.ppnam, "MAIN", sizeof p.ppnam);
    bounded_copy(p.psuf2, "ST", sizeof p.psuf2);
    bounded_copy(p.ppre1, predir, sizeof p.ppre1);
    bounded_copy(p.zip, "62701", sizeof p.zip);
    // Both keys are computed once from the text just copied. A test that replaces ppnam afterwards
    // has to compute namekey again, or the scan would still look for MAIN.
    name_key(p.ppnam, p.namekey);
    number_key(p.ppnum, p.numkey);
    // With a number such as 150 the value is 0xC0; with an empty one the 0x80 bit is missing and
    // 0x40 remains.
    p.have = number[0] != '\0' ? 0xC0 : 0x40;
    p.addon = -1;
    // Six digits are packed two to a byte into three bytes. The text must be the same finance
    // number as kFinance, otherwise the written records are outside the area searched.
    pack_bcd(p.finance, 3, "171234", 6);
    MATCH_CTX& k = *ctx_;
    // Clearing the context also clears its pointers, so the slots and the stack are attached again
    // right after it.
    std::memset(&k, 0, sizeof k);
    k.slots = slots_.get();
    k.stack = stack_.get();
    pack_bcd(k.finlist[0], 3, "171234", 6);
    k.nfinance = 1;
    bounded_copy(k.zip, "62701", sizeof k.zip);
    bounded_copy(k.ziplist[0], "62701", sizeof k.ziplist[0]);
    k.zipcount = 1;
    bounded_copy(k.citykey, "C00001", sizeof k.citykey);
    k.zipscope = 'Y';
  }
  // The scan leaves its outcome in the context; the result code is returned only to keep the
  // expectations short. The parse may be rewritten by the scan, so a second scan in one test may
  // need a new Input.
  int Scan() {
    scan_address_records(parsed_.get(), ctx_.get());
    return ctx_->retcc;
  }
  // Records a derived fixture adds to the written set.
  virtual void AddRecords(std::vector<AmsAddressRecord>& records) { (void)records; }

  testkit::TempDir dir_;
  std::unique_ptr<PARSED_ADDR> parsed_ = std::make_unique<PARSED_ADDR>();
  std::unique_ptr<MATCH_CTX> ctx_ = std::make_unique<MATCH_CTX>();
  std::unique_ptr<CANDIDATE_REC[]> slots_ = std::make_unique<CANDIDATE_REC[]>(CANDIDATE_SLOTS);
  std::unique_ptr<STACK_ENTRY[]> stack_ = std::make_unique<STACK_ENTRY[]>(RESPONSE_STACK_SIZE);
};

namespace {

// 150 lies in 100-198 and not in 200-298, so one record answers. The winner is expected in slot 0,
// and the top stack entry must carry the same block and offset, since the stack holds positions
// rather than records. The finance number in the context equals the first three bytes of the
// winner's key.
TEST_F(RecordScan, ExactStreetAddressIsTheOneAnswer) {
  EXPECT_EQ(Scan(), RESULT_EXACT);
  EXPECT_EQ(ctx_->respn, 1);
  EXPECT_STREQ(slots_[0].detail.prim_high, "198");
  EXPECT_EQ(stack_[0].block, slots_[0].detail.block);
  EXPECT_EQ(stack_[0].offset, slots_[0].detail.offset);
  EXPECT_EQ(slots_[0].pattern, 0);
  EXPECT_EQ(ctx_->pattern, 0);
  EXPECT_GE(ctx_->nread, 1);
  EXPECT_EQ(std::memcmp(ctx_->finance, slots_[0].detail.key, 3), 0);
  const TRACE_LIST* trace = engine_trace_list();
  ASSERT_GE(trace->count, 1);
  EXPECT_EQ(trace->msg[0], TRACE_POTENTIAL_CANDIDATE);
}

// The record with boxes 1-99 is met in the pass for number key 00 and the one without a range in
// the pass for FF. Without a box number in the input the first can only be demoted, so it stays in
// slot 4 while the second becomes the default answer in slot 0. Both positions remain on the
// stack, hence a count of 2.
TEST_F(RecordScan, RouteWithoutBoxScansNumberKeysZeroThenFF) {
  Input("", "");
  bounded_copy(parsed_->ppnam, "RR 1", sizeof parsed_->ppnam);
  // Input left ST here, but the route records have no suffix.
  parsed_->psuf2[0] = '\0';
  const std::uint8_t route[4] = {0xFF, 0x00, 0x01, 0x00};
  std::memcpy(parsed_->namekey, route, 4);
  parsed_->have = 0x10;
  EXPECT_EQ(Scan(), RESULT_DEFAULT);
  EXPECT_EQ(slots_[4].slotstate, SLOT_DEMOTED);  // the box-range record of the 00 pass
  EXPECT_STREQ(slots_[0].detail.prim_high, "");
  EXPECT_EQ(slots_[0].pattern, PATTERN_ROUTE_SCAN);
  EXPECT_EQ(ctx_->respn, 2);
  const TRACE_LIST* trace = engine_trace_list();
  bool sequenceEnd = false;
  // The whole list is searched because the place of the message among the others is not part of
  // what is tested.
  for (int i = 0; i < trace->count; ++i) sequenceEnd = sequenceEnd || trace->msg[i] == TRACE_ROUTE_SEQUENCE;
  EXPECT_TRUE(sequenceEnd);
}

// 950 is above both written MAIN ranges, 100-198 and 200-298, so nothing reaches the stack.
TEST_F(RecordScan, NumberOutsideEveryRangeIsNotFound) {
  Input("950", "N");
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  EXPECT_EQ(ctx_->respn, 0);
}

// The record is N MAIN ST. Input S shares no letter with it, so the found record is reported as
// multiple and bit 0x01 of scanflags tells why. Input NE contains the N and the answer stays
// exact.
TEST_F(RecordScan, DirectionalOutsideTheInputsTurnsTheAnswerIntoMultiple) {
  Input("150", "S");
  EXPECT_EQ(Scan(), RESULT_MULTIPLE);
  EXPECT_EQ(ctx_->scanflags & 0x01, 0x01);
  EXPECT_EQ(ctx_->respkind, 0);
  Input("150", "NE");
  EXPECT_EQ(Scan(), RESULT_EXACT);
}

// Two states are involved: the pending request, which the first scan consumes, and the aborted
// mark, which stays until clear_scan_abort. The mark is what stops later scans of the same request
// after the pending flag is already gone.
TEST_F(RecordScan, AbortEndsTheScanWithNotFoundAndIsConsumed) {
  engine_request_abort();
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  EXPECT_EQ(ctx_->respn, 0);
  EXPECT_FALSE(engine_abort_pending());
  // Further scans of the same request, such as the retries with other
  // parses, end at once; the next request scans again.
  EXPECT_TRUE(scan_was_aborted());
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  EXPECT_EQ(ctx_->respn, 0);
  clear_scan_abort();
  EXPECT_EQ(Scan(), RESULT_EXACT);
  // A set after the scan stays for the next one.
  engine_request_abort();
  // No scan is running at this point, so the request simply waits and ends the next scan. The mark
  // that scan leaves is cleared at the end so that it does not reach another test.
  EXPECT_TRUE(engine_abort_pending());
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  clear_scan_abort();
}

// No record is called NOWHERE, so the answer is built rather than read: its block is -1, the
// street name is taken from the parse, and carrier route C000 and add-on 1 are filled in. Control
// flag 0x40 is what allows this for the ZIP Code.
TEST_F(RecordScan, UniqueZipWithoutCandidateGetsTheCityDefault) {
  Input("150", "");
  bounded_copy(parsed_->ppnam, "NOWHERE", sizeof parsed_->ppnam);
  name_key(parsed_->ppnam, parsed_->namekey);
  ctx_->ctlflags = 0x40;
  // This buffer is shared by the library. Its text becomes the primary number of the answer, which
  // is why prim_high is 1 below and not the 150 of the input.
  bounded_copy(unique_zip_primary_number(), "1", 11);
  EXPECT_EQ(Scan(), RESULT_EXACT);
  const CANDIDATE_REC& chosen = slots_[0];
  EXPECT_EQ(chosen.detail.block, -1);
  EXPECT_STREQ(chosen.detail.carr_rt, "C000");
  EXPECT_STREQ(chosen.detail.prim_high, "1");
  EXPECT_STREQ(chosen.detail.str_name, "NOWHERE");
  EXPECT_EQ(chosen.detail.addon_high, 1);
  EXPECT_EQ(chosen.detail.rec_type_bits, REC_STREET);
  EXPECT_EQ(ctx_->pattern, PATTERN_CITY_DEFAULT);
  // The county is compared with the city record itself, so the expectation follows the sample data
  // if that changes.
  CITY_REC city{};
  ASSERT_EQ(city_browse_step('G', "62701", &city), 0);
  EXPECT_STREQ(chosen.detail.county_no, city.county_no);
}

// MAINST matches no record as it stands. Pattern 19 splits it into MAIN and ST, the scan then
// finds the record, and the split text is left in the parse. The pattern number is kept both in
// the winning slot and in the context.
TEST_F(RecordScan, TheWinningPatternsRewriteStaysInTheParse) {
  Input("150", "N");
  bounded_copy(parsed_->ppnam, "MAINST", sizeof parsed_->ppnam);
  parsed_->psuf2[0] = '\0';
  name_key(parsed_->ppnam, parsed_->namekey);
  EXPECT_EQ(Scan(), RESULT_EXACT);
  EXPECT_EQ(slots_[0].pattern, 19);
  EXPECT_EQ(ctx_->pattern, 19);
  EXPECT_STREQ(parsed_->ppnam, "MAIN");
  EXPECT_STREQ(parsed_->psuf2, "ST");
}

// A city filed under two finance numbers: 300-398 MAIN ST lies only in the
// second, once in a ZIP Code that is not the city's (62799) and then, in the
// same group of the number key, in one that is (62702).
class MultiFinanceScan : public RecordScan {
 protected:
  // Runs inside SetUp before the sort. The two records have the same street and range and differ
  // in ZIP Code and group toggle only; 62799 is added first and the stable sort keeps it first
  // where the keys are equal.
  void AddRecords(std::vector<AmsAddressRecord>& records) override {
    for (const char* zip : {"62799", "62702"}) {
      AmsAddressRecord r = MainStreet("300", "398", 1002, "N");
      r.finance = enginetest::kFinance + 1;
      r.zip = zip;
      r.carrierRoute = "C002";
      // The toggle is set for 62799 and clear for 62702.
      r.groupToggle = std::strcmp(zip, "62799") == 0;
      records.push_back(r);
    }
  }
  // No ZIP Code in the input: the scan searches both finance numbers.
  void CityOnly(const char* number) {
    // Input resets both structures and fills in ZIP Code 62701, so it has to run before the ZIP
    // Code is emptied and the second finance number is added.
    Input(number, "N");
    parsed_->zip[0] = '\0';
    ctx_->zip[0] = '\0';
    pack_bcd(ctx_->finlist[1], 3, "171235", 6);
    ctx_->nfinance = 2;
    bounded_copy(ctx_->ziplist[1], "62702", sizeof ctx_->ziplist[1]);
    ctx_->zipcount = 2;
  }
  // Counts over the library's own trace list, so the result refers to the last scan.
  int TraceCount(int message) {
    const TRACE_LIST* trace = engine_trace_list();
    return static_cast<int>(std::count(trace->msg, trace->msg + trace->count, message));
  }
};

// 350 lies only in 300-398, filed under finance number 171235. The answer's key and the context
// must both show that number, which proves the scan moved on from 171234 and did not merely keep
// its first value.
TEST_F(MultiFinanceScan, AnswerFoundInTheSecondFinanceArea) {
  CityOnly("350");
  EXPECT_EQ(Scan(), RESULT_EXACT);
  EXPECT_EQ(ctx_->respn, 1);
  EXPECT_STREQ(slots_[0].detail.zip_code, "62702");
  EXPECT_STREQ(slots_[0].detail.prim_high, "398");
  std::uint8_t second[3];
  pack_bcd(second, 3, "171235", 6);
  EXPECT_EQ(std::memcmp(slots_[0].detail.key, second, 3), 0);
  EXPECT_EQ(std::memcmp(ctx_->finance, second, 3), 0);
  EXPECT_EQ(stack_[0].block, slots_[0].detail.block);
  EXPECT_EQ(stack_[0].offset, slots_[0].detail.offset);
  // The record of the ZIP Code outside the city is dropped with 27.
  EXPECT_EQ(TraceCount(TRACE_MULTI_FINANCE), 1);
  EXPECT_EQ(TraceCount(TRACE_POTENTIAL_CANDIDATE), 1);
}

// 150 lies in 100-198 of the first area, ZIP Code 62701. The trace still holds one message about
// several finance numbers, although the answer comes from the first.
TEST_F(MultiFinanceScan, NumberOfTheFirstFinanceAreaStaysThere) {
  CityOnly("150");
  EXPECT_EQ(Scan(), RESULT_EXACT);
  EXPECT_STREQ(slots_[0].detail.zip_code, "62701");
  EXPECT_STREQ(slots_[0].detail.prim_high, "198");
  EXPECT_EQ(TraceCount(TRACE_MULTI_FINANCE), 1);
}

// No fixture is used, so nothing opens the engine here. The test depends on RecordScan setting the
// open count back to zero.
TEST(CityBrowse, RefusesWhileTheEngineIsClosed) {
  CITY_REC city{};
  EXPECT_EQ(city_browse_step('G', "62701", &city), 2);
}

}  // namespace
}  // namespace zemmitt::record_scan_cases

namespace zemmitt::trace_export_cases {
namespace {

using record_scan_cases::MainStreet;
using testkit::AmsAddressRecord;

// A null list stands for the library's own list, which scans of earlier tests may have filled; it
// is cleared first. The x bytes show that a refused call leaves the caller's record untouched.
TEST(TraceExports, EmptyListAnswersNothing) {
  trace_clear(nullptr);
  EXPECT_EQ(GetCountZ4U(nullptr), 0);
  EXPECT_STREQ(GetMessageZ4U(nullptr, 0, 0), "");
  Z4U_RECORD out;
  std::memset(&out, 'x', sizeof out);
  EXPECT_EQ(EnumRecordZ4U(nullptr, 0, &out), 0);
  EXPECT_EQ(out.str_name[0], 'x');
  EXPECT_EQ(IsFlagZ4U(nullptr, 0, 2, 7), 0);
}

// The last argument selects a line within one message. The first message has at least two lines
// and the second has none at index 1. Past the last line or outside the entries, at 2 or -1, the
// answer is an empty string and not null.
TEST(TraceExports, MessagesComeLineByLine) {
  auto list = std::make_unique<TRACE_LIST>();
  const std::uint8_t position[6] = {1, 0, 0, 0, 1, 0};
  trace_add(list.get(), TRACE_PO_BOX_RANGE, position);
  trace_add(list.get(), TRACE_NOT_SEC_KEYED, position);
  EXPECT_EQ(GetCountZ4U(list.get()), 2);
  EXPECT_STREQ(GetMessageZ4U(list.get(), 0, 0), "IF THIS IS A PO BOX RANGE RECORD -- THEN ENSURE THAT THE INPUT");
  EXPECT_STREQ(GetMessageZ4USTD(list.get(), 0, 1), "PRIMARY NUMBER IS ALL NUMERIC.");
  EXPECT_STREQ(GetMessageZ4U(list.get(), 1, 1), "");
  EXPECT_STREQ(GetMessageZ4U(list.get(), 2, 0), "");
  EXPECT_STREQ(GetMessageZ4U(list.get(), -1, 0), "");
}

// Five more entries are offered than fit and are dropped without an error. On a full list
// trace_add returns the maximum, and a weight goes to the last entry kept, at index
// TRACE_ENTRIES_MAX - 1. The remainder keeps the message numbers below TRACE_MESSAGES.
TEST(TraceExports, ListKeepsAtMost8192Entries) {
  auto list = std::make_unique<TRACE_LIST>();
  const std::uint8_t position[6] = {};
  for (int i = 0; i < TRACE_ENTRIES_MAX + 5; ++i) trace_add(list.get(), i % TRACE_MESSAGES, position);
  EXPECT_EQ(GetCountZ4U(list.get()), TRACE_ENTRIES_MAX);
  trace_set_weight(list.get(), 2, 77, 1);
  EXPECT_EQ(list->wgt1[TRACE_ENTRIES_MAX - 1][2], 77);
  EXPECT_EQ(trace_add(list.get(), 1, nullptr), TRACE_ENTRIES_MAX);
}

// Flags are named by byte and bit. Bit 8 is past the end of a byte, and bytes 6 and 26 have no
// name for bit 0; these answer null, unlike the message calls, which answer an empty string.
TEST(TraceExports, FlagNamesFollowTheTable) {
  EXPECT_STREQ(EnumFlagZ4U(nullptr, 1, 0), "Odd primary range");
  EXPECT_STREQ(EnumFlagZ4U(nullptr, 0, 0), "Spell out num (prim name)");
  EXPECT_STREQ(EnumFlagZ4USTD(nullptr, 5, 7), "Unique ZIP Code");
  EXPECT_EQ(EnumFlagZ4U(nullptr, 6, 0), nullptr);
  EXPECT_EQ(EnumFlagZ4U(nullptr, 26, 0), nullptr);
  EXPECT_EQ(EnumFlagZ4U(nullptr, 0, 8), nullptr);
}

// Adds nothing; it gives the trace tests a suite name of their own while keeping the written file
// and the scan.
class TraceRecords : public record_scan_cases::RecordScan {};

TEST_F(TraceRecords, RecordOfTheLastScanIsShownAsCells) {
  ASSERT_EQ(Scan(), RESULT_EXACT);
  ASSERT_GE(GetCountZ4U(nullptr), 1);
  Z4U_RECORD out;
  // 1 only for a position other than record 0, index 0.
  const ADDR_DETAIL& chosen = slots_[0].detail;
  // The record is filled in either way, as the checks below show, so a result of 0 does not by
  // itself mean that nothing was written.
  EXPECT_EQ(EnumRecordZ4U(nullptr, 0, &out), chosen.block != 0 || chosen.offset != 0 ? 1 : 0);
  EXPECT_STREQ(out.str_name, "MAIN");
  EXPECT_STREQ(out.prim_high, "198");
  EXPECT_STREQ(out.pre_dir, "N");
  EXPECT_STREQ(out.zip, "62701");
  EXPECT_STREQ(out.addon_high, "1000");
  EXPECT_STREQ(out.addon_low, "0000");
  EXPECT_STREQ(out.spare_code, "000");
  EXPECT_EQ(out.rec_type[0], 'S');
  EXPECT_EQ(std::to_string(slots_[0].detail.block), out.rec_number);
  std::uint8_t key[4];
  name_key("MAIN", key);
  // Four bytes give eight hexadecimal digits, plus the terminator.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", key[0], key[1], key[2], key[3]);
  EXPECT_STREQ(out.str_name_key, hex);
  EXPECT_STREQ(out.sec_name_key, "00000000");
  EXPECT_EQ(IsFlagZ4U(nullptr, 0, 1, 5), 1);   // primary high range present
  EXPECT_EQ(IsFlagZ4U(nullptr, 0, 2, 7), 0);   // not secondary keyed
  EXPECT_EQ(IsFlagZ4U(nullptr, 0, 1, 37), 1);  // bit 37 is bit 5
  EXPECT_EQ(IsFlagZ4U(nullptr, 0, 9, 5), 0);
}

constexpr const char* kTraceLongStreet = "ABCDEFGHIJKLMNOPQRSTUVWXYZAB";

class LongNameTraceRecords : public record_scan_cases::RecordScan {
 protected:
  // The record key is computed from the full 28 characters, so the scan finds it with a parse of
  // the full name. The cut happens later, when the trace shows the record.
  void AddRecords(std::vector<AmsAddressRecord>& records) override {
    AmsAddressRecord r = MainStreet("100", "198", 1003, "");
    std::uint8_t key[4];
    name_key(kTraceLongStreet, key);
    std::copy(key, key + 4, r.streetKey.begin());
    r.streetName = kTraceLongStreet;
    r.stdStreetName = kTraceLongStreet;
    records.push_back(r);
  }
};

TEST_F(LongNameTraceRecords, StreetNameOf28CharactersIsCutTo15) {
  Input("150", "");
  bounded_copy(parsed_->ppnam, kTraceLongStreet, sizeof parsed_->ppnam);
  name_key(parsed_->ppnam, parsed_->namekey);
  ASSERT_EQ(Scan(), RESULT_EXACT);
  ASSERT_STREQ(slots_[0].detail.str_name, kTraceLongStreet);
  ASSERT_GE(GetCountZ4U(nullptr), 1);
  Z4U_RECORD out;
  // With x in place beforehand, the terminator checked below can only have been written by the
  // call. Its result is ignored because it depends on the record's position.
  std::memset(&out, 'x', sizeof out);
  EnumRecordZ4U(nullptr, 0, &out);
  EXPECT_STREQ(out.str_name, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(out.std_str_name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(out.str_name[sizeof out.str_name - 1], '\0');
  // The name key is that of the cut name.
  std::uint8_t key[4];
  name_key("ABCDEFGHIJKLMNO", key);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", key[0], key[1], key[2], key[3]);
  EXPECT_STREQ(out.str_name_key, hex);
}

// Block -1 is also what the city default of a unique ZIP Code carries. Such an entry has no record
// in the file, yet the call must answer 1 and print the number with its sign.
TEST_F(TraceRecords, MadeUpPositionPrintsRecordNumberMinusOne) {
  auto list = std::make_unique<TRACE_LIST>();
  const STACK_ENTRY madeUp{-1, -1, {0, 0}};
  trace_add(list.get(), TRACE_POTENTIAL_CANDIDATE, &madeUp);
  Z4U_RECORD out;
  EXPECT_EQ(EnumRecordZ4U(list.get(), 0, &out), 1);
  EXPECT_STREQ(out.rec_number, "-1");
}

}  // namespace
}  // namespace zemmitt::trace_export_cases
