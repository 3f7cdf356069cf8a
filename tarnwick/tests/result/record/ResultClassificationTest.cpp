// The default-match classification read from a lookup result's own
// members: the LACS, highrise, listed-address, bare-designator, unique-ZIP
// and no-carrier-route flags where the lookup leaves them.
#include <gtest/gtest.h>

#include <cstdint>

#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "result/record/lookup_classification.h"

namespace {

// The bools from highriseWithoutUnit to lacs become 0 or 1 in the result, and value is the class
// expected back. option38 is no result member: it sets kProfileNineRules while its row runs.
struct ResultRow {
  const char* name;
  std::int32_t addOn, point, recordType;
  bool option38;
  bool highriseWithoutUnit, bare, listed, unique, noRoute, lacs;
  int value;
};

// Neighbouring rows show which input decides. A unique ZIP without a carrier route gives 3 with
// add-on 5 but 4 with add-on 1, and noRoute without unique gives 4. A bare designator turns the
// high-rise default from 3 into 4.
TEST(ResultClassificationTest, EachFlagIsReadFromTheMemberTheLookupWrites) {
  const ResultRow rows[] = {
      {"no add-on", 0, -1, 17, false, false, false, false, false, false, false, 4},
      {"no add-on, a record code under option 38", 0, -1, 20, true, false, false, false, false, false, false, 1},
      {"a rural route record", 5, 1, 36, false, false, false, false, false, false, false, 0},
      {"a rural route default", 5, 99, 20, false, false, false, false, false, false, false, 1},
      {"a high-rise exact match", 5, 1, 49, false, false, false, false, false, false, false, 2},
      {"a high-rise default without a unit", 5, 99, 33, false, true, false, false, false, false, false, 3},
      {"the same with a bare designator", 5, 99, 33, false, true, true, false, false, false, false, 4},
      {"a listed high-rise address", 5, 1, 33, false, false, false, true, false, false, false, 3},
      {"a unique ZIP without a carrier route", 5, 1, 17, false, false, false, false, true, true, false, 3},
      {"a unique ZIP with add-on 1", 1, 1, 17, false, false, false, false, true, true, false, 4},
      {"no carrier route without a unique ZIP", 5, 1, 17, false, false, false, false, false, true, false, 4},
      {"a LACS address", 5, 1, 36, false, false, false, false, false, false, true, 0},
  };
  for (const ResultRow& row : rows) {
    SCOPED_TRACE(row.name);
    const tarnwicktest::OptionScope option(Option::kProfileNineRules, row.option38 ? 1 : 0);
    // A new result for each row keeps the flags of an earlier row from deciding a later one.
    LookupResult result;
    result.assignedCodes = ZipCodeTriple(15201, row.addOn, row.point, 0);
    result.recordTypeCode = row.recordType;
    result.nineDigit.highriseWithoutUnit = row.highriseWithoutUnit ? 1 : 0;
    result.SetSuiteLinkCandidateFlag(row.bare ? 1 : 0);
    result.nineDigit.listedAddress = row.listed ? 1 : 0;
    result.uniqueZip = row.unique ? 1 : 0;
    result.noCarrierRoute = row.noRoute ? 1 : 0;
    result.nineDigit.lacsListed = row.lacs ? 1 : 0;
    // The start value 7 is neither 0 nor 1, so the check below also fails if the call leaves the
    // flag unwritten for an address that is not listed.
    std::uint8_t lacs = 7;
    EXPECT_EQ(ClassifyLookupResult(result, &lacs), row.value);
    EXPECT_EQ(lacs, row.lacs ? 1 : 0);
  }
}

}  // namespace
