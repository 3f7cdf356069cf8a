// The exports the bridge answers without the engine: fixed results, results
// that tell whether the calling thread opened the bridge, and z4ctyget's
// check of a ZIP Code text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quorbit_test_support.h"

namespace quorbittest {
namespace {

using AddressKeyFn = int(ADDR_REC*, const char*);
using AddressFn = int(ADDR_REC*);
using CityKeyFn = int(CITY_REC*, const char*);
using CityFn = int(CITY_REC*);
using StreetNamesFn = int(ADDR_REC*, CITY_REC*);
using IntArgFn = int(int);
using VoidArgFn = void(int);
using TextFn = const char*();

// The answers of the browse-style exports on a thread that has not opened
// the bridge, and on one that has.
TEST(FixedExports, BrowseStyleAnswersFollowTheThreadsOpenedMark) {
  BridgeScenario bridge(Files());
  ADDR_REC record;
  CITY_REC city;
  // Recognisable fill bytes let the comparison at the end show that none of the calls wrote into
  // the caller's records.
  std::memset(&record, 'r', sizeof record);
  std::memset(&city, 'c', sizeof city);
  // Run once before and once after the opening. The results come back in the order of the calls,
  // which is the order of the expected lists below.
  auto answers = [&] {
    return std::vector<int>{
        bridge.Export<AddressKeyFn>("z4adrget")(&record, "123456"),
        bridge.Export<AddressKeyFn>("z4adrgetByZip")(&record, "12345"),
        bridge.Export<AddressFn>("z4adrnxt")(&record),
        bridge.Export<CityFn>("z4ctynxt")(&city),
        bridge.Export<StreetNamesFn>("_Z22z4streetNamesByCityZipP8ADDR_RECP8CITY_REC")(&record, &city),
        bridge.Export<AddressFn>("_Z26z4streetRangesByStreetNameP8ADDR_REC")(&record),
    };
  };
  // On a thread that has not opened the bridge the answer is 2 throughout, whatever the export.
  EXPECT_EQ(answers(), (std::vector<int>{2, 2, 2, 2, 2, 2}));
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  // After the opening z4adrget still answers 2, the ZIP lookup and z4adrnxt answer 0, and the last
  // three answer 1. The change depends only on the opening, as the arguments are the same.
  EXPECT_EQ(answers(), (std::vector<int>{2, 0, 0, 1, 1, 1}));
  ADDR_REC untouchedRecord;
  CITY_REC untouchedCity;
  std::memset(&untouchedRecord, 'r', sizeof untouchedRecord);
  std::memset(&untouchedCity, 'c', sizeof untouchedCity);
  EXPECT_EQ(std::memcmp(&record, &untouchedRecord, sizeof record), 0);
  EXPECT_EQ(std::memcmp(&city, &untouchedCity, sizeof city), 0);
}

// One to five digits are accepted unless they are all zeros, and a refused text leaves the record
// as it was. A short text is padded with zero bytes to five: "123" becomes 123 and two zeros, and
// the sixth byte keeps its fill.
TEST(FixedExports, CityGetChecksAndCopiesTheZipCode) {
  struct Case {
    const char* zip;
    int result;
    std::string zipCode;  // the six bytes of zip_code afterwards
  } cases[] = {
      {"12345", 0, "12345c"},
      {"123", 0, std::string("123\0\0c", 6)},
      {"00000", 1, "cccccc"},
      {"", 1, "cccccc"},
      {"1234A", 1, "cccccc"},
      {"123456", 1, "cccccc"},
      {" 1234", 1, "cccccc"},
      {nullptr, 1, "cccccc"},
  };
  BridgeScenario bridge(Files());
  auto ctyget = bridge.Export<CityKeyFn>("z4ctyget");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip == nullptr ? "(null)" : c.zip);
    CITY_REC city;
    std::memset(&city, 'c', sizeof city);
    EXPECT_EQ(ctyget(&city, c.zip), c.result);
    // Built with the field's size because an accepted five-digit text is not terminated; reading
    // it as a C string would run into the fill bytes.
    EXPECT_EQ(std::string(city.zip_code, sizeof city.zip_code), c.zipCode);
    EXPECT_EQ(std::string(city.city_name, sizeof city.city_name), std::string(sizeof city.city_name, 'c'));
  }
  // A null record is refused with the same 1 as a bad ZIP Code, even when the text is valid.
  EXPECT_EQ(ctyget(nullptr, "12345"), 1);
}

TEST(FixedExports, FixedResults) {
  BridgeScenario bridge(Files());
  EXPECT_EQ(bridge.Export<VoidIntFn>("z4close")(), 0);
  for (const char* name : {"z4CloseDpv", "z4DpvIsDisabled", "z4EndBatch", "z4ReloadDpv", "z4DpvGetLastErrorCode"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bridge.Export<VoidIntFn>(name)(), 0);
  }
  // Negative, zero and larger arguments show that the answer does not depend on the argument.
  for (int argument : {-1, 0, 1, 7}) {
    EXPECT_EQ(bridge.Export<IntArgFn>("z4DpvGetCode")(argument), 1);
    EXPECT_EQ(bridge.Export<IntArgFn>("z4DpvIsConfirmed")(argument), -1);
  }
  // These two return nothing, so the test can only show that they come back and, with the check of
  // the engine's calls below, that they do not reach Tolvane.
  bridge.Export<VoidArgFn>("z4DpvLoadToMemory")(1);
  bridge.Export<VoidArgFn>("_Z12z4LoadAllScfi")(1);
  EXPECT_EQ(bridge.Export<TextFn>("z4DpvGetVersion")(), nullptr);
  // The footnotes are an empty text, the same on every call.
  const char* footnotes = bridge.Export<TextFn>("z4DpvGetFootnotes")();
  // Asserted first because the missing version above is a null pointer, whereas missing footnotes
  // are an empty text that a caller can read directly.
  ASSERT_NE(footnotes, nullptr);
  EXPECT_STREQ(footnotes, "");
  EXPECT_EQ(bridge.Export<TextFn>("z4DpvGetFootnotes")(), footnotes);

  Z4_ENV env;
  // The fill is checked at strConfigFile's first byte and rsvd2's last one: the call reports
  // success but leaves the caller's block unfilled.
  std::memset(&env, 'e', sizeof env);
  EXPECT_EQ(bridge.Export<int(Z4_ENV*)>("z4getenv")(&env), 0);
  EXPECT_EQ(env.strConfigFile[0], 'e');
  EXPECT_EQ(env.rsvd2[sizeof env.rsvd2 - 1], 'e');
  GET_ZIPCODE_STRUCT zip;
  std::memset(&zip, 'z', sizeof zip);
  EXPECT_EQ(bridge.Export<int(GET_ZIPCODE_STRUCT*)>(Z4_QUORBIT_GETZIP_SYMBOL)(&zip), 0);
  EXPECT_EQ(std::string(zip.finance_num, sizeof zip.finance_num), std::string(sizeof zip.finance_num, 'z'));
  ZIP4_PARM parm{};
  EXPECT_EQ(bridge.Export<BrowserFn>("z4DpvAdrInq")(&parm), 0);
  // A null block is refused with the failure code.
  EXPECT_EQ(bridge.Export<BrowserFn>("z4DpvAdrInq")(nullptr), 1);
  // Null is accepted here with 0, unlike in z4DpvAdrInq just above, so the two must not share one
  // null check.
  EXPECT_EQ(bridge.Export<OpenFn>("z4DpvOpencfg")(nullptr), 0);

  // None of them reaches the engine, and closing leaves the bridge open.
  EXPECT_TRUE(bridge.TolvaneCalls().empty());
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  EXPECT_EQ(bridge.Export<VoidIntFn>("z4close")(), 0);
  // The answer -1 means that the bridge was already open. Had z4close released anything, this
  // opening would have made it again and answered 0.
  EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/d")), -1);
}

// Hosts look exports up by exact name, so a name that appears by accident could be bound. Plain
// z4getzip is absent as well; the ZIP Code call is reached through Z4_QUORBIT_GETZIP_SYMBOL.
TEST(FixedExports, NoSTDTwinsAreExported) {
  BridgeScenario bridge(Files());
  for (const char* name : {"z4opencfgSTD", "z4geterrorSTD", "z4dateSTD", "z4verSTD", "z4getzip"}) {
    EXPECT_FALSE(bridge.HasExport(name)) << name;
  }
}

}  // namespace
}  // namespace quorbittest
