// z4adrinq and z4adrmultiplelinesinq over the written sample opened through
// z4opencfg: the answers of the answer file, the reuse of the last line,
// the per-inquiry switches, the tail answers and what a closed library
// answers.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/access/directory_lookups.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "exports/inquiry_input.h"
#include "exports/open_state.h"
#include "library_log.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "never_opened_scope.h"
#include "opened_inquiry_library.h"
#include "result/inquiry/record_cache.h"
#include "sample_inquiry_block.h"
#include "testing/sample_data.h"
#include "testing/standard_streams.h"

namespace tarnwicktest {
namespace {

std::string BlockZip4(const ZIP4_PARM& parm) {
  const std::string zip = FieldText(parm.zipc);
  const std::string addon = FieldText(parm.addon);
  return addon.empty() ? zip : zip + "-" + addon;
}

// The ZIP+4 of answers.txt for the inquiry.
std::string AnswerFileZip4(const testkit::TarnwickSample& sample, const testkit::SampleInquiry& q) {
  std::istringstream in(sample.answerText);
  std::string line;
  for (const testkit::SampleInquiry& each : sample.inquiries) {
    std::getline(in, line);
    if (&each != &q) continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
    return fields.size() > 2 ? fields[2] : std::string();
  }
  return {};
}

// The lines of an inquiry as z4adrmultiplelinesinq takes them.
std::string InquiryTextLines(const testkit::SampleInquiry& q) {
  std::string lines = q.city + " " + q.state + " " + q.zip;
  lines.push_back('\0');
  lines += q.line1;
  lines.push_back('\0');
  return lines;
}

// The host's standard streams stay empty: the lines go to the library's log.
TEST(AddressInquiryTest, AnInquiryBeforeAnyOpenAnswers2AndSaysTheDirectoryIsNotLoaded) {
  const LoggingFolderScope log;
  const NeverOpenedScope never;
  ASSERT_EQ(CurrentDirectoryInterface(), nullptr);
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(z4adrinq(&parm), 2);
  EXPECT_EQ(z4adrmultiplelinesinq(&parm, "A\0", 1), 2);
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  EXPECT_EQ(log.Messages(), "z4adrinq()-Directory not loaded\nz4adrinq()-Directory not loaded\n");
  EXPECT_EQ(z4adrinq(nullptr), 1);
}

// A directory reload that does not end in time closes the inquiry with 2;
// a failure thrown inside the inquiry ends it with 1 and leaves no
// inquiry counted.
TEST(AddressInquiryTest, AReloadThatDoesNotEndOrAFailureInsideEndsTheInquiry) {
  const DirectoryStateScope scope;
  const NeverOpenedScope never;
  const auto saved = directoryReloadSleep;
  std::uint8_t buffer[1];
  LoadedFileTable.Register(buffer, DeferredRead{});
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  directoryReloadSleep = [](std::chrono::seconds) {};
  EXPECT_EQ(z4adrinq(&parm), 2);
  directoryReloadSleep = [](std::chrono::seconds) { throw std::runtime_error("reload failed"); };
  EXPECT_EQ(z4adrinq(&parm), 1);
  EXPECT_EQ(z4adrmultiplelinesinq(&parm, "A\0", 1), 1);
  EXPECT_EQ(ActiveInquiryCount(), 0);
  LoadedFileTable.Clear();
  directoryReloadSleep = saved;
}

// A street inquiry with its ZIP Code alone on the last line gets the ZIP+4
// of its answer, though the street's last word also reads as a state of
// the directory where no city of the line is filed.
TEST(AddressInquiryTest, AStreetWithItsZipCodeAloneGetsTheZip4OfItsAnswer) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  ZIP4_PARM parm{};
  std::strncpy(parm.izipc, q.zip.c_str(), sizeof parm.izipc - 1);
  std::strncpy(parm.iadl1, q.line1.c_str(), sizeof parm.iadl1 - 1);
  ASSERT_EQ(z4adrinq(&parm), 0);
  EXPECT_EQ(BlockZip4(parm), AnswerFileZip4(library.Sample(), q)) << q.line1 << " " << q.zip;
}

TEST(AddressInquiryTest, PoBoxAndStreetInquiriesGetTheZip4OfTheirAnswers) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  for (const char* kind : {"pobox", "street"}) {
    const testkit::SampleInquiry& q = library.InquiryOfKind(kind);
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << kind;
    EXPECT_EQ(BlockZip4(parm), AnswerFileZip4(library.Sample(), q)) << kind << ": " << q.line1;
    // The same through text lines, and through an empty first text the
    // block's own fields.
    ZIP4_PARM lines = InquiryBlockOf(q);
    std::memset(lines.iadl1, 0, sizeof lines.iadl1);
    const std::string text = InquiryTextLines(q);
    ASSERT_EQ(z4adrmultiplelinesinq(&lines, text.data(), 2), 0) << kind;
    EXPECT_EQ(BlockZip4(lines), BlockZip4(parm)) << kind;
    ZIP4_PARM fields = InquiryBlockOf(q);
    ASSERT_EQ(z4adrmultiplelinesinq(&fields, "\0", 1), 0) << kind;
    EXPECT_EQ(BlockZip4(fields), BlockZip4(parm)) << kind;
  }
}

// Under the default open profile an inquiry from the block is standardized,
// matched or not: the tail says 'Y'.
TEST(AddressInquiryTest, AnInquiryFromTheBlockIsStandardizedUnderTheDefaultProfile) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  for (const char* kind : {"pobox", "street", "not-found"}) {
    const testkit::SampleInquiry& q = library.InquiryOfKind(kind);
    ZIP4_PARM parm = InquiryBlockOf(q);
    parm.rsvd4[Z4_RSVD4_ABCTY_SAME] = 'N';
    ASSERT_EQ(z4adrinq(&parm), 0) << kind;
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_ABCTY_SAME], 'Y') << kind << ": " << q.line1;
  }
}

// A street the ZIP Code does not have is not found: retcc 21, the ZIP Code
// of the input without an add-on or delivery point, nothing on the stack.
TEST(AddressInquiryTest, AStreetTheZipCodeDoesNotHaveIsNotFound) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  int asked = 0;
  for (const testkit::SampleInquiry& q : library.Sample().inquiries) {
    if (q.kind != "not-found") continue;
    ++asked;
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << q.line1;
    EXPECT_EQ(parm.retcc, 21) << q.line1;
    EXPECT_EQ(FieldText(parm.zipc), q.zip) << q.line1;
    EXPECT_EQ(FieldText(parm.addon), "") << q.line1;
    EXPECT_EQ(FieldText(parm.dpbc), "") << q.line1;
    EXPECT_EQ(parm.respn, 0) << q.line1;
    EXPECT_EQ(FieldText(parm.dadl1), q.line1) << q.line1;
  }
  EXPECT_GT(asked, 0);
}

// With DPV on, a street point DPV does not confirm (N) is answered as found
// (retcc 31) with its ZIP Code alone: no add-on and no delivery point, as
// answers.txt gives such a point; a confirmed point (Y) keeps its ZIP+4.
TEST(AddressInquiryTest, AStreetPointDpvDoesNotConfirmKeepsItsZipCodeAlone) {
  std::set<char> seen;
  for (std::uint64_t seed = 7; seed < 17 && seen.size() < 2; ++seed) {
    SCOPED_TRACE(seed);
    OpenedInquiryLibrary::Settings settings;
    settings.seed = seed;
    // The first street inquiries of a kind are points DPV confirms.
    settings.inquiriesPerKind = 8;
    OpenedInquiryLibrary library(settings);
    ASSERT_EQ(library.OpenCode(), 0);
    for (const testkit::SampleInquiry& q : library.Sample().inquiries) {
      if (q.kind != "street") continue;
      ZIP4_PARM parm = InquiryBlockOf(q);
      ASSERT_EQ(z4adrinq(&parm), 0) << q.line1;
      const char dpv = parm.rsvd4[Z4_RSVD4_DPV_IND];
      if (dpv != 'N' && dpv != 'Y') continue;
      seen.insert(dpv);
      EXPECT_EQ(parm.retcc, 31) << q.line1;
      EXPECT_EQ(FieldText(parm.zipc), q.zip) << q.line1;
      EXPECT_EQ(FieldText(parm.addon).empty(), dpv == 'N') << q.line1;
      EXPECT_EQ(FieldText(parm.dpbc).empty(), dpv == 'N') << q.line1;
      if (dpv == 'Y') {
        EXPECT_EQ(BlockZip4(parm), AnswerFileZip4(library.Sample(), q)) << q.line1;
      }
    }
  }
  EXPECT_EQ(seen, (std::set<char>{'N', 'Y'}));
}

// A matched street inquiry reports a third input line that reads as a
// box, route or unit line as its third line; a block without one reports
// none.
TEST(AddressInquiryTest, AThirdInputLineThatReadsAsOneIsReportedAsTheThirdLine) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  for (const char* firm : {"", "ACME CORP"}) {
    for (const char* third : {"", "PO BOX 9", "RR 2 BOX 5", "APT 5"}) {
      SCOPED_TRACE(std::string(firm) + " / " + third);
      ZIP4_PARM parm = InquiryBlockOf(q);
      std::strncpy(parm.iadl2, firm, sizeof parm.iadl2 - 1);
      std::strncpy(parm.iadl3, third, sizeof parm.iadl3 - 1);
      ASSERT_EQ(z4adrinq(&parm), 0);
      EXPECT_EQ(BlockZip4(parm), AnswerFileZip4(library.Sample(), q));
      EXPECT_EQ(FieldText(parm.dadl1), q.line1);
      EXPECT_EQ(FieldText(parm.dadl2), firm);
      EXPECT_EQ(FieldText(parm.dadl3), third);
    }
  }
}

TEST(AddressInquiryTest, ACountOfZeroStoresNoLine) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("pobox");
  ZIP4_PARM parm = InquiryBlockOf(q);
  const std::string text = InquiryTextLines(q);
  ASSERT_EQ(z4adrmultiplelinesinq(&parm, text.data(), 0), 0);
  const std::shared_ptr<vqm::LookupData> last = LastLookupData();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->lines.count, 0);
  EXPECT_EQ(FieldText(parm.addon), "");
}

TEST(AddressInquiryTest, ACountPastTheTwelveLinesKeptReadsNoFurtherText) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("pobox");
  // The inquiry's two lines and ten empty texts, in a buffer of exactly
  // their size: a count beyond them must not read past it.
  std::string text = InquiryTextLines(q);
  text.append(10, '\0');
  const auto texts = std::make_unique<char[]>(text.size());
  std::memcpy(texts.get(), text.data(), text.size());
  ZIP4_PARM twelve = InquiryBlockOf(q);
  ASSERT_EQ(z4adrmultiplelinesinq(&twelve, texts.get(), 12), 0);
  ZIP4_PARM many = InquiryBlockOf(q);
  ASSERT_EQ(z4adrmultiplelinesinq(&many, texts.get(), 1000000), 0);
  EXPECT_EQ(BlockZip4(many), BlockZip4(twelve));
  EXPECT_EQ(BlockZip4(many), AnswerFileZip4(library.Sample(), q));
}

TEST(AddressInquiryTest, TheSameLastLineOnOneInterfaceReusesThePreviousCityAndState) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("pobox");
  ZIP4_PARM first = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&first), 0);
  EXPECT_EQ(LastLookupData()->lastLineReused, 0);
  ZIP4_PARM second = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&second), 0);
  EXPECT_EQ(LastLookupData()->lastLineReused, 1);
  EXPECT_EQ(BlockZip4(second), BlockZip4(first));
  EXPECT_EQ(FieldText(second.dctya), FieldText(first.dctya));
  EXPECT_EQ(FieldText(second.dlast), FieldText(first.dlast));
  // Text lines never reuse it, and the inquiry after them has nothing to
  // reuse.
  const std::string text = InquiryTextLines(q);
  ZIP4_PARM lines = InquiryBlockOf(q);
  ASSERT_EQ(z4adrmultiplelinesinq(&lines, text.data(), 2), 0);
  EXPECT_EQ(LastLookupData()->lastLineReused, 0);
  ZIP4_PARM third = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&third), 0);
  EXPECT_EQ(LastLookupData()->lastLineReused, 0);
}

// The moved street of seed 7 names a post-directional and is not moved
// yet (its result keeps the input ZIP Code), so the ZIP move is asked
// under seed 40.
TEST(AddressInquiryTest, AResultInAnotherZipCodeOrInPuertoRicoIsNotReused) {
  struct Case {
    std::uint64_t seed;
    const char* kind;
    bool zipMoved;
  };
  for (const Case c : {Case{40, "zip-move", true}, Case{7, "puerto-rico", false}}) {
    OpenedInquiryLibrary::Settings settings;
    settings.seed = c.seed;
    OpenedInquiryLibrary library(settings);
    ASSERT_EQ(library.OpenCode(), 0) << c.kind;
    const testkit::SampleInquiry& q = library.InquiryOfKind(c.kind);
    ZIP4_PARM first = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&first), 0) << c.kind;
    EXPECT_EQ(FieldText(first.zipc) != q.zip, c.zipMoved) << c.kind << ": " << q.line1;
    ZIP4_PARM second = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&second), 0) << c.kind;
    EXPECT_EQ(LastLookupData()->lastLineReused, 0) << c.kind << ": " << FieldText(first.zipc) << " " << q.zip;
    EXPECT_EQ(BlockZip4(second), BlockZip4(first)) << c.kind;
  }
}

// The street inquiry's SCF spans its own state and the other: the
// directory's list of cities in several states names the street's city key
// in the other state, whose first city has that key too. The ZIP Code's
// own city is no name to mail under there, so the street's answer takes
// the city of the other state.
void SpreadTheScfOverAnotherState(testkit::DirectoryDescription& d, const testkit::SampleInquiry& q) {
  const std::int32_t zip = std::stoi(q.zip);
  std::uint8_t own = 0, other = 0;
  for (std::size_t i = 0; i < d.states.size(); ++i) {
    if (d.states[i].abbreviation == q.state) own = static_cast<std::uint8_t>(i);
  }
  // State 0 is no state of the list; the first other state after it.
  for (std::size_t i = d.states.size() - 1; i > 0; --i) {
    if (i != own) other = static_cast<std::uint8_t>(i);
  }
  for (testkit::DirectoryScf& scf : d.scfs) {
    if (scf.number == zip / 100) scf = {scf.number, 2, {own, other}};
  }
  // The sample's city keys are empty: six codes 0, read "@@@@@@".
  d.crossStateCities.push_back({"@@@@@@", other, d.states[other].cities.front().name});
  for (testkit::DirectoryZip& z : d.zips) {
    if (z.zip == zip) z.cities.front().kind = 0;
  }
}

// A street whose city came from another state of its SCF is not the last
// line's own answer: the next inquiry with that last line looks it up
// again rather than reusing it, and answers as on a fresh interface.
TEST(AddressInquiryTest, ALastLineAnsweredWithACityOfAnotherStateIsNotReused) {
  testkit::SampleDescription description;
  description.seed = 40;
  testkit::SampleInquiry street;
  for (const testkit::SampleInquiry& q : testkit::GenerateSample(description).inquiries) {
    if (q.kind == "street" && street.line1.empty()) street = q;
  }
  OpenedInquiryLibrary::Settings settings;
  settings.seed = description.seed;
  settings.editDirectory = [&street](testkit::DirectoryDescription& d) { SpreadTheScfOverAnotherState(d, street); };
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  testkit::SampleInquiry unknown = street;
  unknown.line1 = "9999 QXZYWV RD";
  ZIP4_PARM fresh = InquiryBlockOf(unknown);
  ASSERT_EQ(z4adrinq(&fresh), 0);
  ZIP4_PARM first = InquiryBlockOf(street);
  ASSERT_EQ(z4adrinq(&first), 0);
  ASSERT_GT(first.retcc, 22) << street.line1;
  EXPECT_NE(FieldText(first.dctya), street.city) << street.line1;
  ZIP4_PARM second = InquiryBlockOf(unknown);
  ASSERT_EQ(z4adrinq(&second), 0);
  EXPECT_EQ(LastLookupData()->lastLineReused, 0);
  EXPECT_EQ(second.retcc, fresh.retcc);
  EXPECT_EQ(FieldText(second.dctya), FieldText(fresh.dctya));
  EXPECT_EQ(FieldText(second.dstaa), FieldText(fresh.dstaa));
  EXPECT_EQ(BlockZip4(second), BlockZip4(fresh));
  // After an answer of the last line's own city the same inquiry reuses it.
  ZIP4_PARM third = InquiryBlockOf(unknown);
  ASSERT_EQ(z4adrinq(&third), 0);
  EXPECT_EQ(LastLookupData()->lastLineReused, 1);
  EXPECT_EQ(FieldText(third.dctya), FieldText(fresh.dctya));
}

TEST(AddressInquiryTest, DpvOffForOneInquiryAsksNoTableEvenWithItsRequests) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("pobox");
  struct Case {
    char dpv;
    bool asked;
  };
  for (const Case c : {Case{'Y', true}, Case{'N', false}}) {
    ZIP4_PARM parm = InquiryBlockOf(q);
    parm.rsvd4[Z4_RSVD4_DPV_SWITCH] = c.dpv;
    for (const std::size_t ask : {Z4_RSVD4_ASK_HSC, Z4_RSVD4_ASK_HSV, Z4_RSVD4_ASK_HSX}) parm.rsvd4[ask] = 'Y';
    ASSERT_EQ(z4adrinq(&parm), 0);
    const char confirmation = parm.rsvd4[Z4_RSVD4_DPV_IND];
    EXPECT_EQ(confirmation != ' ', c.asked) << c.dpv;
    if (c.dpv == 'N') {
      EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_CMRA], ' ');
      EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_VACANT], ' ');
    } else {
      EXPECT_NE(parm.rsvd4[Z4_RSVD4_DPV_CMRA], ' ');
    }
    // The DPV exports read the same lookup (one interface).
    const bool confirmed = confirmation == 'Y' || confirmation == 'D' || confirmation == 'S';
    EXPECT_EQ(z4DpvIsConfirmed(0), confirmed ? 1 : 0) << c.dpv;
    EXPECT_EQ(z4DpvGetCode(0), static_cast<unsigned char>(parm.rsvd4[Z4_RSVD4_DPV_IND])) << c.dpv;
  }
}

TEST(AddressInquiryTest, TheSwitchesOfAnInquiryStayWithItsInterface) {
  OpenedInquiryLibrary library({.interfaces = 2, .poBoxZones = {}});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  struct Case {
    std::int32_t slot;
    char candidateList;
    char alternateOrder;
    char fiveDigitCheck;
  };
  for (const Case c : {Case{1, 'Y', 'Y', 'Y'}, Case{2, 'N', 'N', 'N'}}) {
    ZIP4_PARM parm = InquiryBlockOf(q);
    std::memcpy(parm.rsvd4 + Z4_RSVD4_POOL_SLOT, &c.slot, sizeof c.slot);
    parm.rsvd4[Z4_RSVD4_CAND_LIST] = c.candidateList;
    parm.rsvd4[Z4_RSVD4_ALT_ORDER] = c.alternateOrder;
    parm.rsvd4[Z4_RSVD4_ZIP5_CHECK] = c.fiveDigitCheck;
    ASSERT_EQ(z4adrinq(&parm), 0) << c.slot;
  }
  ASSERT_NE(PooledLookupInterface(1), nullptr);
  ASSERT_NE(PooledLookupInterface(2), nullptr);
  EXPECT_TRUE(PooledLookupInterface(1)->candidateList);
  EXPECT_TRUE(PooledLookupInterface(1)->alternateOrder);
  EXPECT_TRUE(PooledLookupInterface(1)->fiveDigitCheck);
  EXPECT_FALSE(PooledLookupInterface(2)->candidateList);
  EXPECT_FALSE(PooledLookupInterface(2)->alternateOrder);
  EXPECT_FALSE(PooledLookupInterface(2)->fiveDigitCheck);
  // No interface keeps the engine's candidate list after its inquiry.
  EXPECT_EQ(PooledLookupInterface(1)->lookupContext.rangeRecords, nullptr);
  // Two interfaces: no last lookup is kept for the DPV exports.
  EXPECT_EQ(LastLookupData(), nullptr);
}

TEST(AddressInquiryTest, TheCandidateListFillsTheStackFromTheInquirysCacheEntry) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  ZIP4_PARM parm = InquiryBlockOf(q);
  parm.rsvd4[Z4_RSVD4_CAND_LIST] = 'Y';
  ASSERT_EQ(z4adrinq(&parm), 0);
  const std::shared_ptr<vqm::AddressRecordList> list = GetSharedCacheEntry(CurrentInquirySequence());
  ASSERT_NE(list, nullptr);
  std::size_t entries = 0;
  for (const auto& record : *list) {
    if (record == nullptr) continue;
    for (const auto& primary : record->ranges) entries += std::max<std::size_t>(1, primary.subRanges.size());
  }
  EXPECT_EQ(parm.respn, static_cast<std::int16_t>(entries));
  // Without the switch no list is stored under the next number.
  ZIP4_PARM plain = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&plain), 0);
  EXPECT_EQ(GetSharedCacheEntry(CurrentInquirySequence()), nullptr);
}

TEST(AddressInquiryTest, APoBoxOnlyZipCodeIsMarkedWhenTheResultHasAZip) {
  std::int32_t boxZip = 0;
  {
    OpenedInquiryLibrary probe({});
    ASSERT_EQ(probe.OpenCode(), 0);
    ZIP4_PARM parm = InquiryBlockOf(probe.InquiryOfKind("pobox"));
    ASSERT_EQ(z4adrinq(&parm), 0);
    boxZip = std::atoi(FieldText(parm.zipc).c_str());
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_POBOX_ONLY], 'N');
  }
  ASSERT_GT(boxZip, 0);
  OpenedInquiryLibrary library({.seed = 7, .interfaces = 1, .poBoxZones = {boxZip}});
  ASSERT_EQ(library.OpenCode(), 0);
  ZIP4_PARM box = InquiryBlockOf(library.InquiryOfKind("pobox"));
  ASSERT_EQ(z4adrinq(&box), 0);
  EXPECT_EQ(box.rsvd4[Z4_RSVD4_POBOX_ONLY], 'Y');
  EXPECT_EQ(LastLookupData()->poBoxOnly, 1);
  // Without a result ZIP the byte stays the caller's.
  ZIP4_PARM nothing;
  std::memset(&nothing, 0, sizeof nothing);
  std::memcpy(nothing.iadl1, "NOWHERE", 7);
  nothing.rsvd4[Z4_RSVD4_POBOX_ONLY] = '@';
  ASSERT_EQ(z4adrinq(&nothing), 0);
  EXPECT_EQ(nothing.rsvd4[Z4_RSVD4_POBOX_ONLY], '@');
}

TEST(AddressInquiryTest, UnterminatedInputFieldsAreReadWithinTheirWidths) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  // Every input field from iadl1 to iadl3 filled to its last byte.
  std::memset(parm.iadl1, 'Z', offsetof(ZIP4_PARM, iadl3) + sizeof parm.iadl3 - offsetof(ZIP4_PARM, iadl1));
  ASSERT_EQ(z4adrinq(&parm), 0);
  const std::shared_ptr<vqm::LookupData> last = LastLookupData();
  ASSERT_NE(last, nullptr);
  for (int i = 0; i < last->lines.count; ++i) EXPECT_LE(last->lines.LineText(i).size(), 66u) << i;
  EXPECT_EQ(last->result.lineOneGiven, 1);
  // The output texts end within their fields.
  EXPECT_LT(::strnlen(parm.dadl1, sizeof parm.dadl1), sizeof parm.dadl1);
  EXPECT_LT(::strnlen(parm.dlast, sizeof parm.dlast), sizeof parm.dlast);
  EXPECT_LT(::strnlen(parm.zipc, sizeof parm.zipc), sizeof parm.zipc);
}

TEST(AddressInquiryTest, AClosedLibraryAnswers2WithoutAMessage) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  ASSERT_EQ(z4close(), 0);
  ZIP4_PARM parm = InquiryBlockOf(library.InquiryOfKind("pobox"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(z4adrinq(&parm), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ActiveInquiryCount(), 0);
}

// The whole answer block of each inquiry, asked in turn on the one
// interface of the open library.
std::vector<std::string> AnswerBlocksInTurn(const std::vector<ZIP4_PARM>& inquiries) {
  std::vector<std::string> blocks;
  for (ZIP4_PARM parm : inquiries) {
    z4adrinq(&parm);
    blocks.emplace_back(reinterpret_cast<const char*>(&parm), sizeof parm);
  }
  return blocks;
}

// Each sample inquiry, asked on an interface that has just answered other
// inquiries (in the sample's order and in reverse), answers byte for byte
// as the first inquiry of a newly opened library: what one lookup leaves in
// the interface's work areas changes nothing the next one reads.
TEST(AddressInquiryTest, AnInquiryAfterOthersAnswersAsTheFirstOfANewOpen) {
  for (const bool dpv : {false, true}) {
    SCOPED_TRACE(dpv ? "DPV on" : "DPV off");
    OpenedInquiryLibrary::Settings settings;
    settings.inquiriesPerKind = 40;
    settings.dpv = dpv;
    OpenedInquiryLibrary library(settings);
    ASSERT_EQ(library.OpenCode(), 0);
    const std::vector<ZIP4_PARM> inquiries = SampleInquiryBlocks(library.Sample().inquiries, false, dpv);
    ASSERT_GT(inquiries.size(), 80u);
    const std::vector<std::string> forward = AnswerBlocksInTurn(inquiries);
    const std::vector<ZIP4_PARM> reversed(inquiries.rbegin(), inquiries.rend());
    std::vector<std::string> backward = AnswerBlocksInTurn(reversed);
    std::reverse(backward.begin(), backward.end());
    for (std::size_t n = 0; n < inquiries.size(); ++n) {
      ASSERT_EQ(library.Reopen(), 0);
      const std::vector<std::string> first = AnswerBlocksInTurn({inquiries[n]});
      EXPECT_TRUE(first[0] == forward[n]) << "after the ones before it: inquiry " << n + 1 << " \""
                                          << inquiries[n].iadl1 << "\"";
      EXPECT_TRUE(first[0] == backward[n]) << "after the ones after it: inquiry " << n + 1 << " \""
                                           << inquiries[n].iadl1 << "\"";
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
