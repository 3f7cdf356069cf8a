// z4pvadrinq over the written sample opened through z4opencfg: the
// delivery line read from the reader's candidates by kind, the copy of the
// input lines, the detail record, the DPV answers it writes and those it
// leaves, what a closed library, a missing interface or directory answer,
// and z4close waiting for a running inquiry.
#include <gtest/gtest.h>

#include "tarnwick/ocr.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "database/open/library_directory.h"
#include "exports/inquiry_input.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "opened_inquiry_library.h"
#include "reader_object.h"
#include "testing/standard_streams.h"

namespace tarnwicktest {
namespace ocr_inquiry_test {

constexpr char kUntouched = '#';

std::string ExpectedZip4(const testkit::SampleInquiry& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  return text;
}

std::string BlockZip4(const ZIP4_PARM& parm) {
  const std::string addon = FieldText(parm.addon);
  return addon.empty() ? FieldText(parm.zipc) : FieldText(parm.zipc) + "-" + addon;
}

// The inquiry's ZIP Code and delivery line in the reader's candidates (of
// the kind given), bottom line first as the lookup reads them: the ZIP
// Code on a line of its own, where no reading widens its digits. The
// block's input fields are empty unless the last line is asked for.
struct OcrInquiry {
  ZIP4_PARM parm;
  AdfDataDx candidates;
};

OcrInquiry OcrInquiryOf(const testkit::SampleInquiry& q, std::int32_t kind, bool lastLineInBlock = false) {
  OcrInquiry inquiry{};
  std::memset(&inquiry.parm, 0, sizeof inquiry.parm);
  if (lastLineInBlock) {
    std::memcpy(inquiry.parm.ictyi, q.city.data(), std::min(q.city.size(), sizeof inquiry.parm.ictyi - 1));
    std::memcpy(inquiry.parm.istai, q.state.data(), std::min(q.state.size(), sizeof inquiry.parm.istai - 1));
    std::memcpy(inquiry.parm.izipc, q.zip.data(), std::min(q.zip.size(), sizeof inquiry.parm.izipc - 1));
  }
  testkit::OcrBlock block;
  block.kind = kind;
  block.lines = {testkit::SingleReadingLine(q.zip), testkit::SingleReadingLine(q.line1)};
  inquiry.candidates = ReaderObjectOf(block);
  return inquiry;
}

int Ask(OcrInquiry& inquiry, DetailRecord* detail = nullptr) {
  return z4pvadrinq("not read", 3, 4, &inquiry.parm, inquiry.candidates, detail);
}

// The copy at Z4_RSVD4_OCR_LINES: the lengths and the texts.
struct LineCopy {
  std::vector<std::int16_t> lengths;
  std::string texts;
};

LineCopy LineCopyOf(const ZIP4_PARM& parm) {
  LineCopy copy;
  const char* at = parm.rsvd4 + Z4_RSVD4_OCR_LINES;
  std::size_t taken = 0;
  for (int i = 0; i < Z4_OCR_LINE_COUNT; ++i) {
    std::int16_t length = 0;
    std::memcpy(&length, at + i * 2, sizeof length);
    copy.lengths.push_back(length);
    taken += static_cast<std::size_t>(length);
  }
  copy.texts.assign(at + 2 * Z4_OCR_LINE_COUNT, taken);
  return copy;
}

// What the lookup of the last inquiry held, as the copy should show it.
LineCopy LineCopyOfLookup(const vqm::LookupData& data) {
  LineCopy copy;
  for (int i = 0; i < Z4_OCR_LINE_COUNT; ++i) {
    copy.lengths.push_back(i < data.lines.count ? data.lines.lengths[static_cast<std::size_t>(i)] : 0);
    copy.texts += data.lines.LineText(i);
  }
  return copy;
}

TEST(OcrInquiryTest, TheCandidateKindsGiveTheDeliveryLineTheOthersDoNot) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  enum class Answer { kTheStreets, kTheZipCode, kNone, kNotAsked };
  const struct {
    std::int32_t kind;
    bool lastLineInBlock;
    int candidateLines;
    Answer answer;
  } cases[] = {
      {14, false, 2, Answer::kTheStreets},
      // Kind 18 widens the street's S to a group; its match is not asked
      // here.
      {18, false, 2, Answer::kNotAsked},
      {0, false, 0, Answer::kNone},
      {1, false, 0, Answer::kNone},
      {7, false, 0, Answer::kNone},
      // The block's last line follows the candidates' lines.
      {14, true, 2, Answer::kNotAsked},
      {1, true, 0, Answer::kTheZipCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.lastLineInBlock ? " with" : " without")
                                    << " the block's last line");
    OcrInquiry inquiry = OcrInquiryOf(q, c.kind, c.lastLineInBlock);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Ask(inquiry), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::shared_ptr<vqm::LookupData> last = LastLookupData();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->lines.count, c.candidateLines + (c.lastLineInBlock ? 1 : 0));
    if (c.lastLineInBlock) {
      EXPECT_EQ(last->lines.LineText(c.candidateLines), BuildLastLineText(inquiry.parm));
    }
    if (c.answer == Answer::kTheStreets) {
      EXPECT_EQ(BlockZip4(inquiry.parm), ExpectedZip4(q)) << q.line1;
    } else if (c.answer == Answer::kTheZipCode) {
      EXPECT_EQ(FieldText(inquiry.parm.zipc), q.zip);
      EXPECT_NE(BlockZip4(inquiry.parm), ExpectedZip4(q));
    } else if (c.answer == Answer::kNone) {
      EXPECT_EQ(FieldText(inquiry.parm.zipc), "");
    }
    const LineCopy copy = LineCopyOf(inquiry.parm);
    const LineCopy lookup = LineCopyOfLookup(*last);
    EXPECT_EQ(copy.lengths, lookup.lengths);
    EXPECT_EQ(copy.texts, lookup.texts);
  }
}

TEST(OcrInquiryTest, ADetailRecordIsFilledAndItsAbsenceChangesNothingElse) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  OcrInquiry with = OcrInquiryOf(q, 14);
  OcrInquiry without = with;
  DetailRecord detail;
  detail.bytes.fill('x');
  ASSERT_EQ(Ask(with, &detail), 0);
  ASSERT_EQ(Ask(without), 0);
  EXPECT_EQ(BlockZip4(with.parm), ExpectedZip4(q));
  EXPECT_EQ(std::memcmp(&with.parm, &without.parm, sizeof with.parm), 0);
  // Blank-filled, then the answer's ZIP Code and add-on in their places.
  const std::string record(detail.bytes.data(), detail.bytes.size());
  EXPECT_EQ(record.find('x'), std::string::npos);
  EXPECT_EQ(record.substr(0, 68), std::string(68, ' '));
  EXPECT_EQ(record.substr(134, 9), ExpectedZip4(q).substr(0, 5) + ExpectedZip4(q).substr(6, 4));
}

// The OCR inquiry sorts by the answer alone: a street that the sample's
// unique ZIP Code does not file is given the ZIP Code's default ZIP+4, an
// answer with footnote X; the street it files is matched, without X. A
// standard ZIP Code has no default: a street it does not file is not found
// (21), without X.
TEST(OcrInquiryTest, AStreetTheUniqueZipCodeDoesNotFileIsItsDefaultWithFootnoteX) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 40;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry filed = library.InquiryOfKind("unique-zip");
  testkit::SampleInquiry unfiled = filed;
  unfiled.line1 = "123 NOSUCHNAME RD";
  testkit::SampleInquiry standard = library.InquiryOfKind("street");
  standard.line1 = "123 NOSUCHNAME RD";
  ASSERT_NE(standard.zip, filed.zip);
  enum class Answer { kDefault, kMatched, kNotFound };
  const struct {
    const testkit::SampleInquiry* q;
    Answer answer;
  } cases[] = {{&unfiled, Answer::kDefault}, {&filed, Answer::kMatched}, {&standard, Answer::kNotFound}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q->line1 + " " + c.q->zip);
    OcrInquiry inquiry = OcrInquiryOf(*c.q, 14);
    ASSERT_EQ(Ask(inquiry), 0);
    if (c.answer == Answer::kNotFound) {
      EXPECT_EQ(inquiry.parm.retcc, 21);
      EXPECT_EQ(FieldText(inquiry.parm.addon), "");
    } else {
      EXPECT_GT(inquiry.parm.retcc, 22);
      EXPECT_EQ(FieldText(inquiry.parm.zipc), c.q->zip);
    }
    if (c.answer == Answer::kMatched) {
      EXPECT_EQ(BlockZip4(inquiry.parm), ExpectedZip4(*c.q));
    }
    EXPECT_EQ(FootnoteLetters(inquiry.parm).find('X') != std::string::npos, c.answer == Answer::kDefault)
        << FootnoteLetters(inquiry.parm);
  }
}

// The tail places the inquiry writes with DPV (option 34) and those it
// leaves to z4adrinq.
const std::size_t kDpvLetterPlaces[] = {
    Z4_RSVD4_DPV_IND,  Z4_RSVD4_DPV_CMRA,      Z4_RSVD4_DPV_RSVD, Z4_RSVD4_DPV_VACANT,
    Z4_RSVD4_DPV_NOSTAT, Z4_RSVD4_DPV_PBSA,    Z4_RSVD4_DPV_NSL,  Z4_RSVD4_DPV_DNA,
    Z4_RSVD4_DPV_THROWBACK, Z4_RSVD4_DPV_NDD,  Z4_RSVD4_DPV_ENH,  Z4_RSVD4_DPV_DROP,
};
const std::size_t kPlacesLeft[] = {Z4_RSVD4_RDI_IND,        Z4_RSVD4_DPV_NDD_FLAG, Z4_RSVD4_DPV_NDD_FLAG + 1,
                                   Z4_RSVD4_DPV_HSR,        Z4_RSVD4_DPV_HSR + 1,  Z4_RSVD4_DPV_STEP,
                                   Z4_RSVD4_SINGLE_MATCH,   Z4_RSVD4_ZIP5_IND,     Z4_RSVD4_POBOX_ONLY};

OcrInquiry MarkedInquiry(const testkit::SampleInquiry& q) {
  OcrInquiry inquiry = OcrInquiryOf(q, 14);
  for (const std::size_t place : kDpvLetterPlaces) inquiry.parm.rsvd4[place] = kUntouched;
  for (const std::size_t place : kPlacesLeft) inquiry.parm.rsvd4[place] = kUntouched;
  inquiry.parm.rsvd4[Z4_RSVD4_DPV_SWITCH] = kUntouched;
  std::memset(inquiry.parm.rsvd4 + Z4_RSVD4_DPV_FOOT, kUntouched, Z4_TARNWICK_DPV_FOOT_ROOM);
  return inquiry;
}

TEST(OcrInquiryTest, WithDpvTheLettersAndFootnotesAreWrittenTheSwitchLeft) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  OcrInquiry inquiry = MarkedInquiry(library.InquiryOfKind("street"));
  ASSERT_EQ(Ask(inquiry), 0);
  EXPECT_EQ(inquiry.parm.rsvd4[Z4_RSVD4_DPV_SWITCH], kUntouched);
  for (const std::size_t place : kDpvLetterPlaces) EXPECT_NE(inquiry.parm.rsvd4[place], kUntouched) << place;
  EXPECT_NE(inquiry.parm.rsvd4[Z4_RSVD4_DPV_FOOT], kUntouched);
  for (const std::size_t place : kPlacesLeft) EXPECT_EQ(inquiry.parm.rsvd4[place], kUntouched) << place;
}

TEST(OcrInquiryTest, WithoutDpvTheBlockSaysNAndGetsNoDpvAnswers) {
  OpenedInquiryLibrary::Settings settings;
  settings.dpv = false;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  OcrInquiry inquiry = MarkedInquiry(q);
  ASSERT_EQ(Ask(inquiry), 0);
  EXPECT_EQ(BlockZip4(inquiry.parm), ExpectedZip4(q));
  EXPECT_EQ(inquiry.parm.rsvd4[Z4_RSVD4_DPV_SWITCH], 'N');
  for (const std::size_t place : kDpvLetterPlaces) EXPECT_EQ(inquiry.parm.rsvd4[place], kUntouched) << place;
  EXPECT_EQ(std::string(inquiry.parm.rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_TARNWICK_DPV_FOOT_ROOM),
            std::string(Z4_TARNWICK_DPV_FOOT_ROOM, kUntouched));
}

TEST(OcrInquiryTest, AClosedLibraryAnswers2WithoutAMessage) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  OcrInquiry inquiry = OcrInquiryOf(library.InquiryOfKind("street"), 14);
  ASSERT_EQ(z4close(), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Ask(inquiry), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ActiveInquiryCount(), 0);
}

// The library as before any open: not closed, no directory.
class NeverOpenedScope {
 public:
  NeverOpenedScope() : closed_(LibraryClosed()) { SetLibraryClosed(false); }
  ~NeverOpenedScope() {
    ReleaseLookupInterfaces();
    SetLibraryClosed(closed_);
  }
  NeverOpenedScope(const NeverOpenedScope&) = delete;
  NeverOpenedScope& operator=(const NeverOpenedScope&) = delete;

 private:
  bool closed_;
};

TEST(OcrInquiryFrameTest, WithoutAnInterfaceItAnswers1AndWithoutADirectory2) {
  const NeverOpenedScope never;
  ASSERT_EQ(CurrentDirectoryInterface(), nullptr);
  testkit::OcrBlock block;
  AdfDataDx candidates = ReaderObjectOf(block);
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  testing::internal::CaptureStdout();
  EXPECT_EQ(z4pvadrinq(nullptr, 0, 0, &parm, candidates, nullptr), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The interface is taken before the directory is asked for.
  BuildLookupInterfaces(1);
  // The line goes to the library's log, not to the host's standard streams.
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(z4pvadrinq(nullptr, 0, 0, &parm, candidates, nullptr), 2);
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  EXPECT_EQ(z4pvadrinq(nullptr, 0, 0, nullptr, candidates, nullptr), 1);
  EXPECT_EQ(ActiveInquiryCount(), 0);
}

// z4close marks the library closed and then waits for the inquiries that
// passed the gate: an OCR inquiry waiting for the only interface is one of
// them, so the close cannot free the interface under it.
// The only interface held by the test while an inquiry and a close run;
// given back and both threads joined on every way out of the test.
class HeldInterfaceAndThreads {
 public:
  HeldInterfaceAndThreads() : held_(std::make_unique<LookupInterfaceLease>(nullptr)) {}
  ~HeldInterfaceAndThreads() {
    Release();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }
  HeldInterfaceAndThreads(const HeldInterfaceAndThreads&) = delete;
  HeldInterfaceAndThreads& operator=(const HeldInterfaceAndThreads&) = delete;

  bool Held() const { return held_ != nullptr && held_->Get() != nullptr; }
  void Release() { held_.reset(); }
  template <typename F>
  void Start(F work) {
    threads_.emplace_back(std::move(work));
  }
  void JoinAll() {
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::unique_ptr<LookupInterfaceLease> held_;
  std::vector<std::thread> threads_;
};

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// z4close marks the library closed and then waits for the inquiries that
// passed the gate: an OCR inquiry waiting for the only interface is one of
// them, so the close cannot free the interface under it.
TEST(OcrInquiryThreadsTest, ACloseWaitsForARunningOcrInquiry) {
  OpenedInquiryLibrary library({});
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("street");
  OcrInquiry inquiry = OcrInquiryOf(q, 14);
  std::atomic<int> answer{-1};
  std::atomic<int> closed{-1};
  HeldInterfaceAndThreads run;
  ASSERT_TRUE(run.Held());
  run.Start([&] { answer = Ask(inquiry); });
  ASSERT_TRUE(WaitFor([] { return ActiveInquiryCount() == 1; })) << "the inquiry is not counted";
  run.Start([&] { closed = z4close(); });
  ASSERT_TRUE(WaitFor([] { return LibraryClosed(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(closed.load(), -1) << "the close did not wait";
  EXPECT_EQ(answer.load(), -1);
  run.Release();
  run.JoinAll();
  EXPECT_EQ(answer.load(), 0);
  EXPECT_EQ(closed.load(), 0);
  EXPECT_EQ(BlockZip4(inquiry.parm), ExpectedZip4(q));
}

}  // namespace ocr_inquiry_test
}  // namespace tarnwicktest
