// The input alternatives of an unanswered inquiry: their conditions, the
// order in which the driver tries them, and the undo of a Puerto Rico
// rewrite.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lookup/engine_dispatch.h"
#include "rules/token_list.h"
#include "scan/input_alternatives.h"
#include "support/strutil.h"

namespace zemmitt::input_alternatives_cases {
namespace {

// The alternatives work on engine-wide records, not on arguments, so SetUp rebinds the request and
// clears the retry state for each test. next_input_alternative() changes the request and answers 1
// when the inquiry should run again; the tests call it repeatedly in place of real re-runs.
class InputAlternatives : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_start_request(request_.get());
    clear_input_alternatives();
    StandardizeLists& lists = standardize_lists();
    std::memset(lists.storage, 0, sizeof lists.storage);
    // The token line points into the shared storage, which must be cleared first so that words
    // from an earlier test don't remain.
    lists.line1 = lists.storage[0];
    CITY_ZIP_REC& zip = *engine_records().city_zip;
    // Two entries with different roles: the first supplies the state of the ZIP code, the second
    // the name CAROLINA, which the Puerto Rico cases recognize as an urbanization.
    zip.entry_count = 2;
    bounded_copy(zip.entries[0].state_abbrev, "IL", sizeof zip.entries[0].state_abbrev);
    bounded_copy(zip.entries[1].city_name, "CAROLINA", sizeof zip.entries[1].city_name);
    zip.entries[1].facility_cd = 'U';
  }
  // The list outlives the fixture, so the pointer is dropped to keep later tests from seeing these
  // words.
  void TearDown() override { standardize_lists().line1 = nullptr; }
  PARSED_ADDR& Parsed() { return *engine_records().parsed; }
  // Fills the raw request line and the parsed fields separately, because the alternatives decide
  // by the parse but rewrite the raw line. Nothing checks that the two agree.
  void Address(const char* line, const char* number, const char* street, const char* state, int retcc) {
    bounded_copy(request_->iadl1, line, sizeof request_->iadl1);
    request_->retcc = static_cast<std::uint8_t>(retcc);
    bounded_copy(Parsed().ppnum, number, sizeof Parsed().ppnum);
    bounded_copy(Parsed().ppnam, street, sizeof Parsed().ppnam);
    bounded_copy(Parsed().state, state, sizeof Parsed().state);
  }
  static void Word(int i, char cls, const char* text) {
    TOKEN_REC& w = standardize_lists().line1[i];
    w.cls = cls;
    bounded_copy(w.text, text, sizeof w.text);
  }

  std::unique_ptr<ENGINE_REQ> request_ = std::make_unique<ENGINE_REQ>();
};

TEST_F(InputAlternatives, MilitaryZipCodesGiveTheirCity) {
  const struct {
    const char* zip;
    int changed;
    const char* city;
  } cases[] = {
      {"09000", 1, "FPO AE"}, {"09001", 1, "APO AE"}, {"09899", 1, "APO AE"},
      {"34500", 1, "APO AA"}, {"96699", 1, "APO AP"}, {"96700", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zip);
    // The saved input and the re-run count persist between calls, so a row would otherwise start
    // from the state of the one before.
    clear_input_alternatives();
    request_->ictyi[0] = '\0';
    bounded_copy(request_->izipc, c.zip, sizeof request_->izipc);
    bounded_copy(Parsed().zip, c.zip, sizeof Parsed().zip);
    EXPECT_EQ(military_city_alternative(request_.get(), &Parsed()), c.changed);
    EXPECT_STREQ(request_->ictyi, c.city);
    // The ZIP code is moved to saved_zip even when no city fits: 96700 gives no change, yet the
    // request loses its code until it is restored.
    EXPECT_STREQ(request_->izipc, "");
    EXPECT_STREQ(input_alternatives().saved_zip, c.zip);
  }
}

TEST_F(InputAlternatives, CityEndingWithTheZipCodeIsCutBeforeIt) {
  bounded_copy(request_->ictyi, " APO AE 09001 ", sizeof request_->ictyi);
  bounded_copy(request_->izipc, "09001", sizeof request_->izipc);
  bounded_copy(Parsed().zip, "09001", sizeof Parsed().zip);
  EXPECT_EQ(military_city_alternative(request_.get(), &Parsed()), 1);
  // The city is cut where the ZIP code begins and the blanks at both ends go too, leaving "APO
  // AE".
  EXPECT_STREQ(request_->ictyi, "APO AE");
  EXPECT_STREQ(request_->izipc, "");
  restore_military_input(request_.get());
  // The restore brings back the exact text, outer blanks included, not the trimmed form.
  EXPECT_STREQ(request_->ictyi, " APO AE 09001 ");
  EXPECT_STREQ(request_->izipc, "09001");
}

TEST_F(InputAlternatives, MilitaryAlternativeOnlyWithinTwoReruns) {
  bounded_copy(Parsed().zip, "09001", sizeof Parsed().zip);
  // Two re-runs are the limit; the ZIP code would otherwise qualify, as it does in the table
  // above.
  input_alternatives().reruns = 2;
  EXPECT_EQ(military_city_alternative(request_.get(), &Parsed()), 0);
  EXPECT_STREQ(request_->ictyi, "");
}

TEST_F(InputAlternatives, OneLetterWordJoinsTheHouseNumberOutsidePuertoRico) {
  Address("123 a main", "123", "A MAIN", "IL", RESULT_NOT_FOUND);
  EXPECT_EQ(next_input_alternative(), 1);
  // The letter changes places with the blank before it, which leaves two blanks in a row and keeps
  // the line's length and letter case.
  EXPECT_STREQ(request_->iadl1, "123a  main");
  // Only before the first re-run.
  Address("123 A MAIN", "123", "A MAIN", "IL", RESULT_NOT_FOUND);
  input_alternatives().reruns = 1;
  EXPECT_EQ(next_input_alternative(), 0);
  EXPECT_STREQ(request_->iadl1, "123 A MAIN");
}

TEST_F(InputAlternatives, OneLetterWordStaysInPuertoRico) {
  Address("123 A MAIN", "123", "A MAIN", "PR", RESULT_NOT_FOUND);
  EXPECT_EQ(next_input_alternative(), 0);
  EXPECT_STREQ(request_->iadl1, "123 A MAIN");
  // The Puerto Rico branch counts an attempt even though it found nothing to rewrite.
  EXPECT_EQ(input_alternatives().urb_tries, 1);
}

TEST_F(InputAlternatives, ShortLeadingNumberJoinsTheNextWord) {
  Address("12 34 MAIN ST", "34", "MAIN", "IL", RESULT_NOT_FOUND);
  // The parse took 34 as the house number and left 12 as a name word; this pattern of word classes
  // is what the join looks for.
  Word(0, CLS_NAME, "12");
  Word(1, CLS_NUMBER, "34");
  Word(2, CLS_NAME, "MAIN");
  request_->finance[0] = 0x42;
  // Stays set through all three calls, so the last refusal comes from the finance number alone.
  Parsed().notes4 = 0x80;
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "1234 MAIN ST");
  // A line without a blank still asks for a re-run.
  Address("1234", "34", "MAIN", "IL", RESULT_NOT_FOUND);
  // A return of 1 is no proof that the line changed, so callers can't use it as such.
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "1234");
  // Outside finance numbers 42xxxx the line is left alone.
  request_->finance[0] = 0x43;
  Address("12 34 MAIN ST", "34", "MAIN", "IL", RESULT_NOT_FOUND);
  EXPECT_EQ(next_input_alternative(), 0);
}

TEST_F(InputAlternatives, MilitaryAlternativeComesBeforeThePuertoRicoForms) {
  Address("PSC 1 BOX 5", "5", "", "AE", RESULT_NOT_FOUND);
  bounded_copy(Parsed().zip, "09001", sizeof Parsed().zip);
  engine_records().match->ctlflags = 0x80;
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->ictyi, "APO AE");
  // A zero count shows that the Puerto Rico forms were not reached once the military city had been
  // supplied.
  EXPECT_EQ(input_alternatives().urb_tries, 0);
}

TEST_F(InputAlternatives, TrailingUrbanizationIsTriedThenUndone) {
  Address("CALLE SOL 150 CAROLINA", "150", "CALLE SOL", "PR", RESULT_NOT_FOUND);
  EXPECT_EQ(next_input_alternative(), 1);
  // The cut removes the name but not the blank before it, so the line keeps a trailing blank.
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150 ");
  EXPECT_STREQ(request_->iprurb, "CAROLINA");
  EXPECT_EQ(input_alternatives().urb_tries, 1);
  // The re-run found nothing either: line 1 and the urbanization go back.
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150 CAROLINA");
  EXPECT_STREQ(request_->iprurb, "");
  // With the undo done and the count used up there is nothing left to try; this 0 is what ends the
  // re-runs.
  EXPECT_EQ(next_input_alternative(), 0);
}

TEST_F(InputAlternatives, TrailingUrbanizationWithoutNumberStaysUnmarked) {
  // Without a parsed house number, one call makes two changes: CAROLINA moves to the urbanization,
  // then 150 moves to the front of the line.
  Address("CALLE SOL 150 CAROLINA", "", "CALLE SOL", "PR", RESULT_NOT_FOUND);
  EXPECT_EQ(next_input_alternative(), 1);  // the block and house form follows at once
  EXPECT_STREQ(request_->iprurb, "CAROLINA");
  // Just the line is recorded as changed here, so the two flags do not tell by themselves which
  // fields were touched.
  EXPECT_EQ(input_alternatives().urb_changed, 0);
  EXPECT_EQ(input_alternatives().line_changed, 1);
  EXPECT_STREQ(request_->iadl1, "150 CALLE SOL ");
}

TEST_F(InputAlternatives, HouseNumberMovedToTheFrontIsUndoneWhenItFails) {
  Address("CALLE SOL 150", "", "CALLE SOL 150", "PR", RESULT_NOT_FOUND);
  bounded_copy(request_->iprurb, "VILLA  CAROLINA", sizeof request_->iprurb);
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "150 CALLE SOL ");
  // The double blank inside the urbanization is reduced to one in the same step.
  EXPECT_STREQ(request_->iprurb, "VILLA CAROLINA");
  // The undo also answers 1, because the restored line has to be run again for the results to
  // match it.
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150");
  EXPECT_EQ(input_alternatives().line_changed, 0);
}

TEST_F(InputAlternatives, FailedPickStillAsksForARerunWithTheLineAsItWas) {
  Address("CALLE SOL 150", "150", "CALLE SOL", "PR", RESULT_MULTIPLE);
  bounded_copy(request_->urbname, "CAROLINA", sizeof request_->urbname);
  // Two responses are reported, but picking one by its urbanization fails. The call must then
  // leave line and result code as they were and still count the try.
  request_->respn = 2;
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "CALLE SOL 150");
  EXPECT_EQ(request_->retcc, RESULT_MULTIPLE);
  EXPECT_EQ(input_alternatives().urb_tries, 1);
}

TEST_F(InputAlternatives, PuertoRicoByTheZipCodeRecordState) {
  // The size 3 leaves room for the two letters and the terminator.
  bounded_copy(engine_records().city_zip->entries[0].state_abbrev, "PR", 3);
  // The parsed state is empty, so the Puerto Rico forms can be reached solely through the state of
  // the first ZIP code entry.
  Address("CALLE SOL 150", "", "CALLE SOL 150", "", RESULT_NOT_FOUND);
  bounded_copy(request_->iprurb, "CAROLINA", sizeof request_->iprurb);
  EXPECT_EQ(next_input_alternative(), 1);
  EXPECT_STREQ(request_->iadl1, "150 CALLE SOL ");
}

}  // namespace
}  // namespace zemmitt::input_alternatives_cases
