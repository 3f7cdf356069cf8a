// The single addresses of a range: numbers stepped by the odd/even code,
// letters stepped one by one, add-ons advancing with the number, the
// collapse of a plain end onto a lettered one, and the record limit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addons/lacslink/range_exploder.h"
#include "database/access/unit_number.h"

namespace {

using ncla::ExplodedRecordList;
using ncla::RangeExploder;
using ncla::UnitNumber;

struct ExplodedPairs {
  std::int32_t error = 0;
  std::vector<std::pair<std::string, std::string>> records;  // number, add-on
};

// The exploder does its work in the constructor, appending to list, so the error and the records
// can be read straight away. Numbers lose their trailing blanks for comparison, while add-ons are
// kept as stored.
ExplodedPairs ExplodePairs(const std::string& low, const std::string& high, char oddEven, const std::string& lowAddOn,
                           const std::string& highAddOn) {
  ExplodedRecordList list;
  const RangeExploder exploder(UnitNumber(low), UnitNumber(high), oddEven, lowAddOn.c_str(), highAddOn.c_str(), list);
  ExplodedPairs out;
  out.error = exploder.GetError();
  for (const auto& record : list) {
    std::string number(record->primaryNumber.View());
    // For a number of blanks only, the search gives npos, npos + 1 wraps to 0, and the whole text
    // is erased.
    number.erase(number.find_last_not_of(' ') + 1);
    out.records.emplace_back(number, std::string(record->addOn.View()));
  }
  return out;
}

using RecordPairs = std::vector<std::pair<std::string, std::string>>;

TEST(RangeExploderTest, RangesGiveTheirSingleAddresses) {
  // Differing add-ons must advance exactly as the numbers or letters do. From 1 to 4 the number
  // moves by 3, so "0010" to "0013" fits, while "0014" moves by 4 and gives the mismatch error.
  // Other refused ranges, such as an unknown odd/even code, give no records and error 0. A
  // collapsed range or a high end below the low end still gives one record.
  const struct {
    const char* name;
    std::string low, high;
    char oddEven;
    std::string lowAddOn, highAddOn;
    std::int32_t error;
    RecordPairs records;
  } cases[] = {
      {"odd numbers with one add-on",
       "101",
       "109",
       'O',
       "1234",
       "1234",
       0,
       {{"101", "1234"}, {"103", "1234"}, {"105", "1234"}, {"107", "1234"}, {"109", "1234"}}},
      {"add-ons stepping with the numbers",
       "1",
       "4",
       'B',
       "0010",
       "0013",
       0,
       {{"1", "0010"}, {"2", "0011"}, {"3", "0012"}, {"4", "0013"}}},
      {"add-ons stepping by another amount", "1", "4", 'B', "0010", "0014", ncla::kExplodeAddOnMismatch, {}},
      {"middle letters",
       "12A",
       "12D",
       'B',
       "0001",
       "0001",
       0,
       {{"12A", "0001"}, {"12B", "0001"}, {"12C", "0001"}, {"12D", "0001"}}},
      {"letters ignore the odd/even step",
       "12A",
       "12C",
       'O',
       "0001",
       "0001",
       0,
       {{"12A", "0001"}, {"12B", "0001"}, {"12C", "0001"}}},
      {"letters stepping with add-ons",
       "12A",
       "12C",
       'B',
       "0007",
       "0009",
       0,
       {{"12A", "0007"}, {"12B", "0008"}, {"12C", "0009"}}},
      {"letters and add-ons out of step", "12A", "12C", 'B', "0007", "0010", ncla::kExplodeAddOnMismatch, {}},
      {"a plain low end collapses onto the lettered high end", "12", "12D", 'B', "0001", "0001", 0, {{"12D", "0001"}}},
      {"a plain high end collapses onto the lettered low end", "14B", "20", 'B', "0001", "0001", 0, {{"14B", "0001"}}},
      {"equal ends", "77", "77", 'E', "0001", "0001", 0, {{"77", "0001"}}},
      {"even numbers with differing add-ons", "10", "12", 'E', "0010", "0012", 0, {}},
      {"an unknown odd/even code", "10", "12", 'X', "0010", "0010", 0, {}},
      {"a differing add-on that is no number", "1", "3", 'B', "00A1", "0003", 0, {}},
      {"two add-ons that are no numbers count as equal",
       "1",
       "2",
       'B',
       "ABCD",
       "WXYZ",
       0,
       {{"1", "ABCD"}, {"2", "ABCD"}}},
      {"a leading letter", "A1", "A3", 'B', "0001", "0001", 0, {{"A1", "0001"}, {"A2", "0001"}, {"A3", "0001"}}},
      {"leading letters", "A", "C", 'B', "0001", "0001", 0, {{"A", "0001"}, {"B", "0001"}, {"C", "0001"}}},
      {"a second number", "1A1", "1A3", 'O', "0001", "0001", 0, {{"1A1", "0001"}, {"1A3", "0001"}}},
      {"a fraction is written after a blank", "12 1/2", "12 1/2", 'B', "0001", "0001", 0, {{"12 1/2", "0001"}}},
      {"a high end below the low end", "9", "3", 'B', "0001", "0001", 0, {{"9", "0001"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExplodedPairs out = ExplodePairs(c.low, c.high, c.oddEven, c.lowAddOn, c.highAddOn);
    // An empty list occurs both with error 0 and with the mismatch error, so the records alone
    // would not tell these outcomes apart.
    EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(out.records, c.records);
  }
}

TEST(RangeExploderTest, AListOfThirtyTwoThousandRecordsTakesNoMore) {
  ExplodedRecordList list;
  // Of the 40000 numbers only the first 32000 are kept: the range is cut off at the limit and not
  // refused.
  const RangeExploder first(UnitNumber("1"), UnitNumber("40000"), 'B', "0001", "0001", list);
  ASSERT_EQ(list.size(), ncla::kExplodedRecordLimit);
  std::string last(list.back()->primaryNumber.View());
  EXPECT_EQ(last.substr(0, 5), "32000");
  // The same list is handed in again. The exploder adds to what is there, so a full list must stay
  // as it is even for a range of one address.
  const RangeExploder second(UnitNumber("5"), UnitNumber("5"), 'B', "0001", "0001", list);
  EXPECT_EQ(list.size(), ncla::kExplodedRecordLimit);
  // The list starts with all but two places filled by default entries. Of the 26 letters only 1A
  // and 1B fit, which shows that stepping letters obeys the same limit as stepping numbers.
  ExplodedRecordList letters(ncla::kExplodedRecordLimit - 2);
  const RangeExploder third(UnitNumber("1A"), UnitNumber("1Z"), 'B', "0001", "0001", letters);
  ASSERT_EQ(letters.size(), ncla::kExplodedRecordLimit);
  EXPECT_EQ(letters.back()->primaryNumber.View().substr(0, 2), "1B");
}

TEST(RangeExploderTest, NumericTextsAndAddOnValues) {
  // The texts are four characters wide, the width of an add-on. Blanks may stand before or behind
  // the digits but not between them, and at least one digit is needed. AddOnValue gives 0 both for
  // "0000" and for a text that is no number, so a caller that must tell them apart needs
  // IsNumericText as well.
  const struct {
    std::string text;
    bool numeric;
    std::int32_t value;
  } cases[] = {{"1234", true, 1234}, {" 12 ", true, 12}, {"  7 ", true, 7}, {"1 23", false, 0},
               {"12A ", false, 0},   {"    ", false, 0}, {"0000", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ncla::IsNumericText(c.text.data(), 4), c.numeric);
    EXPECT_EQ(ncla::AddOnValue(c.text.data()), c.value);
  }
}

}  // namespace
