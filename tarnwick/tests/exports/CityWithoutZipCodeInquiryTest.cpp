// Whole inquiries (z4adrinq) that give a military post or a Puerto Rico
// city with its state but no ZIP Code: the last line is found from the city
// name alone and the address gets the answer it gets with its ZIP Code.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {

std::string AnsweredZip4(const ZIP4_PARM& parm) {
  return std::string(parm.zipc, strnlen(parm.zipc, 5)) + "-" + std::string(parm.addon, strnlen(parm.addon, 4));
}

std::string ExpectedZip4(const testkit::SampleInquiry& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  return text;
}

// The military city moved to the front of the model, so that the directory
// numbers its state first: a directory numbers the military states (AA, AE,
// AP) below every other state.
void MilitaryStateFirst(testkit::SampleModel& model) {
  std::size_t military = 0;
  while (military < model.cities.size() && !model.cities[military].military) ++military;
  ASSERT_LT(military, model.cities.size());
  std::rotate(model.cities.begin(), model.cities.begin() + static_cast<std::ptrdiff_t>(military),
              model.cities.begin() + static_cast<std::ptrdiff_t>(military) + 1);
  for (testkit::SampleZip& z : model.zips) {
    if (static_cast<std::size_t>(z.city) == military) {
      z.city = 0;
    } else if (static_cast<std::size_t>(z.city) < military) {
      ++z.city;
    }
  }
}

TEST(CityWithoutZipCodeInquiryTest, AMilitaryOrPuertoRicoCityAloneFindsTheAnswerOfItsZipCode) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 7;
  settings.editModel = MilitaryStateFirst;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  for (const char* kind : {"military", "puerto-rico"}) {
    const testkit::SampleInquiry& asked = library.InquiryOfKind(kind);
    ASSERT_FALSE(asked.city.empty()) << kind;
    ZIP4_PARM withZip = InquiryBlockOf(asked);
    ASSERT_EQ(z4adrinq(&withZip), 0) << kind;
    testkit::SampleInquiry q = asked;
    q.zip.clear();
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << kind;
    const std::string where = std::string(kind) + ": " + q.line1 + " | " + q.city + " " + q.state;
    EXPECT_EQ(parm.retcc, withZip.retcc) << where;
    EXPECT_GE(parm.retcc, 31) << where;
    EXPECT_EQ(AnsweredZip4(parm), ExpectedZip4(asked)) << where;
    EXPECT_EQ(AnsweredZip4(withZip), ExpectedZip4(asked)) << where;
  }
}

}  // namespace
}  // namespace tarnwicktest
