// The alternative-parse retries, each run after a scan over a written
// address file on the input it repairs, and the driver's order, undo and
// second high-rise pass.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "scan/alternative_parses.h"
#include "scan/record_scan.h"
#include "support/strutil.h"
#include "written_scan_fixture.h"

namespace zemmitt::alternative_parses_cases {

using testkit::AmsAddressRecord;

// The written set: one street or building per retry.
std::vector<AmsAddressRecord> AltRecords() {
  AmsAddressRecord plaza = written_scan::WrittenHighRise("PLAZA", "1", 1700, "", "", "");
  // Without a suffix on the record, the plain input "PLAZA" can fit it, as the alias cases need.
  plaza.suffix2.clear();
  plaza.flagsD = 0x02;  // an alternate address of the BIRCH ST building
  // OAK and BIRCH each have a record without a unit range and one for APT 1 to 9 whose add-on is
  // one higher. The add-on of the chosen record therefore tells a building match (1600) from a
  // unit match (1601). PLAZA shares 1700 with BIRCH, which ties the alias to its building.
  return {
      written_scan::WrittenStreet("5", "100", "198", 1100, "AVE"),
      written_scan::WrittenStreet("1/2", "10", "20", 1200, "ST"),
      written_scan::WrittenStreet("MAIN", "100", "198", 1300, "ST"),
      written_scan::WrittenStreet("CALLE SOL", "100", "198", 1400, ""),
      written_scan::WrittenStreet("ELM", "100", "198", 1500, ""),
      written_scan::WrittenHighRise("OAK", "300", 1600, "", "", ""),
      written_scan::WrittenHighRise("OAK", "300", 1601, "APT", "1", "9"),
      plaza,
      written_scan::WrittenHighRise("BIRCH", "500", 1700, "", "", ""),
      written_scan::WrittenHighRise("BIRCH", "500", 1701, "APT", "1", "9"),
      written_scan::WrittenStreet("CEDAR CT", "100", "198", 1800, ""),
  };
}

struct AltInput {
  const char* ppnum;
  const char* ppnam;
  const char* psuf2;
};

class AlternativeParses : public written_scan::WrittenScanFixture {
 protected:
  std::vector<AmsAddressRecord> Records() const override { return AltRecords(); }
  // Hides the fixture's three-argument form, so the call has to be qualified to reach it.
  void Input(const AltInput& in) { WrittenScanFixture::Input(in.ppnum, in.ppnam, in.psuf2); }
  // Joins seven parsed fields so that one comparison catches a word that landed in the wrong
  // field. Empty fields leave bars side by side, as in "150||5||AVE||".
  std::string Street() const {
    const PARSED_ADDR& p = *parsed_;
    return std::string(p.ppnum) + "|" + p.ppre1 + "|" + p.ppnam + "|" + p.psuf1 + "|" + p.psuf2 + "|" + p.punit + "|" +
           p.psnum;
  }
};

namespace {

struct AltCase {
  const char* name;
  // Picks a single retry by its place in the driver's list, which keeps the others from repairing
  // the input first.
  std::uint32_t position;
  AltInput input;
  // Fills fields that AltInput doesn't carry, such as the state or the secondary line.
  std::function<void(PARSED_ADDR&, MATCH_CTX&)> tweak;  // before the first scan
  // 21 equals RESULT_NOT_FOUND and 31 equals RESULT_EXACT, as the "ELM REAR" input shows here and
  // in the tests below.
  int before;                                           // result of the first scan
  int success;                                          // what the driver answers
  int after;                                            // result state afterwards
  const char* street;                                   // ppnum|ppre1|ppnam|psuf1|psuf2|punit|psnum afterwards
  int addon;                                            // add-on of the chosen record afterwards, -1 unchecked
};

TEST_F(AlternativeParses, EachRetryRepairsTheInputItIsMadeFor) {
  // Successes are paired with near misses that show a retry's condition. "CALLE SOL 150" is
  // repaired with state PR and left alone without it; "12 1/2" with the name ST splits into number
  // 12 and street 1/2 ST, while "1/2" alone has no number to split off. A refused retry must give
  // back both the first result and the first parse.
  const AltCase cases[] = {
      {"ordinal ending", 8, {"150", "5 TH", "AVE"}, nullptr, 21, 1, 31, "150||5||AVE||", 1100},
      {"no ordinal ending", 8, {"150", "5 AB", "AVE"}, nullptr, 21, 0, 21, "150||5 AB||AVE||", -1},
      {"fraction and suffix", 7, {"12 1/2", "ST", ""}, nullptr, 21, 1, 31, "12||1/2|ST|||", 1200},
      {"fraction and SAINT", 7, {"12 1/2", "SAINT", ""}, nullptr, 21, 1, 31, "12||1/2|ST|||", 1200},
      {"fraction without a whole number", 7, {"1/2", "ST", ""}, nullptr, 21, 0, 21, "1/2||ST||||", -1},
      {"name over a split suffix", 6, {"150", "CEDAR", "CT"}, nullptr, 21, 1, 31, "150||CEDAR CT||||", 1800},
      {"name over a written-out suffix",
       6,
       {"150", "CEDAR", "CT"},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.adl1, "150 CEDAR COURT", sizeof p.adl1); },
       21,
       1,
       31,
       "150||CEDAR CT||||",
       1800},
      {"number from the first word", 5, {"", "150 MAIN", "ST"}, nullptr, 21, 1, 31, "150||MAIN||ST||", 1300},
      {"number from the pre-directional",
       5,
       {"", "MAIN", "ST"},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.ppre1, "12", sizeof p.ppre1); },
       22,
       0,
       22,
       "|12|MAIN||ST||",
       -1},
      {"Puerto Rico number at the end",
       4,
       {"", "CALLE SOL 150", ""},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.state, "PR", sizeof p.state); },
       21,
       1,
       31,
       "150||CALLE SOL||||",
       1400},
      {"Puerto Rico form outside PR", 4, {"", "CALLE SOL 150", ""}, nullptr, 21, 0, 21, "||CALLE SOL 150||||", -1},
      {"trailing word as secondary text", 3, {"150", "ELM REAR", ""}, nullptr, 21, 1, 31, "150||ELM||||", 1500},
      {"unit from the secondary line",
       2,
       {"300", "OAK", "ST"},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.secline, "APT 5", sizeof p.secline); },
       32,
       1,
       31,
       "300||OAK||ST|APT|5",
       1601},
      {"high-rise alias",
       1,
       {"1", "PLAZA", ""},
       [](PARSED_ADDR& p, MATCH_CTX&) {
         // The unit is what leads past the building record: 1 PLAZA is replaced by 500 BIRCH ST,
         // and APT 5, inside 1 to 9, then selects add-on 1701 rather than 1700.
         bounded_copy(p.punit, "APT", sizeof p.punit);
         bounded_copy(p.psnum, "5", sizeof p.psnum);
       },
       32,
       1,
       31,
       "500||BIRCH||ST|APT|5",
       1701},
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input(c.input);
    // The change has to come before Renew and Scan, or the first scan would work on the fields as
    // Input left them.
    if (c.tweak) c.tweak(*parsed_, *ctx_);
    Renew();
    // The driver starts from the result this scan leaves in the context, so the scan can't be
    // skipped even where its answer is plain.
    EXPECT_EQ(Scan(), c.before);
    EXPECT_EQ(try_alternative_parses(c.position, parsed_.get(), ctx_.get()), c.success);
    EXPECT_EQ(ctx_->retcc, c.after);
    EXPECT_EQ(Street(), c.street);
    // Rows with -1 end without a repaired match, so the first slot has no expected record to
    // compare.
    if (c.addon >= 0) {
      EXPECT_EQ(slots_[0].detail.addon_high, c.addon);
    }
  }
}

TEST_F(AlternativeParses, SecondaryTextKeptInTheLeftoverWhenTheAnswerIsNoFirm) {
  Input({"150", "ELM REAR", ""});
  Scan();
  ASSERT_EQ(try_alternative_parses(3, parsed_.get(), ctx_.get()), 1);
  // REAR is cut from the street name and must not be lost: it ends up in the leftover, while the
  // secondary line stays empty.
  EXPECT_STREQ(parsed_->leftover, "REAR");
  EXPECT_STREQ(parsed_->secline, "");
}

TEST_F(AlternativeParses, UnitTakenFromTheSecondaryLineEmptiesIt) {
  Input({"300", "OAK", "ST"});
  bounded_copy(parsed_->secline, "APT 5", sizeof parsed_->secline);
  // The same text stands in the parsed secondary line and in the second address line. Both must be
  // emptied once the unit is taken, or APT 5 would be present twice.
  bounded_copy(parsed_->adl2, "APT 5", sizeof parsed_->adl2);
  Renew();
  Scan();
  ASSERT_EQ(try_alternative_parses(2, parsed_.get(), ctx_.get()), 1);
  EXPECT_STREQ(parsed_->secline, "");
  EXPECT_STREQ(parsed_->adl2, "");
  // Checks two bits at once and ignores the rest: 0x20 must be set and 0x01 must be clear.
  EXPECT_EQ(parsed_->have & 0x21, 0x20);
}

TEST_F(AlternativeParses, AllRetriesRunFromTheLastUntilOneSucceeds) {
  Input({"150", "ELM REAR", ""});
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  // The all-ones position asks for the whole list instead of one entry. The retries run from the
  // last down, so those placed after the trailing-word retry at 3 come first and must undo
  // themselves before it can work on "ELM REAR".
  EXPECT_EQ(try_alternative_parses(static_cast<std::uint32_t>(-1), parsed_.get(), ctx_.get()), 1);
  EXPECT_EQ(ctx_->retcc, RESULT_EXACT);
  EXPECT_STREQ(parsed_->ppnam, "ELM");
}

TEST_F(AlternativeParses, FailedRetriesLeaveTheParseAndScanItAgain) {
  Input({"150", "NOWHERE LANE X", ""});
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  const PARSED_ADDR before = *parsed_;
  ctx_->nread = 0;
  EXPECT_EQ(try_alternative_parses(static_cast<std::uint32_t>(-1), parsed_.get(), ctx_.get()), 0);
  // Compares the bytes of the whole structure, including those behind string terminators, so a
  // retry that restores just the visible text would fail here.
  EXPECT_EQ(std::memcmp(&before, parsed_.get(), sizeof before), 0);
  // After the undo the context must again describe the original input, not the last attempt.
  EXPECT_EQ(ctx_->retcc, RESULT_NOT_FOUND);
  EXPECT_STREQ(parsed_->secline, "");
}

TEST_F(AlternativeParses, HighRiseAliasRunsAgainAfterAnotherRetrySucceeds) {
  // Two repairs are needed: the number 1 has to leave the street name before PLAZA can be found
  // and exchanged for its building.
  Input({"", "1 PLAZA", ""});
  bounded_copy(parsed_->punit, "APT", sizeof parsed_->punit);
  bounded_copy(parsed_->psnum, "5", sizeof parsed_->psnum);
  Renew();
  Scan();
  // Guards the premise that the first scan has not already found a usable answer, which would
  // leave nothing to repair.
  ASSERT_LE(ctx_->retcc, RESULT_MULTIPLE);
  // Names the number retry alone, yet the address ends as 500 BIRCH, because the driver follows a
  // success with the high-rise pass.
  EXPECT_EQ(try_alternative_parses(5, parsed_.get(), ctx_.get()), 1);
  EXPECT_EQ(ctx_->retcc, RESULT_EXACT);
  EXPECT_EQ(Street(), "500||BIRCH||ST|APT|5");
  EXPECT_EQ(slots_[0].detail.addon_high, 1701);
}

TEST_F(AlternativeParses, MissingParseOrContextIsNoSuccess) {
  // Passing all ones means that every retry is asked for, so the null check must come before the
  // first of them.
  EXPECT_EQ(try_alternative_parses(static_cast<std::uint32_t>(-1), nullptr, ctx_.get()), 0);
  EXPECT_EQ(try_alternative_parses(static_cast<std::uint32_t>(-1), parsed_.get(), nullptr), 0);
}

}  // namespace
}  // namespace zemmitt::alternative_parses_cases
