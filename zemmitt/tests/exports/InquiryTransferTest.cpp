// The transfer between the caller's ZIP4_PARM and the engine's request
// block, and the removal of an add-on that DPV does not confirm.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "exports/inquiry_transfer.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "support/config.h"
#include "support/strutil.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// Exercises the steps on either side of an inquiry without opening data files. load_inquiry_input
// fills the engine's request block from the caller's ZIP4_PARM, store_inquiry_result writes that
// block and its candidate slots back, and drop_unconfirmed_addon edits the finished ZIP4_PARM. The
// request block is process-wide, so each test that uses it first overwrites all of it, then plants
// the fields it needs, makes one call and checks the receiving side. Switches and settings are
// cleared before and after each test because they steer the outcome.
class InquiryTransfer : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    rtswitch_clear(nullptr);
    config_clear();
  }
  void TearDown() override {
    rtswitch_clear(nullptr);
    config_clear();
    // The add-on test writes this field directly, so it is put back here beside the switches and
    // settings.
    engine_state().ignore_dpv_restriction = 0;
  }
  // The load and store calls take only the caller's block; the tests reach the engine's side
  // through this reference.
  ENGINE_REQ& R() { return engine_state().request; }
  CANDIDATE_REC& Slot(int i) { return *candidate_slot(&R(), i); }
  // make_unique value-initializes the block, so a test that does not fill it starts from zeros.
  std::unique_ptr<ZIP4_PARM> parm_ = std::make_unique<ZIP4_PARM>();
};

TEST_F(InquiryTransfer, InputIsLoadedIntoAClearedBlock) {
  // The non-zero fill makes the later checks of retcc, dadl1 and respn meaningful: they pass only
  // if the load clears what it does not copy.
  std::memset(&R(), 0x5A, sizeof R());
  std::strcpy(parm_->iadl1, "150 N MAIN ST");
  std::strcpy(parm_->iadl2, "SUITE 5");
  std::strcpy(parm_->ictyi, "SPRINGFIELD");
  std::strcpy(parm_->istai, "IL");
  std::strcpy(parm_->izipc, "62701");
  std::memset(parm_->iadl3, 'X', sizeof parm_->iadl3);    // unterminated
  std::memset(parm_->iprurb, 'U', sizeof parm_->iprurb);  // unterminated, followed by iadl3
  EXPECT_EQ(load_inquiry_input(parm_.get()), 1);
  EXPECT_EQ(R().mode, 'B');
  EXPECT_EQ(R().operation, 0);
  EXPECT_EQ(R().iadl1_max, 50);
  EXPECT_EQ(R().iadl3_max, 50);
  EXPECT_STREQ(R().iadl1, "150 N MAIN ST");
  EXPECT_STREQ(R().iadl2, "SUITE 5");
  EXPECT_EQ(std::string(R().iadl3), std::string(50, 'X'));
  // A copy that ran past the end of iprurb would pick up the X bytes of iadl3; exactly 28 U show
  // that it stops at the field's width and is terminated.
  EXPECT_EQ(std::string(R().iprurb), std::string(28, 'U'));
  EXPECT_STREQ(R().izipc, "62701");
  EXPECT_EQ(R().retcc, 0);
  EXPECT_STREQ(R().dadl1, "");
  EXPECT_EQ(R().respn, 0);
}

TEST_F(InquiryTransfer, NotFoundGivesTheValidatedZipAndNoRecordValues) {
  std::memset(&R(), 0, sizeof R());
  R().retcc = 21;
  std::strcpy(R().zip5, "62701");
  std::strcpy(R().county, "167");
  std::strcpy(R().dadl1, "999 MAIN ST");
  // A number and a route are planted in the first candidate although 21 is no match, so the empty
  // fields expected below show that the result code, not the slot's content, decides what is
  // passed on.
  std::strcpy(Slot(0).mpnum, "999");
  std::strcpy(Slot(0).detail.carr_rt, "C001");
  R().llexact = 'Y';
  R().zipflag = 'N';
  R().foot['F' - 'A'] = 'F';
  // Filling the caller's block with the letter A proves that the empty strings and zeros are
  // really written, not left over.
  std::memset(parm_.get(), 0x41, sizeof *parm_);
  store_inquiry_result(parm_.get(), '1');
  EXPECT_STREQ(parm_->zipc, "62701");
  EXPECT_STREQ(parm_->cris, "");
  EXPECT_STREQ(parm_->county, "");
  EXPECT_STREQ(parm_->mpnum, "");
  EXPECT_STREQ(parm_->msnum, "");
  EXPECT_STREQ(parm_->dadl1, "999 MAIN ST");
  EXPECT_STREQ(parm_->footnotes, "F#");
  EXPECT_EQ(parm_->foot.f, 'F');
  EXPECT_EQ(parm_->foot.a, 0);
  EXPECT_EQ(parm_->retcc, 21);
  EXPECT_EQ(parm_->respn, 0);
  EXPECT_EQ(parm_->rsvd2[0], 'Y');
  EXPECT_EQ(parm_->rsvd2[1], 'N');
}

TEST_F(InquiryTransfer, MatchGivesTheRecordsZipRouteAndNumbers) {
  std::memset(&R(), 0, sizeof R());
  R().retcc = 31;
  std::strcpy(R().zip5, "62701");
  std::strcpy(R().county, "167");
  std::strcpy(R().addon, "1000");
  std::strcpy(R().elot_num, "0042");
  R().elot_code = 'A';
  std::strcpy(R().pmb, "PMB");
  std::strcpy(R().pmbnum, "12");
  // The record's ZIP Code differs from the validated 62701 on purpose: after a match zipc must be
  // 62702.
  std::strcpy(Slot(0).detail.zip_code, "62702");
  std::strcpy(Slot(0).detail.carr_rt, "C007");
  std::strcpy(Slot(0).mpnum, "150");
  R().foot['A' - 'A'] = 'A';
  R().foot['N' - 'A'] = 'N';
  // A blank footnote counts as not set, so the text is A#N# with no entry for Y.
  R().foot['Y' - 'A'] = ' ';
  store_inquiry_result(parm_.get(), 'S');
  EXPECT_STREQ(parm_->zipc, "62702");
  EXPECT_STREQ(parm_->cris, "C007");
  EXPECT_STREQ(parm_->county, "167");
  EXPECT_STREQ(parm_->mpnum, "150");
  EXPECT_STREQ(parm_->addon, "1000");
  EXPECT_STREQ(parm_->elot_num, "0042");
  EXPECT_EQ(parm_->elot_code, 'A');
  EXPECT_EQ(parm_->respn, 1);  // at least one after a match
  EXPECT_STREQ(parm_->footnotes, "A#N#");
  EXPECT_STREQ(parm_->pmb, "PMB");
  EXPECT_STREQ(parm_->pmbnum, "12");
}

TEST_F(InquiryTransfer, MultipleResponseReportsZipAndFirstAddon) {
  // 10000 is one above the largest four-digit add-on and is passed over: 10000, 1234, 1300 reports
  // 1234, while 1111 in front is taken at once. When all three are 10000 the answer is ND.
  const struct {
    std::uint16_t addons[3];
    const char* addon;
  } cases[] = {{{10000, 1234, 1300}, "1234"}, {{1111, 1234, 1300}, "1111"}, {{10000, 10000, 10000}, "ND"}};
  config_set("TRPFLAG", -1, "Y", -1);
  for (const auto& c : cases) {
    std::memset(&R(), 0, sizeof R());
    R().retcc = 22;
    R().multikind = 2;
    R().respn = 3;
    R().fincount = 1;
    std::strcpy(R().zip5, "62701");
    std::strcpy(Slot(0).detail.zip_code, "62702");
    std::strcpy(Slot(0).detail.carr_rt, "C003");
    for (int i = 0; i < 3; ++i) Slot(i).detail.addon_high = c.addons[i];
    // Both blocks are zeroed for each case, so an add-on or footnote from the case before cannot
    // satisfy a check.
    std::memset(parm_.get(), 0, sizeof *parm_);
    store_inquiry_result(parm_.get(), 'S');
    EXPECT_STREQ(parm_->addon, c.addon);
    EXPECT_STREQ(parm_->zipc, "62702");
    EXPECT_STREQ(parm_->cris, "C003");
    EXPECT_EQ(parm_->foot.a, 'A');  // another ZIP Code than the validated one
    EXPECT_EQ(parm_->foot.e, 'E');
  }
}

// The DPV record of a matched inquiry on a rural box route.
DPV_QUERY_REC MatchedQuery(const char* route) {
  DPV_QUERY_REC q{};
  q.match_code[0] = 31;
  bounded_copy(q.carr_rt, route, sizeof q.carr_rt);
  return q;
}

// The add-on stands both in its own field and at the end of dlast, so taking it away has to change
// both. retcc stays 0 here; the match code comes from the query record instead.
void FillMatchedParm(ZIP4_PARM* p) {
  std::memset(p, 0, sizeof *p);
  std::strcpy(p->zipc, "62701");
  std::strcpy(p->addon, "1400");
  std::strcpy(p->dpbc, "054");
  std::strcpy(p->elot_num, "0042");
  p->elot_code = 'A';
  std::strcpy(p->dlast, "SPRINGFIELD IL 62701-1400");
}

TEST_F(InquiryTransfer, UnconfirmedAddonIsTakenAway) {
  // At code 31 an unconfirmed C001 loses its add-on, and R777 loses it even when confirmed, unless
  // switch 7 is on. Switch G does not help R779. Ignoring the restriction at open keeps an
  // unconfirmed add-on, and code 22 leaves the block as it was.
  const struct {
    const char* name;
    const char* route;
    bool confirmed;
    const char* ignore;
    bool ignoreAtOpen;
    signed char code;
    bool kept;
  } cases[] = {
      {"confirmed", "C001", true, "", false, 31, true},
      {"not confirmed", "C001", false, "", false, 31, false},
      {"box route confirmed", "R777", true, "", false, 31, false},
      {"box route with 7 ignored", "R777", true, "7", false, 31, true},
      {"other box route with 7 ignored", "R779", false, "7", false, 32, true},
      {"box route with other letters ignored", "R779", true, "G", false, 31, false},
      {"restriction ignored at open", "C001", false, "", true, 31, true},
      {"no match", "C001", false, "", false, 22, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rtswitch_clear(nullptr);
    // Each character of the text turns on one switch. The clear before it keeps the 7 of an
    // earlier case from carrying into the G case.
    for (const char* l = c.ignore; *l != '\0'; ++l) rtswitch_set(nullptr, static_cast<unsigned char>(*l), true);
    engine_state().ignore_dpv_restriction = c.ignoreAtOpen ? 1 : 0;
    DPV_QUERY_REC query = MatchedQuery(c.route);
    query.match_code[0] = c.code;
    FillMatchedParm(parm_.get());
    drop_unconfirmed_addon(nullptr, query, c.confirmed, parm_.get());
    EXPECT_STREQ(parm_->addon, c.kept ? "1400" : "");
    EXPECT_STREQ(parm_->dpbc, c.kept ? "054" : "");
    EXPECT_STREQ(parm_->elot_num, c.kept ? "0042" : "");
    // Only the hyphen and add-on are cut from the last line; city, state and the five-digit ZIP
    // Code stay.
    EXPECT_STREQ(parm_->dlast, c.kept ? "SPRINGFIELD IL 62701-1400" : "SPRINGFIELD IL 62701");
  }
}

}  // namespace
}  // namespace zemmitt
