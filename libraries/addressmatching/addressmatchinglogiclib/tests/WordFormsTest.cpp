// Output casing and the word forms of box-style addresses and address
// components, over the sample dictionary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressCasFixture.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/comerror.h"
#include "testing/parser_harness.h"
#include "testing/sample_dictionary.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
namespace ids = testkit::sample_ids;
using Matcher = ML::CZip4CandidateMatcher;

// Gives each test the sample word table that the formatters look up globally.
class WordFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const testkit::AddressCas cas = testkit::SampleAddressCas();
    // Without the table the formatters raise an error, so a failed load ends the test here.
    ASSERT_TRUE(addressCas_.Load(cas));
  }

  static ML::CMatchingPrefs Prefs(int casing) {
    ML::CMatchingPrefs prefs;
    prefs.CASING = casing;
    prefs.casingOff = false;
    return prefs;
  }

  // A member, so the loaded file lives as long as its test. The last test of this file needs the
  // global table to be null, so no table may outlast the fixture.
  address_cas_fixture::AddressCasFile addressCas_;
};

TEST(OutputCasingTest, ModesKindsAndSuppression) {
  ML::CMatchingPrefs prefs;
  prefs.casingOff = false;
  struct Row {
    int casing, mode, kind;
    bool off;
    const char* text;
    const char* expected;
  };
  // With casing 0 the mode decides: 0 upper, 1 lower, 2 proper, while 7 leaves the text alone.
  // Casing 3 and the off switch each keep the text whatever the mode, and an empty text stays
  // empty.
  const std::vector<Row> rows = {
      {0, 0, 1, false, "Main Street", "MAIN STREET"},
      {0, 1, 1, false, "Main Street", "main street"},
      {0, 2, 8, false, "MAIN STREET", "Main Street"},
      {0, 7, 8, false, "MAIN street", "MAIN street"},
      {3, 0, 1, false, "Main Street", "Main Street"},
      {3, 2, 8, false, "MAIN STREET", "MAIN STREET"},
      {0, 0, 1, true, "Main Street", "Main Street"},
      {0, 0, 1, false, "", ""},
  };
  for (const Row& r : rows) {
    prefs.CASING = r.casing;
    prefs.casingOff = r.off;
    std::string text = r.text;
    ML::ApplyOutputCasing(prefs, r.mode, r.kind, text);
    EXPECT_EQ(text, r.expected) << r.text << " mode " << r.mode << " casing " << r.casing;
  }
}

TEST(OutputCasingTest, FieldCasingKeepsBusinessUnlessAsked) {
  ML::CMatchingPrefs prefs;
  prefs.casingOff = false;
  prefs.CASING = ML::CasingModes::Upper;
  // Holds back only the business field; the street is cased under the same preferences.
  prefs.UPDATECASE_BUSINESS = false;
  std::string business = "Acme Tools";
  ML::ApplyFieldCasing(prefs, ML::CasingKinds::Business, business);
  EXPECT_EQ(business, "Acme Tools");
  std::string street = "Oak Mill";
  ML::ApplyFieldCasing(prefs, ML::CasingKinds::Street, street);
  EXPECT_EQ(street, "OAK MILL");
  prefs.UPDATECASE_BUSINESS = true;
  // The text is still in its first form, Acme Tools, so the change now comes from the switch
  // alone.
  ML::ApplyFieldCasing(prefs, ML::CasingKinds::Business, business);
  EXPECT_EQ(business, "ACME TOOLS");
}

TEST_F(WordFormsTest, BoxDesignatorsByKindFormatAndCasing) {
  struct Row {
    int kind, format, casing;
    bool off;
    const char* number;
    const char* expected;
  };
  // Kinds 2 and 3 append a number after a space, and an empty one leaves no trailing space, as in
  // HC. Kinds 5 and 6 yield words only, so the 99 is dropped, and kinds 4 and 1 yield nothing.
  // Proper casing keeps RR and PO in capitals. Casing switched off also drops the dots: format 1
  // gives RR 12.
  const std::vector<Row> rows = {
      {2, 0, 0, false, "12", "RR 12"},
      {2, 1, 0, false, "12", "R.R. 12"},
      {2, 2, 0, false, "12", "RURAL ROUTE 12"},
      {2, 1, 1, false, "12", "r.r. 12"},
      {2, 0, 2, false, "12", "RR 12"},
      {2, 1, 0, true, "12", "RR 12"},
      {3, 0, 0, false, "4", "HC 4"},
      {3, 2, 2, false, "4", "Highway Contract 4"},
      {3, 0, 0, false, "", "HC"},
      {5, 0, 0, false, "99", "PO BOX"},
      {5, 1, 0, false, "", "P.O. BOX"},
      {5, 2, 0, false, "", "POST OFFICE BOX"},
      {5, 0, 2, false, "", "PO Box"},
      {5, 1, 2, false, "", "P.O. Box"},
      {5, 0, 1, false, "", "po box"},
      {5, 0, 3, false, "", "PO BOX"},
      {6, 0, 0, false, "", "GENERAL DELIVERY"},
      {6, 0, 2, false, "", "General Delivery"},
      {4, 0, 0, false, "7", ""},
      {1, 0, 0, false, "7", ""},
  };
  for (const Row& r : rows) {
    ML::CMatchingPrefs prefs = Prefs(r.casing);
    // Overrides the value Prefs has just set, so it must come after that call.
    prefs.casingOff = r.off;
    // All three formats get the row's value; the kind picks the one that counts.
    prefs.RURALROUTE_FORMAT = r.format;
    prefs.HIGHWAYCONTRACT_FORMAT = r.format;
    prefs.POBOX_FORMAT = r.format;
    EXPECT_EQ(Matcher::FormatBoxDesignator(r.kind, prefs, r.number), r.expected)
        << "kind " << r.kind << " format " << r.format << " casing " << r.casing;
  }
}

TEST_F(WordFormsTest, BoxWordIsNeverDottedAndAlwaysCased) {
  const ML::CMatchingPrefs prefs = Prefs(ML::CasingModes::Proper);
  EXPECT_EQ(Matcher::FormatBoxWord(prefs, ML::CasingModes::Proper, 1, ids::kBox), "Box");
  // The mode argument wins over the preferences, which ask for proper casing here. The line above
  // passes format 1 and still gets no dot.
  EXPECT_EQ(Matcher::FormatBoxWord(prefs, ML::CasingModes::Upper, 0, ids::kBox), "BOX");
  EXPECT_EQ(Matcher::BoxWord(prefs, ML::CasingModes::Lower), "box");
}

TEST_F(WordFormsTest, ComponentWordForms) {
  struct Row {
    const char* operation;
    int format;
    std::int32_t id;
    const char* expected;
  };
  // The standard form puts a dot after each letter, N.E., while the period form adds one at the
  // end, AVE. WAY and REAR stay undotted in format 1. The id -1 gives an empty text in each form
  // tried, even for the unit format 42 that otherwise gives #.
  const std::vector<Row> rows = {
      {"standard", 0, ids::kEast, "E"},
      {"standard", 1, ids::kEast, "E."},
      {"standard", 1, ids::kNortheast, "N.E."},
      {"standard", 2, ids::kNortheast, "NORTHEAST"},
      {"standard", 3, ids::kNortheast, "NE"},
      {"standard", 1, -1, ""},
      {"period", 0, ids::kAvenue, "AVE"},
      {"period", 1, ids::kAvenue, "AVE."},
      {"period", 2, ids::kAvenue, "AVENUE"},
      {"period", 1, 2545, "WAY"},
      {"period", 0, -1, ""},
      {"unit", 0, ids::kFloor, "FL"},
      {"unit", 1, ids::kFloor, "FL."},
      {"unit", 2, ids::kFloor, "FLOOR"},
      {"unit", 42, ids::kFloor, "#"},
      {"unit", 1, ids::kRear, "REAR"},
      {"unit", 42, -1, ""},
      {"pmb", 0, ids::kPmb, "PMB"},
      {"pmb", 1, ids::kPmb, "P.M.B."},
      {"pmb", 2, ids::kMailstop, "MSC"},
      {"pmb", 1, ids::kMailstop, "M.S.C."},
  };
  const ML::CMatchingPrefs prefs = Prefs(ML::CasingModes::Upper);
  for (const Row& r : rows) {
    const std::string op = r.operation;
    std::string text;
    // The operation's name picks the formatter; a name that matches none would leave the text
    // empty and fail the row.
    if (op == "standard") text = Matcher::FormatWordStandard(r.format, r.id, true);
    if (op == "period") text = Matcher::FormatWordWithPeriod(r.format, r.id);
    if (op == "unit") text = Matcher::FormatUnitDesignatorWord(r.format, r.id);
    if (op == "pmb") text = Matcher::FormatPmbDesignatorWord(prefs, r.format, r.id);
    EXPECT_EQ(text, r.expected) << op << " format " << r.format << " id " << r.id;
  }
  // The last argument false suppresses the dots that format 1 gave the same word above.
  EXPECT_EQ(Matcher::FormatWordStandard(1, ids::kNortheast, false), "NE");
  ML::CMatchingPrefs off = prefs;
  off.casingOff = true;
  // Switching casing off takes the dots away here too: P.M.B. becomes PMB.
  EXPECT_EQ(Matcher::FormatPmbDesignatorWord(off, 1, ids::kPmb), "PMB");
}

TEST(WordFormsWithoutTableTest, RaiseEFail) {
  // Precondition of the test: no earlier test in the same process may have left a table loaded.
  ASSERT_EQ(AddressMatching::Parsing::GetSemanticStringTable(), nullptr);
  const ML::CMatchingPrefs prefs;
  // Caught by hand rather than by a throw macro, so that the error code can be compared as well.
  // FAIL is reached only when the call returns normally.
  try {
    (void)Matcher::FormatBoxDesignator(2, prefs, "12");
    FAIL() << "no error raised";
  } catch (const platform::ComError& e) {
    EXPECT_EQ(e.Error(), platform::E_FAIL);
  }
}

}  // namespace
