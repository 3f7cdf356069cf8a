/*
 * Checks COstrelFile, COstrelFileSegment and CFileLocation on real files in a temporary directory.
 * Many tests turn on one behaviour: streams belong to a thread and a path, so the position is the
 * calling thread's and not the object's. They approach it with two objects on one thread, one
 * object on many threads, a Close on one thread, and objects that outlive their thread's streams.
 * Failures arrive in two ways: opening, closing and seeking return a CGenericError, while reading
 * and writing raise one, which the helper Raised hands back.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FileTestSupport.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/OstrelFile.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testing/raised.h"
#include "testing/tempdir.h"
#include "testing/threads.h"

namespace {

using ErrorHandling::CGenericError;
using FileHandling::CFileAccess;
using FileHandling::CFileLocation;
using filetest::At;
using FileHandling::COstrelFile;
using FileHandling::COstrelFileSegment;

// Bytes 0, 1, 2, ... 255, 0, 1 ... of the given length.
std::string CountingBytes(std::size_t length) {
  // Below 256 a byte's value is its own offset, so a test can tell from the value where a read
  // began.
  std::string s(length, '\0');
  for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

CFileAccess Access(bool read, bool write, bool create = false, bool truncate = false) {
  CFileAccess a;
  a.read = read;
  a.write = write;
  a.createIfMissing = create;
  a.truncateExisting = truncate;
  return a;
}

// Runs f and hands back the error it raises, for operations that don't return one.
template <typename F>
CGenericError Raised(F&& f) {
  return testkit::Raised<CGenericError>(f);
}

class OstrelFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return dir.WriteFile(name, bytes); }
  testkit::TempDir dir;
};

TEST_F(OstrelFileTest, SeekToTheSizeIsTheEndAndOneFurtherIsRefused) {
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(Write("a.bin", CountingBytes(200))), FileHandling::kReadAccess).IsError());
  EXPECT_EQ(f.GetSize(), 200u);
  EXPECT_FALSE(f.IsEOF());
  // Position 200 is one past the last byte, 199: a place to stand, with nothing to read.
  EXPECT_FALSE(f.Seek(200).IsError());
  EXPECT_TRUE(f.IsEOF());
  const CGenericError past = f.Seek(201);
  EXPECT_EQ(past.type, 3);
  EXPECT_EQ(past.message, "The position is past the end of the file.");
  // The refused seek leaves the position where the last good one put it.
  EXPECT_EQ(f.GetPosition(), 200u);
}

TEST_F(OstrelFileTest, ReadNearTheEndReturnsWhatWasReadAndLaterReadsWork) {
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(Write("a.bin", CountingBytes(200))), FileHandling::kReadAccess).IsError());
  ASSERT_FALSE(f.Seek(160).IsError());
  // The 0xEE filling shows that Read leaves the buffer alone beyond the 200 - 160 = 40 bytes it
  // delivers.
  std::vector<unsigned char> buffer(100, 0xEE);
  EXPECT_EQ(f.Read(buffer.data(), 100), 40u);
  EXPECT_EQ(buffer[0], 160);
  EXPECT_EQ(buffer[39], 199);
  EXPECT_EQ(buffer[40], 0xEE);
  EXPECT_EQ(f.GetPosition(), 200u);
  EXPECT_TRUE(f.IsEOF());
  EXPECT_EQ(f.Read(buffer.data(), 10), 0u);

  ASSERT_FALSE(f.SeekToStart().IsError());
  EXPECT_EQ(f.Read(buffer.data(), 3), 3u);
  EXPECT_EQ(buffer[2], 2);
}

// ReadBytes used to claim the requested count even when the file ended first.
TEST_F(OstrelFileTest, ReadBytesReturnsTheCountActuallyRead) {
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(Write("a.bin", CountingBytes(200))), FileHandling::kReadAccess).IsError());
  ASSERT_FALSE(f.Seek(160).IsError());
  std::vector<unsigned char> buffer(100);
  EXPECT_EQ(f.ReadBytes(buffer.data(), 100), 40u);
  // The same call through the interface must report the true count as well.
  FileHandling::IOstrelFile& asInterface = f;
  ASSERT_FALSE(f.SeekToStart().IsError());
  EXPECT_EQ(asInterface.ReadBytes(buffer.data(), 100), 100u);
}

// Reads of a file open only for reading are copies from its mapping: reads
// across page edges, at and past the end and of every length must give the
// file's bytes and counts.
TEST_F(OstrelFileTest, ReadsAnywhereGiveTheFilesBytes) {
  const std::size_t size = 300000;
  const std::string bytes = CountingBytes(size);
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(Write("mapped.bin", bytes)), FileHandling::kReadAccess).IsError());
  struct Case {
    FileHandling::FilePosition position;
    std::uint32_t count;
  };
  // {4094, 5} runs over the edge at 4096 and {16383, 2} over the one at 16384. {size - 3, 10} is
  // cut to 3 bytes, {size, 4} to none and {0, 400000} to 300000.
  const std::vector<Case> cases = {
      {0, 10},          {4094, 5},         {8192, 8192},     {16383, 2},     {5, 40000},
      {100, 299900},    {250000, 3},       {size - 3, 10},   {size, 4},      {size - 9000, 9000},
      {0, 0},           {299999, 1},       {0, 400000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + "+" + std::to_string(c.count));
    ASSERT_FALSE(f.Seek(c.position).IsError());
    // An empty std::string still has a non-null data(), so the case of count 0 doesn't pass a null
    // buffer.
    std::string read(c.count, '\0');
    const std::uint32_t n = f.Read(read.data(), c.count);
    // No case has a position above size, so the subtraction can't wrap.
    const auto expected = std::min<std::size_t>(c.count, size - c.position);
    ASSERT_EQ(n, expected);
    EXPECT_EQ(read.substr(0, n), bytes.substr(c.position, n));
    EXPECT_EQ(f.GetPosition(), c.position + n);
  }
}

// A file written while it is open for reading, in place or beyond its end,
// is read as it is now; so is a file written again between Close and Open.
TEST_F(OstrelFileTest, AReaderSeesWhatWasWrittenToTheFile) {
  const std::string path = Write("again.bin", std::string(100, 'a'));
  COstrelFile f;
  char b[4] = {};
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  ASSERT_EQ(f.Read(b, 4), 4u);
  EXPECT_EQ(std::string(b, 4), "aaaa");
  {
    // A separate descriptor changes the file without f taking part.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Writing at offset 2 turns the first four bytes into "aawx". The next write begins at the old
    // end, 100, and makes the file 104 bytes long.
    ASSERT_EQ(::pwrite(fd, "wxyz", 4, 2), 4);
    ASSERT_EQ(::pwrite(fd, "tail", 4, 100), 4);
    ::close(fd);
  }
  ASSERT_FALSE(f.SeekToStart().IsError());
  ASSERT_EQ(f.Read(b, 4), 4u);
  EXPECT_EQ(std::string(b, 4), "aawx");
  // Past the end the file had at the first read.
  ASSERT_FALSE(f.Seek(98).IsError());
  char tail[8] = {};
  // From 98 there are 104 - 98 = 6 bytes: two old ones and the four appended.
  ASSERT_EQ(f.Read(tail, 8), 6u);
  EXPECT_EQ(std::string(tail, 6), "aatail");
  ASSERT_FALSE(f.Close().IsError());

  // The new content is shorter, so a size or bytes kept from before the Close would show: from
  // position 8 just 2 bytes remain.
  Write("again.bin", std::string(10, 'b'));
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  ASSERT_EQ(f.Read(b, 4), 4u);
  EXPECT_EQ(std::string(b, 4), "bbbb");
  ASSERT_FALSE(f.Seek(8).IsError());
  EXPECT_EQ(f.Read(b, 4), 2u);
}

// A file open for writing reads what was written last.
TEST_F(OstrelFileTest, AWritersReadsSeeItsWrites) {
  const std::string path = Write("written.bin", std::string(100, 'a'));
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(path), Access(true, true)).IsError());
  char b[4] = {};
  ASSERT_FALSE(f.Seek(10).IsError());
  // Reading the stretch before it is written gives a stale copy the chance to show up in the
  // second read.
  ASSERT_EQ(f.Read(b, 4), 4u);
  ASSERT_FALSE(f.Seek(10).IsError());
  f.Write("wxyz", 4);
  ASSERT_FALSE(f.Seek(10).IsError());
  ASSERT_EQ(f.Read(b, 4), 4u);
  EXPECT_EQ(std::string(b, 4), "wxyz");
}

TEST_F(OstrelFileTest, OpenComposesTheModeFromTheAccess) {
  const std::string missing = dir.Join("missing.bin");
  {
    COstrelFile f;
    const CGenericError e = f.Open(At(missing), FileHandling::kReadAccess);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.message, "Can't open '" + platform::WideToNarrow(At(missing).GetFullPath()) + "'\tFile does not exist.");
    EXPECT_FALSE(f.IsOpen());
    // Access with neither read nor write is reported ahead of the missing file.
    EXPECT_EQ(f.Open(At(missing), Access(false, false)).message, "File lacks read or write access.");
  }
  {
    COstrelFile f;
    // Write-only access creates a missing file even though createIfMissing is false. With read and
    // write together the same flag makes it an error, as the next test shows.
    ASSERT_FALSE(f.Open(At(missing), Access(false, true)).IsError());
    EXPECT_TRUE(testkit::FileExists(missing));
    EXPECT_EQ(f.GetPosition(), 0u);
  }
  {
    // Write access to an existing file updates it in place from its end.
    COstrelFile f;
    ASSERT_FALSE(f.Open(At(Write("w.bin", "abcdef")), Access(false, true)).IsError());
    EXPECT_EQ(f.GetPosition(), 6u);
    f.Write("gh", 2);
    EXPECT_EQ(f.GetPosition(), 8u);
    EXPECT_EQ(f.GetSize(), 8u);
  }
  EXPECT_EQ(testkit::ReadFile(dir.Join("w.bin")), "abcdefgh");
  {
    COstrelFile f;
    ASSERT_FALSE(f.Open(At(dir.Join("w.bin")), Access(true, true, false, true)).IsError());
    EXPECT_EQ(f.GetSize(), 0u);
  }
}

TEST_F(OstrelFileTest, AFailedOpenOfAMissingFileDoesNotSpoilALaterOpen) {
  const std::string path = dir.Join("later.bin");
  COstrelFile f;
  const CGenericError e = f.Open(At(path), Access(true, true));
  EXPECT_EQ(e.type, 4);
  EXPECT_EQ(e.result, platform::HResultFromSystemError(platform::ERROR_FILE_NOT_FOUND));
  Write("later.bin", "xyz");
  // The same object is used again, so an error state kept from the first attempt would make this
  // open fail.
  ASSERT_FALSE(f.Open(At(path), Access(true, true)).IsError());
  char c[3];
  ASSERT_FALSE(f.SeekToStart().IsError());
  EXPECT_EQ(f.Read(c, 3), 3u);
  EXPECT_EQ(std::string(c, 3), "xyz");
}

TEST_F(OstrelFileTest, AFolderIsNoFile) {
  COstrelFile f;
  const CGenericError e = f.OpenPath(dir.MakeDir("sub"), FileHandling::kReadAccess);
  EXPECT_EQ(e.type, 4);
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(OstrelFileTest, OperationsOnAClosedFileAndMisuseAreErrors) {
  COstrelFile f;
  char c = 0;
  // Close and the seeks return the error, Read, ReadLine and Write raise it, and the three queries
  // after them answer false or 0 without any error.
  EXPECT_EQ(f.Close().type, 5);
  EXPECT_EQ(f.Seek(0).message, "File is not open.");
  EXPECT_EQ(f.SeekToStart().type, 5);
  EXPECT_EQ(f.SeekToEnd().type, 5);
  EXPECT_EQ(Raised([&] { f.Read(&c, 1); }).type, 5);
  EXPECT_EQ(Raised([&] { f.ReadLine(); }).type, 5);
  EXPECT_EQ(Raised([&] { f.Write(&c, 1); }).type, 5);
  EXPECT_FALSE(f.IsEOF());
  EXPECT_EQ(f.GetSize(), 0u);
  EXPECT_EQ(f.GetPosition(), 0u);

  ASSERT_FALSE(f.Open(At(Write("a.bin", "abc")), FileHandling::kReadAccess).IsError());
  EXPECT_EQ(Raised([&] { f.Read(nullptr, 1); }).message, "Buffer is invalid.");
  EXPECT_EQ(Raised([&] { f.Write(&c, 1); }).message, "File is not open with Write Access.");
  // Opening again without a Close replaces the access: the object could read before and now can
  // only write.
  ASSERT_FALSE(f.Open(At(dir.Join("a.bin")), Access(false, true)).IsError());
  EXPECT_EQ(Raised([&] { f.Read(&c, 1); }).message, "File is not open with Read Access.");
}

TEST_F(OstrelFileTest, TwoObjectsOfOnePathOnOneThreadShareThePosition) {
  const std::string path = Write("a.bin", CountingBytes(100));
  COstrelFile first;
  COstrelFile second;
  ASSERT_FALSE(first.Open(At(path), FileHandling::kReadAccess).IsError());
  ASSERT_FALSE(second.Open(At(path), FileHandling::kReadAccess).IsError());
  char buffer[10];
  // Moves the stream that both objects use to 10, so the next read through second gives byte 10
  // and not byte 0.
  first.Read(buffer, 10);
  EXPECT_EQ(second.GetPosition(), 10u);
  second.Read(buffer, 1);
  EXPECT_EQ(buffer[0], 10);
}

// Many files read in turn on one thread, some closed and opened again (a
// closed file's stream goes, the others stay): each read gives its own
// file's bytes at its own position.
TEST_F(OstrelFileTest, ManyFilesReadInTurnEachKeepTheirOwnStream) {
  constexpr int kFiles = 7;
  std::vector<std::string> paths;
  std::vector<COstrelFile> files(kFiles);
  for (int i = 0; i < kFiles; ++i) {
    // File i holds 64 copies of its own letter, so a byte from a wrong stream shows at once, and
    // 40 rounds can't use up a file.
    paths.push_back(Write("f" + std::to_string(i) + ".bin", std::string(64, static_cast<char>('a' + i))));
    ASSERT_FALSE(files[i].Open(At(paths[i]), FileHandling::kReadAccess).IsError());
  }
  std::vector<std::uint64_t> expected(kFiles, 0);
  for (int round = 0; round < 40; ++round) {
    // Visits the files in an uneven order: rounds 0 to 5 take files 0, 3, 6, 2, 5 and 2.
    const int i = (round * 3 + round / 5) % kFiles;
    if (round % 6 == 5) {
      ASSERT_FALSE(files[i].Close().IsError());
      ASSERT_FALSE(files[i].Open(At(paths[i]), FileHandling::kReadAccess).IsError());
      // Closing dropped the stream, so the position counts from 0 again.
      expected[i] = 0;
    }
    char byte = 0;
    ASSERT_EQ(files[i].Read(&byte, 1), 1u) << round;
    ++expected[i];
    EXPECT_EQ(byte, static_cast<char>('a' + i)) << round;
    EXPECT_EQ(files[i].GetPosition(), expected[i]) << round;
    // A file not touched in this round must still stand where its own reads left it.
    const int other = (i + 1) % kFiles;
    EXPECT_EQ(files[other].GetPosition(), expected[other]) << round;
  }
}

TEST_F(OstrelFileTest, EachThreadHasItsOwnPosition) {
  const std::string path = Write("a.bin", CountingBytes(64 * 1024));
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  // Moves the main thread's stream only; the threads below must start at 0, and this position must
  // still be 5000 after they finish.
  ASSERT_FALSE(f.Seek(5000).IsError());

  constexpr int kThreads = 8;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&f, &failures, t] {
      if (f.GetPosition() != 0) ++failures;  // a fresh stream starts at 0
      for (int round = 0; round < 200; ++round) {
        // The largest position is 7 * 4096 + 199 * 7 = 30065, well inside the 65536 bytes, so no
        // read should come up short.
        const FileHandling::FilePosition at = static_cast<FileHandling::FilePosition>(t * 4096 + round * 7);
        if (f.Seek(at).IsError()) ++failures;
        unsigned char b[3];
        if (f.Read(b, 3) != 3) ++failures;
        if (b[0] != (at & 0xFF) || b[2] != ((at + 2) & 0xFF)) ++failures;
        if (f.GetPosition() != at + 3) ++failures;
      }
    });
  }
  // Joining comes before the position check, so all the threads' seeks have happened by then.
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(f.GetPosition(), 5000u);
}

// A file no thread has measured yet, measured by every reader at once:
// each gets the size, the seeks and the end marks that one thread alone gets.
TEST_F(OstrelFileTest, AFreshFileIsMeasuredByManyThreadsAtOnce) {
  const std::string path = Write("fresh.bin", CountingBytes(4096));
  // Writes the size and then two digits per position: whether the seek failed and whether the file
  // is at its end.
  const auto reads = [](COstrelFile& f, int t) {
    std::string out = std::to_string(f.GetSize()) + ":";
    for (const FileHandling::FilePosition at : {FileHandling::FilePosition{0}, FileHandling::FilePosition(100u * t),
                                                FileHandling::FilePosition{4096}, FileHandling::FilePosition{4097}}) {
      out += std::to_string(f.Seek(at).IsError());
      out += std::to_string(f.IsEOF()) + ",";
    }
    return out;
  };
  constexpr int kThreads = 8;
  std::vector<std::string> alone;
  for (int t = 0; t < kThreads; ++t) {
    // The expected strings are made on one thread, with a newly opened object for each t.
    COstrelFile f;
    EXPECT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
    alone.push_back(reads(f, t));
  }
  // For t = 1, positions 0 and 100 are plain, 4096 is allowed and is the end, and 4097 is refused.
  // The refused seek leaves the stream at 4096, so the end mark still shows.
  ASSERT_EQ(alone[1], "4096:00,00,01,11,");
  COstrelFile shared;
  ASSERT_FALSE(shared.Open(At(path), FileHandling::kReadAccess).IsError());
  EXPECT_EQ(testkit::OnThreads(kThreads, [&](int t) { return reads(shared, t); }), alone);
}

TEST_F(OstrelFileTest, CloseOnOneThreadLeavesAnotherThreadsStream) {
  const std::string path = Write("a.bin", CountingBytes(100));
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  // Passes the turn between the threads: the reader sets 1 once it stands at 42, and the main
  // thread sets 2 once the object has been closed and reopened. count and byte need no atomics
  // because they are read after the join.
  std::atomic<int> step{0};
  std::uint32_t count = 0;
  unsigned char byte = 0;
  std::thread reader([&] {
    f.Seek(42);
    step = 1;
    while (step != 2) std::this_thread::yield();
    count = f.Read(&byte, 1);
  });
  while (step != 1) std::this_thread::yield();
  // Close drops this thread's stream only; the reader's stream keeps its
  // position across the object's reopening.
  ASSERT_FALSE(f.Close().IsError());
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  step = 2;
  reader.join();
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(byte, 42);
  // This thread's stream is new since the reopening, so it stands at 0 while the reader went on
  // from 42.
  EXPECT_EQ(f.GetPosition(), 0u);
}

// A thread whose own stream cannot be opened used to read 0 bytes and carry
// on; it reports the failure now.
TEST_F(OstrelFileTest, AThreadWhoseStreamCannotOpenReportsAnError) {
  const std::string path = Write("gone.bin", CountingBytes(100));
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  ASSERT_EQ(f.GetSize(), 100u);
  // Removing the name leaves the descriptor already open usable, but another thread has to open
  // the path for itself and finds nothing there.
  std::filesystem::remove(path);

  CGenericError readError;
  CGenericError seekError;
  std::thread other([&] {
    unsigned char b[4];
    readError = Raised([&] { f.Read(b, 4); });
    seekError = f.Seek(10);
  });
  // Both errors are written by the other thread and may be read here only after the join.
  other.join();
  EXPECT_EQ(readError.type, 4);
  EXPECT_EQ(readError.result, platform::HResultFromSystemError(platform::ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(seekError.type, 4);

  // The opening thread still reads through its own stream.
  unsigned char b[4];
  EXPECT_EQ(f.Read(b, 4), 4u);
}

// A writer's first use on a second thread must not empty the file again.
TEST_F(OstrelFileTest, ASecondThreadOfATruncatingWriterKeepsTheData) {
  const std::string path = Write("w.bin", "old content");
  COstrelFile f;
  // Empties "old content" once. The access keeps its truncate flag, which must not take effect
  // again when the second thread opens its stream.
  ASSERT_FALSE(f.Open(At(path), Access(true, true, true, true)).IsError());
  f.Write("new", 3);
  std::thread other([&] {
    unsigned char b[3];
    f.Seek(0);
    f.Read(b, 3);
  });
  other.join();
  // f is still open, so the three bytes must have reached the file without a Close.
  EXPECT_EQ(testkit::ReadFile(path), "new");
}

// A file in a thread-local object made before the thread's first file
// operation, so that it is destroyed after the thread's streams; it tries
// one more operation then.
struct FileOutlivingItsThread {
  COstrelFile file;
  CGenericError* lastSeek = nullptr;
  // The file member still exists while the destructor's body runs, so the seek is made on a whole
  // object whose thread has already lost its streams.
  ~FileOutlivingItsThread() {
    if (lastSeek != nullptr) *lastSeek = file.SeekToStart();
  }
};

TEST_F(OstrelFileTest, AFileOutlivingItsThreadsStreamsFindsThemClosed) {
  const std::string path = Write("late.bin", CountingBytes(100));
  CGenericError lastSeek;
  std::uint32_t read = 0;
  std::thread worker([&] {
    // Thread-local objects are destroyed in reverse order of their construction, so this line has
    // to stay ahead of the Open that first uses the thread's streams.
    thread_local FileOutlivingItsThread late;
    late.lastSeek = &lastSeek;
    // A failed assertion leaves just the lambda; read then stays 0 and the check after the join
    // fails.
    ASSERT_FALSE(late.file.Open(At(path), FileHandling::kReadAccess).IsError());
    unsigned char b[4];
    read = late.file.Read(b, 4);
  });
  // The thread's local objects are destroyed before join returns, so lastSeek has been written by
  // the time it is checked.
  worker.join();
  EXPECT_EQ(read, 4u);
  // The thread's stream was closed with the thread; the late operation
  // reports an error and leaves no new stream behind.
  EXPECT_TRUE(lastSeek.IsError());
  // A late seek that opened a new stream would leave a descriptor with no thread to close it, and
  // the count would be 1.
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 0);
}

// A file kept to the end of the process in a function-local static, as a
// benchmark or fuzz target keeps its data. At exit the main thread's
// streams go before any static object, so this test's process must end
// without touching them (the sanitizer build fails it otherwise).
COstrelFile& FileKeptToTheEnd() {
  // Made at the first call and destroyed at process exit, so the moment of that call decides its
  // place in the order of destruction.
  static COstrelFile file;
  return file;
}

TEST_F(OstrelFileTest, AFileKeptInAStaticObjectLetsTheProcessEndCleanly) {
  // A path of its own for the earlier stream, so that it doesn't enter the descriptor count taken
  // for kept.bin.
  const std::string first = Write("first.bin", CountingBytes(10));
  const std::string path = Write("kept.bin", CountingBytes(100));
  COstrelFile before;  // the thread's streams are in use before the static is made
  ASSERT_FALSE(before.Open(At(first), FileHandling::kReadAccess).IsError());
  COstrelFile& kept = FileKeptToTheEnd();
  ASSERT_FALSE(kept.Open(At(path), FileHandling::kReadAccess).IsError());
  unsigned char b[4];
  EXPECT_EQ(kept.Read(b, 4), 4u);
  // One stream is still open here and no Close follows, so the end of the process has to deal with
  // it.
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
}

TEST_F(OstrelFileTest, PositionsBeyondFourGibibytes) {
  const std::string path = dir.Join("big.bin");
  // 5 * 2^30 + 3 = 5368709123 is above 2^32; cut to 32 bits it would become 1073741827, so a
  // narrowed position or size shows.
  const FileHandling::FilePosition far = (FileHandling::FilePosition{5} << 30) + 3;
  {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Writing beyond the end makes the file far + 3 bytes long, and the gap before it reads as
    // zeros without having been written.
    ASSERT_EQ(::pwrite(fd, "XYZ", 3, static_cast<off_t>(far)), 3);
    ::close(fd);
  }
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  EXPECT_EQ(f.GetSize(), far + 3);
  ASSERT_FALSE(f.Seek(far).IsError());
  char b[4] = {};
  EXPECT_EQ(f.Read(b, 4), 3u);
  EXPECT_EQ(std::string(b, 3), "XYZ");
  EXPECT_EQ(f.GetPosition(), far + 3);
  EXPECT_TRUE(f.IsEOF());
}

TEST_F(OstrelFileTest, PathsWithBackslashesAndAnotherCaseFindTheFile) {
  Write("Data/Address.cas", "abc");
  COstrelFile f;
  // Differs from the name on disk in the case of both parts and in the separator.
  std::string path = dir.Join("DATA\\address.CAS");
  ASSERT_FALSE(f.OpenPath(path, FileHandling::kReadAccess).IsError());
  EXPECT_EQ(f.GetSize(), 3u);
  ASSERT_FALSE(f.Close().IsError());

  CFileLocation location;
  f.GetFileLocation(location);
  // The name is reported as it was given to OpenPath, not as it is spelled on disk, and it is
  // still there after Close.
  EXPECT_EQ(location.GetFileName(), u"address.CAS");
}

TEST_F(OstrelFileTest, ReadLineReadsLineFeedSeparatedLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;  // what successive calls return
  };
  const std::string long3000(3000, 'x');
  const std::string exact2048(2048, 'y');
  // The line feed is dropped and a carriage return before it is kept. A call at the end of the
  // file returns an empty string, just as an empty line would, so callers need IsEOF to tell the
  // two apart.
  const std::vector<Case> cases = {
      {"ab\ncd", {"ab", "cd", ""}},
      {long3000 + "\nz", {long3000, "z"}},
      {exact2048, {exact2048, ""}},
      {"ab\r\ncd\n", {"ab\r", "cd", ""}},
  };
  int n = 0;
  for (const auto& c : cases) {
    COstrelFile f;
    ASSERT_FALSE(f.Open(At(Write("l" + std::to_string(n++), c.text)), FileHandling::kReadAccess).IsError());
    for (const auto& expected : c.lines) EXPECT_EQ(f.ReadLine(), expected);
    EXPECT_TRUE(f.IsEOF());
  }
}

TEST_F(OstrelFileTest, SegmentIsAWindowOntoTheFile) {
  const std::string path = Write("s.bin", CountingBytes(300));
  // The window covers file bytes 100 to 149, and positions and size are counted from its start:
  // position 0 is file byte 100.
  COstrelFileSegment s(100, 50);
  EXPECT_EQ(s.Open(At(path), Access(true, true)).message, "File segment doesn't support writing.");
  EXPECT_FALSE(s.IsOpen());
  ASSERT_FALSE(s.Open(At(path), FileHandling::kReadAccess).IsError());
  EXPECT_EQ(s.GetSize(), 50u);
  EXPECT_EQ(s.GetPosition(), 0u);
  unsigned char b[10];
  EXPECT_EQ(s.Read(b, 2), 2u);
  EXPECT_EQ(b[0], 100);

  // The window's end acts as the end of the file, although the file goes on to 300.
  EXPECT_FALSE(s.Seek(50).IsError());
  EXPECT_TRUE(s.IsEOF());
  EXPECT_EQ(s.Seek(51).type, 3);

  ASSERT_FALSE(s.Seek(45).IsError());
  // 45 + 10 = 55 goes beyond the window's 50 bytes. The segment refuses the whole read where
  // COstrelFile would shorten it, and the position stays at 45, so the next 5 bytes are 145 to
  // 149.
  const CGenericError e = Raised([&] { s.Read(b, 10); });
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.message, "End of File.");
  EXPECT_EQ(s.Read(b, 5), 5u);
  EXPECT_EQ(b[4], 149);
  ASSERT_FALSE(s.SeekToEnd().IsError());
  EXPECT_EQ(s.GetPosition(), 50u);
}

// A thread's fresh stream stands at the file's start, outside a window that
// begins later; reading there must not hand out bytes from before the window.
TEST_F(OstrelFileTest, SegmentRefusesToReadOutsideItsWindow) {
  const std::string path = Write("s.bin", CountingBytes(300));
  COstrelFileSegment s(100, 50);
  ASSERT_FALSE(s.Open(At(path), FileHandling::kReadAccess).IsError());
  CGenericError e;
  // Opening put the first thread's stream at the window's start; this thread's own stream begins
  // at file byte 0.
  std::thread other([&] {
    unsigned char b[4];
    e = Raised([&] { s.Read(b, 4); });
  });
  other.join();
  EXPECT_EQ(e.message, "End of File.");
}

TEST_F(OstrelFileTest, SegmentReadLineStopsAtTheWindowEnd) {
  const std::string path = Write("s.txt", "skip\nline one\nline two\n");
  COstrelFileSegment s;
  // The window skips the 5 bytes of "skip\n" and takes 12: the 9 of "line one\n" and the 3 of
  // "lin".
  ASSERT_FALSE(s.OpenAt(At(path), FileHandling::kReadAccess, 5, 12).IsError());
  // The stream stands at 0 and the window begins at 5, so the difference is -5 in the position's
  // type. OpenAt leaves the seek to the caller, while after Open the position is already 0.
  EXPECT_EQ(s.GetPosition(), static_cast<FileHandling::FilePosition>(-5));  // not positioned yet
  ASSERT_FALSE(s.SeekToStart().IsError());
  EXPECT_EQ(s.ReadLine(), "line one");
  EXPECT_EQ(s.ReadLine(), "lin");
  EXPECT_TRUE(s.IsEOF());
  EXPECT_EQ(s.GetPosition(), 12u);
}

TEST_F(OstrelFileTest, FixedRecordsThatEndEarlyAreCorruptData) {
  COstrelFile f;
  ASSERT_FALSE(f.Open(At(Write("r.bin", "0123456789")), FileHandling::kReadAccess).IsError());
  char record[8];
  // Takes 8 of the 10 bytes. The 2 that are left can't fill the next record, which makes that read
  // an error and not a short count.
  FileHandling::ReadFixedRecord(f, record, 8);
  const CGenericError e = Raised([&] { FileHandling::ReadFixedRecord(f, record, 8); });
  EXPECT_EQ(e.type, 8);
  EXPECT_EQ(e.code, ErrorHandling::ResultCode::DatafileCorrupt);
  EXPECT_EQ(Raised([&] { FileHandling::SeekOrRaise(f, 11); }).type, 3);
}

TEST(FileLocationTest, SetDirectoryTakesRootAndFolderApart) {
  struct Case {
    std::u16string text, root, directory, full;
  };
  // Forward slashes become backslashes and a missing final one is added. For a bare "C:" the
  // stored directory stays empty, yet GetDirectory still puts a backslash after the drive. A
  // server name counts as the root, its share as part of the directory.
  const std::vector<Case> cases = {
      {u"C:\\data\\US", u"C:", u"\\data\\US\\", u"C:\\data\\US\\"},
      {u"\\\\srv\\share\\data", u"\\\\srv", u"\\share\\data\\", u"\\\\srv\\share\\data\\"},
      {u"C:", u"C:", u"", u"C:\\"},
      {u"C:\\", u"C:", u"\\", u"C:\\"},
      {u"/opt/data", u"", u"\\opt\\data\\", u"\\opt\\data\\"},
      {u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    CFileLocation l;
    l.SetDirectory(c.text);
    EXPECT_EQ(l.root(), c.root);
    EXPECT_EQ(l.directory(), c.directory);
    EXPECT_EQ(l.GetDirectory(), c.full);
  }
  // A full path replaces an earlier drive.
  CFileLocation l;
  l.SetDirectory(u"C:\\data");
  l.SetDirectory(u"\\other");
  EXPECT_EQ(l.GetDirectory(), u"\\other\\");
}

TEST(FileLocationTest, SetFullPathSplitsFilesAndKeepsTheNameForFolders) {
  CFileLocation l;
  l.SetFullPath(u"C:\\data\\Address.cas");
  EXPECT_EQ(l.root(), u"C:");
  EXPECT_EQ(l.directory(), u"\\data\\");
  EXPECT_EQ(l.GetFileName(), u"Address.cas");
  EXPECT_EQ(l.GetFullPath(), u"C:\\data\\Address.cas");
  EXPECT_TRUE(l.IsRootDirectory() == false);

  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("folder");
  // The path names an existing folder, so all of it becomes the directory and the file name set
  // earlier stays in place.
  l.SetFullPath(platform::NarrowToWide(folder));
  EXPECT_EQ(l.GetFileName(), u"Address.cas");
  EXPECT_TRUE(l.DirectoryExists());
  EXPECT_FALSE(l.FileExists());
  // Creates the file that the new directory and the kept name point to together, which turns
  // FileExists true.
  dir.WriteFile("folder/Address.cas", "x");
  EXPECT_TRUE(l.FileExists());

  l.SetFullPath(u"\\Address.cas");
  EXPECT_TRUE(l.IsRootDirectory());
  EXPECT_EQ(l.GetFullPath(), u"\\Address.cas");
  EXPECT_TRUE(l.Clear());
  EXPECT_EQ(l.GetFullPath(), u"");
  EXPECT_FALSE(l.DirectoryExists());
  EXPECT_FALSE(l.FileExists());
}

TEST_F(OstrelFileTest, GetFileLocationReportsTheLastOpenedPath) {
  const std::string path = Write("Keep.bin", "x");
  COstrelFile f;
  CFileLocation l;
  // Before any open the location is filled in as empty.
  f.GetFileLocation(l);
  EXPECT_EQ(l.GetFullPath(), u"");
  ASSERT_FALSE(f.OpenPath(path, FileHandling::kReadAccess).IsError());
  ASSERT_FALSE(f.Close().IsError());
  // The path outlives the Close, so the location can still be asked for afterwards.
  f.GetFileLocation(l);
  EXPECT_EQ(l.GetFileName(), u"Keep.bin");
  EXPECT_TRUE(l.FileExists());
}

}  // namespace
