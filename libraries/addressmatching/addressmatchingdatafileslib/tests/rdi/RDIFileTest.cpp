/*
 * Tests the RDI reader, which answers lookups from two hash filters, RTS.hs9 for ZIP+4 codes and
 * RTS.hs11 for ZIP+4 plus delivery point. The fixture writes filters into a temporary folder and
 * opens them by folder. Open returns its error, while a lookup that cannot read its filter throws
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AddressCasSample.h"
#include "datafiles/RDIFile.h"
#include "testing/rdi_files.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace {

using AddressMatching::DataFiles::CRDIFileInterface;
using ErrorHandling::CGenericError;

class RDIFileTest : public ::testing::Test {
 protected:
  // The hashed texts are the lookup parts joined without separators: 12345 and 6789 give
  // 123456789; 98765, 4321 and 01 give 98765432101.
  void WriteBoth() {
    dir.WriteFile("RTS.hs9", testkit::WriteRdiFilter(4096, {testkit::Sha256("123456789"), testkit::Sha256("555550001")}));
    dir.WriteFile("RTS.hs11", testkit::WriteRdiFilter(8192, {testkit::Sha256("98765432101")}));
  }
  FileHandling::CFileLocation Folder() const {
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(dir.path()));
    return location;
  }
  testkit::TempDir dir;
  CRDIFileInterface reader;
};

TEST_F(RDIFileTest, AnswersFromTheNineDigitFilterThenTheElevenDigitOne) {
  WriteBoth();
  ASSERT_FALSE(reader.Open(Folder()).IsError());
  EXPECT_TRUE(reader.IsLoaded());
  EXPECT_TRUE(reader.IsListed("12345", "6789", "01"));
  // The nine digits 555550001 are listed, so the delivery point 99 has no influence.
  EXPECT_TRUE(reader.IsListed("55555", "0001", "99"));
  EXPECT_TRUE(reader.IsListed("98765", "4321", "01"));
  EXPECT_FALSE(reader.IsListed("98765", "4321", "02"));
  EXPECT_FALSE(reader.IsListed("12345", "6788", "01"));
  // Only the first five and four characters, and two of the delivery point.
  EXPECT_TRUE(reader.IsListed("12345-", "67890", "01"));
  // 013 is cut to 01, which gives the listed 98765432101.
  EXPECT_TRUE(reader.IsListed("98765", "4321", "013"));
}

TEST_F(RDIFileTest, AListedZipPlus4DoesNotConsultTheElevenDigitFilter) {
  WriteBoth();
  ASSERT_FALSE(reader.Open(Folder()).IsError());
  // The file is emptied after Open, so the lookups below show which of them still read it.
  dir.WriteFile("RTS.hs11", "");  // whatever is read from it now fails
  EXPECT_TRUE(reader.IsListed("12345", "6789", "01"));
  EXPECT_THROW(reader.IsListed("98765", "4321", "01"), CGenericError);
}

TEST_F(RDIFileTest, AnUnopenedReaderListsNothing) { EXPECT_FALSE(reader.IsListed("12345", "6789", "01")); }

TEST_F(RDIFileTest, AMissingFileIsNamedWithTheFolder) {
  dir.WriteFile("RTS.hs11", testkit::WriteRdiFilter(64, {}));
  const FileHandling::CFileLocation folder = Folder();
  const CGenericError error = reader.Open(folder);
  EXPECT_EQ(error.type, 2);
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x80004005u));
  // The folder text is taken from the location itself, so the message is compared with the form
  // the location stores.
  EXPECT_EQ(error.message, "The file RTS.hs9 can not be located in the path \" " +
                               platform::WideToNarrow(folder.GetDirectory()) +
                               " \".\nRTS.hs9 and RTS.hs11 are both required for RDI processing.");
  // Now the other file is the missing one, with RTS.hs9 in place.
  std::filesystem::remove(dir.Join("RTS.hs11"));
  dir.WriteFile("RTS.hs9", testkit::WriteRdiFilter(64, {}));
  EXPECT_NE(reader.Open(folder).message.find("The file RTS.hs11 can not"), std::string::npos);
  EXPECT_FALSE(reader.IsLoaded());
}

TEST_F(RDIFileTest, AFileThatCannotBeOpenedIsReportedAndLeavesTheReaderUnloaded) {
  dir.MakeDir("RTS.hs9");  // exists, but is no file
  dir.WriteFile("RTS.hs11", testkit::WriteRdiFilter(64, {}));
  EXPECT_TRUE(reader.Open(Folder()).IsError());
  EXPECT_FALSE(reader.IsLoaded());
}

TEST_F(RDIFileTest, AFilterThatIsNotAPowerOfTwoIsCorrupt) {
  // Sizes 0 and 100 are tried; 100 lies between 64 and 128.
  for (const std::string& bad : {std::string(), std::string(100, '\xFF')}) {
    // Restores a good RTS.hs9 before RTS.hs11 is overwritten, so the error can only concern the
    // latter.
    WriteBoth();
    dir.WriteFile("RTS.hs11", bad);
    const CGenericError error = reader.Open(Folder());
    EXPECT_EQ(error.type, 8);
    EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Eu));
    EXPECT_EQ(error.message, "RTS.hs11 has been corrupted.");
    EXPECT_FALSE(reader.IsLoaded());
  }
}

}  // namespace
