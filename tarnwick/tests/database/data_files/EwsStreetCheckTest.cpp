// The early-warning street check over tables the directory writer builds
// from the format (and two built by hand where the format cannot give them).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/data_files/ews_street_check.h"
#include "lookup_fixtures.h"
#include "testing/bytes.h"
#include "testing/directory_writer.h"

namespace {

using testkit::EwsRecord;

// Checks two steps that callers run in order: a search of the index bytes for a ZIP Code, and a
// test of one input street against the entries which that index record covers. The cases therefore
// hand the result of FindEwsEntry on to MatchesEwsStreet. SampleTable gives images made by the
// directory writer, while HandTable lays out bytes directly, including counts and offsets that do
// not fit the data. Part codes stand in the order pre, suffix, post, with 0 for an absent part.
constexpr int kN = 1, kS = 2, kE = 3, kW = 4, kAve = 1, kSt = 108, kUnknown = 255;

EwsTable SampleTable() {
  // The records are given out of ZIP Code order, while bisecting needs a sorted index; 99 comes
  // last here but owns the first entry.
  const testkit::EwsStructures s = testkit::ExpectedEwsStructures(
      {EwsRecord::Street(501, "N", "ELM", "ST", ""), EwsRecord::Street(501, "", "ELM", "AVE", ""),
       EwsRecord::Street(501, "", "OAK", "ST", ""), EwsRecord::Street(501, "", "PINE", "ZZ", ""),
       EwsRecord::Street(600, "", "ASH", "ST", ""), EwsRecord::Street(99, "", "ELM", "ST", "")},
      {{"N", kN}, {"S", kS}, {"E", kE}, {"W", kW}}, {{"AVE", kAve}, {"ST", kSt}, {"ZZ", kUnknown}});
  return {s.names, s.entries, s.index};
}

TEST(EwsStreetCheckTest, TheIndexIsBisectedByZipCode) {
  const EwsTable table = SampleTable();
  for (const std::int32_t zip : {99, 501, 600}) {
    const std::optional<EwsIndexEntry> entry = FindEwsEntry(table, zip);
    ASSERT_TRUE(entry) << zip;
    EXPECT_EQ(entry->zip, zip);
  }
  // Four records carry 501, but the two ELM records share one entry with two items, so the count
  // covers ELM, OAK and PINE.
  EXPECT_EQ(FindEwsEntry(table, 501)->count, 3);
  EXPECT_EQ(FindEwsEntry(table, 99)->first, 0u);
  // These values lie below, between and above the listed ZIP Codes, so the search has to end
  // without a hit on every side.
  for (const std::int32_t zip : {0, 98, 502, 599, 601, 99999}) EXPECT_FALSE(FindEwsEntry(table, zip)) << zip;
  EXPECT_FALSE(FindEwsEntry(EwsTable{}, 501));
}

TEST(EwsStreetCheckTest, TheFirstEntryOfTheMatchedNameDecides) {
  const tarnwicktest::LoadedWordTables tables;
  const EwsTable table = SampleTable();
  struct Case {
    const char* what;
    std::int32_t zip;
    EwsPartCodes input;
    const char* name;
    EwsPartCodes matched;
    int level;
    bool discarded;
  };
  // An item's empty directionals accept any input: S ELM AVE E meets the item {0, AVE, 0}, while S
  // ELM ST fails on N in the first item and on AVE in the second. An agreeing item still discards
  // nothing when the input equals the matched street's own parts, when the level is 18 or 19, or
  // when the suffix code is 255.
  const std::vector<Case> cases = {
      {"an item with every part equal", 501, {kN, kSt, 0}, "ELM", {0, kSt, 0}, 12, true},
      {"the second item", 501, {kS, kAve, kE}, "ELM", {0, kAve, 0}, 6, true},
      {"no item agrees", 501, {kS, kSt, 0}, "ELM", {0, 0, 0}, 6, false},
      {"a suffix-only item, any directionals", 501, {kW, kSt, kW}, "OAK", {0, kSt, 0}, 1, true},
      {"the matched street's own parts", 501, {kN, kSt, 0}, "ELM", {kN, kSt, 0}, 6, false},
      {"an exact match", 501, {kN, kSt, 0}, "ELM", {0, 0, 0}, 18, false},
      {"above an exact match", 501, {kN, kSt, 0}, "ELM", {0, 0, 0}, 19, false},
      {"a name not listed", 501, {kN, kSt, 0}, "MAPLE", {0, 0, 0}, 6, false},
      {"a name cut short", 501, {kN, kSt, 0}, "EL", {0, 0, 0}, 6, false},
      {"a code the directory does not know", 501, {0, kUnknown, 0}, "PINE", {0, 0, 0}, 6, false},
      {"another ZIP Code's street", 600, {kN, kSt, 0}, "ELM", {0, 0, 0}, 6, false},
      {"the first ZIP Code", 99, {0, kSt, kN}, "ELM", {0, 0, 0}, 6, true},
  };
  for (const Case& c : cases) {
    const std::optional<EwsIndexEntry> entry = FindEwsEntry(table, c.zip);
    ASSERT_TRUE(entry) << c.what;
    EXPECT_EQ(MatchesEwsStreet(table, *entry, c.input, c.name, c.matched, c.level), c.discarded) << c.what;
  }
}

// Entries laid out by hand: {name offset, items}.
EwsTable HandTable(const std::vector<std::pair<std::uint32_t, std::vector<EwsItem>>>& entries, std::uint16_t count) {
  testkit::ByteWriter bytes;
  for (const auto& [name, items] : entries) {
    // The size counts the 8-byte header as well as 3 bytes per item, so an entry with one item has
    // size 11.
    bytes.U16LE(static_cast<std::uint16_t>(8 + 3 * items.size())).U16LE(static_cast<std::uint16_t>(items.size()));
    bytes.U32LE(name);
    for (const EwsItem& item : items) bytes.U8(item.pre).U8(item.suffix).U8(item.post);
  }
  testkit::ByteWriter index;
  // Six filler bytes precede the single 10-byte index record. Its count comes from the caller, so
  // it can disagree with the entries.
  index.Fill(6).U32LE(501).U32LE(0).U16LE(count);
  // The explicit length keeps the terminating zero. The names take 4 bytes, which puts the offsets
  // 9 and 400 outside them.
  const std::string names("ELM\0", 4);
  return {std::vector<std::uint8_t>(names.begin(), names.end()), bytes.Take(), index.Take()};
}

TEST(EwsStreetCheckTest, OnlyTheFirstOfTwoEntriesOfOneNameIsTested) {
  const tarnwicktest::LoadedWordTables tables;
  const EwsTable table = HandTable({{0, {{0, kAve, 0}}}, {0, {{0, kSt, 0}}}}, 2);
  const EwsIndexEntry entry = *FindEwsEntry(table, 501);
  EXPECT_FALSE(MatchesEwsStreet(table, entry, {0, kSt, 0}, "ELM", {0, 0, 0}, 6));
  EXPECT_TRUE(MatchesEwsStreet(table, entry, {0, kAve, 0}, "ELM", {0, 0, 0}, 6));
}

TEST(EwsStreetCheckTest, EntriesAreReadOnlyWithinTheCountAndTheImages) {
  const tarnwicktest::LoadedWordTables tables;
  struct Case {
    const char* what;
    EwsTable table;
  };
  EwsTable shortEntry = HandTable({{0, {{0, kSt, 0}}}}, 1);
  // Of the entry's 11 bytes 9 remain: the header and the item's first byte, but not its suffix.
  shortEntry.entries.resize(9);
  EwsTable zeroSize = HandTable({{9, {}}, {0, {{0, kSt, 0}}}}, 2);
  // This turns the first size from 8 into 0. A walk that steps by the size would never leave this
  // entry, so it has to end here, before ELM.
  zeroSize.entries[0] = 0;
  const std::vector<Case> cases = {
      {"a count beyond the entries", HandTable({{9, {}}}, 40)},
      {"a name offset beyond the names", HandTable({{400, {{0, kSt, 0}}}}, 1)},
      {"an entry cut short", shortEntry},
      {"an entry claiming no size", zeroSize},
      {"the name outside the count", HandTable({{9, {}}, {0, {{0, kSt, 0}}}}, 1)},
  };
  for (const Case& c : cases) {
    const std::optional<EwsIndexEntry> entry = FindEwsEntry(c.table, 501);
    ASSERT_TRUE(entry) << c.what;
    // An intact ELM ST entry within the count would discard this input, so false shows that the
    // limits ended the search.
    EXPECT_FALSE(MatchesEwsStreet(c.table, *entry, {0, kSt, 0}, "ELM", {0, 0, 0}, 6)) << c.what;
  }
}

}  // namespace
