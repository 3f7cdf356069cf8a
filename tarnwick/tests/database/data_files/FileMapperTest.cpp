// The record library's file access: a file read whole into a memory image
// shared by every mapper of its key, or read through a stream, by access
// mode and free memory; reads and seeks that never cross the file's end;
// and the process-wide image and status tables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper.h"
#include "database/data_files/file_mapper_tables.h"
#include "ncla_files.h"
#include "platform/memory_status.h"
#include "testing/tarnwick_record_files.h"
#include "testing/threads.h"

namespace {

using ncla::FileMapper;
using tarnwicktest::kX11Number;

// Drives FileMapper along its two ways of reading and checks that callers see the same bytes on
// both. A mapper forms a key from its file number, may take over an image or a shared file already
// held under that key, and otherwise opens the file and loads or streams it. Those tables belong
// to the process, so tests that go through several modes call ClearFileImages first; without it an
// earlier image would serve the next case. The key also depends on a set chosen per thread, which
// worker threads must select for themselves.
std::string Records() {
  return testkit::SortedTable({testkit::X11Record("11111111111", 'A', "22222222222"),
                               testkit::X11Record("33333333333", 'B', "44444444444"),
                               testkit::X11Record("55555555555", 'C', "66666666666")},
                              0, 11);
}

// A short read gives a marker instead of the bytes read, so it fails the caller's comparison.
std::string ReadAll(FileMapper& mapper) {
  std::string bytes(mapper.Size(), '\0');
  if (mapper.ReadAt(bytes.data(), mapper.Size(), 0) != mapper.Size()) return "<short>";
  return bytes;
}

class FileMapperTest : public tarnwicktest::LacsLinkFilesTest {
 protected:
  // The file is written before each test body, so a test may overwrite, cut or delete it without
  // harm to the next.
  FileMapperTest() { path = Write("llk_x11", Records()); }
  std::string path;
};

TEST_F(FileMapperTest, NumberZeroOpensNothing) {
  FileMapper mapper(0, FileMapper::kMemoryImage);
  EXPECT_FALSE(mapper.IsOpen());
  EXPECT_EQ(mapper.Path(), "");
  EXPECT_EQ(mapper.Size(), 0u);
  char byte = 0;
  EXPECT_EQ(mapper.Read(&byte, 1), 0u);
  // Even position 0 is refused, because a seek must land below the size and the size here is 0.
  EXPECT_FALSE(mapper.Seek(0));
}

TEST_F(FileMapperTest, TheModeChoosesImageOrStream) {
  // Only the stream mode and the process default stream the file here. Values without a name, such
  // as 7 and 0, load an image.
  const struct {
    std::int32_t mode;
    bool mapped;
  } cases[] = {{FileMapper::kMemoryImage, true}, {FileMapper::kStreamReads, false},
               {FileMapper::kProcessDefault, false}, {7, true}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ncla::ClearFileImages();
    FileMapper mapper(kX11Number, c.mode);
    EXPECT_TRUE(mapper.IsOpen());
    EXPECT_EQ(mapper.IsMapped(), c.mapped);
    EXPECT_EQ(mapper.IsFileOpen(), !c.mapped);
    // Loading closes the file again, so an image costs no descriptor, while a stream keeps one for
    // as long as the mapper is open.
    EXPECT_EQ(testkit::OpenDescriptorsOf(path), c.mapped ? 0 : 1);
    EXPECT_EQ(mapper.Size(), Records().size());
    EXPECT_EQ(mapper.Path(), folder.path() + "/llk_x11");
    EXPECT_EQ(ReadAll(mapper), Records());
  }
}

TEST_F(FileMapperTest, AFileThatCannotBeOpenedLeavesTheMapperClosed) {
  for (const std::int32_t mode : {FileMapper::kMemoryImage, FileMapper::kStreamReads}) {
    // No file was written for this number, so opening fails in both modes. The constructor reports
    // nothing; callers have to ask IsOpen, and reads give 0 bytes.
    FileMapper mapper(tarnwicktest::kLcdNumber, mode);
    EXPECT_FALSE(mapper.IsOpen()) << mode;
    EXPECT_EQ(mapper.Size(), 0u);
    std::uint8_t byte = 0;
    EXPECT_EQ(mapper.ReadAt(&byte, 1, 0), 0u);
  }
  // A folder in the file's place is no file either.
  folder.MakeDir("llk_lcd");
  // POSIX lets a folder be opened for reading, so a successful open alone would not prove that
  // there is a file.
  EXPECT_FALSE(FileMapper(tarnwicktest::kLcdNumber, FileMapper::kStreamReads).IsOpen());
  // Numbers the set does not name have no path.
  EXPECT_FALSE(FileMapper(3, FileMapper::kMemoryImage).IsOpen());
}

TEST_F(FileMapperTest, ALaterMapperSharesTheImageOfItsKey) {
  FileMapper first(kX11Number, FileMapper::kMemoryImage);
  ASSERT_TRUE(first.IsMapped());
  // The file itself is no longer needed.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  // Stream reads are asked for, yet the image held under the key is used. Opening the path would
  // fail now that it is unlinked.
  FileMapper second(kX11Number, FileMapper::kStreamReads);
  EXPECT_TRUE(second.IsMapped());
  EXPECT_FALSE(second.IsFileOpen());
  EXPECT_EQ(second.Size(), first.Size());
  // With the path gone, the time can only come from what was kept when the first mapper opened the
  // file.
  EXPECT_EQ(second.CreationTime(), first.CreationTime());
  EXPECT_EQ(ReadAll(second), Records());
}

TEST_F(FileMapperTest, AfterTheImagesAreClearedTheFileIsLoadedAgain) {
  FileMapper before(kX11Number, FileMapper::kMemoryImage);
  ASSERT_TRUE(before.IsMapped());
  ncla::ClearFileImages();
  const std::string changed = testkit::X11Record("99999999999", 'Z', "88888888888");
  // The new content is one record of 24 bytes instead of three, so a stale size would show up as
  // well as stale bytes.
  Write("llk_x11", changed);
  FileMapper after(kX11Number, FileMapper::kMemoryImage);
  EXPECT_TRUE(after.IsMapped());
  EXPECT_EQ(ReadAll(after), changed);
  // A mapper holds its image itself. Clearing the table drops the table's hold and leaves the old
  // bytes readable here.
  EXPECT_EQ(ReadAll(before), Records());
}

TEST_F(FileMapperTest, OnlyAFileStrictlySmallerThanTheFreeMemoryIsLoaded) {
  const std::uint64_t size = Records().size();
  // The file has 72 bytes: with 72 free it is streamed, with 73 it is loaded. Too little memory is
  // no failure, since the mapper stays open and reads the same bytes.
  const struct {
    std::uint64_t available;
    bool mapped;
  } cases[] = {{size, false}, {size + 1, true}, {size - 1, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available);
    ncla::ClearFileImages();
    platform::SetAvailablePhysicalMemory(c.available);
    FileMapper mapper(kX11Number, FileMapper::kMemoryImage);
    EXPECT_TRUE(mapper.IsOpen());
    EXPECT_EQ(mapper.IsMapped(), c.mapped);
    EXPECT_EQ(mapper.IsFileOpen(), !c.mapped);
    EXPECT_EQ(ReadAll(mapper), Records());
    // A streamed file leaves nothing for later mappers.
    EXPECT_EQ(ncla::LookupFileImage(ncla::FileKey(kX11Number)) != nullptr, c.mapped);
  }
}

TEST_F(FileMapperTest, AnEmptyFileIsStreamed) {
  Write("llk_x11", "");
  // An image is asked for, but there are no bytes to hold. The mapper still counts as open, unlike
  // one with number zero.
  FileMapper mapper(kX11Number, FileMapper::kMemoryImage);
  EXPECT_TRUE(mapper.IsOpen());
  EXPECT_FALSE(mapper.IsMapped());
  EXPECT_FALSE(mapper.Seek(0));
}

TEST_F(FileMapperTest, ReadsAndSeeksStopAtTheEndOfTheFile) {
  for (const std::int32_t mode : {FileMapper::kMemoryImage, FileMapper::kStreamReads}) {
    SCOPED_TRACE(mode);
    ncla::ClearFileImages();
    FileMapper mapper(kX11Number, mode);
    const std::uint32_t size = mapper.Size();
    // The records are 24 bytes each, at 0, 24 and 48. A record begins with its 11-byte key, and
    // its letter follows at offset 11.
    ASSERT_EQ(size, 72u);
    // The size itself is no valid target for a seek, although a read up to the end leaves the
    // position there.
    EXPECT_FALSE(mapper.Seek(size));
    ASSERT_TRUE(mapper.Seek(size - 24));
    char record[25] = {};
    EXPECT_EQ(mapper.Read(record, 24), 24u);
    EXPECT_EQ(std::string(record, 24), testkit::X11Record("55555555555", 'C', "66666666666"));
    EXPECT_EQ(mapper.GetPosition(), size);
    ASSERT_TRUE(mapper.Seek(size - 24));
    // 48 + 25 = 73 is one byte past the end. Reads are all or nothing: no bytes are counted and
    // the position stays at 48.
    EXPECT_EQ(mapper.Read(record, 25), 0u);
    EXPECT_EQ(mapper.GetPosition(), size - 24);
    // An end beyond 32 bits does not wrap round.
    EXPECT_EQ(mapper.Read(record, UINT32_MAX), 0u);
    // Added in 32 bits, 48 + 4294967295 would come to 47 and pass for an end inside the file.
    EXPECT_EQ(mapper.GetPosition(), size - 24);
    EXPECT_EQ(mapper.Read(record, 4), 4u);
    EXPECT_EQ(std::string(record, 4), "5555");
    EXPECT_EQ(mapper.ReadByte(11), 'A');
    // Past the end ReadByte gives 0, the same as for a zero byte in the file, so the value alone
    // does not show that the end was reached.
    EXPECT_EQ(mapper.ReadByte(size), 0);
  }
}

TEST_F(FileMapperTest, FindWorksOnImagesAndStartsAtTheRecordFound) {
  // The streamed mapper has to come first: once an image is held under the key, it would be given
  // that image and Find would succeed.
  FileMapper streamed(kX11Number, FileMapper::kStreamReads);
  char record[24] = {};
  EXPECT_EQ(streamed.Find("33333333333", record, 24, 0, 11), 0u);
  FileMapper mapped(kX11Number, FileMapper::kMemoryImage);
  ASSERT_EQ(mapped.Find("33333333333", record, 24, 0, 11), 24u);
  EXPECT_EQ(std::string(record, 24), testkit::X11Record("33333333333", 'B', "44444444444"));
  // The position is the start of the record found, not its end, so the following Read returns the
  // same record again.
  EXPECT_EQ(mapped.GetPosition(), 24u);
  char next[24] = {};
  ASSERT_EQ(mapped.Read(next, 24), 24u);
  EXPECT_EQ(std::string(next, 24), std::string(record, 24));
  EXPECT_EQ(mapped.Find("33333333334", record, 24, 0, 11), 0u);
  // With a record length of 0 nothing can be found, even though the key \"3\" begins a record.
  EXPECT_EQ(mapped.Find("3", record, 0, 0, 1), 0u);
}

TEST_F(FileMapperTest, AShortReadWhileLoadingSharesNothing) {
  FileMapper mapper(kX11Number, FileMapper::kStreamReads);
  ASSERT_TRUE(mapper.IsFileOpen());
  // The file loses its last record after its size was taken.
  ASSERT_EQ(::truncate(path.c_str(), 48), 0);
  // The load expects the 72 bytes seen at opening and gets 48, so it gives up. The mapper falls
  // back on its stream, which is still open.
  EXPECT_FALSE(mapper.LoadImage());
  EXPECT_FALSE(mapper.IsMapped());
  EXPECT_TRUE(mapper.IsFileOpen());
  // A partial image must not reach the table, because later mappers of this key would share it.
  EXPECT_EQ(ncla::LookupFileImage(ncla::FileKey(kX11Number)), nullptr);
  char record[24] = {};
  EXPECT_EQ(mapper.ReadAt(record, 24, 24), 24u);
  EXPECT_EQ(std::string(record, 24), testkit::X11Record("33333333333", 'B', "44444444444"));
  // A later mapper reads what the file now holds.
  FileMapper later(kX11Number, FileMapper::kMemoryImage);
  EXPECT_TRUE(later.IsMapped());
  // 48 rather than 72 shows that the size was taken afresh and not from the first mapper's
  // opening.
  EXPECT_EQ(later.Size(), 48u);
}

TEST_F(FileMapperTest, AShortStreamReadLeavesThePositionWhereItWas) {
  FileMapper mapper(kX11Number, FileMapper::kStreamReads);
  ASSERT_TRUE(mapper.Seek(24));
  // The file shrinks under the open stream: the record is no longer whole.
  ASSERT_EQ(::truncate(path.c_str(), 30), 0);
  char record[24] = {};
  // The read would end at 48, within the 72 bytes present at opening, but the file now stops at
  // 30. The 6 bytes that are left do not count as a result.
  EXPECT_EQ(mapper.Read(record, 24), 0u);
  EXPECT_EQ(mapper.GetPosition(), 24u);
  // The next read starts at the position, not where the stream stopped.
  ASSERT_EQ(mapper.Read(record, 6), 6u);
  // These are bytes 24 to 29, the last ones in the file. A stream left where the failed read ended
  // would have had nothing more to give.
  EXPECT_EQ(std::string(record, 6), "333333");
}

TEST_F(FileMapperTest, TheStatusGivesSizeAndCreationTime) {
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  FileMapper mapper(kX11Number, FileMapper::kStreamReads);
  // The time is the st_ctime of POSIX, which a change of permissions or of contents also moves, so
  // it is not strictly the time the file was made.
  EXPECT_EQ(mapper.CreationTime(), status.st_ctime);
  EXPECT_EQ(mapper.FileNumber(), kX11Number);
  // FileNumber returns a reference to one lasting object, so both calls give the same address.
  EXPECT_EQ(&mapper.FileNumber(), &mapper.FileNumber());
}

TEST_F(FileMapperTest, OpenOfAPathServesAMapperWithoutANumber) {
  FileMapper mapper(0, FileMapper::kStreamReads);
  // Number zero names no path, so the caller supplies one. Reads and sizes then work as for a
  // numbered mapper.
  EXPECT_TRUE(mapper.Open(path));
  EXPECT_TRUE(mapper.IsFileOpen());
  EXPECT_EQ(mapper.Path(), path);
  EXPECT_EQ(ReadAll(mapper), Records());
  mapper.Close();
  EXPECT_FALSE(mapper.IsOpen());
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 0);
}

TEST_F(FileMapperTest, AReadingMapperOfASharedKeyReadsTheSharedFileWithoutOpeningIt) {
  const struct {
    std::int32_t mode;
    bool shared;
    bool mapped;
    int openFiles;
  } cases[] = {{FileMapper::kStreamReads, true, false, 1},
               {FileMapper::kProcessDefault, true, false, 1},
               {FileMapper::kMemoryImage, false, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ncla::ClearFileImages();
    auto owner = std::make_unique<FileMapper>(kX11Number, FileMapper::kStreamReads);
    ASSERT_TRUE(owner->Seek(24));
    // Sharing puts the open file under the key, where the next mapper finds it. In the first two
    // cases that mapper opens nothing, and the one descriptor is the owner's. With kMemoryImage it
    // takes an image instead and leaves the owner's stream open.
    ASSERT_TRUE(owner->ShareStream());
    EXPECT_TRUE(owner->ReadsSharedFile());
    // Handing the stream over to be shared must not disturb the position the owner had reached.
    EXPECT_EQ(owner->GetPosition(), 24u);
    FileMapper later(kX11Number, c.mode);
    EXPECT_EQ(later.ReadsSharedFile(), c.shared);
    EXPECT_EQ(later.IsMapped(), c.mapped);
    EXPECT_TRUE(later.IsOpen());
    EXPECT_EQ(testkit::OpenDescriptorsOf(path), c.openFiles);
    EXPECT_EQ(later.Size(), Records().size());
    EXPECT_EQ(ReadAll(later), Records());
    // Each mapper keeps its own position on the shared file.
    char record[24] = {};
    // The other mapper has just read the whole file through the same stream, yet the owner goes on
    // at 24.
    ASSERT_EQ(owner->Read(record, 24), 24u);
    EXPECT_EQ(std::string(record, 24), testkit::X11Record("33333333333", 'B', "44444444444"));
    ASSERT_TRUE(later.Seek(48));
    ASSERT_EQ(later.Read(record, 24), 24u);
    EXPECT_EQ(std::string(record, 24), testkit::X11Record("55555555555", 'C', "66666666666"));
    EXPECT_EQ(later.Read(record, 1), 0u);
    // The owner's one read took it from 24 to 48. The other mapper's seek and reads, which ended
    // at 72, left that unchanged.
    EXPECT_EQ(owner->GetPosition(), 48u);
  }
}

TEST_F(FileMapperTest, ASharedFileClosesWithItsLastHolder) {
  auto owner = std::make_unique<FileMapper>(kX11Number, FileMapper::kStreamReads);
  ASSERT_TRUE(owner->ShareStream());
  auto reader = std::make_unique<FileMapper>(kX11Number, FileMapper::kStreamReads);
  ASSERT_TRUE(reader->ReadsSharedFile());
  // Forgetting the key leaves the holders reading.
  ncla::ClearFileImages();
  // The key no longer leads to the file, so mappers made from here on cannot join it.
  EXPECT_EQ(ncla::LookupSharedFile(ncla::FileKey(kX11Number)), nullptr);
  owner.reset();
  // The mapper that opened the file is gone, and the reader alone keeps the descriptor open.
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
  EXPECT_EQ(ReadAll(*reader), Records());
  reader.reset();
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 0);
  // A later mapper opens the file of its own.
  FileMapper later(kX11Number, FileMapper::kStreamReads);
  EXPECT_FALSE(later.ReadsSharedFile());
  EXPECT_TRUE(later.IsFileOpen());
}

TEST_F(FileMapperTest, OnlyAMapperWithANumberAndAnOpenStreamShares) {
  FileMapper mapped(kX11Number, FileMapper::kMemoryImage);
  // A mapped file has been closed already, so there is no stream to share.
  EXPECT_FALSE(mapped.ShareStream());
  FileMapper unnumbered(0, FileMapper::kStreamReads);
  ASSERT_TRUE(unnumbered.Open(path));
  // The stream is open, but without a number there is no key to store it under.
  EXPECT_FALSE(unnumbered.ShareStream());
  FileMapper missing(tarnwicktest::kLcdNumber, FileMapper::kStreamReads);
  EXPECT_FALSE(missing.ShareStream());
  EXPECT_EQ(ncla::LookupSharedFile(ncla::FileKey(kX11Number)), nullptr);
  EXPECT_EQ(ncla::LookupSharedFile(ncla::FileKey(tarnwicktest::kLcdNumber)), nullptr);
}

class FileMapperTablesTest : public tarnwicktest::LacsLinkFilesTest {};

TEST_F(FileMapperTablesTest, KeysAddTheThreadsSetAndFiveHundred) {
  // 9 + 1000 + 500: the set chosen on this thread contributes the 1000.
  EXPECT_EQ(ncla::FileKey(9), 1509u);
  std::uint32_t fresh = 0;
  // The choice of set belongs to a thread. A new thread has made none, so its key is 9 + 500 =
  // 509.
  std::thread other([&] { fresh = ncla::FileKey(9); });
  other.join();
  EXPECT_EQ(fresh, 509u);
}

TEST_F(FileMapperTablesTest, AStoreReplacesAndAnAbsentKeyGivesTheEmptyHandle) {
  // Status records stay for the whole process, so every run of this test
  // takes a key no run before it stored.
  static std::uint32_t nextKey = 4242;
  const std::uint32_t key = nextKey++;
  EXPECT_EQ(ncla::LookupFileImage(key), ncla::NoFileImage);
  EXPECT_EQ(ncla::LookupFileStatus(key), ncla::NoFileStatus);
  const auto first = std::make_shared<const std::vector<std::uint8_t>>(3, 1);
  const auto second = std::make_shared<const std::vector<std::uint8_t>>(5, 2);
  ncla::StoreFileImage(key, first);
  ncla::StoreFileImage(key, second);
  // Handles compare by address, so this shows that the second image itself took the first one's
  // place and not a copy.
  EXPECT_EQ(ncla::LookupFileImage(key), second);
  auto status = std::make_shared<ncla::FileStatus>();
  status->size = 5;
  ncla::StoreFileStatus(key, status);
  EXPECT_EQ(ncla::LookupFileStatus(key), status);
  ncla::ClearFileImages();
  EXPECT_EQ(ncla::LookupFileImage(key), nullptr);
  // Status records stay.
  EXPECT_EQ(ncla::LookupFileStatus(key), status);
}

class FileMapperThreadsTest : public tarnwicktest::LacsLinkFilesTest {};

TEST_F(FileMapperThreadsTest, MappersOnManyThreadsShareOneImage) {
  Write("llk_x11", Records());
  const auto contents = testkit::OnThreads(6, [](int) {
    // Without this call a worker would form its keys without the set, and they would not match
    // those of the test's thread.
    ncla::UseLacsLinkFileNames();
    std::string all;
    for (int round = 0; round < 20; ++round) {
      FileMapper mapper(kX11Number, FileMapper::kMemoryImage);
      // Fatal assertions need a function that returns void, so a failure travels back as a text
      // that cannot equal the file's content.
      if (!mapper.IsMapped()) return std::string("<not mapped>");
      all = ReadAll(mapper);
    }
    return all;
  });
  for (const std::string& content : contents) EXPECT_EQ(content, Records());
}

TEST_F(FileMapperThreadsTest, MappersOnManyThreadsReadOneSharedFile) {
  const std::string path = Write("llk_x11", Records());
  // The owner must outlive the workers and share before they start; otherwise they would open the
  // file themselves and report that nothing was shared.
  FileMapper owner(kX11Number, FileMapper::kStreamReads);
  ASSERT_TRUE(owner.ShareStream());
  const auto contents = testkit::OnThreads(6, [](int) {
    ncla::UseLacsLinkFileNames();
    std::string all;
    for (int round = 0; round < 20; ++round) {
      FileMapper mapper(kX11Number, FileMapper::kProcessDefault);
      if (!mapper.ReadsSharedFile()) return std::string("<not shared>");
      // The workers read through one stream at the same time. If another thread's read came
      // between a positioning and its read, the content would come out wrong.
      all = ReadAll(mapper);
    }
    return all;
  });
  for (const std::string& content : contents) EXPECT_EQ(content, Records());
  // The 120 mappers of 6 threads and 20 rounds have come and gone, and the one descriptor left is
  // the owner's.
  EXPECT_EQ(testkit::OpenDescriptorsOf(path), 1);
}

// Once the LACSLink tables are held in memory, every mapper loads its file;
// the switch is process-wide and stays, so the case has a process of its own.
TEST_F(FileMapperTest, ForcedImagesOverrideTheStreamMode) {
  ncla::ForceMemoryImages();
  EXPECT_TRUE(ncla::MemoryImagesForced());
  // Stream reads are asked for, but the forced setting outranks the mode passed in.
  FileMapper mapper(kX11Number, FileMapper::kStreamReads);
  EXPECT_TRUE(mapper.IsMapped());
  // The switch changes how a file is read, not whether there is one: number zero still opens
  // nothing.
  FileMapper none(0, FileMapper::kStreamReads);
  EXPECT_FALSE(none.IsOpen());
}

}  // namespace
