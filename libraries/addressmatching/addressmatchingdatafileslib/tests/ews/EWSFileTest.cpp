/*
 * Tests the reader of the EWS street list against files built in memory and written to a temporary
 * folder. The fixture holds one set of address lines, a word table and a reader; a test turns
 * lines into bytes, may alter them, opens the result and asks whether a street is listed. Open
 * reports failure through the error it returns, and lookups depend on the last Open.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AddressCasSample.h"
#include "SemanticTableDouble.h"
#include "datafiles/EWSFile.h"
#include "testing/ews_cas.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
using DF::CEWSFile;
using DF::CNormStringKeyList;
using ErrorHandling::CGenericError;

using semantictest::kAvenue;
using semantictest::kNorth;
using semantictest::kSouth;
using semantictest::kStreet;
using semantictest::kWest;
using semantictest::WordTable;

class EWSFileTest : public ::testing::Test {
 protected:
  // Writes the bytes as EWS.cas and opens them with the fixture's reader, so a second call in one
  // test replaces the file and reopens the same object.
  CGenericError OpenBytes(const std::vector<std::uint8_t>& bytes) {
    return reader.Open(sample::LocationOf(dir.WriteFile("EWS.cas", bytes)), table);
  }
  // The ZIP Code " 4567" starts with a blank and is looked up as 4567. Tests rely on the order:
  // the first line is the one queried after damage.
  const std::vector<testkit::EwsLine> lines{{"12345", "N", "MAIN", "ST", ""},
                                            {"12345", "", "OAK HILL", "AVE", "W"},
                                            {"23456", "S", "MAIN", "ST", "W"},
                                            {"23456", "", "UNKNOWN WORDS", "ST", ""},
                                            {" 4567", "", "MAIN", "XX", ""}};
  testkit::TempDir dir;
  WordTable table;
  CEWSFile reader;
};

TEST_F(EWSFileTest, ListsEveryStreetOfTheFileByItsIds) {
  ASSERT_FALSE(OpenBytes(testkit::WriteEwsCas(lines)).IsError());
  const auto main = table.Keys("MAIN");
  EXPECT_TRUE(reader.IsListed(kNorth, main, -1, kStreet, 12345));
  EXPECT_TRUE(reader.IsListed(-1, table.Keys("OAK HILL"), kWest, kAvenue, 12345));
  EXPECT_TRUE(reader.IsListed(kSouth, main, kWest, kStreet, 23456));
  EXPECT_TRUE(reader.IsListed(-1, main, -1, -1, 4567));  // an unknown suffix has no id
  EXPECT_FALSE(reader.IsListed(kSouth, main, -1, kStreet, 12345));   // another directional
  EXPECT_FALSE(reader.IsListed(kNorth, main, -1, kAvenue, 12345));   // another suffix
  EXPECT_FALSE(reader.IsListed(kNorth, main, -1, kStreet, 12346));   // another ZIP Code
  // Part of a name is no match: the file has OAK HILL, not OAK.
  EXPECT_FALSE(reader.IsListed(-1, table.Keys("OAK"), kWest, kAvenue, 12345));
  EXPECT_FALSE(reader.IsListed(kNorth, main, -1, kStreet, 0));
  EXPECT_FALSE(reader.IsListed(kNorth, main, -1, kStreet, 100000));
}

TEST_F(EWSFileTest, MissingAndDamagedFilesFailAndLeaveTheReaderEmpty) {
  const std::vector<std::uint8_t> good = testkit::WriteEwsCas(lines);
  // Street lines start after a 20-byte prefix and the 89-byte header line, at offset 109, so the
  // second one starts at 109 + 89 = 198.
  const std::size_t firstStreet = 20 + 89;
  struct Case {
    const char* what;
    std::function<void(testkit::ByteWriter&)> damage;
    const char* message;
  };
  // The ZIP Code 00000 (offset 198) and the line end (198 + 87 = 285) are damaged in the second
  // street line, so a good first line precedes the failure.
  const Case cases[] = {
      {"length field", [](testkit::ByteWriter& w) { w.PatchU32LE(12, 5); },
       "The Jevra Software EWS header has been corrupted or is not present."},
      {"header line end", [](testkit::ByteWriter& w) { w.PatchU8(20 + 88, ' '); }, "The EWS header is corrupted."},
      {"ZIP Code 00000", [&](testkit::ByteWriter& w) { w.PatchBytes(firstStreet + 89, {'0', '0', '0', '0', '0'}); },
       "The EWS file is corrupted."},
      {"ZIP Code with a letter", [&](testkit::ByteWriter& w) { w.PatchU8(firstStreet + 2, 'A'); },
       "The EWS file is corrupted."},
      {"line end", [&](testkit::ByteWriter& w) { w.PatchU8(firstStreet + 89 + 87, ' '); },
       "The EWS file is corrupted."},
  };
  for (const Case& c : cases) {
    testkit::ByteWriter w;
    w.Bytes(good);
    c.damage(w);
    const CGenericError error = OpenBytes(w.bytes());
    EXPECT_EQ(error.type, 8) << c.what;
    EXPECT_EQ(error.message, c.message) << c.what;
    // Lines read before the damage are gone as well.
    EXPECT_FALSE(reader.IsListed(kNorth, table.Keys("MAIN"), -1, kStreet, 12345)) << c.what;
  }
}

TEST_F(EWSFileTest, AFileWithOnlyItsHeaderLineIsCorrupt) {
  const std::vector<std::uint8_t> bytes = testkit::WriteEwsCas({});
  // 20 + 89 bytes leave no room for a street line.
  ASSERT_EQ(bytes.size(), 20u + 89u);
  const CGenericError error = OpenBytes(bytes);
  EXPECT_EQ(error.type, 8);
  EXPECT_EQ(error.message, "The EWS header is corrupted.");
}

TEST_F(EWSFileTest, AShortTailIsIgnored) {
  testkit::ByteWriter w;
  w.Bytes(testkit::WriteEwsCas(lines)).Bytes("12345 N");
  // The seven added bytes are less than an 89-byte line. The length field must count them, because
  // a wrong length is an error of its own.
  testkit::PatchFileLength(w);
  ASSERT_FALSE(OpenBytes(w.bytes()).IsError());
  EXPECT_TRUE(reader.IsListed(kNorth, table.Keys("MAIN"), -1, kStreet, 12345));
}

TEST_F(EWSFileTest, AMissingFileIsNotFound) {
  FileHandling::CFileLocation folder;
  // Only the directory is set, so the file name in the expected message comes from the reader.
  folder.SetDirectory(platform::NarrowToWide(dir.path()));
  const CGenericError error = reader.Open(folder, table);
  EXPECT_EQ(error.type, 2);
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Du));
  EXPECT_EQ(error.message, "Can not locate EWS file \"EWS.cas\".");
}

}  // namespace
