// The engine's direct DPV query on a written data set: confirmed and
// unconfirmed points, the unit-dropped answer, and the cases answered
// without a query.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dpv_point_set_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/secondary/secondary_stage.h"
#include "street/street_stage.h"

namespace {

// Tests whether a delivery point is confirmed at three depths: one answer character, the engine's
// query by ZIP, add-on and numbers, and the secondary stage's pick among candidates. The query and
// the picker run on the fixture's engine and its point set, so their expected values depend on
// that set. The picker rows reuse primary "123" at 15201, whose add-ons 1 and 4 are also queried
// directly.
constexpr std::int32_t kApartment = 0x80 | 8;

class DpvConfirmationTest : public tarnwicktest::DpvPointSetFixture {};

TEST_F(DpvConfirmationTest, WrittenPointsAreConfirmedAndOthersNot) {
  // Stops here if the set is not loaded, because rows expecting false could pass with no data
  // behind them.
  ASSERT_TRUE(kept_->Loaded());
  struct Case {
    std::int32_t addOn;
    const char* primary;
    const char* secondary;
    std::int32_t designator;
    bool confirmed;
  };
  const Case cases[] = {
      {1, "123", "", 0, true},            // 'Y'
      {1, "124", "", 0, false},           // 'N'
      {3, "9", "1B", kApartment, true},   // 'Y' with its unit
      {3, "9", "2B", kApartment, false},  // no unit, and no point without one
      {5, "12", "4", kApartment, true},   // 'S': the point holds without the unit
      {5, "13", "4", kApartment, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine_.DpvConfirms(15201, c.addOn, c.primary, c.secondary, c.designator), c.confirmed)
        << c.addOn << " " << c.primary << " " << c.secondary;
  }
}

// Each refused call changes one thing in the confirmed query 15201, 1, "123": add-ons 0 and 10000
// lie just outside 1 to 9999, and 100000 has six digits. The last call succeeds once both switches
// are back, so the switches caused the refusals.
TEST_F(DpvConfirmationTest, NoQueryIsMadeOutsideTheNumbersOrWithoutDpv) {
  EXPECT_FALSE(engine_.DpvConfirms(15201, 0, "123", "", 0));
  EXPECT_FALSE(engine_.DpvConfirms(15201, 10000, "123", "", 0));
  EXPECT_FALSE(engine_.DpvConfirms(100000, 1, "123", "", 0));
  engine_.lookupContext.dpvTablesReady = 0;
  EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  engine_.lookupContext.dpvTablesReady = 1;
  lookupOptions.Set(Option::kDpv, 0);
  EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  lookupOptions.Set(Option::kDpv, 1);
  EXPECT_TRUE(engine_.DpvConfirms(15201, 1, "123", "", 0));
}

TEST(DpvAnswerTest, DefaultAndUnitDroppedAnswersConfirm) {
  const std::pair<char, bool> answers[] = {{'Y', true}, {'D', true}, {'S', true},
                                           {'N', false}, {' ', false}, {'R', false}};
  for (const auto& [indicator, confirms] : answers) EXPECT_EQ(DpvAnswerConfirms(indicator), confirms) << indicator;
}

// A candidate of the given add-on (four packed digits).
StreetCandidate DpvCandidate(std::uint16_t addOn, std::uint8_t convert = 0) {
  StreetCandidate c;
  // Packed digits equal the plain number below 10, so a row can expect 2 for 0x0002.
  c.addOnCode = addOn;
  c.translateText = convert;
  c.remainderText = "7";
  return c;
}

TEST_F(DpvConfirmationTest, TheDpvPickerChoosesTheOneConfirmedCandidate) {
  struct Row {
    const char* name;
    std::vector<StreetCandidate> candidates;
    std::uint32_t addOn;
    std::uint8_t ambiguous;
  };
  // Add-on 0 comes back both for a tie and for no match; only the ambiguous mark tells them apart.
  const Row rows[] = {
      {"one confirmed", {DpvCandidate(0x0004), DpvCandidate(0x0001)}, 1, 0},
      {"two confirmed: ambiguous", {DpvCandidate(0x0001), DpvCandidate(0x0002)}, 0, 1},
      {"two confirmed, the second to be converted: the second", {DpvCandidate(0x0001), DpvCandidate(0x0002, 1)}, 2,
       0},
      {"none confirmed", {DpvCandidate(0x0004), DpvCandidate(0x0006)}, 0, 0},
      {"a single candidate is not asked about", {DpvCandidate(0x0001)}, 0, 0},
  };
  for (const Row& row : rows) {
    StreetCandidate out;
    const StreetRecordDetail d = engine_.Secondary().PickDpvConfirmed(
        15201, static_cast<std::int32_t>(row.candidates.size()), row.candidates, out, "123");
    EXPECT_EQ(d.addOn, row.addOn) << row.name;
    EXPECT_EQ(d.ambiguous, row.ambiguous) << row.name;
  }
  StreetCandidate out;
  const std::vector<StreetCandidate> converted{DpvCandidate(0x0001), DpvCandidate(0x0002, 1)};
  // Both candidates carry "7", so this shows that the remainder reaches the reading, not whose it
  // is.
  EXPECT_EQ(engine_.Secondary().PickDpvConfirmed(15201, 2, converted, out, "123").reading.spareText, "7");
}

}  // namespace
