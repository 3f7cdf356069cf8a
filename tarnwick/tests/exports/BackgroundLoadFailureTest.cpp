// A background load that fails after z4opencfg has returned: the inquiry,
// cross-reference and browse calls answer 2 at once instead of waiting for
// reads that never come, and z4close closes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "database/access/directory_lookups.h"
#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "opened_inquiry_library.h"
#include "tarnwick/tarnwick.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {
namespace {

// The segment area of out.ndx placed far past the end of out.bin: the open
// reads out.ndx itself and passes, the loader's mapping of the sections
// fails.
void PlaceSegmentsPastTheEnd(testkit::DirectoryDescription& d) {
  testkit::ByteVector ndx = testkit::DirectoryWriter(d).Files().at("out/out.ndx");
  ndx[92] = 0x7F;
  d.replaced["out/out.ndx"] = ndx;
}

// Counts the seconds a call would have slept waiting for the load.
class CountedReloadSleep {
 public:
  CountedReloadSleep() : saved_(directoryReloadSleep) {
    directoryReloadSleep = [this](std::chrono::seconds) { ++sleeps_; };
  }
  ~CountedReloadSleep() { directoryReloadSleep = saved_; }
  CountedReloadSleep(const CountedReloadSleep&) = delete;
  CountedReloadSleep& operator=(const CountedReloadSleep&) = delete;
  int Sleeps() const { return sleeps_.load(); }

 private:
  decltype(directoryReloadSleep) saved_;
  std::atomic<int> sleeps_{0};
};

TEST(BackgroundLoadFailureTest, CallsAfterAFailedBackgroundLoadAnswerNotOpenAtOnce) {
  // The loader waits for its mutex until the open has returned.
  std::unique_lock<std::mutex> loaderHeld(DataFileLoadMutex);
  testing::internal::CaptureStdout();
  OpenedInquiryLibrary library({.interfaces = 2,
                                .poBoxZones = {},
                                .dpv = true,
                                .editDirectory = PlaceSegmentsPastTheEnd,
                                .backgroundLoad = true});
  const int openCode = library.OpenCode();
  AmsDatabase* opening = OpeningDatabase.load();
  loaderHeld.unlock();
  if (opening != nullptr) opening->WaitForLoader();
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(openCode, 0) << output;
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(DatabaseStatus.load(), kStatusLoader);
  EXPECT_TRUE(LoadedFileTable.Empty());

  const CountedReloadSleep sleep;
  testing::internal::CaptureStdout();
  ZIP4_PARM inquiry = InquiryBlockOf(library.InquiryOfKind("pobox"));
  const int inquiryCode = z4adrinq(&inquiry);
  ZIP4_PARM crossReference;
  std::memset(&crossReference, 0, sizeof crossReference);
  std::memcpy(crossReference.zipc, inquiry.izipc, 5);
  const int crossReferenceCode = z4xrfinq(&crossReference);
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  const int browseCode = z4adrgetByZip(&record, inquiry.izipc);
  const int closeCode = z4close();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(inquiryCode, 2);
  EXPECT_EQ(crossReferenceCode, 2);
  EXPECT_EQ(browseCode, 2);
  EXPECT_EQ(closeCode, 0);
  EXPECT_EQ(sleep.Sleeps(), 0);
}

}  // namespace
}  // namespace tarnwicktest
