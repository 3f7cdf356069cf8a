// The record walk's starts over a written finance index, the finance words,
// the ZIP keys of a browse and the street-name listing's filter and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "exports/browse_next.h"
#include "exports/record_walk.h"
#include "exports/street_lists.h"
#include "finance_zip_lines.h"
#include "lookup/address_lookup_interface.h"
#include "support/fixed_text.h"
#include "tarnwick/tarnwick.h"

namespace tarnwicktest {
namespace {

using testkit::DirectoryDescription;

constexpr std::uint8_t kWalkGeneralDeliveryWord = 0x10;

// Finance numbers 123 (ZIP Codes 15201 and 15205, 15201 with a
// general-delivery record), 456 (15301) and 789 (16501).
DirectoryDescription WalkFinanceIndex() {
  DirectoryDescription d;
  d.states = {{"PA",
               {{.name = "PITTSBURGH",
                 .zips = {15201, 15205, 15301},
                 .key = {1, 2, 3, 4},
                 .segments = {{123, {15205, 15201}}, {456, {15301}}}},
                {.name = "ERIE", .zips = {16501}, .key = {5, 6, 7, 8}, .segments = {{789, {16501}}}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}, .flags = kWalkGeneralDeliveryWord},
            {.zip = 15205, .cities = {{0, 0, 0, 0}}},
            {.zip = 15301, .cities = {{0, 0, 0, 0}}},
            {.zip = 16501, .cities = {{0, 1, 0, 0}}}};
  return d;
}

ADDR_REC WalkZeroRecord() {
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  return record;
}

template <std::size_t N>
std::string WalkField(const char (&field)[N]) {
  return std::string(FixedText(field, N));
}

template <std::size_t N>
void WalkPut(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

ADDR_REC WalkStreet(const std::string& pre, const std::string& name, const std::string& suffix,
                    const std::string& post = "") {
  ADDR_REC record = WalkZeroRecord();
  WalkPut(record.pre_dir, pre);
  WalkPut(record.str_name, name);
  WalkPut(record.suffix, suffix);
  WalkPut(record.post_dir, post);
  return record;
}

std::int32_t WalkSlotOf(const ADDR_REC& record) {
  std::int32_t slot = 0;
  std::memcpy(&slot, record.municipality, sizeof slot);
  return slot;
}

TEST(RecordWalkTest, TheFinanceWordsStepThroughTheIndexInOrder) {
  const WrittenImages images(WalkFinanceIndex());
  struct Step {
    FinanceStep step;
    std::optional<std::int32_t> number;
  };
  const Step steps[] = {{FinanceStep::kFirst, 123}, {FinanceStep::kNext, 456}, {FinanceStep::kNext, 789},
                        {FinanceStep::kNext, {}},   {FinanceStep::kNext, {}},  {FinanceStep::kFirst, 123},
                        {FinanceStep::kFirst, 123}, {FinanceStep::kNext, 456}};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(StepFinanceCursor(s.step), s.number);
  }
}

// Before any "xxxxxx" of the process the cursor stands nowhere: "yyyyyy"
// finds no number and leaves its key.
TEST(FinanceCursorProcessTest, TheNextWordBeforeAnyFirstOneFindsNothing) {
  const WrittenImages images(WalkFinanceIndex());
  vqm::AddressLookupInterface lookup(0, 0);
  char key[8] = "yyyyyy";
  ADDR_REC record = WalkZeroRecord();
  EXPECT_EQ(StartFinanceBrowse(record, key, lookup), 1);
  EXPECT_STREQ(key, "yyyyyy");
  EXPECT_EQ(FinanceZipLines(lookup), "");
  EXPECT_EQ(StepFinanceCursor(FinanceStep::kNext), std::nullopt);
  EXPECT_EQ(StepFinanceCursor(FinanceStep::kFirst), 123);
  EXPECT_EQ(StepFinanceCursor(FinanceStep::kNext), 456);
}

TEST(RecordWalkTest, AnEmptyFinanceIndexGivesNoNumber) {
  DirectoryDescription d = WalkFinanceIndex();
  for (auto& city : d.states[0].cities) city.segments.clear();
  const WrittenImages images(d);
  EXPECT_EQ(StepFinanceCursor(FinanceStep::kFirst), std::nullopt);
  EXPECT_EQ(StepFinanceCursor(FinanceStep::kNext), std::nullopt);
  vqm::AddressLookupInterface lookup(0, 0);
  for (const char* word : {"xxxxxx", "yyyyyy"}) {
    char key[8] = {};
    std::strcpy(key, word);
    ADDR_REC record = WalkZeroRecord();
    EXPECT_EQ(StartFinanceBrowse(record, key, lookup), 1) << word;
    EXPECT_STREQ(key, word);
    EXPECT_EQ(FinanceZipLines(lookup), "");
  }
}

// A finance browse lists the number's ZIP Codes in ascending order within
// its bitmap record; its key, cut to six characters, is the browse key.
TEST(RecordWalkTest, AFinanceBrowseListsItsZipCodesAndKeepsItsKey) {
  const WrittenImages images(WalkFinanceIndex());
  struct Case {
    const char* key;
    const char* keyAfter;
    std::string lines;
    std::string browseKey;
  };
  const std::string pittsburgh = "Zip = 15201, ARU = 0\nZip = 15205, ARU = 0\n";
  const Case cases[] = {
      {"xxxxxx", "000123", pittsburgh, "000123"},
      {"123", "123", pittsburgh, "123"},
      {"456", "456", "Zip = 15301, ARU = 0\n", "456"},
      {"0000456X", "0000456X", "Zip = 15301, ARU = 0\n", "000045"},
      {"999", "999", "", "999"},
      {"", "", "", ""},
      {"ABC", "ABC", "", "ABC"},
      {"123456789012", "123456789012", "", "123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    vqm::AddressLookupInterface lookup(0, 0);
    char key[16] = {};
    std::strcpy(key, c.key);
    ADDR_REC record = WalkZeroRecord();
    StartFinanceBrowse(record, key, lookup);
    EXPECT_STREQ(key, c.keyAfter);
    EXPECT_EQ(FinanceZipLines(lookup), c.lines);
    EXPECT_EQ(lookup.browseKey, c.browseKey);
    EXPECT_EQ(lookup.browseMode, kZipWalkMode);
  }
}

// "yyyyyy" after the last number finds none and leaves the key and the
// interface's walk as they were.
TEST(RecordWalkTest, TheNextWordAfterTheLastNumberLeavesTheKey) {
  const WrittenImages images(WalkFinanceIndex());
  vqm::AddressLookupInterface lookup(0, 0);
  std::vector<std::string> keys;
  char key[8] = "xxxxxx";
  ADDR_REC record = WalkZeroRecord();
  StartFinanceBrowse(record, key, lookup);
  keys.push_back(key);
  for (int call = 0; call < 3; ++call) {
    std::strcpy(key, "yyyyyy");
    const int answer = StartFinanceBrowse(record, key, lookup);
    keys.push_back(key);
    if (call == 2) {
      EXPECT_EQ(answer, 1);
    }
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"000123", "000456", "000789", "yyyyyy"}));
  EXPECT_EQ(lookup.browseKey, "000789");
}

TEST(RecordWalkTest, ZipKeysOfABrowse) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> zip;
  };
  const Case cases[] = {{nullptr, {}}, {"00000", {}},    {"123456", {}},   {"12a45", {}}, {"1234 ", {}},
                        {"-1234", {}}, {" 1234", {}},    {"", 0},          {"123", 123},  {"0", 0},
                        {"0000", 0},   {"15201", 15201}, {"99999", 99999}, {"00001", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
    EXPECT_EQ(BrowseZipOf(c.text), c.zip);
  }
}

// A new browse on an interface whose walk stood inside a ZIP Code's PO
// Boxes starts at the street records of its own first ZIP Code, with every
// reader unpositioned and no browse key.
TEST(RecordWalkTest, AZipBrowseStartsFromTheStreetStage) {
  const WrittenImages images(WalkFinanceIndex());
  vqm::AddressLookupInterface lookup(0, 0);
  lookup.browseMode = kStreetRangeMode;
  lookup.browseKey = "000123";
  lookup.streetBrowse.stage = 1;
  lookup.streetBrowse.streetZip = 15205;
  lookup.streetBrowse.poBoxZip = 15205;
  lookup.streetBrowse.routeZip = 15205;
  StartZipBrowse(15301, lookup);
  EXPECT_EQ(lookup.browseMode, kZipWalkMode);
  EXPECT_EQ(lookup.browseKey, "");
  EXPECT_EQ(lookup.streetBrowse.stage, 0);
  EXPECT_EQ(lookup.streetBrowse.streetZip, 0);
  EXPECT_EQ(lookup.streetBrowse.poBoxZip, 0);
  EXPECT_EQ(lookup.streetBrowse.routeZip, 0);
  ASSERT_NE(lookup.browseCursor, lookup.browseZips.End());
  EXPECT_EQ(lookup.browseCursor->Zip(), 15301);
  EXPECT_EQ(std::next(lookup.browseCursor), lookup.browseZips.End());
}

// At the end of its list the walk answers 1, leaves the record alone and
// ends the reservation.
TEST(RecordWalkTest, AWalkAtItsEndLeavesTheRecordAndTheReservation) {
  vqm::AddressLookupInterface lookup(0, 0);
  for (const std::int32_t mode : {0, kZipWalkMode, 7}) {
    SCOPED_TRACE(mode);
    lookup.browseMode = mode;
    lookup.reserved = 1;
    ADDR_REC record = WalkStreet("", "ELM", "ST");
    const std::int32_t slot = -1;
    std::memcpy(record.municipality, &slot, sizeof slot);
    const ADDR_REC before = record;
    EXPECT_EQ(WalkNextRecord(record, lookup), 1);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(lookup.reserved, 0);
  }
}

TEST(RecordWalkTest, StreetTextsJoinTheFourFieldsWithBlanks) {
  struct Case {
    ADDR_REC record;
    std::string text;
  };
  const Case cases[] = {
      {WalkStreet("", "ELM", ""), " ELM  "},
      {WalkStreet("", "MAIN", "ST"), " MAIN ST "},
      {WalkStreet("N", "MAIN", "ST"), "N MAIN ST "},
      {WalkStreet("", "MAIN", "ST", "SW"), " MAIN ST SW"},
      {WalkStreet("", "", ""), "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(StreetTextOf(c.record), c.text);
}

// The names of a listing, as the listing delivers them.
std::vector<std::string> WalkListedNames(vqm::AddressLookupInterface& lookup) {
  std::vector<std::string> names;
  ADDR_REC out = WalkZeroRecord();
  while (NextStreetName(out, lookup) == 0) names.push_back(StreetTextOf(out));
  return names;
}

// The filter takes the caller's name as plain text: an exact street text
// leaves only that street, else the names beginning with the text remain;
// a name with a pre-direction begins with it and never matches.
TEST(RecordWalkTest, TheNameFilterComparesLiteralText) {
  const std::vector<ADDR_REC> streets = {WalkStreet("", "OAK", "ST"),      WalkStreet("N", "MAIN", "ST"),
                                         WalkStreet("", "MAINE", "AVE"),   WalkStreet("", "MAIN", "ST"),
                                         WalkStreet("", "MA.N", "RD"),     WalkStreet("", "MAIN", ""),
                                         WalkStreet("", "MAIN", "ST", "W")};
  struct Case {
    std::string filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", {" MA.N RD ", " MAIN  ", " MAIN ST ", " MAIN ST W", " MAINE AVE ", " OAK ST ", "N MAIN ST "}},
      {"MAIN", {" MAIN  ", " MAIN ST ", " MAIN ST W", " MAINE AVE "}},
      {"MAIN ST", {" MAIN ST "}},
      {"MAIN S", {" MAIN ST ", " MAIN ST W"}},
      {"MA.N", {" MA.N RD "}},
      {"MA.*", {}},
      {"[", {}},
      {"OAK", {" OAK ST "}},
      {"N MAIN", {}},
      {"ELM", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    vqm::AddressLookupInterface lookup(0, 0);
    for (const ADDR_REC& street : streets) lookup.streetNames.try_emplace(StreetTextOf(street), street);
    lookup.browseMode = kStreetNameMode;
    FilterStreetNames(WalkStreet("", c.filter, ""), lookup);
    EXPECT_EQ(WalkListedNames(lookup), c.names);
    EXPECT_EQ(lookup.browseMode, kStreetNameMode);
  }
}

// Each delivered name writes only the four street fields and reserves the
// interface; after the last the answer is 1 and the reservation ends.
TEST(RecordWalkTest, NamesWriteOnlyTheStreetFieldsUntilTheLast) {
  vqm::AddressLookupInterface lookup(0, 0);
  ADDR_REC stored = WalkStreet("N", "MAIN", "ST", "W");
  WalkPut(stored.zip_code, "15201");
  lookup.streetNames.try_emplace(StreetTextOf(stored), stored);
  lookup.streetNameCursor = lookup.streetNames.begin();
  lookup.browseMode = kStreetNameMode;
  ADDR_REC out = WalkStreet("", "OLD NAME", "AVE", "E");
  WalkPut(out.zip_code, "99999");
  WalkPut(out.last_line, "C00001");
  ASSERT_EQ(WalkNextRecord(out, lookup), 0);
  EXPECT_EQ(lookup.reserved, 1);
  EXPECT_EQ(StreetTextOf(out), "N MAIN ST W");
  EXPECT_EQ(WalkField(out.zip_code), "99999");
  EXPECT_EQ(WalkField(out.last_line), "C00001");
  EXPECT_EQ(WalkSlotOf(out), 0);
  EXPECT_EQ(WalkNextRecord(out, lookup), 1);
  EXPECT_EQ(lookup.reserved, 0);
  EXPECT_EQ(StreetTextOf(out), "N MAIN ST W");
  EXPECT_EQ(WalkNextRecord(out, lookup), 1);
}

}  // namespace
}  // namespace tarnwicktest
