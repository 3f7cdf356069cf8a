// The DPV step of the result finishing on a written directory and a written
// DPV data set: the ZIP-on-file indicator and ZIP-source word, the DPV
// answer, the record type the directory's record-type table gives under
// option 38, and the residential delivery indicator under option 73.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "accessor_fixture.h"
#include "addons/dpv/acquisition.h"
#include "database/open/directory_data.h"
#include "dpv_table_set.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/addons/dpv_step_inputs.h"
#include "result/addons/result_addons_stage.h"
#include "testing/directory_writer.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "written_images.h"

namespace {

// Runs the DPV step against tables written for the test. The fixture writes a record-type table
// and a DPV set, points the global directory data and DPV folder at them, and keeps one
// acquisition loaded for the test. Most cases then build a fresh engine and result, attach the
// result to the lookup context, call DpvProcessing and read back what it stored. Options are
// global, so the constructor sets a starting value and the loops change it case by case. The last
// test needs no tables: it calls the two functions that derive the step's inputs directly.
constexpr int kOnFileZip = 15201;
constexpr int kOffFileZip = 15202;

testkit::DirectoryDescription RecordTypeDirectory() {
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kOnFileZip}, {.zip = kOffFileZip, .onFile = false}};
  // Add-ons 1 to 2 of 15201 are firms, 3 a general delivery, 4 has no
  // letter; 15202 would be a PO Box.
  d.recordTypes = {{static_cast<std::uint32_t>(kOnFileZip), 1, 2, 'F'},
                   {static_cast<std::uint32_t>(kOnFileZip), 3, 3, 'G'},
                   {static_cast<std::uint32_t>(kOnFileZip), 4, 4, ' '},
                   {static_cast<std::uint32_t>(kOffFileZip), 1, 9, 'P'}};
  return d;
}

class DpvProcessingTest : public ::testing::Test {
 protected:
  DpvProcessingTest() : cwd_(dir_.path()), images_(RecordTypeDirectory()) {
    // The table is taken by reference from images_, a member, so its bytes last as long as the
    // fixture. Image and size must come from the same vector.
    const testkit::ByteVector& table = images_.files["str/rectype.bin"];
    directoryData.rectype = tarnwicktest::ImageOf(table);
    directoryData.rectypeSize = static_cast<std::uint32_t>(table.size());
    tarnwicktest::SetDpvTableOptions(false, false);
    lookupOptions.Set(Option::kProfileNineRules, 0);
    testkit::AddonDpvSet set;
    const auto point = testkit::DeliverablePoint;
    // The first text is ZIP Code and add-on run together: 152010003 is 15201-0003. Add-on 1 has
    // only number 123, so a case with 77 there is denied. 15202-0001 is deliverable as well, so
    // its case fails to get a letter because of the ZIP Code and not because of DPV.
    set.points = {point("152010001", "123", "", "", {}), point("152010003", "9", "", "", {}),
                  point("152010004", "40", "", "", {}), point("152020001", "5", "", "", {})};
    set.translations = {{999990001, 1}};
    // The one ZIP+4 listed here is the one expected to read 'N', a business; 15201-0001 is not
    // listed and reads 'Y'.
    set.rdi9 = {"152010003"};
    testkit::WriteAddonDpvSet(set, dir_.Join("dpv"));
    dpv::SetDpvFolder(dir_.Join("dpv/"));
    kept_ = std::make_unique<dpv::Acquisition>();
    tarnwicktest::ReadRegisteredBlocks();
    // The residential tables are loaded; the step asks them only under
    // option 73.
    lookupOptions.Set(Option::kRdi, 0);
  }
  // The acquisition goes first, while the folder, the images and the DPV state are still in place.
  ~DpvProcessingTest() override { kept_.reset(); }

  // A street result at the ZIP+4 with its primary number, as the finishing
  // hands it to the step.
  static void Prepare(LookupResult& result, int zip, int addOn, const std::string& primary, int point = 1) {
    result.assignedCodes = ZipCodeTriple(zip, addOn, point, 0);
    // A negative point stands for no delivery point and clears the flag; 0 would still count as
    // one.
    result.hasDeliveryPoint = point >= 0 ? 1 : 0;
    SetFixedText(result.primaryNumber, primary);
    SetFixedText(result.inputZip, std::to_string(zip));
    SetFixedText(result.carrierRoute, "C001");
    // These are the values a case sees again when the step leaves the record type alone, so 'S'
    // with 17 in a row means unchanged.
    result.recordTypeLetter = 'S';
    result.recordTypeCode = 17;
  }

  // Members are destroyed in reverse order, so the guard, declared first, outlives all the others.
  tarnwicktest::DpvStateGuard guard_;
  testkit::TempDir dir_;
  // Declared after dir_, so it is destroyed before the folder it was given is removed.
  testkit::ScopedWorkingDirectory cwd_;
  tarnwicktest::WrittenImages images_;
  std::unique_ptr<dpv::Acquisition> kept_;
};

TEST_F(DpvProcessingTest, TheRecordTypeTableGivesTheLetterOnlyForAZipOnFileThatDpvDidNotDeny) {
  ASSERT_TRUE(kept_->Loaded());
  struct Case {
    const char* name;
    bool option;
    int zip, addOn;
    const char* primary;
    int onFile;
    char confirmation, letter;
    int code;
  };
  // A letter of the table brings its own code: 'F' gives 57 and 'G' gives 35. The other four rows
  // each lack one condition, namely a non-blank letter, the option, a confirmation or a ZIP Code
  // on file, and keep 'S' with 17.
  const Case cases[] = {
      {"a firm record of the table", true, kOnFileZip, 1, "123", 1, 'Y', 'F', 57},
      {"a general-delivery record", true, kOnFileZip, 3, "9", 1, 'Y', 'G', 35},
      {"a blank letter keeps the street", true, kOnFileZip, 4, "40", 1, 'Y', 'S', 17},
      {"without option 38 the table is not read", false, kOnFileZip, 1, "123", 1, 'Y', 'S', 17},
      {"DPV denied the address", true, kOnFileZip, 1, "77", 1, 'N', 'S', 17},
      {"a ZIP Code off file", true, kOffFileZip, 1, "5", 0, 'Y', 'S', 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tarnwicktest::OptionScope option(Option::kProfileNineRules, c.option ? 1 : 0);
    ZIP5 engine;
    LookupResult result;
    Prepare(result, c.zip, c.addOn, c.primary);
    engine.lookupContext.currentResult = &result;
    engine.Afbuf().zip_source_word = 3;
    engine.Addons().DpvProcessing();
    EXPECT_EQ(result.dpvZipOnFile, c.onFile);
    // The source word is copied from the AFBUF in every row, also where the option is off or DPV
    // denies the address.
    EXPECT_EQ(result.zipSourceWord, 3);
    EXPECT_EQ(result.dpv.Confirmation(), c.confirmation);
    EXPECT_EQ(result.recordTypeLetter, c.letter);
    EXPECT_EQ(result.recordTypeCode, c.code);
  }
}

TEST_F(DpvProcessingTest, TheResidentialIndicatorIsLookedUpUnlessFootnoteR7WasRecorded) {
  struct Case {
    const char* name;
    bool option;
    int addOn;
    const char* primary;
    int point;
    std::int32_t route;
    char indicator;
  };
  // The route kind sits above the low twelve bits and the route number within them: (3 << 12) |
  // 777 is 13065. Kind 2 with number 1 is 8193.
  constexpr std::int32_t kRoute777 = (3 << 12) | 777;
  constexpr std::int32_t kRoute1 = (2 << 12) | 1;
  const Case cases[] = {
      {"a business ZIP+4", true, 3, "9", 1, kRoute1, 'N'},
      {"a residential ZIP+4", true, 1, "123", 1, kRoute1, 'Y'},
      {"rural route 777 records R7: a blank", true, 1, "123", 1, kRoute777, ' '},
      {"no delivery point: untouched", true, 1, "123", -1, kRoute1, 'x'},
      {"without option 73: untouched", false, 1, "123", 1, kRoute1, 'x'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tarnwicktest::OptionScope option(Option::kRdi, c.option ? 1 : 0);
    ZIP5 engine;
    LookupResult result;
    Prepare(result, kOnFileZip, c.addOn, c.primary, c.point);
    result.carrierRouteCode = c.route;
    // No lookup outcome in the rows is 'x', so finding it afterwards shows the step did not write
    // the field; a blank shows that it did.
    result.rdiIndicator = 'x';
    engine.lookupContext.currentResult = &result;
    engine.Addons().DpvProcessing();
    EXPECT_EQ(result.rdiIndicator, c.indicator) << result.dpv.Confirmation();
    EXPECT_EQ(result.GetDpvFootnoteFlag("R7"), c.route == kRoute777 ? 1 : 0);
  }
}

TEST_F(DpvProcessingTest, AUniqueZipIsConfirmedWithoutTheTablesAndItsFootnotesAreBuilt) {
  ZIP5 engine;
  LookupResult result;
  // 15201-0007 with number 999 is not among the written points, so the 'Y' can only come from the
  // unique ZIP Code.
  Prepare(result, kOnFileZip, 7, "999");
  result.uniqueZip = 1;
  engine.lookupContext.currentResult = &result;
  engine.Addons().DpvProcessing();
  EXPECT_EQ(result.dpv.Confirmation(), 'Y');
  EXPECT_EQ(result.GetDpvFootnoteFlag("U1"), 1);
  EXPECT_EQ(result.dpvFootnotes.Codes().size(), 2u);
}

// The street match leaves the house number in the number text as well as
// in the primary number; the step confirms the primary number alone then,
// and a unit only when the parsed input has one.
TEST_F(DpvProcessingTest, AStreetMatchIsConfirmedWithoutItsHouseNumberAsUnit) {
  struct Case {
    const char* name;
    const char* parsedSecondary;
    char confirmation;
    bool footnoteBB, footnoteCC;
  };
  const Case cases[] = {
      {"no unit in the input", "", 'Y', true, false},
      {"a unit without designator is dropped on a street line", "7", 'Y', true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZIP5 engine;
    LookupResult result;
    Prepare(result, kOnFileZip, 1, "123");
    SetFixedText(result.numberText, "123");
    SetFixedText(result.parsed.parsedSecondaryNumber, c.parsedSecondary);
    // The line type comes from the match record, not from the result's own code. 17 gives type 2,
    // for which the unit is read from the parsed input and the number text 123 is left out.
    engine.Bfbuf().match.record_type_code = 17;
    engine.lookupContext.currentResult = &result;
    engine.Addons().DpvProcessing();
    EXPECT_EQ(result.dpv.Confirmation(), c.confirmation);
    EXPECT_EQ(result.GetDpvFootnoteFlag("BB"), c.footnoteBB ? 1 : 0);
    EXPECT_EQ(result.GetDpvFootnoteFlag("CC"), c.footnoteCC ? 1 : 0);
  }
}

TEST(DpvStepInputsTest, TheLineTypeAndTheSecondaryFollowTheMatchedRecord) {
  struct Case {
    const char* name;
    std::int32_t conversionKind, recordType;
    int lineType;
    const char* secondary;
  };
  // A conversion kind other than 0 is the line type itself, whatever the record type. Otherwise
  // the type decides with its upper bits dropped: 64 + 48 is 112, whose low six bits are 48, a PO
  // Box. Types 1 and 4 take the number text 77 as secondary, types 2 and 0 the parsed 5.
  const Case cases[] = {
      {"a street record", 0, 17, 2, "5"},
      {"a highrise record", 0, 49, 2, "5"},
      {"a PO Box record", 0, 48, 1, "77"},
      {"a rural route record", 0, 20, 4, "77"},
      {"a rural box record", 0, 36, 4, "77"},
      {"flag bits above the type", 0, 64 + 48, 1, "77"},
      {"nothing matched", 0, 0, 0, "5"},
      {"a LACSLink conversion decides", 2, 48, 2, "5"},
      {"a conversion to a PO Box", 1, 17, 1, "77"},
  };
  LookupResult result;
  SetFixedText(result.numberText, "77");
  SetFixedText(result.parsed.parsedSecondaryNumber, "5");
  SetFixedText(result.primaryNumber, "12");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int lineType = DpvLineTypeOf(c.conversionKind, c.recordType);
    EXPECT_EQ(lineType, c.lineType);
    const DpvStepMatch match = DpvMatchOf(result, lineType);
    EXPECT_EQ(match.secondaryNumberText, c.secondary);
    EXPECT_EQ(match.formattedPrimaryText, "12");
  }
}

}  // namespace
