// The alternative-parse retries, each run after a scan over a written
// address file on the input it repairs, and the driver's order, undo and
// second high-rise pass.
#include "app/alternative_parses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/address_file.h"
#include "app/config.h"
#include "app/engine_state.h"
#include "app/keys.h"
#include "app/match_trace.h"
#include "app/record_scan.h"
#include "app/utilities/strutil.h"
#include "app/xref_file.h"
#include "app/zip5_file.h"
#include "engine_test_data.h"

namespace zemmitt::alternative_parses_cases {

using enginetest::kFinance;
using testkit::AmsAddressRecord;

// Builds a street record under the sample finance number. The name key comes from the engine's own
// name_key, so it agrees with the key Renew derives for a parsed name. The add-on also serves as
// the record's identity in the expectations: 1300 means MAIN, 1500 means ELM.
AmsAddressRecord AltStreet(const char* name, const char* low, const char* high, std::uint16_t addon,
                           const char* suffix) {
  AmsAddressRecord r;
  r.finance = kFinance;
  std::uint8_t key[4];
  name_key(name, key);
  std::copy(key, key + 4, r.streetKey.begin());
  r.zip = "62701";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryParity = 3;
  r.streetName = name;
  r.suffix2 = suffix;
  r.addonHigh = addon;
  r.carrierRoute = "C001";
  r.county = "167";
  r.lastLine = "C00001";
  return r;
}

// A building is a street record whose low and high number are equal. An empty secLow makes the
// record for the building itself, with secondary parity 0; a unit range such as APT 1 to 9 gets
// parity 3.
AmsAddressRecord AltHighRise(const char* name, const char* number, std::uint16_t addon, const char* unit,
                             const char* secLow, const char* secHigh) {
  AmsAddressRecord r = AltStreet(name, number, number, addon, "ST");
  r.typeBits = REC_HIGH_RISE;
  r.unit = unit;
  r.secondaryLow = secLow;
  r.secondaryHigh = secHigh;
  r.secondaryParity = secLow[0] != '\0' ? 3 : 0;
  r.groupToggle = true;  // the building's records are read as one range
  return r;
}

// The written set: one street or building per retry.
std::vector<AmsAddressRecord> AltRecords() {
  // PLAZA carries the same add-on, 1700, as the BIRCH building record below, and the alias cases
  // expect 1 PLAZA to end at 500 BIRCH ST. The suffix is cleared because AltHighRise sets ST on
  // each record it builds.
  AmsAddressRecord plaza = AltHighRise("PLAZA", "1", 1700, "", "", "");
  plaza.suffix2.clear();
  plaza.flagsD = 0x02;  // an alternate address of the BIRCH ST building
  return {
      AltStreet("5", "100", "198", 1100, "AVE"),
      AltStreet("1/2", "10", "20", 1200, "ST"),
      AltStreet("MAIN", "100", "198", 1300, "ST"),
      AltStreet("CALLE SOL", "100", "198", 1400, ""),
      AltStreet("ELM", "100", "198", 1500, ""),
      AltHighRise("OAK", "300", 1600, "", "", ""),
      AltHighRise("OAK", "300", 1601, "APT", "1", "9"),
      plaza,
      AltHighRise("BIRCH", "500", 1700, "", "", ""),
      AltHighRise("BIRCH", "500", 1701, "APT", "1", "9"),
      AltStreet("CEDAR CT", "100", "198", 1800, ""),
  };
}

// Parsed parts for Input. An empty string stands for an absent part; Input also joins the parts
// into the address line.
struct AltInput {
  const char* ppnum;
  const char* ppnam;
  const char* psuf2;
};

// Fixture that writes the records above to real files and opens them directly, without the
// engine's open call. A test fills the parse with Input, runs Scan, and then hands the same parse
// and context to the driver, which works on what the scan left there.
class AlternativeParses : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.addresses = AltRecords();
    // The records go to the file in search-key order. The sort is stable, so records with equal
    // keys keep the order they have in AltRecords.
    std::stable_sort(set.addresses.begin(), set.addresses.end(), [](const AmsAddressRecord& a, const AmsAddressRecord& b) {
      return testkit::AmsAddressSearchKey(a) < testkit::AmsAddressSearchKey(b);
    });
    testkit::AmsXrefStream stream;
    // Each record gives one entry whose low and high add-on are the same. The add-on 1700
    // therefore appears twice, once for PLAZA and once for BIRCH.
    for (const AmsAddressRecord& r : set.addresses) stream.entries.push_back({0, r.addonHigh, r.addonHigh});
    std::sort(stream.entries.begin(), stream.entries.end(),
              [](const testkit::AmsXrefEntry& a, const testkit::AmsXrefEntry& b) { return a.low < b.low; });
    set.xref = {{enginetest::kZip, stream}};
    testkit::AmsAddressFileStats stats;
    // The writer returns pairs of setting name and folder. They must be in the configuration
    // before the 'O' calls below open the files.
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set, &stats)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    ASSERT_EQ(stats.blocks, 1);  // the stream names block 0 for every add-on
    ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(xref_file_op('O', nullptr, nullptr, nullptr, nullptr), 0);
    // Marks the engine as open by hand, since the files were opened one by one; TearDown sets the
    // count back to 0.
    engine_state().open_count = 1;
    // Takes any abort request still pending from an earlier test in this process, so that it can't
    // reach the scans here.
    while (engine_take_abort()) {
    }
  }
  void TearDown() override {
    engine_state().open_count = 0;
    xref_file_op('C', nullptr, nullptr, nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
    address_file_op('C', nullptr, nullptr);
  }
  // Clears the parse and the context completely, then fills in one finance number, one ZIP Code
  // and one city key. Fields a test wants to add must be written after this call and followed by
  // Renew, because the clearing would wipe them.
  void Input(const AltInput& in) {
    PARSED_ADDR& p = *parsed_;
    std::memset(&p, 0, sizeof p);
    bounded_copy(p.ppnum, in.ppnum, sizeof p.ppnum);
    bounded_copy(p.ppnam, in.ppnam, sizeof p.ppnam);
    bounded_copy(p.psuf2, in.psuf2, sizeof p.psuf2);
    bounded_copy(p.zip, "62701", sizeof p.zip);
    bounded_copy(p.state, "IL", sizeof p.state);
    // Blanks go in only beside parts that are present: "150", "CEDAR", "CT" gives "150 CEDAR CT",
    // and an empty number with "150 MAIN", "ST" gives "150 MAIN ST" without a leading blank.
    const std::string line = std::string(in.ppnum) + (in.ppnum[0] != '\0' ? " " : "") + in.ppnam +
                             (in.psuf2[0] != '\0' ? " " : "") + in.psuf2;
    bounded_copy(p.adl1, line.c_str(), sizeof p.adl1);
    p.addon = -1;
    // Six digits pack into three BCD bytes. The context's one-entry finance list below gets the
    // same number, so parse and context agree.
    pack_bcd(p.finance, 3, "171234", 6);
    MATCH_CTX& k = *ctx_;
    std::memset(&k, 0, sizeof k);
    k.slots = slots_.get();
    k.stack = stack_.get();
    pack_bcd(k.finlist[0], 3, "171234", 6);
    k.nfinance = 1;
    bounded_copy(k.zip, "62701", sizeof k.zip);
    bounded_copy(k.ziplist[0], "62701", sizeof k.ziplist[0]);
    k.zipcount = 1;
    bounded_copy(k.citykey, "C00001", sizeof k.citykey);
    bounded_copy(k.vstate, "IL", sizeof k.vstate);
    k.zipscope = 'Y';
    Renew();
  }
  // The keys and presence bits as the standardization pass leaves them.
  void Renew() {
    // Run this after each change to the parse text and before the scan. The keys and bits are
    // copies derived from the text and don't follow it by themselves.
    PARSED_ADDR& p = *parsed_;
    name_key(p.ppnam, p.namekey);
    number_key(p.ppnum, p.numkey);
    // For example, 300 OAK with "APT 5" in the secondary line gives 0x80 + 0x40 + 0x01 = 0xC1; the
    // unit bit 0x20 stays clear until psnum is filled.
    p.have = static_cast<std::uint8_t>((p.ppnum[0] != '\0' ? 0x80 : 0) | (p.ppnam[0] != '\0' ? 0x40 : 0) |
                                       (p.psnum[0] != '\0' ? 0x20 : 0) | (p.secline[0] != '\0' ? 0x01 : 0));
  }
  int Scan() {
    scan_address_records(parsed_.get(), ctx_.get());
    return ctx_->retcc;
  }
  // Joins seven fields with bars, so a single comparison shows both what a retry moved and what it
  // should have left alone. Empty fields keep their bars.
  std::string Street() const {
    const PARSED_ADDR& p = *parsed_;
    return std::string(p.ppnum) + "|" + p.ppre1 + "|" + p.ppnam + "|" + p.psuf1 + "|" + p.psuf2 + "|" + p.punit +
           "|" + p.psnum;
  }

  testkit::TempDir dir_;
  std::unique_ptr<PARSED_ADDR> parsed_ = std::make_unique<PARSED_ADDR>();
  std::unique_ptr<MATCH_CTX> ctx_ = std::make_unique<MATCH_CTX>();
  // The context holds plain pointers to this array and the next one, so both have to live as long
  // as the context is in use.
  std::unique_ptr<CANDIDATE_REC[]> slots_ = std::make_unique<CANDIDATE_REC[]>(CANDIDATE_SLOTS);
  std::unique_ptr<STACK_ENTRY[]> stack_ = std::make_unique<STACK_ENTRY[]>(RESPONSE_STACK_SIZE);
};

namespace {

struct AltCase {
  const char* name;
  // Number of the single retry to ask the driver for. Other tests pass -1 converted to unsigned,
  // which asks for all of them.
  std::uint32_t position;
  AltInput input;
  std::function<void(PARSED_ADDR&, MATCH_CTX&)> tweak;  // before the first scan
  int before;       // result of the first scan
  int success;      // what the driver answers
  int after;        // result state afterwards
  const char* street;  // ppnum|ppre1|ppnam|psuf1|psuf2|punit|psnum afterwards
  int addon;           // add-on of the chosen record afterwards, -1 unchecked
};

// Rows with success 0 check that a retry which doesn't apply gives back the input: "5 AB" has no
// ordinal ending, so the name and result 21 stay. A successful row shows the parts moved: number
// "12 1/2" with name "ST" becomes number 12, name 1/2 and suffix ST.
TEST_F(AlternativeParses, EachRetryRepairsTheInputItIsMadeFor) {
  const AltCase cases[] = {
      {"ordinal ending", 8, {"150", "5 TH", "AVE"}, nullptr, 21, 1, 31, "150||5||AVE||", 1100},
      {"no ordinal ending", 8, {"150", "5 AB", "AVE"}, nullptr, 21, 0, 21, "150||5 AB||AVE||", -1},
      {"fraction and suffix", 7, {"12 1/2", "ST", ""}, nullptr, 21, 1, 31, "12||1/2|ST|||", 1200},
      {"fraction and SAINT", 7, {"12 1/2", "SAINT", ""}, nullptr, 21, 1, 31, "12||1/2|ST|||", 1200},
      {"fraction without a whole number", 7, {"1/2", "ST", ""}, nullptr, 21, 0, 21, "1/2||ST||||", -1},
      {"name over a split suffix", 6, {"150", "CEDAR", "CT"}, nullptr, 21, 1, 31, "150||CEDAR CT||||", 1800},
      {"name over a written-out suffix", 6, {"150", "CEDAR", "CT"},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.adl1, "150 CEDAR COURT", sizeof p.adl1); }, 21, 1, 31,
       "150||CEDAR CT||||", 1800},
      {"number from the first word", 5, {"", "150 MAIN", "ST"}, nullptr, 21, 1, 31, "150||MAIN||ST||", 1300},
      {"number from the pre-directional", 5, {"", "MAIN", "ST"},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.ppre1, "12", sizeof p.ppre1); }, 22, 0, 22,
       "|12|MAIN||ST||", -1},
      {"Puerto Rico number at the end", 4, {"", "CALLE SOL 150", ""},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.state, "PR", sizeof p.state); }, 21, 1, 31,
       "150||CALLE SOL||||", 1400},
      {"Puerto Rico form outside PR", 4, {"", "CALLE SOL 150", ""}, nullptr, 21, 0, 21, "||CALLE SOL 150||||",
       -1},
      {"trailing word as secondary text", 3, {"150", "ELM REAR", ""}, nullptr, 21, 1, 31, "150||ELM||||", 1500},
      {"unit from the secondary line", 2, {"300", "OAK", "ST"},
       [](PARSED_ADDR& p, MATCH_CTX&) { bounded_copy(p.secline, "APT 5", sizeof p.secline); }, 32, 1, 31,
       "300||OAK||ST|APT|5", 1601},
      {"high-rise alias", 1, {"1", "PLAZA", ""},
       [](PARSED_ADDR& p, MATCH_CTX&) {
         // Unit 5 lies in the BIRCH range APT 1 to 9, so the alias has to end on record 1701 and
         // not on the building record 1700.
         bounded_copy(p.punit, "APT", sizeof p.punit);
         bounded_copy(p.psnum, "5", sizeof p.psnum);
       },
       32, 1, 31, "500||BIRCH||ST|APT|5", 1701},
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input(c.input);
    if (c.tweak) c.tweak(*parsed_, *ctx_);
    // The tweak wrote into the parse after Input had derived the keys and bits, so they are
    // derived again. In the alias row this is what sets 0x20 for unit 5.
    Renew();
    // The retry starts from a scan's result, so this scan has to come first; its code also proves
    // that the input really needs the repair.
    EXPECT_EQ(Scan(), c.before);
    EXPECT_EQ(try_alternative_parses(c.position, parsed_.get(), ctx_.get()), c.success);
    EXPECT_EQ(ctx_->retcc, c.after);
    EXPECT_EQ(Street(), c.street);
    // After a success the chosen record is in slot 0. Rows without one carry -1 and skip the
    // check.
    if (c.addon >= 0) {
      EXPECT_EQ(slots_[0].detail.addon_high, c.addon);
    }
  }
}

// The retry splits "ELM REAR" into the name ELM and the text REAR. ELM's record answers without a
// firm, so REAR must end in the leftover field and not stay in the secondary line.
TEST_F(AlternativeParses, SecondaryTextKeptInTheLeftoverWhenTheAnswerIsNoFirm) {
  Input({"150", "ELM REAR", ""});
  Scan();
  ASSERT_EQ(try_alternative_parses(3, parsed_.get(), ctx_.get()), 1);
  EXPECT_STREQ(parsed_->leftover, "REAR");
  EXPECT_STREQ(parsed_->secline, "");
}

TEST_F(AlternativeParses, UnitTakenFromTheSecondaryLineEmptiesIt) {
  Input({"300", "OAK", "ST"});
  bounded_copy(parsed_->secline, "APT 5", sizeof parsed_->secline);
  bounded_copy(parsed_->adl2, "APT 5", sizeof parsed_->adl2);
  Renew();
  Scan();
  ASSERT_EQ(try_alternative_parses(2, parsed_.get(), ctx_.get()), 1);
  EXPECT_STREQ(parsed_->secline, "");
  EXPECT_STREQ(parsed_->adl2, "");
  // The mask covers the unit bit 0x20 and the secondary-line bit 0x01. The retry itself has to
  // bring both up to date, from 0xC1 before it, as the test doesn't call Renew again.
  EXPECT_EQ(parsed_->have & 0x21, 0x20);
}

TEST_F(AlternativeParses, AllRetriesRunFromTheLastUntilOneSucceeds) {
  Input({"150", "ELM REAR", ""});
  EXPECT_EQ(Scan(), RESULT_NOT_FOUND);
  // The table shows retry 3 repairing this input alone. Asking for all retries must give the same
  // answer, so those that fail on the way may not spoil the parse.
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
  // Comparing the bytes covers the keys and presence bits as well as the text, so a failed retry
  // has to restore everything it touched.
  EXPECT_EQ(std::memcmp(&before, parsed_.get(), sizeof before), 0);
  EXPECT_EQ(ctx_->retcc, RESULT_NOT_FOUND);
  EXPECT_STREQ(parsed_->secline, "");
}

// Two repairs in a row: retry 5 splits "1 PLAZA" into number 1 and name PLAZA, and the alias pass
// then turns that into 500 BIRCH ST. The unit APT 5 is carried through both and selects record
// 1701.
TEST_F(AlternativeParses, HighRiseAliasRunsAgainAfterAnotherRetrySucceeds) {
  Input({"", "1 PLAZA", ""});
  bounded_copy(parsed_->punit, "APT", sizeof parsed_->punit);
  bounded_copy(parsed_->psnum, "5", sizeof parsed_->psnum);
  Renew();
  Scan();
  ASSERT_LE(ctx_->retcc, RESULT_MULTIPLE);
  EXPECT_EQ(try_alternative_parses(5, parsed_.get(), ctx_.get()), 1);
  EXPECT_EQ(ctx_->retcc, RESULT_EXACT);
  EXPECT_EQ(Street(), "500||BIRCH||ST|APT|5");
  EXPECT_EQ(slots_[0].detail.addon_high, 1701);
}

TEST_F(AlternativeParses, MissingParseOrContextIsNoSuccess) {
  EXPECT_EQ(try_alternative_parses(static_cast<std::uint32_t>(-1), nullptr, ctx_.get()), 0);
  EXPECT_EQ(try_alternative_parses(static_cast<std::uint32_t>(-1), parsed_.get(), nullptr), 0);
}

}  // namespace
}  // namespace zemmitt::alternative_parses_cases
