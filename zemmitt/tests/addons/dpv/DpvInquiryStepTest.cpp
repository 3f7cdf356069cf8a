// The DPV step of an address inquiry: the query record built from the
// result, the unit turned into a PMB by the first answer's footnotes, and
// the inquiry end to end with DPV on and off.
#include "addons/dpv/dpv_inquiry_step.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dpv_test_data.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "lookup/engine_state.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

// One row holds the matched record, the units parsed from the request and the query fields
// expected from them. Where the record and the request carry different values, as with record APT
// 5 against parsed STE 9, the expected fields show which source won.
struct QueryCase {
  const char* name;
  int retcc;
  // result
  const char* stack_unit;
  // With an empty msnum, a record range whose two ends are equal names the secondary itself: 5 to
  // 5 gives "5". In the rows with the range 1 to 20 the matched number msnum, "12", is passed.
  const char* sec_low;
  const char* sec_high;
  const char* msnum;
  // 'Y' marks a LACSLink result. It stops the parsed unit from filling an empty record unit, so
  // STE 12 is passed as an empty unit, but the secondary "12" still goes through.
  char llk_ind;
  // parsed units of the request
  const char* punit;
  const char* psnum;
  const char* punit2;
  const char* psnum2;
  const char* pmb;
  const char* pmbnum;
  // expected query fields
  const char* unit;
  const char* secondary;
  const char* pmb_out;
  const char* primary;
};

// For return code 31 the unit comes from the record, and from the request if the record has none.
// For 21 and 22 the first parsed pair is passed, and a further pair survives only as a PMB: "#" 44
// as second pair gives PMB 44, while STE 44 in the same place is dropped.
TEST(InquiryDpvQuery, UnitsAndPointOfTheResult) {
  const QueryCase cases[] = {
      {"single match, one secondary in the record", 31, "APT", "5", "5", "", ' ', "STE", "9", "", "", "", "", "APT",
       "5", "", "150"},
      {"single match, matched secondary", 31, "APT", "1", "20", "12", ' ', "", "", "", "", "", "", "APT", "12", "",
       "150"},
      {"single match, record without unit takes the parsed one", 31, "", "1", "20", "12", ' ', "STE", "12", "", "",
       "", "", "STE", "12", "", "150"},
      {"LACSLink result keeps the record's empty unit", 31, "", "1", "20", "12", 'Y', "STE", "12", "", "", "", "", "",
       "12", "", "150"},
      {"three pairs: first unit and the PMB", 22, "", "", "", "", ' ', "APT", "12345678", "STE", "9", "PMB", "77",
       "APT", "12345678", "77", "15"},
      {"second pair '#' is the PMB", 21, "", "", "", "", ' ', "APT", "3", "#", "44", "", "", "APT", "3", "44", "15"},
      {"second pair of another kind is not passed", 21, "", "", "", "", ' ', "APT", "3", "STE", "44", "", "", "APT",
       "3", "", "15"},
      {"a PMB alone", 21, "", "", "", "", ' ', "", "", "", "", "PMB", "456", "", "", "456", "15"},
      {"a PMB number of eight characters arrives whole", 21, "", "", "", "", ' ', "", "", "", "", "PMB", "12345678", "",
       "", "12345678", "15"},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both blocks are made anew for each row and value-initialised, so no unit or number carries
    // over from the row before.
    auto parm = std::make_unique<ZIP4_PARM>();
    auto request = std::make_unique<ENGINE_REQ>();
    parm->retcc = static_cast<std::int8_t>(c.retcc);
    std::strcpy(parm->stack[0].unit, c.stack_unit);
    std::strcpy(parm->stack[0].sec_low, c.sec_low);
    std::strcpy(parm->stack[0].sec_high, c.sec_high);
    std::strcpy(parm->msnum, c.msnum);
    parm->llk_ind = c.llk_ind;
    // The two primary numbers differ on purpose of the check: 31 must pass "150" from mpnum, 21
    // and 22 must pass "15" from ppnum.
    std::strcpy(parm->ppnum, "15");
    std::strcpy(parm->mpnum, "150");
    std::strcpy(request->punit, c.punit);
    std::strcpy(request->psnum, c.psnum);
    std::strcpy(request->punit2, c.punit2);
    std::strcpy(request->psnum2, c.psnum2);
    std::strcpy(request->pmb, c.pmb);
    std::strcpy(request->pmbnum, c.pmbnum);
    const DPV_QUERY_REC q = dpv_query_of_inquiry(parm.get(), request.get());
    EXPECT_STREQ(q.unit, c.unit);
    EXPECT_STREQ(q.secondary, c.secondary);
    EXPECT_STREQ(q.pmb, c.pmb_out);
    EXPECT_STREQ(q.primary, c.primary);
    // The match code holds the return code as a number, 31 and not the character '3'.
    EXPECT_EQ(q.match_code[0], c.retcc);
  }
}

TEST(InquiryDpvQuery, RecordFactsOfASingleMatch) {
  auto parm = std::make_unique<ZIP4_PARM>();
  auto request = std::make_unique<ENGINE_REQ>();
  parm->retcc = 32;
  std::strcpy(parm->dadl1, "150 N MAIN ST");
  std::strcpy(parm->zipc, "62701");
  std::strcpy(parm->addon, "1000");
  // Five characters go in without a terminator. The query must pass the first four and end the
  // text itself, hence "R777" below.
  std::memcpy(parm->stack[0].carr_rt, "R777X", 5);
  parm->stack[0].rec_type = 'S';
  parm->foot.y = 'Y';
  parm->foot.q = 'Q';
  candidate_slot(request.get(), 0)->wfull.flags = 0x0400;
  DPV_QUERY_REC q = dpv_query_of_inquiry(parm.get(), request.get());
  EXPECT_STREQ(q.dline, "150 N MAIN ST");
  EXPECT_STREQ(q.zip, "62701");
  EXPECT_STREQ(q.addon, "1000");
  EXPECT_STREQ(q.carr_rt, "R777");
  EXPECT_EQ(q.rec_type[0], 'S');
  EXPECT_EQ(q.military[0], 'Y');
  EXPECT_EQ(q.unique[0], 'Y');
  EXPECT_EQ(q.retry, 1);

  // Below a single match nothing of the record is passed.
  parm->retcc = 22;
  // The footnote marks and the record type 'S' are still set from the first half, so the empty
  // record type and the 'N' answers don't come from cleared inputs.
  candidate_slot(request.get(), 0)->wfull.flags = 0x0200;
  q = dpv_query_of_inquiry(parm.get(), request.get());
  EXPECT_EQ(q.rec_type[0], '\0');
  EXPECT_EQ(q.military[0], 'N');
  EXPECT_EQ(q.unique[0], 'N');
  EXPECT_EQ(q.retry, 0);
}

// The *_after fields and pmbnum are the state expected after the call. When nothing changes they
// equal the input, and pmbnum is empty.
struct PmbMoveCase {
  const char* name;
  const char* footnotes;
  const char* punit;
  const char* punit2;
  bool changed;
  const char* punit_after;
  const char* punit2_after;
  const char* pmbnum;
  const char* query_unit;
};

// Footnotes are read as pairs of characters. CC moves the second unit if there is one, else the
// first; R1 and RR move the second. The last row shows the limit: in "AAM3N1R7CC" the final C is
// the tenth character, so the nine that count end in a single C and no CC is found.
TEST(InquiryDpvPmb, FootnotesTurnAUnitIntoAPmb) {
  const PmbMoveCase cases[] = {
      {"CC moves the first unit", "AACC", "STE", "", true, "PMB", "", "5", "PMB"},
      {"CC leaves '#' alone", "AACC", "#", "", false, "#", "", "", "STE"},
      {"CC with a second unit moves the second", "AACCBB", "STE", "APT", true, "STE", "PMB", "7", "STE"},
      {"R1 moves the second unit", "AABBR1", "STE", "APT", true, "STE", "PMB", "7", "STE"},
      {"R1 leaves a second '#' alone", "AABBR1", "STE", "#", false, "STE", "#", "", "STE"},
      {"RR moves even a second '#'", "AABBRR", "STE", "#", true, "STE", "PMB", "7", "STE"},
      {"other footnotes change nothing", "AABB", "STE", "APT", false, "STE", "APT", "", "STE"},
      {"only the first nine characters count", "AAM3N1R7CC", "STE", "", false, "STE", "", "", "STE"},
  };
  for (const PmbMoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = std::make_unique<ENGINE_REQ>();
    std::strcpy(request->punit, c.punit);
    // The numbers 5 and 7 tell which unit was moved: pmbnum "5" means the first pair, "7" the
    // second.
    std::strcpy(request->psnum, "5");
    std::strcpy(request->punit2, c.punit2);
    if (c.punit2[0] != '\0') std::strcpy(request->psnum2, "7");
    DPV_QUERY_REC query{};
    // The query starts with STE in every row, even where the request has "#". It turns into "PMB"
    // when the first unit is moved and stays STE when the second one is.
    std::strcpy(query.unit, "STE");
    EXPECT_EQ(move_unit_to_pmb(c.footnotes, request.get(), &query), c.changed);
    EXPECT_STREQ(request->punit, c.punit_after);
    EXPECT_STREQ(request->punit2, c.punit2_after);
    EXPECT_STREQ(request->pmbnum, c.pmbnum);
    // The PMB number must reach both the request and the query, since the query was already built
    // when the move happens.
    EXPECT_STREQ(request->pmb, c.changed ? "PMB" : "");
    EXPECT_STREQ(query.pmb, c.pmbnum);
    EXPECT_STREQ(query.unit, c.query_unit);
  }
}

// Inquiries over the Springfield streets with the DPV tables: 150 N MAIN ST
// is a delivery point (in the commercial-agency table, units unknown), 152 is
// not.
class InquiryDpvStep : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the data folder and the inquiry block and
  // destroyed after them.
  enginetest::FreshLibrary fresh_;

  // TearDown runs before the members are destroyed, so the library is shut down while the folder
  // with its tables still exists.
  void TearDown() override { z4remove(); }
  // Writes the street data and the DPV tables, then opens the library on both. The tables are the
  // same for either flag, so a difference between 'Y' and 'N' comes from the flag.
  int Open(char flag) {
    settings_ = testkit::WriteAmsDataSet(dir_, "data", inquirytest::SpringfieldSet());
    const std::string folder = dir_.MakeDir("dpv");
    testkit::DpvDataSet set = dpvtest::BindingDataSet();
    // The key is ZIP 62701 with add-on 1000 and primary 150, the ZIP+4 that the street match
    // yields. No secondary is part of it, so suite 5 is not a point of its own.
    const auto point = dpvtest::PointDigest("627011000", "150");
    set.bitTables["dphe.hsa"] = {point};
    set.bitTables["dphe.hsc"] = {point};
    set.bitTables["dphe.hs1"] = {point};
    // An empty list still writes a table, one that holds no points.
    set.bitTables["dphe.hs2"] = {};
    set.bitTables["dphe.hsx"] = {};
    set.bitTables["dphe.hsy"] = {};
    set.valueTables.clear();
    testkit::WriteDpvDataSet(folder, set);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.dpvflag = flag;
    // The block borrows the text of folder, which therefore has to live until z4opencfg returns.
    parm.config.dpvpath = folder.c_str();
    return z4opencfg(&parm);
  }
  // One block serves successive inquiries, so a second answer must also replace what the first one
  // left in it.
  int Ask(const char* line1) {
    inquirytest::SetInput(parm_.get(), line1, "SPRINGFIELD", "IL", "62701");
    return z4adrinq(parm_.get());
  }
  const ZIP4_PARM& P() const { return *parm_; }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_ = std::make_unique<ZIP4_PARM>();
};

// Both numbers match the street record with 31, but 152 is missing from dphe.hsa. The return code
// stays, while the add-on and the dpbc field are emptied and the last line shrinks from 62701-1000
// to 62701.
TEST_F(InquiryDpvStep, UnconfirmedPointLosesItsZip4) {
  ASSERT_EQ(Open('Y'), 0);
  ASSERT_EQ(Ask("150 N MAIN ST"), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().addon, "1000");
  EXPECT_STREQ(P().dlast, "SPRINGFIELD IL 62701-1000");
  EXPECT_EQ(z4DpvGetCode(0), 'Y');

  ASSERT_EQ(Ask("152 N MAIN ST"), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().addon, "");
  EXPECT_STREQ(P().dpbc, "");
  EXPECT_STREQ(P().dlast, "SPRINGFIELD IL 62701");
  EXPECT_EQ(z4DpvGetCode(0), 'N');
}

// The counterpart to the test above: the same tables and address, but with the flag 'N' the add-on
// 1000 remains.
TEST_F(InquiryDpvStep, WithoutDpvTheZip4StaysAsMatched) {
  ASSERT_EQ(Open('N'), 0);
  ASSERT_EQ(Ask("152 N MAIN ST"), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().addon, "1000");
  EXPECT_STREQ(P().dlast, "SPRINGFIELD IL 62701-1000");
}

// STE 5 is rewritten as PMB 5 in the delivery line and keeps its ZIP+4. "# 5" at the same address
// is left as typed, and the PMB fields of the first inquiry must be empty again.
TEST_F(InquiryDpvStep, SuiteOfACommercialAgencyBecomesAPmb) {
  ASSERT_EQ(Open('Y'), 0);
  ASSERT_EQ(Ask("150 N MAIN ST STE 5"), 0);
  EXPECT_EQ(P().retcc, 31);
  EXPECT_STREQ(P().pmb, "PMB");
  EXPECT_STREQ(P().pmbnum, "5");
  EXPECT_STREQ(P().dadl1, "150 N MAIN ST PMB 5");
  EXPECT_STREQ(P().addon, "1000");

  ASSERT_EQ(Ask("150 N MAIN ST # 5"), 0);
  EXPECT_STREQ(P().pmb, "");
  EXPECT_STREQ(P().pmbnum, "");
  EXPECT_STREQ(P().dadl1, "150 N MAIN ST # 5");
}

}  // namespace
}  // namespace zemmitt
