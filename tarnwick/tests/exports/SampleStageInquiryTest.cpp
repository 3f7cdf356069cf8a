// The stage test over the seeded sample: 60 cases of every perturbation
// (numbered streets in every state and ordinals before HWY, box spellings,
// typos at every letter of street and city names, misspelled and unknown
// city words with and without the ZIP Code, unit words, spelled-out and
// missing directionals and suffixes, both directionals at once, streets
// whose name several ZIP Codes of the city file, mixed case and the rest)
// through z4adrinq of the built library on the sample's directory tree
// without add-on sets, as a host asks them. Unperturbed addresses must all come out
// right (ZIP+4 and delivery line); each perturbation's share of right
// answers must not fall below the floor pinned from a run of the
// address-road benchmark, and no ZIP+4 given may be another address's.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "testing/environment.h"
#include "testing/stage_floors.h"
#include "testing/stage_tarnwick.h"
#include "testing/stage_z4.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using testkit::StagePerturbation;

// Measured on the 60 cases of each perturbation (40 box spellings, 36
// addresses of the streets with both directionals). The misses left, none
// of them with a ZIP+4: a ZIP Code the directory does not hold (the last
// digit changed) is put right only for a city of one ZIP Code; in a city of
// several the lookup ends with "no data for the ZIP" (termination 27) before
// any street is searched; a numbered street written out (FIFTH, TWENTY
// FIRST) is not read as its number, as the lookup has no rule for number
// words and the directory files only the street's own name; a typo in the
// city's first letters without the ZIP Code finds no city. The military
// boxes and Puerto Rico streets asked at their city and state alone all get
// their ZIP+4, each Puerto Rico street the add-on of the urbanization it is
// asked in. Of the kinds after those: a rural route written "R R n" finds no
// route (the route rule asks for a two-letter marker and the directory's
// words do not hold "R R"); a numbered street written out is not read as
// its number (as above).
const std::initializer_list<testkit::SampleStageFloor> kSampleStageFloors = {
    {StagePerturbation::LowerCase, 100.0, 100.0, 100.0},
    {StagePerturbation::ExtraSpaces, 100.0, 100.0, 100.0},
    {StagePerturbation::Abbreviation, 100.0, 100.0, 100.0},
    {StagePerturbation::DirectionalInFull, 100.0, 100.0, 100.0},
    {StagePerturbation::MissingSuffix, 100.0, 100.0, 100.0},
    {StagePerturbation::MissingDirectional, 100.0, 100.0, 100.0},
    {StagePerturbation::Misspelling, 100.0, 100.0, 100.0},
    {StagePerturbation::MissingZip, 100.0, 100.0, 100.0},
    {StagePerturbation::WrongZip, 71.6, 71.6, 100.0},
    {StagePerturbation::UnitVariant, 100.0, 100.0, 100.0},
    {StagePerturbation::NumberedStreet, 85.0, 100.0, 85.0},
    {StagePerturbation::OrdinalHighway, 83.3, 100.0, 83.3},
    {StagePerturbation::BoxSpelling, 100.0, 100.0, 100.0},
    {StagePerturbation::StreetTypoStart, 100.0, 100.0, 100.0},
    {StagePerturbation::StreetTypoLater, 100.0, 100.0, 100.0},
    {StagePerturbation::CityTypo, 100.0, 100.0, 100.0},
    {StagePerturbation::CityTypoNoZip, 91.6, 91.6, 100.0},
    {StagePerturbation::CityUnknown, 100.0, 100.0, 100.0},
    {StagePerturbation::CityUnknownNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::UnitWords, 100.0, 100.0, 100.0},
    {StagePerturbation::MixedCase, 100.0, 100.0, 100.0},
    {StagePerturbation::BothDirectionals, 100.0, 100.0, 100.0},
    {StagePerturbation::SeveralZips, 100.0, 100.0, 100.0},
    {StagePerturbation::CityAloneNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::RuralRouteWords, 75.0, 100.0, 75.0},
    {StagePerturbation::PoBoxPob, 100.0, 100.0, 100.0},
    {StagePerturbation::OrdinalSpelled, 0.0, 100.0, 0.0},
    {StagePerturbation::MilitaryNoZip, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixBeforePostDirectional, 100.0, 100.0, 100.0},
    {StagePerturbation::CityAbbreviated, 100.0, 100.0, 100.0},
    {StagePerturbation::TrailingJunk, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixVariant, 100.0, 100.0, 100.0},
    {StagePerturbation::SuffixBetweenDirectionals, 100.0, 100.0, 100.0},
};

TEST(SampleStageInquiryTest, UnperturbedAddressesAreRightAndPerturbedOnesStayAboveTheirFloors) {
  testkit::TempDir dir;
  const testkit::ScopedWorkingDirectory working(dir.MakeDir("work"));
  const testkit::SampleModel model = testkit::GenerateSample(testkit::StageSampleDescription());
  const auto cases = testkit::BuildSampleStageCases(model, 60);
  const std::string directory = testkit::WriteStageTarnwickFolder(model, dir, "tarnwick");
  testkit::LoadedLibrary library(OSTREL_LIB_TARNWICK);
  Z4OPEN_PARM open = testkit::StageTarnwickOpenBlock(directory);
  ASSERT_EQ(library.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open), 0);
  const auto tallies = testkit::RunZ4StageCases(library.Function<int(ZIP4_PARM*)>("z4adrinq"), cases);
  library.Function<int()>("z4close")();
  testkit::ExpectSampleStageFloors(tallies, 60, kSampleStageFloors);
}

}  // namespace
