// The Puerto Rico rewrites of line 1 and the urbanization, over a ZIP Code
// record with urbanization names, and the urbanization picked from a
// multiple response of a written data set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "scan/input_alternatives.h"
#include "scan/puerto_rico_alternatives.h"
#include "support/strutil.h"

namespace zemmitt::puerto_rico_alternatives_cases {
namespace {

class PuertoRicoAlternatives : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    engine_start_request(request_.get());
    clear_input_alternatives();
    CITY_ZIP_REC& zip = *engine_records().city_zip;
    // The record belongs to the engine and not to the fixture, so its count is reset before names
    // are added; otherwise entries would pile up behind earlier ones.
    zip.entry_count = 0;
    AddName("SAN JUAN", 'P');
    AddName("VILLA CAROLINA", 'U');
    AddName("EL SENORIAL", 'U');
  }
  // Appends at entry_count and raises it, so the calls in SetUp fix the order of the entries. The
  // slot is zeroed first, so fields not set here are empty. Facility 'U' marks an urbanization and
  // SAN JUAN gets 'P'.
  static void AddName(const char* name, char facility) {
    CITY_ZIP_REC& zip = *engine_records().city_zip;
    ZIP5_ENTRY& e = zip.entries[zip.entry_count++];
    std::memset(&e, 0, sizeof e);
    bounded_copy(e.city_name, name, sizeof e.city_name);
    bounded_copy(e.state_abbrev, "PR", sizeof e.state_abbrev);
    e.facility_cd = facility;
  }
  void Line(const char* text) { bounded_copy(request_->iadl1, text, sizeof request_->iadl1); }

  // make_unique value-initialises the request, which is why a test can later expect an operation
  // of '\0' where nothing set one.
  std::unique_ptr<ENGINE_REQ> request_ = std::make_unique<ENGINE_REQ>();
};

TEST_F(PuertoRicoAlternatives, SqueezeKeepsOneBlankBetweenWords) {
  char text[32] = "  CALLE \t  SOL  5  ";
  squeeze_blanks(text);
  EXPECT_STREQ(text, "CALLE SOL 5");
  // Index 12 held the O of SOL and index 14 a blank before the text was shortened to 11
  // characters. Both must now be zero, so the tail is cleared and not just cut off by a
  // terminator.
  EXPECT_EQ(text[12], '\0');
  EXPECT_EQ(text[14], '\0');
}

TEST_F(PuertoRicoAlternatives, LineWordsKeepTheirPositionsAndEndWithAClearedSlot) {
  int last = -1;
  EXPECT_EQ(split_line_words("CALLE SOL 150", &last), 1);
  ASSERT_EQ(last, 2);
  const LINE_WORD* w = line_words();
  EXPECT_STREQ(w[0].text, "CALLE");
  // Positions count from the start of the line: CALLE fills 0 to 4, SOL starts at 6 and 150 at 10.
  EXPECT_EQ(w[1].pos, 6);
  EXPECT_STREQ(w[2].text, "150");
  EXPECT_EQ(w[2].pos, 10);
  EXPECT_STREQ(w[3].text, "");
  split_line_words("A B C D E F G H I J K L", &last);
  EXPECT_EQ(last, 9);
  EXPECT_STREQ(w[9].text, "J K L");
}

TEST_F(PuertoRicoAlternatives, LetterOutsideTheSet) {
  EXPECT_EQ(is_letter_outside('C', "EWSN", 4), 1);
  EXPECT_EQ(is_letter_outside('E', "EWSN", 4), 0);
  // Length 3 limits the set to E, W and S, so N counts as outside. A digit is never outside,
  // because only letters are asked about.
  EXPECT_EQ(is_letter_outside('N', "EWSN", 3), 1);
  EXPECT_EQ(is_letter_outside('5', "EWSN", 4), 0);
}

TEST_F(PuertoRicoAlternatives, SpanishLineReordersAsItsWordsSay) {
  // The house number moves to the front. A single letter before it joins it when it is no compass
  // letter, so C 12 becomes C12 while E 12 leaves E in the street name; with 12B the number
  // already has a letter and C stays behind too. A block and a house number become 5-7. Removed
  // words leave their blanks, hence the trailing blanks in the expected texts.
  const struct {
    const char* line;
    const char* unit;
    int changed;
    const char* out;
  } cases[] = {
      {"CALLESOL", "", 0, "CALLESOL"},
      {"CALLE 5", "", 1, "5 CALLE"},
      {"calle sol 5", "", 1, "5 CALLE SOL "},
      {"CALLE SOL NUM 5", "", 1, "5 CALLE SOL  "},
      {"CALLE SOL E 12", "", 1, "12 CALLE SOL E "},
      {"CALLE SOL C 12", "", 1, "C12 CALLE SOL "},
      {"CALLE SOL C 12B", "", 1, "12B CALLE SOL C "},
      {"CALLE SOL BLQ 5 X 7", "", 1, "5-7 CALLE SOL "},
      {"CALLE SOL 5 APT", "APT", 1, "5 CALLE SOL "},
      {"ABC", "", 0, "ABC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Line(c.line);
    // The request is reused for each case, so the unit is written even when empty, to clear the
    // APT of an earlier one.
    bounded_copy(request_->punit, c.unit, sizeof request_->punit);
    EXPECT_EQ(reorder_spanish_line(request_.get()), c.changed);
    EXPECT_STREQ(request_->iadl1, c.out);
    // The line is saved with its original case, and also when nothing was reordered.
    EXPECT_STREQ(input_alternatives().saved_line, c.line);
  }
}

TEST_F(PuertoRicoAlternatives, GenericWordsLeaveTheName) {
  char text[81] = "urb. villa carolina";
  // With 1 as the second argument the function rewrites the text: upper case, and without generic
  // words such as URB. and VILLA. With 0 it reports a position, as the next test shows.
  EXPECT_EQ(scan_urbanization_words(text, 1), 1);
  EXPECT_STREQ(text, "CAROLINA");
  char empty[4] = "";
  EXPECT_EQ(scan_urbanization_words(empty, 1), 0);
  EXPECT_EQ(scan_urbanization_words(empty, 0), 0);
}

TEST_F(PuertoRicoAlternatives, UrbanizationNameFoundWithOrWithoutItsPrefix) {
  // Positions are offsets into the text, such as 12 for the word after "CALLE 5 150 ". With VILLA
  // present the answer is 18, so the cut falls after the prefix word. If no listed name is found,
  // a generic word such as RES marks the start, and -1 means neither was found.
  const struct {
    const char* text;
    int pos;
  } cases[] = {
      {"CALLE 5 150 CAROLINA", 12},        // the name without its prefix word
      {"CALLE 5 150 VILLA CAROLINA", 18},  // the prefix word stays before the name
      {"CALLE 5 150 RES LOS PINOS", 12},   // no name: the generic word
      {"CALLE 5 150", -1},
      {"CALLE DE CAROLINA 5 CAROLINA", 20},  // the word after DE begins no match
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char text[81];
    bounded_copy(text, c.text, sizeof text);
    EXPECT_EQ(scan_urbanization_words(text, 0), c.pos);
  }
}

TEST_F(PuertoRicoAlternatives, TrailingUrbanizationMovesIntoItsField) {
  Line("Calle Sol 150 Carolina");
  EXPECT_EQ(split_trailing_urbanization(request_.get()), 1);
  EXPECT_STREQ(request_->iprurb, "CAROLINA");
  // The line is cut where the name begins, so the blank before it stays; the case changes with it,
  // while saved_line keeps the text as typed.
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150 ");
  EXPECT_STREQ(input_alternatives().saved_line, "Calle Sol 150 Carolina");
}

TEST_F(PuertoRicoAlternatives, TrailingUrbanizationNeedsThreeWordsAndAnEmptyField) {
  // Each line breaks one condition: only two words, a field already filled, a name at the start
  // and not at the end, and a line too short to split. The line and the field must then be exactly
  // as they were.
  const struct {
    const char* line;
    const char* urb;
  } cases[] = {
      {"150 CAROLINA", ""},
      {"CALLE SOL 150 CAROLINA", "VILLA NEVAREZ"},
      {"CAROLINA CALLE SOL 150", ""},
      {"CAR", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Line(c.line);
    bounded_copy(request_->iprurb, c.urb, sizeof request_->iprurb);
    EXPECT_EQ(split_trailing_urbanization(request_.get()), 0);
    EXPECT_STREQ(request_->iadl1, c.line);
    EXPECT_STREQ(request_->iprurb, c.urb);
  }
}

TEST_F(PuertoRicoAlternatives, FailedStandardizeOfAStackEntryPutsLineOneBack) {
  Line("CALLE  SOL 150");
  bounded_copy(request_->urbname, "URB CAROLINA", sizeof request_->urbname);
  request_->respn = 2;
  EXPECT_EQ(pick_urbanization_from_stack(request_.get()), 0);
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150");
  EXPECT_EQ(request_->operation, REQUEST_STANDARDIZE);
}

TEST_F(PuertoRicoAlternatives, NothingToPickWithoutAnUrbanization) {
  Line("CALLE SOL 150");
  request_->respn = 2;
  EXPECT_EQ(pick_urbanization_from_stack(request_.get()), 0);
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150");
  // Neither an urbanization nor a second line is present, so the function returns before it starts
  // a standardize request, and the operation is still unset.
  EXPECT_EQ(request_->operation, '\0');
}

}  // namespace
}  // namespace zemmitt::puerto_rico_alternatives_cases

namespace zemmitt::puerto_rico_alternatives_cases {
namespace {

// The urbanization picked from a multiple response, over a written data set
// where N MAIN ST lies in one urbanization and ELM ST in another.
class UrbanizationPick : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Two records get urbanization codes, and the two entries added to the ZIP Code tie those codes
  // to names. This must be done before OpenOver writes and opens the set. A failed ASSERT here
  // ends SetUp, and the test body does not run.
  void SetUp() override {
    std::vector<testkit::AmsAddressRecord> records = inquirytest::SpringfieldRecords();
    records[0].urbanization = "U00001";  // 100-198 N MAIN ST
    records[3].urbanization = "U00002";  // 1-99 ELM ST
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    set.zips[0].entries.push_back(testkit::AmsUrbanizationEntry("VILLA CAROLINA", "U00001"));
    set.zips[0].entries.push_back(testkit::AmsUrbanizationEntry("EL SENORIAL", "U00002"));
    ASSERT_EQ(inquirytest::OpenOver(dir_, set, &settings_), 0);
    // The response stack of a multiple answer: the two records as the
    // inquiries that name their directionals find them.
    const STACK_ENTRY north = AnswerOf("150 N MAIN ST");
    const STACK_ENTRY elm = AnswerOf("12 ELM ST");
    // Run last so that the engine's request holds the line without a directional. Its own stack is
    // then overwritten with the two saved entries, and respn is set to match their number.
    AnswerOf("150  MAIN ST");
    engine_response_stack()[0] = north;
    engine_response_stack()[1] = elm;
    Request().respn = 2;
  }
  // Returns a copy of the first stack entry, because the stack belongs to the engine and the next
  // inquiry writes over it.
  STACK_ENTRY AnswerOf(const char* line1) {
    inquirytest::SetInput(parm_.get(), line1, "SPRINGFIELD", "IL", "62701");
    EXPECT_EQ(z4adrinq(parm_.get()), 0);
    return engine_response_stack()[0];
  }
  // Runs before the members are destroyed, so the library is closed while dir_ still exists.
  void TearDown() override { z4remove(); }
  // The engine's own request, as the last inquiry left it, and not the caller's parm_; tests alter
  // it directly before picking.
  ENGINE_REQ& Request() { return engine_state().request; }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
  std::unique_ptr<ZIP4_PARM> parm_ = std::make_unique<ZIP4_PARM>();
};

TEST_F(UrbanizationPick, TheOneSimilarEntryBecomesTheInputUrbanization) {
  // The prefix, the mixed case and the double blank must all be cleaned away before this text can
  // equal the listed EL SENORIAL.
  bounded_copy(Request().urbname, "Urb. El  Senorial", sizeof Request().urbname);
  EXPECT_EQ(pick_urbanization_from_stack(&Request()), 1);
  EXPECT_STREQ(Request().iprurb, "EL SENORIAL");
  // Success switches the operation back to an address inquiry with the urbanization filled in,
  // whereas a failed pick leaves REQUEST_STANDARDIZE.
  EXPECT_EQ(Request().operation, REQUEST_ADDRESS_INQUIRY);
  EXPECT_STREQ(Request().iadl1, "150 MAIN ST");
}

TEST_F(UrbanizationPick, LineTwoServesWhenNoUrbanizationWasGivenAndIsThenCleared) {
  bounded_copy(Request().sadl2, "EL SENORIAL", sizeof Request().sadl2);
  bounded_copy(Request().iadl2, "EL SENORIAL", sizeof Request().iadl2);
  EXPECT_EQ(pick_urbanization_from_stack(&Request()), 1);
  EXPECT_STREQ(Request().iprurb, "EL SENORIAL");
  EXPECT_STREQ(Request().sadl2, "");
  EXPECT_STREQ(Request().iadl2, "");
}

TEST_F(UrbanizationPick, NoSimilarEntryKeepsTheCleanedUrbanization) {
  bounded_copy(Request().urbname, "URB LAS LOMAS", sizeof Request().urbname);
  EXPECT_EQ(pick_urbanization_from_stack(&Request()), 0);
  // The generic word URB is gone although no entry was similar: the cleaning happens before the
  // comparison and is not undone, while iprurb stays empty.
  EXPECT_STREQ(Request().urbname, "LAS LOMAS");
  EXPECT_STREQ(Request().iprurb, "");
  EXPECT_STREQ(Request().iadl1, "150 MAIN ST");
  EXPECT_EQ(Request().operation, REQUEST_STANDARDIZE);
}

}  // namespace
}  // namespace zemmitt::puerto_rico_alternatives_cases
