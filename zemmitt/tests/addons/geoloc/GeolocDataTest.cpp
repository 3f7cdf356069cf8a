// The geolocator module's reader of geoloc.dat over written files, and the
// module's four functions loaded as the library loads them.
#include "modules/geoloc/geoloc_data.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/geoloc_file.h"
#include "testing/tempdir.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt::geoloc {
namespace {

// Code and coordinates are the same for every record made here, so the name is what tells records
// of one ZIP+4 apart.
testkit::GeolocRecord GeolocRecordOf(const std::string& zip4, const std::string& name) {
  return {zip4, "C1", name, "39.781721", "-89.650148"};
}

// The records are deliberately out of key order: 0001 stands after 1234. BuildGeolocFile sorts
// them unless sort is switched off, which the test of invalid files uses.
testkit::GeolocDataSet GeolocSampleSet() {
  testkit::GeolocDataSet set;
  set.records = {GeolocRecordOf("627011234", "FIRST"), GeolocRecordOf("627011234", "SECOND"), GeolocRecordOf("627010001", "LOW"),
                 GeolocRecordOf("627019999", "HIGH")};
  return set;
}

class GeolocDataTest : public ::testing::Test {
 protected:
  // Runs after failed opens too, so geoloc_close has to cope with data that holds no open file.
  void TearDown() override { geoloc_close(data_); }
  // Writes to the same path each time and opens into the same data_, so a test may call it
  // repeatedly without a close in between.
  int OpenText(const std::string& text) {
    dir_.WriteFile("geo/geoloc.dat", text);
    return geoloc_open_folder(data_, dir_.Join("geo").c_str());
  }
  // The limit of 50 is the size of entries_; the two must change together.
  int Find(const char* zip, const char* addon) { return geoloc_find(data_, zip, addon, entries_, 50); }

  testkit::TempDir dir_;
  GeolocData data_;
  GeolocEntry entries_[50] = {};
};

// After sorting, 0001 is the first record and 9999 the last, so the lookups cover both edges of
// the file as well as a run of equal keys. FIRST before SECOND requires that sorting keeps the
// given order within a ZIP+4.
TEST_F(GeolocDataTest, OpensAValidFileAndFindsEveryEntryOfAZip4InFileOrder) {
  ASSERT_EQ(OpenText(testkit::BuildGeolocFile(GeolocSampleSet())), kGeolocOpened);
  EXPECT_EQ(data_.records, 4u);
  EXPECT_STREQ(data_.date, "20240101");
  ASSERT_EQ(Find("62701", "1234"), 2);
  EXPECT_STREQ(entries_[0].name, "FIRST");
  EXPECT_STREQ(entries_[1].name, "SECOND");
  EXPECT_STREQ(entries_[0].code, "C1");
  EXPECT_STREQ(entries_[0].latitude, "39.781721");
  EXPECT_STREQ(entries_[0].longitude, "-89.650148");
  ASSERT_EQ(Find("62701", "0001"), 1);
  EXPECT_STREQ(entries_[0].name, "LOW");
  ASSERT_EQ(Find("62701", "9999"), 1);
  EXPECT_STREQ(entries_[0].name, "HIGH");
}

TEST_F(GeolocDataTest, KeysWithoutRecordsOrNotNineDigitsFindNothing) {
  ASSERT_EQ(OpenText(testkit::BuildGeolocFile(GeolocSampleSet())), kGeolocOpened);
  // The keys lie below the lowest record, between records and above the highest, then come
  // malformed ones. "6270" with "11234" joins to 627011234, which does have records, so the
  // lengths of the two parts must be checked separately and not just their total of nine.
  for (const auto& [zip, addon] : {std::pair{"62701", "0000"}, {"62701", "5000"}, {"99999", "9999"},
                                   {"62701", ""}, {"62701", "12A4"}, {"6270", "11234"}}) {
    SCOPED_TRACE(std::string(zip) + "-" + addon);
    EXPECT_EQ(Find(zip, addon), 0);
  }
}

TEST_F(GeolocDataTest, AtMostTheAskedNumberOfEntries) {
  testkit::GeolocDataSet set;
  // Five more records than entries_ can hold. Record N49 is the fiftieth, so finding it in the
  // last slot shows that the surplus is dropped from the end.
  for (int i = 0; i < 55; ++i) set.records.push_back(GeolocRecordOf("627011234", "N" + std::to_string(i)));
  ASSERT_EQ(OpenText(testkit::BuildGeolocFile(set)), kGeolocOpened);
  ASSERT_EQ(Find("62701", "1234"), 50);
  EXPECT_STREQ(entries_[49].name, "N49");
  EXPECT_EQ(geoloc_find(data_, "62701", "1234", entries_, 3), 3);
}

TEST_F(GeolocDataTest, LongestTextsFillTheirFieldsWithTheTerminator) {
  testkit::GeolocDataSet set;
  // The texts are 3, 30, 11 and 11 characters long, the full width of their columns without the
  // separating blank.
  set.records = {{"627011234", "ABC", std::string(30, 'N'), "12345678901", "-1234567890"}};
  ASSERT_EQ(OpenText(testkit::BuildGeolocFile(set)), kGeolocOpened);
  ASSERT_EQ(Find("62701", "1234"), 1);
  EXPECT_STREQ(entries_[0].code, "ABC");
  EXPECT_EQ(std::string(entries_[0].name), std::string(30, 'N'));
  EXPECT_STREQ(entries_[0].latitude, "12345678901");
}

TEST_F(GeolocDataTest, AFileWithoutRecordsOpensAndFindsNothing) {
  // The header alone, eight digits and a line feed, is a valid file of zero records.
  ASSERT_EQ(OpenText("20240101\n"), kGeolocOpened);
  EXPECT_EQ(Find("62701", "1234"), 0);
}

// The offsets below follow the layout: a header of 9 bytes, then records of 69 bytes. In a record
// the ZIP+4 takes bytes 0 to 8, the code and its blank 9 to 12, the name starts at 13, and byte 68
// is the line feed.
TEST_F(GeolocDataTest, MissingOrInvalidDataAnswersTwo) {
  const std::string good = testkit::BuildGeolocFile(GeolocSampleSet());
  const std::string line = testkit::GeolocRecordLine(GeolocRecordOf("627011234", "X"));
  std::string controlled = good;
  // Byte 13 + 2 of the first record is the third character of its name.
  controlled[9 + 13 + 2] = '\t';
  std::string noBlank = good;
  noBlank[9 + 12] = 'Z';  // the code column's last character
  std::string nonDigitKey = good;
  // Byte 4 of the first record is the fifth digit of its ZIP Code.
  nonDigitKey[9 + 4] = 'A';
  std::string crlf = good;
  crlf[9 + 68] = '\r';
  testkit::GeolocDataSet unsorted = GeolocSampleSet();
  unsorted.sort = false;
  testkit::GeolocDataSet badDate = GeolocSampleSet();
  badDate.date = "2024-01-01";
  const struct {
    const char* name;
    // The good file has 9 + 4 * 69 = 285 bytes. The cases that cut or add bytes give 284, 286 and
    // 353, none of which is 9 plus a multiple of 69. The damaged columns keep the size right, so
    // they must be caught by reading the records.
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"header only, without its line end", "20240101"},
      {"header not a date", testkit::BuildGeolocFile(badDate)},
      {"a short last record", good.substr(0, good.size() - 1)},
      {"a record longer by one byte", good + "\n"},
      {"a control character in a column", controlled},
      {"a column without its blank", noBlank},
      {"a ZIP+4 with a letter", nonDigitKey},
      {"a carriage return for the line feed", crlf},
      {"records out of order", testkit::BuildGeolocFile(unsorted)},
      {"an extra record after a shorter one", good + line.substr(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenText(c.text), kGeolocMissingData);
    // A refused file must not leave its descriptor behind, and a lookup afterwards finds nothing,
    // even though the text may contain records for that ZIP+4.
    EXPECT_EQ(data_.fd, -1);
    EXPECT_EQ(Find("62701", "1234"), 0);
  }
}

TEST_F(GeolocDataTest, MissingFileOrAFolderInItsPlaceAnswersTwo) {
  EXPECT_EQ(geoloc_open_folder(data_, dir_.Join("nowhere").c_str()), kGeolocMissingData);
  // A folder named geoloc.dat can be opened for reading like a file on Linux, so a successful open
  // alone does not prove that there is data.
  dir_.MakeDir("folder/geoloc.dat");
  EXPECT_EQ(geoloc_open_folder(data_, dir_.Join("folder").c_str()), kGeolocMissingData);
  EXPECT_EQ(geoloc_open_descriptor(data_, -1), kGeolocMissingData);
}

TEST_F(GeolocDataTest, AFolderWithSurroundingBlanksAndATrailingSeparatorOpens) {
  dir_.WriteFile("geo/geoloc.dat", testkit::BuildGeolocFile(GeolocSampleSet()));
  // The blank after the separator has to go first; only then is the slash the last character of
  // the path.
  const std::string folder = "  " + dir_.Join("geo") + "/ ";
  EXPECT_EQ(geoloc_open_folder(data_, folder.c_str()), kGeolocOpened);
}

// The module as libZemmitt.so loads it.
class GeolocModuleTest : public ::testing::Test {
 protected:
  // The functions are found by their plain names, which needs C linkage in the module. A failed
  // assertion here skips the test body, but TearDown still runs and therefore checks its pointers.
  void SetUp() override {
    module_ = ::dlopen(OSTREL_LIB_GEOLOC, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr);
    open_ = reinterpret_cast<int (*)(const char*, std::int32_t*)>(::dlsym(module_, "geoopen"));
    lookup_ = reinterpret_cast<int (*)(const char*, char*)>(::dlsym(module_, "geolookup"));
    codes_ = reinterpret_cast<int (*)(char*)>(::dlsym(module_, "geogetcodes"));
    close_ = reinterpret_cast<int (*)()>(::dlsym(module_, "geoclose"));
    ASSERT_TRUE(open_ != nullptr && lookup_ != nullptr && codes_ != nullptr && close_ != nullptr);
  }
  void TearDown() override {
    // Closing comes before dlclose because close_ points into the module's code.
    if (close_ != nullptr) close_();
    if (module_ != nullptr) ::dlclose(module_);
  }
  // The blocks cross the interface as plain character pointers, so both sides must agree on their
  // layout. Starting from a zeroed result means that a status or count seen by the test was
  // written by the module.
  GEOLOC_RESULT Lookup(const char* zip, const char* addon) {
    GEOLOC_REQUEST request{};
    std::strcpy(request.zipc, zip);
    std::strcpy(request.addon, addon);
    GEOLOC_RESULT result{};
    lookup_(reinterpret_cast<const char*>(&request), reinterpret_cast<char*>(&result));
    return result;
  }

  testkit::TempDir dir_;
  void* module_ = nullptr;
  int (*open_)(const char*, std::int32_t*) = nullptr;
  int (*lookup_)(const char*, char*) = nullptr;
  int (*codes_)(char*) = nullptr;
  int (*close_)() = nullptr;
};

TEST_F(GeolocModuleTest, ExportsItsFourFunctionsOnly) {
  // The mangled name is that of geoloc_open_folder, which the module uses internally. dlsym also
  // searches a library's dependencies, so the check for z4open shows in addition that the module
  // does not pull in the main library.
  EXPECT_EQ(::dlsym(module_, "_ZN7zemmitt6geoloc18geoloc_open_folderERNS0_10GeolocDataEPKc"), nullptr);
  EXPECT_EQ(::dlsym(module_, "z4open"), nullptr);
}

TEST_F(GeolocModuleTest, OpensLooksUpReportsItsCodesAndCloses) {
  dir_.WriteFile("geo/geoloc.dat", testkit::BuildGeolocFile(GeolocSampleSet()));
  // The start value of -1 cannot be a count, so reading 4 proves that geoopen stored the number of
  // records.
  std::int32_t records = -1;
  ASSERT_EQ(open_(dir_.Join("geo").c_str(), &records), 0);
  EXPECT_EQ(records, 4);
  GEOLOC_RESULT found = Lookup("62701", "1234");
  EXPECT_EQ(found.status, 'Y');
  ASSERT_EQ(found.count, 2);
  EXPECT_STREQ(found.entries[1].name, "SECOND");
  GEOLOC_RESULT none = Lookup("62701", "");
  EXPECT_EQ(none.status, 'N');
  EXPECT_EQ(none.count, 0);

  GEOLOC_INFO info;
  // With 'x' everywhere, the terminators found below must have been written by the module.
  std::memset(&info, 'x', sizeof info);
  EXPECT_EQ(codes_(info.codes), 0);
  EXPECT_STREQ(info.codes, "VERSION=1.0.0");
  // The codes are strings laid end to end, closed by an empty one. "VERSION=1.0.0" has 13
  // characters, so the second string starts at offset 14.
  const char* second = info.codes + std::strlen(info.codes) + 1;
  EXPECT_STREQ(second, "DATE=20240101");
  EXPECT_EQ(second[std::strlen(second) + 1], '\0');

  EXPECT_EQ(close_(), 0);
  // Calls after geoclose are allowed: a lookup answers 'N', and the codes keep their DATE entry
  // with an empty value.
  EXPECT_EQ(Lookup("62701", "1234").status, 'N');
  codes_(info.codes);
  EXPECT_STREQ(info.codes + std::strlen(info.codes) + 1, "DATE=");
}

// The first open succeeds, so the failing one has earlier data to discard. It must not fall back
// to that data, and it sets the record count to 0. The pointer for the count may be null.
TEST_F(GeolocModuleTest, MissingDataAnswersTwoAndLeavesNothingOpen) {
  dir_.WriteFile("geo/geoloc.dat", testkit::BuildGeolocFile(GeolocSampleSet()));
  ASSERT_EQ(open_(dir_.Join("geo").c_str(), nullptr), 0);
  std::int32_t records = -1;
  EXPECT_EQ(open_(dir_.Join("elsewhere").c_str(), &records), 2);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(Lookup("62701", "1234").status, 'N');
  EXPECT_EQ(open_(nullptr, nullptr), 2);
}

}  // namespace
}  // namespace zemmitt::geoloc
