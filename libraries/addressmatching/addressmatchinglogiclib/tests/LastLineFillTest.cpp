// The last line of an answer and of an address without answer: which city
// is shown, its names and state, the ZIP Code text and the flags that go
// with them, over written City-State data.

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "AddressCasFixture.h"
#include "CandidateFixtures.h"
#include "datafiles/CityStateFile.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "testing/sample_dictionary.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
namespace ids = testkit::sample_ids;
using Matcher = ML::CZip4CandidateMatcher;

// City ids of the data below.
constexpr std::int32_t kSpringfield = 0;  // IL: 62704 and 62701, both marked; 62704's first city
constexpr std::int32_t kLelandGrove = 1;  // IL: 62704, marked (a mailing name that is not preferred)
constexpr std::int32_t kJerome = 2;       // IL: 62704, not marked (not a mailing name)
constexpr std::int32_t kMadison = 3;      // WI: 53703
constexpr std::int32_t kHoltsville = 4;   // NY: 501

// A last line whose tests the test sets, besides those of the fixture's.
class ScriptedLastLine : public candidate_fixtures::FakeLastLine {
 public:
  // The ZIP Codes that ContainsMarkedZip accepts; the tests use them to make the input city valid
  // or not valid for the answer's ZIP Code.
  std::set<std::int32_t> markedZips;
  bool locationFlag = true;
  std::string cityText = "SPRINGFIELD";
  std::string stateText = "IL";
  std::string zipText = "62704";
  // The one ZIP Code of the city, or 0 for none.
  std::int32_t singleZip = 0;

  std::int32_t GetSingleZip() const override { return singleZip; }
  bool ContainsMarkedZip(std::int32_t z) const override { return markedZips.count(z) != 0; }
  bool HasLocationFlag() const override { return locationFlag; }
  std::string GetCityText() const override { return cityText; }
  std::string GetStateText() const override { return stateText; }
  std::string GetZipText() const override { return zipText; }
};

class LastLineFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::AddressCas cas = testkit::SampleAddressCas();
    // Reading word[0] of an empty string_view would be undefined, so an empty word gets the key
    // 'A'; other words are keyed by their first letter, SPRINGFIELD by 'S'.
    cas.phoneticKey = [](std::string_view word) { return word.empty() ? 'A' : word[0]; };
    auto city = [&](const char* name, std::int32_t state, std::vector<testkit::CasCityZip> zips) {
      testkit::CasCity c;
      c.name = name;
      c.stateId = state;
      c.zips = std::move(zips);
      cas.cities.push_back(c);
    };
    // The order of these calls must agree with the city id constants, from kSpringfield as 0 to
    // kHoltsville as 4. The order also matters within a ZIP Code: SPRINGFIELD comes before the
    // other cities of 62704 and is the one the tests expect as its preferred city. The second
    // value of a ZIP Code entry is its mark.
    city("SPRINGFIELD", ids::kIllinois, {{62704, true, 0, 0}, {62701, true, 0, 0}});
    city("LELAND GROVE", ids::kIllinois, {{62704, true, 0, 0}});
    city("JEROME", ids::kIllinois, {{62704, false, 0, 0}});
    city("MADISON", ids::kWisconsin, {{53703, true, 0, 0}});
    city("HOLTSVILLE", ids::kNewYork, {{501, true, 0, 0}});
    // The data must be loaded before its location can be opened. A failed ASSERT in SetUp keeps
    // the test body from running on absent data.
    ASSERT_TRUE(addressCas_.Load(cas));
    ASSERT_FALSE(cityState_.Open(addressCas_.Location()).IsError());
    // The base setting is casing on with format 0, under which the tests expect names in capitals;
    // single tests change it.
    prefs_.casingOff = false;
    prefs_.CASING = 0;
  }

  // The last line of an input city id (-1 none) whose ZIP Code is 62704.
  ScriptedLastLine InputCity(std::int32_t keyId, std::set<std::int32_t> marked) {
    // Only the id and the marks change here, while the text stays SPRINGFIELD. An expected LELAND
    // GROVE or JEROME therefore shows that the name was read from the City-State data by id, not
    // copied from the input text.
    ScriptedLastLine line;
    line.keyId = keyId;
    line.markedZips = std::move(marked);
    return line;
  }

  // Builds the place of an answer: its ZIP Code, its city id (-1 for an answer without a city)
  // and, in highBit, whether the ZIP Code is unique.
  static DF::CLocationMinusData Location(std::int32_t zip, std::int32_t cityId, bool unique = false) {
    DF::CLocationMinusData location;
    location.number24 = zip;
    location.recordNumber = cityId;
    location.highBit = unique ? 1 : 0;
    return location;
  }

  // Starts from a new output record, so nothing of an earlier row can satisfy an expectation.
  ML::CMatchingOutput Fill(const ScriptedLastLine& line, const DF::CLocationMinusData& location) {
    ML::CMatchingOutput out;
    Matcher::FillLastLine(prefs_, line, location, cityState_, out);
    return out;
  }

  ML::CMatchingPrefs prefs_;
  DF::CCityStateFileInterface cityState_;

 private:
  address_cas_fixture::AddressCasFile addressCas_;
};

// The location is the same in each row, 62704 with SPRINGFIELD, so only the input city, its marks
// and the two preferences decide. Forcing the ZIP+4 city overrides the wish to keep a non-mailing
// city, but does not displace a city that is marked for the ZIP Code. CityFullName can differ from
// City: a kept JEROME still has the full name SPRINGFIELD.
TEST_F(LastLineFillTest, CityKeptReplacedOrForcedByTheZipCode) {
  struct Row {
    const char* what;
    std::int32_t inputCity;
    std::set<std::int32_t> marked;
    bool keepNonMailing, forceZip4City;
    const char* city;
    const char* fullName;
    int kept;
  };
  const std::vector<Row> rows = {
      {"valid, not preferred: kept", kLelandGrove, {62704}, false, false, "LELAND GROVE", "LELAND GROVE", 1},
      {"valid under force: kept", kLelandGrove, {62704}, false, true, "LELAND GROVE", "LELAND GROVE", 1},
      {"not valid: replaced", kJerome, {}, false, false, "SPRINGFIELD", "SPRINGFIELD", 0},
      {"non-mailing city kept", kJerome, {}, true, false, "JEROME", "SPRINGFIELD", 1},
      {"never kept under force", kJerome, {}, true, true, "SPRINGFIELD", "SPRINGFIELD", 0},
      {"city of another state replaced", kMadison, {62704}, false, false, "SPRINGFIELD", "SPRINGFIELD", 1},
      {"no input city", -1, {}, false, false, "SPRINGFIELD", "SPRINGFIELD", 0},
  };
  for (const Row& row : rows) {
    prefs_.INTERNAL_CT_KEEP_NON_MAILING_CITY = row.keepNonMailing;
    prefs_.CT_FORCE_ZIP4_CITY = row.forceZip4City;
    const ML::CMatchingOutput out = Fill(InputCity(row.inputCity, row.marked), Location(62704, kSpringfield));
    EXPECT_EQ(out.City, row.city) << row.what;
    EXPECT_EQ(out.CityFullName, row.fullName) << row.what;
    EXPECT_EQ(out.CityKept, row.kept) << row.what;
    EXPECT_EQ(out.State, "IL") << row.what;
    // CityZip4 names the city of the answer's location, whichever city is shown in City.
    EXPECT_EQ(out.CityZip4, "SPRINGFIELD") << row.what;
    EXPECT_EQ(out.ZipCode, "62704") << row.what;
    EXPECT_EQ(out.Coded, 1) << row.what;
  }
}

// JEROME is not marked for 62704 and the location has no city of its own, so the name shown comes
// from the first city of the ZIP Code. CityZip4 stays empty because there is no record city to
// name.
TEST_F(LastLineFillTest, AnswerWithoutCityTakesThePreferredCity) {
  const ML::CMatchingOutput out = Fill(InputCity(kJerome, {}), Location(62704, -1));
  EXPECT_EQ(out.City, "SPRINGFIELD");
  EXPECT_EQ(out.CityZip4, "");
  // The City-State keys of the city shown come with it.
  EXPECT_EQ(out.FoundLastLineKeys.keyId, kSpringfield);
  EXPECT_EQ(out.FoundLastLineKeys.hasMarkedZip, 1);
  // A unique ZIP Code names the preferred city as the city of the record.
  ScriptedLastLine unique = InputCity(kJerome, {});
  unique.uniqueZip = true;
  EXPECT_EQ(Fill(unique, Location(62704, -1)).CityZip4, "SPRINGFIELD");
}

// ZIP Codes are held as numbers, so 501 has to be padded with zeros to "00501" when it is written.
TEST_F(LastLineFillTest, ZipCodeInFiveDigitsAndTheState) {
  const ML::CMatchingOutput out = Fill(InputCity(kHoltsville, {501}), Location(501, kHoltsville));
  EXPECT_EQ(out.ZipCode, "00501");
  EXPECT_EQ(out.City, "HOLTSVILLE");
  EXPECT_EQ(out.State, "NY");
}

// The input's unique mark counts only while its ZIP Code is the answer's: 62704 against 62704
// gives 1, 62701 against 62704 gives 0. For this input, which has a city, a unique location does
// not raise the flag either.
TEST_F(LastLineFillTest, UniqueZipFlagFromTheInputZipOrTheLocation) {
  ScriptedLastLine line = InputCity(kSpringfield, {62704});
  line.uniqueZip = true;
  EXPECT_EQ(Fill(line, Location(62704, kSpringfield)).LastLineFlag, 1);
  line.zip = 62701;  // the answer's ZIP Code differs from the input's
  EXPECT_EQ(Fill(line, Location(62704, kSpringfield)).LastLineFlag, 0);
  EXPECT_EQ(Fill(line, Location(62704, kSpringfield, true)).LastLineFlag, 0);
  // Without an input city, and with a ZIP Code other than the answer's, the location decides: the
  // next two calls differ only in its unique mark.
  ScriptedLastLine none = InputCity(-1, {});
  none.zip = 62701;
  EXPECT_EQ(Fill(none, Location(62704, kSpringfield, true)).LastLineFlag, 1);
  EXPECT_EQ(Fill(none, Location(62704, kSpringfield, false)).LastLineFlag, 0);
}

// The comparison is exact in case: "Springfield" differs from the city SPRINGFIELD as written and
// stays.
TEST_F(LastLineFillTest, ExtraInformationEqualToTheCityIsEmptied) {
  for (const auto& [extra, kept] : std::vector<std::pair<std::string, std::string>>{
           {"SPRINGFIELD", ""}, {"Springfield", "Springfield"}, {"BLDG 4", "BLDG 4"}}) {
    // ExtraInfo must be set before the call, which is why the Fill helper with its new output
    // record does not serve here.
    ML::CMatchingOutput out;
    out.ExtraInfo = extra;
    Matcher::FillLastLine(prefs_, InputCity(kSpringfield, {62704}), Location(62704, kSpringfield), cityState_, out);
    EXPECT_EQ(out.ExtraInfo, kept) << extra;
  }
}

TEST_F(LastLineFillTest, AbbreviatedCityNameByTheCityFormat) {
  // Format 2 gives capitals at the start of words only, and it applies to the kept input city as
  // well as to the city of the location.
  prefs_.CASING = 2;
  const ML::CMatchingOutput out = Fill(InputCity(kLelandGrove, {62704}), Location(62704, kSpringfield));
  EXPECT_EQ(out.City, "Leland Grove");
  EXPECT_EQ(out.CityZip4, "Springfield");
}

class UnmatchedLastLineTest : public LastLineFillTest {
 protected:
  // A last line that resolved nothing: the input's fields are used.
  static ScriptedLastLine Unresolved() {
    // The inherited texts still read SPRINGFIELD IL 62704, so a result such as "6270" can only
    // come from the input's own fields.
    ScriptedLastLine line;
    line.keyId = -1;
    line.locationFlag = false;
    line.cityZips.clear();
    return line;
  }

  ML::CMatchingOutput FillUnmatched(const ScriptedLastLine& line, const ML::CMatchingInput& input) {
    ML::CMatchingOutput out;
    Matcher::FillUnmatchedLastLine(prefs_, input, line, cityState_, out);
    return out;
  }

  // LastLine stays empty here, and that is what makes the separate fields count.
  static ML::CMatchingInput Fields(const char* city, const char* state, const char* zip) {
    ML::CMatchingInput input;
    input.City = city;
    input.State = state;
    input.ZipCode = zip;
    return input;
  }
};

TEST_F(UnmatchedLastLineTest, SeparateFieldsAndTheirZipCodeForms) {
  struct Row {
    const char* zip;
    const char* written;
  };
  // An add-on is cut off only when it is made of digits or is empty after the hyphen. "62704-12A4"
  // is kept whole, "6270" is not padded, and a code with letters is only put in capitals.
  const std::vector<Row> rows = {
      {"627041234", "62704"}, {"62704-1234", "62704"}, {"62704-", "62704"}, {"62704-12A4", "62704-12A4"},
      {"62704", "62704"},     {"6270", "6270"},        {"k1a 0b1", "K1A 0B1"},
  };
  for (const Row& row : rows) {
    const ML::CMatchingOutput out = FillUnmatched(Unresolved(), Fields("Springfield", "il", row.zip));
    EXPECT_EQ(out.ZipCode, row.written) << row.zip;
    EXPECT_EQ(out.Coded, 0) << row.zip;
    EXPECT_EQ(out.City, "SPRINGFIELD");
    EXPECT_EQ(out.CityFullName, "SPRINGFIELD");
    EXPECT_EQ(out.State, "IL");
  }
  // With casing off nothing is tidied but the nine digits.
  prefs_.casingOff = true;
  EXPECT_EQ(FillUnmatched(Unresolved(), Fields("x", "il", "62704-1234")).ZipCode, "62704-1234");
  EXPECT_EQ(FillUnmatched(Unresolved(), Fields("x", "il", "627041234")).ZipCode, "62704");
  EXPECT_EQ(FillUnmatched(Unresolved(), Fields("x", "il", "627041234")).State, "il");
}

// A filled LastLine takes precedence over the separate fields, so neither ELSEWHERE nor 53703
// shows. The add-on is kept here and joined with a blank, unlike the field form "62704-1234",
// which is cut to five digits.
TEST_F(UnmatchedLastLineTest, ParsedLastLineWhenTheInputHasOne) {
  ML::CMatchingInput input = Fields("ELSEWHERE", "WI", "53703");
  input.LastLine = "SPRINGFIELD IL 62704";
  ScriptedLastLine line = Unresolved();
  line.zipText = "62704";
  line.addOnText = "1234";
  const ML::CMatchingOutput out = FillUnmatched(line, input);
  EXPECT_EQ(out.City, "SPRINGFIELD");
  EXPECT_EQ(out.ZipCode, "62704 1234");  // the ZIP part's tokens
}

// The city resolves and holds the ZIP Code, so the address is coded although nothing matched it.
// Both input flags and the input's City-State keys are filled as well.
TEST_F(UnmatchedLastLineTest, ZipCodeInTheCityIsCoded) {
  ScriptedLastLine line = InputCity(kSpringfield, {62704});
  line.zipText = "62704";
  ML::CMatchingOutput out = FillUnmatched(line, ML::CMatchingInput());
  EXPECT_EQ(out.ZipCode, "62704");
  EXPECT_EQ(out.Coded, 1);
  EXPECT_EQ(out.LastLineFlag, 0);
  EXPECT_EQ(out.InputLastLineFlag1, 1);
  EXPECT_EQ(out.InputLastLineFlag2, 1);
  EXPECT_EQ(out.InputLastLineKeys.keyId, kSpringfield);
  // A ZIP Code that the city holds is written in five digits even when the text has three, so 501
  // becomes "00501". The number, the text and the city's list are changed together to keep the
  // last line consistent.
  line.zipText = "501";
  line.zip = 501;
  line.cityZips = {501};
  EXPECT_EQ(FillUnmatched(line, ML::CMatchingInput()).ZipCode, "00501");
}

// A unique ZIP Code that the given city does not hold contradicts that city, so the output gets
// neither its text nor the coded mark.
TEST_F(UnmatchedLastLineTest, UniqueZipOutsideTheGivenCityIsDropped) {
  ScriptedLastLine line = InputCity(kSpringfield, {});
  line.uniqueZip = true;
  line.zip = 53703;
  line.zipText = "53703";
  ML::CMatchingOutput out = FillUnmatched(line, ML::CMatchingInput());
  EXPECT_EQ(out.ZipCode, "");
  EXPECT_EQ(out.Coded, 0);
  // Without a city the unique ZIP Code is written, not coded.
  line.cityEmpty = true;
  out = FillUnmatched(line, ML::CMatchingInput());
  EXPECT_EQ(out.ZipCode, "53703");
  EXPECT_EQ(out.Coded, 0);
}

TEST_F(UnmatchedLastLineTest, UncorrectedLastLineUpdatedFromTheData) {
  prefs_.UPDATE_UNCORRECTED_CITYSTZIP = true;
  // Only a ZIP Code given: the ZIP Code's preferred city and its state.
  ScriptedLastLine zipOnly = Unresolved();
  // Unresolved() clears the location flag; it is set again because the ZIP Code does lead to a
  // place, only the city and the state are not given. The city text is emptied so that SPRINGFIELD
  // can only come from the data.
  zipOnly.locationFlag = true;
  zipOnly.cityEmpty = true;
  zipOnly.stateEmpty = true;
  zipOnly.cityText = "";
  zipOnly.zipStateId = ids::kIllinois;
  ML::CMatchingOutput out = FillUnmatched(zipOnly, ML::CMatchingInput());
  EXPECT_EQ(out.City, "SPRINGFIELD");
  EXPECT_EQ(out.State, "IL");
}

// MADISON has the single ZIP Code 53703 and the input gives none. With both update preferences off
// the ZIP Code stays empty and uncoded; the five-digit preference alone is enough to fill it in
// and code it.
TEST_F(UnmatchedLastLineTest, OnlyZipCodeOfAWellMatchedCityWhenAskedFor) {
  ScriptedLastLine single = InputCity(kMadison, {});
  single.cityZips = {53703};
  single.zip = 0;
  single.zipText = "";
  single.singleZip = 53703;
  single.cityText = "MADISON";
  single.parsedStateId = ids::kWisconsin;
  prefs_.UPDATE_UNCORRECTED_CITYSTZIP = false;
  prefs_.UPDATE_UNCORRECTED_5DIGIT_ZIP = false;
  ML::CMatchingOutput out = FillUnmatched(single, ML::CMatchingInput());
  EXPECT_EQ(out.ZipCode, "");
  EXPECT_EQ(out.Coded, 0);
  prefs_.UPDATE_UNCORRECTED_5DIGIT_ZIP = true;
  out = FillUnmatched(single, ML::CMatchingInput());
  EXPECT_EQ(out.ZipCode, "53703");
  EXPECT_EQ(out.Coded, 1);
  EXPECT_EQ(out.City, "MADISON");
  // The state text is still the inherited "IL", so WI shows that the state was taken from its id
  // or the data and not from that text.
  EXPECT_EQ(out.State, "WI");
  // A city matched poorly keeps a written ZIP Code it does not hold.
  single.cityGrade = 3;
  single.zipText = "53999";
  out = FillUnmatched(single, ML::CMatchingInput());
  EXPECT_EQ(out.ZipCode, "53999");
  EXPECT_EQ(out.Coded, 0);
}

}  // namespace
