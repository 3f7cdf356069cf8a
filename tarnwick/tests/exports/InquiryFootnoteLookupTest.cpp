// The footnote letters of whole inquiries: z4adrinq over the written sample
// (seed 40, whose moved street is moved), each input derived from one of
// the sample's inquiries, and the letters the inquiry block's footnote
// bytes then carry.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <functional>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {

// The footnote letters a to z the block carries, in order.
std::string FootnoteLetters(const ZIP4_PARM& parm) {
  const char* bytes = reinterpret_cast<const char*>(&parm.foot);
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (bytes[letter - 'A'] == letter) letters.push_back(letter);
  }
  return letters;
}

// Line 1 without its last word (the street's suffix).
void DropLastWord(testkit::SampleInquiry& q) {
  const std::string::size_type blank = q.line1.rfind(' ');
  if (blank != std::string::npos) q.line1.resize(blank);
}

// Line 1's last two words (a unit's designator and number) moved onto
// line 2.
void UnitOnLineTwo(testkit::SampleInquiry& q) {
  std::string::size_type blank = q.line1.rfind(' ');
  if (blank != std::string::npos && blank > 0) blank = q.line1.rfind(' ', blank - 1);
  if (blank == std::string::npos) return;
  q.line2 = q.line1.substr(blank + 1);
  q.line1.resize(blank);
}

struct FootnoteLookupCase {
  const char* name;
  const char* kind;
  std::function<void(testkit::SampleInquiry&)> change;
  char letter;
  bool present;
  // The answer's return code; 0 stands for a match (above 22).
  int retcc = 0;
};

TEST(InquiryFootnoteLookupTest, TheFootnotesOfWholeInquiriesFollowWhatTheLookupDecided) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 40;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const FootnoteLookupCase cases[] = {
      {"a street given without its suffix gets it added: L", "street", DropLastWord, 'L', true},
      {"a street given whole changes no component", "street", {}, 'L', false},
      {"a firm's street given without its suffix: L", "firm", DropLastWord, 'L', true},
      {"a PO Box has no street component to change", "pobox", {}, 'L', false},
      {"a street of a moved range is answered in its new ZIP Code: Z", "zip-move", {}, 'Z', true},
      {"a street that did not move", "street", {}, 'Z', false},
      {"a street of every ZIP Code of its city leaves several candidates: 22 and O", "multiple", {}, 'O', true, 22},
      {"a highrise asked without a unit is answered by its default: O", "street-default", {}, 'O', true},
      {"a highrise asked with a unit it holds", "highrise-unit", {}, 'O', false},
      {"a unit given on line 1 with the street", "highrise-unit", {}, 'N', false},
      {"a unit given on line 2 is joined to the delivery line: N", "highrise-unit", UnitOnLineTwo, 'N', true},
      {"a highrise asked with a unit it does not hold is answered by its default: O", "street-default",
       [](testkit::SampleInquiry& q) { q.line1 += " APT 999"; }, 'O', true},
  };
  for (const FootnoteLookupCase& c : cases) {
    testkit::SampleInquiry q = library.InquiryOfKind(c.kind);
    if (c.change) c.change(q);
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << c.name;
    if (c.retcc == 0) {
      EXPECT_GT(parm.retcc, 22) << c.name << ": " << q.line1;
    } else {
      EXPECT_EQ(parm.retcc, c.retcc) << c.name << ": " << q.line1;
    }
    const std::string letters = FootnoteLetters(parm);
    EXPECT_EQ(letters.find(c.letter) != std::string::npos, c.present) << c.name << ": " << q.line1 << " " << letters;
  }
}

}  // namespace
}  // namespace tarnwicktest
