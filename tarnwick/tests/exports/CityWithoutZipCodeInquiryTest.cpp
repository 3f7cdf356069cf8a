// Whole inquiries (z4adrinq) that give a Puerto Rico city with its state
// and urbanization but no ZIP Code: the last line is found from the city
// name alone and the address gets the answer it gets with its ZIP Code.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdio>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {

std::string AnsweredZip4(const ZIP4_PARM& parm) { return std::string(parm.zipc, 5) + "-" + std::string(parm.addon, 4); }

std::string ExpectedZip4(const testkit::SampleInquiry& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  return text;
}

TEST(CityWithoutZipCodeInquiryTest, APuertoRicoCityAloneFindsTheAnswerOfItsZipCode) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 7;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  for (const char* kind : {"puerto-rico"}) {
    const testkit::SampleInquiry& asked = library.InquiryOfKind(kind);
    ASSERT_FALSE(asked.city.empty()) << kind;
    ZIP4_PARM withZip = InquiryBlockOf(asked);
    ASSERT_EQ(z4adrinq(&withZip), 0) << kind;
    testkit::SampleInquiry q = asked;
    q.zip.clear();
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << kind;
    EXPECT_EQ(parm.retcc, withZip.retcc) << kind << ": " << q.line1 << " | " << q.city << " " << q.state;
    EXPECT_GE(parm.retcc, 31) << kind;
    EXPECT_EQ(AnsweredZip4(parm), ExpectedZip4(asked)) << kind;
    EXPECT_EQ(AnsweredZip4(parm), AnsweredZip4(withZip)) << kind;
  }
}

}  // namespace
}  // namespace tarnwicktest
