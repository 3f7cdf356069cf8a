// The stage test over the seeded sample: 60 cases of every perturbation
// (numbered streets and ordinals before HWY, box spellings, typos at every
// letter of street and city names, unknown city words, unit words, mixed
// case and the rest) through z4adrinq on the sample's AMS files without DPV
// data. Unperturbed addresses must all come out right (ZIP+4 and delivery
// line); each perturbation's share of right answers must not fall below the
// floor pinned from a run of the address-road benchmark, and no ZIP+4 given
// may be another address's.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "fresh_library.h"
#include "testing/stage_floors.h"
#include "testing/stage_z4.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

using testkit::StagePerturbation;

// Measured on the 60 cases of each perturbation. The misses left: the
// street search is keyed on the name's sound key, so a typo that changes a
// consonant (any letter of the first two, most of the later ones) finds
// another key's streets or none; a typo in the city's first letter without
// the ZIP Code finds no city.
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
    {StagePerturbation::UnitVariant, 100.0, 100.0, 100.0},
    {StagePerturbation::NumberedStreet, 100.0, 100.0, 100.0},
    {StagePerturbation::OrdinalHighway, 100.0, 100.0, 100.0},
    {StagePerturbation::BoxSpelling, 100.0, 100.0, 100.0},
    {StagePerturbation::StreetTypoStart, 5.0, 100.0, 5.0},
    {StagePerturbation::StreetTypoLater, 20.0, 100.0, 20.0},
    {StagePerturbation::CityTypo, 100.0, 100.0, 100.0},
    {StagePerturbation::CityTypoNoZip, 51.6, 51.6, 100.0},
    {StagePerturbation::CityUnknown, 100.0, 100.0, 100.0},
    {StagePerturbation::CityUnknownNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::UnitWords, 100.0, 100.0, 100.0},
    {StagePerturbation::MixedCase, 100.0, 100.0, 100.0},
    {StagePerturbation::BothDirectionals, 100.0, 100.0, 100.0},
    {StagePerturbation::SeveralZips, 100.0, 100.0, 100.0},
    {StagePerturbation::CityAloneNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::RuralRouteWords, 100.0, 100.0, 100.0},
    {StagePerturbation::PoBoxPob, 100.0, 100.0, 100.0},
    {StagePerturbation::OrdinalSpelled, 100.0, 100.0, 100.0},
    {StagePerturbation::MilitaryNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixBeforePostDirectional, 100.0, 100.0, 100.0},
    {StagePerturbation::CityAbbreviated, 100.0, 100.0, 100.0},
    {StagePerturbation::TrailingJunk, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixVariant, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixBetweenDirectionals, 100.0, 100.0, 100.0},
};

TEST(SampleStageInquiry, UnperturbedAddressesAreRightAndPerturbedOnesStayAboveTheirFloors) {
  enginetest::FreshLibrary fresh;
  testkit::TempDir dir;
  const testkit::SampleModel model = testkit::GenerateSample(testkit::StageSampleDescription());
  const auto cases = testkit::BuildSampleStageCases(model, 60);
  const std::string folder = testkit::WriteStageAmsFolder(model, dir, "ams");
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  open.fname = folder.c_str();
  ASSERT_EQ(z4opencfg(&open), 0);
  const auto tallies = testkit::RunZ4StageCases(z4adrinq, cases);
  z4remove();
  testkit::ExpectSampleStageFloors(tallies, 60, kSampleStageFloors);
}

}  // namespace
}  // namespace zemmitt
