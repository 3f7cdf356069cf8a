/*
 * Opens small written directories through AmsDatabase with the background loader asked for, and
 * checks what the open leaves in the process-wide state. The constructor may return while file
 * images are still being read, so the tests look at LoadedFileTable and directoryData only after
 * WaitForLoader, Close, or an open that ran on a single thread. DatabaseStatus carries the
 * outcome: it is open when the constructor returns, and a later loader failure or a Close replaces
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "directory_fixture.h"
#include "directory_samples.h"
#include "testing/directory_writer.h"

namespace {

using tarnwicktest::DirectoryStateScope;
using tarnwicktest::SettingsFor;
using tarnwicktest::SmallDirectory;

TEST(DirectoryLoaderThreadsTest, ABackgroundLoadEndsOpenWithEveryImageRead) {
  DirectoryStateScope scope;
  const testkit::WrittenDirectory written = testkit::DirectoryWriter(SmallDirectory()).Write(scope.Work().Join("dir"));
  DirectoryOpenSettings settings = SettingsFor(written);
  settings.backgroundLoad = true;
  AmsDatabase database(settings);
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen);
  database.WaitForLoader();
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
  EXPECT_TRUE(LoadedFileTable.Empty());
  EXPECT_TRUE(directoryData.sections.mapped);
  // The image must equal the file on disk byte for byte, so a read that stopped early fails here
  // even if the size was recorded.
  EXPECT_EQ(testkit::ReadFile(written.folder + "/out/out.zip"),
            std::string(directoryData.outZip.bytes.get(), directoryData.outZip.bytes.get() + directoryData.outZip.size));
}

TEST(DirectoryLoaderThreadsTest, ALoaderFailureReplacesTheOpenStatus) {
  DirectoryStateScope scope;
  testkit::DirectoryDescription d = SmallDirectory();
  // A first writer builds a good out.ndx, and only that image is altered, so the other files still
  // match each other and the failure comes from mapping the sections.
  testkit::ByteVector ndx = testkit::DirectoryWriter(d).Files().at("out/out.ndx");
  ndx[92] = 0x7F;  // the segment area far past out.bin's end
  d.replaced["out/out.ndx"] = ndx;
  const testkit::WrittenDirectory written = testkit::DirectoryWriter(d).Write(scope.Work().Join("dir"));
  DirectoryOpenSettings settings = SettingsFor(written);
  settings.backgroundLoad = true;
  // Capturing starts before the constructor and ends after WaitForLoader, because the loader
  // thread may print at any moment between them.
  testing::internal::CaptureStdout();
  AmsDatabase database(settings);
  database.WaitForLoader();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(DatabaseStatus.load(), kStatusLoader);
  EXPECT_FALSE(directoryData.sections.mapped);
}

TEST(DirectoryLoaderThreadsTest, CloseDuringABackgroundLoadStopsTheLoaderFirst) {
  DirectoryStateScope scope;
  testkit::DirectoryDescription d = SmallDirectory();
  // Large enough that the loader is still reading when Close comes.
  d.firmNames = testkit::ByteVector(48u << 20, 0x5A);
  const testkit::WrittenDirectory written = testkit::DirectoryWriter(d).Write(scope.Work().Join("dir"));
  // Each round opens the same files again in one process, so anything a Close left behind would
  // show in the next open.
  for (int round = 0; round < 3; ++round) {
    DirectoryOpenSettings settings = SettingsFor(written);
    settings.backgroundLoad = true;
    AmsDatabase database(settings);
    ASSERT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
    database.Close();
    EXPECT_EQ(DatabaseStatus.load(), kStatusClosed);
    EXPECT_TRUE(LoadedFileTable.Empty());
    EXPECT_FALSE(directoryData.strfrmChr);
    EXPECT_TRUE(CarrierRouteMultiMatch.empty());
    EXPECT_EQ(OpeningDatabase.load(), nullptr);
  }
}

TEST(DirectoryLoaderThreadsTest, ASingleThreadedConfigurationLoadsOnTheCallersThread) {
  DirectoryStateScope scope;
  const testkit::WrittenDirectory written = testkit::DirectoryWriter(SmallDirectory()).Write(scope.Work().Join("dir"));
  DirectoryOpenSettings settings = SettingsFor(written);
  settings.backgroundLoad = true;
  // With both flags set, singleThread wins, so the checks below need no WaitForLoader.
  settings.singleThread = true;
  AmsDatabase database(settings);
  // Nothing is left to wait for.
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen);
  EXPECT_TRUE(LoadedFileTable.Empty());
  EXPECT_TRUE(directoryData.sections.mapped);
}

}  // namespace
