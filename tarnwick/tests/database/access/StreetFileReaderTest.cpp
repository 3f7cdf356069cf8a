// The street section reader over strbin files written by the directory
// writer: the section read, the use-stamp cache, read-ahead and damaged
// positions.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/access/street_file_reader.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using testkit::ByteVector;

// The bytes ahead of the first ZIP Code's data in strbin.001; Place() has to count them in its
// offsets.
constexpr std::uint32_t kFillerBytes = 4;

// strbin.001 written with street data for ZIP Codes 10000, 10100, ...,
// 11000 (sections 100 to 110), each section's bytes five times its number
// modulo 256, two bytes long.
class StreetFiles {
 public:
  StreetFiles() {
    testkit::DirectoryDescription d;
    for (std::int32_t section = kFirst; section <= kLast; ++section) {
      testkit::DirectoryZip zip;
      // The lowest ZIP Code of the section, since a section is the ZIP Code divided by 100.
      zip.zip = section * 100;
      zip.streets = testkit::DirectoryStreetData{.bytes = SectionBytes(section)};
      d.zips.push_back(zip);
    }
    for (const auto& [name, bytes] : testkit::DirectoryWriter(d).Files())
      if (name == "str/strbin.001") path_ = dir_.WriteFile(name, bytes);
    // The file stays open for the object's whole life, because each place handed out carries this
    // handle. A reader must therefore not read after its StreetFiles is gone.
    file_ = std::fopen(path_.c_str(), "rb");
  }
  ~StreetFiles() {
    if (file_) std::fclose(file_);
  }

  // Section 103 gives 515, which modulo 256 is 3. The values of sections 100 to 110 all differ, so
  // bytes read from a wrong place are noticed.
  static ByteVector SectionBytes(std::int32_t section) {
    const auto value = static_cast<std::uint8_t>(section * 5);
    return {value, value};
  }
  // The sections lie back to back, two bytes each: section 103 starts at 4 + 3 * 2 = 10.
  dgu::SectionPlace Place(std::int32_t section) const {
    return {file_, kFillerBytes + static_cast<std::uint32_t>(section - kFirst) * 2, 2};
  }
  std::int32_t Zip(std::int32_t section) const { return section * 100 + 42; }
  const std::string& Path() const { return path_; }

  static constexpr std::int32_t kFirst = 100, kLast = 110;

 private:
  testkit::TempDir dir_;
  std::string path_;
  std::FILE* file_ = nullptr;
};

// A missing section and one without bytes both come out empty, so a test that must tell them apart
// checks the pointer itself.
ByteVector SectionContent(const std::shared_ptr<dgu::StreetFile>& section) {
  if (!section || !section->data) return {};
  return ByteVector(section->data.get(), section->data.get() + section->length);
}

TEST(StreetFileReaderTest, ASectionIsReadOnceAndThenComesFromTheCache) {
  const StreetFiles files;
  dgu::StreetFileReader reader(false);
  const auto first = reader.ReadSection(files.Zip(103), files.Place(103));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->section, 103);
  EXPECT_EQ(first->fileOffset, files.Place(103).offset);
  EXPECT_EQ(SectionContent(first), StreetFiles::SectionBytes(103));
  // 10399 and the earlier 10342 share section 103, and the very same object comes back, not a
  // second copy.
  EXPECT_EQ(reader.ReadSection(10399, files.Place(103)), first);
  EXPECT_EQ(reader.FileReads(), 1u);
}

TEST(StreetFileReaderTest, ZipCodesAboveTheLastSectionAskForNothing) {
  const StreetFiles files;
  dgu::StreetFileReader reader(true);
  EXPECT_EQ(reader.ReadSection(100000, files.Place(100)), nullptr);
  EXPECT_EQ(reader.ReadSection(-1, files.Place(100)), nullptr);
  EXPECT_EQ(reader.FileReads(), 0u);
  // 99,999 is section 999, read from wherever its place says.
  const auto last = reader.ReadSection(99999, files.Place(104));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->section, 999);
  // The bytes are those of section 104: the ZIP Code gives only the section's number, while the
  // place alone decides what is read.
  EXPECT_EQ(SectionContent(last), StreetFiles::SectionBytes(104));
}

TEST(StreetFileReaderTest, ATenthSectionDropsTheOneWithTheSmallestUseStamp) {
  const StreetFiles files;
  dgu::StreetFileReader reader(false);
  const auto read = [&](std::int32_t s) { ASSERT_NE(reader.ReadSection(files.Zip(s), files.Place(s)), nullptr); };
  for (std::int32_t s = 100; s <= 107; ++s) read(s);
  // Section 100 is used again, so 101 now has the smallest stamp.
  read(100);
  read(108);
  read(109);
  // The list keeps the order of insertion. Using section 100 again renewed its stamp but left it
  // at the front, so position says nothing about age.
  EXPECT_EQ(reader.CachedSections(), (std::vector<std::int32_t>{100, 102, 103, 104, 105, 106, 107, 108, 109}));
  // With nine cached, reading one of them again still drops the smallest
  // stamp (102), and eight remain.
  read(104);
  EXPECT_EQ(reader.CachedSections(), (std::vector<std::int32_t>{100, 103, 104, 105, 106, 107, 108, 109}));
  read(110);
  // When the one read has the smallest stamp, it is dropped and listed again.
  read(103);
  EXPECT_EQ(reader.CachedSections(), (std::vector<std::int32_t>{100, 104, 105, 106, 107, 108, 109, 110, 103}));
  // Eleven reads for eleven different sections. The repeated ones cost none, not even 103, which
  // was dropped and listed again within one call.
  EXPECT_EQ(reader.FileReads(), 11u);
}

TEST(StreetFileReaderTest, TheReadAheadAnswerServesTheNextSection) {
  const StreetFiles files;
  dgu::StreetFileReader reader(true);
  ASSERT_NE(reader.ReadSection(files.Zip(105), files.Place(105), files.Place(106)), nullptr);
  // Asked for at once, with no wait for the background read. The reader has to take up the answer
  // under way; reading 106 itself as well would make three reads.
  const auto next = reader.ReadSection(files.Zip(106), files.Place(106));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(SectionContent(next), StreetFiles::SectionBytes(106));
  EXPECT_EQ(reader.FileReads(), 2u);
  EXPECT_EQ(reader.CachedSections(), (std::vector<std::int32_t>{105, 106}));
}

TEST(StreetFileReaderTest, WithoutReadAheadTheNextSectionIsIgnored) {
  const StreetFiles files;
  dgu::StreetFileReader reader(false);
  ASSERT_NE(reader.ReadSection(files.Zip(105), files.Place(105), files.Place(106)), nullptr);
  EXPECT_EQ(reader.CachedSections(), (std::vector<std::int32_t>{105}));
  EXPECT_EQ(reader.FileReads(), 1u);
}

TEST(StreetFileReaderTest, ASectionThatCannotBeReadWholeHasNoBytesAndIsNotKept) {
  const StreetFiles files;
  dgu::StreetFileReader reader(false);
  // The file is 4 + 11 * 2 = 26 bytes long. Section 110 starts at 24, so a length of 3 runs just
  // one byte past the end.
  const struct {
    const char* what;
    dgu::SectionPlace place;
  } cases[] = {
      {"past the end", {files.Place(100).file, 1000, 2}},
      {"running past the end", {files.Place(110).file, files.Place(110).offset, 3}},
      {"no file", {nullptr, 4, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto section = reader.ReadSection(files.Zip(101), c.place);
    // A failed read still returns a section object, only without bytes, so callers must check its
    // data as well as the pointer.
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->data, nullptr);
    EXPECT_TRUE(reader.CachedSections().empty());
  }
  // The same reader then reads section 101 from its proper place, which shows that a failure is
  // not remembered.
  EXPECT_EQ(SectionContent(reader.ReadSection(files.Zip(101), files.Place(101))), StreetFiles::SectionBytes(101));
}

}  // namespace
