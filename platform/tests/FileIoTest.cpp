/*
 * Tests reads and writes that carry on until the whole count is done, and whole-file locks,
 * against real files in a temporary folder. The fixture keeps one descriptor in fd, which TearDown
 * closes, so a test that opens a second one must close it itself.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/fileio.h"
#include "testing/tempdir.h"

namespace {

class FileIoTest : public ::testing::Test {
 protected:
  int Open(const std::string& name, int flags) {
    fd = ::open(dir.Join(name).c_str(), flags | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    return fd;
  }
  void TearDown() override {
    if (fd >= 0) ::close(fd);
  }
  testkit::TempDir dir;
  int fd = -1;
};

TEST_F(FileIoTest, ReadsWholeOrUpToTheEnd) {
  dir.WriteFile("f", "0123456789");
  Open("f", O_RDONLY);
  char buffer[16] = {};
  EXPECT_EQ(platform::ReadFullyAt(fd, buffer, 4, 3), 4);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  // Ten bytes from offset 6 leave four, so a short count means the end of the file and not an
  // error.
  EXPECT_EQ(platform::ReadFullyAt(fd, buffer, 16, 6), 4);
  EXPECT_EQ(platform::ReadFullyAt(fd, buffer, 16, 10), 0);
  EXPECT_EQ(platform::ReadFullyAt(-1, buffer, 1, 0), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST_F(FileIoTest, WritesAllBytesAtAnOffsetOrAtThePosition) {
  Open("f", O_RDWR | O_CREAT);
  ASSERT_TRUE(platform::WriteFully(fd, "abcdef", 6));
  ASSERT_TRUE(platform::WriteFullyAt(fd, "XY", 2, 2));
  // The write at offset 2 left the file position at 6, so these bytes land after "abcdef".
  ASSERT_TRUE(platform::WriteFully(fd, "gh", 2));
  EXPECT_EQ(testkit::ReadFile(dir.Join("f")), "abXYefgh");
}

TEST_F(FileIoTest, AWriteThatCannotCompleteFails) {
  // Each write to /dev/full fails with ENOSPC.
  fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(platform::WriteFully(fd, "abc", 3));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(platform::WriteFullyAt(-1, "abc", 3, 0));
  EXPECT_EQ(errno, EBADF);
}

TEST_F(FileIoTest, AWholeFileLockKeepsOtherDescriptionsOutUntilReleased) {
  dir.WriteFile("lock", "");
  Open("lock", O_RDWR);
  // flock locks belong to the open file description, so a second open conflicts even within one
  // process.
  const int other = ::open(dir.Join("lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_TRUE(platform::LockWhole(fd, LOCK_EX));
  EXPECT_FALSE(platform::LockWhole(other, LOCK_EX | LOCK_NB));
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_TRUE(platform::LockWhole(fd, LOCK_UN));
  EXPECT_TRUE(platform::LockWhole(other, LOCK_SH | LOCK_NB));
  ::close(other);
  EXPECT_FALSE(platform::LockWhole(-1, LOCK_EX));
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
