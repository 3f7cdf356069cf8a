// The finishing steps of a matched lookup over a written directory: ZIP
// Code 15201 with carrier route C012, the LACS range 1001 101-199 and
// county 3 (42); 15202 not on file; 15203 not on file, flag 0x40, its city
// entry flagged 0x40.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "database/access/packed_code.h"
#include "database/access/six_bit_code.h"
#include "database/open/database_tables.h"
#include "format_analysis_fixture.h"
#include "input_fixtures.h"
#include "last_line_fixture.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "nine_digit_fixture.h"
#include "nine_digit_samples.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"
#include "testing/directory_writer.h"

namespace {

using tarnwicktest::NineDigitEngine;
using tarnwicktest::OptionScope;

constexpr std::int32_t kZipOnFile = 15201;
constexpr std::int32_t kZipOffFile = 15202;
constexpr std::int32_t kZipFlag40 = 15203;
constexpr std::int32_t kZipUnknown = 15299;
// A ZIP Code of the city without the carrier-route flag.
constexpr std::int32_t kZipWithoutRoutes = 15204;

// A location word of the non-deliverable table: route type (" BCRPDHG"),
// route number, county and district.
constexpr std::uint32_t LocationWord(std::uint32_t type, std::uint32_t route, std::uint32_t county,
                                     std::uint32_t district) {
  // The route gets bits 0-9, the county bits 10-19, the district bits 20-27 and the type the top
  // four. Nothing is masked, so a route or county above 1023 would spill into the field above it.
  // Type 6, route 7, county 321 and district 9 give 0x60950407.
  return type << 28 | district << 20 | county << 10 | route;
}

testkit::DirectoryDescription FinishingDirectory() {
  testkit::DirectoryDescription d = tarnwicktest::NineDigitDirectory();
  d.states[0].cities[0].zips = {kZipOnFile, kZipOffFile, kZipFlag40};
  d.zips.push_back({.zip = kZipOffFile, .cities = {{0, 0}}, .onFile = false});
  d.zips.push_back({.zip = kZipFlag40, .cities = {{.state = 0, .city = 0, .kind = 1}}, .onFile = false, .flags = 0x40});
  d.zips.push_back({.zip = kZipWithoutRoutes, .cities = {{0, 0}}, .carrierRouteFlag = false});
  // Street records of 15201 answer with district 12, while the location word below carries 9, so
  // the district cases can tell which of the two was read.
  d.zips[0].streets->district = 12;
  d.countyRoutes = {{static_cast<std::uint32_t>(kZipOnFile), LocationWord(6, 7, 321, 9), {}}};
  d.countyCodes[5] = 77;
  // The table is indexed by the ZIP Code itself, so it needs 15202 elements for 15201 to be a
  // valid index. The value 5 stored there is in turn the index into countyCodes that leads to
  // county 77.
  d.countiesFromCityState.assign(kZipOnFile + 1, 0);
  d.countiesFromCityState[kZipOnFile] = 5;
  return d;
}

// The process-wide loaded mark of the non-deliverable table, put back
// after a case that changes it.
class RouteTableMark {
 public:
  // Saves the mark here and writes it back on destruction, also when a test returns early, so
  // later tests in the process see the value from before.
  RouteTableMark() : saved_(RouteTablesPresent) {}
  ~RouteTableMark() { RouteTablesPresent = saved_; }
  RouteTableMark(const RouteTableMark&) = delete;
  RouteTableMark& operator=(const RouteTableMark&) = delete;

 private:
  std::int32_t saved_;
};

// Builds the packed form of a key. At most six characters are taken, and a shorter text leaves
// zeros in the remaining places. Six codes of six bits are 36 bits, so five bytes hold them and
// five are copied; the flag is kept apart from them.
PackedCode PackedKey(const std::string& six, std::uint8_t flag = 0) {
  std::uint8_t bytes[7] = {};
  for (std::size_t i = 0; i < 6 && i < six.size(); ++i) bytes[i] = static_cast<std::uint8_t>(six[i]);
  PackSixBitCodes(bytes);
  PackedCode code;
  code.Init(nullptr, flag);
  std::copy_n(bytes, 5, code.code);
  return code;
}

// Reads the key as plain text: the tests put keys in packed, through PackedKey, and expect the
// result to hold the letters again.
std::string KeyText(const PackedCode& code) { return std::string(FixedText(reinterpret_cast<const char*>(code.code), 7)); }

// Takes exactly four characters, zeros included, so a route without text equals four zero
// characters and not an empty string.
std::string RouteText(const LookupResult& r) { return std::string(r.carrierRoute.data(), 4); }

class ResultFinishingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture_.Opened()); }
  ZIP5& Engine() { return fixture_.Engine(); }
  LookupResult& Result() { return fixture_.result; }
  // A fresh result with the codes, and fresh buffers.
  LookupResult& Fresh(std::int32_t zip, std::int32_t addOn, std::int32_t point) {
    // Result and buffers are emptied before the codes go in, since one engine serves all cases of
    // a test. StreetWorkspace, BinaryWorkspace and lineForm are not touched here; a test that
    // depends on them writes them itself.
    fixture_.ResetResult();
    Engine().Afbuf().Clear();
    Engine().Bfbuf().Clear();
    LookupResult& r = fixture_.result;
    r.assignedCodes.zip = zip;
    r.assignedCodes.zip4 = addOn;
    r.assignedCodes.deliveryPoint = point;
    return r;
  }

  NineDigitEngine fixture_{FinishingDirectory()};
};

// The top four bits of the code pick the letter and the low twelve are the number, padded to three
// digits: 0x200C is type 2, number 12, so C012. A four-digit number loses its last digit: 0x2FFF
// is number 4095 and C4095 becomes C409. Types 0, 8 and 15 have no letter; the text is then four
// zeros, while the code is still stored.
TEST(CarrierRouteTextTest, TheTypeLetterAndAtLeastThreeDigitsCutToFourCharacters) {
  struct Case {
    std::uint16_t code;
    std::string text;
  };
  const std::string none(4, '\0');
  const Case cases[] = {
      {0x100C, "B012"}, {0x200C, "C012"}, {0x3005, "R005"}, {0x407B, "P123"}, {0x5000, "D000"},
      {0x6007, "H007"}, {0x7063, "G099"}, {0x2FFF, "C409"}, {0x23E7, "C999"}, {0x23E8, "C100"},
      {0x000C, none}, {0x8001, none}, {0xF001, none},
  };
  for (const Case& c : cases) {
    LookupResult r;
    // A route with text is set first, so the cases without text show that the old one is wiped.
    r.SetCarrierRoute(0x1001);
    r.SetCarrierRoute(c.code);
    EXPECT_EQ(RouteText(r), c.text) << c.code;
    EXPECT_EQ(r.carrierRoute[4], '\0') << c.code;
    EXPECT_EQ(r.carrierRouteCode, c.code) << c.code;
  }
}

// With a delivery point, the default-route flag wins over the ZIP+4's own route, and the
// ZIP-default flag replaces a route of 0. Without one, termination code 53 turns to the location
// word: H007 with the table loaded, C000 without it. Under code 50 the R001 set beforehand stays.
TEST_F(ResultFinishingTest, TheCarrierRouteOfADeliveryPointOrANonDeliverableAddress) {
  struct Case {
    const char* what;
    std::int32_t zip, addOn, point;
    std::uint8_t defaultRoute, zipDefault;
    std::int32_t termcode;
    bool tableLoaded;
    const char* route;
  };
  const std::string none(4, '\0');
  const Case cases[] = {
      {"the ZIP+4's own route", kZipOnFile, 1001, 23, 0, 0, 0, true, "C012"},
      {"the default-route flag gives C000", kZipOnFile, 1001, 23, 1, 0, 0, true, "C000"},
      {"route 0 with the ZIP-default flag gives C000", kZipUnknown, 1, 5, 0, 1, 0, true, "C000"},
      {"route 0 without it stays without a letter", kZipUnknown, 1, 5, 0, 0, 0, true, none.c_str()},
      {"a non-deliverable address from the loaded table", kZipOnFile, 0, -1, 0, 0, 53, true, "H007"},
      {"a non-deliverable address without the table", kZipOnFile, 0, -1, 0, 0, 53, false, "C000"},
      {"no delivery point and another code keep the route", kZipOnFile, 1001, -1, 0, 0, 50, true, "R001"},
  };
  const RouteTableMark mark;
  for (const Case& c : cases) {
    LookupResult& r = Fresh(c.zip, c.addOn, c.point);
    r.SetCarrierRoute(0x3001);
    r.defaultRouteFlag = c.defaultRoute;
    r.zipDefaultFlag = c.zipDefault;
    r.terminationCode = c.termcode;
    SetFixedText(r.streetName, "MAIN");
    SetFixedText(r.primaryNumber, "123");
    RouteTablesPresent = c.tableLoaded ? 1 : 0;
    Engine().ResultFinishing().AssignCarrierRoute();
    EXPECT_EQ(RouteText(r), std::string(c.route, 4)) << c.what;
  }
}

// The step is called directly and no option is set. It takes back an assigned ZIP Code that is on
// file while dpvZipOnFile is 0: ZIP Code and add-on become 0, the delivery point and its copy -1.
// The source word is copied in the other cases too.
TEST_F(ResultFinishingTest, OptionTwentyTwoTakesBackAZipOnFileThatDpvDidNotFind) {
  struct Case {
    const char* what;
    std::int32_t zip;
    std::uint8_t dpvOnFile;
    std::int32_t zipAfter, addOnAfter, pointAfter;
  };
  const Case cases[] = {
      {"on file, not found by DPV", kZipOnFile, 0, 0, 0, -1},
      {"on file and found by DPV", kZipOnFile, 1, kZipOnFile, 1001, 23},
      {"not on file", kZipOffFile, 0, kZipOffFile, 1001, 23},
      {"no ZIP", 0, 0, 0, 1001, 23},
  };
  for (const Case& c : cases) {
    LookupResult& r = Fresh(c.zip, 1001, 23);
    r.hasDeliveryPoint = 1;
    r.deliveryPointCopy = 23;
    r.dpvZipOnFile = c.dpvOnFile;
    Engine().Afbuf().zip_source_word = 4;
    Engine().ResultFinishing().ClearZipOnFile();
    EXPECT_EQ(r.zipSourceWord, 4) << c.what;
    EXPECT_EQ(r.assignedCodes.zip, c.zipAfter) << c.what;
    EXPECT_EQ(r.assignedCodes.zip4, c.addOnAfter) << c.what;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.pointAfter) << c.what;
    // The point marks a cleared result; the ZIP Code could not, because the case without a ZIP
    // Code also ends with 0.
    const bool cleared = c.pointAfter == -1;
    EXPECT_EQ(r.hasDeliveryPoint, cleared ? 0 : 1) << c.what;
    EXPECT_EQ(r.deliveryPointCopy, cleared ? -1 : 23) << c.what;
  }
}

// The answer is true when there is an input ZIP Code, an add-on, a result ZIP Code other than the
// input's, and that ZIP Code is in the list. Each case after the first breaks one of these.
TEST_F(ResultFinishingTest, TheAlternateZipIsAnotherListedZipThanTheInputs) {
  struct Case {
    const char* what;
    bool listed;
    std::int32_t inputZip, zip, addOn;
    bool expected;
  };
  const Case cases[] = {
      {"listed, other than the input", true, 15200, kZipOnFile, 1001, true},
      {"the list is empty", false, 15200, kZipOnFile, 1001, false},
      {"no input ZIP", true, 0, kZipOnFile, 1001, false},
      {"no add-on", true, 15200, kZipOnFile, 0, false},
      {"the input ZIP itself", true, kZipOnFile, kZipOnFile, 1001, false},
      {"not in the list", true, 15200, kZipOffFile, 1001, false},
  };
  for (const Case& c : cases) {
    // Fresh clears Bfbuf, and the second case depends on it: it expects an empty list right after
    // the first case filled it.
    Fresh(c.zip, c.addOn, 5);
    if (c.listed) {
      Engine().Bfbuf().alternateZips.Append(ZipIndexEntry().Init(15300, 0));
      Engine().Bfbuf().alternateZips.Append(ZipIndexEntry().Init(kZipOnFile, 0));
    }
    Engine().Afbuf().zip_input_word = c.inputZip;
    EXPECT_EQ(Engine().ResultFinishing().CheckAlternateZip(), c.expected) << c.what;
  }
}

TEST_F(ResultFinishingTest, TheZipClassLetterByFileFlagAndRecordType) {
  struct Case {
    std::int32_t zip, addOn, recordType;
    char letter;
  };
  const Case cases[] = {
      {0, 0, 17, 'Y'},           {kZipOffFile, 0, 17, 'O'},  {kZipOnFile, 1001, 17, 'O'},
      {kZipFlag40, 1, 17, 'I'},  {kZipOffFile, 1, 17, 'S'},  {kZipOffFile, 1, 20, 'R'},
      {kZipOffFile, 1, 36, 'R'}, {kZipOffFile, 1, 33, 'H'},  {kZipOffFile, 1, 35, 'G'},
      {kZipOffFile, 1, 37, 'M'}, {kZipOffFile, 1, 48, 'P'},  {kZipOffFile, 1, 49, 'A'},
      {kZipOffFile, 1, 57, 'C'}, {kZipOffFile, 1, 0x51, 'S'}, {kZipOffFile, 1, 34, 'O'},
      {kZipOffFile, 1, 0, 'O'},
  };
  for (const Case& c : cases) {
    LookupResult& r = Fresh(c.zip, c.addOn, -1);
    Engine().Bfbuf().match.record_type_code = c.recordType;
    Engine().ResultFinishing().AssignZipClass();
    EXPECT_EQ(r.zipClass, c.letter) << c.zip << "-" << c.addOn << " type " << c.recordType;
  }
}

// Each source holds a different text, so the expected value tells which one was read: ABCDEF the
// match, MATCHD result_city, DECIDE city, C00001 the directory entry, KEPTKY the result itself.
// result_city supplies the key on line class 3 if it is the decided city. A match key equal to the
// urbanization's is replaced by the decided city's key.
TEST_F(ResultFinishingTest, TheCityKeyComesFromTheMatchTheMatchedCityOrTheDirectory) {
  struct Case {
    const char* what;
    int lineClass;
    bool matchedIsDecided;
    const char* matchKey;
    const char* urbanization;
    std::uint8_t zipMoved;
    const char* expected;
  };
  const Case cases[] = {
      {"another line class takes the match's key", 2, true, "ABCDEF", "", 0, "ABCDEF"},
      {"a rural-route line takes the decided city's key", 3, true, "ABCDEF", "", 0, "MATCHD"},
      {"a rural-route line with another matched city", 3, false, "ABCDEF", "", 0, "ABCDEF"},
      {"the urbanization's key gives the decided city's", 2, true, "URBANA", "URBANA", 0, "DECIDE"},
      {"no key reads the decided city's entry", 2, true, "", "", 0, "C00001"},
      {"a ZIP move keeps its key", 2, true, "ABCDEF", "", 1, "KEPTKY"},
  };
  for (const Case& c : cases) {
    LookupResult& r = Fresh(kZipOnFile, 1001, 5);
    r.zipMoveMark = c.zipMoved;
    std::copy_n("KEPTKY", 7, reinterpret_cast<char*>(r.cityKey.code));
    AFBUF& a = Engine().Afbuf();
    a.line_class = c.lineClass;
    a.city.Init(0, 0);
    a.city.Key() = PackedKey("DECIDE", 2);
    a.result_city.Init(c.matchedIsDecided ? 0 : 1, 0);
    a.result_city.Key() = PackedKey("MATCHD", 3);
    a.code = *c.urbanization != '\0' ? PackedKey(c.urbanization) : PackedCode{};
    Engine().Bfbuf().match.code = *c.matchKey != '\0' ? PackedKey(c.matchKey, 1) : PackedCode{};
    Engine().ResultFinishing().AssignCityKey();
    EXPECT_EQ(KeyText(r.cityKey), c.expected) << c.what;
  }
}

// The two keys carry different flags, 6 and the default 0, and still count as the same, so the
// flag takes no part in the comparison. On a match it comes over with the key.
TEST_F(ResultFinishingTest, TheUrbanizationKeyIsTakenWhenTheCityKeyIsTheUrbanizations) {
  for (const bool same : {true, false}) {
    LookupResult& r = Fresh(kZipOnFile, 1001, 5);
    Engine().Afbuf().code = PackedKey("URBANA", 6);
    Engine().Bfbuf().match.code = PackedKey(same ? "URBANA" : "OTHERS");
    Engine().ResultFinishing().AssignUrbanizationKey();
    EXPECT_EQ(KeyText(r.urbanizationKey), same ? "URBANA" : "") << same;
    EXPECT_EQ(r.urbanizationKey.flag, same ? 6 : 0) << same;
  }
}

TEST_F(ResultFinishingTest, TheLineFormFlagsAndTextsAreCopied) {
  LookupResult& r = Fresh(kZipOnFile, 1001, 5);
  Engine().BinaryWorkspace().phraseLineFlag = 9;
  Engine().lineForm.flagBytes = {1, 2, 3, 4};
  SetFixedText(Engine().lineForm.texts[0], "FIRST");
  // 200 characters arrive in the result as 127. texts[1] is expected empty, which holds because
  // this test has its own engine; Fresh does not clear lineForm.
  SetFixedText(Engine().lineForm.texts[3], std::string(200, 'X'));
  Engine().ResultFinishing().CopyLineFormTexts();
  EXPECT_EQ(r.lineFormFlags, (std::array<std::uint8_t, 5>{9, 1, 2, 3, 4}));
  EXPECT_EQ(FixedText(r.lineFormTexts[0]), "FIRST");
  EXPECT_EQ(FixedText(r.lineFormTexts[1]), "");
  EXPECT_EQ(FixedText(r.lineFormTexts[3]), std::string(127, 'X'));
}

// Equal indexes are not enough: in the last case both cities are -1 and the flag is still cleared,
// and a changed state clears it although city and state agree.
TEST_F(ResultFinishingTest, TheCityMatchesWhenTheMatchedCityIsTheDecidedOne) {
  struct Case {
    const char* what;
    std::uint8_t stateChanged;
    int matchedCity, matchedState, city, state;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"the same city and state", 0, 4, 1, 4, 1, 1},
      {"the state changed", 1, 4, 1, 4, 1, 0},
      {"another city", 0, 4, 1, 5, 1, 0},
      {"another state", 0, 4, 1, 4, 2, 0},
      {"no city", 0, -1, 1, -1, 1, 0},
  };
  for (const Case& c : cases) {
    LookupResult& r = Fresh(kZipOnFile, 1001, 5);
    r.cityMatch = 1;
    r.stateChanged = c.stateChanged;
    Engine().Afbuf().result_city.Init(c.matchedCity, c.matchedState);
    Engine().Afbuf().city.Init(c.city, c.state);
    Engine().ResultFinishing().CheckCityMatched();
    EXPECT_EQ(r.cityMatch, c.expected) << c.what;
  }
}

// 15201 is found without the flag, 15203 is found with cityFlag40 set although it is not on file,
// and 15299 is not found, which sets cityResolveFailed.
TEST_F(ResultFinishingTest, TheCityOfTheZipIsLookedUpInTheResultsState) {
  struct Case {
    std::int32_t zip;
    std::uint8_t notFound;
    std::int32_t flag40;
  };
  const Case cases[] = {{kZipOnFile, 0, 0}, {kZipFlag40, 0, 1}, {kZipUnknown, 1, 0}};
  for (const Case& c : cases) {
    LookupResult& r = Fresh(c.zip, 1, 5);
    r.stateIndex = 0;
    Engine().Afbuf().result_city.Init(0, 0);
    Engine().ResultFinishing().CheckCityOfZip();
    EXPECT_EQ(Engine().Afbuf().alternate_state_number, 0) << c.zip;
    EXPECT_EQ(r.footnoteConditions.cityResolveFailed, c.notFound) << c.zip;
    EXPECT_EQ(r.cityFlag40, c.flag40) << c.zip;
  }
}

// The option called 38 here is Option::kProfileNineRules. With a stateIndex of -1 the state is
// looked up by name: PA leads to county 42 again, ZZ to none, while the district needs no state
// and is 12 in both. The ZIP default changes the county alone, to 77. Without an add-on the values
// stay 0 and -1, unless termination code 53 reads 321 and 9 from the location word.
TEST_F(ResultFinishingTest, CountyAndDistrictAreSetOnlyWithOptionThirtyEight) {
  struct Case {
    const char* what;
    bool option;
    std::int32_t addOn, termcode, stateIndex;
    const char* stateName;
    std::uint8_t zipDefault;
    std::int32_t county;
    std::int16_t district;
  };
  const Case cases[] = {
      {"option 38 off leaves both unset", false, 1001, 0, 0, "PA", 0, 0, -1},
      {"a ZIP+4 in the result's state", true, 1001, 0, 0, "PA", 0, 42, 12},
      {"the state found by its abbreviation", true, 1001, 0, -1, "PA", 0, 42, 12},
      {"an unknown state", true, 1001, 0, -1, "ZZ", 0, 0, 12},
      {"the ZIP default takes the city-state county", true, 1001, 0, 0, "PA", 1, 77, 12},
      {"no add-on leaves both unset", true, 0, 0, 0, "PA", 0, 0, -1},
      {"a non-deliverable address from the location word", true, 0, 53, 0, "PA", 0, 321, 9},
  };
  for (const Case& c : cases) {
    const OptionScope option(Option::kProfileNineRules, c.option ? 1 : 0);
    LookupResult& r = Fresh(kZipOnFile, c.addOn, -1);
    r.terminationCode = c.termcode;
    r.stateIndex = c.stateIndex;
    SetFixedText(r.stateName, c.stateName);
    SetFixedText(r.streetName, "MAIN");
    SetFixedText(r.primaryNumber, "123");
    r.zipDefaultFlag = c.zipDefault;
    Engine().ResultFinishing().AssignCountyCode();
    Engine().ResultFinishing().AssignCongressionalDistrict();
    EXPECT_EQ(r.countyCode, c.county) << c.what;
    EXPECT_EQ(r.congressionalDistrict, c.district) << c.what;
  }
}

// Both numbers must be above 0 and must differ. First 1 and chosen 2 is an alternate; with 3 and 0
// the numbers differ too, but 0 means no candidate.
TEST_F(ResultFinishingTest, AnAlternateCandidateIsAChosenCandidateOtherThanTheFirstRanked) {
  struct Case {
    std::int32_t first, chosen;
    std::uint8_t expected;
  };
  const Case cases[] = {{1, 2, 1}, {2, 2, 0}, {0, 2, 0}, {2, -1, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    LookupResult& r = Fresh(kZipOnFile, 1001, 5);
    Engine().StreetWorkspace().firstRankedCandidate = c.first;
    Engine().StreetWorkspace().storedCandidate = c.chosen;
    Engine().ResultFinishing().CheckAlternateCandidate();
    EXPECT_EQ(r.alternateCandidate, c.expected) << c.first << " " << c.chosen;
  }
}

// Code 200 gives # although it is 128 + 64 + 8, so it has to be recognised before its bits are
// looked at. Otherwise bit 0x80 leaves the text unchanged, as 0x88 reads like 8, and bit 0x40
// turns to the level designators, as 0x41 reads as level 1.
TEST_F(ResultFinishingTest, TheUnitDesignatorTextOfTheDesignatorCode) {
  struct Case {
    std::int32_t code;
    std::string text;
  };
  // The expected texts come from the engine's own tables, so the cases check which entry is
  // picked, not its wording. A std::string cannot be built from a null pointer, hence the test for
  // it.
  const std::string apartment = GetUnitDesignatorText(8) != nullptr ? GetUnitDesignatorText(8) : "";
  const std::string floorText = ZIP5::LevelDesignatorText(1);
  ASSERT_FALSE(apartment.empty());
  ASSERT_FALSE(floorText.empty());
  const Case cases[] = {{0, ""}, {200, "#"}, {8, apartment}, {0x88, apartment}, {0x41, floorText}};
  for (const Case& c : cases) {
    LookupResult& r = Fresh(kZipOnFile, 1001, 5);
    r.SetUnitDesignator("OLD");
    r.standardization.unitDesignatorCode = c.code;
    Engine().ResultFinishing().AssignUnitDesignator();
    EXPECT_EQ(FixedText(r.unitDesignator), c.text) << c.code;
  }
}

// The low bits of the record type decide. 17 (0x11) is searched in the LACS range 101-199, which
// holds 123 but not 250; 33 (0x21) also ends in 1 but is of another kind, so 123 is not found. 20
// (0x14) and 48 (0x30) end in 4 and 0 and take lacsByte instead. Type 5 leaves the flag alone, as
// does a missing add-on.
TEST_F(ResultFinishingTest, TheLacsFlagByRecordTypeFromTheLacsFile) {
  struct Case {
    const char* what;
    std::int32_t addOn, recordType;
    const char* primary;
    const char* alternatePrimary;
    std::uint8_t lacsByte, expected;
  };
  const Case cases[] = {
      {"street record in the range", 1001, 17, "123", "", 0, 1},
      {"street record outside the range", 1001, 17, "250", "", 0, 0},
      {"the alternate primary when the primary is empty", 1001, 17, "", "150", 0, 1},
      {"a record kind of another LACS kind", 1001, 33, "123", "", 0, 0},
      {"low bits 4 copy the binary match's byte", 1001, 20, "123", "", 1, 1},
      {"low bits 0 copy the binary match's byte", 1001, 48, "123", "", 0, 0},
      {"other low bits leave the flag", 1001, 5, "250", "", 0, 7},
      {"no add-on leaves the flag", 0, 17, "123", "", 0, 7},
  };
  for (const Case& c : cases) {
    LookupResult& r = Fresh(kZipOnFile, c.addOn, 5);
    // No case writes 7, so a 7 afterwards means the flag was not touched.
    r.nineDigit.lacsListed = 7;
    SetFixedText(r.primaryNumber, c.primary);
    SetFixedText(r.preferredStreet.number, c.alternatePrimary);
    Engine().Bfbuf().match.record_type_code = c.recordType;
    Engine().BinaryWorkspace().lacsByte = c.lacsByte;
    Engine().ResultFinishing().AssignLacsIndicator();
    EXPECT_EQ(r.nineDigit.lacsListed, c.expected) << c.what;
  }
}

// Dictionary words: MAIN and ELM strong street-suffix entries (ELM with the
// value 53), ST a strong directional entry, APT a unit designator.
std::vector<std::vector<tarnwicktest::DictionaryWord>> MagnetWords() {
  return {{{{"MAIN"}, 0, 0, 5}, {{"ELM"}, 0, 0, 53}, {{"ST"}, 1, 'N', 3}, {{"APT"}, 2, 'N', 0}, {{"PA"}, 6, 'N', 0}}};
}

// A suffix word is a magnet if a number, a unit word or nothing stands to its left. OAK there
// prevents it, and so does the value 53 even after a number. A directional is a magnet as the last
// word or the one before it: in 123 ST OAK it is, in ST 123 OAK it is not. streetNameFound is set
// in both outcomes.
TEST(MagnetStreetTest, AStreetNameWordIsAMagnetByItsSuffixAndTheWordLeftOfIt) {
  struct Case {
    const char* what;
    const char* line;
    int word;  // counted from the line's last word; -1: no street name
    std::uint8_t found, magnet;
  };
  const Case cases[] = {
      {"a suffix after a number", "123 MAIN ST", 1, 1, 1},
      {"a suffix that begins the line", "MAIN ST", 1, 1, 1},
      {"a suffix after a plain word", "OAK MAIN ST", 1, 1, 0},
      {"a suffix after a unit word", "APT MAIN ST", 1, 1, 1},
      {"a suffix of value 53", "123 ELM ST", 1, 1, 0},
      {"a directional that ends the line", "123 ST", 0, 1, 1},
      {"a directional one word before the end", "123 ST OAK", 1, 1, 1},
      {"a directional further left", "ST 123 OAK", 2, 1, 0},
      {"a word without entries", "123 OAK", 0, 1, 0},
      {"no street name", "123 MAIN ST", -1, 0, 0},
  };
  const tarnwicktest::WrittenDictionary dictionary(MagnetWords());
  for (const Case& c : cases) {
    tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201", c.line});
    ASSERT_TRUE(engine.scanned) << c.what;
    engine.FormatAnalysis().Reset();
    // The work is in the condition: at most four steps run, and one that returns anything but 0
    // ends the loop.
    for (int step = 0; step < 4 && engine.RunFormatAnalysisStep() == 0; ++step) {
    }
    // Words are counted from the right: in 123 MAIN ST, index 0 is ST and 1 is MAIN. Group 1 is
    // the address line, the second text given, and a start of 0 stands for no street name.
    engine.streetNameStart = c.word < 0 ? 0 : engine.TextTable().groups[1].words[static_cast<std::size_t>(c.word)].first;
    engine.ResultFinishing().CheckMagnetStreet();
    EXPECT_EQ(engine.result->streetNameFound, c.found) << c.what;
    EXPECT_EQ(engine.result->magnetStreet, c.magnet) << c.what;
  }
}

class OutcomeFinishingTest : public ::testing::Test {
 protected:
  // The steps write to the engine's current result, so it is pointed at data_.result. Cases that
  // assign a new LookupResult overwrite the same object and leave the pointer valid.
  OutcomeFinishingTest() { engine_.lookupContext.currentResult = &data_.result; }
  ZIP5 engine_;
  vqm::LookupData data_;
};

TEST_F(OutcomeFinishingTest, TheUniqueZipFlagNeedsOneZipCandidateWithoutAZip4Match) {
  struct Case {
    std::int32_t present, word, count, zip4Match;
    std::int32_t expected;
  };
  const Case cases[] = {{1, 1, 1, 0, 1}, {0, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 2, 0, 0}, {1, 1, 1, 1, 0}};
  for (const Case& c : cases) {
    // The first case leaves the flag at 1, so it is put back here.
    data_.result.uniqueZip = 0;
    AFBUF& a = engine_.Afbuf();
    a.zip_present = c.present;
    a.zip = c.word != 0 ? kZipOnFile : 0;
    a.zip_spans.count = c.count;
    engine_.Bfbuf().zip4MatchWord = c.zip4Match;
    engine_.ResultFinishing().CheckUniqueZipDefault();
    EXPECT_EQ(data_.result.uniqueZip, c.expected) << c.present << c.word << c.count << c.zip4Match;
  }
}

// Code 50 becomes 167 for an address line of class 1 whose class_one_word is 0. Without an address
// line and at class 0 it becomes 168, or 169 if alternate_state_word is set. The first case has
// the same words as the one giving 168, so it shows that code 0 is left alone.
TEST_F(OutcomeFinishingTest, TerminationCodesAreRefinedByTheAddressLineAndLineClass) {
  struct Case {
    const char* what;
    std::int32_t code, addressLine, lineClass, classOne, alternateState;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"code 0 stays", 0, 0, 0, 0, 0, 0},
      {"an address line of class 1 without the class-1 word", 50, 1, 1, 0, 0, 167},
      {"an address line of class 1 with it", 50, 1, 1, 1, 0, 50},
      {"an address line of another class", 50, 1, 2, 0, 0, 50},
      {"no address line, class 0", 50, 0, 0, 0, 0, 168},
      {"no address line, class 0, another state", 50, 0, 0, 0, 1, 169},
      {"no address line, class 2", 50, 0, 2, 0, 0, 50},
  };
  for (const Case& c : cases) {
    data_.result.terminationCode = c.code;
    AFBUF& a = engine_.Afbuf();
    a.address_line_word = c.addressLine;
    a.line_class = c.lineClass;
    a.class_one_word = c.classOne;
    a.alternate_state_word = c.alternateState;
    engine_.ResultFinishing().RefineTerminationCode();
    EXPECT_EQ(data_.result.terminationCode, c.expected) << c.what;
  }
}

// The default route and the ZIP default the end of a pass marks, as the
// carrier route takes them: a ZIP Code without the carrier-route flag
// routes every delivery point to C000; the street step's ZIP default
// stands only for an add-on of a ZIP Code on file.
TEST_F(ResultFinishingTest, ZipsWithoutRoutesAndZipDefaultsAreMarkedForTheCarrierRoute) {
  struct Case {
    const char* what;
    std::int32_t zip, addOn, point;
    std::uint8_t zipDefaultBefore;
    std::uint8_t defaultRoute, zipDefault;
    std::string route;
  };
  // The route shows what the marks do. For 15202 the ZIP default is dropped and the route stays
  // without text; had the mark been kept, a route of 0 would have become C000. For 15201 it
  // stands, and C012 is not replaced.
  const Case cases[] = {
      {"a routed ZIP Code keeps its route", kZipOnFile, 1001, 5, 0, 0, 0, "C012"},
      {"a ZIP Code without routes gives C000", kZipWithoutRoutes, 1001, 5, 0, 1, 0, "C000"},
      {"a ZIP default of a ZIP Code on file stands", kZipOnFile, 1001, 5, 1, 0, 1, "C012"},
      {"a ZIP default of a ZIP Code not on file is dropped", kZipOffFile, 1001, 5, 1, 0, 0, ""},
      {"a ZIP default without an add-on is dropped", kZipOnFile, 0, -1, 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookupResult& r = Fresh(c.zip, c.addOn, c.point);
    r.zipDefaultFlag = c.zipDefaultBefore;
    // Has to run first, as AssignCarrierRoute reads both flags.
    Engine().ResultFinishing().MarkZipDefaults();
    EXPECT_EQ(r.defaultRouteFlag, c.defaultRoute);
    EXPECT_EQ(r.zipDefaultFlag, c.zipDefault);
    Engine().ResultFinishing().AssignCarrierRoute();
    EXPECT_EQ(std::string(FixedText(r.carrierRoute.data(), 4)), c.route);
  }
}

// The alternate ZIP Codes are the written city's: an answer in another ZIP
// Code of that city than the written one is flagged.
TEST_F(ResultFinishingTest, AnAnswerInAnotherZipOfTheWrittenCityIsAnAlternateZip) {
  struct Case {
    const char* what;
    std::int32_t inputZip, city, zip, addOn;
    bool alternate;
  };
  // The list is collected from the entry of city 0, which holds 15201, 15202 and 15203. With 15201
  // written, an answer in 15202 is an alternate, while 15299 is not in the list.
  const Case cases[] = {
      {"another ZIP Code of the city", kZipOnFile, 0, kZipOffFile, 5, true},
      {"the written ZIP Code", kZipOnFile, 0, kZipOnFile, 5, false},
      {"a ZIP Code of no city", kZipOnFile, 0, kZipUnknown, 5, false},
      {"no ZIP Code written", 0, 0, kZipOffFile, 5, false},
      {"no city decided", kZipOnFile, -1, kZipOffFile, 5, false},
      {"no add-on", kZipOnFile, 0, kZipOffFile, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(c.zip, c.addOn, 5);
    AFBUF& a = Engine().Afbuf();
    a.zip_input_word = c.inputZip;
    a.city.SetCityEntry(c.city);
    a.city.SetStateIndex(0);
    Engine().ResultFinishing().CollectAlternateZips();
    EXPECT_EQ(Engine().ResultFinishing().CheckAlternateZip(), c.alternate);
  }
}

TEST_F(OutcomeFinishingTest, TheWrittenStateIsTheAlternateStateOfAChange) {
  struct Case {
    const char* what;
    std::int32_t status, written, decided;
    bool changed;
  };
  // The last two cases have the same states, 3 written and 5 decided, and differ in the search
  // status alone: with -1 the written value does not count.
  const Case cases[] = {
      {"the written state decided", 0, 3, 3, false},
      {"another state decided", 0, 3, 5, true},
      {"no state written", -1, 3, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AFBUF& a = engine_.Afbuf();
    a.Clear();
    a.stateSearch.status = c.status;
    a.stateSearch.stateValue = c.written;
    a.city.SetStateIndex(c.decided);
    engine_.ResultFinishing().NoteWrittenState();
    EXPECT_EQ(engine_.ResultFinishing().IsStateChanged(), c.changed);
  }
}

// The class-1 word follows the street step, the ZIP+4 match word the
// answer's add-on: a street line whose street was not found is refined to
// 167; a single written ZIP Code answered without a ZIP+4 is the
// unique-ZIP default, one answered with a ZIP+4 by no street record (a PO
// Box or route line) is not.
TEST_F(OutcomeFinishingTest, TheStreetStepSetsTheClassOneAndZip4MatchWords) {
  struct Case {
    const char* what;
    std::int32_t grade, addOn;
    std::int32_t classOne, zip4Match, termination, unique;
  };
  // The two words are independent. In the third case grade 0 leaves class_one_word at 0, so 50
  // becomes 167, while the add-on keeps uniqueZip at 0. In the second the record keeps 50, and the
  // missing add-on makes the single ZIP Code the unique default.
  const Case cases[] = {
      {"a street record with an add-on", 18, 1001, 1, 1, 50, 0},
      {"a street record without an add-on", 18, 0, 1, 0, 50, 1},
      {"an add-on without a street record", 0, 1001, 0, 1, 167, 0},
      {"no street record and no add-on", 0, 0, 0, 0, 167, 1},
  };
  const OptionScope refine(Option::kProfileNineRules, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data_.result = LookupResult();
    data_.result.terminationCode = 50;
    data_.result.assignedCodes.zip4 = c.addOn;
    engine_.StreetWorkspace().chosen.record.grade = c.grade;
    AFBUF& a = engine_.Afbuf();
    a.Clear();
    a.address_line_word = 1;
    a.line_class = 1;
    a.zip_present = 1;
    a.zip = kZipOnFile;
    a.zip_spans.count = 1;
    // Both words are set before the steps that read them. Bfbuf is not cleared between cases, so
    // NoteZip4Match has to write the 0 as well, as in the second case after the 1 of the first.
    engine_.ResultFinishing().NoteClassOneWord();
    engine_.ResultFinishing().NoteZip4Match();
    EXPECT_EQ(a.class_one_word, c.classOne);
    EXPECT_EQ(engine_.Bfbuf().zip4MatchWord, c.zip4Match);
    engine_.ResultFinishing().CheckUniqueZipDefault();
    engine_.ResultFinishing().RefineTerminationCode();
    EXPECT_EQ(data_.result.terminationCode, c.termination);
    EXPECT_EQ(data_.result.uniqueZip, c.unique);
  }
}

TEST_F(OutcomeFinishingTest, TheNineDigitPathCopiesTheSecondAndAlternateLines) {
  struct Case {
    const char* what;
    int lines;
    std::uint8_t thirdLine, urbanization;
    std::int32_t streetLine;
    const char* alternateBefore;
    const char* second;
    const char* alternate;
  };
  const Case cases[] = {
      {"two lines copy nothing", 2, 0, 0, 0, "", "", ""},
      {"three lines, nothing given: the line above the last", 3, 0, 0, 0, "", "", "L1"},
      {"three lines with an urbanization", 3, 0, 1, 0, "", "", ""},
      {"a third line under a street on line 2 gives line 1", 3, 1, 0, 2, "", "L1", ""},
      {"a third line under a street on line 1 gives line 2", 4, 1, 0, 1, "", "L2", "L2"},
      {"four lines with both given", 4, 1, 1, 2, "", "L1", ""},
      {"four lines with the urbanization only", 4, 0, 1, 0, "", "", "L2"},
      {"five lines with both given", 5, 1, 1, 2, "", "L1", "L3"},
      {"an alternate line already set stays", 5, 0, 0, 0, "KEEP", "", "KEEP"},
  };
  for (const Case& c : cases) {
    data_.result = LookupResult();
    data_.lines.Clear();
    std::vector<std::string> texts;
    for (int i = 0; i < c.lines; ++i) texts.push_back("L" + std::to_string(i));
    tarnwicktest::AddLines(data_.lines, texts);
    // No text is scanned in this test, so the group count is set by hand to agree with the lines.
    engine_.TextTable().groupCount = c.lines;
    LookupResult& r = data_.result;
    r.thirdLineGiven = c.thirdLine;
    r.urbanizationGiven = c.urbanization;
    r.nineDigit.streetLine = c.streetLine;
    SetFixedText(r.alternateLine, c.alternateBefore);
    engine_.ResultFinishing().CopyLinesIntoResult(&data_);
    EXPECT_EQ(FixedText(r.standardization.secondLine), c.second) << c.what;
    EXPECT_EQ(FixedText(r.alternateLine), c.alternate) << c.what;
  }
}

}  // namespace
