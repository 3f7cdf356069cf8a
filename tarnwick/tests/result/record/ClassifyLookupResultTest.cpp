// The classification of a lookup result behind the default-match return
// code, over a result double and the option set.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"
#include "result/record/lookup_classification.h"

namespace {

// Answers each question of LookupResultView from a plain field, so a test can combine conditions
// freely without running a lookup.
struct ResultDouble : LookupResultView {
  ZipCodeTriple AssignedCode() const override { return code; }
  std::int32_t RecordTypeCode() const override { return recordTypeCode; }
  bool LacsListed() const override { return lacsListed; }
  bool HighriseWithoutUnit() const override { return highriseWithoutUnit; }
  bool BareDesignator() const override { return bareDesignator; }
  bool ListedAddress() const override { return listedAddress; }
  bool UniqueZipMatch() const override { return uniqueZipMatch; }
  bool NoCarrierRoute() const override { return noCarrierRoute; }
  bool IsHighriseZip4Listed() const override { return highriseListed; }

  // The defaults describe a complete street record: ZIP, add-on 6789, delivery point 1 and record
  // 36, with every condition off. That classifies as 0, so a test has to set just what it wants to
  // differ.
  ZipCodeTriple code{12345, 6789, 1, ' '};
  std::int32_t recordTypeCode = 36;
  bool lacsListed = false, highriseWithoutUnit = false, bareDesignator = false, listedAddress = false,
       uniqueZipMatch = false, noCarrierRoute = false, highriseListed = false;
};

struct Case {
  std::string name;
  ZipCodeTriple code;
  std::int32_t record;
  // An initializer_list refers to its elements without owning them. They live as long as the local
  // table in the test, so a Case must not be copied to a place that outlives it.
  std::initializer_list<Option> options;
  bool highriseWithoutUnit, bareDesignator, listedAddress, uniqueZipMatch, noCarrierRoute, highriseListed;
  int value;
};

// A street record gives 0 when it is complete: an add-on of 0 or above 9999, a delivery point of
// -1 or a ZIP of 0 gives 4. The 0x40 bit of the record code is ignored, so 36 | 0x40 = 100 still
// counts as 36. Option 38 accepts the missing add-on and delivery point, provided there is a
// record code.
TEST(ClassifyLookupResultTest, EveryBranchGivesItsValue) {
  const ZipCodeTriple full{12345, 6789, 1, ' '};
  // Delivery point 99 matters to two kinds of record: general delivery, record 20, goes from 4 to
  // 1, and a highrise without a unit goes from 4 to 3.
  const ZipCodeTriple point99{12345, 6789, 99, ' '};
  const ZipCodeTriple addOn1{12345, 1, 1, ' '};
  // For records 33 and 34 without a unit, 3 needs delivery point 99 or option 38; option 70 beside
  // 38 brings the need for 99 back, and a bare designator gives 4 in either case. A unique ZIP
  // without a carrier route gives 3 unless the add-on is 1 or option 63 or 64 is on, but a listed
  // highrise gives 3 even at add-on 1.
  const Case cases[] = {
      {"street record", full, 36, {}, false, false, false, false, false, false, 0},
      {"flag bits of the record code", full, 36 | 0x40, {}, false, false, false, false, false, false, 0},
      {"other record", full, 33, {}, false, false, false, false, false, false, 4},
      {"no add-on", {12345, 0, 1, ' '}, 36, {}, false, false, false, false, false, false, 4},
      {"add-on above 9999", {12345, 10001, 1, ' '}, 36, {}, false, false, false, false, false, false, 4},
      {"no delivery point", {12345, 6789, -1, ' '}, 36, {}, false, false, false, false, false, false, 4},
      {"no ZIP", {0, 0, -1, ' '}, 36, {}, false, false, false, false, false, false, 4},
      {"no add-on with option 38", {12345, 0, -1, ' '}, 36, {Option::kProfileNineRules}, false, false, false, false, false, false, 0},
      {"no add-on with option 38 and no record code",
       {12345, 0, -1, ' '},
       0,
       {Option::kProfileNineRules},
       false,
       false,
       false,
       false,
       false,
       false,
       4},
      {"general delivery", full, 20, {}, false, false, false, false, false, false, 4},
      {"general delivery 99", point99, 20, {}, false, false, false, false, false, false, 1},
      {"general delivery with option 38", full, 20, {Option::kProfileNineRules}, false, false, false, false, false, false, 1},
      {"record 49", full, 49, {}, false, false, false, false, false, false, 2},
      {"record 50", full, 50, {}, false, false, false, false, false, false, 2},
      {"highrise 99 without unit", point99, 33, {}, true, false, false, false, false, false, 3},
      {"highrise 99 bare designator", point99, 33, {}, true, true, false, false, false, false, 4},
      {"highrise 34 not 99", full, 34, {}, true, false, false, false, false, false, 4},
      {"highrise 36 is not highrise", point99, 36, {}, true, false, false, false, false, false, 0},
      {"highrise with option 38", full, 34, {Option::kProfileNineRules}, true, false, false, false, false, false, 3},
      {"highrise with option 38 bare", point99, 34, {Option::kProfileNineRules}, true, true, false, false, false, false, 4},
      {"highrise with options 38 and 70", full, 34, {Option::kProfileNineRules, Option::kBracketSubstitution}, true, false, false, false, false, false, 4},
      {"highrise with options 38 and 70 at 99", point99, 34, {Option::kProfileNineRules, Option::kBracketSubstitution}, true, false, false, false, false, false, 3},
      {"listed address 33", full, 33, {}, false, false, true, false, false, false, 3},
      {"listed address 34", full, 34, {}, false, false, true, false, false, false, 4},
      {"unique ZIP without route", full, 36, {}, false, false, false, true, true, false, 3},
      {"unique ZIP add-on 1", addOn1, 36, {}, false, false, false, true, true, false, 0},
      {"unique ZIP with option 63", full, 36, {Option::kInputAddOnRules}, false, false, false, true, true, false, 0},
      {"unique ZIP with option 64", full, 36, {Option::kCycleNRules}, false, false, false, true, true, false, 0},
      {"unique ZIP with route", full, 36, {}, false, false, false, true, false, false, 0},
      {"unique ZIP highrise listed", addOn1, 36, {}, false, false, false, true, true, true, 3},
      {"highrise listed without unique ZIP", full, 36, {}, false, false, false, false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The options are global. The saved copy has to be made before the row switches its own on,
    // and it sits inside the loop so that it ends with the row; otherwise option 38 would leak
    // into rows that expect it off.
    const tarnwicktest::SavedOptions saved;
    for (const Option option : c.options) lookupOptions.Set(option, 1);
    ResultDouble result;
    result.code = c.code;
    result.recordTypeCode = c.record;
    result.highriseWithoutUnit = c.highriseWithoutUnit;
    result.bareDesignator = c.bareDesignator;
    result.listedAddress = c.listedAddress;
    result.uniqueZipMatch = c.uniqueZipMatch;
    result.noCarrierRoute = c.noCarrierRoute;
    result.highriseListed = c.highriseListed;
    // Starts at a value that is neither 0 nor 1, so the 0 checked below proves that the call
    // writes the flag even when the address is not listed.
    std::uint8_t lacs = 7;
    EXPECT_EQ(ClassifyLookupResult(result, &lacs), c.value);
    EXPECT_EQ(lacs, 0);
  }
}

TEST(ClassifyLookupResultTest, TheLacsFlagIsReportedForValidAndInvalidResults) {
  ResultDouble result;
  result.lacsListed = true;
  std::uint8_t lacs = 0;
  EXPECT_EQ(ClassifyLookupResult(result, &lacs), 0);
  EXPECT_EQ(lacs, 1);
  // Without add-on and delivery point the class turns to 4, but the flag must still be written, so
  // it is set back to 0 before the call.
  result.code = ZipCodeTriple(12345, 0, -1, ' ');
  lacs = 0;
  EXPECT_EQ(ClassifyLookupResult(result, &lacs), 4);
  EXPECT_EQ(lacs, 1);
  // The flag pointer is optional: with null the class comes back just the same.
  EXPECT_EQ(ClassifyLookupResult(result, nullptr), 4);
}

}  // namespace
