// The LACSLink header file: the eight header records, the digest kind of
// record 1 and the data date of record 3, over files written from the
// layout.
#include <gtest/gtest.h>

#include <string>

#include "addons/lacslink/header_file.h"
#include "database/data_files/file_mapper.h"
#include "lacslink_set.h"

namespace {

using tarnwicktest::LacsLinkSetTest;

constexpr std::uint32_t kHeaderNumber = 7;

class LacsLinkHeaderTest : public LacsLinkSetTest {
 protected:
  // Only the header is taken from the generated set, so these tests run without the other tables.
  void WriteHeader(std::size_t records, const std::string& digestName, const std::string& date = "20240115") {
    testkit::LacsLinkLookupSet set;
    set.headerRecords = records;
    set.digestName = digestName;
    set.date = date;
    Write("llkhdr01.dat", testkit::LacsLinkLookupFiles(set).at("llkhdr01.dat"));
  }
};

TEST_F(LacsLinkHeaderTest, EightRecordsAreReadWithTheDateAndDigestKind) {
  for (const std::int32_t mode : {ncla::FileMapper::kMemoryImage, ncla::FileMapper::kStreamReads}) {
    // Nine records are written although eight are read: a longer file is still a whole header.
    WriteHeader(9, "SHA-256", "20231130");
    lacs::CdData header(kHeaderNumber, mode);
    ASSERT_TRUE(header.IsOpen());
    EXPECT_TRUE(header.ReadHeaderRecords());
    EXPECT_TRUE(header.NamesSha256());
    EXPECT_EQ(header.DataDate(), "20231130");
    // Character positions count from 1.
    EXPECT_EQ(header.Record8().Characters(1, 17), "LACSLINK HEADER 8");
    EXPECT_EQ(header.Record8().GetTypeFieldCount(), 4);
    EXPECT_EQ(header.Record1().GetTypeFieldCount(), 5);
    EXPECT_EQ(header.GetWidth(), 81);
    // The image from the memory pass is dropped before the file is written again and read as a
    // stream.
    ncla::ClearFileImages();
  }
}

TEST_F(LacsLinkHeaderTest, SevenRecordsAreNotAWholeHeaderAndRecordEightStaysBlank) {
  WriteHeader(7, "SHA-256");
  lacs::CdData header(kHeaderNumber, ncla::FileMapper::kStreamReads);
  // Reading stops short of record 8, but records already read keep their contents. That is why the
  // date of record 3 is there although the call returns false.
  EXPECT_FALSE(header.ReadHeaderRecords());
  EXPECT_EQ(header.Record8().Characters(1, 81), std::string(81, ' '));
  EXPECT_EQ(header.DataDate(), "20240115");
}

TEST_F(LacsLinkHeaderTest, OnlySha256InCharactersSeventyThreeToSeventyNineNamesSha256) {
  // The name starts at character 73, so the X of "SHA-256X" falls on character 80 and is not
  // compared. "SHA-25" is one character short, and lower case does not match.
  const struct {
    std::string name;
    bool sha256;
  } cases[] = {{"SHA-256", true}, {"SHA-256X", true}, {"SHA-1", false}, {"", false}, {"SHA-25", false}, {"sha-256", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHeader(8, c.name);
    lacs::CdData header(kHeaderNumber, ncla::FileMapper::kStreamReads);
    ASSERT_TRUE(header.ReadHeaderRecords());
    EXPECT_EQ(header.NamesSha256(), c.sha256);
  }
}

TEST_F(LacsLinkHeaderTest, TheHeaderHasNoKeySoASearchFails) {
  WriteHeader(8, "SHA-1");
  lacs::CdData header(kHeaderNumber, ncla::FileMapper::kMemoryImage);
  EXPECT_FALSE(header.SelectKeyField("ncla::Field<msc::CharField<16>>"));
  EXPECT_FALSE(header.Find(std::string("LACSLINK HEADER 1")));
  // Without a key the comparison gives 0 for a text that is nowhere in the header, so 0 does not
  // mean a match here.
  EXPECT_EQ(header.CompareKey("anything"), 0);
}

TEST_F(LacsLinkHeaderTest, AMissingFileReadsNothing) {
  lacs::CdData header(kHeaderNumber, ncla::FileMapper::kStreamReads);
  EXPECT_FALSE(header.IsOpen());
  EXPECT_FALSE(header.ReadHeaderRecords());
  // An unread header gives eight blanks. The "99999999" of a refused date comes from the lookup,
  // not from this class.
  EXPECT_EQ(header.DataDate(), "        ");
}

}  // namespace
