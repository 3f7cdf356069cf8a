// Whole lookups of street lines that carry a private mailbox, over the
// building at 123 MAIN ST with a dictionary that knows the word PMB: the
// match, the parsed components, the extraneous text and where the engine
// recorded the mailbox.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "database/open/directory_data.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// The unit directory's words with PMB, the private-mailbox word.
std::vector<std::vector<testkit::TarnwickDictionaryWord>> PmbDeliveryWords() {
  std::vector<std::vector<testkit::TarnwickDictionaryWord>> lists = UnitDeliveryWords();
  lists.back().push_back({{"PMB"}, 19, 'N', 1});
  return lists;
}

// The unit directory (the building at 123 MAIN ST) under that dictionary.
testkit::DirectoryDescription PmbDeliveryDirectory() {
  testkit::DirectoryDescription d = UnitDeliveryDirectory();
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(PmbDeliveryWords()));
  return d;
}

struct PmbLookups {
  const LoadedLookupDirectory directory{PmbDeliveryDirectory()};
  const LoadedWordTables words;
};

// The same directory under the option profile a z4 open chooses (9), which
// lets the street step match the unit in the building's room list.
using OpenedPmbLookups = UnderOpenProfile<PmbLookups>;

// The line matched the block range of 123 MAIN ST (add-on 1), its house
// number and street name parsed as written.
void ExpectTheBlockRangeOfMain(const LookupResult& r) {
  ASSERT_NE(r.recordTypeCode, 0);
  EXPECT_EQ(r.assignedCodes.zip4, 1);
  EXPECT_EQ(FixedText(r.parsed.parsedPrimaryNumber), "123");
  EXPECT_EQ(FixedText(r.parsed.parsedStreetName), "MAIN");
}

// Where the lookup records the mailbox of a street line: the analysis of
// the line keeps the PMB word's position and the number written after it
// (the scan), and the street step, for a mailbox after the street, marks
// where the number ends. A trailing mailbox is not extraneous text, nor
// part of the street name.
TEST(PmbLineLookupTest, TheMailboxWordAndItsNumberAreRecordedWhereTheLineHasThem) {
  const PmbLookups directory;
  const struct {
    const char* line;
    const char* number;  // the mailbox number's word; "" none
    std::int32_t kind;   // the private-mailbox kind the street step leaves
    const char* unitDesignator;
    const char* secondaryNumber;
  } rows[] = {
      {"123 MAIN ST PMB 7", "7", 2, "", ""},
      {"123 MAIN ST PMB 12", "12", 2, "", ""},
      {"123 MAIN ST APT 5 PMB 7", "7", 2, "APT", "5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ExpectTheBlockRangeOfMain(r);
    if (HasFatalFailure()) return;
    EXPECT_EQ(FixedText(r.parsed.parsedUnitDesignator), row.unitDesignator);
    EXPECT_EQ(FixedText(r.parsed.parsedSecondaryNumber), row.secondaryNumber);
    EXPECT_EQ(r.pmbKind, row.kind);
    ASSERT_GT(looked.WordFirst(row.number), 0);
    // The position just in front of the number word in reading order.
    EXPECT_EQ(r.pmbPosition, looked.WordFirst(row.number) + 1);
    EXPECT_EQ(r.pmbScanPosition, looked.WordFirst("PMB"));
    EXPECT_EQ(r.GetPmbScanText(), row.number);
    EXPECT_EQ(looked.Extraneous(), "");
  }
}

// A line without the word leaves every mailbox field empty; a mailbox in
// front of the house number is scanned by the analysis of the line, but
// the street step marks only a mailbox with two words in front of it.
TEST(PmbLineLookupTest, OnlyTheScanRecordsAMailboxInFrontOfTheHouseNumber) {
  const PmbLookups directory;
  const LookedUp plain("123 MAIN ST");
  EXPECT_EQ(plain.Result().pmbKind, 0);
  EXPECT_EQ(plain.Result().pmbPosition, 0);
  EXPECT_EQ(plain.Result().pmbScanPosition, 0);
  EXPECT_EQ(plain.Result().GetPmbScanText(), "");
  for (const char* number : {"7", "12"}) {
    const std::string line = std::string("PMB ") + number + " 123 MAIN ST";
    SCOPED_TRACE(line);
    const LookedUp leading(line.c_str());
    EXPECT_EQ(leading.Result().pmbScanPosition, leading.WordFirst("PMB"));
    EXPECT_EQ(leading.Result().GetPmbScanText(), number);
    EXPECT_EQ(leading.Result().pmbPosition, 0);
  }
}

// A private mailbox or a lone number sign with its number in front of the
// house number: the number after it belongs to the mailbox or the unit,
// not to the house number, so 123 matches the block range; nothing in
// front of the house number is extraneous, and the analysis of the line
// keeps the mailbox it scanned.
TEST(PmbLineLookupTest, ALeadingMailboxOrNumberSignKeepsItsNumberOutOfTheHouseNumber) {
  const PmbLookups directory;
  const struct {
    const char* line;
    const char* secondaryNumber;
    const char* scanText;  // the mailbox number the analysis scanned; "" none
  } rows[] = {
      {"PMB 7 123 MAIN ST", "", "7"},
      {"PMB 12 123 MAIN ST", "", "12"},
      {"# 7 123 MAIN ST", "7", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ExpectTheBlockRangeOfMain(r);
    if (HasFatalFailure()) return;
    EXPECT_EQ(FixedText(r.parsed.parsedSecondaryNumber), row.secondaryNumber);
    EXPECT_EQ(looked.Extraneous(), "");
    EXPECT_EQ(r.GetPmbScanText(), row.scanText);
    EXPECT_EQ(r.pmbScanPosition, *row.scanText == '\0' ? 0 : looked.WordFirst("PMB"));
    EXPECT_EQ(r.pmbKind, 0);
  }
}

// With the building's units matched by the street step, a leading mailbox
// leaves the rest of the line as it would be without it: the unit after
// the street gives its add-on and is no extraneous text, a lone number sign
// in front gives the unit its number, and a word after the street stays
// the only extraneous text (the mailbox scanned in front of the house
// number does not end the text after the street).
TEST(PmbLineLookupTest, ALeadingMailboxLeavesTheUnitAndTheWordsAfterTheStreet) {
  const OpenedPmbLookups opened;
  const struct {
    const char* line;
    std::int32_t zip4;
    const char* secondaryNumber;
    const char* extraneous;
  } rows[] = {
      {"PMB 7 123 MAIN ST APT 5", 5, "5", ""},
      {"PMB 7 123 MAIN ST # 5", 5, "5", ""},
      {"PMB 7 123 MAIN ST REAR", 1, "", "REAR"},
      {"# 7 123 MAIN ST", 5, "7", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ASSERT_NE(r.recordTypeCode, 0);
    EXPECT_EQ(r.assignedCodes.zip4, row.zip4);
    EXPECT_EQ(FixedText(r.parsed.parsedPrimaryNumber), "123");
    EXPECT_EQ(FixedText(r.parsed.parsedSecondaryNumber), row.secondaryNumber);
    EXPECT_EQ(looked.Extraneous(), row.extraneous);
  }
}

}  // namespace
}  // namespace tarnwicktest
