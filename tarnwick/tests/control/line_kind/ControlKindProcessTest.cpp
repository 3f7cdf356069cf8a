// One control kind's try over a written directory: the ZIP Codes a kind
// searches, the refused PO Box try, the outcome of a search carried into
// the result, the early-warning check, general-delivery and postmaster
// lines, and the ZIP Codes of prefix bitmaps.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/line_kind/second_control_step.h"
#include "database/access/zip_index_list.h"
#include "database/data_files/ews_table.h"
#include "last_line_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

using testkit::EwsRecord;

// Albany has 12201 (street data, carrier routes for add-ons 1-9), 12202
// and 12203 (both with general delivery); Troy has 12180 only.
testkit::DirectoryDescription KindZips() {
  testkit::DirectoryDescription d;
  // The order here fixes the indexes used below and in the tests. ALBANY is city 0 and TROY city 1
  // of state 0, which is what city.Init(1, 0) selects later on.
  d.states = {{"NY", {{.name = "ALBANY", .zips = {12201, 12202, 12203}}, {.name = "TROY", .zips = {12180}}}}};
  // The second number of each city entry picks the city in the state's list, so 12180 belongs to
  // TROY. The flag 0x10 is what gives 12202 and 12203 their general delivery. 12201 goes without
  // it, so a search starting there has to move on to another ZIP Code.
  d.zips = {{.zip = 12201, .cities = {{0, 0, 0, 0}}},
            {.zip = 12202, .cities = {{0, 0, 0, 0}}, .flags = 0x10},
            {.zip = 12203, .cities = {{0, 0, 0, 0}}, .flags = 0x10},
            {.zip = 12180, .cities = {{0, 1, 0, 0}}}};
  const testkit::ByteVector entries = testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}});
  // Street data is attached by position, so 12201 must stay the first entry of d.zips. If the list
  // were reordered, another ZIP Code would become the one with streets, and the street searches
  // below would expect the wrong answer.
  d.zips[0].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 1}, 0};
  return d;
}

// Gives word `word` (0: the line's last) of line `line` one lexicon entry.
void GiveEntry(ZIP5& engine, int line, int word, int cls, int value) {
  // Words are numbered from the end of the line. In "125 N ELM ST", word 0 is ST, word 1 ELM, word
  // 2 N and word 3 the number 125.
  WordAlternative& w = engine.TextTable().groups[static_cast<std::size_t>(line)].words[static_cast<std::size_t>(word)];
  LexiconEntryList& list = engine.Lexicon();
  LexiconEntry entry;
  entry.score = 100;
  entry.length = w.length;
  // The index must be taken before Append, while count still names the slot the new entry will
  // fill. Taken afterwards, the word would point one entry past its own. An earlier entry range of
  // the word is replaced, not extended.
  w.lexiconFirst = list.count;
  w.lexiconCount = 1;
  list.Append(entry, LexiconCode{static_cast<std::uint8_t>(cls), 'N', static_cast<std::uint8_t>(value)});
}

// An Albany last line below the given delivery line.
struct KindBlock {
  explicit KindBlock(const std::string& line, std::int32_t zip) : engine({"ALBANY NY", line}) {
    AFBUF& a = engine.Afbuf();
    a.city.Init(0, 0);
    a.zip = zip;
    // A ZIP of 0 stands for a last line without a ZIP Code, so both flags follow from it. Tests
    // that need another combination overwrite the fields after construction.
    a.zip_present = zip != 0 ? 1 : 0;
    a.zip_on_file = zip != 0 ? 1 : 0;
    engine.result->SetZip(zip);
    // The code starts at 51 so that a test can tell an untouched result from a written one. A
    // refused try leaves 51 in place, while a plain match replaces it with 0.
    engine.result->terminationCode = 51;
  }
  LastLineEngine engine;
};

TEST(ControlKindProcessTest, APoBoxTryBelowTheStreetLineWithoutPoBoxDataIsRefused) {
  const WrittenStreetData data(KindZips(), false);
  KindBlock block("PO BOX 5", 12201);
  MatchRecord& m = block.engine.Bfbuf().match;
  // A marker value: a refused try has to leave the match record alone, so 77 must still be there
  // afterwards.
  m.addon = 77;
  int searches = 0;
  // The comma expression counts the call and then returns 0, the answer the street stub below also
  // gives for a match.
  block.engine.SecondControl().kindSearches.poBox = [&](int) { return ++searches, 0; };
  int streetLine = 2;
  EXPECT_EQ(block.engine.SecondControl().ProcessControlKind(1, 1, 0, streetLine), -2);
  EXPECT_EQ(searches, 0);
  EXPECT_EQ(m.addon, 77);
  EXPECT_EQ(block.engine.result->terminationCode, 51);
  EXPECT_EQ(block.engine.Bfbuf().kind_flag_b, 1);
  // On the street line itself the try goes ahead.
  streetLine = 1;
  // The second half reuses the same block, so the search count carries over from 0 and must reach
  // exactly 1. Word 1 gets its lexicon entry only now, because the refused try was expected to end
  // without it.
  GiveEntry(block.engine, 1, 1, 4, 1);
  block.engine.SecondControl().ProcessControlKind(1, 1, 0, streetLine);
  EXPECT_EQ(searches, 1);
}

TEST(ControlKindProcessTest, TheSearchOutcomeIsCarriedIntoTheResult) {
  const WrittenStreetData data(KindZips(), false);
  // Each row sets what the stubbed search leaves behind, followed by what the result must show. A
  // matchZip of 0 makes the stub answer 1 for no match. Any other value makes it answer 0.
  const struct {
    const char* name;
    std::int32_t matchZip;
    std::int32_t matchAddon;
    std::int32_t matchTermcode;
    // The street step's own outcome code (-1: none).
    std::int32_t streetCode;
    // The add-on already in the result before the search. In the second row it is 7 and the match
    // has 0, so 7 stays, inputZip4 turns to 1, and the delivery point becomes -1 although the
    // search wrote 25.
    std::int32_t resultAddon;
    // Expected.
    std::int32_t termcode;
    std::int32_t zip;
    std::int32_t addon;
    std::int32_t point;
    std::uint8_t inputZip4;
    // Set to 1 just in the rejected row, where the match names 12203 with add-on 10003. The result
    // keeps 12201 with add-on 0, and the termination code is 127.
    std::uint8_t zipChanged;
  } cases[] = {
      {"a match's add-on and delivery point", 12201, 5, 0, -1, 0, 0, 12201, 5, 25, 0, 0},
      {"a match without an add-on keeps the input's", 12201, 0, 0, -1, 7, 0, 12201, 7, -1, 1, 0},
      {"a rejected candidate", 12203, 10003, 0, -1, 0, 127, 12201, 0, -1, 0, 1},
      {"no match: the search's termcode", 0, 0, 104, -1, 0, 104, 12201, 0, -1, 0, 0},
      {"no match: several candidate ZIPs, none chosen", 0, 0, 0, 105, 0, 105, 12201, 0, -1, 0, 0},
      {"no match: more matches than the search keeps", 0, 0, 0, 106, 0, 106, 12201, 0, -1, 0, 0},
      {"no match: records that cannot be told apart", 0, 0, 0, 124, 0, 124, 12201, 0, -1, 0, 0},
      {"no match: the street not found leaves no termcode", 0, 0, 0, 103, 0, 0, 12201, 0, -1, 0, 0},
      {"no match: the search's termcode before the step's", 0, 0, 104, 105, 0, 104, 12201, 0, -1, 0, 0},
      {"a match ignores a step code", 12201, 5, 0, 105, 0, 0, 12201, 5, 25, 0, 0},
  };
  for (const auto& c : cases) {
    KindBlock block("125 MAIN ST", 12201);
    ZIP5& e = block.engine;
    LookupResult& r = *block.engine.result;
    r.assignedCodes.zip4 = c.resultAddon;
    MatchRecord& m = e.Bfbuf().match;
    // A nonzero type set beforehand makes the clearing visible. A rejected candidate must bring it
    // back to 0, as checked at the end of the loop.
    m.record_type_code = 17;
    // The stub stands in for the street search and writes its outcome into the shared match
    // record, where ProcessControlKind picks it up. It captures by reference, so it may be called
    // only while this case's block and row are alive.
    e.SecondControl().kindSearches.street = [&](int) {
      m.zip = c.matchZip;
      m.addon = c.matchAddon;
      m.delivery_point = 25;
      m.termcode = c.matchTermcode;
      // This code counts only when there is no match and the match record has no termcode. Step
      // code 105 alone gives 105, with termcode 104 beside it the result is 104, and with a match
      // it is ignored. Step code 103 ends as 0.
      e.Bfbuf().result_code = c.streetCode;
      return c.matchZip != 0 ? 0 : 1;
    };
    int streetLine = -1;
    const int answer = e.SecondControl().ProcessControlKind(2, 1, e.TextTable().GroupStart(1), streetLine);
    // The answer follows the search and not the final verdict. The rejected candidate still
    // answers 0, and its rejection shows only in the result's codes.
    EXPECT_EQ(answer, c.matchZip != 0 ? 0 : 1) << c.name;
    EXPECT_EQ(r.terminationCode, c.termcode) << c.name;
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addon) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.point) << c.name;
    EXPECT_EQ(r.inputZip4, c.inputZip4) << c.name;
    EXPECT_EQ(r.GetZipChangedFlag(), c.zipChanged) << c.name;
    EXPECT_EQ(streetLine, 1) << c.name;
    EXPECT_EQ(e.Bfbuf().street_line, 1) << c.name;
    EXPECT_EQ(e.Bfbuf().retry_zip, 12201) << c.name;
    if (c.termcode == 127) {
      EXPECT_EQ(m.record_type_code, 0) << c.name;
    }
  }
}

TEST(ControlKindProcessTest, AKindWithoutCandidateZipsEndsWithTermcode52) {
  const WrittenStreetData data(KindZips(), false);
  KindBlock block("125 MAIN ST", 0);
  // With neither a ZIP Code nor a city and state there is nothing to derive candidates from. The
  // call therefore ends with answer 3 before the search is reached.
  block.engine.Afbuf().city.Init(-1, -1);
  int searches = 0;
  block.engine.SecondControl().kindSearches.street = [&](int) { return ++searches, 0; };
  int streetLine = -1;
  EXPECT_EQ(block.engine.SecondControl().ProcessControlKind(2, 1, 0, streetLine), 3);
  EXPECT_EQ(block.engine.result->terminationCode, 52);
  EXPECT_EQ(searches, 0);
}

TEST(ControlKindProcessTest, AStreetOnTheEarlyWarningListLosesItsAddon) {
  const WrittenStreetData data(KindZips(), false, {Option::kEarlyWarning});
  const LoadedWordTables tables;
  // The one listed street is N ELM ST in 12201. The two code lists must agree with the lexicon
  // values given below: N is 1, S is 2 and ST is 108.
  const testkit::EwsStructures s = testkit::ExpectedEwsStructures(
      {EwsRecord::Street(12201, "N", "ELM", "ST", "")}, {{"N", 1}, {"S", 2}}, {{"AVE", 1}, {"ST", 108}});
  EarlyWarningTable = {s.names, s.entries, s.index};
  // The two lines differ only in the direction, so the second pass shows that ELM ST in the same
  // ZIP Code is left alone when the direction is S instead of N.
  for (const bool listed : {true, false}) {
    KindBlock block(listed ? "125 N ELM ST" : "125 S ELM ST", 12201);
    ZIP5& e = block.engine;
    GiveEntry(e, 1, 0, 0, 108);
    GiveEntry(e, 1, 2, 1, listed ? 1 : 2);
    LookupResult& r = *block.engine.result;
    r.suffixCode = 108;
    // string::copy writes no terminator, so the buffer is zeroed first. Otherwise text already in
    // it could follow the three letters of ELM.
    r.streetName.fill('\0');
    std::string("ELM").copy(r.streetName.data(), 3);
    MatchRecord& m = e.Bfbuf().match;
    e.SecondControl().kindSearches.street = [&](int) {
      m.zip = 12201;
      m.addon = 5;
      m.delivery_point = 25;
      m.record_type_code = 17;
      m.candidate.grade = 12;
      return 0;
    };
    int streetLine = -1;
    const int answer = e.SecondControl().ProcessControlKind(2, 1, e.TextTable().GroupStart(1), streetLine);
    // A listed street turns the search's 0 into answer 2 with code 128. The add-on 5, delivery
    // point 25 and type 17 that the search found are all taken back.
    EXPECT_EQ(answer, listed ? 2 : 0) << listed;
    EXPECT_EQ(r.terminationCode, listed ? 128 : 0) << listed;
    EXPECT_EQ(r.assignedCodes.zip4, listed ? 0 : 5) << listed;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, listed ? -1 : 25) << listed;
    EXPECT_EQ(m.record_type_code, listed ? 0 : 17) << listed;
  }
  // The table is global and would otherwise still list ELM for tests that run later in the same
  // process.
  ClearEwsTable();
}

TEST(ControlKindProcessTest, TheZipsAKindSearches) {
  const WrittenStreetData data(KindZips(), false);
  const struct {
    int kind;
    std::int32_t city;
    std::int32_t state;
    std::int32_t zip;
    // Kind 2 shows the rule for streets: city 0 gives 1 because 12201 has street data, while city
    // 1 gives 0 because TROY's 12180 has none.
    int prepared;
  } cases[] = {
      {8, 0, 0, 0, 1}, {8, 0, 2, 0, 1}, {8, 0, 3, 12201, 1}, {8, 0, 3, 12202, 0}, {8, 0, -1, 12201, 0},
      {1, 0, 0, 0, 1},  {4, 1, 0, 0, 1}, {1, -1, -1, 0, 0},   {2, 0, 0, 0, 1},      {2, 1, 0, 0, 0},
      {3, 0, 0, 12201, 0},
  };
  for (const auto& c : cases) {
    KindBlock block("125 MAIN ST", c.zip);
    block.engine.Afbuf().city.Init(c.city, c.state);
    EXPECT_EQ(block.engine.SecondControl().PrepareKindZips(c.kind), c.prepared)
        << "kind " << c.kind << " city " << c.city << " state " << c.state << " zip " << c.zip;
  }
  // A street search of Albany without an input ZIP takes its one ZIP Code
  // with street data.
  KindBlock block("125 MAIN ST", 0);
  EXPECT_EQ(block.engine.SecondControl().PrepareKindZips(2), 1);
  EXPECT_EQ(block.engine.Afbuf().zip, 12201);
  EXPECT_EQ(block.engine.Afbuf().zip_kept, 1);
  // Numbers outside the five-digit range, and 0 for no ZIP Code, must answer 0 for each of these
  // kinds instead of indexing the directory with them.
  for (const int kind : {1, 4, 8, 2})
    for (const std::int32_t zip : {0, -5, 100000}) EXPECT_EQ(block.engine.SecondControl().ZipHasKindData(kind, zip), 0);
  EXPECT_EQ(block.engine.SecondControl().ZipHasKindData(2, 12201), 1);
  EXPECT_EQ(block.engine.SecondControl().ZipHasKindData(2, 12202), 0);
  EXPECT_EQ(block.engine.SecondControl().ZipHasKindData(1, 12201), 0);
  EXPECT_EQ(block.engine.SecondControl().ZipHasKindData(5, 12201), 0);
}

TEST(ControlKindProcessTest, GeneralDeliveryAndPostmasterLines) {
  const WrittenStreetData data(KindZips(), false);
  const struct {
    const char* name;
    int value;  // of the class-16 entry
    std::int32_t zip;
    std::int32_t city;
    // With two last-line cities the search for a general-delivery ZIP Code is not settled on one
    // of them, so the answer is 1 and the result stays empty.
    int cities;  // zip_city_count
    // Expected.
    int answer;
    std::int32_t resultZip;
    std::int32_t addon;
    std::int32_t type;
    const char* street;
  } cases[] = {
      {"general delivery without a ZIP: the lower of two", 1, 0, 0, 0, 0, 12202, 9999, 35, "GENERAL DELIVERY"},
      {"general delivery in a ZIP without it", 1, 12201, 0, 0, 0, 12202, 9999, 35, "GENERAL DELIVERY"},
      {"general delivery in its own ZIP", 1, 12203, 0, 0, 0, 12203, 9999, 35, "GENERAL DELIVERY"},
      {"a city without general delivery", 1, 0, 1, 0, 1, 0, 0, 0, ""},
      {"several last-line cities", 1, 0, 0, 2, 1, 0, 0, 0, ""},
      {"postmaster in a ZIP", 2, 12201, 0, 0, 0, 12201, 9998, 37, "POSTMASTER"},
      {"postmaster without a ZIP", 2, 0, 0, 0, 1, 0, 0, 0, ""},
      {"another delivery word", 3, 12201, 0, 0, 1, 12201, 0, 0, ""},
  };
  for (const auto& c : cases) {
    KindBlock block("GENERAL DELIVERY", c.zip);
    ZIP5& e = block.engine;
    GiveEntry(e, 1, 0, 16, c.value);
    AFBUF& a = e.Afbuf();
    a.city.Init(c.city, 0);
    a.zip_city_count = c.cities;
    // Set for all rows, including those with ZIP 0, where KindBlock left it at 0. The last check
    // of this test depends on the opposite setting.
    a.zip_present = 1;
    LookupResult& r = *block.engine.result;
    EXPECT_EQ(e.SecondControl().ProcessGeneralDelivery(1), c.answer) << c.name;
    EXPECT_EQ(r.assignedCodes.zip, c.resultZip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addon) << c.name;
    EXPECT_EQ(std::string(r.streetName.data()), c.street) << c.name;
    // Without an answer of 0 no line was assigned, so the remaining fields have no expected
    // values. The checks above still prove that ZIP Code, add-on and street name were left as they
    // were.
    if (c.answer != 0) continue;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, 99) << c.name;
    EXPECT_EQ(r.deliveryPointCheck, 99) << c.name;
    EXPECT_EQ(e.Bfbuf().match.record_type_code, c.type) << c.name;
    EXPECT_EQ(e.Bfbuf().addon_settled, 1) << c.name;
    EXPECT_EQ(e.Bfbuf().match.found_flag, 1) << c.name;
  }
  // An unsettled ZIP Code alone is no ground for a general-delivery line.
  KindBlock block("GENERAL DELIVERY", 0);
  GiveEntry(block.engine, 1, 0, 16, 1);
  // zip_present is still 0 here, as KindBlock got ZIP 0. The first row has the same city and word
  // but zip_present 1, and there the answer is 0 with 12202.
  block.engine.Afbuf().zip_unsettled = 1;
  EXPECT_EQ(block.engine.SecondControl().ProcessGeneralDelivery(1), 1);
  for (const int line : {-1, 2, 6}) EXPECT_EQ(block.engine.SecondControl().ProcessGeneralDelivery(line), 1) << line;
}

TEST(ControlKindProcessTest, PrefixBitmapsGiveTheirZipCodes) {
  // Thirteen bytes hold 104 bits for the 100 possible endings of a three-digit prefix, so the last
  // four bits stand for no ZIP Code.
  std::array<std::array<std::uint8_t, 13>, 2> bitmaps{};
  // Bits count from the high end of each byte. 0x50 is 0101 0000, so bits 1 and 3 are set, and
  // prefix 122 gives 12201 and 12203. In byte 12 the count starts at 96.
  bitmaps[0][0] = 0x50;   // 1 and 3
  bitmaps[0][12] = 0x18;  // 99, and 100 which no ZIP Code has
  bitmaps[1][0] = 0x80;   // 0
  const std::int32_t prefixes[] = {122, 5};
  ZipIndexList list;
  EXPECT_EQ(SecondControlStep::AppendZipsFromBitmaps(list, prefixes, bitmaps.data(), 2), 4);
  std::vector<std::int32_t> zips;
  for (auto it = list.Begin(); it != list.End(); ++it) zips.push_back(it->Zip());
  // The list keeps the order of the prefixes given, so 500 from prefix 5 comes last. Bit 100 would
  // have made 12300, which belongs to the next prefix, and is dropped.
  EXPECT_EQ(zips, (std::vector<std::int32_t>{12201, 12203, 12299, 500}));
  EXPECT_EQ(SecondControlStep::AppendZipsFromBitmaps(list, prefixes, bitmaps.data(), 0), 0);
}

}  // namespace
}  // namespace tarnwicktest
