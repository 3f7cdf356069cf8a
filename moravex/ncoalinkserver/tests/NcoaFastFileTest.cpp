/*
 * Exercises the file reader against small temporary files: opening, positioned reads, seeks, line
 * reads and closing, with the error type each failure gives. Open, Seek and Close return their
 * error, while Read and ReadLine raise it, so the tests check the former directly and catch the
 * latter with testkit::Raised. Later tests cover the stream behind a reader, which readers of one
 * path share within a thread and which other threads open for themselves.
 */
#include "ncoalinkserver/NcoaFastFile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using NcoaLink::CGenericError;
using NcoaLink::CNcoaFastFile;
namespace ErrorType = ErrorHandling::ErrorType;

// Returns exactly count bytes or lets the reader's error through. It takes the reader as const
// because a read moves the thread's stream position, not the reader's visible state.
std::string ReadText(const CNcoaFastFile& file, std::uint32_t count) {
  std::string text(count, '\0');
  file.Read(text.data(), count);
  return text;
}

class NcoaFastFileTest : public ::testing::Test {
 protected:
  // Declared first because path is built from it, and destroyed last, after the reader has gone.
  testkit::TempDir dir;
  std::string path = dir.WriteFile("DATA.BIN", "0123456789");
  CNcoaFastFile file;
};

TEST_F(NcoaFastFileTest, OpenOfMissingFileNamesThePathAndLeavesTheReaderClosed) {
  const std::string missing = dir.Join("GONE.DAT");
  const CGenericError error = file.Open(missing);
  EXPECT_EQ(error.type, ErrorType::InvalidArgument);
  // A tab separates the path from the reason.
  EXPECT_EQ(error.message, "Can't open '" + missing + "'\tFile does not exist.");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 0u);
}

// The name on disk is in upper case and the one asked for in lower case; the reader must find it
// even where the file system tells them apart.
TEST_F(NcoaFastFileTest, OpenFindsAFileWrittenInAnotherCase) {
  dir.WriteFile("NAM.DAT", "abc");
  ASSERT_FALSE(file.Open(dir.Join("nam.dat")).IsError());
  EXPECT_EQ(file.GetSize(), 3u);
  EXPECT_EQ(ReadText(file, 3), "abc");
}

TEST_F(NcoaFastFileTest, ReadsAtTheTrackedPositionAndRefusesToCrossTheEnd) {
  ASSERT_FALSE(file.Open(path).IsError());
  EXPECT_EQ(file.GetSize(), 10u);
  EXPECT_EQ(ReadText(file, 4), "0123");
  EXPECT_EQ(ReadText(file, 6), "456789");
  EXPECT_TRUE(file.IsEOF());
  char byte = 'x';
  // Reading zero bytes at the end is no error; only a request for at least one byte is refused
  // there.
  EXPECT_EQ(file.Read(&byte, 0), 0u);
  const CGenericError pastEnd = testkit::Raised<CGenericError>([&] { file.Read(&byte, 1); });
  EXPECT_EQ(pastEnd.type, ErrorType::OutOfRange);
  EXPECT_EQ(pastEnd.message, "End of File.");
  EXPECT_EQ(byte, 'x');
}

// From position 8 a request for 4 bytes would end at 12, past the size of 10. It is refused whole:
// the buffer keeps its content and the position stays at 8, so the two remaining bytes can still
// be read.
TEST_F(NcoaFastFileTest, ARequestCrossingTheEndReadsNothing) {
  ASSERT_FALSE(file.Open(path).IsError());
  ASSERT_FALSE(file.Seek(8).IsError());
  std::array<char, 4> buffer{'a', 'b', 'c', 'd'};
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { file.Read(buffer.data(), 4); }).type, ErrorType::OutOfRange);
  EXPECT_EQ(std::string(buffer.data(), 4), "abcd");
  EXPECT_EQ(ReadText(file, 2), "89");
}

TEST_F(NcoaFastFileTest, SeekToTheSizeIsAllowedAndPastItIsRefused) {
  ASSERT_FALSE(file.Open(path).IsError());
  ASSERT_FALSE(file.Seek(3).IsError());
  // One past the size of 10. The refused seek leaves the position at 3, as the next read shows.
  const CGenericError past = file.Seek(11);
  EXPECT_EQ(past.type, ErrorType::OutOfRange);
  EXPECT_EQ(past.message, "The position is past the end of the file.");
  EXPECT_EQ(ReadText(file, 1), "3");
  EXPECT_FALSE(file.Seek(10).IsError());
  EXPECT_TRUE(file.IsEOF());
}

// SeekAndRead reports a refused seek as false instead of raising. Position 12 lies past the size
// of 10, so the buffer still holds the "56" of the first call.
TEST_F(NcoaFastFileTest, SeekAndReadReadsOnlyWhenTheSeekSucceeds) {
  ASSERT_FALSE(file.Open(path).IsError());
  char two[3] = "xx";
  EXPECT_TRUE(file.SeekAndRead(5, 2, two));
  EXPECT_STREQ(two, "56");
  EXPECT_FALSE(file.SeekAndRead(12, 2, two));
  EXPECT_STREQ(two, "56");
}

TEST_F(NcoaFastFileTest, ClosedReaderAnswersEveryCallWithItsError) {
  EXPECT_EQ(file.Close().type, ErrorType::OutOfSequence);
  EXPECT_EQ(file.Close().message, "File is not open.");
  // A closed reader does not claim to be at its end, so a loop that runs until IsEOF fails at its
  // first Read instead of passing for an empty file.
  EXPECT_FALSE(file.IsEOF());
  EXPECT_EQ(file.Seek(0).type, ErrorType::OutOfSequence);
  std::string line;
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { file.ReadLine(line); }).type, ErrorType::OutOfSequence);
  // The closed test comes before the buffer test.
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { file.Read(nullptr, 1); }).type, ErrorType::OutOfSequence);
  ASSERT_FALSE(file.Open(path).IsError());
  const CGenericError noBuffer = testkit::Raised<CGenericError>([&] { file.Read(nullptr, 1); });
  EXPECT_EQ(noBuffer.type, ErrorType::InvalidArgument);
  EXPECT_EQ(noBuffer.message, "Buffer is invalid.");
}

// ReadLine returns true for a line that a line feed ended and false for what remains after the
// last one. "AB\nCD" thus gives true with "AB", then false with "CD", and a caller must still use
// the text that comes with false, as ForEachListLine does.
TEST_F(NcoaFastFileTest, ReadLineKeepsCarriageReturnsAndReportsTheEnd) {
  struct Case {
    const char* content;
    std::vector<std::string> lines;
    std::string last;
  };
  const Case cases[] = {
      {"AB\r\nCD\n", {"AB\r", "CD"}, ""},
      {"AB\nCD", {"AB"}, "CD"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    CNcoaFastFile reader;
    ASSERT_FALSE(reader.Open(dir.WriteFile("LINES.TXT", c.content)).IsError());
    std::string line;
    for (const std::string& expected : c.lines) {
      ASSERT_TRUE(reader.ReadLine(line)) << c.content;
      EXPECT_EQ(line, expected);
    }
    EXPECT_FALSE(reader.ReadLine(line)) << c.content;
    EXPECT_EQ(line, c.last);
    // Line reads leave the tracked position alone.
    EXPECT_EQ(reader.IsEOF(), std::string(c.content).empty());
  }
}

// Two readers opened on one path in one thread advance the same position: the first takes bytes 0
// and 1, so the second continues at byte 2.
TEST_F(NcoaFastFileTest, ReadersOfOnePathShareTheThreadsStream) {
  CNcoaFastFile other;
  ASSERT_FALSE(file.Open(path).IsError());
  ASSERT_FALSE(other.Open(path).IsError());
  EXPECT_EQ(ReadText(file, 2), "01");
  EXPECT_EQ(ReadText(other, 2), "23");
  ASSERT_FALSE(other.Close().IsError());
  // The stream went for both; the next call starts a fresh one at 0.
  EXPECT_EQ(ReadText(file, 2), "01");
}

// Opening again does not continue at position 3 but drops the old position.
TEST_F(NcoaFastFileTest, OpenOnAnOpenReaderStartsAgainAtZero) {
  ASSERT_FALSE(file.Open(path).IsError());
  EXPECT_EQ(ReadText(file, 3), "012");
  ASSERT_FALSE(file.Open(path).IsError());
  EXPECT_EQ(ReadText(file, 3), "012");
}

// The reader keeps the size of 10 it took at Open. A read of 6 bytes from position 2 ends at 8 and
// passes that check, but the file now holds only 2 bytes from there, so the read itself must fail.
TEST_F(NcoaFastFileTest, AFileThatShrankAfterOpenRaisesASystemErrorInsteadOfAShortRead) {
  ASSERT_FALSE(file.Open(path).IsError());
  std::filesystem::resize_file(path, 4);
  ASSERT_FALSE(file.Seek(2).IsError());
  char buffer[6];
  const CGenericError error = testkit::Raised<CGenericError>([&] { file.Read(buffer, 6); });
  EXPECT_EQ(error.type, ErrorType::SystemError);
}

// Sizes are 32-bit values. 0x100000000 is the first that does not fit and is refused at Open;
// 0xFFFFFFFF, one byte less, is the largest accepted.
TEST_F(NcoaFastFileTest, AFileOfFourGibibytesIsRefused) {
  const std::string big = dir.Join("BIG.DAT");
  std::filesystem::copy_file(path, big);
  std::filesystem::resize_file(big, 0x100000000ull);  // sparse
  const CGenericError error = file.Open(big);
  EXPECT_EQ(error.type, ErrorType::SystemError);
  EXPECT_NE(error.message.find("4 GiB"), std::string::npos);
  EXPECT_FALSE(file.IsOpen());
  std::filesystem::resize_file(big, 0xFFFFFFFFull);
  EXPECT_FALSE(file.Open(big).IsError());
  EXPECT_EQ(file.GetSize(), 0xFFFFFFFFu);
}

TEST_F(NcoaFastFileTest, AFileThatCannotBeOpenedGivesTheSystemsErrorAndLeavesNoStream) {
  // A socket exists in the file system but cannot be opened as a file, not
  // even by the superuser.
  const std::string socketPath = dir.Join("SOCKET");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its closing zero byte must both fit, since the copy below takes size() + 1 bytes.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const CGenericError error = file.Open(socketPath);
  ::close(listener);
  // The path exists, so this is not the InvalidArgument error of a missing file.
  EXPECT_EQ(error.type, ErrorType::SystemError);
  EXPECT_FALSE(file.IsOpen());
  // The failed stream went with the failure.
  ASSERT_FALSE(file.Open(path).IsError());
  EXPECT_EQ(ReadText(file, 2), "01");
}

TEST_F(NcoaFastFileTest, ExistsAnswersForFilesAndFolders) {
  EXPECT_TRUE(CNcoaFastFile::Exists(path));
  EXPECT_TRUE(CNcoaFastFile::Exists(dir.path()));
  EXPECT_FALSE(CNcoaFastFile::Exists(dir.Join("NOPE")));
}

TEST_F(NcoaFastFileTest, DestroyingAnOpenReaderClosesItsStream) {
  {
    // The inner scope ends the reader's life before the descriptors are counted again, so the
    // count of 0 is the destructor's doing.
    CNcoaFastFile scoped;
    ASSERT_FALSE(scoped.Open(path).IsError());
    EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
  }
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 0);
}

// Positions belong to threads: a thread's first use starts at 0 on its own
// stream whatever other threads did.
TEST(NcoaFastFileThreadTest, EachThreadHasItsOwnStreamAndPosition) {
  // The position of 6 set here belongs to this thread. The other thread begins at "a" and reads 3
  // + 1 bytes, and afterwards this one goes on at "g".
  testkit::TempDir dir;
  const std::string path = dir.WriteFile("DATA.BIN", "abcdefghij");
  CNcoaFastFile file;
  ASSERT_FALSE(file.Open(path).IsError());
  ASSERT_FALSE(file.Seek(6).IsError());
  std::string seen;
  std::thread other([&] {
    seen = ReadText(file, 3);
    seen += ReadText(file, 1);
  });
  // The join comes before seen is read, so the two threads never touch the string at the same
  // time.
  other.join();
  EXPECT_EQ(seen, "abcd");
  EXPECT_EQ(ReadText(file, 2), "gh");
}

TEST(NcoaFastFileThreadTest, AThreadWhoseStreamCannotOpenGetsAnErrorNotZeroBytes) {
  testkit::TempDir dir;
  const std::string path = dir.WriteFile("DATA.BIN", "abcdefghij");
  CNcoaFastFile file;
  ASSERT_FALSE(file.Open(path).IsError());
  // Removing the name does not disturb the stream this thread already has open, but the other
  // thread has to open its own and finds no file.
  std::filesystem::remove(path);
  CGenericError readError;
  CGenericError lineError;
  CGenericError seekError;
  // The other thread only collects the errors; they are checked after the join.
  std::thread other([&] {
    char buffer[4];
    readError = testkit::Raised<CGenericError>([&] { file.Read(buffer, 4); });
    std::string line;
    lineError = testkit::Raised<CGenericError>([&] { file.ReadLine(line); });
    seekError = file.Seek(0);
  });
  other.join();
  EXPECT_EQ(readError.type, ErrorType::SystemError);
  EXPECT_EQ(lineError.type, ErrorType::SystemError);
  EXPECT_EQ(seekError.type, ErrorType::SystemError);
  // The opening thread still reads its stream.
  EXPECT_EQ(ReadText(file, 3), "abc");
}

}  // namespace
