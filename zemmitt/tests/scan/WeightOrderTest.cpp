// The last-line score, the weight order and the address tie-break.
#include "scan/weight_order.h"

#include <gtest/gtest.h>

#include "scan_test_support.h"

namespace zemmitt::weight_order_cases {
namespace {

using scan_test::bind_scan;
using scan_test::ScanFixtureData;
using scan_test::street_record;

// The int parameters let rows use plain numbers and flag constants; the casts narrow them to the
// field widths. llscore is signed and 8 bits wide, so the 100 used in the table still fits.
WEIGHT_REC Weight(int weight, int penalty, int flags = 0, int notes = 0, int llscore = 0) {
  WEIGHT_REC w{};
  w.weight = static_cast<std::uint16_t>(weight);
  w.penalty = static_cast<std::uint16_t>(penalty);
  w.flags = static_cast<std::uint16_t>(flags);
  w.notes = static_cast<std::uint8_t>(notes);
  w.llscore = static_cast<std::int8_t>(llscore);
  return w;
}

// The size of the compare result is not part of what is checked, only which side it favours, so it
// is reduced to 1, 0 or -1.
int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

TEST(CompareWeights, FollowsItsCaseTable) {
  // An order of 1 means that a ranks above b. The first row has the last-line score decide before
  // the weight: 100 against 80 wins although the weights are 50 and 100. The row with penalties 1
  // and 2 gives 90 + 15 = 105 against 90 + 10 = 100.
  const struct {
    WEIGHT_REC a;
    WEIGHT_REC b;
    int flag;
    int order;
  } cases[] = {
      {Weight(50, 9, 0, 0, 100), Weight(100, 0, 0, 0, 80), 0, 1},
      // In-ZIP bonus: 80 + (4 - 1) x 5 = 95 beats 90.
      {Weight(80, 1), Weight(90, 0, WFLAG_OTHER_ZIP), 0, 1},
      // A penalty of 6 makes the bonus negative: 70.
      {Weight(80, 6), Weight(90, 0, WFLAG_OTHER_ZIP), 0, -1},
      {Weight(90, 0, 0x0080), Weight(90, 0, 0), 0, -1},
      {Weight(90, 1), Weight(90, 2), 0, 1},
      // The sign-extended 0x80 note counts 25 bits more.
      {Weight(90, 0, 0, 0x80), Weight(90, 0, 0, 0x0F), 1, -1},
      // With flag 0 the add-on, copied and unit notes do not count.
      {Weight(90, 0, 0, 0x0E), Weight(90, 0, 0, 0), 0, 0},
      {Weight(90, 0, 0, 0x0E), Weight(90, 0, 0, 0), 1, -1},
      {Weight(90, 0), Weight(90, 0), 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(compare_weights(&c.a, &c.b, c.flag)), c.order)
        << c.a.weight << "/" << c.a.penalty << " against " << c.b.weight << "/" << c.b.penalty;
  }
}

class LastLineScore : public ::testing::Test {
 protected:
  void SetUp() override {
    bind_scan(data_);
    // The record starts in ZIP Code 12345 with finance 1 2 3, equal to the input and the context,
    // so each test begins with full agreement and takes parts of it away.
    rec_.detail = street_record(1);
  }
  int Score() { return last_line_score(&rec_, &data_.parsed, &data_.match); }
  ScanFixtureData data_;
  CANDIDATE_REC rec_{};
};

TEST_F(LastLineScore, ScoresTheZipCodeAndFinanceOfTheCity) {
  MATCH_CTX& m = data_.match;
  // With a second ZIP Code in the city's list, the steps go down one by one: the input's own ZIP
  // Code scores 100, another one in the list 80, one outside the list with matching finance 20,
  // and nothing in common 0. The changes add up, so the order of the steps matters.
  bounded_copy(m.ziplist[1], "12346", sizeof m.ziplist[1]);
  m.zipcount = 2;
  EXPECT_EQ(Score(), 100);
  bounded_copy(rec_.detail.zip_code, "12346", sizeof rec_.detail.zip_code);
  EXPECT_EQ(Score(), 80);
  bounded_copy(rec_.detail.zip_code, "99999", sizeof rec_.detail.zip_code);
  EXPECT_EQ(Score(), 20);
  rec_.detail.key[0] = 9;
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(m.zipcount, 2);
}

TEST_F(LastLineScore, InputZipOutsideCityAndFinanceScoresZeroWithoutExactStreet) {
  MATCH_CTX& m = data_.match;
  m.llmatch = 0x01;
  // An empty list makes the range from lowzip to highzip matter. The record's 12345 lies outside
  // it and finance 9 does not match, so only the street can still earn points: AVE gives 0, the
  // input's ST gives 60. Moving the record to 22221, the low end, gives 100.
  m.zipcount = 0;
  bounded_copy(m.lowzip, "22221", sizeof m.lowzip);
  bounded_copy(m.highzip, "22229", sizeof m.highzip);
  bounded_copy(rec_.detail.suffix2, "AVE", sizeof rec_.detail.suffix2);
  rec_.detail.key[0] = 9;
  EXPECT_EQ(Score(), 0);
  bounded_copy(rec_.detail.suffix2, "ST", sizeof rec_.detail.suffix2);
  EXPECT_EQ(Score(), 60);
  bounded_copy(rec_.detail.zip_code, "22221", sizeof rec_.detail.zip_code);
  EXPECT_EQ(Score(), 100);
  // Scoring must not leave the count changed, because the same context serves the next record.
  EXPECT_EQ(m.zipcount, 0);
}

class AddressTie : public ::testing::Test {
 protected:
  void SetUp() override {
    bind_scan(data_);
    rec_.detail = street_record(1);
    slot_.detail = street_record(2);
  }
  // 1 ranks rec_ above slot_, -1 the other way round, and 0 leaves the tie open. The two records
  // start out alike except for their block.
  int Tie() { return break_address_tie(&data_.parsed, &rec_, &slot_); }
  ScanFixtureData data_;
  CANDIDATE_REC rec_{};
  CANDIDATE_REC slot_{};
};

TEST_F(AddressTie, SingleNumberRanksAboveRange) {
  // An empty low number with 150 as the high one makes slot_ a single number against the range
  // 100-198.
  slot_.detail.prim_low[0] = '\0';
  bounded_copy(slot_.detail.prim_high, "150", sizeof slot_.detail.prim_high);
  EXPECT_EQ(Tie(), -1);
  // Swapping the records must turn the sign around, so the outcome does not depend on which one is
  // the new candidate.
  std::swap(rec_, slot_);
  EXPECT_EQ(Tie(), 1);
}

TEST_F(AddressTie, LowerAddonRanksHigherAndMarksBoth) {
  rec_.detail.addon_low = 1100;
  EXPECT_EQ(Tie(), 1);
  EXPECT_EQ(rec_.evalflags & EVAL_ORDERED_BY_ADDON, EVAL_ORDERED_BY_ADDON);
  EXPECT_EQ(slot_.evalflags & EVAL_ORDERED_BY_ADDON, EVAL_ORDERED_BY_ADDON);
  // This assignment also drops the ordering flag set by the call before. The add-on 1100 is still
  // below 1200, so it is the new flag that keeps the add-on from deciding.
  rec_.evalflags = EVAL_HIGH_RISE_SECONDARY_MISSED;
  EXPECT_EQ(Tie(), 0);
}

TEST_F(AddressTie, UndecidedCases) {
  bounded_copy(rec_.detail.carr_rt, "C002", sizeof rec_.detail.carr_rt);
  EXPECT_EQ(Tie(), 0);
  // The record is built anew between cases, so that each 0 has a single cause.
  rec_.detail = street_record(1);
  rec_.detail.rec_type_bits = REC_PO_BOX;
  EXPECT_EQ(Tie(), 0);
  rec_.detail = street_record(1);
  data_.parsed.ppnum[0] = '\0';
  // An add-on of 1 against 1200 would decide if a house number were present; with ppnum empty it
  // does not count.
  rec_.detail.addon_low = 1;
  EXPECT_EQ(Tie(), 0);
}

TEST_F(AddressTie, HighRiseUnitMatchingTheInputRanks) {
  // Only slot_ is a high-rise record. The input's unit picks the winner: STE is the unit of rec_,
  // APT that of slot_, and RM matches neither, so the tie stays open.
  slot_.detail.rec_type_bits = REC_HIGH_RISE;
  bounded_copy(slot_.detail.unit, "APT", sizeof slot_.detail.unit);
  bounded_copy(rec_.detail.unit, "STE", sizeof rec_.detail.unit);
  bounded_copy(data_.parsed.punit, "STE", sizeof data_.parsed.punit);
  EXPECT_EQ(Tie(), 1);
  bounded_copy(data_.parsed.punit, "APT", sizeof data_.parsed.punit);
  EXPECT_EQ(Tie(), -1);
  bounded_copy(data_.parsed.punit, "RM", sizeof data_.parsed.punit);
  EXPECT_EQ(Tie(), 0);
}

}  // namespace
}  // namespace zemmitt::weight_order_cases
