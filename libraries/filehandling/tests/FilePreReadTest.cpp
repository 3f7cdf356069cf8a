/*
 * Checks how many bytes PreReadFileStretch reports for stretches within, across and past the end
 * of a 200000-byte file, and that the background thread ends with its owner.
 */
#include "filehandling/FilePreRead.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "testing/tempdir.h"

namespace {

using FileHandling::kPreReadChunk;
using FileHandling::PreReadFileStretch;

class FilePreReadTest : public ::testing::Test {
 protected:
  FilePreReadTest() : path(platform::NarrowToWide(dir.WriteFile("DPV.cas", std::string(200000, 'x')))) {}
  // Must be declared before path, whose initializer writes the file through it.
  testkit::TempDir dir;
  std::u16string path;
};

TEST_F(FilePreReadTest, ReadsWholeChunksUntilTheLengthIsRequestedOrTheFileEnds) {
  struct Case {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint64_t read;
  };
  // Reading goes by whole chunks, so the count can exceed the length asked for. From offset 190000
  // just 200000 - 190000 = 10000 bytes are left.
  const Case cases[] = {
      {1000, 100000, 2 * kPreReadChunk},  // two requests reach the length
      {190000, 100000, 10000},            // the file ends first
      {0, 0, 0},                          // nothing requested
      {300000, 1000, 0},                  // an offset past the end reads nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreReadFileStretch(path, c.offset, c.length, {}), c.read) << c.offset << " " << c.length;
  }
}

TEST_F(FilePreReadTest, AMissingFileOrARequestedStopReadsNothing) {
  EXPECT_EQ(PreReadFileStretch(platform::NarrowToWide(dir.Join("none.cas")), 0, 1000, {}), 0u);
  std::stop_source stop;
  stop.request_stop();
  // The stop was requested before the call, so not even the first chunk is read.
  EXPECT_EQ(PreReadFileStretch(path, 0, 100000, stop.get_token()), 0u);
}

TEST_F(FilePreReadTest, TheThreadIsStoppedAndJoinedByItsOwner) {
  auto running = FileHandling::StartFilePreReadThread(path, 0, 0xFFFFFFFFu);
  EXPECT_TRUE(running.IsStarted());
  running.Stop();
  EXPECT_FALSE(running.IsStarted());
  {
    // Destruction stops it as well.
    auto other = FileHandling::StartFilePreReadThread(path, 0, 0xFFFFFFFFu);
  }
}

}  // namespace
