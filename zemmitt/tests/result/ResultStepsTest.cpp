// The result steps: output back to input, empty add-ons, match levels, the
// input lines of an unmatched unique ZIP Code, the re-coding test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lookup/engine_dispatch.h"
#include "lookup/engine_records.h"
#include "lookup/inquiry_steps.h"
#include "result/line_builder.h"
#include "result/result_steps.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// These tests run the steps that finish a result: turning output back into input, dropping a zero
// add-on, grading the match, keeping the lines of an unmatched unique ZIP Code and testing for
// re-coding. The fixture starts a request in the engine; each test then fills the request,
// candidate slot 0 and the match record by hand and calls one step. Several steps take no
// arguments and find their data through the engine's current request, so engine_start_request has
// to come first.
class ResultSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    request_->operation = 'c';
    engine_start_request(request_.get());
  }
  ENGINE_REQ& Q() { return *request_; }
  CANDIDATE_REC& Slot(int i) { return *candidate_slot(request_.get(), i); }
  // Asks the engine for its records at each use, so no pointer is kept from before the request was
  // started.
  MATCH_CTX& M() { return *engine_records().match; }

  // Created with the fixture, so it exists before SetUp. GoogleTest builds a new fixture for each
  // test, and a test therefore starts with an empty request.
  std::unique_ptr<ENGINE_REQ> request_ = std::make_unique<ENGINE_REQ>();
};

// The input comes back as typed, so "150 n main st" replaces the upper-case line. City and state
// are taken from vcityname and vstate, while dlast gets the typed ictyi. The result code drops
// from 31 to 21, the code the level table below lists as not found.
TEST_F(ResultSteps, ResetTurnsTheOutputBackIntoTheInput) {
  std::strcpy(Q().iadl1, "150 n main st");
  std::strcpy(Q().iadl2, "SUITE 5");
  std::strcpy(Q().ictyi, "springfield");
  std::strcpy(Q().iprurb, "URB X");
  std::strcpy(Q().vcityname, "SPRINGFIELD");
  std::strcpy(Q().vstate, "IL");
  std::strcpy(Q().dadl1, "150 N MAIN ST");
  std::strcpy(Q().dlast, "SPRINGFIELD IL 62701-1000");
  std::strcpy(Q().addon, "1000");
  std::strcpy(Q().dpbc, "508");
  std::strcpy(Q().county, "167");
  Q().foot[0] = 'A';
  Q().respn = 3;
  Q().multikind = 1;
  Q().retcc = 31;
  // Marks each slot as used, so that the loop at the end can prove the reset reaches beyond slot
  // 0.
  for (int i = 0; i < CANDIDATE_SLOTS; ++i) Slot(i).slotstate = '1';
  EXPECT_EQ(reset_to_input(), 1);
  EXPECT_EQ(Q().retcc, 21);
  EXPECT_STREQ(Q().dadl1, "150 n main st");
  EXPECT_STREQ(Q().dadl2, "SUITE 5");
  EXPECT_STREQ(Q().dlast, "springfield");
  EXPECT_STREQ(Q().dprurb, "URB X");
  EXPECT_STREQ(Q().dctya, "SPRINGFIELD");
  EXPECT_STREQ(Q().dstas, "IL");
  EXPECT_STREQ(Q().addon, "");
  EXPECT_STREQ(Q().dpbc, "");
  EXPECT_STREQ(Q().county, "");
  EXPECT_EQ(Q().respn, 0);
  EXPECT_EQ(Q().multikind, 0);
  const char noFoot[32] = {};
  EXPECT_EQ(std::memcmp(Q().foot, noFoot, sizeof noFoot), 0);
  for (int i = 0; i < CANDIDATE_SLOTS; ++i) EXPECT_EQ(Slot(i).slotstate, 0);
}

// Field and last line are judged separately: an empty add-on still lets "-0000" be cut from dlast.
// The add-on must be exactly four zeros, so "000" stays, and the last line needs the hyphen, so a
// bare "0000" stays too.
TEST_F(ResultSteps, ZeroAddonIsDropped) {
  const struct {
    const char* addon;
    const char* dlast;
    const char* addonAfter;
    const char* dlastAfter;
  } cases[] = {
      {"0000", "SPRINGFIELD IL 62701-0000", "", "SPRINGFIELD IL 62701"},
      {"1000", "SPRINGFIELD IL 62701-1000", "1000", "SPRINGFIELD IL 62701-1000"},
      {"0000", "SPRINGFIELD IL 62701", "", "SPRINGFIELD IL 62701"},
      {"", "-0000", "", ""},
      {"000", "0000", "000", "0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dlast);
    bounded_copy(Q().addon, c.addon, sizeof Q().addon);
    bounded_copy(Q().dlast, c.dlast, sizeof Q().dlast);
    EXPECT_EQ(drop_zero_addon(&Q()), 0);
    EXPECT_STREQ(Q().addon, c.addonAfter);
    EXPECT_STREQ(Q().dlast, c.dlastAfter);
  }
}

// One row of the match level table: the values put into the request, slot 0 and the match record,
// and the level expected from them.
struct LevelCase {
  const char* name;
  std::uint8_t retcc;
  std::uint8_t kind;
  std::uint16_t flags;  // of wfull
  // In these rows -1 stands for a result without a record; the level then follows from the ZIP
  // Code's own flags.
  std::int32_t block;
  const char* addon;
  // Goes to iadl1. "POSTMASTER" counts with a blank after it; without the blank the row is graded
  // as an ordinary street.
  const char* line1;
  std::uint8_t ctlflags;
  std::uint8_t llclass;
  // Stands for two settings together: bit 0x02 of flags_d and the footnotes N, P and S.
  bool resolvedShared;
  char level;
};

// The rows also fix which rule wins. An exact street match is S, but the add-on "ND" makes it N, a
// postmaster line P and a military ZIP Code M. Flag 0x0400 turns S into E, and for a high-rise
// default 0x0004 turns L into A.
TEST_F(ResultSteps, MatchLevelFollowsKindAndResult) {
  const LevelCase cases[] = {
      {"unresolved dual", 10, 32, 0, 0, "", "", 0, 0, false, 'Y'},
      {"not found", 21, 32, 0, 0, "", "", 0, 0, false, 'X'},
      {"multiple", 22, 32, 0, 0, "", "", 0, 0, false, 'X'},
      {"street exact", 31, 32, 0, 0, "1000", "", 0, 0, false, 'S'},
      {"street default", 32, 32, 0, 0, "1000", "", 0, 0, false, 'S'},
      {"street 0x0400", 31, 32, 0x0400, 0, "1000", "", 0, 0, false, 'E'},
      {"high-rise default", 32, 64, 0, 0, "1000", "", 0, 0, false, 'L'},
      {"high-rise default 0x0004", 32, 64, 0x0004, 0, "1000", "", 0, 0, false, 'A'},
      {"general delivery", 31, 1, 0, 0, "1000", "", 0, 0, false, 'G'},
      {"PO Box", 31, 4, 0, 0, "1000", "", 0, 0, false, 'B'},
      {"PO Box default", 32, 4, 0, 0, "1000", "", 0, 0, false, '?'},
      {"highway contract default", 32, 8, 0, 0, "1000", "", 0, 0, false, 'K'},
      {"rural route 0x0400", 31, 16, 0x0400, 0, "1000", "", 0, 0, false, 'Q'},
      {"firm", 31, 128, 0, 0, "1000", "", 0, 0, false, 'F'},
      {"kind outside the table", 31, 2 | 32, 0, 0, "1000", "", 0, 0, false, ' '},
      {"resolved shared add-on", 31, 64, 0, 0, "1000", "", 0, 0, true, 'W'},
      {"no add-on", 31, 32, 0, 0, "ND", "", 0, 0, false, 'N'},
      {"postmaster", 31, 32, 0, 0, "1000", "POSTMASTER ", 0, 0, false, 'P'},
      {"postmaster without blank", 31, 32, 0, 0, "1000", "POSTMASTER", 0, 0, false, 'S'},
      {"military ZIP Code", 31, 32, 0, 0, "1000", "", 0x80, 0, false, 'M'},
      {"no record, PO Box ZIP", 31, 32, 0, -1, "1000", "", 0, 0x20, false, 'T'},
      {"no record, unique ZIP", 31, 32, 0, -1, "1000", "", 0x40, 0, false, 'U'},
      {"no record, nothing", 31, 32, 0, -1, "1000", "", 0, 0, false, '='},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Q().retcc = c.retcc;
    // A marker, not a level. The last row expects it back, which shows that a result with no
    // record and no ZIP Code flag leaves the field as it was.
    Q().mlevl = '=';
    Slot(0).detail.rec_type_bits = c.kind;
    Slot(0).detail.block = c.block;
    Slot(0).wfull.flags = c.flags;
    Slot(0).detail.flags_d = c.resolvedShared ? 0x02 : 0;
    // The rows share one request, so footnotes set by the shared add-on row have to be cleared
    // before the next.
    std::memset(Q().foot, 0, sizeof Q().foot);
    // The footnote array is indexed by letter, so N is at 13, P at 15 and S at 18.
    if (c.resolvedShared) Q().foot['N' - 'A'] = 'N', Q().foot['P' - 'A'] = 'P', Q().foot['S' - 'A'] = 'S';
    bounded_copy(Q().addon, c.addon, sizeof Q().addon);
    bounded_copy(Q().iadl1, c.line1, sizeof Q().iadl1);
    M().ctlflags = c.ctlflags;
    Q().llclass = c.llclass;
    set_match_level();
    EXPECT_EQ(Q().mlevl, c.level);
  }
}

TEST_F(ResultSteps, UnmatchedUniqueZipKeepsTheInputLines) {
  const struct {
    const char* lines[3];
    const char* out[3];
  } cases[] = {
      {{"", "150 main st", ""}, {"150 MAIN ST", "", ""}},
      {{"acme inc", "150 main st", ""}, {"ACME INC", "150 MAIN ST", ""}},
      {{"", "suite 5", "150 main st"}, {"150 MAIN ST", "SUITE 5", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    // 0x40 marks the unique ZIP Code and block -1 the missing record; the step needs both to
    // rewrite the lines.
    M().ctlflags = 0x40;
    Slot(0).detail.block = -1;
    bounded_copy(Q().iadl1, c.lines[0], sizeof Q().iadl1);
    bounded_copy(Q().iadl2, c.lines[1], sizeof Q().iadl2);
    bounded_copy(Q().iadl3, c.lines[2], sizeof Q().iadl3);
    keep_unmatched_lines();
    EXPECT_STREQ(Q().dadl1, c.out[0]);
    EXPECT_STREQ(Q().dadl2, c.out[1]);
    EXPECT_STREQ(Q().dadl3, c.out[2]);
    EXPECT_STREQ(engine_records().line->line1, c.out[0]);
  }
}

TEST_F(ResultSteps, MatchedUniqueZipTakesTheInputAddon) {
  M().ctlflags = 0x40;
  // A block of zero or more means a record was found, so the address line stays and the typed
  // add-on goes to the line record.
  Slot(0).detail.block = 7;
  std::strcpy(Q().iaddon, "4321");
  std::strcpy(Q().iadl1, "150 main st");
  std::strcpy(Q().dadl1, "150 MAIN ST");
  keep_unmatched_lines();
  EXPECT_STREQ(engine_records().line->zip4, "4321");
  EXPECT_STREQ(Q().dadl1, "150 MAIN ST");
  M().ctlflags = 0x80;  // a matched military ZIP Code keeps its lines
  // The call above left "4321" here; without clearing it the military case would prove nothing.
  std::strcpy(engine_records().line->zip4, "");
  keep_unmatched_lines();
  EXPECT_STREQ(engine_records().line->zip4, "");
}

// Without the 0x40 flag the answer is 0. With it, offset -1 asks for re-coding at once; otherwise
// the add-on must be listed and differ from the typed one.
TEST_F(ResultSteps, RecodingIsNeededForMadeUpOrOtherListedAddons) {
  const struct {
    std::uint8_t ctlflags;
    std::int16_t offset;
    bool listed;
    // Compared as four digits with leading zeros, so 12 equals the typed "0012" and needs no
    // re-coding.
    std::uint16_t addon;
    const char* iaddon;
    int needed;
  } cases[] = {
      {0x00, -1, true, 1234, "9999", 0}, {0x40, -1, false, 1234, "", 1}, {0x40, 3, false, 1234, "9999", 0},
      {0x40, 3, true, 1234, "9999", 1},  {0x40, 3, true, 1234, "1234", 0}, {0x40, 3, true, 12, "0012", 0},
  };
  for (const auto& c : cases) {
    M().ctlflags = c.ctlflags;
    Slot(0).detail.offset = c.offset;
    Slot(0).detail.addon_high = c.addon;
    // Assigned in both cases, so the listed mark of one row does not carry over to the next.
    Q().pflags[PFLAG_UNITFMT] = c.listed ? PFLAG_XREF_LISTED : 0;
    bounded_copy(Q().iaddon, c.iaddon, sizeof Q().iaddon);
    EXPECT_EQ(xref_recode_needed(&M(), &Q()), c.needed) << static_cast<int>(c.ctlflags) << " " << c.offset;
  }
}

}  // namespace
}  // namespace zemmitt
