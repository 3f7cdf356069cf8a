// The response stack of an inquiry: the entries made from cached candidate
// records (with their overflow detail records), from the expanded
// detail-record list of an input ZIP+4, from the single result and from the
// result's records; padded ranges, parity codes and texts kept within their
// fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "block_fields.h"
#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "exports/response_page.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "result/inquiry/record_cache.h"
#include "result/inquiry/response_stack.h"
#include "street_data_fixture.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace response_stack_test {

using testkit::ByteVector;
using testkit::DirectoryDescription;

// Checks how the response block of an inquiry is filled from four sources: a cached candidate
// list, detail records, the single result and the result's own records. A test usually marks a
// block with '#', sets up result_ or a list, calls one filler and compares the entry's texts, so a
// field the filler skips still shows the mark. The fixture writes a small street directory and
// swaps two global tables, which the route lookups then read. Candidates past the tenth entry go
// into the lookup object, and the page tests read them back from there. Some calls reuse the same
// block, record or result_, so their order matters.
constexpr std::int32_t kZip = 12201;
// The location word of the no-delivery streets of the ZIP: route R007,
// district 5.
constexpr std::int32_t kNoDeliveryWord = (3 << 28) | (5 << 20) | 7;

// A block whose every byte is '#', so untouched fields show.
std::unique_ptr<ZIP4_PARM> MarkedBlock() {
  auto block = std::make_unique<ZIP4_PARM>();
  // The fill also reaches the numeric members: a two-byte respn that no filler sets reads 0x2323,
  // the value several tests expect for "left alone".
  std::memset(block.get(), '#', sizeof(ZIP4_PARM));
  return block;
}

// The add-ons go into value1 and value2 of the range. The high one defaults to 0, and no test here
// passes it.
vqm::PrimaryRangeInformation Primary(const char* low, const char* high, std::int32_t addonLow,
                                     std::int32_t addonHigh = 0) {
  vqm::PrimaryRangeInformation range;
  range.lowText = low;
  range.highText = high;
  range.value1 = addonLow;
  range.value2 = addonHigh;
  return range;
}

// The parity byte is stored in rangeKind: the tests expect 0x80 to become the code 'O' and 0xC0 to
// become 'B'. value2, the high add-on, is not set here.
vqm::RangeInformation Secondary(const char* low, const char* high, std::uint8_t parity, std::int32_t addonLow) {
  vqm::RangeInformation range;
  range.lowText = low;
  range.highText = high;
  range.rangeKind = parity;
  range.value1 = addonLow;
  return range;
}

// Gives the fixed parts that the entry tests expect back, such as finance number 42 as "000042".
// The kind becomes the detail code of the entry. The street name is cut to leave the last byte of
// the field unwritten, so a full-length name depends on that byte already being zero.
std::shared_ptr<vqm::AddressRecord> Record(const char* street, std::uint8_t kind = 'D') {
  auto record = std::make_shared<vqm::AddressRecord>();
  record->zip = kZip;
  record->financeNumber = 42;
  std::strcpy(record->state, "NY");
  std::strcpy(record->predirectional, "N ");
  std::strcpy(record->suffix, "ST");
  std::strncpy(record->streetName, street, sizeof record->streetName - 1);
  record->header.kind = kind;
  return record;
}

// The routes of the ZIP (add-ons 1-19 and the no-delivery add-on), its
// no-delivery street table and the word tables, put back afterwards.
class ResponseStackTest : public ::testing::Test {
 protected:
  ResponseStackTest() : data_(Directory(), false) {
    // Both globals are saved before they are changed; saved afterwards, the destructor would put
    // the test values back and leak them into later tests.
    savedLocations_ = LocationRangeTable;
    savedRouteTables_ = RouteTablesPresent;
    // Only this ZIP gets a location word here. The tests read it back as route "R007" and district
    // "05".
    LocationRangeTable[kZip] = LocationRange{kNoDeliveryWord, {}};
    RouteTablesPresent = 1;
  }
  // Runs after a failed assertion too, so a test may change RouteTablesPresent without restoring
  // it.
  ~ResponseStackTest() override {
    LocationRangeTable = savedLocations_;
    RouteTablesPresent = savedRouteTables_;
  }

  // Describes one state with one city and the one ZIP, whose street data holds nothing but carrier
  // route entries.
  static DirectoryDescription Directory() {
    DirectoryDescription d;
    d.states = {{"NY", {{.name = "ALBANY", .zips = {kZip}}}}};
    d.zips = {{.zip = kZip, .cities = {{0, 0, 0, 0}}}};
    // Each entry is a low add-on, a high add-on and a route word: add-on 5 falls in 1-9 and gives
    // "C001", add-on 12 falls in 10-19 and gives "B002". The last entry carries a route other than
    // R007, so a no-delivery add-on answered from this list and not from LocationRangeTable would
    // show.
    const ByteVector entries =
        testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}, {10, 19, 0x1002, 0}, {10001, 10001, 0x1009, 0}});
    d.zips[0].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 0}, 0};
    return d;
  }

  // Members are built in the order declared, so the word tables are loaded before the street data
  // is written, and they are released after it.
  const LoadedWordTables tables_;
  const WrittenStreetData data_;
  AmsDatabase database_{nullptr};
  LookupResult result_;
  std::map<std::int32_t, LocationRange> savedLocations_;
  std::int32_t savedRouteTables_ = 0;
};

// The width counts the terminator: 11 leaves ten characters, so "123" gets seven zeros and
// "1234567890123" is cut after its tenth digit. Only texts made of digits are padded; "12A" and
// "-" are copied as they are, and cut if too long.
TEST_F(ResponseStackTest, DigitRangesArePaddedAndOtherTextsKeptWithinTheField) {
  struct Case {
    const char* source;
    std::size_t width;
    char fill;
    const char* expected;
  };
  const Case cases[] = {
      {"123", 11, '0', "0000000123"},
      {"12A", 11, '0', "12A"},
      {"", 11, '0', ""},
      {"7", 9, '0', "00000007"},
      {"123", 6, ' ', "  123"},
      {"1234567890123", 11, '0', "1234567890"},
      {"ABCDEFGHIJKLMNOP", 9, '0', "ABCDEFGH"},
      {"-", 11, '0', "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    char field[16];
    // The field is larger than any width in the table, so the bytes from the width onwards must
    // still hold the mark after the call.
    std::memset(field, '#', sizeof field);
    PadField(c.source, field, c.width, c.fill);
    EXPECT_EQ(std::string(field), c.expected);
    for (std::size_t i = c.width; i < sizeof field; ++i) EXPECT_EQ(field[i], '#') << "overran at " << i;
  }
  // An empty source leaves the padded text's target as it was.
  char field[6] = "abcd";
  // PadField turns an empty source into an empty text, while this call reports false and writes
  // nothing.
  EXPECT_FALSE(FormatPaddedText(field, "", '0', sizeof field));
  EXPECT_EQ(std::string(field), "abcd");
}

// For type 49 a parsed number that is empty or all digits gives 'B'; one with a letter takes odd
// or even from the low text. "12A" as the low text counts as even, following its 2 and not the A.
// Types 33 and 50 follow a parsed number of digits, so 15 gives 'O' although the low number is
// 124. Type 17 goes by the unique ZIP flag first, then the parity byte: 0x10 odd, 0x20 even, 0x30
// both.
TEST_F(ResponseStackTest, ThePrimaryCodeFollowsTheRecordTypeAndTheParsedNumber) {
  struct Case {
    std::int32_t type;
    const char* parsed;
    const char* low;
    std::int32_t unique;
    std::uint8_t parity;
    char expected;
  };
  const Case cases[] = {
      {49, "12", "0000000124", 0, 0x10, 'B'},
      {49, "", "0000000125", 0, 0x10, 'B'},
      {49, "12A", "0000000124", 0, 0x30, 'E'},
      {49, "12A", "0000000125", 0, 0x30, 'O'},
      {50, "12A", "12A", 0, 0x30, 'E'},
      {49, "A", "ABC", 0, 0x30, 'O'},
      {49, "A", "", 0, 0x30, 'E'},
      {49, "A", "--", 0, 0x30, 'O'},
      {57, "12A", "0000000125", 0, 0x20, 'B'},
      {33, "15", "0000000124", 0, 0x20, 'O'},
      {50, "16", "0000000125", 0, 0x10, 'E'},
      {33, "", "0000000124", 0, 0x20, '?'},
      {36, "", "", 0, 0x10, 'B'},
      {48, "", "", 0, 0x10, 'B'},
      {17, "", "", 1, 0x10, 'B'},
      {17, "", "", 0, 0x10, 'O'},
      {17, "", "", 0, 0x20, 'E'},
      {17, "", "", 0, 0x30, 'B'},
      {17, "", "", 0, 0x00, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.parsed << " " << c.low);
    result_.recordTypeCode = c.type;
    SetFixedText(result_.parsed.parsedPrimaryNumber, c.parsed);
    result_.uniqueZip = c.unique;
    result_.primaryParityCode = c.parity;
    // A code still '?' after the call means that the function left its argument alone, as for type
    // 33 without a parsed number or type 17 with parity 0x00.
    char code = '?';
    PrimaryOddEvenCode(c.low, result_, code);
    EXPECT_EQ(code, c.expected);
  }
  // Both ranges "-": no code at all.
  SetFixedText(result_.primaryLow, "-");
  SetFixedText(result_.primaryHigh, "-");
  char code = '?';
  // result_ still holds type 17 and parity 0x00 from the last case, which kept the '?'. The blank
  // therefore comes from the two "-" ranges.
  PrimaryOddEvenCode("-", result_, code);
  EXPECT_EQ(code, ' ');
}

TEST_F(ResponseStackTest, ACachedRecordAndItsRangesMakeOneEntry) {
  struct Case {
    const char* name;
    std::int32_t primaryAddon;
    bool secondary;
    std::int32_t secondaryAddon;
    char type;
    const char* addon;
    const char* route;
  };
  // A secondary with the no-delivery add-on takes its route and district
  // from the no-delivery street table; other add-ons take the ZIP's routes.
  const Case cases[] = {
      {"street", 12, false, 0, 'S', "0012", "B002"},
      {"highrise", 12, true, 5, 'H', "0005", "C001"},
      {"no delivery", 12, true, kNoDeliveryAddon, 'H', "ND", "R007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = MarkedBlock();
    ADDR_REC& entry = block->stack[0];
    // Kind 'A' differs from the helper's default 'D', so the detail code is seen to come from the
    // record.
    auto record = Record("MAIN", 'A');
    // This flag makes the base/alternate code 'A'; the overflow record test leaves it unset and
    // expects 'B'.
    record->alternateFlag2 = 1;
    const vqm::PrimaryRangeInformation primary = Primary("123", "199", c.primaryAddon);
    const vqm::RangeInformation secondary = Secondary("1", "9", 0x80, c.secondaryAddon);
    // The secondary pointer decides the shape of the entry: null gives type 'S' with the add-on of
    // the primary range, while a secondary gives type 'H' and its own add-on replaces the
    // primary's. In the highrise case 5 wins over 12, which moves the route from B002 to C001.
    AddressRecordToAddrRec(record, result_, &primary, entry, c.secondary ? &secondary : nullptr, database_);
    EXPECT_EQ(Text(entry.zip_code), "12201");
    EXPECT_EQ(Text(entry.prim_low), "0000000123");
    EXPECT_EQ(Text(entry.prim_high), "0000000199");
    EXPECT_EQ(Text(entry.str_name), "MAIN");
    EXPECT_EQ(Text(entry.suffix), "ST");
    EXPECT_EQ(entry.detail_code, 'A');
    EXPECT_EQ(entry.base_alt_code, 'A');
    EXPECT_EQ(entry.rec_type, c.type);
    EXPECT_EQ(Text(entry.addon_low), c.addon);
    EXPECT_EQ(Text(entry.carr_rt), c.route);
    EXPECT_EQ(Text(entry.state_abbrev), "NY");
    EXPECT_EQ(Text(entry.finance), "000042");
    EXPECT_EQ(entry.lacs_status, ' ');
    if (c.secondary) {
      EXPECT_EQ(Text(entry.sec_low), "00000001");
      EXPECT_EQ(Text(entry.sec_high), "00000009");
      EXPECT_EQ(entry.sec_code, 'O');
    } else {
      // Without a secondary the fields are skipped, not blanked, so the caller's earlier bytes
      // stay in the entry.
      EXPECT_TRUE(Untouched(entry.sec_low));
      EXPECT_EQ(entry.sec_code, '#');
    }
    if (c.secondaryAddon == kNoDeliveryAddon) {
      EXPECT_EQ(Text(entry.congress_dist), "05");
      EXPECT_TRUE(Untouched(entry.county_no)) << "no county lookup for a no-delivery add-on";
    }
    EXPECT_TRUE(Untouched(entry.update_key));
    EXPECT_TRUE(Untouched(entry.municipality));
  }
}

// A no-delivery add-on needs both the table and a street name to get R007. If either is lacking
// the entry gets "C000", not a route from the ZIP's ordinary list.
TEST_F(ResponseStackTest, WithoutTheNoDeliveryTableTheRouteIsUnknown) {
  for (const bool table : {false, true}) {
    for (const char* street : {"MAIN", ""}) {
      SCOPED_TRACE(testing::Message() << table << " '" << street << "'");
      RouteTablesPresent = table ? 1 : 0;
      auto block = MarkedBlock();
      const vqm::PrimaryRangeInformation primary = Primary("123", "199", 12);
      const vqm::RangeInformation secondary = Secondary("1", "9", 0x80, kNoDeliveryAddon);
      AddressRecordToAddrRec(Record(street), result_, &primary, block->stack[0], &secondary, database_);
      EXPECT_EQ(Text(block->stack[0].carr_rt), table && *street != '\0' ? "R007" : "C000");
    }
  }
  // A ZIP without any route entry gets the unknown route too.
  auto block = MarkedBlock();
  auto other = Record("MAIN");
  // The written directory has no such ZIP. Add-on 12 would give B002 under 12201, so only the ZIP
  // makes the difference here.
  other->zip = 12299;
  const vqm::PrimaryRangeInformation primary = Primary("1", "9", 12);
  AddressRecordToAddrRec(other, result_, &primary, block->stack[0], nullptr, database_);
  EXPECT_EQ(Text(block->stack[0].carr_rt), "C000");
}

// Runs the same record and ranges through the overflow form, which has to agree with the stack
// entry because a later page shows these candidates in the same way.
TEST_F(ResponseStackTest, AnOverflowRecordFollowsTheEntryRules) {
  auto record = Record("OAK");
  const vqm::PrimaryRangeInformation primary = Primary("123", "199", 12);
  const vqm::RangeInformation secondary = Secondary("1", "9", 0xC0, kNoDeliveryAddon);
  Zip4DetailRecord q;
  AddressRecordToDetailRecord(record, result_, &primary, q, &secondary, database_);
  // The ZIP takes the upper five digits: 12201 * 10000 = 122010000. The no-delivery add-on adds
  // nothing to the last four and shows only as "ND" in AddonLow.
  EXPECT_EQ(q.Zip4, 122010000u);
  EXPECT_EQ(q.PrimaryLow, "0000000123");
  EXPECT_EQ(q.PrimaryName, "OAK");
  EXPECT_EQ(q.Type, "H");
  EXPECT_EQ(q.AddonLow, "ND");
  EXPECT_EQ(q.RoomOddEvenFlag, 'B');
  EXPECT_EQ(q.CongressionalDistrict, "05");
  EXPECT_EQ(q.CountyCode, 0) << "no county lookup for a no-delivery add-on";
  EXPECT_EQ(q.CarrierRoute, "R007");
  EXPECT_EQ(q.LacsIndicator, ' ');
  EXPECT_EQ(q.FinanceNumber, "000042");
  EXPECT_EQ(q.BaseAlternate, 'B');

  // An empty primary low is never set; its code comes from the empty text.
  result_.recordTypeCode = 49;
  // Type 49 with a letter in the parsed number makes the code depend on the low text, and an empty
  // low text counts as even, hence the 'E' below.
  SetFixedText(result_.parsed.parsedPrimaryNumber, "12A");
  const vqm::PrimaryRangeInformation empty = Primary("", "199", 12);
  Zip4DetailRecord r;
  AddressRecordToDetailRecord(record, result_, &empty, r, nullptr, database_);
  EXPECT_EQ(r.PrimaryLow, "");
  EXPECT_EQ(r.PrimaryOddEvenFlag3, 'E');
  EXPECT_EQ(r.Type, "S");
  EXPECT_EQ(r.AddonLow, "0012");
  EXPECT_EQ(r.CarrierRoute, "B002");
}

TEST_F(ResponseStackTest, AnOverflowRecordKeepsTheRecordsState) {
  testkit::TempDir dir;
  DirectoryDescription d;
  // Prefix 122 is deliberately given a state other than the record's NY, so that the two sources
  // can be told apart.
  d.scfStates = {{122, 40}};
  const std::string folder = testkit::DirectoryWriter(d).Write(dir.Join("dir")).folder;
  // The name files are opened and closed through static calls, so any left open by earlier code
  // are closed before this test's folder is opened.
  Zip4DetailRecord::CloseNameFiles();
  ASSERT_TRUE(Zip4DetailRecord::OpenNameFiles(folder));
  Zip4DetailRecord q;
  q.SetZip4(122010000);
  // Proves the premise first: setting the ZIP+4 alone takes the state from the prefix table. The
  // conversion must therefore end with the record's own state in place.
  EXPECT_EQ(q.StateAbbreviation, "OH") << "the prefix table's state";
  Zip4DetailRecord r;
  const vqm::PrimaryRangeInformation primary = Primary("1", "9", 12);
  AddressRecordToDetailRecord(Record("ELM"), result_, &primary, r, nullptr, database_);
  // Closed before the checks and before the temporary directory goes out of scope, so no file in
  // it is still open when it is removed.
  Zip4DetailRecord::CloseNameFiles();
  EXPECT_EQ(r.StateAbbreviation, "NY");
}

// A cached list of candidates: each record's ranges in order.
std::shared_ptr<vqm::AddressRecordList> CachedList(const std::vector<std::vector<int>>& shape) {
  auto list = std::make_shared<vqm::AddressRecordList>();
  int n = 0;
  // Each inner list is one record and each number in it one primary range with that many
  // secondaries. {{6}, {0, 5}} is a record with one range of six, then a record with a bare range
  // and a range of five.
  for (const std::vector<int>& record : shape) {
    auto r = Record(("STREET " + std::to_string(n++)).c_str());
    for (const int secondaries : record) {
      vqm::PrimaryRangeInformation primary = Primary("100", "198", 12);
      for (int s = 0; s < secondaries; ++s)
        primary.subRanges.push_back(Secondary(std::to_string(s + 1).c_str(), "", 0x40, 3));
      r->ranges.push_back(primary);
    }
    list->push_back(std::move(r));
  }
  // The trailing null is a list element that the filler has to step over; the expected counts
  // leave it out.
  list->push_back(nullptr);
  return list;
}

// A bare primary range counts as one candidate and each secondary as one, while a record without
// ranges gives none: {{3}, {0}, {}} makes 3 + 1 + 0 = 4. respn counts all the candidates, so
// twelve gives 12 with ten written and two in overflow. reserved is already set at exactly ten,
// when the stack is full though nothing overflowed.
TEST_F(ResponseStackTest, CachedCandidatesFillTenEntriesAndOverflowTheRest) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> shape;
    int written;
    std::int16_t respn;
    std::size_t overflow;
    bool reserved;
  };
  const Case cases[] = {
      {"three, one, none", {{3}, {0}, {}}, 4, 4, 0, false},
      {"nine", {{9}}, 9, 9, 0, false},
      {"exactly ten", {{4, 0}, {5}}, 10, 10, 0, true},
      {"twelve", {{6}, {0, 5}}, 10, 12, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vqm::AddressLookupInterface lookup(0, 0);
    lookup.overflowRecords.emplace_back();  // a stale one from an earlier inquiry
    auto block = MarkedBlock();
    EXPECT_EQ(FormatCachedRecordStack(*block, CachedList(c.shape), result_, lookup), c.written);
    EXPECT_EQ(block->respn, c.respn);
    EXPECT_EQ(lookup.overflowRecords.size(), c.overflow);
    EXPECT_EQ(lookup.reserved != 0, c.reserved);
    EXPECT_EQ(lookup.scrollPosition, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Untouched(block->stack[i].zip_code), i >= c.written) << i;
  }
  // Entries and overflow records follow the list: three secondaries of the
  // first record, then the second record's bare range.
  vqm::AddressLookupInterface lookup(0, 0);
  auto block = MarkedBlock();
  FormatCachedRecordStack(*block, CachedList({{3}, {0}, {}}), result_, lookup);
  EXPECT_EQ(Text(block->stack[2].sec_low), "00000003");
  EXPECT_EQ(block->stack[2].rec_type, 'H');
  EXPECT_EQ(Text(block->stack[3].str_name), "STREET 1");
  EXPECT_EQ(block->stack[3].rec_type, 'S');
  // The six secondaries of the first record, the bare range and the first three of the five fill
  // the ten entries, which leaves rooms 4 and 5 of "STREET 1" for the overflow.
  FormatCachedRecordStack(*block, CachedList({{6}, {0, 5}}), result_, lookup);
  ASSERT_EQ(lookup.overflowRecords.size(), 2u);
  EXPECT_EQ(lookup.overflowRecords.front().RoomLow, "00000004");
  EXPECT_EQ(lookup.overflowRecords.back().RoomLow, "00000005");
  EXPECT_EQ(lookup.overflowRecords.back().PrimaryName, "STREET 1");
  // Without a cache entry nothing is written.
  auto untouched = MarkedBlock();
  EXPECT_EQ(FormatCachedRecordStack(*untouched, nullptr, result_, lookup), 0);
  EXPECT_TRUE(Untouched(untouched->stack[0].zip_code));
}

// The fill and the page share the lookup object: the first leaves its overflow records there, the
// second writes them from entry 0 of a new block and resets reserved. After exactly ten candidates
// reserved is set with no overflow, so the page comes back with respn 0.
TEST_F(ResponseStackTest, TheScrollPagesGoOnWithTheCandidatesPastTheTenth) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> shape;
    std::vector<std::string> rooms;  // the page's entries
  };
  const Case cases[] = {
      {"twelve", {{6}, {0, 5}}, {"00000004", "00000005"}},
      {"exactly ten", {{4, 0}, {5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vqm::AddressLookupInterface lookup(0, 0);
    auto block = MarkedBlock();
    FormatCachedRecordStack(*block, CachedList(c.shape), result_, lookup);
    auto page = MarkedBlock();
    EXPECT_EQ(FillResponsePage(*page, lookup), 0);
    for (std::size_t i = 0; i < c.rooms.size(); ++i) EXPECT_EQ(Text(page->stack[i].sec_low), c.rooms[i]) << i;
    EXPECT_TRUE(Untouched(page->stack[c.rooms.size()].sec_low));
    EXPECT_EQ(page->respn, static_cast<std::int16_t>(c.rooms.size()));
    EXPECT_EQ(lookup.reserved, 0);
    if (!c.rooms.empty()) {
      EXPECT_EQ(page->retcc, 22) << "the candidates are several records";
    }
    // Nothing is left for a further page.
    auto next = MarkedBlock();
    // A second page call must not repeat the overflow records already shown.
    FillResponsePage(*next, lookup);
    EXPECT_EQ(next->respn, 0);
    EXPECT_TRUE(Untouched(next->stack[0].sec_low));
  }
}

// Sets only the type and the name; the tests add whatever other field they check.
Zip4DetailRecord Detail(const char* street) {
  Zip4DetailRecord r;
  r.SetType("S");
  r.SetPrimaryName(street);
  return r;
}

// The chosen index moves that record to the front and the others follow in list order without it:
// index 2 of four gives N2, N0, N1, N3. When twelve records start with the chosen one, ten are
// written and scrollPosition becomes 10, the index of the first record not shown.
TEST_F(ResponseStackTest, TheChosenDetailRecordComesFirst) {
  struct Case {
    const char* name;
    int nodes;
    std::int32_t chosen;
    std::vector<std::string> entries;
    bool reserved;
  };
  const Case cases[] = {
      {"chosen first", 4, 0, {"N0", "N1", "N2", "N3"}, false},
      {"chosen third", 4, 2, {"N2", "N0", "N1", "N3"}, false},
      {"more than fit", 12, 0, {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"}, true},
      {"chosen late", 12, 11, {"N11", "N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Zip4DetailRecord> records;
    for (int i = 0; i < c.nodes; ++i) records.push_back(Detail(("N" + std::to_string(i)).c_str()));
    LookupResult result;
    result.SetNineDigitMatch();
    vqm::AddressLookupInterface lookup(0, 0);
    auto block = MarkedBlock();
    Put(block->zipc, "12201");
    Put(block->addon, "0012");
    FormatDetailRecordStack(*block, records, c.chosen, result, lookup);
    for (std::size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(Text(block->stack[i].str_name), c.entries[i]) << i;
    for (std::size_t i = c.entries.size(); i < 10; ++i) EXPECT_TRUE(Untouched(block->stack[i].str_name)) << i;
    EXPECT_EQ(lookup.reserved != 0, c.reserved);
    EXPECT_EQ(lookup.scrollPosition, c.reserved ? 10 : 0);
    EXPECT_EQ(block->respn, static_cast<std::int16_t>(0x2323)) << "respn is not this filling's";
  }
}

// The conversion also writes outside the entry: it can set the parity flag of the record and the
// county of the block, so both must be writable and are checked afterwards.
TEST_F(ResponseStackTest, ADetailRecordEntryIsBoundedByItsFields) {
  struct Case {
    std::uint8_t detail;
    char expected;
  };
  for (const Case c : {Case{3, 'A'}, Case{4, 'P'}, Case{5, 'C'}, Case{6, 'O'}, Case{0, 'D'}, Case{'D', 'D'}}) {
    auto block = MarkedBlock();
    Zip4DetailRecord r = Detail("MAIN");
    r.SetDetailCode(c.detail);
    DetailRecordToAddrRec(block->stack[0], r, *block);
    EXPECT_EQ(block->stack[0].detail_code, c.expected) << int{c.detail};
  }
  auto block = MarkedBlock();
  Put(block->zipc, "12201");
  Put(block->addon, "0012");
  // With state AE the district is emptied although the record has "07", and the block's county
  // becomes "000".
  Put(block->dstaa, "AE");
  Zip4DetailRecord r = Detail("MAIN");
  r.SetFirmName(std::string(60, 'F'));
  // The route field holds four characters, so the fifth is dropped.
  r.SetCarrierRouteText("R1234");
  r.SetPrimaryLowText("0000000125");
  r.SetPrimaryHighText("0000000125");
  // Only the low room is given; the high one is expected to repeat it, padded to eight digits.
  r.SetRoomLow("5");
  r.CongressionalDistrict = "07";
  ADDR_REC& entry = block->stack[0];
  DetailRecordToAddrRec(entry, r, *block);
  EXPECT_EQ(Text(entry.sec_name), std::string(40, 'F'));
  EXPECT_EQ(Text(entry.carr_rt), "R123");
  EXPECT_EQ(entry.prim_code, 'O') << "from the tenth place of a one-number range";
  EXPECT_EQ(r.PrimaryOddEvenFlag3, 'O');
  EXPECT_EQ(Text(entry.sec_high), "00000005");
  // The record has no add-on of its own, so both ends come from the add-on in the block.
  EXPECT_EQ(Text(entry.addon_low), "0012");
  EXPECT_EQ(Text(entry.addon_high), "0012");
  EXPECT_EQ(Text(entry.congress_dist), "");
  EXPECT_EQ(Text(block->county), "000");
  EXPECT_EQ(Text(entry.zip_code), "12201");
  EXPECT_TRUE(Untouched(entry.update_key));
  // A highrise is always both sides; a district of another state is kept.
  Put(block->dstaa, "NY");
  r.SetType("H");
  // The first call left 'O' in the record's parity flag, so the 'B' shows that type 'H' overrides
  // a flag already there.
  DetailRecordToAddrRec(entry, r, *block);
  EXPECT_EQ(entry.prim_code, 'B');
  EXPECT_EQ(Text(entry.congress_dist), "07");
}

// The district depends on state and return code together: PR with district 4 gives "AL" at retcc
// 31 but "04" at 22. ND and DE give "AL" whatever their number, and AE gives an empty text and
// county "000". For PA a district of 0 or below leaves the field unwritten.
TEST_F(ResponseStackTest, TheSingleEntryTakesTheResult) {
  struct Case {
    const char* state;
    std::int16_t district;
    std::int8_t retcc;
    const char* expected;
    const char* county;
  };
  const Case cases[] = {
      {"ND", 0, 31, "AL", "###"}, {"DE", 3, 31, "AL", "###"}, {"AE", 0, 31, "", "000"},    {"PR", 4, 31, "AL", "###"},
      {"PR", 4, 22, "04", "###"}, {"PA", 0, 31, "##", "###"}, {"PA", 12, 31, "12", "###"}, {"PA", -1, 31, "##", "###"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.district << " " << int{c.retcc});
    auto block = MarkedBlock();
    block->retcc = c.retcc;
    Put(block->county, "###");
    SetFixedText(result_.stateName, c.state);
    result_.congressionalDistrict = c.district;
    FormatSingleStackEntry(*block, result_, database_);
    // An unwritten field holds marks and no terminator, so its two bytes are compared directly
    // instead of being read as text.
    const std::string dist(block->stack[0].congress_dist, 2);
    EXPECT_EQ(c.expected == std::string("##") ? dist : Text(block->stack[0].congress_dist), c.expected);
    EXPECT_EQ(Text(block->county), c.county);
  }
  auto block = MarkedBlock();
  // Return code 32 with type 57 is the default highrise case: the secondary range and unit are
  // skipped, yet the secondary parity code is still written.
  block->retcc = 32;
  Put(block->zipc, "12201");
  result_.recordTypeCode = 57;
  result_.recordTypeLetter = 'F';
  // The upper digit gives the letter and the rest the number: 0x1000 is 'B', and "B1234" is cut to
  // the four characters "B123".
  result_.carrierRouteCode = 0x1000 | 1234;
  result_.addonLow = 12;
  result_.secondaryParityCode = 0x80;
  SetFixedText(result_.standardization.secondLine, std::string(50, 'F'));
  SetFixedText(result_.primaryLow, "123");
  SetFixedText(result_.streetName, "MAIN");
  // Longer than the 28 characters that the entry takes, and different from streetName, so the test
  // shows both the cut and which of the two names is used.
  SetFixedText(result_.preferredStreet.name, std::string(31, 'A'));
  ADDR_REC& entry = block->stack[0];
  FormatSingleStackEntry(*block, result_, database_);
  EXPECT_EQ(entry.detail_code, 'D');
  EXPECT_EQ(Text(entry.carr_rt), "B123");
  EXPECT_EQ(Text(entry.prim_low), "0000000123");
  EXPECT_TRUE(Untouched(entry.sec_low)) << "no secondary for a default highrise answer";
  EXPECT_TRUE(Untouched(entry.unit));
  EXPECT_EQ(Text(entry.addon_low), "0012");
  EXPECT_TRUE(Untouched(entry.addon_high));
  EXPECT_EQ(Text(entry.str_name), std::string(28, 'A'));
  EXPECT_EQ(Text(entry.sec_name), std::string(40, 'F'));
  EXPECT_EQ(entry.prim_code, 'B');
  EXPECT_EQ(entry.sec_code, 'O');
  EXPECT_EQ(entry.rec_type, 'F');
  EXPECT_EQ(entry.base_alt_code, 'B');
  EXPECT_EQ(Text(entry.zip_code), "12201");
  // A street answer: its own name, no secondary code for type 33.
  result_.recordTypeCode = 33;
  result_.recordTypeLetter = 'S';
  block->retcc = 31;
  SetFixedText(result_.secondaryLow, "5");
  FormatSingleStackEntry(*block, result_, database_);
  // Type 33 still takes the preferred street name. After the change to type 34 below, with nothing
  // else altered, the entry shows streetName.
  EXPECT_EQ(Text(entry.str_name), std::string(28, 'A'));
  EXPECT_EQ(entry.sec_code, ' ');
  EXPECT_EQ(Text(entry.sec_low), "00000005");
  result_.recordTypeCode = 34;
  FormatSingleStackEntry(*block, result_, database_);
  EXPECT_EQ(Text(entry.str_name), "MAIN");
}

TEST_F(ResponseStackTest, AConvertedRouteOverridesTheRouteCode) {
  auto block = MarkedBlock();
  result_.carrierRouteCode = 0x1002;
  FormatSingleStackEntry(*block, result_, database_);
  EXPECT_EQ(Text(block->stack[0].carr_rt), "B002");
  // The flag makes the converted route text win over carrierRouteCode, which still holds B002 from
  // the first call.
  result_.statusBytes[LookupResult::kAltCarrierRouteFlag] = 1;
  SetFixedText(result_.lacsCarrierRoute, "R077");
  FormatSingleStackEntry(*block, result_, database_);
  EXPECT_EQ(Text(block->stack[0].carr_rt), "R077");
}

TEST_F(ResponseStackTest, TheResultAndTheSwitchChooseTheFilling) {
  constexpr std::int32_t kSequence = 7001;
  // The shared cache belongs to the whole process, so the entry is removed again at the end of the
  // test.
  PutSharedCacheEntry(kSequence, CachedList({{2}}));
  vqm::AddressLookupInterface lookup(0, 0);
  struct Case {
    const char* name;
    bool candidateList;
    std::uint8_t rangeList;
    std::int16_t respn;
    char detailCode;
  };
  // The cached list gives two entries; the single entry leaves respn alone;
  // the result's (empty) record list writes nothing.
  const Case cases[] = {
      {"cache", true, 0, 2, 'D'},
      {"single", false, 0, 0x2323, 'D'},
      {"records", true, 1, 0x2323, '#'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto block = MarkedBlock();
    LookupResult result;
    result.rangeListFlag = c.rangeList;
    // The sequence number has a cache entry in all three cases. The unchanged respn in the last
    // two therefore shows that the arguments chose another filling, not that the cache was empty.
    FormatResponseStack(*block, result, lookup, kSequence, c.candidateList);
    EXPECT_EQ(block->respn, c.respn);
    EXPECT_EQ(block->stack[0].detail_code, c.detailCode);
  }
  // Another inquiry's number has no entry: nothing is written.
  auto block = MarkedBlock();
  LookupResult result;
  FormatResponseStack(*block, result, lookup, kSequence + 1, true);
  EXPECT_TRUE(Untouched(block->stack[0].zip_code));
  ClearSharedCache();
}

TEST_F(ResponseStackTest, TheResultsRecordsAreSortedAndThinnedOut) {
  auto block = MarkedBlock();
  Put(block->zipc, "12201");
  result_.recordTypeCode = 17;
  result_.congressionalDistrict = 0;
  auto first = Record("D ONE", 'D');
  auto priority = Record("PRIORITY", 'S');
  // The used flag puts this record first, ahead of the 'A' and 'D' records, although its kind 'S'
  // sorts after both.
  priority->header.used = 1;
  auto second = Record("A ONE", 'A');
  auto twin = Record("A TWIN", 'A');
  second->header.number = 7;
  // Sharing number 7 with the record before it makes this one a duplicate, so five records give
  // four entries.
  twin->header.number = 7;
  auto third = Record("A TWO", 'A');
  third->header.number = 8;
  // The list is out of order on purpose: the 'D' record stands first but must come out last,
  // behind the two 'A' records.
  result_.addressRecords = {first, second, twin, priority, third};
  EXPECT_EQ(FormatRecordListStack(*block, result_, database_), 4);
  EXPECT_EQ(block->respn, 4);
  const char* expected[] = {"PRIORITY", "A ONE", "A TWO", "D ONE"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(block->stack[i].str_name), expected[i]) << i;
  EXPECT_EQ(block->stack[0].detail_code, 'S');
  EXPECT_EQ(Text(block->stack[0].congress_dist), "AL");
  EXPECT_TRUE(Untouched(block->stack[4].str_name));
  // Nothing matched: the entries are written, respn is 0.
  result_.recordTypeCode = 0;
  result_.addressRecords = {first};
  FormatRecordListStack(*block, result_, database_);
  // respn was 4 from the call before, so the 0 is really written; with an empty record list,
  // below, respn is not touched at all.
  EXPECT_EQ(block->respn, 0);
  // No records: nothing at all.
  auto untouched = MarkedBlock();
  result_.addressRecords.clear();
  EXPECT_EQ(FormatRecordListStack(*untouched, result_, database_), 0);
  EXPECT_EQ(untouched->respn, static_cast<std::int16_t>(0x2323));
}

}  // namespace response_stack_test
}  // namespace tarnwicktest
