// Input as hosts write it, through the matching module's pipeline over the
// street corpus: box words in every spacing and punctuation, city words the
// data does not know, units written with a number sign or without a
// designator word, street addresses with a unit in a military ZIP Code,
// firms named on the firm line, names only like a street's under another
// suffix, and a directional joined to a misspelt name.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "PipelineFixtures.h"
#include "testing/sample_dictionary.h"

namespace {

using namespace pipeline_fixtures;

class DirtyInputPipelineTest : public PipelineTest {};

// The corpus's box PO BOX 45 (62701-4045), its box words written apart, with
// periods, glued and in lower case: each is the box.
TEST_F(DirtyInputPipelineTest, EverySpellingOfTheBoxWordsIsAPoBox) {
  const char* const lines[] = {"PO BOX 45",  "P O BOX 45", "P. O. BOX 45",       "P.O. BOX 45",
                               "P. O BOX 45", "P.O.BOX 45", "POBOX 45",           "p o box 45",
                               "P o Box 45",  "P O BOX-45", "POST OFFICE BOX 45", "P  O  BOX  45"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const ML::CMatchingOutput out = Process(PipelineInput(line, "SPRINGFIELD IL 62701"));
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.GetZipPlus4Text(), "62701-4045");
    EXPECT_EQ(out.AddressLine1, "PO BOX 45");
  }
}

// City words the City-State data does not know, with the ZIP Code and the
// state or with the ZIP Code alone, in the last-line field and in a block:
// the match goes on within the ZIP Code as it does without them.
TEST_F(DirtyInputPipelineTest, UnknownCityWordsKeepTheZipCodeAndState) {
  const char* const lastLines[] = {"IL 62704", "XYZ IL 62704", "XYZ ABC IL 62704", "XYZ 62704",
                                   "SPRINGFIELD XX 62704", "XYZ FM 62704"};
  for (const char* lastLine : lastLines) {
    for (bool block : {false, true}) {
      SCOPED_TRACE(std::string(lastLine) + (block ? " (block)" : " (fields)"));
      ML::CMatchingInput input = PipelineInput("151 MAIN ST", lastLine);
      if (block) {
        input = ML::CMatchingInput();
        input.AddressBlock = std::string("151 MAIN ST\r\n") + lastLine;
      }
      const ML::CMatchingOutput out = Process(input);
      EXPECT_FALSE(error.IsError()) << error.message;
      EXPECT_EQ(out.GetZipPlus4Text(), "62704-1002");
      EXPECT_EQ(out.City, "SPRINGFIELD");
      EXPECT_EQ(out.State, "IL");
      EXPECT_EQ(out.AddressLine1, "151 MAIN ST");
    }
  }
}

// A unit written with a number sign or without a designator word takes the
// designator of the record it matched (APT at 200 MAIN ST), in every
// designator format and whether or not number-sign units are secondary
// information; under a record without a designator (12 MAIN ST, units A to
// D) it keeps the number sign. A unit number never stands alone.
TEST_F(DirtyInputPipelineTest, AUnitWithoutDesignatorWordTakesTheRecordsDesignator) {
  const struct {
    const char* line1;
    const char* written;
    const char* designator;
    const char* number;
  } rows[] = {
      {"200 MAIN ST # 5", "200 MAIN ST APT 5", "APT", "5"},
      {"200 MAIN ST #5", "200 MAIN ST APT 5", "APT", "5"},
      {"200 MAIN ST 5", "200 MAIN ST APT 5", "APT", "5"},
      {"12 MAIN ST # B", "12 MAIN ST # B", "#", "B"},
      {"12 MAIN ST #B", "12 MAIN ST # B", "#", "B"},
      {"12 MAIN ST B", "12 MAIN ST # B", "#", "B"},
  };
  for (const int format : {0, 3}) {
    prefs.UNIT_DESIGNATOR_FORMAT = format;
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.line1) + ", designator format " + std::to_string(format));
      const ML::CMatchingOutput out = Process(PipelineInput(row.line1, "SPRINGFIELD IL 62704"));
      EXPECT_FALSE(error.IsError()) << error.message;
      EXPECT_EQ(out.ZipCode, "62704");
      EXPECT_EQ(out.AddressLine1, row.written);
      EXPECT_EQ(out.UnitDesignator, row.designator);
      EXPECT_EQ(out.UnitNumber, row.number);
    }
  }
  // With number-sign units as extraneous secondary text the record's
  // designator is a unit designator all the same; the number sign of a
  // record without one goes with its number.
  prefs.UNIT_DESIGNATOR_FORMAT = 0;
  prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = false;
  ML::CMatchingOutput out = Process(PipelineInput("200 MAIN ST # 5", "SPRINGFIELD IL 62704"));
  EXPECT_EQ(out.GetZipPlus4Text(), "62704-2001");
  EXPECT_EQ(out.AddressLine1, "200 MAIN ST APT 5");
  out = Process(PipelineInput("12 MAIN ST # B", "SPRINGFIELD IL 62704"));
  EXPECT_EQ(out.AddressLine1, "12 MAIN ST");
  EXPECT_EQ(out.ExtraneousSecondary, "# B");
}

// The firm ACME's record at 300 MAIN ST (suites 100-199, 62704-3000) is the
// only record of that number: the firm named on the firm line, in fields or
// in a block, finds it without the add-on; a firm of another name does not.
TEST_F(DirtyInputPipelineTest, AFirmNamedOnTheFirmLineFindsItsFirmRecord) {
  const struct {
    const char* firm;
    bool block;
    const char* zip4;
  } rows[] = {
      {"ACME", false, "62704-3000"},     {"ACME LLC", false, "62704-3000"}, {"Acme", false, "62704-3000"},
      {"ACME", true, "62704-3000"},      {"OTHER CO", false, "62704"},      {"", false, "62704"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.firm) + (row.block ? " (block)" : " (fields)"));
    ML::CMatchingInput input = PipelineInput("300 MAIN ST STE 150", "SPRINGFIELD IL 62704");
    input.Business = row.firm;
    if (row.block) {
      input = ML::CMatchingInput();
      input.AddressBlock = std::string(row.firm) + "\r\n300 MAIN ST STE 150\r\nSPRINGFIELD IL 62704";
    }
    const ML::CMatchingOutput out = Process(input);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.GetZipPlus4Text(), row.zip4);
    EXPECT_EQ(out.AddressLine1, "300 MAIN ST STE 150");
    if (std::string(row.zip4).size() == 10) {
      EXPECT_EQ(out.DPVConfirmation, 'Y');
    }
  }
}

// QUARRY HOLLOW ST 100-198 (62704-4101): an input name three letters from
// it under another suffix (CXERRY HOLLOW RD) is another street, not found;
// the name with one letter off under its suffix, and the name itself under
// another suffix, are this street.
void AddQuarryHollow(testkit::StreetCorpus& corpus) {
  namespace ids = testkit::sample_ids;
  testkit::AddCorpusStreet(
      corpus, "QUARRY HOLLOW",
      {CorpusLocation(62704, ids::kStreet, {testkit::StreetCorpusRecord('S', "100", "198", 0, 4101, "C001")})});
  corpus.addresses.push_back({"110 QUARRY HOLLOW ST", "", "SPRINGFIELD IL 62704", "62704", "4101", "C001", 'S'});
}

// Each delivery line in SPRINGFIELD IL 62704 through a module opened on the
// corpus the street adder writes: the ZIP+4 it gets, or the ZIP Code alone.
struct FuzzyNameRow {
  const char* line1;
  const char* zip4;
};

void ExpectZipPlus4s(void (*addStreets)(testkit::StreetCorpus&), std::initializer_list<FuzzyNameRow> rows) {
  CorpusFolder data(addStreets);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  const ML::CMatchingPrefs prefs = PipelinePrefs();
  for (const FuzzyNameRow& row : rows) {
    SCOPED_TRACE(row.line1);
    ML::CMatchingOutput out;
    const ErrorHandling::CGenericError error =
        module.ProcessRecord(PipelineInput(row.line1, "SPRINGFIELD IL 62704"), 5, prefs, out);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.GetZipPlus4Text(), row.zip4);
  }
}

TEST(FuzzyNamePipeline, ANameThreeLettersOffUnderAnotherSuffixIsNotTheStreet) {
  ExpectZipPlus4s(AddQuarryHollow, {
      {"110 QUARRY HOLLOW ST", "62704-4101"},
      {"110 QUARRY HOLLOW RD", "62704-4101"},
      {"110 QUARY HOLLOW ST", "62704-4101"},
      {"110 CXERRY HOLLOW RD", "62704"},
  });
}

// Two streets of 62704 under BLVD: W GARNET RIDGE BEECH (predirectional W)
// and WALNUT RIDGE BEECH, 100-198 each, with 110 a delivery point on both.
void AddWestGarnetAndWalnut(testkit::StreetCorpus& corpus) {
  namespace ids = testkit::sample_ids;
  constexpr std::uint8_t kWestCode = 6;  // W in a location's directional field
  testkit::CasLocation garnet = CorpusLocation(
      62704, ids::kBoulevard, {testkit::StreetCorpusRecord('S', "100", "198", 0, 4201, "C001")});
  garnet.wordCode1 = kWestCode;
  testkit::AddCorpusStreet(corpus, "GARNET RIDGE BEECH", {garnet});
  testkit::AddCorpusStreet(
      corpus, "WALNUT RIDGE BEECH",
      {CorpusLocation(62704, ids::kBoulevard, {testkit::StreetCorpusRecord('S', "100", "198", 0, 4301, "C001")})});
  corpus.addresses.push_back({"110 W GARNET RIDGE BEECH BLVD", "", "SPRINGFIELD IL 62704", "62704", "4201", "C001", 'S'});
  corpus.addresses.push_back({"110 WALNUT RIDGE BEECH BLVD", "", "SPRINGFIELD IL 62704", "62704", "4301", "C001", 'S'});
}

// The directional W read as a name word joins "W FARNET" into a name a few
// letters from WALNUT: that is not the street, and the misspelt W GARNET
// gets no ZIP+4 rather than WALNUT's; the two streets themselves, a letter
// off later in a name, and WALNUT with a blank after its W still match.
TEST(FuzzyNamePipeline, ADirectionalJoinedToAMisspeltNameIsNotAnotherStreet) {
  ExpectZipPlus4s(AddWestGarnetAndWalnut, {
      {"110 W GARNET RIDGE BEECH BLVD", "62704-4201"},
      {"110 WALNUT RIDGE BEECH BLVD", "62704-4301"},
      {"110 W GARNET RIDGE BECH BLVD", "62704-4201"},
      {"110 WALNUT RIDGE BECH BLVD", "62704-4301"},
      {"110 W ALNUT RIDGE BEECH BLVD", "62704-4301"},
      {"110 W FARNET RIDGE BEECH BLVD", "62704"},
      {"110 W HARNET RIDGE BEECH BLVD", "62704"},
  });
}

// A street in the military ZIP Code 09021 (APO AE): HARBOR ST 100-198 and
// the building 120 with units 1 to 20 (designator UNIT). The street
// addresses of the ZIP Code, with their units, are read as streets, not as
// the military form UNIT n.
void AddMilitaryZipStreet(testkit::StreetCorpus& corpus) {
  namespace ids = testkit::sample_ids;
  testkit::CasLocation harbor = CorpusLocation(9021, ids::kStreet, {});
  harbor.records.push_back(testkit::StreetCorpusRecord('S', "100", "198", 0, 1001, "C001"));
  testkit::CasPlus4Record building = testkit::StreetCorpusRecord('H', "120", "120", 0, 1101, "C001");
  building.secondary = testkit::CasRange{"1", "20", 0};
  building.secondaryCode = ids::kUnit;
  harbor.records.push_back(building);
  testkit::AddCorpusStreet(corpus, "HARBOR", {harbor});
  corpus.addresses.push_back({"120 HARBOR ST UNIT 5", "", "APO AE 09021", "09021", "1101", "C001", 'H'});
  corpus.addresses.push_back({"130 HARBOR ST", "", "APO AE 09021", "09021", "1001", "C001", 'S'});
}

TEST(MilitaryZipPipeline, AStreetAddressWithAUnitIsReadAsAStreet) {
  CorpusFolder data(AddMilitaryZipStreet);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  const ML::CMatchingPrefs prefs = PipelinePrefs();
  const struct {
    const char* line1;
    const char* zip4;
    const char* written;
  } rows[] = {
      {"120 HARBOR ST UNIT 5", "09021-1101", "120 HARBOR ST UNIT 5"},
      {"120 HARBOR ST # 5", "09021-1101", "120 HARBOR ST UNIT 5"},
      {"130 HARBOR ST", "09021-1001", "130 HARBOR ST"},
  };
  for (const auto& row : rows) {
    for (const char* lastLine : {"APO AE 09021", "09021"}) {
      SCOPED_TRACE(std::string(row.line1) + " / " + lastLine);
      ML::CMatchingOutput out;
      const ErrorHandling::CGenericError error = module.ProcessRecord(PipelineInput(row.line1, lastLine), 5, prefs, out);
      EXPECT_FALSE(error.IsError()) << error.message;
      EXPECT_EQ(out.GetZipPlus4Text(), row.zip4);
      EXPECT_EQ(out.AddressLine1, row.written);
      EXPECT_EQ(out.DPVConfirmation, 'Y');
    }
  }
}

}  // namespace
