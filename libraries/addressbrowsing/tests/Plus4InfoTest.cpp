/*
 * Checks how one ZIP+4 record is turned into answer fields, input fields and a sort text, and how
 * it is tested against typed numbers. The helpers build ranges, numbers and records in which
 * whatever is not given stays at its default, and many cases rest on such absent parts. The item
 * is built from the finished record, so a test sets the record's fields first. The fixture
 * supplies a query with matching preferences for the calls that need one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/Plus4Info.h"
#include "addressbrowsing/ZipQuery.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/MatchingInput.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace AB = AddressBrowsing;
namespace DF = AddressMatching::DataFiles;
namespace DT = AddressMatching::DataTypes;

// An empty bound is not parsed and stays unset. In the records below parity 1 goes with even
// numbers, 2 with odd ones, and 0 with ranges that hold both.
DT::CAddressRange Range(const std::string& low, const std::string& high, int parity) {
  DT::CAddressRange range;
  if (!low.empty()) range.low.Parse(low);
  if (!high.empty()) range.high.Parse(high);
  range.oddEvenCode = parity;
  return range;
}

// Empty text gives an unset number, which stands for nothing typed.
DT::CAddressNumber Number(const std::string& text) {
  DT::CAddressNumber number;
  if (!text.empty()) number.Parse(text);
  return number;
}

DF::CPlus4Data Record(int type, const DT::CAddressRange& primary) {
  DF::CPlus4Data record;
  record.recordType = type;
  record.primaryRange = primary;
  return record;
}

class Plus4InfoTest : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so numbers parsed into the query do not reach the
  // next one.
  void SetUp() override { query->SetPrefs(std::make_shared<AddressMatching::MatchingLogic::CMatchingPrefs>()); }

  std::shared_ptr<AB::CZipQuery> query = std::make_shared<AB::CZipQuery>(nullptr);
};

TEST_F(Plus4InfoTest, ARangeRecordFillsTheAnswer) {
  DF::CPlus4Data record = Record(DF::CPlus4Data::TypeS, Range("100", "198", 1));
  record.addOnLow = 1;
  record.addOnHigh = 99;
  record.carrierRoute = "C001";
  record.congressionalDistrict = 5;
  record.financeNumber = 1234;
  AB::CPlus4Info item(record);
  // The ZIP Code is set on the item, not on the record. Numbers come out with leading zeros at a
  // fixed width: 501 becomes 00501, add-on 1 becomes 0001, finance number 1234 becomes 001234 and
  // district 5 becomes 05.
  item.m_zip = 501;
  AB::CBrowsingOutput output;
  item.FillOutput(output, query);
  EXPECT_EQ(output.m_primaryLow.str(), "100");
  EXPECT_EQ(output.m_primaryHigh.str(), "198");
  EXPECT_EQ(output.m_primaryParity, 1);
  // The record was given no secondary range, and its parity is then reported as 3.
  EXPECT_EQ(output.m_secondaryParity, 3);
  EXPECT_EQ(output.AddOn, "0001");
  EXPECT_EQ(output.AddOnLow, "0001");
  EXPECT_EQ(output.AddOnHigh, "0099");
  EXPECT_EQ(output.ZipCode, "00501");
  EXPECT_EQ(output.m_recordType, 5);
  EXPECT_EQ(output.GetBrowseLevel(), 8);
  EXPECT_EQ(output.CarrierRoute, "C001");
  EXPECT_EQ(output.CongressionalDistrict, "05");
  EXPECT_EQ(output.m_financeNumber.str(), "001234");
  EXPECT_EQ(output.DefaultRecord, 0);
  AddressMatching::MatchingLogic::CMatchingInput input;
  item.FillInput(input, query);
  // The input gets the whole range as one readable text, while the output above keeps low, high
  // and parity apart.
  EXPECT_EQ(input.PrimaryNumber, "100 to 198 Even");
  EXPECT_EQ(input.UnitNumber, "");
}

// Absent values are not treated alike. AddOn becomes ND and the parity 3, but the add-on bounds
// and the low primary number keep what the answer already held. FillInput differs: it empties a
// primary number that was typed.
TEST_F(Plus4InfoTest, ARecordWithoutAddOnOrRangesKeepsTheAnswersTexts) {
  AB::CPlus4Info item(Record(DF::CPlus4Data::TypeH, DT::CAddressRange()));
  AB::CBrowsingOutput output;
  output.AddOnLow = "kept";
  output.AddOnHigh = "kept";
  output.m_primaryLow = "kept";
  item.FillOutput(output, query);
  EXPECT_EQ(output.AddOn, "ND");
  EXPECT_EQ(output.AddOnLow, "kept");
  EXPECT_EQ(output.AddOnHigh, "kept");
  EXPECT_EQ(output.m_primaryLow.str(), "kept");
  EXPECT_EQ(output.m_primaryParity, 3);
  // A building record without unit designator and units: the default.
  EXPECT_EQ(output.DefaultRecord, 1);
  AddressMatching::MatchingLogic::CMatchingInput input;
  input.PrimaryNumber = "typed";
  item.FillInput(input, query);
  EXPECT_EQ(input.PrimaryNumber, "");
}

struct DistrictCase {
  int district;
  const char* text;
};

void PrintTo(const DistrictCase& c, std::ostream* os) { *os << c.district; }

// Plus4InfoTest is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DistrictTest : public Plus4InfoTest, public ::testing::WithParamInterface<DistrictCase> {};

TEST_P(DistrictTest, DistrictText) {
  DF::CPlus4Data record = Record(DF::CPlus4Data::TypeS, Range("1", "9", 0));
  record.congressionalDistrict = GetParam().district;
  AB::CPlus4Info item(record);
  AB::CBrowsingOutput output;
  item.FillOutput(output, query);
  EXPECT_EQ(output.CongressionalDistrict, GetParam().text);
}

// Both 127 and 255 give AL, 0 gives empty text, and a single digit is padded to two.
INSTANTIATE_TEST_SUITE_P(Districts, DistrictTest,
                         ::testing::Values(DistrictCase{127, "AL"}, DistrictCase{255, "AL"}, DistrictCase{5, "05"},
                                           DistrictCase{0, ""}, DistrictCase{12, "12"}));

struct NumbersCase {
  const char* primary;
  const char* unit;
  // A value of -1 means that no unit designator was typed.
  int designator;
  bool evenPasses;  // 100-198 even, units 1-20
  bool oddPasses;   // 101-199 odd, no units
};

void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.primary << "/" << c.unit << "/" << c.designator; }

class TypedNumbersTest : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(TypedNumbersTest, ThePrimaryDecidesThenTheUnit) {
  DF::CPlus4Data even = Record(DF::CPlus4Data::TypeH, Range("100", "198", 1));
  even.secondaryRange = Range("1", "20", 0);
  AB::CPlus4Info evenItem(even);
  AB::CPlus4Info oddItem(Record(DF::CPlus4Data::TypeS, Range("101", "199", 2)));
  const DT::CAddressNumber primary = Number(GetParam().primary);
  const DT::CAddressNumber unit = Number(GetParam().unit);
  EXPECT_EQ(evenItem.MatchesTypedNumbers(primary, unit, GetParam().designator), GetParam().evenPasses);
  EXPECT_EQ(oddItem.MatchesTypedNumbers(primary, unit, GetParam().designator), GetParam().oddPasses);
}

// With 120 typed, unit 99 does not matter although the even record's units end at 20, because the
// primary number has already decided. Without a primary number, unit 5 passes the record with
// units 1 to 20 and fails the one without units. A designator typed alone fails both records, as
// neither was given one.
INSTANTIATE_TEST_SUITE_P(Numbers, TypedNumbersTest,
                         ::testing::Values(NumbersCase{"", "", -1, true, true}, NumbersCase{"120", "", -1, true, false},
                                           NumbersCase{"121", "", -1, false, true},
                                           NumbersCase{"120", "99", -1, true, false},
                                           NumbersCase{"", "5", -1, true, false}, NumbersCase{"", "", 3, false, false},
                                           NumbersCase{"500", "", -1, false, false}));

TEST_F(Plus4InfoTest, MatchesPrimaryNeedsATypedNumber) {
  AB::CPlus4Info item(Record(DF::CPlus4Data::TypeS, Range("100", "198", 1)));
  // With no number typed this is false, whereas MatchesTypedNumbers passes a record when nothing
  // is typed.
  EXPECT_FALSE(item.MatchesPrimary(*query));
  query->m_primaryNumber.Parse("120");
  EXPECT_TRUE(item.MatchesPrimary(*query));
  query->m_primaryNumber.Clear();
  query->m_primaryNumber.Parse("121");
  EXPECT_FALSE(item.MatchesPrimary(*query));
}

TEST_F(Plus4InfoTest, SortTextIsPrimaryDesignatorUnitAndFirm) {
  DF::CPlus4Data record = Record(DF::CPlus4Data::TypeH, Range("200", "298", 1));
  record.secondaryRange = Range("3", "9", 0);
  AB::CPlus4Info item(record);
  // Empty fields keep their separators, so the low unit number 3 is always the third field; here
  // the second and fourth are empty.
  EXPECT_EQ(item.GetText(*query).str(), "200||3|");
  AB::CPlus4Info other(Record(DF::CPlus4Data::TypeH, Range("200", "298", 1)));
  EXPECT_EQ(other.GetText(*query).str(), "200|||");
}

}  // namespace
