// The early-warning and out-of-range-alias checks: the input line as
// compared with the output line, and when no look-up is made.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lookup/engine_dispatch.h"
#include "result/listed_address.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Compares input and output lines and asks when a listed-address check needs a look-up. The line
// functions take the request as an argument and write upper-case or cut text into a sized buffer,
// while check_listed_address takes only a kind and works on the request started by the fixture. A
// unit is added unless the line already has it, and APTS 5 does not count as APT 5.
TEST(ListedAddress, InputLineGetsTheUnitItLacks) {
  const struct {
    const char* line;
    const char* unit;
    const char* number;
    const char* out;
  } cases[] = {
      {"150 n main st", "APT", "5", "150 N MAIN ST APT 5"},
      {"150 N MAIN ST APT 5", "APT", "5", "150 N MAIN ST APT 5"},
      {"150 N MAIN ST APTS 5", "APT", "5", "150 N MAIN ST APTS 5 APT 5"},
      {"150 N MAIN ST", "", "5", "150 N MAIN ST"},
      {"", "STE", "9", " STE 9"},
  };
  auto request = std::make_unique<ENGINE_REQ>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    bounded_copy(request->iadl1, c.line, sizeof request->iadl1);
    bounded_copy(request->punit, c.unit, sizeof request->punit);
    bounded_copy(request->psnum, c.number, sizeof request->psnum);
    char text[51] = {};
    EXPECT_EQ(build_input_delivery_line(text, request.get(), 50), 0);
    EXPECT_STREQ(text, c.out);
  }
  char small[8] = {};
  std::strcpy(request->iadl1, "150 N MAIN ST");
  request->punit[0] = '\0';
  EXPECT_EQ(build_input_delivery_line(small, request.get(), sizeof small), 0);
  EXPECT_STREQ(small, "150 N M");
  EXPECT_EQ(build_input_delivery_line(small, request.get(), 0), -1);
  EXPECT_EQ(build_input_delivery_line(nullptr, request.get(), 8), -1);
  EXPECT_EQ(build_input_delivery_line(small, nullptr, 8), -1);
}

// The size includes the terminator, so 6 leaves five characters. A size of 1 has no room for text
// and is refused.
TEST(ListedAddress, OutputLineIsCutToTheSize) {
  auto request = std::make_unique<ENGINE_REQ>();
  std::strcpy(request->dadl1, "150 N MAIN ST");
  char text[51] = {};
  EXPECT_EQ(copy_output_line1(text, request.get(), 6), 0);
  EXPECT_STREQ(text, "150 N");
  EXPECT_EQ(copy_output_line1(text, request.get(), 1), -1);
  EXPECT_EQ(copy_output_line1(nullptr, request.get(), 10), -1);
}

class ListedAddressCheck : public ::testing::Test {
 protected:
  // The request must be started before any check, because the check gets no pointer to it. The two
  // lines differ only in case and the match has full weight, so nothing calls for a look-up until
  // a test changes a field.
  void SetUp() override {
    request_->operation = 'c';
    engine_start_request(request_.get());
    request_->retcc = 31;
    std::strcpy(request_->zip5, "62701");
    std::strcpy(request_->iadl1, "150 n main st");
    std::strcpy(request_->dadl1, "150 N MAIN ST");
    CANDIDATE_REC* result = candidate_slot(request_.get(), 0);
    std::strcpy(result->detail.zip_code, "62701");
    result->wstreet.weight = 100;
  }
  std::unique_ptr<ENGINE_REQ> request_ = std::make_unique<ENGINE_REQ>();
};

// Even kinds 0 and 3 give 0, because the kind matters only once a look-up is due.
TEST_F(ListedAddressCheck, StandardizedInputNeedsNoLookup) {
  for (const int kind : {1, 2, 3, 0}) EXPECT_EQ(check_listed_address(kind), 0) << kind;
}

// The output line differs, yet return code 21 settles the result before the lines or the kind
// count.
TEST_F(ListedAddressCheck, NoAnswerIsNeverChecked) {
  request_->retcc = 21;
  std::strcpy(request_->dadl1, "OTHER LINE");
  for (const int kind : {1, 2, 3}) EXPECT_EQ(check_listed_address(kind), 0) << kind;
}

// A penalty of 1 makes the look-up due although the lines still agree.
TEST_F(ListedAddressCheck, OtherKindsAreRefusedWhenALookupIsDue) {
  candidate_slot(request_.get(), 0)->wstreet.penalty = 1;
  EXPECT_EQ(check_listed_address(3), -1);
  EXPECT_EQ(check_listed_address(-1), -1);
  // Lists that are not open list nothing.
  EXPECT_EQ(check_listed_address(1), 0);
  EXPECT_EQ(check_listed_address(2), 0);
}

}  // namespace
}  // namespace zemmitt
