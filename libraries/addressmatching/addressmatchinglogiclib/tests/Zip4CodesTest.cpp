// The codes of the answer's ZIP+4 record in the output: add-on, delivery
// point, check digit, carrier route, district and county; the LOT number and
// the RDI flag from written eLOT and RDI files.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AddressCasFixture.h"
#include "CandidateFixtures.h"
#include "datafiles/CityStateFile.h"
#include "datafiles/ELotFile.h"
#include "datafiles/RDIFile.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/address_corpus.h"
#include "testing/elot_cas.h"
#include "testing/rdi_files.h"
#include "testing/sha256.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;
using candidate_fixtures::HighRise;
using Matcher = ML::CZip4CandidateMatcher;
using P4 = DF::CPlus4Data;

// Expects decimal digits only, since each character counts as its distance from '0'. An empty
// string adds nothing, which lets the row without an add-on use the same sum check.
int DigitSumOf(const std::string& digits) {
  int sum = 0;
  for (char c : digits) sum += c - '0';
  return sum;
}

// Each row changes a fresh candidate or output before the codes are assigned. The check digit
// brings the digit sum of ZIP Code, add-on and delivery point up to the next multiple of ten:
// 62704 gives 19, 1234 gives 10 and 23 gives 5, so 34 needs a 6.
TEST(Zip4CodesTest, CodesOfTheRecord) {
  struct Row {
    const char* what;
    std::function<void(ML::CAnswerCandidate&, ML::CMatchingOutput&)> change;
    const char* addOn;
    const char* deliveryPoint;
    const char* checkDigit;
  };
  // Both ends of the add-on at -2 mean that the record has none, so add-on and delivery point stay
  // empty and the ZIP Code alone sets the check digit: 19 needs 1. An add-on of 42 is padded to
  // four digits, and its sum of 19 + 6 + 5 = 30 needs 0, not 10.
  const std::vector<Row> rows = {
      {"no add-on", [](ML::CAnswerCandidate& a, ML::CMatchingOutput&) { a.Record.addOnLow = a.Record.addOnHigh = -2; },
       "", "", "1"},
      {"street", [](ML::CAnswerCandidate&, ML::CMatchingOutput&) {}, "1234", "23", "6"},
      {"add-on below 1000", [](ML::CAnswerCandidate& a, ML::CMatchingOutput&) { a.Record.addOnLow = 42; }, "0042",
       "23", "0"},
      {"general delivery", [](ML::CAnswerCandidate& a, ML::CMatchingOutput&) { a.Record.recordType = P4::TypeG; },
       "1234", "99", "3"},
      {"high-rise unit",
       [](ML::CAnswerCandidate& a, ML::CMatchingOutput&) {
         // The whole candidate is replaced first, because a later assignment would wipe the unit
         // match. Unit 7 lies in 1 to 20 and becomes the delivery point 07, in place of the 23 of
         // the street row.
         a = HighRise("1", "20", 1234);
         a.Record.secondaryRange.MatchNumber(candidate_fixtures::Number("7"), a.UnitMatch);
       },
       "1234", "07", "4"},
      {"unique ZIP high-rise without unit counts as PO box",
       [](ML::CAnswerCandidate& a, ML::CMatchingOutput& o) {
         // No unit is matched here. With the last-line flag set the record still gets 23, the same
         // digits as the street row, and not the 99 expected for a high-rise record without unit
         // digits.
         a = HighRise("1", "20", 1234);
         o.LastLineFlag = 1;
       },
       "1234", "23", "6"},
  };
  const ML::CMatchingPrefs prefs;
  for (const Row& row : rows) {
    ML::CAnswerCandidate answer = Candidate();
    ML::CMatchingOutput output;
    row.change(answer, output);
    Matcher::AssignZip4Codes(prefs, answer, nullptr, output);
    EXPECT_EQ(output.AddOn, row.addOn) << row.what;
    EXPECT_EQ(output.DeliveryPoint, row.deliveryPoint) << row.what;
    EXPECT_EQ(output.CassOrigDeliveryPoint, row.deliveryPoint) << row.what;
    EXPECT_EQ(output.CheckDigit, row.checkDigit) << row.what;
    // ZIP Code, add-on, delivery point and check digit sum to a multiple of ten.
    EXPECT_EQ((DigitSumOf("62704" + output.AddOn + output.DeliveryPoint + output.CheckDigit)) % 10, 0) << row.what;
  }
}

// The counterpart of the unique ZIP row above: here the secondary range is empty at both ends. The
// flag is set as before, but the answer is reported as matched to the default and the delivery
// point is 99.
TEST(Zip4CodesTest, UniqueZipHighRiseDefaultPassesThrough) {
  ML::CAnswerCandidate answer = HighRise("", "", 1234);
  ML::CMatchingOutput output;
  output.LastLineFlag = 1;
  Matcher::AssignZip4Codes(ML::CMatchingPrefs(), answer, nullptr, output);
  EXPECT_EQ(output.MatchedToDefault, 1);
  EXPECT_EQ(output.MatchType, 2);
  // A high-rise record takes its digits from the unit: none gives 99.
  EXPECT_EQ(output.DeliveryPointNumber, 99);
}

// Routes R777 and R779 suppress the add-on, in either letter case, while R778 does not. The
// district is written with two digits (5 gives 05), as empty text for 0, and as AL for both 127
// and 255. Bit 0x100 is expected in the row whose add-on was not matched.
TEST(Zip4CodesTest, RouteFlagsAndDistrict) {
  struct Row {
    const char* route;
    int district;
    std::uint8_t addOnMatched;
    std::uint8_t suppressed;
    const char* districtText;
    std::int32_t changeBits;
  };
  const std::vector<Row> rows = {
      {"R777", 5, 1, 1, "05", 0}, {"R779", 127, 1, 1, "AL", 0},  {"r779", 255, 1, 1, "AL", 0},
      {"R778", 0, 1, 0, "", 0},   {"C001", 12, 0, 0, "12", 0x100},
  };
  for (const Row& row : rows) {
    ML::CAnswerCandidate answer = Candidate();
    answer.Record.carrierRoute = row.route;
    answer.Record.congressionalDistrict = row.district;
    // Set for every row, so that the LACS mark is seen to carry over whatever the route or
    // district.
    answer.Record.lacsStatus = 1;
    answer.AddOnMatched = row.addOnMatched;
    ML::CMatchingOutput output;
    Matcher::AssignZip4Codes(ML::CMatchingPrefs(), answer, nullptr, output);
    EXPECT_EQ(output.CarrierRoute, row.route);
    EXPECT_EQ(output.AddOnSuppressed, row.suppressed) << row.route;
    EXPECT_EQ(output.CongressionalDistrict, row.districtText) << row.district;
    EXPECT_EQ(output.JobFileStatusCode, row.changeBits) << row.route;
    EXPECT_EQ(output.LACSCoded, 1);
  }
}

// Address.cas with the sample dictionary, cities and two counties.
class CountyTest : public ::testing::Test {
 protected:
  // A failed assertion here ends the set-up, and the test body is then not run. The county keys
  // hold the state in the thousands and the county number in the last three digits: 55025 is
  // county 25.
  void SetUp() override {
    testkit::AddressCas cas = testkit::SampleCityStateCas();
    cas.counties = {{17167, "SANGAMON"}, {55025, "DANE"}};
    ASSERT_TRUE(addressCas_.Load(cas));
    ASSERT_FALSE(cityState_.Open(addressCas_.Location()).IsError());
  }

  // Declared before the reader, so it is destroyed after it and the data outlives its user.
  address_cas_fixture::AddressCasFile addressCas_;
  DF::CCityStateFileInterface cityState_;
};

TEST_F(CountyTest, CountyNameCasedAndNumber) {
  ML::CMatchingPrefs prefs;
  prefs.casingOff = false;
  prefs.CASING = 2;
  DF::CPlus4Data record;
  // The record holds a zero-based position in the county list, not a county number: 1 selects
  // 55025, DANE.
  record.county = 1;
  record.congressionalDistrict = 2;
  ML::CMatchingOutput output;
  output.State = "WI";
  Matcher::FillCountyAndDistrict(prefs, record, &cityState_, output);
  EXPECT_EQ(output.CountyName, "Dane");
  EXPECT_EQ(output.CountyNumber, 25);
  EXPECT_EQ(output.CongressionalDistrict, "02");

  // With casing 0 the name comes out as stored, while 2 gave Dane. The output is reused on
  // purpose: Sangamon must replace Dane here and then survive the two calls that find no county.
  prefs.CASING = 0;
  record.county = 0;
  Matcher::FillCountyAndDistrict(prefs, record, &cityState_, output);
  EXPECT_EQ(output.CountyName, "SANGAMON");
  EXPECT_EQ(output.CountyNumber, 167);

  // No county on the record, or no City-State data: the county stays.
  record.county = 4095;
  Matcher::FillCountyAndDistrict(prefs, record, &cityState_, output);
  EXPECT_EQ(output.CountyName, "SANGAMON");
  record.county = 1;
  Matcher::FillCountyAndDistrict(prefs, record, nullptr, output);
  EXPECT_EQ(output.CountyName, "SANGAMON");
}

// Supplies one carrier route with two LOT ranges and two RDI filters, one with a nine-digit key
// and one with an eleven-digit key.
class LotAndRdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::ELotEntry first;
    first.low = 1000;
    first.high = 1099;
    // The first digit of the sequence becomes the letter and the other four the number: 10012
    // reads A0012 and 20005 reads D0005.
    first.sequence = 10012;
    testkit::ELotEntry second;
    second.low = 1200;
    second.high = 1299;
    second.sequence = 20005;
    testkit::ELotCas cas;
    testkit::ELotZip zip;
    zip.zip = 62704;
    zip.routes = {{"C001", {first, second}}};
    cas.zips = {zip};
    FileHandling::CFileLocation lotFile;
    lotFile.SetFullPath(platform::NarrowToWide(dir_.WriteFile("ELot.cas", testkit::WriteELotCas(cas).bytes)));
    ASSERT_FALSE(lot_.Open(lotFile).IsError());
    dir_.WriteFile("RTS.hs9", testkit::WriteRdiFilter(4096, {testkit::Sha256("627049999")}));
    // The key is ZIP Code, add-on and delivery point run together: 62704, 1234, 23. An output with
    // these codes is found and gets Residential 0; one found in neither filter gets 1.
    dir_.WriteFile("RTS.hs11", testkit::WriteRdiFilter(8192, {testkit::Sha256("62704123423")}));
    FileHandling::CFileLocation folder;
    // The RDI reader is given the folder, not a file, so both filter files must be written before
    // it opens.
    folder.SetDirectory(platform::NarrowToWide(dir_.path()));
    ASSERT_FALSE(rdi_.Open(folder).IsError());
    prefs_.lotRequested = prefs_.rdiRequested = true;
  }

  static ML::CMatchingOutput Coded(const char* addOn, const char* deliveryPoint) {
    ML::CMatchingOutput output;
    output.Coded = 1;
    output.ZipCode = "62704";
    output.CarrierRoute = "C001";
    output.AddOn = addOn;
    output.DeliveryPoint = deliveryPoint;
    // This text and the 7 below are marks that the expected lookups do not produce, so a test can
    // tell a skipped lookup from one that wrote a result.
    output.LotNumber = "unchanged";
    output.Residential = 7;
    return output;
  }

  testkit::TempDir dir_;
  DF::CELotFileInterface lot_;
  DF::CRDIFileInterface rdi_;
  ML::CMatchingPrefs prefs_;
};

TEST_F(LotAndRdiTest, LookupsOfACodedOutput) {
  ML::CMatchingOutput output = Coded("1050", "23");
  Matcher::AssignLotAndRDI(prefs_, &lot_, &rdi_, output);
  EXPECT_EQ(output.LotNumber, "A0012");
  EXPECT_EQ(output.Residential, 1);

  output = Coded("1234", "23");
  Matcher::AssignLotAndRDI(prefs_, &lot_, &rdi_, output);
  EXPECT_EQ(output.LotNumber, "D0005");
  EXPECT_EQ(output.Residential, 0);

  // Not yet coded: the ZIP Code is not handed over.
  output = Coded("1050", "23");
  // The LOT lookup still runs and overwrites the mark, but without a ZIP Code it finds no range
  // and gives D0000. The RDI reader is left out, so only the LOT number is tested.
  output.Coded = 0;
  Matcher::AssignLotAndRDI(prefs_, &lot_, nullptr, output);
  EXPECT_EQ(output.LotNumber, "D0000");
}

// Unchanged, this output would give A0012 and 1, as the test above shows. Marks that survive
// therefore prove that the row's condition stopped both lookups.
TEST_F(LotAndRdiTest, SkippedLookups) {
  struct Row {
    const char* what;
    std::function<void(ML::CMatchingOutput&, ML::CMatchingPrefs&)> change;
  };
  const std::vector<Row> rows = {
      {"suppressed", [](ML::CMatchingOutput& o, ML::CMatchingPrefs&) { o.AddOnSuppressed = 1; }},
      {"no add-on", [](ML::CMatchingOutput& o, ML::CMatchingPrefs&) { o.AddOn.clear(); }},
      {"withdrawn", [](ML::CMatchingOutput& o, ML::CMatchingPrefs&) { o.ZipPlus4Withdrawn = 1; }},
      {"not asked", [](ML::CMatchingOutput&, ML::CMatchingPrefs& p) { p.lotRequested = p.rdiRequested = false; }},
  };
  for (const Row& row : rows) {
    ML::CMatchingOutput output = Coded("1050", "23");
    // A copy, so that switching the requests off in one row does not reach the final check, which
    // needs them on to show that null readers alone skip the lookups.
    ML::CMatchingPrefs prefs = prefs_;
    row.change(output, prefs);
    Matcher::AssignLotAndRDI(prefs, &lot_, &rdi_, output);
    EXPECT_EQ(output.LotNumber, "unchanged") << row.what;
    EXPECT_EQ(output.Residential, 7) << row.what;
  }
  ML::CMatchingOutput output = Coded("1050", "23");
  Matcher::AssignLotAndRDI(prefs_, nullptr, nullptr, output);
  EXPECT_EQ(output.LotNumber, "unchanged");
  EXPECT_EQ(output.Residential, 7);
}

}  // namespace
