// The city lookup z4getzip and the last-line inquiry z4lline over a written
// data set with its default-ZIP pair: lines that agree, non-mailing names
// replaced, default ZIP Codes of a city, cities of a ZIP Code, and the
// inputs that give no line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "testing/sample_data.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// The 32-bit key is split high byte first, so comparing two of these byte vectors element by
// element orders them as the numbers would be ordered. The sort in SetUp relies on that.
std::vector<std::uint8_t> LlineSoundCode(const std::string& name) {
  const std::uint32_t key = testkit::SampleNameKey(name);
  return {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
          static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
}

testkit::AmsCityRecord LlineCity(const std::string& name, std::vector<std::uint32_t> zips, std::uint32_t finance,
                                 const std::string& key) {
  testkit::AmsCityRecord city;
  city.state = "IL";
  city.soundCode = LlineSoundCode(name);
  city.name = name;
  city.cityKey = key;
  // The count has to be read before the next line moves the list away. Two ZIP Codes, as for
  // SPRINGFIELD, set the flag; one leaves it clear.
  city.zipList = zips.size() > 1;
  city.zips = std::move(zips);
  city.finances = {finance};
  return city;
}

// Every entry carries the same last-line key, CHICAGO and NEW SALEM included, so the key cannot
// tell the names apart here. Only the name and the mailing flag differ.
testkit::AmsZip5Entry LlineEntry(const std::string& name, bool mailing) {
  testkit::AmsZip5Entry e;
  e.name = name;
  e.mailingName = mailing;
  e.state = "IL";
  e.lastLineKey = "C00001";
  e.facility = mailing ? 'P' : 'N';
  return e;
}

testkit::AmsZip5Record LlineZip(std::uint32_t zip, std::uint32_t finance, std::vector<testkit::AmsZip5Entry> entries) {
  testkit::AmsZip5Record z;
  z.zip = zip;
  z.finance = finance;
  z.entries = std::move(entries);
  return z;
}

class LastLineInquiry : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Writes the data but does not open it. Each test calls Open itself, which lets one ask before
  // opening and another delete a file first.
  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    std::vector<testkit::AmsCityRecord> cities = {
        LlineCity("SPRINGFIELD", {62701, 62702}, 171234, "C00001"),
        LlineCity("NEW SALEM", {62659}, 171300, "C00002"),
        LlineCity("LELAND GROVE", {62701}, 171234, "C00003"),
        LlineCity("CHICAGO", {60601}, 170001, "C00004"),
    };
    // The sound code alone is enough as sort key because all four cities are in IL.
    std::sort(cities.begin(), cities.end(), [](const auto& a, const auto& b) { return a.soundCode < b.soundCode; });
    set.cities = cities;
    set.zips = {LlineZip(60601, 170001, {LlineEntry("CHICAGO", true)}),
                LlineZip(62659, 171300, {LlineEntry("NEW SALEM", true)}),
                LlineZip(62701, 171234, {LlineEntry("SPRINGFIELD", true), LlineEntry("LELAND GROVE", false)}),
                LlineZip(62702, 171234, {LlineEntry("SPRINGFIELD", true)})};
    // The pairs are in order of state, then city. SPRINGFIELD's default is 62702, not its lowest
    // ZIP Code 62701, so an answer taken from this data differs from one taken from the city
    // record. CHICAGO has no pair on purpose, and the WI pair makes the state count.
    set.defaultZips = std::vector<testkit::AmsDefaultZip>{
        {"IA", "DES MOINES", "50301", {}},
        {"IL", "NEW SALEM", "62659", {}},
        {"IL", "SPRINGFIELD", "62702", {}},
        {"WI", "SPRINGFIELD", "53176", {}},
    };
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
  }
  void TearDown() override { z4remove(); }
  int Open() {
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    return z4opencfg(&parm);
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

// The answer 2 means the library is closed. The same block is then passed again without refilling
// its input, so the refused call must leave input_cityst as it was. The range is the lowest and
// highest ZIP Code of the city; NEW SALEM has one, so both ends are 62659.
TEST_F(LastLineInquiry, CityRangeOfACityAndState) {
  GET_ZIPCODE_STRUCT block{};
  std::strcpy(block.input_cityst, "SPRINGFIELD IL");
  EXPECT_EQ(z4getzip(&block), 2);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(z4getzipSTD(&block), 0);
  EXPECT_STREQ(block.output_cityst, "SPRINGFIELD IL");
  EXPECT_STREQ(block.low_zipcode, "62701");
  EXPECT_STREQ(block.high_zipcode, "62702");
  EXPECT_STREQ(block.finance_num, "171234");
  std::strcpy(block.input_cityst, "NEW SALEM IL");
  ASSERT_EQ(z4getzip(&block), 0);
  EXPECT_STREQ(block.output_cityst, "NEW SALEM IL");
  EXPECT_STREQ(block.low_zipcode, "62659");
  EXPECT_STREQ(block.high_zipcode, "62659");
  EXPECT_STREQ(block.finance_num, "171300");
}

TEST_F(LastLineInquiry, CityRangeOfAnUnknownCityKeepsTheOutput) {
  ASSERT_EQ(Open(), 0);
  GET_ZIPCODE_STRUCT block{};
  std::strcpy(block.output_cityst, "KEPT");
  std::strcpy(block.low_zipcode, "11111");
  std::strcpy(block.finance_num, "999999");
  // The outputs are set once before the loop and not restored, so a write by one input would also
  // show up under the next. The inputs are an unknown city, a known city in the wrong state, and
  // an empty line.
  for (const char* input : {"NOWHERE IL", "SPRINGFIELD IA", ""}) {
    SCOPED_TRACE(input);
    std::strcpy(block.input_cityst, input);
    EXPECT_EQ(z4getzip(&block), 1);
    EXPECT_STREQ(block.output_cityst, "KEPT");
    EXPECT_STREQ(block.low_zipcode, "11111");
    EXPECT_STREQ(block.finance_num, "999999");
  }
  EXPECT_EQ(z4getzip(nullptr), 1);
}

// The last three strings are null in rows with another answer, so the loop must leave such a row
// before it compares them.
struct LlineCase {
  const char* city;
  const char* state;
  const char* zip;
  int answer;
  const char* line;   // when the answer is 0
  const char* dctya;  // when the answer is 0
  const char* zipc;   // when the answer is 0
};

// A city that belongs to the given ZIP Code keeps that ZIP Code. Otherwise the default pair of
// city and state decides, and only without a pair does the ZIP Code's own city stand in, provided
// the state fits. LELAND GROVE shows that the line and dctya can differ: the line takes the
// mailing name, while dctya keeps the name given.
TEST_F(LastLineInquiry, LinesFollowTheirCaseTable) {
  ASSERT_EQ(Open(), 0);
  const LlineCase cases[] = {
      {"SPRINGFIELD", "IL", "62701", 0, "SPRINGFIELD IL 62701", "SPRINGFIELD", "62701"},
      {"LELAND GROVE", "IL", "62701", 0, "SPRINGFIELD IL 62701", "LELAND GROVE", "62701"},  // not a mailing name
      {"SPRINGFIELD", "IL", "", 0, "SPRINGFIELD IL 62702", "SPRINGFIELD", "62702"},         // the default ZIP Code
      {"NEW SALEM", "IL", "", 0, "NEW SALEM IL 62659", "NEW SALEM", "62659"},               // two words kept
      {"SPRINGFIELD", "IL", "62659", 0, "SPRINGFIELD IL 62702", "SPRINGFIELD", "62702"},    // ZIP of another city
      {"CHICAGO", "IL", "62701", 0, "SPRINGFIELD IL 62701", "SPRINGFIELD", "62701"},        // no default: the ZIP's city
      {"", "", "62702", 0, "SPRINGFIELD IL 62702", "SPRINGFIELD", "62702"},                 // ZIP Code only
      {"", "IL", "62659", 0, "NEW SALEM IL 62659", "NEW SALEM", "62659"},
      {"CHICAGO", "IL", "", 1, nullptr, nullptr, nullptr},   // absent from the default-ZIP data
      {"", "IL", "", 1, nullptr, nullptr, nullptr},          // state only
      {"SPRINGFIELD", "", "", 1, nullptr, nullptr, nullptr},  // city only
      {"", "", "", 1, nullptr, nullptr, nullptr},
      {"", "", "62800", 1, nullptr, nullptr, nullptr},  // no city record of that ZIP Code
      {"", "", "62000", 1, nullptr, nullptr, nullptr},
      {"NOWHERE", "IA", "62702", 1, nullptr, nullptr, nullptr},  // neither city nor state fits
      {"SPRINGFIELD", "AE", "62701", 1, nullptr, nullptr, nullptr},
      {"", "AP", "62701", 1, nullptr, nullptr, nullptr},
  };
  for (const LlineCase& c : cases) {
    SCOPED_TRACE(std::string(c.city) + "|" + c.state + "|" + c.zip);
    // The call writes dctya and zipc back, so each row needs a block of its own.
    auto parm = std::make_unique<ZIP4_PARM>();
    std::strcpy(parm->dctya, c.city);
    std::strcpy(parm->dstaa, c.state);
    std::strcpy(parm->zipc, c.zip);
    char out[64];
    // The fill shows which bytes the call wrote; the terminator in the last byte keeps the later
    // string reads inside the buffer when nothing was written.
    std::memset(out, 'X', sizeof out);
    out[sizeof out - 1] = '\0';
    ASSERT_EQ(z4lline(parm.get(), out), c.answer);
    if (c.answer != 0) {
      EXPECT_EQ(std::string(out), std::string(sizeof out - 1, 'X'));
      continue;
    }
    EXPECT_STREQ(out, c.line);
    // Nothing may be written past the terminator. "SPRINGFIELD IL 62701" has 20 characters, so its
    // terminator is out[20] and out[21] must still be X.
    EXPECT_EQ(out[std::strlen(out) + 1], 'X');
    EXPECT_STREQ(parm->dctya, c.dctya);
    EXPECT_STREQ(parm->zipc, c.zipc);
  }
}

TEST_F(LastLineInquiry, UnterminatedFieldsAreCutAtTheirLastByte) {
  ASSERT_EQ(Open(), 0);
  auto parm = std::make_unique<ZIP4_PARM>();
  std::memset(parm->dctya, 'Q', sizeof parm->dctya);
  std::memset(parm->dlast, 'Q', sizeof parm->dlast);
  std::strcpy(parm->dstaa, "IL");
  // The copy puts a sixth digit where the terminator belongs. Cutting the field at its last byte
  // leaves 62701, which is on file.
  std::memcpy(parm->zipc, "627010", sizeof parm->zipc);
  char out[Z4_LLINE_MIN_SIZE];
  ASSERT_EQ(z4llineSTD(parm.get(), out), 0);  // the 28 Qs are no city of 62701: its city stands
  EXPECT_STREQ(out, "SPRINGFIELD IL 62701");
  EXPECT_EQ(parm->dlast[sizeof parm->dlast - 1], '\0');
}

// The block would give a line if the library were open, so the 1 comes from the closed state
// alone. Unlike z4getzip, which answers 2 when closed, this call has the same answer for closed
// and for no line.
TEST_F(LastLineInquiry, AnswersOneWhenClosedOrWithoutABlock) {
  auto parm = std::make_unique<ZIP4_PARM>();
  std::strcpy(parm->dctya, "SPRINGFIELD");
  std::strcpy(parm->dstaa, "IL");
  std::strcpy(parm->zipc, "62701");
  char out[Z4_LLINE_MIN_SIZE] = "KEPT";
  EXPECT_EQ(z4lline(parm.get(), out), 1);
  EXPECT_STREQ(out, "KEPT");
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(z4lline(nullptr, out), 1);
  EXPECT_STREQ(out, "KEPT");
}

TEST_F(LastLineInquiry, MissingDefaultZipFilesLeaveOnlyTheZipCodesWay) {
  // The file must go after SetUp has written it and before Open reads the data. Opening still
  // succeeds without it.
  std::filesystem::remove(dir_.Join("data/addr/dfltzip.dat"));
  ASSERT_EQ(Open(), 0);
  auto parm = std::make_unique<ZIP4_PARM>();
  std::strcpy(parm->dctya, "SPRINGFIELD");
  std::strcpy(parm->dstaa, "IL");
  char out[Z4_LLINE_MIN_SIZE];
  EXPECT_EQ(z4lline(parm.get(), out), 1);
  // With the pairs present this same input gives SPRINGFIELD IL 62702, as the case table shows.
  // Here the pair is gone and only the ZIP Code can decide.
  std::strcpy(parm->zipc, "62659");
  ASSERT_EQ(z4lline(parm.get(), out), 0);
  EXPECT_STREQ(out, "NEW SALEM IL 62659");  // the state fits the ZIP Code's city
}

}  // namespace
}  // namespace zemmitt
