// The stage test: 1,000 sample addresses with known answers through the
// single-address interface, as a host runs them. Unperturbed addresses must
// all come out right (ZIP+4, ZIP Code, carrier route, DPV indicator with the
// vacant, CMRA and no-stat flags); each perturbation's share of right
// answers must not fall below the floor pinned from a full run of the
// address-road benchmark. The set of 3,000 streets has a word table of its
// own, which the library takes only as the first of its process: the case
// runs in a process of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "SingleHostSupport.h"
#include "testing/stage_test.h"

namespace {

using testkit::StagePerturbation;

struct StageFloor {
  StagePerturbation perturbation;
  double zip4, zip5, route, dpv, line;  // per cent
  std::size_t wrongZip4;                // at most this many wrong ZIP+4 codes given
};

// Measured on the 1,000 cases of this test (sample set of 3,000 streets).
// The misses left: a typo in a street name's first two letters changes the
// name's first sound code, which the street search is keyed on; a typo in
// the city's first letter without the ZIP Code finds no city; a unit written
// "UNIT n" keeps that designator where the record's is APT.
const StageFloor kStageFloors[] = {
    {StagePerturbation::LowerCase, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::ExtraSpaces, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::Abbreviation, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::DirectionalInFull, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::WordAbbreviated, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::MissingSuffix, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::MissingDirectional, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::Misspelling, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::MissingZip, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::WrongZip, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::UnitVariant, 100.0, 100.0, 100.0, 100.0, 74.0, 0},
    {StagePerturbation::StreetTypoStart, 34.0, 100.0, 26.0, 26.0, 34.0, 0},
    {StagePerturbation::StreetTypoLater, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::CityTypo, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::CityTypoNoZip, 82.0, 82.0, 80.0, 80.0, 100.0, 0},
    {StagePerturbation::CityUnknown, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::CityUnknownNoZip, 100.0, 100.0, 100.0, 90.0, 100.0, 0},
    {StagePerturbation::UnitWords, 100.0, 100.0, 100.0, 100.0, 60.0, 0},
    {StagePerturbation::MixedCase, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
    {StagePerturbation::Ambiguous, 100.0, 100.0, 100.0, 100.0, 100.0, 0},
};

TEST(StageHostTest, UnperturbedAddressesAreRightAndPerturbedOnesStayAboveTheirFloors) {
  singlehost::SingleHost host;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 3000);
  const auto cases = testkit::BuildStageCases(set, 1000);
  ASSERT_EQ(cases.size(), 1000u);
  auto single = host.Create(folder, dir.MakeDir("logs"));
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  const auto tallies = testkit::RunStageCases(*single, cases);
  const auto none = tallies.find(StagePerturbation::None);
  ASSERT_NE(none, tallies.end());
  const testkit::StageTally& plain = none->second;
  EXPECT_GT(plain.cases, 50u);
  EXPECT_EQ(plain.zip4, plain.cases);
  EXPECT_EQ(plain.zip5, plain.cases);
  EXPECT_EQ(plain.route, plain.cases);
  EXPECT_EQ(plain.dpv, plain.cases);
  EXPECT_EQ(plain.line, plain.cases);
  for (const std::string& wrong : plain.wrong) ADD_FAILURE() << "unperturbed: " << wrong;
  for (const StageFloor& floor : kStageFloors) {
    const auto found = tallies.find(floor.perturbation);
    ASSERT_NE(found, tallies.end()) << testkit::StagePerturbationName(floor.perturbation);
    const testkit::StageTally& t = found->second;
    SCOPED_TRACE(testkit::StagePerturbationName(floor.perturbation));
    EXPECT_GE(testkit::StageShare(t.zip4, t.cases), floor.zip4);
    EXPECT_GE(testkit::StageShare(t.zip5, t.cases), floor.zip5);
    EXPECT_GE(testkit::StageShare(t.route, t.cases), floor.route);
    EXPECT_GE(testkit::StageShare(t.dpv, t.cases), floor.dpv);
    EXPECT_GE(testkit::StageShare(t.line, t.cases), floor.line);
    EXPECT_LE(t.wrongZip4, floor.wrongZip4);
  }
}

}  // namespace
