// ZIP move records read from a written record file.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/access/zip_move_record.h"
#include "testing/zip_move_file.h"

namespace {

// Reads fixed-width move records in which a field of nothing but underscores is absent. The tests
// have testkit write the records as text, turn that into bytes here, and parse them singly or by
// number out of a whole file; a parse that fails leaves the record with no field present. The last
// test hands an index and a record file to ZipMoveTablesProblem and compares the file and message
// it reports.
std::vector<std::uint8_t> ZipMoveBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Fills the fields whose presence is tested, so that a case can blank out one of them and expect
// the others to stay. The values differ from field to field, so a getter reading the wrong bytes
// shows up.
testkit::ZipMoveFields EveryZipMoveField() {
  testkit::ZipMoveFields f;
  f.newZip = "12345";
  f.secondText = "ABCD";
  f.designator = "STE";
  f.newAddonLow = "0100";
  f.newAddonHigh = "0199";
  f.flag1 = 'X';
  // A blank is a value: only an underscore marks the flag absent, so HasFlag2 is true for this
  // record.
  f.flag2 = ' ';
  f.number = "004321";
  f.code = "C7";
  f.code2 = "Q9";
  f.packedA = "AB12CD";
  f.packedB = "ZZ0099";
  return f;
}

// The member order matters: the expected values below and ZipMovePresenceOf fill this struct by
// position, so a member added or moved here must be moved there too.
struct ZipMovePresence {
  bool zip, designator, addon, flag2, number, code, packedA, packedB;
};

ZipMovePresence ZipMovePresenceOf(const ZipMoveRecord& r) {
  return {r.HasNewZip(), r.HasDesignator(), r.HasNewAddon(), r.HasFlag2(),
          r.HasNumber(), r.HasCode(),       r.HasPackedA(),  r.HasPackedB()};
}

// Compares member by member, so that a failure names both the field and the case.
void ExpectZipMovePresence(const ZipMoveRecord& r, const ZipMovePresence& want, const std::string& name) {
  const ZipMovePresence got = ZipMovePresenceOf(r);
  EXPECT_EQ(got.zip, want.zip) << name;
  EXPECT_EQ(got.designator, want.designator) << name;
  EXPECT_EQ(got.addon, want.addon) << name;
  EXPECT_EQ(got.flag2, want.flag2) << name;
  EXPECT_EQ(got.number, want.number) << name;
  EXPECT_EQ(got.code, want.code) << name;
  EXPECT_EQ(got.packedA, want.packedA) << name;
  EXPECT_EQ(got.packedB, want.packedB) << name;
}

TEST(ZipMoveRecordTest, EachFieldIsTakenFromItsBytes) {
  const auto bytes = ZipMoveBytes(testkit::ZipMoveFileRecord(EveryZipMoveField()));
  // The written record must be exactly as long as the parser expects, or the field checks below
  // would say nothing about the offsets.
  ASSERT_EQ(bytes.size(), ZipMoveRecord::kRecordSize);
  ZipMoveRecord r;
  ASSERT_TRUE(r.Parse(bytes));
  EXPECT_EQ(r.NewZip(), 12345);
  EXPECT_EQ(r.NewZipText(), "12345");
  EXPECT_EQ(r.SecondText(), "ABCD");
  // Three letters were given, but the field is four bytes wide and is returned at full width, with
  // its padding blank.
  EXPECT_EQ(r.Designator(), "STE ");
  // Leading zeros do not make the number octal: "0100" is 100, not 64, and "004321" below is 4321.
  EXPECT_EQ(r.NewAddonLow(), 100);
  EXPECT_EQ(r.NewAddonHigh(), 199);
  EXPECT_EQ(r.Flag2(), ' ');
  EXPECT_EQ(r.Number(), 4321);
  EXPECT_EQ(r.Code(), "C7");
  EXPECT_EQ(r.PackedA(), "AB12CD");
  EXPECT_EQ(r.PackedB(), "ZZ0099");
  ExpectZipMovePresence(r, {true, true, true, true, true, true, true, true}, "all present");
}

TEST(ZipMoveRecordTest, UnderscoresMarkAbsentFields) {
  // The change is applied to a complete record, and the presence wanted is listed in the member
  // order of ZipMovePresence.
  struct Case {
    const char* name;
    void (*change)(testkit::ZipMoveFields&);
    ZipMovePresence want;
  };
  // The low add-on alone decides whether there is an add-on, so blanking the high one changes
  // nothing. A field is absent only when all its characters are underscores, which is why "__1__"
  // still counts as present.
  const Case cases[] = {
      {"no new ZIP", [](testkit::ZipMoveFields& f) { f.newZip = "_____"; },
       {false, true, true, true, true, true, true, true}},
      {"no designator", [](testkit::ZipMoveFields& f) { f.designator = "____"; },
       {true, false, true, true, true, true, true, true}},
      {"no low add-on", [](testkit::ZipMoveFields& f) { f.newAddonLow = "____"; },
       {true, true, false, true, true, true, true, true}},
      {"only the high add-on is no add-on", [](testkit::ZipMoveFields& f) { f.newAddonHigh = "____"; },
       {true, true, true, true, true, true, true, true}},
      {"no flag", [](testkit::ZipMoveFields& f) { f.flag2 = '_'; },
       {true, true, true, false, true, true, true, true}},
      {"no number", [](testkit::ZipMoveFields& f) { f.number = "______"; },
       {true, true, true, true, false, true, true, true}},
      {"no code", [](testkit::ZipMoveFields& f) { f.code = "__"; },
       {true, true, true, true, true, false, true, true}},
      {"no first packed code", [](testkit::ZipMoveFields& f) { f.packedA = "______"; },
       {true, true, true, true, true, true, false, true}},
      {"no second packed code", [](testkit::ZipMoveFields& f) { f.packedB = "______"; },
       {true, true, true, true, true, true, true, false}},
      {"one letter among underscores is present", [](testkit::ZipMoveFields& f) { f.newZip = "__1__"; },
       {true, true, true, true, true, true, true, true}},
      {"every field absent", [](testkit::ZipMoveFields& f) { f = testkit::ZipMoveFields(); },
       {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    // Fields and record are made anew for each case, so nothing blanked or parsed in one round
    // carries over to the next.
    testkit::ZipMoveFields fields = EveryZipMoveField();
    c.change(fields);
    ZipMoveRecord r;
    ASSERT_TRUE(r.Parse(ZipMoveBytes(testkit::ZipMoveFileRecord(fields)))) << c.name;
    ExpectZipMovePresence(r, c.want, c.name);
  }
  // A record that has parsed nothing looks the same as one whose fields are all underscores.
  ExpectZipMovePresence(ZipMoveRecord(), {false, false, false, false, false, false, false, false}, "fresh");
}

TEST(ZipMoveRecordTest, RecordsPastTheFileOrCutShortGiveNoMove) {
  testkit::ZipMoveFields second = EveryZipMoveField();
  // The two records differ in their ZIP Code only, which tells which of them was read.
  second.newZip = "54321";
  std::string file = testkit::ZipMoveFile({EveryZipMoveField(), second});
  const auto whole = ZipMoveBytes(file);
  const auto cut = ZipMoveBytes(file.substr(0, file.size() - 3));  // the second record loses its CR LF and one byte
  // Record numbers count from 0. The far one, 0x7fffffff * 47 = 100931731409, does not fit in 32
  // bits, so it must be refused without being narrowed to a number that is in the file.
  const struct {
    const char* name;
    const std::vector<std::uint8_t>* file;
    std::int64_t number;
    bool parsed;
    long zip;
  } cases[] = {
      {"first", &whole, 0, true, 12345},
      {"second", &whole, 1, true, 54321},
      {"past the last", &whole, 2, false, 0},
      {"far past", &whole, 0x7fffffffLL * 47, false, 0},
      {"negative", &whole, -1, false, 0},
      {"short last record", &cut, 1, false, 0},
      {"whole record before a short one", &cut, 0, true, 12345},
  };
  for (const auto& c : cases) {
    ZipMoveRecord r;
    EXPECT_EQ(r.ParseRecordOf(*c.file, c.number), c.parsed) << c.name;
    EXPECT_EQ(r.HasNewZip(), c.parsed) << c.name;
    // A refused record gives 0 as its ZIP Code, together with HasNewZip false.
    EXPECT_EQ(r.NewZip(), c.zip) << c.name;
  }
  // A parse that fails forgets what an earlier one read.
  ZipMoveRecord r;
  // The bytes hold two records here; Parse accepts more than one record's worth.
  ASSERT_TRUE(r.Parse(whole));
  // The same record object is used again on 44 bytes, too few for a record, so any field still
  // present afterwards would be left from the parse above.
  EXPECT_FALSE(r.Parse(std::span<const std::uint8_t>(whole).first(44)));
  ExpectZipMovePresence(r, {false, false, false, false, false, false, false, false}, "after a short record");
}

// The index entries: ZIP Code (4 bytes), low and high (2 bytes each) and a
// record number (4 bytes), little-endian.
struct ZipMoveEntry {
  std::uint32_t zip;
  std::uint16_t low, high;
  std::uint32_t record;
};

// Packs each entry into 4 + 2 + 2 + 4 = 12 bytes, with no padding as the struct itself might have.
std::vector<std::uint8_t> ZipMoveIndex(const std::vector<ZipMoveEntry>& entries) {
  std::vector<std::uint8_t> bytes;
  const auto put = [&bytes](std::uint32_t value, int width) {
    // The lowest byte goes first: 10001 is 0x2711 and is written 11 27 00 00.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  for (const ZipMoveEntry& e : entries) {
    put(e.zip, 4);
    put(e.low, 2);
    put(e.high, 2);
    put(e.record, 4);
  }
  return bytes;
}

// What the open refuses the pair for, named by its file: a number field of
// a record holding other than digits or underscores, an index entry whose
// low is above its high or that leaves (ZIP Code, low) order. Absent fields
// and bytes past the last whole entry pass.
TEST(ZipMoveRecordTest, TheTablesProblemNamesTheFileAndItsEntry) {
  // These entries must pass: the ranges 0 to 5 and 3 to 9 of one ZIP Code overlap, a low may equal
  // its high, and two entries may name the same record. Only the order of (ZIP Code, low) counts.
  const std::vector<ZipMoveEntry> entries = {{10001, 0, 5, 0}, {10001, 3, 9, 1}, {10002, 0, 0, 1}};
  const auto records = ZipMoveBytes(testkit::ZipMoveFile({EveryZipMoveField(), testkit::ZipMoveFields()}));
  auto badNumber = records;
  // Changes one byte of the second record, whose fields are all underscores. The message says
  // "Record 2", as messages count from 1 while the index counts records from 0.
  badNumber[ZipMoveRecord::kRecordSize + 24] = 'X';
  auto grown = ZipMoveIndex(entries);
  // Five bytes are less than the 12 of an entry, so they are a remainder and not a fourth entry.
  grown.insert(grown.end(), 5, 0xFF);
  // An empty file and text mean that no problem was found. Each refused index goes wrong after its
  // first entry, so the number in the message is checked as well.
  const struct {
    const char* what;
    std::vector<std::uint8_t> index, records;
    const char* file;
    const char* text;
  } cases[] = {
      {"written", ZipMoveIndex(entries), records, "", ""},
      {"bytes past the last whole entry", grown, records, "", ""},
      {"a letter in a number", ZipMoveIndex(entries), badNumber, "zipmove.zpm",
       "Record 2 holds a number field of other than digits"},
      {"a low above its high", ZipMoveIndex({{10001, 0, 5, 0}, {10001, 10, 9, 1}}), records, "zipmove.ndx",
       "Entry 2 holds a low above its high"},
      {"a ZIP Code before the last", ZipMoveIndex({{10001, 0, 5, 0}, {10002, 0, 0, 1}, {10000, 0, 0, 1}}), records,
       "zipmove.ndx", "Entry 3 is out of (ZIP Code, low) order"},
      {"a low before the last of its ZIP Code", ZipMoveIndex({{10001, 3, 9, 0}, {10001, 0, 5, 1}}), records,
       "zipmove.ndx", "Entry 2 is out of (ZIP Code, low) order"},
  };
  for (const auto& c : cases) {
    // The index goes first and the records second; both are plain bytes of the same type, so the
    // compiler would not notice a swap.
    const ZipMoveProblem problem = ZipMoveTablesProblem(c.index, c.records);
    EXPECT_EQ(problem.file, c.file) << c.what;
    EXPECT_EQ(problem.text, c.text) << c.what;
  }
}

}  // namespace
