// The footnote letters of whole inquiries: z4adrinq over the written sample
// (seed 40, whose moved street is moved), each input derived from one of
// the sample's inquiries, and the letters the inquiry block's footnote
// bytes then carry.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {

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

// A zero put before the unit number that ends line 1.
void UnitWithLeadingZero(testkit::SampleInquiry& q) {
  const std::string::size_type blank = q.line1.rfind(' ');
  if (blank != std::string::npos) q.line1.insert(blank + 1, "0");
}

// The directional of a street given as "number D name ...", else 0.
char Predirectional(const std::string& line1) {
  const std::string::size_type blank = line1.find(' ');
  if (blank == std::string::npos || blank + 2 >= line1.size() || line1[blank + 2] != ' ') return 0;
  const char d = line1[blank + 1];
  return d == 'N' || d == 'S' || d == 'E' || d == 'W' ? d : 0;
}

// The street's directional turned to the opposite one (W for E).
void OppositeDirectional(testkit::SampleInquiry& q) {
  const std::string::size_type at = q.line1.find(' ') + 1;
  const char d = q.line1[at];
  q.line1[at] = d == 'N' ? 'S' : d == 'S' ? 'N' : d == 'E' ? 'W' : 'E';
}

// The street's directional left out.
void DropDirectional(testkit::SampleInquiry& q) { q.line1.erase(q.line1.find(' ') + 1, 2); }

struct FootnoteLookupCase {
  const char* name;
  const char* kind;
  std::function<void(testkit::SampleInquiry&)> change;
  char letter;
  bool present;
  // The answer's return code; 0 stands for a match (above 22).
  int retcc = 0;
  // The first inquiry of the kind whose street has a directional before
  // its name, not the first of the kind.
  bool predirectional = false;
};

testkit::SampleInquiry InquiryOfCase(const OpenedInquiryLibrary& library, const FootnoteLookupCase& c) {
  if (!c.predirectional) return library.InquiryOfKind(c.kind);
  for (const testkit::SampleInquiry& q : library.Sample().inquiries) {
    if (q.kind == c.kind && Predirectional(q.line1) != 0) return q;
  }
  ADD_FAILURE() << "no inquiry of kind " << c.kind << " with a directional";
  return library.InquiryOfKind(c.kind);
}

TEST(InquiryFootnoteLookupTest, TheFootnotesOfWholeInquiriesFollowWhatTheLookupDecided) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 40;
  // Enough street inquiries for one on a street with a directional.
  settings.inquiriesPerKind = 6;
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
      {"a unit given with a leading zero keeps that form, so no unit is changed: no N", "highrise-unit",
       UnitWithLeadingZero, 'N', false},
      {"a highrise asked with a unit it does not hold is answered by its default: O", "street-default",
       [](testkit::SampleInquiry& q) { q.line1 += " APT 999"; }, 'O', true},
      {"a street asked as filed, its directional too", "street", {}, 'K', false, 0, true},
      {"a street asked with the opposite directional is matched to its own: K", "street", OppositeDirectional, 'K',
       true, 0, true},
      {"a street asked without its directional gets it added, no K", "street", DropDirectional, 'K', false, 0, true},
  };
  for (const FootnoteLookupCase& c : cases) {
    testkit::SampleInquiry q = InquiryOfCase(library, c);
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

// The DPV footnote codes the block carries, run together.
std::string DpvFootnotes(const ZIP4_PARM& parm) {
  const char* codes = parm.rsvd4 + Z4_RSVD4_DPV_FOOT;
  return std::string(codes, strnlen(codes, Z4_TARNWICK_DPV_FOOT_ROOM));
}

// A city given without its last letter is corrected to the city the
// directory spells: B, and the answer otherwise as for the city given as
// filed. A corrected last line runs the whole city step; that must not
// make a PO Box or route answer, which has a ZIP+4 but no street record,
// the default of a unique ZIP Code (Q, and DPV footnote U1 instead of the
// DPV check).
TEST(InquiryFootnoteLookupTest, ACityGivenWithoutItsLastLetterIsCorrectedAndAnsweredAsFiled) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 40;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  for (const char* kind : {"street", "firm", "pobox", "rural-route", "highway-contract"}) {
    const testkit::SampleInquiry& filed = library.InquiryOfKind(kind);
    ZIP4_PARM asFiled = InquiryBlockOf(filed);
    ASSERT_EQ(z4adrinq(&asFiled), 0) << kind;
    testkit::SampleInquiry misspelled = filed;
    misspelled.city.pop_back();
    ZIP4_PARM corrected = InquiryBlockOf(misspelled);
    ASSERT_EQ(z4adrinq(&corrected), 0) << kind;
    const std::string given = kind + std::string(": ") + misspelled.line1 + " " + misspelled.city;
    EXPECT_GT(corrected.retcc, 22) << given;
    EXPECT_STREQ(corrected.dctya, asFiled.dctya) << given;
    EXPECT_STREQ(corrected.zipc, asFiled.zipc) << given;
    EXPECT_STREQ(corrected.addon, asFiled.addon) << given;
    EXPECT_EQ(FootnoteLetters(asFiled).find('B'), std::string::npos) << given << " " << FootnoteLetters(asFiled);
    EXPECT_EQ(FootnoteLetters(corrected), "B" + FootnoteLetters(asFiled)) << given;
    EXPECT_EQ(DpvFootnotes(corrected), DpvFootnotes(asFiled)) << given;
    EXPECT_EQ(DpvFootnotes(corrected).find("U1"), std::string::npos) << given;
  }
}

// A military address is answered with its ZIP+4 and checked by DPV as a
// military one: DPV footnote F1 and footnote Y; it is no unique ZIP Code's
// default (no U1, no Q), and its city and state, answered as given, are
// not changed (no V).
TEST(InquiryFootnoteLookupTest, AMilitaryAddressIsAnsweredAsAMilitaryOneNotAsAUniqueZipCode) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 40;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("military");
  ZIP4_PARM parm = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&parm), 0);
  const std::string given = q.line1 + " " + q.city + " " + q.zip;
  EXPECT_GT(parm.retcc, 22) << given;
  char zip4[16];
  std::snprintf(zip4, sizeof zip4, "%05u%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  EXPECT_EQ(std::string(parm.zipc) + parm.addon, zip4) << given;
  const std::string dpv = DpvFootnotes(parm);
  EXPECT_NE(dpv.find("F1"), std::string::npos) << given << " " << dpv;
  EXPECT_EQ(dpv.find("U1"), std::string::npos) << given << " " << dpv;
  const std::string letters = FootnoteLetters(parm);
  EXPECT_NE(letters.find('Y'), std::string::npos) << given << " " << letters;
  EXPECT_EQ(letters.find('Q'), std::string::npos) << given << " " << letters;
  EXPECT_EQ(letters.find('V'), std::string::npos) << given << " " << letters;
}

// A military box the directory does not hold, with the military city, its
// state and its ZIP Code: the last line stands as given (no footnote C),
// the box gets no ZIP+4.
TEST(InquiryFootnoteLookupTest, AnUnknownMilitaryBoxKeepsItsMilitaryLastLine) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  testkit::SampleInquiry q = library.InquiryOfKind("military");
  q.line1 = "UNIT 2050";
  ZIP4_PARM parm = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&parm), 0);
  const std::string given = q.line1 + " " + q.city + " " + q.state + " " + q.zip;
  EXPECT_STREQ(parm.addon, "") << given;
  EXPECT_EQ(std::string(parm.dstaa), q.state) << given;
  const std::string letters = FootnoteLetters(parm);
  EXPECT_EQ(letters.find('C'), std::string::npos) << given << " " << letters;
}

}  // namespace
}  // namespace tarnwicktest
