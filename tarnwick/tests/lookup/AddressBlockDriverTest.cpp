// Whole address blocks through the driver (first control step, format
// analysis, second control step) over one directory that joins the data of
// every delivery kind: each block gets the ZIP+4 its delivery line gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "address_block_driver.h"
#include "control/format_analyzer.h"
#include "control/line_kind/second_control_step.h"
#include "control/route_matching.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

// The joined directory in place, the PO Box markers learned over it.
struct JoinedImages {
  JoinedImages() : images(JoinedDeliveryDirectory(), false) {
    ReleasePoBoxFormMatcher();
    RecordPuertoRicoStateNumber();
  }
  ~JoinedImages() { ReleasePoBoxFormMatcher(); }
  WrittenStreetData images;
};

struct DeliveryKindCase {
  const char* name;
  std::vector<std::string> lines;  // the last line first
  int controlKind;
  std::int32_t zip;
  std::int32_t addOn;
  std::int32_t deliveryPoint;
  std::int32_t recordType;
  std::int32_t termcode;
};

void ExpectDeliveryKind(const DeliveryKindCase& c) {
  AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
  ASSERT_TRUE(driver.Run(c.lines)) << c.name;
  const LookupResult& r = driver.Result();
  EXPECT_EQ(driver.lookupContext.lacsConversionKind, c.controlKind) << c.name;
  EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.name;
  EXPECT_EQ(r.assignedCodes.zip4, c.addOn) << c.name;
  EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint) << c.name;
  EXPECT_EQ(r.recordTypeCode, c.recordType) << c.name;
  EXPECT_EQ(r.terminationCode, c.termcode) << c.name;
  EXPECT_EQ(driver.lookupContext.stepTimer.Depth(), 0) << c.name;
}

TEST(AddressBlockDriverTest, BlocksOfEveryWiredDeliveryKindGetTheirZip4) {
  const JoinedImages images;
  const DeliveryKindCase cases[] = {
      {"PO Box", {"PITTSBURGH PA 15201", "PO BOX 123"}, 1, 15201, 123, 23, 48, 0},
      {"rural route", {"PITTSBURGH PA 15201", "RR 2 BOX 15"}, 4, 15201, 101, 15, 36, 0},
      {"PO Box of a range record", {"PITTSBURGH PA 15201", "PO BOX 250"}, 1, 15201, 250, 50, 48, 0},
      {"PO Box the ZIP Code lacks", {"PITTSBURGH PA 15201", "PO BOX 999"}, 1, 15201, 0, -1, 0, 0},
      {"highway contract", {"PITTSBURGH PA 15201", "HC 1 BOX 5"}, 4, 15201, 201, 5, 36, 0},
      // The route alone matched, without a delivery point: the address
      // processing drops its add-on and record type (see the option-2
      // test below).
      {"rural-route box outside its ranges", {"PITTSBURGH PA 15201", "RR 2 BOX 150"}, 4, 15201, 0, -1, 0, 0},
      // The general-delivery line is matched in the walk itself: its
      // record type stays the match's (35), the termination code the one
      // the walk began with.
      {"general delivery", {"PITTSBURGH PA", "GENERAL DELIVERY"}, 0, 15203, 9999, 99, 0, 51},
      {"general delivery in a ZIP Code without it", {"PITTSBURGH PA 15201", "GENERAL DELIVERY"}, 0, 15203, 9999, 99, 0,
       51},
      {"postmaster", {"PITTSBURGH PA 15201", "POSTMASTER"}, 0, 15201, 9998, 99, 0, 51},
      // The unit name PSC 2050 (boxes 4001-4999 as 1234) keys the search,
      // the box number the record; the delivery point is the box number's
      // last two digits.
      {"military", {"APO AE 09001", "PSC 2050 BOX 4190"}, 8, 9001, 1234, 90, 17, 0},
  };
  for (const DeliveryKindCase& c : cases) ExpectDeliveryKind(c);
}

// What the wired searches leave for the control step: the PO Box and
// route matches in the BFBUF's match, and the route of the line walked
// again in a ZIP Code it may have moved to.
TEST(AddressBlockDriverTest, TheWiredSearchesLeaveTheirMatchesWhereTheControlStepReadsThem) {
  const JoinedImages images;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t zip, addOn, deliveryPoint, recordType;
  } cases[] = {
      {"PO Box", {"PITTSBURGH PA 15201", "PO BOX 123"}, 15201, 123, 23, 48},
      {"rural route", {"PITTSBURGH PA 15201", "RR 2 BOX 15"}, 15201, 101, 15, 36},
      {"highway contract", {"PITTSBURGH PA 15201", "HC 1 BOX 5"}, 15201, 201, 5, 36},
      // The route's match keeps its add-on; its record type goes with the
      // result's, which has no delivery point.
      {"route alone", {"PITTSBURGH PA 15201", "RR 2 BOX 150"}, 15201, 100, -1, 0},
  };
  for (const auto& c : cases) {
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run(c.lines)) << c.name;
    const MatchRecord& m = driver.Bfbuf().match;
    EXPECT_EQ(m.zip, c.zip) << c.name;
    EXPECT_EQ(m.addon, c.addOn) << c.name;
    EXPECT_EQ(m.delivery_point, c.deliveryPoint) << c.name;
    EXPECT_EQ(m.record_type_code, c.recordType) << c.name;
  }
  AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
  ASSERT_TRUE(driver.Run({"PITTSBURGH PA 15201", "RR 2 BOX 15"}));
  ASSERT_TRUE(driver.SecondControl().kindSearches.routeRematch);
  EXPECT_EQ(driver.SecondControl().kindSearches.routeRematch(15203), -1);
  EXPECT_EQ(driver.SecondControl().kindSearches.routeRematch(15201), 36);
  EXPECT_EQ(driver.BinaryWorkspace().route.foundZip, 15201);
  EXPECT_EQ(driver.BinaryWorkspace().route.foundAddOn, 101);
}

// A block matched without a delivery point keeps its add-on and record
// type only with option 2; a matched delivery point keeps them either way.
TEST(AddressBlockDriverTest, AMatchWithoutDeliveryPointKeepsItsAddOnOnlyWithOption2) {
  const JoinedImages images;
  const struct {
    const char* name;
    const char* line;
    int option2;
    std::int32_t addOn, deliveryPoint, recordType, matchRecordType;
  } cases[] = {
      {"route alone", "RR 2 BOX 150", 0, 0, -1, 0, 0},
      {"route alone, option 2", "RR 2 BOX 150", 1, 100, -1, 20, 20},
      {"box of the route", "RR 2 BOX 15", 0, 101, 15, 36, 36},
      {"box of the route, option 2", "RR 2 BOX 15", 1, 101, 15, 36, 36},
  };
  for (const auto& c : cases) {
    const OptionScope keep(Option::kFirmNamesStreamed, c.option2);
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run({"PITTSBURGH PA 15201", c.line})) << c.name;
    const LookupResult& r = driver.Result();
    EXPECT_EQ(r.assignedCodes.zip, 15201) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addOn) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint) << c.name;
    EXPECT_EQ(r.recordTypeCode, c.recordType) << c.name;
    EXPECT_EQ(driver.Bfbuf().match.record_type_code, c.matchRecordType) << c.name;
  }
}

// A Puerto Rico block: the urbanization is taken before the delivery line
// is tried; a name valid for the block's ZIP Code wins over one that is not.
TEST(AddressBlockDriverTest, APuertoRicoBlockRecordsItsUrbanizationWhenTheZipCodeHasIt) {
  const JoinedImages images;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    const char* urbanization;
    int line;
  } cases[] = {
      {"valid in the ZIP Code", {"MAYAGUEZ PR 00680", "123 CALLE 3", "URB LAS FLORES"}, "LAS FLORES", 2},
      // A name of another ZIP Code stands only as the strong match, until a
      // valid one follows.
      {"valid only in another ZIP Code", {"MAYAGUEZ PR 00680", "123 CALLE 3", "URB VILLA SOL"}, "VILLA SOL", 2},
      {"a valid name above one of another ZIP Code",
       {"MAYAGUEZ PR 00680", "123 CALLE 3", "URB VILLA SOL", "URB LAS FLORES"},
       "LAS FLORES",
       3},
      {"a block outside Puerto Rico", {"PITTSBURGH PA 15201", "123 MAIN ST", "URB LAS FLORES"}, "", -1},
  };
  for (const auto& c : cases) {
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run(c.lines)) << c.name;
    EXPECT_EQ(std::string(driver.Result().urbanization.data()), c.urbanization) << c.name;
    if (c.line >= 0) {
      EXPECT_EQ(driver.Result().urbanizationLine, c.line) << c.name;
    }
    EXPECT_EQ(driver.lookupContext.stepTimer.Depth(), 0) << c.name;
  }
}

// A street block: the control step finds street data in the block's ZIP
// Code, so the street step searches it and stores the add-on of the range
// holding the house number (MAIN ST and CALLE 3 100-199 as 0001) in the
// match and the result, with the delivery point the assignment gives the
// number (its last two digits) and the record type of a street range (17).
// A street the ZIP Code lacks gets no add-on, no delivery point and no
// record type.
TEST(AddressBlockDriverTest, AStreetBlockGetsTheAddOnOfTheRangeHoldingItsNumber) {
  const JoinedImages images;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t zip;
    std::int32_t addOn;
    std::int32_t deliveryPoint;
    std::int32_t recordType;
  } cases[] = {
      {"number in the range", {"PITTSBURGH PA 15201", "123 MAIN ST"}, 15201, 1, 23, 17},
      {"another number in the range", {"PITTSBURGH PA 15201", "107 MAIN ST"}, 15201, 1, 7, 17},
      {"street the ZIP Code lacks", {"PITTSBURGH PA 15201", "123 ELM ST"}, 15201, 0, -1, 0},
      {"Puerto Rico street with its urbanization",
       {"MAYAGUEZ PR 00680", "123 CALLE 3", "URB LAS FLORES"},
       680,
       1,
       23,
       17},
  };
  for (const auto& c : cases) {
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run(c.lines)) << c.name;
    EXPECT_EQ(driver.lookupContext.lacsConversionKind, 2) << c.name;
    EXPECT_EQ(driver.Bfbuf().kind_flag_a, 1) << c.name;
    const MatchRecord& m = driver.Bfbuf().match;
    EXPECT_EQ(m.zip, c.zip) << c.name;
    EXPECT_EQ(m.addon, c.addOn) << c.name;
    EXPECT_EQ(m.delivery_point, c.deliveryPoint) << c.name;
    EXPECT_EQ(m.record_type_code, c.recordType) << c.name;
    const LookupResult& r = driver.Result();
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addOn) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint) << c.name;
    EXPECT_EQ(r.hasDeliveryPoint, c.deliveryPoint >= 0 ? 1 : 0) << c.name;
    EXPECT_EQ(r.terminationCode, 0) << c.name;
    EXPECT_EQ(driver.lookupContext.stepTimer.Depth(), 0) << c.name;
  }
}

// A military last line: the state step leaves the military state's code
// in its first candidate slot without counting a candidate; the last-line
// step takes it as the city's state, so the military kind has ZIP Codes to
// search and its search runs once, on the line above the last line.
TEST(AddressBlockDriverTest, AMilitaryLastLineGivesTheCityItsStateAndTheMilitaryKindRuns) {
  const JoinedImages images;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t state;
    std::int32_t zip;
  } cases[] = {
      {"a unit and box line", {"APO AE 09001", "PSC 2050 BOX 4190"}, 1, 9001},
      {"a box line", {"APO AE 09001", "BOX 4190"}, 1, 9001},
  };
  for (const auto& c : cases) {
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    int searches = 0;
    int searchedLine = -1;
    const auto military = driver.SecondControl().kindSearches.military;
    driver.SecondControl().kindSearches.military = [&](int position) {
      ++searches;
      searchedLine = driver.TextTable().WordAt(position);
      return military(position);
    };
    ASSERT_TRUE(driver.Run(c.lines)) << c.name;
    EXPECT_EQ(driver.Afbuf().military_zip, 1) << c.name;
    EXPECT_EQ(driver.Afbuf().city.StateIndex(), c.state) << c.name;
    EXPECT_EQ(driver.Afbuf().zip, c.zip) << c.name;
    EXPECT_EQ(driver.SecondControl().PrepareKindZips(8), 1) << c.name;
    EXPECT_EQ(searches, 1) << c.name;
    EXPECT_EQ(searchedLine, 1) << c.name;
    EXPECT_EQ(driver.lookupContext.lacsConversionKind, 8) << c.name;
    EXPECT_EQ(driver.Result().assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(driver.lookupContext.stepTimer.Depth(), 0) << c.name;
  }
}

// The written dictionary holds BOX twice, as the PO Box keyword and as the
// box word of route and military lines; the format analysis gives the word
// both matches, so the military line's walk takes it as its box word and
// the unit name before it (PSC 2050) as the key.
TEST(AddressBlockDriverTest, TheDictionarysBoxIsTheMilitaryLinesBoxWord) {
  const JoinedImages images;
  AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
  ASSERT_TRUE(driver.Run({"APO AE 09001", "PSC 2050 BOX 4190"}));
  const ::WordGroup& line = driver.TextTable().groups[1];
  ASSERT_EQ(line.wordCount, 4);
  EXPECT_NE(line.words[1].HasLexiconCode(driver.Lexicon(), 4, 0), 0);
  EXPECT_NE(line.words[1].HasLexiconCode(driver.Lexicon(), 3, 0), 0);
  StreetMatchWorkspace& ws = driver.StreetWorkspace();
  ws.group = &line;
  ws.startWordIndex = 0;
  int position = -1;
  int found = 0;
  const WordAlternative* boxWord = nullptr;
  int kind = -1;
  EXPECT_EQ(driver.SecondControl().MilitaryLine().FindMilitaryBoxWord(ws, position, found, boxWord, kind), 0);
  EXPECT_EQ(found, 1);
  ASSERT_NE(boxWord, nullptr);
  EXPECT_EQ(boxWord->index, 1);
  EXPECT_EQ(position, line.words[2].first);
  EXPECT_EQ(kind, 0);
}

// With the quick last line on (option 51), a military last line whose ZIP
// Code is on file is still left to the full last-line step: the military
// state is taken and the block gets its ZIP+4 as without the option.
TEST(AddressBlockDriverTest, AMilitaryBlockGetsItsZip4WithTheQuickLastLineOn) {
  const JoinedImages images;
  const OptionScope quickLastLine(Option::kCompactLists, 1);
  ExpectDeliveryKind({"military", {"APO AE 09001", "PSC 2050 BOX 4190"}, 8, 9001, 1234, 90, 17, 0});
  AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
  ASSERT_TRUE(driver.Run({"APO AE 09001", "PSC 2050 BOX 4190"}));
  EXPECT_EQ(driver.Afbuf().military_zip, 1);
  EXPECT_EQ(driver.Result().quickPathMark, 0);
}

}  // namespace
}  // namespace tarnwicktest
