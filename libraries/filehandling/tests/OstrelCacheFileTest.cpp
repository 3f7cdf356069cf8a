/*
 * Checks COstrelCacheFile and COstrelAdvancedFile on small files in a temporary directory. Most
 * cache tests write a pattern, load stretches of it with AddCachedPart and then overwrite the file
 * with 0xAA, so that a byte's value tells whether it came from memory or from the file. Others
 * follow the position, part ids and stretches beyond the end. The last test covers the open modes
 * that COstrelAdvancedFile refuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "filehandling/OstrelCacheFile.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testing/tempdir.h"

namespace {

using ErrorHandling::CGenericError;
using FileHandling::CFileAccess;
using FileHandling::CFileLocation;
using filetest::At;
using FileHandling::COstrelAdvancedFile;
using FileHandling::COstrelCacheFile;

std::string SevenStepBytes(std::size_t length) {
  std::string s(length, '\0');
  for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>((i * 7) & 0xFF);
  return s;
}

// The pattern's value at offset i, for example 500 * 7 mod 256 = 172. Checks should avoid offsets
// such as 134, where the value is 0xAA and memory and file look the same.
unsigned char ByteAt(std::size_t i) { return static_cast<unsigned char>((i * 7) & 0xFF); }

class CacheFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.WriteFile("c.bin", SevenStepBytes(1000));
    ASSERT_FALSE(file.Open(At(path), FileHandling::kReadAccess).IsError());
  }
  // Replaces the file's bytes under the cache, so that a read that reaches
  // the file shows it.
  void OverwriteFile() { dir.WriteFile("c.bin", std::string(1000, '\xAA')); }

  testkit::TempDir dir;
  std::string path;
  COstrelCacheFile file;
};

TEST_F(CacheFileTest, ReadsInsideAPartComeFromMemory) {
  file.AddCachedPart(0, 1000);
  // Has to follow AddCachedPart, or the part itself would be filled with 0xAA.
  OverwriteFile();
  ASSERT_FALSE(file.Seek(500).IsError());
  EXPECT_EQ(file.GetPosition(), 500u);
  std::vector<unsigned char> b(500);
  EXPECT_EQ(file.Read(b.data(), 100), 100u);
  EXPECT_EQ(b[0], ByteAt(500));
  EXPECT_EQ(b[99], ByteAt(599));
  EXPECT_EQ(file.GetPosition(), 600u);

  // Past the part's end the read goes to the file, whole.
  EXPECT_EQ(file.Read(b.data(), 500), 400u);
  // The read asked for 600 to 1099 and the part ends at 1000, so no byte came from memory,
  // although the first 400 were cached.
  EXPECT_EQ(b[0], 0xAA);
  EXPECT_EQ(file.GetPosition(), 1000u);
  EXPECT_TRUE(file.IsEOF());

  ASSERT_FALSE(file.SeekToStart().IsError());
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(file.Read(b.data(), 1), 1u);
  EXPECT_EQ(b[0], ByteAt(0));
}

TEST_F(CacheFileTest, APartAtTheEndHoldsWhatTheFileHas) {
  // The file has just 100 bytes from 900 on, so the part holds 900 to 999 and still serves the
  // read of 950 to 999.
  const std::int32_t first = file.AddCachedPart(900, 200);
  OverwriteFile();
  ASSERT_FALSE(file.Seek(950).IsError());
  unsigned char b[50];
  EXPECT_EQ(file.Read(b, 50), 50u);
  EXPECT_EQ(b[49], ByteAt(999));
  EXPECT_EQ(file.GetPosition(), 1000u);

  // Ids count across all cache files of the process.
  COstrelCacheFile other;
  ASSERT_FALSE(other.Open(At(path), FileHandling::kReadAccess).IsError());
  EXPECT_EQ(other.AddCachedPart(0, 10), first + 1);
  EXPECT_EQ(file.AddCachedPart(0, 10), first + 2);
}

TEST_F(CacheFileTest, TheFirstPartInOrderThatHoldsTheWholeReadServesIt) {
  file.AddCachedPart(0, 100);
  file.AddCachedPart(50, 100);
  OverwriteFile();
  unsigned char b[120];
  // Bytes 90 to 109 run over the end of the first part at 100, so the second part, 50 to 149,
  // serves them.
  ASSERT_FALSE(file.Seek(90).IsError());
  EXPECT_EQ(file.Read(b, 20), 20u);
  EXPECT_EQ(b[0], ByteAt(90));
  EXPECT_EQ(b[19], ByteAt(109));
  ASSERT_FALSE(file.Seek(60).IsError());
  EXPECT_EQ(file.Read(b, 80), 80u);
  EXPECT_EQ(b[79], ByteAt(139));
  // Bytes 40 to 159 fit in neither part; parts are not pieced together, and the file serves the
  // whole read.
  ASSERT_FALSE(file.Seek(40).IsError());
  EXPECT_EQ(file.Read(b, 120), 120u);
  EXPECT_EQ(b[0], 0xAA);
  EXPECT_EQ(file.GetPosition(), 160u);
}

TEST_F(CacheFileTest, LoadingKeepsThePositionAndSeeksOutsidePartsUseTheFile) {
  ASSERT_FALSE(file.Seek(10).IsError());
  file.AddCachedPart(500, 100);
  EXPECT_EQ(file.GetPosition(), 10u);
  unsigned char b[2];
  EXPECT_EQ(file.Read(b, 2), 2u);
  EXPECT_EQ(b[0], ByteAt(10));
  EXPECT_EQ(file.Seek(1001).type, 3);
  ASSERT_FALSE(file.SeekToEnd().IsError());
  EXPECT_EQ(file.GetPosition(), 1000u);
}

// A stretch that begins beyond the end of the file used to be filled from
// wherever the file stood; it now caches nothing.
TEST_F(CacheFileTest, APartBeyondTheEndCachesNothing) {
  ASSERT_FALSE(file.Seek(20).IsError());
  file.AddCachedPart(5000, 100);
  EXPECT_EQ(file.GetPosition(), 20u);
  EXPECT_EQ(file.Seek(5000).type, 3);
  EXPECT_EQ(file.Seek(5010).type, 3);
  unsigned char b[1];
  ASSERT_FALSE(file.Seek(20).IsError());
  EXPECT_EQ(file.Read(b, 1), 1u);
  EXPECT_EQ(b[0], ByteAt(20));
}

TEST_F(CacheFileTest, CloseDropsTheParts) {
  file.AddCachedPart(0, 1000);
  ASSERT_FALSE(file.Seek(300).IsError());
  EXPECT_FALSE(file.Close().IsError());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_FALSE(file.IsEOF());
  ASSERT_FALSE(file.Open(At(path), FileHandling::kReadAccess).IsError());
  // Overwritten after the reopening, so a part that survived Close would give the pattern's 0
  // instead of 0xAA.
  OverwriteFile();
  unsigned char b[1];
  EXPECT_EQ(file.Read(b, 1), 1u);
  EXPECT_EQ(b[0], 0xAA);
}

TEST(AdvancedFileTest, OpensForReadingOnly) {
  testkit::TempDir dir;
  const std::string path = dir.WriteFile("a.bin", "abc");
  struct Case {
    bool create, truncate, write;
  };
  // Each case sets one property that must be refused and leaves read at its default.
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    COstrelAdvancedFile f;
    CFileAccess access;
    access.createIfMissing = c.create;
    access.truncateExisting = c.truncate;
    access.write = c.write;
    const CGenericError e = f.Open(At(path), access);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.result, platform::E_FAIL);
    EXPECT_EQ(e.code, platform::E_FAIL);
    EXPECT_EQ(e.message, "OpenFile only accepts the read property");
    EXPECT_FALSE(f.IsOpen());
  }
  // The refused truncating open must not have emptied the file.
  EXPECT_EQ(testkit::ReadFile(path), "abc");

  COstrelAdvancedFile f;
  // Closing a file that isn't open is no error here, whereas COstrelFile::Close returns one of
  // type 5.
  EXPECT_FALSE(f.Close().IsError());
  ASSERT_FALSE(f.Open(At(path), FileHandling::kReadAccess).IsError());
  char b[3];
  EXPECT_EQ(f.Read(b, 3), 3u);
  EXPECT_FALSE(f.Close().IsError());
  EXPECT_FALSE(f.Close().IsError());
}

}  // namespace
