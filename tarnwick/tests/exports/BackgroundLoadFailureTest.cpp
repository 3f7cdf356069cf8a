// A background load that fails after z4opencfg has returned: the inquiry,
// cross-reference and browse calls answer 2 at once instead of waiting for
// reads that never come, and z4close closes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>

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
  testing::internal::CaptureStdout();
  OpenedInquiryLibrary library({.interfaces = 2, .editDirectory = PlaceSegmentsPastTheEnd, .backgroundLoad = true});
  ASSERT_EQ(library.OpenCode(), 0);
  AmsDatabase* opening = OpeningDatabase.load();
  ASSERT_NE(opening, nullptr);
  opening->WaitForLoader();
  EXPECT_EQ(DatabaseStatus.load(), kStatusLoader);
  EXPECT_TRUE(LoadedFileTable.Empty());

  const CountedReloadSleep sleep;
  ZIP4_PARM inquiry = InquiryBlockOf(library.InquiryOfKind("pobox"));
  EXPECT_EQ(z4adrinq(&inquiry), 2);
  ZIP4_PARM crossReference;
  std::memset(&crossReference, 0, sizeof crossReference);
  std::memcpy(crossReference.zipc, inquiry.izipc, 5);
  EXPECT_EQ(z4xrfinq(&crossReference), 2);
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  EXPECT_EQ(z4adrgetByZip(&record, inquiry.izipc), 2);
  EXPECT_EQ(z4close(), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(sleep.Sleeps(), 0);
}

}  // namespace
}  // namespace tarnwicktest
