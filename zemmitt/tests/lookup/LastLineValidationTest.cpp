// The last-line validation on written ZIP5 and City-State data: the name
// codes of a ZIP Code, the city search, the check of modes '1' and '6' with
// its finance and ZIP lists, the urbanization keys and the names of a
// matched candidate (mode '3').
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/city_state_file.h"
#include "data/keys.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/last_line_validation.h"
#include "rules/standardize_rules.h"
#include "scan/similarity_score.h"
#include "support/config.h"
#include "support/strutil.h"
#include "testing/ams_city.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using testkit::AmsCityRecord;
using testkit::AmsZip5Entry;
using testkit::AmsZip5Record;

AmsZip5Entry Name(const std::string& name, const std::string& state, const std::string& key, bool mailing = true) {
  AmsZip5Entry e;
  e.name = name;
  e.state = state;
  e.lastLineKey = key;
  e.mailingName = mailing;
  return e;
}

AmsZip5Record Zip(std::uint32_t zip, std::uint32_t finance, int zipClass, std::vector<AmsZip5Entry> entries) {
  AmsZip5Record z;
  z.zip = zip;
  z.finance = finance;
  z.zipClass = zipClass;
  z.entries = std::move(entries);
  return z;
}

// The key comes from the engine's own name_key, so a city is filed under the key that a search for
// its name computes.
std::vector<std::uint8_t> SoundCode(const std::string& name) {
  std::uint8_t key[NAME_KEY_SIZE] = {};
  name_key(name.c_str(), key);
  return {key, key + NAME_KEY_SIZE};
}

AmsCityRecord City(const std::string& state, const std::string& name, const std::string& key,
                   std::vector<std::uint32_t> zips, std::vector<std::uint32_t> finances, int classCode = 0) {
  AmsCityRecord c;
  c.state = state;
  c.soundCode = SoundCode(name);
  c.name = name;
  c.cityKey = key;
  c.zips = std::move(zips);
  c.finances = std::move(finances);
  c.classCode = classCode;
  return c;
}

// The ZIP Codes are ascending, and each record serves particular tests. The order of the entries
// in 62701 matters too: the tests expect LELAND GROVE at index 3 and CHAMPAIGN at index 4, so a
// new name belongs at the end.
std::vector<AmsZip5Record> TestZips() {
  AmsZip5Entry springfield = Name("SPRINGFIELD", "IL", "C00001");
  springfield.refIndex = 0x81;  // its abbreviation is entry 1
  springfield.autoZone = 3;     // 'A'
  AmsZip5Entry capitol = Name("CAPITOL HEIGHTS", "IL", "C00001", false);
  capitol.lastLineIndex = 0;  // not a mailing name: SPRINGFIELD instead
  AmsZip5Entry grove = Name("LELAND GROVE", "IL", "C00003");
  // LELAND GROVE is listed under 62701 but its own range is 62704, the same ZIP Code its city
  // record has. This gives a city whose single ZIP Code differs from the one in the input.
  grove.zipLow = 62704;
  grove.zipHigh = 62704;
  grove.autoZone = 1;  // 'C'
  AmsZip5Record z62701 = Zip(62701, 171234, 0,
                             {springfield, Name("SPFLD", "IL", "C00001", false), capitol, grove,
                              Name("CHAMPAIGN", "IL", "C00004"), Name("WESTMINSTER GARDEN PARK", "IL", "C00005")});
  z62701.yes = true;
  z62701.extraCode = 0x5A;
  AmsZip5Record z00926 =
      Zip(926, 140000, 0,
          {Name("SAN JUAN", "PR", "P00001"), testkit::AmsUrbanizationEntry("VILLA CAROLINA", "U00001"),
           testkit::AmsUrbanizationEntry("VILLA NEVAREZ", "U00002")});
  // A damaged record: links and preferred indexes past its two entries.
  AmsZip5Entry broken = Name("SPRINGFIELD", "IL", "C00001");
  broken.refIndex = 0x05;
  AmsZip5Entry oldTown = Name("OLD TOWN", "IL", "C00001", false);
  oldTown.refIndex = 0x9F;
  oldTown.lastLineIndex = 0x70;
  // 62703 has a finance number that SPRINGFIELD lacks, while 62705 shares 171234 but is not in the
  // city's ZIP list. 62798 and 62799 are both class 3, the first with no finance number and the
  // second with one.
  return {z00926,
          z62701,
          Zip(62702, 171235, 1, {Name("SPRINGFIELD", "IL", "C00001")}),
          Zip(62703, 171299, 0, {Name("SPRINGFIELD", "IL", "C00001")}),
          Zip(62705, 171234, 0, {Name("SPRINGFIELD", "IL", "C00001")}),
          Zip(62709, 171234, 0, {broken, oldTown}),
          Zip(62798, 0, 3, {Name("STATE CAPITOL", "IL", "C00098")}),
          Zip(62799, 179999, 3, {Name("ILLINOIS STATE CAPITOL", "IL", "C00099")}),
          Zip(96201, 180000, 2, {Name("APO", "AE", "M00001")})};
}

// CHAMPAIGN and VILLA CAROLINA are left out, so they exist only in the ZIP5 data. VILLA NEVAREZ
// has the key U90002 here and U00002 there, which shows which file a key was taken from.
std::vector<AmsCityRecord> TestCities() {
  // Twenty finance numbers and, below, six hundred ZIP Codes fill the lists of the match context
  // to the end, so that an appended entry finds no room.
  std::vector<std::uint32_t> twenty;
  for (std::uint32_t i = 0; i < 20; ++i) twenty.push_back(190000 + i);
  std::vector<std::uint32_t> sixHundred;
  for (std::uint32_t i = 0; i < 600; ++i) sixHundred.push_back(70000 + i);
  std::vector<AmsCityRecord> cities = {
      City("IL", "SPRINGFIELD", "C00001", {62701, 62702}, {171234, 171235}),
      City("IL", "STATE CAPITOL", "C00098", {62798}, {}),
      City("IL", "DECATUR", "C00002", {62521}, {172000}),
      City("IL", "LELAND GROVE", "C00003", {62704}, {171234}),
      City("MO", "SAINT LOUIS", "C00010", {63101, 63102}, {250000}),
      City("IL", "FULL FINANCE", "C00020", {62701}, twenty),
      City("IL", "FULL ZIPS", "C00021", sixHundred, {171234}),
      City("IL", "FORT SHERIDAN", "C00030", {60037}, {173000}, 2),
      testkit::AmsUrbanizationRecord("VILLA NEVAREZ", SoundCode("VILLA NEVAREZ"), "U90002"),
  };
  // The cities span several states, so they are sorted by the full record key and not by the sound
  // code alone.
  std::sort(cities.begin(), cities.end(), [](const AmsCityRecord& a, const AmsCityRecord& b) {
    return testkit::AmsCityKey(a) < testkit::AmsCityKey(b);
  });
  return cities;
}

// An empty string means that the part was not given. Null is not allowed, since Input reads the
// first character of each.
struct LastLineInput {
  const char* zip;
  const char* city;
  const char* state;
};

// The search functions called directly by the tests take no record arguments; they work on the
// blocks last handed to last_line_step. The fixture owns those blocks for the whole test, and what
// one call leaves in them is seen by the next.
class LastLineValidationTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // The folders must be configured before the two files are opened. Bind comes last, so that a
  // test may call a search function without running a check first.
  void SetUp() override {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.zips = TestZips();
    set.cities = TestCities();
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "data", set)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(city_state_file_op('O', nullptr, nullptr), 0);
    Bind(0);
  }
  void TearDown() override {
    city_state_file_op('C', nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
  }
  // Makes the records current (through a step of an unknown mode).
  void Bind(char mode) {
    // SetUp passes 0, which selects no check. The urbanization test passes '1', and there the
    // whole check runs before the records are used.
    parsed_->mode = mode;
    last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get());
  }
  // A parsed last line as the standardization leaves it.
  void Input(const LastLineInput& in) {
    PARSED_ADDR& p = *parsed_;
    // This clears the mode, the alternatives, the urbanization and the exact letter along with the
    // rest, so a test must set those after Input. The match context and the candidate are not
    // cleared.
    std::memset(&p, 0, sizeof p);
    // -1 stands for no add-on, which the zero fill would not give.
    p.addon = -1;
    bounded_copy(p.zip, in.zip, sizeof p.zip);
    bounded_copy(p.city, in.city, sizeof p.city);
    // city is the standardized name and cityname the name as entered. They start equal here; a
    // test that needs them to differ changes city afterwards.
    bounded_copy(p.cityname, in.city, sizeof p.cityname);
    bounded_copy(p.state, in.state, sizeof p.state);
    bounded_copy(p.statename, in.state, sizeof p.statename);
    if (in.zip[0] != '\0') p.have |= HAVE_ZIP;
    if (in.city[0] != '\0') p.have |= HAVE_CITY;
    if (in.state[0] != '\0') p.have |= HAVE_STATE;
  }
  // The mode is set after Input, which would otherwise zero it.
  int Check(const LastLineInput& in) {
    Input(in);
    parsed_->mode = '1';
    return last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get());
  }
  std::string Finances() const {
    std::string text;
    // The second bound keeps the read inside the array if the count should ever exceed it.
    for (int i = 0; i < ctx_->nfinance && i < FINANCE_LIST_MAX; ++i) {
      char digits[8] = {};
      // Each finance number is three packed bytes, two digits to a byte: 17 12 34 becomes
      // "171234". The zeroed buffer supplies the terminator.
      unpack_bcd(ctx_->finlist[i], 3, digits, 6);
      text += std::string(i ? "," : "") + digits;
    }
    return text;
  }
  std::string Zips() const {
    std::string text;
    for (int i = 0; i < ctx_->zipcount && i < ZIP_LIST_MAX; ++i) text += std::string(i ? "," : "") + ctx_->ziplist[i];
    return text;
  }

  testkit::TempDir dir_;
  std::unique_ptr<PARSED_ADDR> parsed_ = std::make_unique<PARSED_ADDR>();
  std::unique_ptr<MATCH_CTX> ctx_ = std::make_unique<MATCH_CTX>();
  std::unique_ptr<CANDIDATE_REC> candidate_ = std::make_unique<CANDIDATE_REC>();
  std::unique_ptr<CITY_ZIP_REC> zip_ = std::make_unique<CITY_ZIP_REC>();
  std::unique_ptr<CITY_NAME_REC> city_ = std::make_unique<CITY_NAME_REC>();
  std::unique_ptr<ENGINE_REQ> request_ = std::make_unique<ENGINE_REQ>();
};

TEST_F(LastLineValidationTest, ZipCodeNamesGiveTheirCodes) {
  // These two assertions pin the scores on either side of the similarity limit. If the scoring
  // changes, they fail first and show that the table below no longer tests the limit.
  ASSERT_EQ(similarity_score("CHAMPAGNE", "CHAMPAIGN"), 67);
  ASSERT_EQ(similarity_score("WESTMINSTER GARXXXXXXXX", "WESTMINSTER GARDEN PARK"), 66);
  struct Case {
    const char* zip;
    const char* state;
    const char* city;
    int code;
    int index;
    int score;
  };
  // The score is the name's similarity plus 100 when the state agrees: SPRINGFELD is 87 + 100 =
  // 187. Code 2 is an exact name in its state, 4 a similar name in its state, 8 only one of the
  // two, and 16 neither. With no similar name the index is 0.
  const Case cases[] = {
      {"62701", "IL", "SPRINGFIELD", 2, 0, 200},
      {"62701", "IL", "SPRINGFELD", 4, 0, 187},
      {"62701", "MO", "SPRINGFIELD", 8, 0, 100},  // similar name in another state
      {"62701", "IL", "CHICAGO", 8, 0, 100},      // the state alone
      {"62701", "MO", "CHICAGO", 16, 0, 0},
      {"62701", "MO", "CHAMPAGNE", 8, 4, 67},                // 67 is similar
      {"62701", "MO", "WESTMINSTER GARXXXXXXXX", 16, 0, 0},  // 66 is not
      {"62701", "IL", "LELAND GROVE", 2, 3, 200},
      {"00926", "PR", "VILLA CAROLINA", 8, 0, 100},  // urbanizations are not searched
  };
  for (const Case& c : cases) {
    // A value that no case expects shows that both outputs were written.
    int index = -7;
    int score = -7;
    EXPECT_EQ(match_zip_city_names(c.zip, c.state, c.city, false, &index, &score), c.code) << c.city;
    EXPECT_EQ(index, c.index) << c.city;
    EXPECT_EQ(score, c.score) << c.city;
  }
}

TEST_F(LastLineValidationTest, ZipCodeNotOnFileOrNoNameToScore) {
  int index = -7;
  int score = -7;
  EXPECT_EQ(match_zip_city_names("62799", "IL", "SPRINGFIELD", false, &index, &score), 8);
  EXPECT_EQ(match_zip_city_names("12345", "IL", "SPRINGFIELD", false, &index, &score), 0);
  // The earlier calls may have written the outputs, so they are reset before the two calls that
  // must leave them alone.
  index = score = -7;
  EXPECT_EQ(match_zip_city_names("62701", "", "SPRINGFIELD", false, &index, &score), 1);
  EXPECT_EQ(match_zip_city_names("62701", "IL", "", false, &index, &score), 1);
  EXPECT_EQ(index, -7);
  EXPECT_EQ(score, -7);
  EXPECT_STREQ(zip_->zip_code, "62701");  // the record stays loaded
}

// With the flag set only urbanization entries are searched, so SAN JUAN is not found although
// 00926 lists it. The index still counts all entries of the record, which makes VILLA NEVAREZ
// number 2. The score stays 93 with no 100 for the state, and the code is therefore 8.
TEST_F(LastLineValidationTest, UrbanizationNamesComeBackWithoutStateBonus) {
  int index = 0;
  int score = 0;
  EXPECT_EQ(match_zip_city_names("00926", URBANIZATION_STATE, "VILLA NEVARES", true, &index, &score), 8);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(score, 93);
  EXPECT_EQ(match_zip_city_names("00926", URBANIZATION_STATE, "SAN JUAN", true, &index, &score), 16);
}

TEST_F(LastLineValidationTest, CitySearchKeepsTheBestSimilarRecord) {
  EXPECT_EQ(best_city_state_record("IL", "SPRINGFIELD", 2), 100);
  EXPECT_STREQ(city_->city_key, "C00001");
  EXPECT_EQ(best_city_state_record("IL", "SPRINGFEILD", 2), 82);
  EXPECT_STREQ(city_->city_name, "SPRINGFIELD");
  // The marker shows that a failed search leaves the current city record untouched. KELAND GROVE
  // is one letter from LELAND GROVE, but the search looks only at records under the key of the
  // name it is given.
  std::strcpy(city_->city_key, "KEPT");
  EXPECT_EQ(best_city_state_record("IL", "KELAND GROVE", 2), 0);  // another key: nothing found
  EXPECT_EQ(best_city_state_record("MO", "SPRINGFIELD", 2), 0);
  EXPECT_STREQ(city_->city_key, "KEPT");
  // The class digit becomes one control bit; digits outside 1 to 3 give none. The same bits turn
  // up in ctlflags in later tests.
  EXPECT_EQ(zip_class_flags('1'), 0x20);
  EXPECT_EQ(zip_class_flags('2'), 0x80);
  EXPECT_EQ(zip_class_flags('3'), 0x40);
  EXPECT_EQ(zip_class_flags('0'), 0);
  EXPECT_EQ(zip_class_flags('4'), 0);
}

// Both the ZIP Code and the city are found, and the city's lists replace the ZIP Code's. The given
// ZIP Code is already in the list, so nothing is appended and the range runs from 62701 to 62702.
TEST_F(LastLineValidationTest, ExactLastLineTakesZipThenCity) {
  ASSERT_EQ(Check({"62701", "SPRINGFIELD", "IL"}), 51);
  EXPECT_EQ(ctx_->retcc, 51);
  EXPECT_EQ(parsed_->exactll, 'Y');
  EXPECT_EQ(request_->llexact, 'Y');
  EXPECT_EQ(ctx_->ctlflags, 0x02);  // the city record's class bits, then 0x02
  EXPECT_EQ(Finances(), "171234,171235");
  EXPECT_EQ(Zips(), "62701,62702");
  EXPECT_EQ(ctx_->llmatch, 0x02);
  EXPECT_STREQ(ctx_->citykey, "C00001");
  EXPECT_STREQ(parsed_->citykey, "C00001");
  EXPECT_STREQ(ctx_->lowzip, "62701");
  EXPECT_STREQ(ctx_->highzip, "62702");
  EXPECT_STREQ(ctx_->zip, "62701");  // from the ZIP Code: the city has several
  EXPECT_EQ(ctx_->zipbyte, 0x5A);
  EXPECT_EQ(ctx_->autozone, 'A');
  EXPECT_EQ(ctx_->zipscope, 'E');
  // The finance number is kept packed, so the first byte of 171234 is 0x17.
  EXPECT_EQ(parsed_->finance[0], 0x17);
}

// The letter changes only at the ends of the scale: 200 gives Y, 187 gives N, and 191 (91 + 100)
// lies between and leaves the letter as it was. Code 1 has no score and leaves it too.
TEST_F(LastLineValidationTest, ExactLetterFollowsTheScore) {
  struct Case {
    LastLineInput in;
    char exact;
  };
  const Case cases[] = {
      {{"62701", "SPRINGFIELD", "IL"}, 'Y'},  // 200
      {{"62701", "SPRINGFIELX", "IL"}, '?'},  // 191: unchanged
      {{"62701", "SPRINGFELD", "IL"}, 'N'},   // 187
      {{"62701", "", "IL"}, '?'},             // code 1
      {{"12345", "SPRINGFIELD", "IL"}, 'N'},  // not on file: score 0
  };
  for (const Case& c : cases) {
    Input(c.in);
    // The marker has to be set after Input, which clears the field.
    parsed_->exactll = '?';
    parsed_->mode = '6';
    last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get());
    EXPECT_EQ(parsed_->exactll, c.exact) << c.in.city;
    EXPECT_EQ(request_->llexact, c.exact) << c.in.city;
  }
}

TEST_F(LastLineValidationTest, ZipAloneValidatesWithItsClass) {
  ctx_->autozone = '?';
  ASSERT_EQ(Check({"62702", "", ""}), 51);
  // 0x21 is the class bit 0x20 of class 1 plus 0x01 for a ZIP Code on file. No city was given, so
  // 0x02 is absent.
  EXPECT_EQ(ctx_->ctlflags, 0x21);  // PO Box class, on file
  EXPECT_EQ(Finances(), "171235");
  EXPECT_STREQ(ctx_->zip, "62702");
  EXPECT_STREQ(ctx_->lowzip, "62702");
  EXPECT_EQ(ctx_->autozone, 'D');  // name entry 0
  EXPECT_STREQ(ctx_->citykey, "");

  ASSERT_EQ(Check({"62701", "LELAND GROVE", "MO"}), 51);  // similar name, other state: no city found
  EXPECT_EQ(ctx_->ctlflags, 0x01);
  EXPECT_STREQ(ctx_->citykey, "");
  ASSERT_EQ(Check({"62701", "LELAND GROVE", ""}), 51);  // code 1: no key, the name entry 0's zone
  EXPECT_EQ(ctx_->autozone, 'A');
}

TEST_F(LastLineValidationTest, ZipNameGivesItsKeyAndRange) {
  ASSERT_EQ(Check({"62701", "LELAND GROVE", "IL"}), 51);
  EXPECT_EQ(ctx_->autozone, 'C');
  EXPECT_STREQ(ctx_->citykey, "C00003");  // from the city record, which has the same key
  EXPECT_EQ(Zips(), "62704,62701");       // the one-ZIP city, then the given ZIP Code
  // 0x02 says that the ZIP Code's finance number is among the city's, and 0x01 that the ZIP Code
  // is not in the city's list. Here 171234 is shared and 62701 is not listed, so both are set.
  EXPECT_EQ(ctx_->llmatch, 0x03);
  // A city with a single ZIP Code puts its own ZIP Code here, even over the one given.
  EXPECT_STREQ(ctx_->zip, "62704");
}

// 62799 matches SPRINGFIELD by state only, which is not enough for a unique ZIP Code. The ZIP Code
// and its have bit are cleared and the result rests on the city alone, without the bits 0x40 and
// 0x01.
TEST_F(LastLineValidationTest, UniqueZipThatNamesAnotherPlaceIsDropped) {
  ASSERT_EQ(Check({"62799", "SPRINGFIELD", "IL"}), 51);
  EXPECT_STREQ(parsed_->zip, "");
  EXPECT_EQ(parsed_->have & HAVE_ZIP, 0);
  EXPECT_EQ(ctx_->ctlflags, 0x02);
  EXPECT_EQ(Finances(), "171234,171235");
  EXPECT_EQ(ctx_->llmatch, 0x03);  // no ZIP Code now: the city's finance numbers count
  // With its own name the unique ZIP Code stays.
  ASSERT_EQ(Check({"62799", "ILLINOIS STATE CAPITOL", "IL"}), 51);
  // 0x41 is the class bit 0x40 plus 0x01. That name has no city record, so 0x02 stays clear.
  EXPECT_EQ(ctx_->ctlflags, 0x41);
  EXPECT_STREQ(parsed_->zip, "62799");
}

// The scope is E as soon as a finance number is listed. With none it depends on the add-on: N when
// there is one, Y when there is not.
TEST_F(LastLineValidationTest, UniqueZipWithAddonScopesToTheZip) {
  Input({"62799", "", ""});
  parsed_->addon = 25;
  parsed_->mode = '1';
  ASSERT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get()), 51);
  EXPECT_EQ(ctx_->zipscope, 'E');  // its finance number is listed
  EXPECT_EQ(ctx_->nfinance, 1);
  // A unique ZIP Code without finance numbers keeps its class through the
  // city search; with an add-on the scope is the ZIP Code.
  Input({"62798", "STATE CAPITOL", "IL"});
  parsed_->addon = 25;
  parsed_->mode = '1';
  ASSERT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get()), 51);
  // 0x43 is 0x40 for the class, 0x01 for the ZIP Code and 0x02 for the city, all kept together
  // here.
  EXPECT_EQ(ctx_->ctlflags, 0x43);
  EXPECT_EQ(ctx_->nfinance, 0);
  EXPECT_EQ(ctx_->zipscope, 'N');
  // This run reuses the parsed block instead of calling Input. The add-on is removed and the ZIP
  // Code with its bit is written again, while the mode is not set anew.
  parsed_->addon = -1;
  parsed_->have |= HAVE_ZIP;
  std::strcpy(parsed_->zip, "62798");
  ASSERT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get()), 51);
  EXPECT_EQ(ctx_->zipscope, 'Y');
}

// 11 is a ZIP Code not on file with a city that is not found, 12 a city without a state, and 13 a
// city and state that have no record.
TEST_F(LastLineValidationTest, ErrorResultsWhenNothingValidates) {
  EXPECT_EQ(Check({"12345", "NOWHERE", "IL"}), 11);
  EXPECT_EQ(ctx_->nfinance, 0);
  EXPECT_EQ(ctx_->zipscope, 'Y');
  EXPECT_EQ(Check({"", "SPRINGFIELD", ""}), 12);
  EXPECT_EQ(Check({"", "NOWHERE", "IL"}), 13);
  EXPECT_EQ(ctx_->retcc, 13);
  EXPECT_EQ(Check({"", "FORT SHERIDAN", "IL"}), 51);  // military class, found
  // 0x82 is the class bit 0x80 from the city record plus 0x02 for the city found.
  EXPECT_EQ(ctx_->ctlflags, 0x82);
}

TEST_F(LastLineValidationTest, SingleZipCityGivesItsZip) {
  ASSERT_EQ(Check({"", "DECATUR", "IL"}), 51);
  EXPECT_STREQ(ctx_->zip, "62521");
  EXPECT_EQ(Zips(), "62521");
  EXPECT_EQ(ctx_->zipcount, 1);
  EXPECT_EQ(parsed_->finance[0], 0x17);
  EXPECT_EQ(parsed_->finance[1], 0x20);
  // Without an input ZIP Code both bits are set.
  EXPECT_EQ(ctx_->llmatch, 0x03);
}

TEST_F(LastLineValidationTest, ForeignZipIsAppendedToTheCityLists) {
  // A stale value that the check must replace: the expected 0x01 would not come out if the old bit
  // 0x02 survived.
  ctx_->llmatch = 0x02;
  ASSERT_EQ(Check({"62703", "SPRINGFIELD", "IL"}), 51);
  // 62703 brings a finance number and a ZIP Code the city lacks, so each list grows by one. 62705
  // shares the finance number and adds only its ZIP Code, and 62702 adds nothing.
  EXPECT_EQ(Finances(), "171234,171235,171299");
  EXPECT_EQ(Zips(), "62701,62702,62703");
  EXPECT_EQ(ctx_->llmatch, 0x01);
  // Same finance number, ZIP Code not the city's.
  ASSERT_EQ(Check({"62705", "SPRINGFIELD", "IL"}), 51);
  EXPECT_EQ(ctx_->llmatch, 0x03);
  EXPECT_EQ(Finances(), "171234,171235");
  EXPECT_EQ(Zips(), "62701,62702,62705");
  // Both the city's.
  ASSERT_EQ(Check({"62702", "SPRINGFIELD", "IL"}), 51);
  EXPECT_EQ(ctx_->llmatch, 0x02);
  EXPECT_EQ(Zips(), "62701,62702");
}

// The finance number 171299 of 62703 is not among 190000 to 190019, yet the list stays at twenty.
// Likewise 62701 is not among 70000 to 70599, and the last entry remains 70599. The llmatch bits
// still report the mismatch although the entry could not be added.
TEST_F(LastLineValidationTest, FullListsTakeNoMoreEntries) {
  ASSERT_EQ(Check({"62703", "FULL FINANCE", "IL"}), 51);
  EXPECT_EQ(ctx_->nfinance, 20);
  EXPECT_EQ(Finances().substr(0, 6), "190000");
  EXPECT_EQ(ctx_->llmatch & 0x02, 0);
  ASSERT_EQ(Check({"62701", "FULL ZIPS", "IL"}), 51);
  EXPECT_EQ(ctx_->zipcount, 600);
  EXPECT_STREQ(ctx_->ziplist[599], "70599");
  EXPECT_EQ(ctx_->llmatch & 0x01, 0x01);
}

TEST_F(LastLineValidationTest, AlternativeCityNameWins) {
  Input({"", "ST LOUIS", "MO"});
  // The alternatives are set after Input, which clears their count. The first has no city record,
  // so the search goes on to the second, and that name then replaces the parsed city.
  parsed_->altcount = 2;
  std::strcpy(parsed_->altcity[0], "STE LOUIS");
  std::strcpy(parsed_->altcity[1], "SAINT LOUIS");
  parsed_->mode = '1';
  ASSERT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get()), 51);
  EXPECT_STREQ(parsed_->city, "SAINT LOUIS");
  EXPECT_STREQ(ctx_->citykey, "C00010");
  EXPECT_STREQ(ctx_->lowzip, "63101");
}

// The city search finds nothing under KELAND GROVE's own key. The similar name LELAND GROVE of the
// ZIP Code is then looked up instead and gives the record C00003, while the parsed city keeps the
// name that was entered.
TEST_F(LastLineValidationTest, ZipNameStandsInForAnUnfiledCityName) {
  ASSERT_EQ(Check({"62701", "KELAND GROVE", "IL"}), 51);
  EXPECT_STREQ(ctx_->citykey, "C00003");
  EXPECT_EQ(ctx_->ctlflags & 0x02, 0x02);
  EXPECT_STREQ(parsed_->city, "KELAND GROVE");
  // The standardized city scores lower than the input name: the city takes the input name.
  Input({"62701", "KELAND GROVE", "IL"});
  // Only the standardized name is changed; cityname still holds KELAND GROVE, which is closer to
  // LELAND GROVE and so is the one taken.
  std::strcpy(parsed_->city, "K GROVE");
  parsed_->mode = '1';
  ASSERT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get()), 51);
  EXPECT_STREQ(parsed_->city, "KELAND GROVE");
  EXPECT_STREQ(ctx_->vcity, "KELAND GROVE");
  EXPECT_STREQ(request_->vcity, "KELAND GROVE");
  // No similar name of the ZIP Code in the state: nothing found.
  EXPECT_EQ(Check({"62701", "KELAND GROVE", "MO"}), 51);
  EXPECT_EQ(ctx_->ctlflags & 0x02, 0);
}

// XAMPAIGN is similar to CHAMPAIGN of 62701, but looking that name up fails as well. The key then
// comes from the ZIP5 entry, the finance number is the ZIP Code's own, and the leftover city
// record must not count as a find.
TEST_F(LastLineValidationTest, ZipNameWithoutCityRecordIsNotFound) {
  std::strcpy(city_->city_key, "OLD");                // what an earlier search left
  ASSERT_EQ(Check({"62701", "XAMPAIGN", "IL"}), 51);  // CHAMPAIGN has no City-State record
  EXPECT_EQ(ctx_->ctlflags, 0x01);
  EXPECT_STREQ(ctx_->citykey, "C00004");  // the ZIP Code's name
  EXPECT_EQ(Finances(), "171234");
}

TEST_F(LastLineValidationTest, UrbanizationKeysFromZipThenCityState) {
  struct Case {
    const char* zip;
    const char* urb;
    const char* key;
    int result;
  };
  const Case cases[] = {
      {"00926", "VILLA CAROLINA", "U00001", 51},  // the ZIP Code's name (code 8)
      {"00926", "VILLA NEVAREZ", "U90002", 51},   // the City-State record overrides it
      {"", "VILLA NEVAREZ", "U90002", 51},        // no ZIP Code: the City-State file alone
      {"", "VILLA CAROLINA", "", 13},
      {"00926", "", "", 13},
  };
  for (const Case& c : cases) {
    Input({c.zip, "SAN JUAN", "PR"});
    std::strcpy(parsed_->urb, c.urb);
    // The old key must go even when no urbanization is found, as the two rows with an empty key
    // show.
    std::strcpy(ctx_->urbkey, "STALE");
    // This runs the full check, which makes the records current for the call below. Its result is
    // not looked at: the row without a ZIP Code only needs the parsed block and the City-State
    // file.
    Bind('1');
    EXPECT_EQ(find_urbanization_key(), c.result) << c.urb;
    EXPECT_STREQ(ctx_->urbkey, c.key) << c.urb;
  }
}

class CandidateLastLineTest : public LastLineValidationTest {
 protected:
  // Fills only the candidate's ZIP Code, last-line key and state. The urbanization is left alone,
  // so a test that needs one sets it before the call. The 31 is a marker: mode '3' answers 0 or 1
  // and must not disturb the stored result code.
  int Names(const LastLineInput& in, const char* zip, const char* key, const char* state = "IL") {
    Input(in);
    ADDR_DETAIL& d = candidate_->detail;
    std::strcpy(d.zip_code, zip);
    std::strcpy(d.last_line, key);
    std::strcpy(d.state_abbrev, state);
    ctx_->slots = candidate_.get();
    ctx_->retcc = 31;
    parsed_->mode = '3';
    return last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get());
  }
};

TEST_F(CandidateLastLineTest, ShowsTheMatchedNameAndItsAbbreviation) {
  ASSERT_EQ(Names({"62701", "SPRINGFIELD", "IL"}, "62701", "C00001"), 0);
  EXPECT_EQ(ctx_->retcc, 31);
  EXPECT_EQ(ctx_->ctlflags, 0x00);
  EXPECT_STREQ(ctx_->vcity, "SPRINGFIELD");
  EXPECT_STREQ(ctx_->vstate, "IL");
  EXPECT_STREQ(ctx_->zipcity, "SPRINGFIELD");
  // The matched entry links to entry 1 of the same record, which is SPFLD.
  EXPECT_STREQ(ctx_->abbrcity, "SPFLD");
  EXPECT_EQ(ctx_->autozone, 'A');
  EXPECT_EQ(request_->zipflag, 'Y');
}

// The flags are compared for equality on one shared context, so a bit left over from an earlier
// row would fail the next. CAPITOL HEIGHTS is exact but points to entry 0 as its mailing name,
// hence SPRINGFIELD with 0x08. The row without a city is named by the candidate's key C00003. Mode
// '3' sets the class bits but not 0x01 or 0x02.
TEST_F(CandidateLastLineTest, FlagsTellHowTheNameWasChosen) {
  struct Case {
    LastLineInput in;
    const char* zip;
    const char* key;
    const char* state;
    std::uint8_t flags;
    const char* vcity;
  };
  const Case cases[] = {
      {{"62701", "SPRINGFELD", "IL"}, "62701", "C00001", "IL", 0x04, "SPRINGFIELD"},       // similar only
      {{"62701", "CAPITOL HEIGHTS", "IL"}, "62701", "C00001", "IL", 0x08, "SPRINGFIELD"},  // not a mailing name
      {{"62701", "CHICAGO", "IL"}, "62701", "C00001", "IL", 0x10, "SPRINGFIELD"},          // no name matched
      {{"62701", "SPRINGFIELD", "MO"}, "62701", "C00001", "IL", 0x04, "SPRINGFIELD"},      // another state
      {{"62701", "", ""}, "62701", "C00003", "IL", 0x00, "LELAND GROVE"},                  // the candidate's own line
      {{"62702", "SPRINGFIELD", "IL"}, "62702", "C00001", "IL", 0x20, "SPRINGFIELD"},      // class bits
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Names(c.in, c.zip, c.key, c.state), 0) << c.in.city;
    EXPECT_EQ(ctx_->ctlflags, c.flags) << c.in.city;
    EXPECT_STREQ(ctx_->vcity, c.vcity) << c.in.city;
  }
}

TEST_F(CandidateLastLineTest, DifferingStateShowsTheCandidatesOwnName) {
  // The input names LELAND GROVE of 62701, but the candidate's line is
  // SPRINGFIELD and its state differs from the state given.
  ASSERT_EQ(Names({"62701", "LELAND GROVE", "MO"}, "62701", "C00001"), 0);
  EXPECT_EQ(ctx_->ctlflags, 0x04);
  EXPECT_STREQ(ctx_->vcity, "SPRINGFIELD");
  EXPECT_STREQ(ctx_->vstate, "IL");
}

// The candidate's key is compared with that of entry 0, not with that of the entry which matched.
// This is why LELAND GROVE, itself C00003, stays for a candidate on C00001.
TEST_F(CandidateLastLineTest, NameOfAnotherLastLineGivesWayToTheCandidates) {
  // LELAND GROVE (C00003) is named, the record is on SPRINGFIELD's line.
  ASSERT_EQ(Names({"62701", "LELAND GROVE", "IL"}, "62701", "C00001"), 0);
  EXPECT_STREQ(ctx_->vcity, "LELAND GROVE");  // entry 0's line is the candidate's: kept
  ASSERT_EQ(Names({"62701", "SPRINGFIELD", "IL"}, "62701", "C00003"), 0);
  EXPECT_STREQ(ctx_->vcity, "LELAND GROVE");  // entry 0 is of another line: the candidate's name
  EXPECT_EQ(ctx_->autozone, 'C');
  EXPECT_STREQ(ctx_->abbrcity, "");
}

// The name is taken from the ZIP Code's entries by key, so U00002 is found although the City-State
// file has another key for it. A blank key means no urbanization, and the name of the call before
// must be cleared.
TEST_F(CandidateLastLineTest, UrbanizationNameOfTheCandidate) {
  std::strcpy(candidate_->detail.urbanization, "U00002");
  ASSERT_EQ(Names({"00926", "SAN JUAN", "PR"}, "00926", "P00001", "PR"), 0);
  EXPECT_STREQ(ctx_->urbname, "VILLA NEVAREZ");
  EXPECT_STREQ(ctx_->vcity, "SAN JUAN");
  std::strcpy(candidate_->detail.urbanization, "      ");
  ASSERT_EQ(Names({"00926", "SAN JUAN", "PR"}, "00926", "P00001", "PR"), 0);
  EXPECT_STREQ(ctx_->urbname, "");
}

// 62709 has two entries, so a link to entry 5 or a preferred entry of 0x70 (112) would read
// outside the record. Such an index counts as no link: the abbreviation stays empty and the name
// comes from the candidate's key.
TEST_F(CandidateLastLineTest, IndexesPastTheEntriesAreNotFollowed) {
  ASSERT_EQ(Names({"62709", "SPRINGFIELD", "IL"}, "62709", "C00001"), 0);
  EXPECT_STREQ(ctx_->vcity, "SPRINGFIELD");
  EXPECT_STREQ(ctx_->abbrcity, "");
  ASSERT_EQ(Names({"62709", "OLD TOWN", "IL"}, "62709", "C00001"), 0);
  EXPECT_EQ(ctx_->ctlflags, 0x08);
  EXPECT_STREQ(ctx_->vcity, "SPRINGFIELD");  // no preferred entry: the candidate's line
}

// The candidate's ZIP Code is the one looked up, not the input's 62701, which is on file. The
// answer is 1 and the context keeps what it held.
TEST_F(CandidateLastLineTest, ZipNotOnFileChangesNothing) {
  std::strcpy(ctx_->vcity, "KEPT");
  ctx_->ctlflags = 0x55;
  EXPECT_EQ(Names({"62701", "SPRINGFIELD", "IL"}, "12345", "C00001"), 1);
  EXPECT_STREQ(ctx_->vcity, "KEPT");
  EXPECT_EQ(ctx_->ctlflags, 0x55);
}

TEST_F(LastLineValidationTest, OtherModesReturnTheResultCode) {
  // An arbitrary code that mode '4' must hand back as it is, without building any lists.
  ctx_->retcc = 22;
  Input({"62701", "SPRINGFIELD", "IL"});
  parsed_->mode = '4';
  EXPECT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), request_.get()), 22);
  EXPECT_EQ(ctx_->nfinance, 0);
  // Without a request block nothing is written into one.
  parsed_->mode = '1';
  EXPECT_EQ(last_line_step(parsed_.get(), ctx_.get(), candidate_.get(), zip_.get(), city_.get(), nullptr), 51);
}

}  // namespace
}  // namespace zemmitt
