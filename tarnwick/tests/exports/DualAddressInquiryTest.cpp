// z4adrinq over the written sample with a PO Box line and a street line in
// the two address fields: the answer uses one of them, marks the block as a
// dual address (footnotes J and N) and hands the other back in dadl3; when
// neither line is on file the inquiry answers 10.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "exports/inquiry_input.h"
#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {
namespace dual_address_test {

constexpr int kDualAddressRetcc = 10;
constexpr int kExactRetcc = 31;
constexpr int kNotFoundRetcc = 21;

std::string Zip4Of(const testkit::SampleInquiry& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u-%04d", q.answerZip, q.answerAddon);
  return text;
}

std::string BlockZip4(const ZIP4_PARM& parm) { return FieldText(parm.zipc) + "-" + FieldText(parm.addon); }

bool DualFootnotes(const ZIP4_PARM& parm) { return parm.foot.j == 'J' && parm.foot.n == 'N'; }

// A street inquiry of the sample in the ZIP Code of the box inquiry.
const testkit::SampleInquiry* StreetInZip(const testkit::TarnwickSample& sample, const std::string& zip) {
  for (const testkit::SampleInquiry& q : sample.inquiries) {
    if (q.kind == "street" && q.zip == zip && q.line2.empty() && q.answerAddon > 0) return &q;
  }
  return nullptr;
}

TEST(DualAddressInquiryTest, APoBoxLineBesideAStreetLineIsADualAddress) {
  OpenedInquiryLibrary::Settings settings;
  settings.inquiriesPerKind = 8;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry* box = nullptr;
  const testkit::SampleInquiry* street = nullptr;
  for (const testkit::SampleInquiry& q : library.Sample().inquiries) {
    if (q.kind != "pobox" || q.answerAddon <= 0) continue;
    street = StreetInZip(library.Sample(), q.zip);
    box = &q;
    if (street != nullptr) break;
  }
  ASSERT_NE(street, nullptr) << "no PO Box and street inquiry share a ZIP Code";
  const std::string boxLine = box->line1;
  const std::string streetLine = street->line1;
  const std::string noBox = "PO BOX 99999";
  const std::string noStreet = "315 QZXQZXQ ST";
  const struct {
    const char* name;
    std::string line1, line2;
    int retcc;
    std::string zip4;        // empty: not matched
    std::string otherLine;   // dadl3
    bool dual;               // footnotes J and N
  } cases[] = {
      // The line nearer the last line (line 2) is the one answered.
      {"street above a box", streetLine, boxLine, kExactRetcc, Zip4Of(*box), streetLine, true},
      {"box above a street", boxLine, streetLine, kExactRetcc, Zip4Of(*street), boxLine, true},
      {"a box not on file above a street", noBox, streetLine, kExactRetcc, Zip4Of(*street), noBox, true},
      {"neither line on file", noBox, noStreet, kDualAddressRetcc, "", "", false},
      {"a street alone", streetLine, "", kExactRetcc, Zip4Of(*street), "", false},
      {"a street not on file alone", noStreet, "", kNotFoundRetcc, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::SampleInquiry q = *box;
    q.line1 = c.line1;
    q.line2 = c.line2;
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(parm.retcc, c.retcc);
    if (!c.zip4.empty()) {
      EXPECT_EQ(BlockZip4(parm), c.zip4);
    }
    EXPECT_EQ(FieldText(parm.dadl3), c.otherLine);
    EXPECT_EQ(DualFootnotes(parm), c.dual);
  }
}

}  // namespace dual_address_test
}  // namespace
}  // namespace tarnwicktest
