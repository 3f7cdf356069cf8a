// The early-warning text records and the stored records' layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "database/data_files/ews_records.h"
#include "database/open/directory_file.h"
#include "lookup_fixtures.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An open stream over the bytes, read as ews.txt is read.
struct TextStream {
  // Writing leaves the position at the end, and the stream must be repositioned before it may be
  // read, hence the rewind. The temporary file goes away when it is closed.
  explicit TextStream(const Bytes& bytes) : file(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
  }
  ~TextStream() { std::fclose(file); }
  // A copy would close the same stream a second time.
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  std::FILE* file;
};

TEST(TrimBlanksTest, TrimsSevenBitWhiteSpaceOnBothSides) {
  struct Case {
    std::string text, trimmed;
  };
  const std::vector<Case> cases = {
      {"  AB  ", "AB"},           {"\t\nA B\v\f\r", "A B"}, {"   ", ""},
      {"", ""},                   {"\rX ", "\rX "},         {"\xC3 A ", "\xC3 A"},
      {"A \xC3", "A \xC3"},       {"A \xC3 ", "A \xC3"},
  };
  for (const Case& c : cases) {
    // TrimBlanks takes a pointer to changeable characters, so each case is copied to a buffer of
    // its own, with the closing zero added by hand.
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back('\0');
    EXPECT_EQ(std::string(TrimBlanks(text.data())), c.trimmed) << c.text;
  }
  EXPECT_EQ(TrimBlanks(nullptr), nullptr);
}

TEST(EwsTextRecordTest, AHeaderSetsTheDateAndTheNextRecordIsRead) {
  const tarnwicktest::LoadedWordTables tables;
  const TextStream text(testkit::EwsText({testkit::EwsRecord::Header(7, 15, 2024),
                                          testkit::EwsRecord::Street(1203, "", "MAIN", "ST", "N")}));
  EwsHeader header;
  EwsTextRecord record;
  // One call is enough: Read takes the date from the header record and goes on to the street
  // record behind it.
  ASSERT_EQ(record.Read(text.file, header), 1);
  EXPECT_EQ(header.month, 7);
  EXPECT_EQ(header.day, 15);
  EXPECT_EQ(header.year, 2024);
  EXPECT_EQ(record.Zip(), 1203);
  EXPECT_EQ(record.Name(), "MAIN");
  EXPECT_EQ(record.GetSuffix(), "ST");  // written "ST  "
  EXPECT_EQ(record.GetPreDirectional(), "");
  EXPECT_EQ(record.GetPostDirectional(), "N");
  EwsEntry entry;
  // Turns the texts into numbers, for which the word tables loaded above are needed: no
  // directional is 0, N is 1 and ST is 108.
  entry.AddItem(record);
  EXPECT_EQ(entry.GetItem(0).pre, 0);
  EXPECT_EQ(entry.GetItem(0).suffix, 108);
  EXPECT_EQ(entry.GetItem(0).post, 1);
  // At the end of the text Read gives 0 and does not touch the record, so the result has to be
  // checked before the fields are used.
  EXPECT_EQ(record.Read(text.file, header), 0);
  EXPECT_EQ(record.Name(), "MAIN");  // left as it was
}

TEST(EwsTextRecordTest, AHeaderLastAndAShortRecordYieldNoStreet) {
  // The second text is 88 blanks, too few for a record. Both cases must leave the fresh record as
  // it was, with -1 as its ZIP Code.
  for (Bytes bytes : {testkit::EwsText({testkit::EwsRecord::Header(1, 2, 2003)}),
                      Bytes(88, ' ')}) {
    const TextStream text(bytes);
    EwsHeader header;
    EwsTextRecord record;
    EXPECT_EQ(record.Read(text.file, header), 0);
    EXPECT_EQ(record.Zip(), -1);
  }
}

TEST(EwsTextRecordTest, FieldsOfAnyBytesAreReadAsFarAsTheyGo) {
  Bytes bytes = testkit::EwsText({testkit::EwsRecord::Street(0, "", "", "", "")});
  // The lengths are given because the texts hold zero bytes. The ZIP Code field is "12X45" and its
  // number ends at the X, giving 12; the directional starts with a zero byte and so is empty; the
  // name ends at its zero byte, before ST.
  const std::string odd = std::string("12X45\0\xFF", 7) + std::string("ELM\0ST", 6);
  std::memcpy(bytes.data(), odd.data(), odd.size());
  const TextStream text(bytes);
  EwsHeader header;
  EwsTextRecord record;
  ASSERT_EQ(record.Read(text.file, header), 1);
  EXPECT_EQ(record.Zip(), 12);
  EXPECT_EQ(record.GetPreDirectional(), "");
  EXPECT_EQ(record.Name(), "ELM");
}

TEST(EwsStoredRecordTest, RecordsTakeTheirLittleEndianLayouts) {
  const tarnwicktest::LoadedWordTables tables;
  const TextStream text(testkit::EwsText({testkit::EwsRecord::Street(501, "N", "OAK", "AVE", "SW"),
                                          testkit::EwsRecord::Street(501, "", "OAK", "", ""),
                                          testkit::EwsRecord::Street(501, "E", "OAK", "ST", "")}));
  EwsHeader header;
  EwsTextRecord record;
  EwsEntry entry;
  while (record.Read(text.file, header) == 1) entry.AddItem(record);
  // Two different bytes, so that the order shows: stored as 2, 1, 0, 0.
  entry.SetName(0x0102);
  Bytes stored(entry.ByteSize());
  // A head of 8 bytes (size, count and name) and three items of 3 bytes each make 17, which is
  // also the stored size. Each item is prefix directional, suffix, postfix directional, so N AVE
  // SW becomes 1, 1, 8.
  EXPECT_EQ(entry.CopyTo(stored.data()), 17u);
  EXPECT_EQ(stored, (Bytes{17, 0, 3, 0, 2, 1, 0, 0, 1, 1, 8, 0, 0, 0, 3, 108, 0}));
  const EwsEntry back(stored.data());
  EXPECT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Name(), 0x0102);
  EXPECT_EQ(back.GetItem(2).pre, 3);

  Bytes zip(10), head(6);
  EXPECT_EQ((EwsZipEntry{70001, 25, 2}.CopyTo(zip.data())), 10u);
  // 70001 is 0x11171, so its four bytes are 71 11 01 00; the last field takes two bytes.
  EXPECT_EQ(zip, (Bytes{0x71, 0x11, 1, 0, 25, 0, 0, 0, 2, 0}));
  EXPECT_EQ((EwsHeader{7, 15, 2024}.CopyTo(head.data())), 6u);
  // The year 2024 is 0x07E8, stored as E8 07.
  EXPECT_EQ(head, (Bytes{7, 0, 15, 0, 0xE8, 7}));
}

TEST(EwsStoredRecordTest, WritersCountWhatTheyWrite) {
  const testkit::TempDir dir;
  const std::string path = dir.Join("records.bin");
  {
    DirectoryFile file;
    ASSERT_EQ(file.Open(TextBuffer(path.c_str()), TextBuffer("wb")), 1);
    EwsEntry entry;
    entry.SetName(4);
    EXPECT_TRUE(entry.Write(file));
    EXPECT_TRUE((EwsZipEntry{9, 0, 1}.Write(file)));
    EXPECT_TRUE((EwsHeader{1, 2, 3}.Write(file)));
    // An entry without items is just its 8-byte head.
    EXPECT_EQ(file.ByteCount(), 8 + 10 + 6);
  }
  // Read after the block above has ended the file's life. The length 24 is passed because the
  // expected text is full of zero bytes and would otherwise stop at the first.
  EXPECT_EQ(testkit::ReadFile(path), std::string("\x08\0\0\0\x04\0\0\0\x09\0\0\0\0\0\0\0\x01\0\x01\0\x02\0\x03\0", 24));
  DirectoryFile closed;
  // Writing to a file that was never opened reports failure.
  EXPECT_FALSE(EwsEntry().Write(closed));
}

}  // namespace
