// The nine-digit builder's comparison primitives and its delivery-point
// computations: number ranges, the ordinal join, the lenient street-name
// comparison, the order of the detail records, and the delivery point of
// primary and secondary numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/address_component_builder.h"
#include "database/access/coded_words.h"
#include "database/reverse/zip4_detail_record.h"
#include "input_fixtures.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"

namespace tarnwicktest {
namespace {

// An engine whose input is one scanned block (bottom line first as word
// group 0) and whose current result is its own.
class BuilderEngine {
 public:
  // The engine keeps a pointer to this object's own result, so the builder's flags and delivery
  // points can be read from e.result. A copied or moved BuilderEngine would still point at the old
  // object; the tests build a new one in place instead.
  BuilderEngine() { engine.lookupContext.currentResult = &result; }
  void Scan(const std::vector<std::string>& block) {
    InputLines lines;
    // Callers write a block from top to bottom and it is added in reverse. {"1 ST", "PITTSBURGH PA
    // 15201"} therefore puts the city line in group 0 and the street line in group 1, the number
    // passed to Leftmost.
    AddLines(lines, std::vector<std::string>(block.rbegin(), block.rend()));
    engine.TextTable().Reset();
    // A failed ASSERT leaves Scan but not the test that called it, so the checks after the call
    // still run.
    ASSERT_TRUE(engine.Candidates().ScanLines(lines));
  }
  // The leftmost word of a line.
  const WordAlternative& Leftmost(int line) { return *engine.TextTable().LastAlternative(line); }
  AddressComponentBuilder& Builder() { return engine.ComponentBuilder(); }

  // Declared first, so it is constructed before the engine and destroyed after it.
  SavedOptions options;
  ZIP5 engine;
  LookupResult result;
};

struct RangeCase {
  std::string number, low, high;
  std::int32_t width;
  bool inRange;
};

TEST(AddressComponentBuilderTest, NumbersAreInRangeByValueOrAsUnitNumbers) {
  // An empty number fits only where the low bound is empty too: it passes ""..."9" and fails
  // "1".."9". An empty high bound leaves the low one as the sole match, so 5 passes "5".."" and 7
  // fails. Leading zeros do not count, which lets 5 fall between 0000000001 and 0000000010. A
  // number with a letter or hyphen is not cut down to its digits: 123A is outside 123..123.
  const std::vector<RangeCase> cases = {
      {"", "", "", 10, true},
      {"", "1", "9", 10, false},
      {"", "", "9", 10, true},
      {"5", "0000000001", "0000000010", 10, true},
      {"5", "00000001", "010", 10, true},  // a short low keeps its zeros; the value is the same
      {"5", "5", "", 10, true},
      {"7", "5", "", 10, false},
      {"123", "0000000101", "0000000199", 10, true},
      {"250", "0000000101", "0000000199", 10, false},
      {"101", "101", "199", 10, true},
      {"100", "101", "199", 10, false},
      {"12A", "12A", "", 8, true},
      {"12B", "12A", "", 8, false},
      {"C", "A", "F", 8, true},
      {"G", "A", "F", 8, false},
      {"45", "00000045", "", 8, true},
      {"123A", "0000000123", "0000000123", 10, false},
      {"123-45", "0000000101", "0000000199", 10, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.number + " in " + c.low + ".." + c.high);
    EXPECT_EQ(AddressComponentBuilder::NumberInRange(c.number, c.low, c.high, c.width), c.inRange);
  }
}

TEST(AddressComponentBuilderTest, AnOrdinalOrLetterWordJoinsTheNumberBeforeIt) {
  struct JoinCase {
    std::string line, record;
    bool joined;
    // The expected street keeps the blank between the words, "1 ST", although the record it was
    // compared with is written "1ST".
    std::string street;
    bool ordinal, letter;
  };
  const std::vector<JoinCase> cases = {
      {"1 ST", "1ST", true, "1 ST", true, false},
      {"1 A", "1A", true, "1 A", false, true},
      {"1 ST", "1STREET", false, "1", false, false},
      {"1", "1ST", false, "1", false, false},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.line + " for " + c.record);
    BuilderEngine e;
    e.Scan({c.line, "PITTSBURGH PA 15201"});
    // The street already holds the line's first word. JoinOrdinalWord extends the street and the
    // count in place when it accepts the next word, and leaves both as they were when it refuses,
    // as with "1 ST" against 1STREET.
    std::string street = "1";
    std::int32_t count = 0;
    EXPECT_EQ(e.Builder().JoinOrdinalWord(e.Leftmost(1), street, c.record, count), c.joined);
    EXPECT_EQ(street, c.street);
    EXPECT_EQ(count, c.joined ? 1 : 0);
    // The two flags tell the kinds of join apart: ST after 1 sets the ordinal flag, A after 1 the
    // joined-word flag, and a refused join sets neither.
    EXPECT_EQ(e.result.nineDigit.ordinalSuffixFlag, c.ordinal ? 1 : 0);
    EXPECT_EQ(e.result.nineDigit.joinedWordFlag, c.letter ? 1 : 0);
  }
}

TEST(AddressComponentBuilderTest, StreetNameVariantsAreAcceptedByLikenessOrByForm) {
  struct VariantCase {
    std::string line;  // the street name's words, the first being the given word
    std::string street, record;
    std::int32_t count;
    bool accepted;
    std::int32_t countAfter;
  };
  // The incoming count matters as well as the text: US 12 is accepted for US HIGHWAY 12 with a
  // count of 2 and refused with 1. A different route number is refused even when the rest agrees
  // (US 13, CR13). MAINE passes for MAIN but NAIN does not, though each is one letter away.
  const std::vector<VariantCase> cases = {
      {"US HWY 12", "US HWY 12", "US HIGHWAY 12", 2, true, 2},
      {"US 12", "US 12", "US HIGHWAY 12", 2, true, 2},
      {"US 12", "US 12", "US HIGHWAY 12", 1, false, 1},
      {"US 13", "US 13", "US HIGHWAY 12", 2, false, 2},
      {"CR12", "CR12", "COUNTY ROAD 12", 2, true, 2},
      {"CR13", "CR13", "COUNTY ROAD 12", 2, false, 2},
      {"MAINE", "MAINE", "MAIN", 0, true, 0},
      {"MAIN", "MAIN", "MAIN", 1, true, 1},
      {"NAIN", "NAIN", "MAIN", 0, false, 0},
      // Above 50 but the record's last word (7) is the word after the
      // street words of the input: one more word is counted.
      {"OLD RT 7", "OLD RT", "OLD ROUTE 7", 1, true, 2},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.street + " for " + c.record);
    BuilderEngine e;
    e.Scan({c.line, "PITTSBURGH PA 15201"});
    // The call may raise the count through its reference, so it works on a copy of the constant
    // case.
    std::int32_t count = c.count;
    EXPECT_EQ(e.Builder().MatchStreetNameVariant(e.Leftmost(1), c.street, c.record, count), c.accepted);
    EXPECT_EQ(count, c.countAfter);
  }
}

Zip4DetailRecord RecordOfType(const std::string& type, const std::string& roomLow = "", const std::string& suffix = "",
                              const std::string& post = "") {
  Zip4DetailRecord r;
  r.Type = type;
  r.RoomLow = roomLow;
  r.Suffix = suffix;
  r.PostDirection = post;
  return r;
}

TEST(AddressComponentBuilderTest, FirmsComeBeforeHighrisesBeforeStreets) {
  const Zip4DetailRecord firm = RecordOfType("Firm"), highrise = RecordOfType("Highrise", "1");
  const Zip4DetailRecord unit = RecordOfType("Street", "1"), suffix = RecordOfType("Street", "", "ST");
  const Zip4DetailRecord post = RecordOfType("Street", "", "", "N"), plain = RecordOfType("Street");
  // Each record is tried before every record after it, and not after it.
  const std::vector<const Zip4DetailRecord*> order = {&firm, &highrise, &unit, &suffix, &post, &plain};
  // The loops also compare each record with itself, where i < j is false. A record must not
  // precede itself, because std::stable_sort needs a strict ordering.
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = 0; j < order.size(); ++j) {
      SCOPED_TRACE(std::to_string(i) + " against " + std::to_string(j));
      EXPECT_EQ(PrecedesDetailRecord(*order[i], *order[j]), i < j);
    }
  }
  std::vector<Zip4DetailRecord> list = {plain, highrise, RecordOfType("Street"), firm};
  // The name only marks the second of two plain street records that tie in the order, so that the
  // sorted list shows whether the tie kept its input order.
  list[2].PrimaryName = "SECOND";
  std::stable_sort(list.begin(), list.end(), PrecedesDetailRecord);
  EXPECT_EQ(list[0].Type, "Firm");
  EXPECT_EQ(list[1].Type, "Highrise");
  EXPECT_EQ(list[2].PrimaryName, "");
  EXPECT_EQ(list[3].PrimaryName, "SECOND");
}

TEST(AddressComponentBuilderTest, AFirmLineIsTheTopLineOfTheBlock) {
  BuilderEngine e;
  e.Scan({"ACME CO", "123 MAIN ST", "PITTSBURGH PA 15201"});
  Zip4DetailRecord firm = RecordOfType("Firm");
  firm.FirmName = "ACME CO";
  EXPECT_TRUE(e.Builder().IsFirmLine(1, firm));
  EXPECT_EQ(e.result.nineDigit.firmLineIndex, 2);
  firm.FirmName = "ACME";
  EXPECT_FALSE(e.Builder().IsFirmLine(1, firm));
}

struct PointCase {
  std::string number;
  std::int32_t point;  // -1: left as it was
};

TEST(AddressComponentBuilderTest, PrimaryNumbersGiveTheirLastTwoDigits) {
  // Digits after a hyphen win, so 123-45 gives 45, but 12-A has none there and falls back to 12.
  // Digits after a letter also win over those before it: 12B3 gives 3. A number without digits
  // gives 99, whether ABC or empty, while A- assigns nothing.
  const std::vector<PointCase> cases = {{"123", 23}, {"5", 5},   {"123-45", 45}, {"123A", 23}, {"N123", 23},
                                        {"ABC", 99}, {"", 99},   {"12-A", 12},   {"12-A3", 3}, {"1/2", 2},
                                        {"12B3", 3}, {"A-", -1}};
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.number);
    // A new engine for each case makes -1 the untouched starting value and not a leftover of the
    // case before.
    BuilderEngine e;
    e.Builder().DeliveryPointFromPrimary(c.number);
    EXPECT_EQ(e.result.assignedCodes.deliveryPoint, c.point);
    // The point, its flag and its copy have to change together; where nothing is assigned, the
    // flag stays 0 and both values stay -1.
    EXPECT_EQ(e.result.hasDeliveryPoint, c.point >= 0 ? 1 : 0);
    EXPECT_EQ(e.result.nineDigit.deliveryPointCopy, c.point);
  }
}

TEST(AddressComponentBuilderTest, SecondaryNumbersGiveTheirDeliveryPoint) {
  // The four-digit results agree with taking the first two digits modulo 4 as a quarter of 25 and
  // adding the last two modulo 25: 1234 gives 0 + 9, 0100 gives 25 + 0, 3456 gives 50 + 6. Single
  // letters run from A at 73 to Z at 98. A fraction after a number is dropped (12 1/2 gives 12),
  // but a fraction alone assigns nothing.
  const std::vector<PointCase> cases = {
      {"1234", 9},  {"0012", 12}, {"0100", 25}, {"A", 73},     {"Z", 98},    {"12B", 22}, {"B12", 22},
      {"12 1/2", 12}, {"1/2", -1}, {"12/3", 1}, {"/2", 0},     {"45-", 45},  {"3456", 56},
      {"?B12", 2},  {"1?B", 12},  {"12?", 12}, {"##", 0},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.number);
    BuilderEngine e;
    e.Builder().DeliveryPointFromSecondary(c.number, 0xC0);
    EXPECT_EQ(e.result.assignedCodes.deliveryPoint, c.point);
  }
}

}  // namespace
}  // namespace tarnwicktest
