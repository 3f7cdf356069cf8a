// The engine's direct DPV query on a written data set: confirmed and
// unconfirmed points, the unit-dropped answer, and the cases answered
// without a query.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addons/dpv/acquisition.h"
#include "dpv_table_set.h"
#include "engine/lookup_options.h"
#include "engine/zip5.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

// The 0x80 bit marks a code from the unit designators; level words carry 0x40 instead.
constexpr std::int32_t kApartment = 0x80 | 8;

// Builds a small DPV data set in a temporary folder and an engine ready to query it. The guard is
// declared first and so destroyed last, after everything that depends on the DPV state; the folder
// precedes the working directory that points into it.
class DpvConfirmationTest : public ::testing::Test {
 protected:
  DpvConfirmationTest() : cwd_(dir_.path()) {
    tarnwicktest::SetDpvTableOptions(false, false);
    // Option 34 must be on, or the engine answers false without a query.
    lookupOptions.Set(34, 1);
    testkit::AddonDpvSet set;
    const auto point = [](const std::string& zip4, const std::string& primary, const std::string& designator,
                          const std::string& secondary) {
      testkit::DpvPoint p;
      p.address = {zip4, primary, designator, secondary};
      return p;
    };
    // Each key is the five-digit ZIP followed by the four-digit add-on: 152010003 is ZIP 15201,
    // add-on 3. That point exists only with APT 1B, while add-on 5 has a point only without a
    // unit.
    set.points = {point("152010001", "123", "", ""), point("152010003", "9", "APT", "1B"),
                  point("152010005", "12", "", "")};
    set.translations = {{999990001, 1}};
    testkit::WriteAddonDpvSet(set, dir_.Join("dpv"));
    dpv::SetDpvFolder(dir_.Join("dpv/"));
    // The set has to be written and its folder named before this object is made, and the
    // registered blocks are read after it.
    kept_ = std::make_unique<dpv::Acquisition>();
    tarnwicktest::ReadRegisteredBlocks();
    engine_.dpvTablesReady = 1;
  }
  // Members are destroyed in reverse order, which would take the engine first; the reset lets the
  // acquisition go before it.
  ~DpvConfirmationTest() override { kept_.reset(); }

  tarnwicktest::DpvStateGuard guard_;
  testkit::TempDir dir_;
  testkit::ScopedWorkingDirectory cwd_;
  std::unique_ptr<dpv::Acquisition> kept_;
  ZIP5 engine_;
};

TEST_F(DpvConfirmationTest, WrittenPointsAreConfirmedAndOthersNot) {
  ASSERT_TRUE(kept_->Loaded());
  struct Case {
    std::int32_t addOn;
    const char* primary;
    const char* secondary;
    std::int32_t designator;
    bool confirmed;
  };
  // The two unit cases differ in what remains once the unit is dropped: 9 alone is no point, so 2B
  // fails, but 12 alone is one, so unit 4 still confirms.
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

// Add-ons 0 and 10000 and ZIP 100000 lie just outside the accepted numbers. Each switch is then
// turned off by itself and restored, and the closing query confirms, so the earlier refusals came
// from the switches and not from the data.
TEST_F(DpvConfirmationTest, NoQueryIsMadeOutsideTheNumbersOrWithoutDpv) {
  EXPECT_FALSE(engine_.DpvConfirms(15201, 0, "123", "", 0));
  EXPECT_FALSE(engine_.DpvConfirms(15201, 10000, "123", "", 0));
  EXPECT_FALSE(engine_.DpvConfirms(100000, 1, "123", "", 0));
  engine_.dpvTablesReady = 0;
  EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  engine_.dpvTablesReady = 1;
  lookupOptions.Set(34, 0);
  EXPECT_FALSE(engine_.DpvConfirms(15201, 1, "123", "", 0));
  lookupOptions.Set(34, 1);
  EXPECT_TRUE(engine_.DpvConfirms(15201, 1, "123", "", 0));
}

// Checks the mapping from answer letter to confirmation without any tables; a blank or an unlisted
// letter such as R does not confirm.
TEST(DpvAnswerTest, DefaultAndUnitDroppedAnswersConfirm) {
  const std::pair<char, bool> answers[] = {{'Y', true}, {'D', true}, {'S', true},
                                           {'N', false}, {' ', false}, {'R', false}};
  for (const auto& [indicator, confirms] : answers) EXPECT_EQ(DpvAnswerConfirms(indicator), confirms) << indicator;
}

}  // namespace
