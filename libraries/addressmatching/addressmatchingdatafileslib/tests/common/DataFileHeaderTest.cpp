/*
 * Checks how dates, file heads, file prefixes and section headers are decoded from bytes. The date
 * tests need no file; the others build an image with testkit::ByteWriter, write it to a temporary
 * folder through the fixture's Open, and read it back through one shared COstrelFile, whose
 * position carries over from one read to the next. The readers report failure as CGenericError,
 * date conversion as platform::ComError.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "datafiles/DataFileHeader.h"
#include "errorhandling/ResultCodes.h"
#include "platform/clock.h"
#include "platform/comerror.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "testing/datafile.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using readertest::Date;

using namespace AddressMatching::DataFiles;
using ErrorHandling::CGenericError;

template <typename F>
CGenericError RaisedError(F&& f) {
  return testkit::Raised<CGenericError>(f);
}

// Returns the HRESULT of the ComError that f raises. When nothing is raised the test is marked as
// failed and 0 comes back, which cannot match the E_FAIL its callers expect; other exception types
// pass through.
template <typename F>
platform::HRESULT ComErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::ComError& e) {
    return e.Error();
  }
  ADD_FAILURE() << "nothing was raised";
  return 0;
}


TEST(DataFileDateTest, PackedBytesRoundTrip) {
  // The year takes the first two bytes, low byte first: 0xDA, 0x07 is 0x07DA, or 2010. Month and
  // day take one byte each, 0x0C = 12 and 0x1F = 31.
  const std::uint8_t bytes[4] = {0xDA, 0x07, 0x0C, 0x1F};
  CDataFileDate date;
  date.Unpack(CPackedDate::FromBytes(bytes));
  EXPECT_EQ(date, Date(2010, 12, 31));
  std::uint8_t out[4] = {};
  date.ToCalendarDate().ToBytes(out);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), std::vector<std::uint8_t>(bytes, bytes + 4));
}

TEST(DataFileDateTest, IsBeforeComparesYearThenMonthThenDay) {
  EXPECT_TRUE(Date(2010, 12, 31).IsBefore(Date(2011, 1, 1)));
  EXPECT_FALSE(Date(2011, 1, 1).IsBefore(Date(2010, 12, 31)));
  EXPECT_FALSE(Date(2010, 12, 31).IsBefore(Date(2010, 12, 31)));
  // Day 30 is above day 1 here, so a comparison that looked at the day before the month would give
  // the wrong answer.
  EXPECT_TRUE(Date(2010, 11, 30).IsBefore(Date(2010, 12, 1)));
  EXPECT_TRUE(Date(2010, 12, 1).IsBefore(Date(2010, 12, 2)));
}

TEST(DataFileDateTest, ToTimeGivesLocalMidnight) {
  platform::SetTimeZone("America/New_York");
  EXPECT_EQ(Date(2010, 12, 31).ToTime(), 1293771600);  // 2010-12-31 05:00 UTC
  // February 31 is taken as March 3.
  EXPECT_EQ(Date(2011, 2, 31).ToTime(), Date(2011, 3, 3).ToTime());
  EXPECT_EQ(ComErrorOf([] { Date(1969, 12, 31).ToTime(); }), platform::E_FAIL);
  EXPECT_EQ(ComErrorOf([] { Date(2010, 0, 1).ToTime(); }), platform::E_FAIL);
  EXPECT_EQ(ComErrorOf([] { Date(2010, 13, 1).ToTime(); }), platform::E_FAIL);
  // The upper limit for the day is 31 whatever the month: 32 is refused, while day 31 of February
  // rolls over by 31 - 28 = 3 days into March.
  EXPECT_EQ(ComErrorOf([] { Date(2010, 1, 32).ToTime(); }), platform::E_FAIL);
  platform::SetTimeZone("");
}

TEST(PackedDateTest, FormatWritesTheDateOrNothing) {
  EXPECT_EQ(CPackedDate().Format("%Y/%m/%d"), "");
  EXPECT_EQ(CPackedDate(2010, 12, 31).Format("%Y/%m/%d"), "2010/12/31");
  EXPECT_EQ(CPackedDate(2004, 2, 1).Format("%d.%m.%Y"), "01.02.2004");
  // A wholly zero date gives nothing, but one bad field in an otherwise set date raises instead.
  EXPECT_THROW(CPackedDate(2010, 12, 0).Format("%Y/%m/%d"), std::out_of_range);
  EXPECT_THROW(CPackedDate(2010, 13, 1).Format("%Y/%m/%d"), std::out_of_range);
  EXPECT_THROW(CPackedDate(1399, 1, 1).Format("%Y/%m/%d"), std::out_of_range);
}

TEST(PackedDateTest, ParseDateTextTriesTheFormatsInOrder) {
  struct Case {
    std::string text;
    CPackedDate expected;
  };
  // Rows with {} expect the zero date, which is what unreadable text gives instead of an error. A
  // fourth token is tolerated, as in "Dec 31 2010 12", and year 10 becomes 2010, while the doubled
  // space in the January row makes that text unreadable.
  const std::vector<Case> cases = {
      {"12/31/2010", {2010, 12, 31}},
      {"Dec 31, 2010", {2010, 12, 31}},
      {"2010-12-31", {2010, 12, 31}},
      {"1/5/2011", {2011, 1, 5}},
      {"Dec 31 2010 12", {2010, 12, 31}},
      {"December 31 2010", {2010, 12, 31}},
      {"12/31/10", {2010, 12, 31}},
      {"Jan  5 2011", {}},
      {"2011", {}},
      {"1 2 3 4 5 6", {}},
      {"", {}},
      {",,,", {}},
      {"13/45/2010", {}},
      {"a/b/c", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CPackedDate d = ParseDateText(c.text);
    EXPECT_EQ(d.year, c.expected.year);
    EXPECT_EQ(d.month, c.expected.month);
    EXPECT_EQ(d.day, c.expected.day);
  }
}

class HeaderFileTest : public ::testing::Test {
 protected:
  // Opens a file holding the bytes.
  FileHandling::COstrelFile& Open(const testkit::ByteWriter& w) {
    // The counter gives each image its own name, so a test can call Open repeatedly. Each call
    // points the same file object at the new image, so references returned earlier follow it
    // there.
    const std::string path = dir.WriteFile("f" + std::to_string(count++), w.str());
    EXPECT_FALSE(file.OpenPath(path, FileHandling::kReadAccess).IsError());
    return file;
  }
  testkit::TempDir dir;
  FileHandling::COstrelFile file;
  int count = 0;
};

TEST_F(HeaderFileTest, FileHeadIsReadWithAndWithoutItsReleaseDate) {
  testkit::ByteWriter w;
  testkit::WriteFileHead(w, {3, "ELOT", {2011, 3, 15}, 0, {2011, 4, 1}});
  w.Fill(4);
  testkit::PatchFileLength(w);

  CDataFileHeader head;
  head.Read(Open(w));
  EXPECT_EQ(head.version, 3);
  EXPECT_TRUE(head.HasKind("ELOT"));
  EXPECT_FALSE(head.HasKind("CASS"));
  EXPECT_EQ(head.dataDate, CPackedDate(2011, 3, 15));
  EXPECT_EQ(head.length, 24u);
  EXPECT_EQ(head.releaseDate, CPackedDate(2011, 4, 1));
  EXPECT_EQ(file.GetPosition(), 20u);

  CDataFileHeader shortHead;
  ASSERT_FALSE(file.SeekToStart().IsError());
  // The short form stops after 16 bytes, before the four of the release date; the length is
  // already among those 16.
  shortHead.ReadShort(file);
  EXPECT_EQ(shortHead.length, 24u);
  EXPECT_TRUE(shortHead.releaseDate.IsZero());
  EXPECT_EQ(file.GetPosition(), 16u);

  head.Clear();
  EXPECT_EQ(head.version, 0);
  EXPECT_FALSE(head.HasKind("ELOT"));
}

TEST_F(HeaderFileTest, TruncatedHeadsAreCorruptFiles) {
  testkit::ByteWriter w;
  testkit::WriteFileHead(w, {4, "CASS", {2010, 12, 31}, 20, {2011, 1, 1}});
  testkit::ByteWriter cut;
  // 18 bytes cut the head inside its release date, which takes bytes 16 to 19. The full read
  // fails, but the file stays open, so a rewind and the short read still work.
  cut.Bytes(w.str().substr(0, 18));
  CDataFileHeader head;
  const CGenericError e = RaisedError([&] { head.Read(Open(cut)); });
  EXPECT_EQ(e.type, 8);
  EXPECT_EQ(e.code, ErrorHandling::ResultCode::DatafileCorrupt);
  ASSERT_FALSE(file.SeekToStart().IsError());
  head.ReadShort(file);  // the first 16 bytes are there
  EXPECT_EQ(head.version, 4);
}

TEST_F(HeaderFileTest, PrefixOfVersionFourCarriesThreeOffsets) {
  testkit::ByteWriter w;
  testkit::FilePrefix p{{4, "CASS", {2010, 12, 31}, 0, {2011, 1, 2}}, 0x40, 0x1000, 0x800};
  testkit::WriteFilePrefix(w, p);
  // 20 bytes of head and three offsets of four bytes make a 32-byte prefix; with 100 filler bytes
  // the length is 132. The offsets 0x1000 and 0x800 lie beyond that end, so reading the prefix
  // does not hold them to the file size.
  w.Fill(100);
  testkit::PatchFileLength(w);

  FileHandling::COstrelFile& f = Open(w);
  ASSERT_FALSE(f.Seek(50).IsError());  // the prefix is read from offset 0 wherever the file stands
  CDataFilePrefix prefix;
  ReadDataFilePrefix(f, prefix);
  EXPECT_TRUE(prefix.head.HasKind("CASS"));
  EXPECT_EQ(prefix.head.version, 4);
  EXPECT_EQ(prefix.head.length, 132u);
  EXPECT_EQ(prefix.head.releaseDate, CPackedDate(2011, 1, 2));
  EXPECT_EQ(prefix.stringTableOffset, 0x40);
  EXPECT_EQ(prefix.zip4Offset, 0x1000);
  EXPECT_EQ(prefix.stringTableEnd, 0x800);
}

// A version-1 prefix has no release date; the bytes after its first 16 are
// offsets, which used to be taken as a date as well.
TEST_F(HeaderFileTest, PrefixOfVersionOneHasOffsetsAndNoReleaseDate) {
  testkit::ByteWriter w;
  testkit::FilePrefix p{{1, "CASS", {2004, 2, 1}, 28, {}}, 0x1C, 0x2000, 0x0800};
  testkit::WriteFilePrefix(w, p);
  ASSERT_EQ(w.size(), 28u);

  CDataFilePrefix prefix;
  ReadDataFilePrefix(Open(w), prefix);  // a file of the prefix alone is complete
  EXPECT_EQ(prefix.head.version, 1);
  EXPECT_EQ(prefix.head.dataDate, CPackedDate(2004, 2, 1));
  EXPECT_EQ(prefix.stringTableOffset, 0x1C);
  EXPECT_EQ(prefix.zip4Offset, 0x2000);
  EXPECT_EQ(prefix.stringTableEnd, 0x0800);
  EXPECT_TRUE(prefix.head.releaseDate.IsZero());
}

TEST_F(HeaderFileTest, PrefixesCutShortAreCorruptFiles) {
  struct Case {
    std::int32_t version;
    std::size_t keep;
  };
  // The full prefix is 32 bytes for version 4 and 28 for version 1, so 31 and 27 miss just the
  // last byte. 20 holds the complete head but no offsets, 10 cuts the head itself and 0 is an
  // empty file; the same error is expected for each.
  for (const Case c : {Case{4, 31}, Case{4, 20}, Case{1, 27}, Case{1, 10}, Case{4, 0}}) {
    testkit::ByteWriter w;
    testkit::WriteFilePrefix(w, {{c.version, "CASS", {2010, 1, 1}, 0, {2010, 1, 1}}, 1, 2, 3});
    testkit::ByteWriter cut;
    cut.Bytes(w.str().substr(0, c.keep));
    CDataFilePrefix prefix;
    const CGenericError e = RaisedError([&] { ReadDataFilePrefix(Open(cut), prefix); });
    EXPECT_EQ(e.type, 8) << c.version << " " << c.keep;
    EXPECT_EQ(e.code, ErrorHandling::ResultCode::DatafileCorrupt);
  }
}

TEST_F(HeaderFileTest, SectionHeadersInBothForms) {
  testkit::ByteWriter w;
  // A section's length covers its header too: 20 bytes with the count plus 36 of body give 56, and
  // the plain form without a body gives 16.
  const std::size_t s = testkit::BeginCountedSection(w, 2, "FINC", 3);
  w.Fill(36);
  testkit::EndSection(w, s);
  const std::size_t t = testkit::BeginSection(w, 1, "URB ");
  testkit::EndSection(w, t);
  w.Bytes("QV4");

  FileHandling::COstrelFile& f = Open(w);
  CDataSectionHeader header;
  header.ReadCounted(f);
  EXPECT_TRUE(header.HasSignature());
  EXPECT_TRUE(header.HasName("FINC"));
  EXPECT_EQ(header.version, 2);
  EXPECT_EQ(header.length, 56u);
  EXPECT_EQ(header.count, 3u);
  ASSERT_FALSE(f.Seek(56).IsError());
  header.Read(f);
  EXPECT_TRUE(header.HasName("URB "));
  EXPECT_EQ(header.length, 16u);
  // The same object held count 3 before; the plain form carries no count and must clear it.
  EXPECT_EQ(header.count, 0u);
  // The second section ends at 72 and three bytes follow, too few for another header.
  EXPECT_EQ(RaisedError([&] { header.Read(f); }).code, ErrorHandling::ResultCode::DatafileCorrupt);

  header.Init();
  EXPECT_TRUE(header.HasSignature());
  EXPECT_EQ(header.version, 0);
  EXPECT_EQ(header.length, 0u);
  EXPECT_FALSE(header.HasName("FINC"));
}

}  // namespace
