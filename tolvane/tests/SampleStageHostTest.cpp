// The stage test over the seeded sample: 60 cases of every perturbation
// (numbered streets and ordinals before HWY, box spellings, typos at every
// letter of street and city names, unknown city words, unit words, mixed
// case and the rest) through the single-address interface on the sample's
// Address.cas without DPV data, as a host runs them. Unperturbed addresses
// must all come out right (ZIP+4 and delivery line); each perturbation's
// share of right answers must not fall below the floor pinned from a run of
// the address-road benchmark, and no ZIP+4 given may be another address's.
// The library takes the word table of the first Address.cas of its process
// only: the case runs in a process of its own.
#include <gtest/gtest.h>

#include <initializer_list>

#include "SingleHostSupport.h"
#include "testing/stage_floors.h"
#include "testing/stage_test.h"

namespace {

using testkit::StagePerturbation;

// Measured on the 60 cases of each perturbation. The misses left: a typo in
// a street name's first two letters changes the name's first sound code,
// which the street search is keyed on; a typo in the city's first letter
// without the ZIP Code finds no city; a unit written "UNIT n" or "# n" keeps
// that designator where the record's is APT, and "APARTMENT n" or "SUITE n"
// keep theirs in full; of the 14 military boxes and Puerto Rico streets
// asked at their city and state alone, the 12 Puerto Rico streets get their
// ZIP Code but no add-on; POB is no PO Box spelling the sample's word table
// holds, so "POB n" finds no box.
const std::initializer_list<testkit::SampleStageFloor> kSampleStageFloors = {
    {StagePerturbation::LowerCase, 100.0, 100.0, 100.0},
    {StagePerturbation::ExtraSpaces, 100.0, 100.0, 100.0},
    {StagePerturbation::Abbreviation, 100.0, 100.0, 100.0},
    {StagePerturbation::DirectionalInFull, 100.0, 100.0, 100.0},
    {StagePerturbation::MissingSuffix, 100.0, 100.0, 100.0},
    {StagePerturbation::MissingDirectional, 100.0, 100.0, 100.0},
    {StagePerturbation::Misspelling, 100.0, 100.0, 100.0},
    {StagePerturbation::MissingZip, 100.0, 100.0, 100.0},
    {StagePerturbation::WrongZip, 100.0, 100.0, 100.0},
    {StagePerturbation::UnitVariant, 100.0, 100.0, 75.0},
    {StagePerturbation::NumberedStreet, 100.0, 100.0, 100.0},
    {StagePerturbation::OrdinalHighway, 100.0, 100.0, 100.0},
    {StagePerturbation::BoxSpelling, 100.0, 100.0, 100.0},
    {StagePerturbation::StreetTypoStart, 38.3, 100.0, 38.3},
    {StagePerturbation::StreetTypoLater, 100.0, 100.0, 100.0},
    {StagePerturbation::CityTypo, 100.0, 100.0, 100.0},
    {StagePerturbation::CityTypoNoZip, 81.6, 81.6, 100.0},
    {StagePerturbation::CityUnknown, 100.0, 100.0, 100.0},
    {StagePerturbation::CityUnknownNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::UnitWords, 100.0, 100.0, 66.6},
    {StagePerturbation::MixedCase, 100.0, 100.0, 100.0},
    {StagePerturbation::BothDirectionals, 100.0, 100.0, 100.0},
    {StagePerturbation::SeveralZips, 100.0, 100.0, 100.0},
    {StagePerturbation::CityAloneNoZip, 14.2, 100.0, 100.0},
    {StagePerturbation::RuralRouteWords, 100.0, 100.0, 100.0},
    {StagePerturbation::PoBoxPob, 0.0, 100.0, 0.0},
    {StagePerturbation::OrdinalSpelled, 100.0, 100.0, 100.0},
    {StagePerturbation::MilitaryNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixBeforePostDirectional, 100.0, 100.0, 100.0},
    {StagePerturbation::CityAbbreviated, 100.0, 100.0, 100.0},
    {StagePerturbation::TrailingJunk, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixVariant, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixBetweenDirectionals, 100.0, 100.0, 100.0},
};

TEST(SampleStageHostTest, UnperturbedAddressesAreRightAndPerturbedOnesStayAboveTheirFloors) {
  singlehost::SingleHost host;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  const testkit::SampleModel model = testkit::GenerateSample(testkit::StageSampleDescription());
  const auto cases = testkit::BuildSampleStageCases(model, 60);
  auto single = host.Create(testkit::WriteStageCasFolder(model, dir, "data"), dir.MakeDir("logs"));
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->PrepareTask(), 0);
  const auto tallies = testkit::RunStageCases(*single, cases);
  testkit::ExpectSampleStageFloors(tallies, 60, kSampleStageFloors);
}

}  // namespace
