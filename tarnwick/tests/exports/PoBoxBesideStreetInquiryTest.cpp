// z4adrinq over the written sample with a street line above a PO Box line,
// the ZIP Code given being the street's: when the box is on file only in
// another ZIP Code of the city, the matched street keeps the PO Box step
// from answering out of the last line: the answer is the one the street
// line gets alone, in the ZIP Code given.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <string>

#include "exports/inquiry_input.h"
#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {
namespace po_box_beside_street_test {

std::string BlockZip4(const ZIP4_PARM& parm) { return FieldText(parm.zipc) + "-" + FieldText(parm.addon); }

bool StreetLine(const testkit::SampleInquiry& q) { return q.kind == "street" && q.line2.empty(); }

bool MatchedBox(const testkit::SampleInquiry& q) { return q.kind == "pobox" && q.answerAddon > 0; }

// Every street of the sample under a box of its city filed in another ZIP
// Code; the count of such pairs.
int ExpectStreetAnswersAboveBoxesOfOtherZips(std::uint64_t seed) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = seed;
  settings.inquiriesPerKind = 8;
  OpenedInquiryLibrary library(settings);
  EXPECT_EQ(library.OpenCode(), 0);
  int pairs = 0;
  for (const testkit::SampleInquiry& box : library.Sample().inquiries) {
    if (!MatchedBox(box)) continue;
    for (const testkit::SampleInquiry& street : library.Sample().inquiries) {
      if (!StreetLine(street) || street.city != box.city || street.zip == box.zip) continue;
      ZIP4_PARM alone = InquiryBlockOf(street);
      EXPECT_EQ(z4adrinq(&alone), 0);
      testkit::SampleInquiry q = street;
      q.line2 = box.line1;
      SCOPED_TRACE(q.line1 + " | " + q.line2 + " | " + q.zip);
      ZIP4_PARM parm = InquiryBlockOf(q);
      EXPECT_EQ(z4adrinq(&parm), 0);
      EXPECT_EQ(parm.retcc, alone.retcc);
      EXPECT_EQ(BlockZip4(parm), BlockZip4(alone));
      EXPECT_EQ(FieldText(parm.zipc), street.zip);
      ++pairs;
    }
  }
  return pairs;
}

TEST(PoBoxBesideStreetInquiryTest, AMatchedStreetKeepsABoxOfAnotherZipCodeOut) {
  int pairs = 0;
  for (const std::uint64_t seed : {7u, 40u, 123u}) {
    SCOPED_TRACE(seed);
    pairs += ExpectStreetAnswersAboveBoxesOfOtherZips(seed);
  }
  EXPECT_GE(pairs, 3);
}

}  // namespace po_box_beside_street_test
}  // namespace
}  // namespace tarnwicktest
