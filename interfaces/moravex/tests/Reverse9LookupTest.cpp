// Reverse-nine lookups through the exported object over written data sets,
// checked against hand-computed packed values.
#include <gtest/gtest.h>

#include "MoravexTestSupport.h"
#include "platform/errors.h"

namespace {

using moravextest::Describe;
using moravextest::Padded;

// ZIP Code 98765 of this key has no entry in the base set's city and urbanization files, so a
// record under it keeps city, state and urbanization empty unless its last line supplies the first
// two.
constexpr std::uint32_t kKey = 987654321;
// The first packed number is a mixed-radix value, lowest digit first: record type (7),
// pre-directional (9), secondary low (115,000), unit designator (25), primary odd/even (4),
// primary low (420,000), then the add-on low on top. Five times the product of the radixes leaves
// the lower digits at 0 and gives an add-on low of 5.
constexpr std::uint64_t kP1AddonLowFive = 7ull * 9 * 115000 * 25 * 4 * 420000 * 5;

// The description of a record with every field at its default but those
// the caller changes.
struct Expected {
  char type = ' ';
  // Code 6 stands for no known record type letter. An entry of zeros gives it together with a
  // blank letter, because digit 0 means "nothing" and 'F', whose code is 0, is packed as digit 1.
  int code = 6;
  std::string pre, plow, phigh;
  char poe = ' ';
  std::string unit, slow, shigh;
  char soe = ' ';
  std::string street, post, suffix, route, lln;
  int addonLow = 0, addonHigh = 0;
  std::string city, state, urb;

  // Must produce the same labels, order and brackets as Describe, since the tests compare the two
  // texts whole. A field added to one has to be added to the other.
  std::string Text() const {
    auto b = [](const std::string& s) { return "[" + s + "]"; };
    return "type=" + std::string(1, type) + " code=" + std::to_string(code) + " pre=" + b(pre) + " plow=" + b(plow) +
           " phigh=" + b(phigh) + " poe=" + std::string(1, poe) + " unit=" + b(unit) + " slow=" + b(slow) +
           " shigh=" + b(shigh) + " soe=" + std::string(1, soe) + " street=" + b(street) + " post=" + b(post) +
           " suffix=" + b(suffix) + " route=" + b(route) + " lln=" + b(lln) + " addon=" + std::to_string(addonLow) +
           "-" + std::to_string(addonHigh) + " city=" + b(city) + " state=" + b(state) + " urb=" + b(urb);
  }
};

// A test first writes a base set, then replaces single files, and only then calls Loaded, so that
// the object finds the final files. gtest builds a new fixture for each test, so folders and
// configuration are not shared between tests.
class Reverse9LookupTest : public ::testing::Test {
 protected:
  // One record puts entry 1 (and 2) into every flat table.
  testkit::NcoaDataSet BaseSet(int productNumber = 1) {
    // The low and high numbers share a table: "1A" and "9" become secondary entries 1 and 2, "100"
    // and "198" primary entries 1 and 2. Index 0 means an empty field, so table entries count from
    // 1. The tests rely on these positions when they pack values by hand.
    testkit::NcoaDetailRecord r;
    r.key = 111110000;
    r.secondaryLow = "1A";
    r.secondaryHigh = "9";
    r.unitDesignator = "APT";
    r.primaryLow = "100";
    r.primaryHigh = "198";
    r.suffix = "ST";
    r.lastLineNumber = "C0001";
    r.carrierRoute = "R001";
    r.streetName = "MAIN";
    testkit::NcoaDataSet set;
    set.productNumber = productNumber;
    set.records = testkit::NcoaRecordsFrom({r});
    set.cityStateLines = {{"C0001", "WA", "SEATTLE"}};
    set.zipCities = {{"12345", "NY", "NEW YORK"}};
    // The leading blanks are deliberate: the city and state test expects the urbanization back
    // without them.
    set.urbanizations = {{"123450001", "  VILLA CAROLINA"}};
    return set;
  }

  // Replaces rv9.esd with the given entries.
  void WriteEntries(const std::vector<testkit::Reverse9Record>& records) {
    // Has to follow fixture.Write, which writes the whole set and would otherwise put its own
    // records back.
    fixture.data.WriteFile("rv9.esd", testkit::WriteReverse9Bytes(records));
  }

  std::unique_ptr<IMoravex> Loaded() {
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
    // The null check keeps a failed creation from crashing here, and the caller then receives
    // null.
    auto moravex = fixture.Create();
    EXPECT_NE(moravex, nullptr);
    if (moravex) {
      EXPECT_EQ(moravex->LoadDataTables(), 0);
    }
    return moravex;
  }

  // A failed lookup comes back as the single text "code N", so a test can compare failures and
  // records in the same way. An empty vector therefore means that the lookup succeeded and found
  // nothing.
  std::vector<std::string> Lookup(IMoravex& moravex, const char* key) {
    std::unique_ptr<IKvReverse9List> list;
    const int code = moravex.GetReverse9List(key, list);
    std::vector<std::string> out;
    if (code != 0) return {"code " + std::to_string(code)};
    for (std::uint32_t i = 0; i < list->GetCount(); ++i) out.push_back(Describe(*list->GetItem(i)));
    return out;
  }

  moravextest::MoravexFixture fixture;
};

// Each case replaces the entry file and loads a new object, then compares the full description, so
// a digit that spills into a neighbouring field shows up as well.
TEST_F(Reverse9LookupTest, PackedFieldsDecodeAsHandComputed) {
  fixture.Write(BaseSet());
  struct Case {
    std::uint64_t p1, p2, p3;
    Expected expected;
  };
  Expected typeF;
  typeF.type = 'F';
  typeF.code = 0;
  Expected addonFive;
  addonFive.addonLow = 5;
  Expected eastAndOdd;
  eastAndOdd.type = 'S';
  eastAndOdd.code = 5;
  eastAndOdd.pre = "E ";
  eastAndOdd.poe = 'O';
  Expected allTables;
  // Table texts keep their blank padding to the table's width, such as 8 for secondary numbers and
  // 10 for primary numbers, while city and state come back trimmed.
  allTables.slow = Padded("1A", 8);
  allTables.unit = "APT ";
  allTables.plow = Padded("100", 10);
  allTables.post = "W ";
  allTables.suffix = "ST  ";
  allTables.soe = 'B';
  allTables.shigh = Padded("9", 8);
  allTables.phigh = Padded("198", 10);
  allTables.addonHigh = 77;
  allTables.lln = "C0001 ";
  allTables.route = "R001";
  allTables.street = Padded("MAIN", 28);
  allTables.city = "SEATTLE";
  allTables.state = "WA";
  const std::uint64_t d = 115000;
  const Case cases[] = {
      {1, 0, 0, typeF},
      {0, 0, 0, Expected{}},
      {kP1AddonLowFive, 0, 0, addonFive},
      {6 + 7 * (1 + 9 * (d * 25 * 3)), 0, 0, eastAndOdd},
      {7 * 9 * (1 + d * (1 + 25 * (0 + 4 * 1))), 8 + 9 * (1 + 210 * (1 + 4 * (2 + d * (2 + 420000 * 77)))),
       1 + 35000 * (1 + 2000 * 1), allTables},
  };
  for (const Case& c : cases) {
    WriteEntries({{kKey, c.p1, c.p2, c.p3}});
    auto moravex = Loaded();
    EXPECT_EQ(Lookup(*moravex, "987654321"), std::vector<std::string>{c.expected.Text()}) << c.p1;
  }
}

TEST_F(Reverse9LookupTest, TheSecondaryRadixFollowsTheProductNumber) {
  // With a radix of 200,000 the value holds only the unit designator 1; with
  // 115,000 its secondary number lies outside the table.
  const std::vector<testkit::Reverse9Record> entry{{kKey, 7ull * 9 * 200000, 0, 0}};
  Expected unit;
  unit.unit = "APT ";
  // 649 is the lowest product number with the larger radix; the next test checks 648 with the same
  // entry.
  fixture.Write(BaseSet(649));
  WriteEntries(entry);
  auto moravex = Loaded();
  EXPECT_EQ(Lookup(*moravex, "987654321"), std::vector<std::string>{unit.Text()});
}

// Read with 115,000, the 200,000 splits into unit designator 1 and secondary number 85,000. The
// secondary table holds two entries, so the lookup fails instead of returning a partly decoded
// record.
TEST_F(Reverse9LookupTest, BelowProduct649TheSecondaryRadixIs115000) {
  fixture.Write(BaseSet(648));
  WriteEntries({{kKey, 7ull * 9 * 200000, 0, 0}});
  auto moravex = Loaded();
  EXPECT_EQ(Lookup(*moravex, "987654321"), std::vector<std::string>{"code " + std::to_string(platform::E_FAIL)});
}

TEST_F(Reverse9LookupTest, CityAndStateComeFromTheLastLineOrTheZipCode) {
  fixture.Write(BaseSet());
  const std::uint64_t knownLastLine = 1;  // "C0001 " is in CLN.TXT
  // Two entries share one key and come back in the order written. The third key has an unlisted
  // ZIP Code, 12346, which leaves the city empty but does not fail the lookup.
  WriteEntries({{123450001, 0, 0, knownLastLine}, {123450001, 0, 0, 0}, {123460001, 0, 0, 0}});
  auto moravex = Loaded();
  std::unique_ptr<IKvReverse9List> list;
  ASSERT_EQ(moravex->GetReverse9List("123450001", list), 0);
  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(moravextest::TextOf(list->GetItem(0)->GetCity()), "SEATTLE");
  // A last line that CLN.TXT does not hold: the ZIP Code's city.
  auto second = list->GetItem(1);
  EXPECT_EQ(moravextest::TextOf(second->GetCity()), "NEW YORK");
  EXPECT_EQ(moravextest::TextOf(second->GetState()), "NY");
  EXPECT_EQ(moravextest::TextOf(second->GetUrbanization()), "VILLA CAROLINA");
  ASSERT_EQ(moravex->GetReverse9List("123460001", list), 0);
  ASSERT_EQ(list->GetCount(), 1u);
  EXPECT_EQ(moravextest::TextOf(list->GetItem(0)->GetCity()), "");
  EXPECT_EQ(moravextest::TextOf(list->GetItem(0)->GetUrbanization()), "");
}

// Leading blanks, a plus sign, leading zeros and trailing text are accepted. Text without a
// number, a negative number or one too large finds nothing, and so does a null key; none of these
// is an error.
TEST_F(Reverse9LookupTest, KeysReadAsNumbers) {
  fixture.Write(BaseSet());
  WriteEntries({{kKey, 1, 0, 0}, {1, 1, 0, 0}});
  auto moravex = Loaded();
  const struct {
    const char* key;
    std::size_t count;
  } cases[] = {{"987654321", 1}, {"  +987654321xyz", 1}, {"0", 0},  {"", 0},
               {"abc", 0},       {"00000001", 1},        {"-1", 0}, {"99999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(Lookup(*moravex, c.key).size(), c.count) << c.key;
  std::unique_ptr<IKvReverse9List> list;
  ASSERT_EQ(moravex->GetReverse9List(nullptr, list), 0);
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(Reverse9LookupTest, ABadEntryFailsTheLookupAndLeavesTheHandle) {
  fixture.Write(BaseSet());
  // DSC.DAT entry 2: a leftover byte of 40; NAM.DAT entry 2: a word of 64,000.
  std::vector<std::uint8_t> descriptors = testkit::EncodeBase40Text("APT", 4);
  // A four-character text takes three bytes, one word for three characters and one byte for the
  // fourth, so these three bytes form the whole second entry.
  descriptors.insert(descriptors.end(), {0x00, 0x01, 40});
  std::vector<std::uint8_t> streets = testkit::EncodeBase40Text("MAIN", 28);
  std::vector<std::uint8_t> badStreet = testkit::EncodeBase40Text("", 28);
  badStreet[4] = 0xFA;  // 64,000 = 0xFA00
  badStreet[5] = 0x00;
  streets.insert(streets.end(), badStreet.begin(), badStreet.end());
  fixture.data.WriteFile("DSC.DAT", descriptors);
  fixture.data.WriteFile("NAM.DAT", streets);
  const std::uint64_t badUnit = 7ull * 9 * 115000 * 2;
  const std::uint64_t badStreetNumber = 35000ull * 2000 * 2;
  const std::uint64_t pastSecondary = 7ull * 9 * 3;  // SNO.DAT holds two entries
  const std::uint64_t pastStreet = 35000ull * 2000 * 3;
  // Keys 1 and 2 reach malformed texts, keys 3 and 4 point past a table's end. Key 5 has a good
  // entry before a bad one, which shows that one bad entry fails the whole lookup and no partial
  // list is returned.
  WriteEntries({{1, badUnit, 0, 0},
                {2, 0, 0, badStreetNumber},
                {3, pastSecondary, 0, 0},
                {4, 0, 0, pastStreet},
                {5, 1, 0, 0},
                {5, pastSecondary, 0, 0}});
  auto moravex = Loaded();
  std::unique_ptr<IKvReverse9List> list;
  // This key has no entry, so the call succeeds with an empty but non-null list. Its address then
  // shows whether a failing lookup touches the caller's pointer.
  ASSERT_EQ(moravex->GetReverse9List("987654321", list), 0);
  IKvReverse9List* kept = list.get();
  for (const char* key : {"1", "2", "3", "4", "5"}) {
    EXPECT_EQ(moravex->GetReverse9List(key, list), platform::E_FAIL) << key;
    EXPECT_EQ(list.get(), kept) << key;
  }
}

TEST_F(Reverse9LookupTest, ARefusedLookupTellsTheLogWhatIsWrongAndInWhichFile) {
  // The state and padding fill the first 21 characters of a city line; the city follows in a field
  // of 28. The double blank in the expected messages comes from the last line's own padding to six
  // characters.
  const std::string city = "C0001 WA" + std::string(13, ' ');
  struct Case {
    const char* what;
    testkit::Reverse9Record entry;
    const char* file;  // replaced by bytes, when not null
    std::string bytes;
    const char* logged;
  };
  const Case cases[] = {
      {"an add-on of five digits",
       {kKey, 7ull * 9 * 115000 * 25 * 4 * 420000 * 10000, 0, 0},
       nullptr,
       "",
       "Its add-on range 10000-0 is not of four digits. (the record of 987654321 in rv9.esd)"},
      {"an entry past the end of its table",
       {kKey, 0, 0, 35000ull * 2000 * 3},
       nullptr,
       "",
       "It names entry 3 of NAM.DAT, which holds 1."},
      {"a city line cut short",
       {kKey, 0, 0, 1},
       "CLN.TXT",
       "C0001 WA" + std::string(13, ' ') + "SEA\n",
       "The line of its last line C0001  in CLN.TXT does not hold a state and a city."},
      {"a city with a control character",
       {kKey, 0, 0, 1},
       "CLN.TXT",
       city + Padded("SEA\001TLE", 28) + "\n",
       "The line of its last line C0001  in CLN.TXT does not hold a state and a city."},
      {"a ZIP Code's city with a control character",
       {123450001, 0, 0, 0},
       "CZP.DAT",
       testkit::WriteZipToCityStateRecords({"12345NYNEW\001YORK"}),
       "The record of its ZIP Code in CZP.DAT does not hold a state and a city."},
      {"an urbanization with a control character",
       {123450001, 0, 0, 0},
       "URBX.LST",
       testkit::WriteUrbanizationList({{"123450001", "VILLA\002CAROLINA"}}),
       "The urbanization of its ZIP+4 in URBX.LST holds a control character."},
  };
  for (const Case& c : cases) {
    // Rewriting the base set in each pass restores the file that the previous case replaced. The
    // case's own file must be written after it.
    fixture.Write(BaseSet());
    WriteEntries({c.entry});
    if (c.file != nullptr) fixture.data.WriteFile(c.file, c.bytes);
    auto moravex = Loaded();
    std::unique_ptr<IKvReverse9List> list;
    EXPECT_EQ(moravex->GetReverse9List(std::to_string(c.entry.key).c_str(), list), platform::E_FAIL) << c.what;
    EXPECT_EQ(list, nullptr) << c.what;
    std::string logged;
    for (const std::string& name : testkit::ListDir(fixture.logs.path())) {
      logged += testkit::ReadFile(fixture.logs.Join(name));
    }
    EXPECT_NE(logged.find(std::string("A reverse-nine lookup failed: Failure parsing reverse 9 record. ") + c.logged),
              std::string::npos)
        << c.what << ": " << logged;
  }
}

}  // namespace
