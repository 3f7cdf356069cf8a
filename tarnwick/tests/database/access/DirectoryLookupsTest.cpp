// The word lists, regions, layouts, city names and their index, segments,
// record ranges and units, carrier routes, ZIP moves and the reload wait.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/directory_lookups.h"
#include "database/access/zip_index_list.h"
#include "database/open/deferred_reads.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

using testkit::ByteVector;
using testkit::DirectoryDescription;

// The small directory most tests here start from; some change a copy first. States and cities are
// addressed by position: PA is state 0 with PITTSBURGH, ERIE, ALTOONA and BUTLER as cities 0 to 3,
// and NY is state 1 with ALBANY as city 0. Reordering them breaks the expected indexes below.
DirectoryDescription Lookups() {
  DirectoryDescription d;
  // The keys of PITTSBURGH and BUTLER differ in the last byte alone, so a key search has to
  // compare all four. Segment value 0x111 appears twice to show which of the two answers.
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {15201, 15202}, .key = {1, 2, 3, 4}, .flags = 0x5,
                 .segments = {{0x111, {15205}}, {0x222, {15201}}, {0x111, {15299}}}},
                {.name = "ERIE", .zips = {16501}, .key = {5, 6, 7, 8}},
                {.name = "ALTOONA", .singleValue = 16601, .key = {9, 9, 9, 9}},
                {.name = "BUTLER", .zips = {16001}, .key = {1, 2, 3, 5}}}},
              {"NY", {{.name = "ALBANY", .zips = {12201}, .segments = {{0x333, {12201, 12203}}}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 3, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}},
            {.zip = 12201, .cities = {{1, 0, 0, 0}}}};
  // Text 0: a list of two groups (two words, then one), then two texts.
  d.texts = {{128, 1, 'x', 0, 1, 'y', 0, 128, 2, 'z', 'z', 0, 192}, {7}, {8}};
  // Distinct values, so that a test can tell from the value which entry it was given.
  d.baseEntries = {10, 11, 12, 13, 14};
  // The values 150 and -2 are chosen to come back as -1, and the 5 in the second place of the
  // first region as 5000.
  d.regions = std::vector<testkit::DirectoryRegion>{{5, 5, 3}, {150, 10, 4}, {20, -2, 1}};
  d.zipMoves = {{.zip = 15201}, {.zip = 15207}, {.zip = 90210}};
  d.commonStreets = {{"MAIN"}, {"OAK", "ELM"}};
  d.cityAbbreviations = {{"C00001", "PGH          "}};
  return d;
}

// Puts the three bytes together, high byte first, and turns null into -1, so one comparison covers
// both the entry and its absence.
std::int32_t BaseEntry(const std::uint8_t* entry) {
  return entry == nullptr ? -1 : entry[0] << 16 | entry[1] << 8 | entry[2];
}

TEST(DirectoryLookupsTest, IndexedTextsAndWordGroups) {
  const WrittenImages images(Lookups());
  ASSERT_NE(GetIndexedTextEntry(2), nullptr);
  // The third text holds the single byte 8, and the pointer leads to that byte.
  EXPECT_EQ(*GetIndexedTextEntry(2), 8);
  EXPECT_EQ(GetIndexedTextEntry(3), nullptr);
  EXPECT_EQ(GetIndexedTextEntry(-1), nullptr);
  // Maps each group to the number of its first word. Group 0 has two words and group 1 has one, so
  // they start at 0 and 2, and the last pair gives the end, 3.
  EXPECT_EQ(WordGroupMap, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 2}, {2, 3}}));
  // With group -1 the first argument is the entry number itself. Otherwise it counts from the
  // group's start: word 1 of group 1 is entry 2 + 1 = 3, whose value is 13. Group 5 is not in the
  // map and gives null.
  EXPECT_EQ(BaseEntry(AmsDatabase::GetOutBinEntry(4, -1)), 14);
  EXPECT_EQ(BaseEntry(AmsDatabase::GetOutBinEntry(1, 0)), 11);
  EXPECT_EQ(BaseEntry(AmsDatabase::GetOutBinEntry(1, 1)), 13);
  EXPECT_EQ(BaseEntry(AmsDatabase::GetOutBinEntry(0, 5)), -1);
  // The table has no count: only out.bin's end bounds it.
  EXPECT_EQ(BaseEntry(AmsDatabase::GetOutBinEntry(1 << 24, -1)), -1);
}

TEST(DirectoryLookupsTest, RegionValues) {
  const WrittenImages images(Lookups());
  struct Case {
    std::int32_t region, zipOffset, addOn, kind;
  };
  // Each value fails by itself: region 1 has no ZIP offset but keeps its add-on, and region 2 is
  // the reverse. Region 3 is one past the last and gives -1 throughout, as does -1.
  const Case cases[] = {{0, 5, 5000, 3}, {1, -1, 10, 4}, {2, 20, -1, 1}, {3, -1, -1, -1}, {-1, -1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    EXPECT_EQ(AmsDatabase::GetRegionZipOffset(c.region), c.zipOffset);
    EXPECT_EQ(AmsDatabase::GetRegionAddon(c.region), c.addOn);
    EXPECT_EQ(AmsDatabase::GetRegionKind(c.region), c.kind);
  }
}

TEST(DirectoryLookupsTest, LayoutsFollowTheFormatGeneration) {
  DirectoryDescription d = Lookups();
  // The cycle chooses the layout: 4 gives street records of 17 bytes, 3 gives 13. The inner block
  // ends the first directory before the second one sets the shared layout constants.
  d.cycle = 4;
  {
    const WrittenImages images(d);
    EXPECT_EQ(recordLayoutConstants.streetRecordWidth, 17);
    EXPECT_EQ(recordLayoutConstants.firmEntryWidth, 6);
    EXPECT_EQ(recordLayoutConstants.primaryNameOffset, 13);
    EXPECT_EQ(recordLayoutConstants.recordCode, 6);
  }
  d.cycle = 3;
  const WrittenImages images(d);
  EXPECT_EQ(recordLayoutConstants.streetRecordWidth, 13);
  EXPECT_EQ(recordLayoutConstants.wideRecordWidth, 18);
  EXPECT_EQ(recordLayoutConstants.firmTextOffset, 0);
  // The newer entry is one byte longer, and in both forms the flag is the last byte: position 4 of
  // 5, position 5 of 6.
  const HoldoutEntryLayout older = MakeHoldoutEntryLayout(false);
  const HoldoutEntryLayout newer = MakeHoldoutEntryLayout(true);
  EXPECT_EQ(older.entryLength, 5);
  EXPECT_EQ(older.flagPosition, 4);
  EXPECT_EQ(newer.entryLength, 6);
  EXPECT_EQ(newer.flagPosition, 5);
  EXPECT_EQ(newer.stride, 6);
  EXPECT_EQ(newer.addOnPosition, 3);
}

// A lookup through the map's operator[] would add an empty entry for each miss. The sizes are
// therefore checked after a hit and a miss, and the miss must also clear what `out` held before.
TEST(DirectoryLookupsTest, TextMapLookupsInsertNothing) {
  const WrittenImages images(Lookups());
  GeneralDeliveryKeyTable[15201] = "C000001";
  std::string out = "old";
  AmsDatabase::GetGeneralDeliveryKey(out, 15201);
  EXPECT_EQ(out, "C000001");
  AmsDatabase::GetGeneralDeliveryKey(out, 15202);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GeneralDeliveryKeyTable.size(), 1u);
  CityAbbreviationMap["PITTSBURGH"] = "PGH";
  AmsDatabase::GetCityAbbreviation(out, "PITTSBURGH");
  EXPECT_EQ(out, "PGH");
  AmsDatabase::GetCityAbbreviation(out, "ERIE");
  EXPECT_EQ(out, "");
  EXPECT_EQ(CityAbbreviationMap.size(), 1u);
  std::int32_t month = 0, day = 0, year = 0;
  directoryData.date = {7, 15, 2024, 'T'};
  GetDirectoryDate(&month, &day, &year);
  // Packs the three parts into one number, month first, so a swapped pair fails too: 7, 15 and
  // 2024 make 7152024.
  EXPECT_EQ(month * 1000000 + day * 10000 + year, 7152024);
}

TEST(DirectoryLookupsTest, StateSpellings) {
  // Letter case is ignored, but blanks are not trimmed, so "TEXAS " is unknown. Several spellings
  // may share a state, as the two island groups do with 15. AA is state 0, which makes -1 the sign
  // for a miss; a test for zero would lose a real state.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"d c", 12},  {"D C", 12}, {"MARSHALL ISLANDS", 15}, {"NORTHERN MARIANA ISLANDS", 15}, {"TEXAS ", -1},
      {"texas", 49}, {"PW", 61}, {"AA", 0}, {"N>ASS", 26}, {"", -1}, {"ST THOMAS", 53}};
  for (const auto& [text, state] : cases) EXPECT_EQ(FindStateBySpelling(text), state) << text;
}

TEST(DirectoryLookupsTest, CityNamesWithAndWithoutTheIndex) {
  for (const bool indexed : {false, true}) {
    SCOPED_TRACE(indexed);
    // The conditional operator cannot choose between bare braces, so both sides name their list
    // type.
    const WrittenImages images(Lookups(), indexed ? std::initializer_list<Option>{Option::kCompactLists} : std::initializer_list<Option>{});
    // Asserted in both rounds, since the names must be complete whether or not the option is set.
    ASSERT_TRUE(stateCityNameIndex->Complete());
    std::string name;
    // The city comes first and the state second: city 2 of state 0 is ALTOONA. City 4 is one past
    // the last city of PA.
    EXPECT_TRUE(AmsDatabase::GetStateCityName(2, 0, name));
    EXPECT_EQ(name, "ALTOONA");
    EXPECT_TRUE(AmsDatabase::GetStateCityName(0, 1, name));
    EXPECT_EQ(name, "ALBANY");
    EXPECT_FALSE(AmsDatabase::GetStateCityName(4, 0, name));
    EXPECT_FALSE(AmsDatabase::GetStateCityName(0, -1, name));
    EXPECT_FALSE(AmsDatabase::GetStateCityName(-1, 0, name));
  }
  const WrittenImages images(Lookups());
  char abbreviation[8] = {};
  EXPECT_TRUE(AmsDatabase::GetStateAbbreviation(1, abbreviation, sizeof abbreviation));
  EXPECT_STREQ(abbreviation, "NY");
  EXPECT_FALSE(AmsDatabase::GetStateAbbreviation(2, abbreviation, sizeof abbreviation));
  // Four key bytes and a closing zero. This is BUTLER's key, so a search that stopped after three
  // bytes would return PITTSBURGH's 0 instead of 3.
  const char key[5] = {1, 2, 3, 5, 0};
  EXPECT_EQ(AmsDatabase::FindStateCityIndex(key, 0), 3);
  const char missing[5] = {1, 2, 3, 6, 0};
  EXPECT_EQ(AmsDatabase::FindStateCityIndex(missing, 0), -1);
}

TEST(DirectoryLookupsTest, StreetDataZipsListTheCitiesByIndex) {
  // The option is required here: with it off, the same request fails further down.
  const WrittenImages images(Lookups(), {Option::kCompactLists});
  ZipCityRefs refs;
  EXPECT_TRUE(AmsDatabase::GetStreetDataZips(15201, 0, refs));
  std::vector<std::int32_t> positions;
  for (const CityNameEntryRef& ref : refs) {
    // The refs come back in ascending city position, not in the order in which the ZIP's record
    // names the cities.
    positions.push_back(ref.position);
    EXPECT_EQ(ref.entry, AmsDatabase::GetCityIndexEntry(0, ref.position));
  }
  // Record 0 is the last-line link (city 0); then cities 3 and 1 in entry order.
  EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 1, 3}));
  // Turning the option off makes the next call fail, so the refs can only be empty if the call
  // clears them before giving up.
  lookupOptions.Set(Option::kCompactLists, 0);
  // A second ask refills the same refs: none are left from the first.
  EXPECT_FALSE(AmsDatabase::GetStreetDataZips(15201, 0, refs));
  EXPECT_TRUE(refs.empty());
}

TEST(DirectoryLookupsTest, SegmentsOfACity) {
  const WrittenImages images(Lookups());
  // 15201's hundred is in the first segment, but its bit is clear there.
  EXPECT_EQ(AmsDatabase::FindSegmentForZip(0, 0, 15201), 0x222);
  // Found in the third segment, which repeats the value of the first. 15298 shares its hundred but
  // has no bit set, so it gives 0, and 0 also stands for a city without segments or an index out
  // of range.
  EXPECT_EQ(AmsDatabase::FindSegmentForZip(0, 0, 15299), 0x111);
  EXPECT_EQ(AmsDatabase::FindSegmentForZip(0, 0, 15298), 0);
  EXPECT_EQ(AmsDatabase::FindSegmentForZip(0, 1, 16501), 0);
  EXPECT_EQ(AmsDatabase::FindSegmentForZip(0, 9, 15201), 0);
  EXPECT_EQ(AmsDatabase::FindSegmentForZip(-1, 0, 15201), 0);
  std::vector<std::int32_t> values;
  SegmentPosition at;
  // FirstSegment sets the position and NextSegment moves it on, each returning false when there is
  // nothing to stand on. Values come in ascending order and the repeated 0x111 appears once.
  for (bool more = AmsDatabase::FirstSegment(at); more; more = AmsDatabase::NextSegment(at)) values.push_back(at->first);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0x111, 0x222, 0x333}));
  ZipIndexList list;
  AmsDatabase::CollectSegmentZips(0x111, list);  // the first segment with the value
  std::vector<std::int32_t> zips;
  for (auto it = list.Begin(); it != list.End(); ++it) zips.push_back(it->Zip());
  // 15299 also belongs to a segment valued 0x111, but to the later one, so it is left out.
  EXPECT_EQ(zips, std::vector<std::int32_t>{15205});
  // Walking the list and reading its ZIPs resolves none of its entries.
  EXPECT_EQ(list.ResolvedCount(), 0);
  ZipIndexList empty;
  // The call returns the list it was given, and an unknown value adds nothing to it.
  EXPECT_TRUE(AmsDatabase::CollectSegmentZips(0x999, empty).Empty());
}

TEST(DirectoryLookupsTest, EmptySegmentMap) {
  const WrittenImages images(Lookups());
  segmentMap.clear();
  SegmentPosition at;
  EXPECT_FALSE(AmsDatabase::FirstSegment(at));
  // The position was not set, because FirstSegment found nothing, so NextSegment has to cope with
  // an empty map by itself.
  EXPECT_FALSE(AmsDatabase::NextSegment(at));
}

TEST(DirectoryLookupsTest, RecordRanges) {
  std::uint8_t record[32] = {};
  std::int32_t low = 0, high = 0;
  AmsDatabase::GetRecordRange(record, 0, &low, &high);
  // Packs both results into one number: -1 and -1 make -1001, the sign for no range.
  EXPECT_EQ(low * 1000 + high, -1001);
  record[5] = 0x40;
  record[12] = 0x10;
  // Byte 13 is shared: its low half, 2, goes above byte 12 to give the start 0x210, and its high
  // half, 3, is the low part of the count.
  record[13] = 0x32;  // start 0x210, count 3 + ...
  record[14] = 0x01;  // ... 1 * 16
  AmsDatabase::GetRecordRange(record, 0, &low, &high);
  EXPECT_EQ(low, 0x210);
  // The count is 3 + 1 * 16 = 19 and includes the start, so the last value is start + 18, or
  // 0x222.
  EXPECT_EQ(high, 0x210 + 19 - 1);
  // Ranges are seven bytes apart from byte 12. A range 4 would start at byte 40, beyond this
  // 32-byte record, so the index must be refused before anything is read.
  AmsDatabase::GetRecordRange(record, 4, &low, &high);
  EXPECT_EQ(low * 1000 + high, -1001);
  // Byte 26 is 12 + 2 * 7, the start of range 2. Its count stays 0, which leaves the high end one
  // below the low end: an empty range, distinct from no range.
  record[26] = 5;
  AmsDatabase::GetRecordRange(record, 2, &low, &high);
  EXPECT_EQ(low, 5);
  EXPECT_EQ(high, 4);
}

TEST(DirectoryLookupsTest, UnitsOfARecordGroup) {
  // PINE's second range: F 108 to 111, H 200 of kind 0x20, H 401 to 403.
  const WrittenStreetData data(SampleStreetDirectory(), false);
  AmsDatabase engine(nullptr);
  // The ZIP has to be selected first, as the holdouts are then looked up through this engine.
  ASSERT_NE(engine.SelectZipStreetHeader(15201), nullptr);
  std::int32_t count = 0;
  const std::uint8_t* group = PineHoldouts(engine, 1, count);
  ASSERT_NE(group, nullptr);
  // Asserted because the checks below step to the third entry, six bytes per entry.
  ASSERT_EQ(count, 3);
  std::list<GroupUnit> units;
  engine.CollectGroupUnits(units, group, 3, 0);
  // Each entry runs to its own high number.
  const std::list<GroupUnit> expected = {{'F', 0x108}, {'F', 0x109}, {'F', 0x110}, {'F', 0x111},
                                         {'H', 0x401}, {'H', 0x402}, {'H', 0x403}};
  EXPECT_EQ(units, expected);
  EXPECT_TRUE(AmsDatabase::RecordKindMatches(group, 0));
  EXPECT_FALSE(AmsDatabase::RecordKindMatches(group + 6, 1));
  EXPECT_FALSE(AmsDatabase::RecordKindMatches(group + 12, 0));
  std::uint16_t unit = 0;
  // Succeeds because the one entry passed in covers just unit 200. The whole group and the entry
  // from 401 to 403 both hold several units and fail.
  EXPECT_TRUE(engine.GetSingleGroupUnit(group + 6, 1, 1, &unit));
  EXPECT_EQ(unit, 0x200);
  EXPECT_FALSE(engine.GetSingleGroupUnit(group, 3, 0, &unit));
  EXPECT_FALSE(engine.GetSingleGroupUnit(group + 12, 1, 1, &unit));
}

TEST(DirectoryLookupsTest, CommonStreetNamesAndZipMoves) {
  const WrittenImages images(Lookups());
  // The last two bytes number the name, counted from 0. The directory has two, so number 2 is past
  // the end.
  const std::uint8_t first[3] = {0x7F, 0, 0};
  const std::uint8_t second[3] = {0x7F, 0, 1};
  const std::uint8_t beyond[3] = {0x7F, 0, 2};
  std::int32_t length = -1;
  const std::uint8_t* text = AmsDatabase::GetCommonStreetName(first, &length);
  ASSERT_NE(text, nullptr);
  // The result points into the loaded file and is not a copy, so it stays valid only as long as
  // directoryData keeps those bytes.
  EXPECT_EQ(text, directoryData.commonStreetsBin.bytes.get());
  const std::uint8_t* next = AmsDatabase::GetCommonStreetName(second, &length);
  // A slot holds the offset where its name ends, which is also where the next begins. Name 1
  // therefore runs from slot 0 to slot 1.
  EXPECT_EQ(next, text + directoryData.commonStreetSlots[0]);
  EXPECT_EQ(static_cast<std::uint32_t>(length), directoryData.commonStreetSlots[1] - directoryData.commonStreetSlots[0]);
  EXPECT_EQ(AmsDatabase::GetCommonStreetName(beyond, &length), nullptr);
  // A miss sets the length to 0 instead of leaving the one from the call before.
  EXPECT_EQ(length, 0);
  // First, middle and last entry; the misses below lie before, between and after them.
  for (const std::int32_t zip : {15201, 15207, 90210}) EXPECT_TRUE(AmsDatabase::FindZipMove(zip)) << zip;
  for (const std::int32_t zip : {0, 15202, 99999, -1}) EXPECT_FALSE(AmsDatabase::FindZipMove(zip)) << zip;
  // The list holds five-digit text, so the number 601 must be padded to "00601" before it can
  // match.
  PoBoxZoneList = {"15201", "00601"};
  EXPECT_TRUE(IsPoBoxDeliveryZoneZip(601));
  EXPECT_FALSE(IsPoBoxDeliveryZoneZip(15202));
  // Asked before the list is filled, to show that an empty list gives no match.
  EXPECT_FALSE(IsInHighriseList(15201, 1));
  // Both ends of the range belong to it, and the ZIP has to match as well.
  HighriseZip4List = {{15201, 10, 20}};
  EXPECT_TRUE(IsInHighriseList(15201, 10));
  EXPECT_TRUE(IsInHighriseList(15201, 20));
  EXPECT_FALSE(IsInHighriseList(15201, 21));
  EXPECT_FALSE(IsInHighriseList(15202, 15));
}

TEST(DirectoryLookupsTest, CarrierRoutesOfAZip) {
  DirectoryDescription d = Lookups();
  d.zips[0].carrierRoutes = 3;
  d.format = 6;
  d.multiMatches = {{.addOnLow = 20, .addOnHigh = 29, .route = "R007", .zip = 15201, .low = "100", .high = "900",
                     .kind = 'S'}};
  const WrittenImages images(d);
  const ByteVector& table = images.files.at("str/crrtmultimatch.bin");
  // Takes the first 56 bytes of the written table as one record.
  CarrierRouteMultiMatch.push_back(CarrierRouteMultiMatchRecord::Parse(std::string(table.begin(), table.begin() + 56)));
  // Each entry gives a first and last ZIP+4, a route and a flag. The flag on 20 to 29 sends the
  // search on to the multi-match records.
  const ByteVector entries = testkit::CarrierRouteEntries(
      {{1, 9, 0x2001, 0}, {10, 19, 0x1002, 0}, {20, 29, 0x3003, 1}});
  // The entry table passed in below carries no length, so this count has to agree with its three
  // entries.
  EXPECT_EQ(AmsDatabase::GetZipCarrierRouteCount(15201), 3);
  AmsDatabase engine(nullptr);
  struct Case {
    std::int16_t zip4;
    const char *low, *high;
    char kind;
    std::int16_t route;
  };
  // ZIP+4 25 lies in the flagged entry. House numbers 200 to 300 of kind S fit the multi-match
  // record from 100 to 900, so its R007 answers as 0x3007. A low number of 50 or kind H does not
  // fit, and the entry's own 0x3003 stands. 0 and 30 lie outside every entry and give 0.
  const Case cases[] = {{5, "1", "1", 'S', 0x2001},     {19, "1", "1", 'S', 0x1002},
                        {30, "1", "1", 'S', 0},         {0, "1", "1", 'S', 0},
                        {25, "200", "300", 'S', 0x3007}, {25, "50", "300", 'S', 0x3003},
                        {25, "200", "300", 'H', 0x3003}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip4 * 100 + c.kind);
    EXPECT_EQ(engine.FindCarrierRouteEntry(entries.data(), 15201, c.zip4, c.low, c.high, c.kind), c.route);
  }
}

TEST(DirectoryLookupsTest, CarrierRoutesFromTheStreetHeader) {
  DirectoryDescription d = Lookups();
  // 15201: routes 1-9 and 10-19 after a full header; 12201: the data is
  // only the route entries.
  const ByteVector entries = testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}, {10, 19, 0x1002, 0}});
  d.zips[0].streets = testkit::DirectoryStreetData{.block = SampleStreets()};
  d.zips[1].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 0}, 0};
  // The answers must be the same whether the street data is already loaded or read when asked for.
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand);
    const WrittenStreetData data(d, onDemand);
    AmsDatabase engine(nullptr);
    // Without an entry table the engine selects the ZIP itself and takes the entries from its
    // street data. The ZIP stays selected afterwards, as the next check shows.
    EXPECT_EQ(engine.FindCarrierRouteEntry(nullptr, 15201, 12, "", "", ' '), 0x1002);
    EXPECT_EQ(engine.CurrentZip(), 15201);
    EXPECT_EQ(engine.FindCarrierRouteEntry(nullptr, 15201, 20, "", "", ' '), 0);
    // Moving to the other ZIP must replace the entries in use: 3 falls in 1 to 9 and gives 0x2001.
    EXPECT_EQ(engine.FindCarrierRouteEntry(nullptr, 12201, 3, "", "", ' '), 0x2001);
    EXPECT_EQ(engine.FindCarrierRoute(12201, 12, "", "", ' '), 0x1002);
    // The directory has no street data for 16501, which gives the same 0 as a ZIP+4 outside every
    // entry.
    EXPECT_EQ(engine.FindCarrierRouteEntry(nullptr, 16501, 3, "", "", ' '), 0);
    EXPECT_EQ(engine.FindCarrierRouteEntry(nullptr, 0, 3, "", "", ' '), 0);
  }
}

TEST(DirectoryLookupsTest, TheReloadWaitSleepsWhileTheLoaderReads) {
  const DirectoryStateScope scope;
  const auto saved = directoryReloadSleep;
  int sleeps = 0;
  std::uint8_t buffer[1];
  // With no read registered the wait returns at once, before the sleep is replaced.
  EXPECT_EQ(WaitForDirectoryReload(), 0);
  // One registered read is enough to make the loader look busy; nothing is read into the buffer.
  LoadedFileTable.Register(buffer, DeferredRead{});
  // Replaces the real pause, so the test takes no time and can count the one-second steps.
  directoryReloadSleep = [&](std::chrono::seconds s) {
    EXPECT_EQ(s.count(), 1);
    // The tenth sleep empties the table, so the wait sees the reads finished right after it and
    // returns 0 with exactly ten sleeps.
    if (++sleeps == 10) LoadedFileTable.Clear();
  };
  EXPECT_EQ(WaitForDirectoryReload(), 0);
  EXPECT_EQ(sleeps, 10);
  sleeps = 0;
  LoadedFileTable.Register(buffer, DeferredRead{});
  // This time nothing clears the table, so the wait gives up after 180 sleeps, three minutes of
  // real time, and returns 1.
  directoryReloadSleep = [&](std::chrono::seconds) { ++sleeps; };
  EXPECT_EQ(WaitForDirectoryReload(), 1);
  EXPECT_EQ(sleeps, 180);
  // The replacement holds a reference to the local counter, so it must not stay in place after the
  // test returns.
  directoryReloadSleep = saved;
}

}  // namespace
}  // namespace tarnwicktest
