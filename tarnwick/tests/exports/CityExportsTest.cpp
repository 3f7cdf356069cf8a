// z4ctyget, z4ctynxt and z4getzip over the written sample opened through
// z4opencfg, with a state of its own added to the directory: a ZIP Code of
// three cities, one whose entries lie in two states, ZIP Code 123 and ZIP
// Codes of each class. What the calls answer before an open, their key
// checks, the walk of a city list with its reservation, the city block's
// fields and the answer of a city-and-state line.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "exports/open_state.h"
#include "library_log.h"
#include "lookup/address_lookup_interface.h"
#include "never_opened_scope.h"
#include "opened_inquiry_library.h"
#include "testing/directory_writer.h"
#include "testing/standard_streams.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

using testkit::DirectoryCity;
using testkit::DirectoryDescription;
using testkit::DirectoryZip;

// The added state's ZIP Codes: the hundred block 9 holds none of the
// sample's, nor does ZIP Code 123.
constexpr std::int32_t kThreeCities = 901;
constexpr std::int32_t kTwoStates = 902;
constexpr std::int32_t kMilitary = 903;
constexpr std::int32_t kBoxesOnly = 904;
constexpr std::int32_t kNeither = 905;
constexpr std::int32_t kShortZip = 123;
constexpr std::uint32_t kAlphaFinance = 123;
constexpr std::uint8_t kCountyIndex = 7;
constexpr std::uint16_t kCountyCode = 42;

// The sample's cities get finance numbers from this one on, one a city, for
// the segment of their highest ZIP Code.
constexpr std::uint32_t kFirstSampleFinance = 500;

DirectoryCity AddedCity(const std::string& name, const std::string& key, std::vector<std::int32_t> zips) {
  const std::vector<std::uint8_t> packed = testkit::TarnwickPackedKey(key);
  DirectoryCity city{.name = name, .zips = std::move(zips)};
  std::copy_n(packed.begin(), 4, city.key.begin());
  city.flags = static_cast<std::uint8_t>(packed[4] >> 4);
  return city;
}

// What the edit added, for the expectations.
struct AddedDirectory {
  std::string stateAbbreviation;
  std::string otherState;
  // Finance number by "CITY ST".
  std::map<std::string, std::uint32_t> finance;
  // Lowest and highest ZIP Code by "CITY ST".
  std::map<std::string, std::pair<std::int32_t, std::int32_t>> zips;
};

void AddSampleFinance(DirectoryDescription& d, AddedDirectory& added) {
  std::uint32_t next = kFirstSampleFinance;
  for (testkit::DirectoryState& state : d.states) {
    for (DirectoryCity& city : state.cities) {
      if (city.zips.empty()) continue;
      const auto [low, high] = std::minmax_element(city.zips.begin(), city.zips.end());
      city.segments.push_back({next, {*high}});
      added.finance[city.name + " " + state.abbreviation] = next++;
      added.zips[city.name + " " + state.abbreviation] = {*low, *high};
    }
  }
}

std::string FreeStateOf(const DirectoryDescription& d) {
  for (const char* candidate : {"VT", "WY", "ND", "SD", "MT", "ME"}) {
    const bool taken = std::any_of(d.states.begin(), d.states.end(),
                                   [&](const testkit::DirectoryState& s) { return s.abbreviation == candidate; });
    if (!taken) return candidate;
  }
  return "ZZ";
}

void AddCityState(DirectoryDescription& d, AddedDirectory& added) {
  for (const DirectoryZip& z : d.zips) {
    if (z.zip / 100 == kThreeCities / 100 || z.zip == kShortZip) throw std::logic_error("the sample holds an added ZIP");
  }
  AddSampleFinance(d, added);
  added.stateAbbreviation = FreeStateOf(d);
  added.otherState = d.states.front().abbreviation;
  const int state = static_cast<int>(d.states.size());
  DirectoryCity alpha = AddedCity("ALPHA", "ABCD01", {kThreeCities, kTwoStates, kMilitary});
  alpha.segments = {{kAlphaFinance, {kThreeCities}}};
  d.states.push_back({added.stateAbbreviation,
                      {alpha, AddedCity("BETA", "BADE02", {kThreeCities, kShortZip}),
                       AddedCity("GAMMA", "CAFE03", {kThreeCities, kBoxesOnly, kNeither})}});
  // The first entry is its own last-line city (kind 1: the mailing name);
  // the others link to it.
  d.zips.push_back({.zip = kThreeCities,
                    .cities = {{state, 0, 0, 1}, {state, 1, 0, 0}, {state, 2, 0, 0}},
                    .carrierRoutes = 2});
  d.zips.push_back({.zip = kTwoStates, .cities = {{state, 0, 0, 1}, {0, 0, 0, 0}}});
  d.zips.push_back({.zip = kMilitary, .cities = {{state, 0, 0, 0}}, .flags = 0x40});
  testkit::DirectoryPoBox box;
  box.body = testkit::PoBoxEntry(0x80, 1, 0, "1");
  box.entries = 1;
  d.zips.push_back({.zip = kBoxesOnly, .cities = {{state, 2, 2, 1}}, .onFile = false, .poBox = box});
  d.zips.push_back({.zip = kNeither, .cities = {{state, 2, 2, 1}}, .onFile = false});
  d.zips.push_back({.zip = kShortZip, .cities = {{state, 1, 1, 1}}});
  d.scfs.push_back({kThreeCities / 100, 1, {static_cast<std::uint8_t>(state)}});
  d.scfs.push_back({kShortZip / 100, 1, {static_cast<std::uint8_t>(state)}});
  std::sort(d.zips.begin(), d.zips.end(), [](const DirectoryZip& a, const DirectoryZip& b) { return a.zip < b.zip; });
  d.cityAbbreviations.push_back({"ABCD01", "ALPHA ABBR   "});
  d.countyCodes.assign(256 * d.states.size(), 0);
  d.countyCodes[256 * static_cast<std::size_t>(state) + kCountyIndex] = kCountyCode;
  d.countiesFromCityState.assign(100000, 0);
  d.countiesFromCityState[kThreeCities] = kCountyIndex;
}

// The sample with the added state, opened with the given interfaces.
class CityLibrary {
 public:
  explicit CityLibrary(int interfaces)
      : library_({.interfaces = interfaces,
                  .poBoxZones = {},
                  .editDirectory = [this](DirectoryDescription& d) { AddCityState(d, added_); }}) {}
  int OpenCode() const { return library_.OpenCode(); }
  const AddedDirectory& Added() const { return added_; }
  const OpenedInquiryLibrary& Library() const { return library_; }

 private:
  AddedDirectory added_;
  OpenedInquiryLibrary library_;
};

CITY_BLOCK BlankBlock(std::int32_t slot = 0) {
  CITY_BLOCK block;
  std::memset(&block, 'x', sizeof block);
  std::memcpy(block.slot, &slot, sizeof slot);
  return block;
}

std::int32_t SlotOf(const CITY_BLOCK& block) {
  std::int32_t slot = 0;
  std::memcpy(&slot, block.slot, sizeof slot);
  return slot;
}

std::string Text(const char* field) { return std::string(field); }

// The lines of the calls go to the library's log, never to the host's
// standard streams.
TEST(CityExportsTest, BeforeAnOpenTheCityCallsAnswer2AndZ4getzipFindsNoInterface) {
  const LoggingFolderScope log;
  const NeverOpenedScope never;
  CITY_BLOCK block = BlankBlock();
  GET_ZIPCODE_STRUCT zip{};
  std::strcpy(zip.input_cityst, "ALPHA VT");
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(z4ctyget(&block, "12345"), 2);
  EXPECT_EQ(z4ctyget(&block, "12a"), 2);
  EXPECT_EQ(z4ctynxt(&block), 2);
  // z4getzip takes its interface before it looks at the directory, and
  // says nothing without one.
  EXPECT_EQ(z4getzip(&zip), 1);
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  EXPECT_EQ(log.Messages(),
            "z4ctyget()-Directory not loaded\nz4ctyget()-Directory not loaded\nz4ctynxt()-Directory not loaded\n");
  EXPECT_EQ(z4ctyget(nullptr, "12345"), 1);
  EXPECT_EQ(z4ctynxt(nullptr), 1);
  EXPECT_EQ(z4getzip(nullptr), 1);
  EXPECT_EQ(ActiveInquiryCount(), 0);
}

TEST(CityExportsTest, RefusedKeysAnswer1WithoutTakingAnInterface) {
  CityLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0);
  struct Case {
    const char* key;
  };
  const Case cases[] = {{"00000"}, {"123456"}, {"12a"}, {"1 2"}, {"-1"}, {nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key == nullptr ? "null" : c.key);
    // A first request for affinity would receive the position taken.
    CITY_BLOCK block = BlankBlock(-1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(z4ctyget(&block, c.key), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(SlotOf(block), -1);
    EXPECT_EQ(block.rec.detail_code, 'x');
  }
}

TEST(CityExportsTest, AnEmptyKeyLeavesAnEmptyListThatZ4ctynxtEndsAtOnce) {
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  CITY_BLOCK block = BlankBlock();
  char key[6] = {};
  std::snprintf(key, sizeof key, "%05d", kThreeCities);
  ASSERT_EQ(z4ctyget(&block, key), 0);
  EXPECT_EQ(z4ctyget(&block, ""), 1);
  block = BlankBlock();
  // The list of the earlier key is gone: no second city.
  EXPECT_EQ(z4ctynxt(&block), 1);
  EXPECT_EQ(z4ctynxt(&block), 1);
  EXPECT_EQ(block.rec.detail_code, 'x');
}

// The fields of one city record.
struct CityFields {
  std::string cityKey;
  std::string cityName;
  std::string cityAbbreviation;
  char mailingName;
  std::string finance;
  std::string county;
};

void ExpectCityFields(const CITY_BLOCK& block, const CityFields& want, const std::string& state) {
  const CITY_REC& r = block.rec;
  EXPECT_EQ(r.detail_code, 'D');
  EXPECT_EQ(Text(r.zip_code), "00901");
  EXPECT_EQ(Text(r.city_key), want.cityKey);
  EXPECT_EQ(r.zip_class_code, 'U');
  EXPECT_EQ(Text(r.city_name), want.cityName);
  EXPECT_EQ(Text(r.city_abbrev), want.cityAbbreviation);
  EXPECT_EQ(r.facility_cd, ' ');
  EXPECT_EQ(r.mailing_name_ind, want.mailingName);
  // Every entry carries the ZIP Code's last line.
  EXPECT_EQ(Text(r.last_line_num), "ABCD01");
  EXPECT_EQ(Text(r.last_line_name), "ALPHA");
  EXPECT_EQ(r.city_delv_ind, 'Y');
  EXPECT_EQ(r.auto_zone_ind, ' ');
  EXPECT_EQ(r.unique_zip_ind, 'Y');
  EXPECT_EQ(Text(r.finance), want.finance);
  EXPECT_EQ(Text(r.state_abbrev), state);
  EXPECT_EQ(Text(r.county_no), want.county);
  EXPECT_TRUE(std::all_of(r.county_name, r.county_name + sizeof r.county_name, [](char c) { return c == 0; }));
}

TEST(CityExportsTest, AZipCodeOfThreeCitiesGivesEachOnceAndThenNoMore) {
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  const std::string state = library.Added().stateAbbreviation;
  const CityFields want[] = {
      {"ABCD01", "ALPHA", "ALPHA ABBR   ", 'Y', "000123", "42"},
      {"BADE02", "BETA", "", 'N', "000000", "42"},
      {"CAFE03", "GAMMA", "", 'N', "000000", "42"},
  };
  CITY_BLOCK block = BlankBlock();
  ASSERT_EQ(z4ctyget(&block, "00901"), 0);
  ExpectCityFields(block, want[0], state);
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    block = BlankBlock();
    ASSERT_EQ(z4ctynxt(&block), 0);
    ExpectCityFields(block, want[i], state);
  }
  block = BlankBlock();
  EXPECT_EQ(z4ctynxt(&block), 1);
  EXPECT_EQ(z4ctynxt(&block), 1);
  EXPECT_EQ(block.rec.detail_code, 'x');
  // A new z4ctyget starts the list again.
  ASSERT_EQ(z4ctyget(&block, "901"), 0);
  EXPECT_EQ(Text(block.rec.zip_code), "901");
  EXPECT_EQ(Text(block.rec.city_name), "ALPHA");
}

TEST(CityExportsTest, KeysAnswerTheirZipCodesCityAndClass) {
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  struct Case {
    const char* key;
    int answer;
    std::string zipCode;
    std::string city;
    char zipClass;
    char unique;
  };
  const Case cases[] = {
      // The key as given, unpadded.
      {"123", 0, "123", "BETA", 'U', 'Y'},
      {"00123", 0, "00123", "BETA", 'U', 'Y'},
      {"00903", 0, "00903", "ALPHA", 'M', 'Y'},
      {"00904", 0, "00904", "GAMMA", 'P', ' '},
      {"00905", 0, "00905", "GAMMA", ' ', ' '},
      // Entries in two states, a ZIP Code not in the directory.
      {"00902", 1, "", "", 0, 0},
      {"00999", 1, "", "", 0, 0},
      {"99998", 1, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CITY_BLOCK block = BlankBlock();
    ASSERT_EQ(z4ctyget(&block, c.key), c.answer);
    if (c.answer != 0) {
      EXPECT_EQ(block.rec.detail_code, 'x');
      EXPECT_EQ(z4ctynxt(&block), 1);
      continue;
    }
    EXPECT_EQ(Text(block.rec.zip_code), c.zipCode);
    EXPECT_EQ(Text(block.rec.city_name), c.city);
    EXPECT_EQ(block.rec.zip_class_code, c.zipClass);
    EXPECT_EQ(block.rec.unique_zip_ind, c.unique);
    EXPECT_EQ(Text(block.rec.state_abbrev), library.Added().stateAbbreviation);
    EXPECT_EQ(block.rec.city_delv_ind, 'N');
    EXPECT_EQ(z4ctynxt(&block), 1);
  }
}

// With affinity the interface stays reserved while cities remain, and is
// free again once the last one is given; without, it is never reserved
// by z4ctyget.
TEST(CityExportsTest, AffinityReservesTheInterfaceWhileCitiesRemain) {
  CityLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0);
  CITY_BLOCK block = BlankBlock(-1);
  ASSERT_EQ(z4ctyget(&block, "00901"), 0);
  const std::int32_t position = SlotOf(block);
  ASSERT_GE(position, 1);
  ASSERT_LE(position, 2);
  vqm::AddressLookupInterface* lookup = PooledLookupInterface(position);
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->reserved, 1);
  struct Step {
    int answer;
    std::uint8_t reserved;
    const char* city;
  };
  for (const Step& s : {Step{0, 1, "BETA"}, Step{0, 0, "GAMMA"}, Step{1, 0, ""}}) {
    SCOPED_TRACE(s.city);
    block.rec.city_name[0] = '\0';
    ASSERT_EQ(z4ctynxt(&block), s.answer);
    EXPECT_EQ(SlotOf(block), position);
    EXPECT_EQ(Text(block.rec.city_name), s.city);
    EXPECT_EQ(lookup->reserved, s.reserved);
  }
  // A single city is no reason to reserve; nor is a caller without a slot.
  CITY_BLOCK single = BlankBlock(position);
  ASSERT_EQ(z4ctyget(&single, "00903"), 0);
  EXPECT_EQ(lookup->reserved, 0);
  CITY_BLOCK none = BlankBlock(0);
  ASSERT_EQ(z4ctyget(&none, "00901"), 0);
  EXPECT_EQ(SlotOf(none), 0);
  EXPECT_EQ(PooledLookupInterface(1)->reserved + PooledLookupInterface(2)->reserved, 0);
}

TEST(CityExportsTest, WithoutAnInterfaceTheCityCallsSayWhyAndZ4getzipIsSilent) {
  const LoggingFolderScope log;
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  ReleaseLookupInterfaces();
  CITY_BLOCK block = BlankBlock();
  GET_ZIPCODE_STRUCT zip{};
  std::strcpy(zip.input_cityst, "ALPHA");
  const std::string before = log.Messages();
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(z4ctyget(&block, "00901"), 1);
  EXPECT_EQ(z4ctynxt(&block), 1);
  EXPECT_EQ(z4getzip(&zip), 1);
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  EXPECT_EQ(log.Messages().substr(before.size()),
            "z4ctyget()-Can't get addressLookupInterface thread\n"
            "z4ctynxt()-Can't get addressLookupInterface thread\n");
  EXPECT_EQ(Text(zip.output_cityst), "");
  BuildLookupInterfaces(1);
}

GET_ZIPCODE_STRUCT ZipBlock(const std::string& line) {
  GET_ZIPCODE_STRUCT block;
  std::memset(&block, 'x', sizeof block);
  std::memset(block.input_cityst, 0, sizeof block.input_cityst);
  line.copy(block.input_cityst, sizeof block.input_cityst - 1);
  return block;
}

std::string Zip5(std::int32_t zip) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", static_cast<int>(zip));
  return text;
}

TEST(CityExportsTest, ACityAndStateLineGetsTheCitysZipCodeRangeAndFinanceNumber) {
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  int checked = 0;
  for (const char* kind : {"street", "pobox"}) {
    const testkit::SampleInquiry& q = library.Library().InquiryOfKind(kind);
    const std::string line = q.city + " " + q.state;
    SCOPED_TRACE(line);
    const auto zips = library.Added().zips.find(line);
    ASSERT_NE(zips, library.Added().zips.end());
    GET_ZIPCODE_STRUCT block = ZipBlock(line);
    ASSERT_EQ(z4getzip(&block), 0);
    EXPECT_EQ(Text(block.output_cityst), line);
    EXPECT_EQ(Text(block.low_zipcode), Zip5(zips->second.first));
    EXPECT_EQ(Text(block.high_zipcode), Zip5(zips->second.second));
    EXPECT_LE(std::stoi(block.low_zipcode), std::stoi(block.high_zipcode));
    char finance[16];
    std::snprintf(finance, sizeof finance, "%06u", library.Added().finance.at(line));
    EXPECT_EQ(Text(block.finance_num), finance);
    // The input stays.
    EXPECT_EQ(Text(block.input_cityst), line);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

TEST(CityExportsTest, ALineThatFindsNoCityGetsTheAnswersOfNoCity) {
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  GET_ZIPCODE_STRUCT block = ZipBlock("QQQQQ");
  ASSERT_EQ(z4getzip(&block), 0);
  EXPECT_EQ(Text(block.low_zipcode), "-0001");
  EXPECT_EQ(Text(block.high_zipcode), "-0001");
  EXPECT_EQ(Text(block.finance_num), "000000");
}

// A failure inside the lookup: the engine's time-out check, asked while
// the street of the line is analysed, throws.
std::int32_t ThrowingTimeoutCheck() { throw std::runtime_error("lookup failed"); }

TEST(CityExportsTest, AFailureInsideTheLookupSaysSoAndAnswers1) {
  const LoggingFolderScope log;
  CityLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0);
  vqm::AddressLookupInterface* lookup = AcquireLookupInterface(nullptr);
  ASSERT_NE(lookup, nullptr);
  lookup->lookupContext.timeoutCheck = ThrowingTimeoutCheck;
  ReleaseLookupInterface(lookup);
  const testkit::SampleInquiry& q = library.Library().InquiryOfKind("street");
  GET_ZIPCODE_STRUCT block = ZipBlock(q.line1 + " " + q.city + " " + q.state + " " + q.zip);
  const std::string before = log.Messages();
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(z4getzip(&block), 1);
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  EXPECT_EQ(log.Messages().substr(before.size()), "Lookup exception\n");
  EXPECT_EQ(ActiveInquiryCount(), 0);
  // The interface went back to the pool.
  lookup = AcquireLookupInterface(nullptr);
  ASSERT_NE(lookup, nullptr);
  lookup->lookupContext.timeoutCheck = nullptr;
  ReleaseLookupInterface(lookup);
  EXPECT_EQ(z4getzip(&block), 0);
}

// An inquiry running on one interface keeps the candidate list it asked
// for while z4getzip runs on another.
TEST(CityExportsTest, Z4getzipLeavesTheCandidateListOfOtherInquiriesAlone) {
  CityLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0);
  std::int32_t slot = 1;
  vqm::AddressLookupInterface* running = AcquireLookupInterface(&slot);
  ASSERT_NE(running, nullptr);
  running->candidateList = true;
  const testkit::SampleInquiry& q = library.Library().InquiryOfKind("street");
  GET_ZIPCODE_STRUCT block = ZipBlock(q.city + " " + q.state);
  EXPECT_EQ(z4getzip(&block), 0);
  EXPECT_TRUE(running->candidateList);
  ReleaseLookupInterface(running);
  // And an inquiry with the list after a z4getzip still fills its stack
  // from it.
  ZIP4_PARM parm = InquiryBlockOf(q);
  parm.rsvd4[Z4_RSVD4_CAND_LIST] = 'Y';
  ZIP4_PARM before = parm;
  ASSERT_EQ(z4adrinq(&before), 0);
  ASSERT_EQ(z4getzip(&block), 0);
  ASSERT_EQ(z4adrinq(&parm), 0);
  EXPECT_EQ(parm.respn, before.respn);
  EXPECT_EQ(std::memcmp(parm.stack, before.stack, sizeof parm.stack), 0);
}

}  // namespace
}  // namespace tarnwicktest
