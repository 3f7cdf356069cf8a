// The LACS conversion table over lacs.bin written by the directory writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "accessor_fixture.h"
#include "database/data_files/lacs_table.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "testing/directory_writer.h"

namespace {

using tarnwicktest::DirectoryStateScope;
using tarnwicktest::ImageOf;

// Seven records, the first midpoint of the search being record 3.
std::vector<testkit::LacsRecord> SampleLacsRecords() {
  // Records are ordered by ZIP, add-on and type. Records 1 to 4 share all three with rising
  // ranges, so a search landing on record 3 has to step to its neighbours, up to 4 or down to 2
  // and 1, to find the right range.
  return {
      {15201, 1, 1, "100", "198", "", ""},  // 0
      {15201, 2, 1, "10", "60", "", ""},    // 1
      {15201, 2, 1, "70", "90", "1", "9"},  // 2
      {15201, 2, 1, "100", "150", "", ""},  // 3
      {15201, 2, 1, "200", "250", "", ""},  // 4
      {15201, 2, 5, "1", "9", "", ""},      // 5
      {15201, 3, 1, "10", "20", "", ""},    // 6
  };
}

// lacs.bin of the records in place, with the data revision.
void PlaceLacsTable(const std::vector<testkit::LacsRecord>& records, int revision = 6) {
  // Writes into the global directoryData, so each caller creates a DirectoryStateScope first.
  testkit::DirectoryDescription d;
  d.lacs = records;
  directoryData.lacs = ImageOf(testkit::DirectoryWriter(d).Files().at("str/lacs.bin"));
  directoryData.formatVersion = static_cast<std::int8_t>(revision);
  // Without this flag lookups match nothing, however good the table is. A test of the older format
  // must clear it after this call.
  directoryData.newFormat = true;
}

struct LacsCase {
  const char* what;
  std::int32_t zip, addon, type;
  const char* primary;
  const char* secondary;
  bool expected;
};

TEST(LacsTableTest, AddressesMatchTheirRangesAndTheNeighbouringRecords) {
  const DirectoryStateScope scope;
  PlaceLacsTable(SampleLacsRecords());
  // Primary "80" with secondary "5" lies below record 3's 100 to 150, so the match is found one
  // record down, in 70 to 90 with 1 to 9. "120A" fits inside 100 to 150, but "150A" counts as
  // beyond the end.
  const LacsCase cases[] = {
      {"in the midpoint's range", 15201, 2, 1, "120", "", true},
      {"above it: the next record up", 15201, 2, 1, "220", "", true},
      {"below it: the records down", 15201, 2, 1, "30", "", true},
      {"in no range of the key", 15201, 2, 1, "999", "", false},
      {"another type", 15201, 2, 6, "120", "", false},
      {"in the primary and secondary range", 15201, 2, 1, "80", "5", true},
      {"above the secondary range", 15201, 2, 1, "80", "12", false},
      {"without the secondary the range has", 15201, 2, 1, "80", "", false},
      {"the record below every midpoint, probed last", 15201, 1, 1, "150", "", true},
      {"the last record", 15201, 3, 1, "15", "", true},
      {"a key above every record", 15201, 4, 1, "15", "", false},
      {"a key below every record", 15200, 0, 1, "15", "", false},
      {"a letter unit inside a number range", 15201, 2, 1, "120A", "", true},
      {"a letter unit at the high end, which it excludes", 15201, 2, 1, "150A", "", false},
  };
  for (const LacsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each row keeps one lookup's result from affecting the next; the table
    // itself comes from directoryData.
    AmsDatabase engine(nullptr);
    EXPECT_EQ(engine.MatchLacsAddress(c.zip, c.addon, c.type, c.primary, c.secondary), c.expected);
  }
}

TEST(LacsTableTest, MarksTellWhereTheAddressLiesAgainstTheFoundRecord) {
  const DirectoryStateScope scope;
  PlaceLacsTable(SampleLacsRecords());
  LacsTable table;
  // The search lands on record 3, 100 to 150. 220 lies above it and is matched by record 4, so the
  // mark tells the direction from the landing record and not from the matching one.
  EXPECT_TRUE(table.MatchLacsAddress(15201, 2, 1, "220", ""));
  EXPECT_TRUE(table.LacsAboveMark());
  EXPECT_FALSE(table.LacsBelowMark());
  // The same table object is used again, so each lookup has to clear the mark its predecessor set.
  EXPECT_TRUE(table.MatchLacsAddress(15201, 2, 1, "30", ""));
  EXPECT_TRUE(table.LacsBelowMark());
  EXPECT_FALSE(table.LacsAboveMark());
  EXPECT_TRUE(table.MatchLacsAddress(15201, 2, 1, "120", ""));
  EXPECT_FALSE(table.LacsBelowMark() || table.LacsAboveMark());
}

TEST(LacsTableTest, OutsideTheCheckedRevisionsAKeyAndTypeMatchIsEnough) {
  const DirectoryStateScope scope;
  // Revision 6, used by the other tests, checks ranges. At 1 and 64 they are skipped, so "999" and
  // "XYZ" match although no record covers them.
  for (const int revision : {1, 64}) {
    PlaceLacsTable(SampleLacsRecords(), revision);
    LacsTable table;
    EXPECT_TRUE(table.MatchLacsAddress(15201, 2, 1, "999", "XYZ")) << revision;
  }
}

TEST(LacsTableTest, TheOlderFormatOrNoTableMatchesNothing) {
  const DirectoryStateScope scope;
  LacsTable table;
  // The format is right here and the table is absent; further down the table is present and the
  // format wrong. Each condition is thus shown to be enough by itself.
  directoryData.newFormat = true;
  EXPECT_FALSE(table.MatchLacsAddress(15201, 2, 1, "120", ""));
  PlaceLacsTable(SampleLacsRecords());
  directoryData.newFormat = false;
  EXPECT_FALSE(table.MatchLacsAddress(15201, 2, 1, "120", ""));
}

TEST(LacsTableTest, ATableOfOneRecordMatchesItsRecord) {
  const DirectoryStateScope scope;
  // The lone record is both first and last. 160 lies above its range, and the step to a neighbour
  // must end at the table's edge.
  PlaceLacsTable({{15201, 2, 1, "100", "150", "", ""}});
  LacsTable table;
  EXPECT_TRUE(table.MatchLacsAddress(15201, 2, 1, "120", ""));
  EXPECT_FALSE(table.MatchLacsAddress(15201, 2, 1, "160", ""));
}

TEST(LacsTableTest, RangeTextsFillingTheirFieldsStopAtTheFieldEnd) {
  const DirectoryStateScope scope;
  // Each primary text is 11 characters and fills its field, leaving no room for a zero byte to end
  // it.
  PlaceLacsTable({{15201, 2, 1, "10000000001", "10000000009", "1", "9"}});
  const std::uint8_t* record = directoryData.lacs.bytes.get();
  // The starting characters must survive, which shows that the texts are appended and not
  // assigned.
  std::string low = "<", high = ">";
  LacsRecordPrimaryTexts(record, low, high);
  EXPECT_EQ(low, "<10000000001");
  EXPECT_EQ(high, ">10000000009");
  // The high text, filling its field, is not read on into the secondary low.
  LacsTable table;
  EXPECT_TRUE(table.MatchLacsAddress(15201, 2, 1, "10000000005", "5"));
}

TEST(LacsTableTest, UnitFormsAgreeByTheirKinds) {
  // A number with a letter sorts just after the number: "150A" fits 100 to 200, "200A" is past the
  // end and "99A" is still below the start. An empty unit fits only an empty range, and a plain
  // "5" does not fit a range of hyphenated units.
  const struct {
    const char *low, *high, *unit;
    bool fits;
  } cases[] = {
      {"100", "200", "150", true},   {"100", "200", "150A", true}, {"100", "200", "200A", false},
      {"100", "200", "99A", false},  {"A", "Z", "B", true},        {"1", "9", "", false},
      {"", "", "", true},            {"1-1", "1-9", "5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high << " " << c.unit);
    EXPECT_EQ(LacsTable::UnitFitsLacsRange(ncla::UnitNumber(std::string(c.low)), ncla::UnitNumber(std::string(c.high)),
                                           ncla::UnitNumber(std::string(c.unit))),
              c.fits);
  }
}

}  // namespace

namespace {

// Gives the plain bytes without touching directoryData, so the caller needs no
// DirectoryStateScope.
std::vector<std::uint8_t> LacsTableBytes(const std::vector<testkit::LacsRecord>& records) {
  testkit::DirectoryDescription d;
  d.lacs = records;
  return testkit::DirectoryWriter(d).Files().at("str/lacs.bin");
}

// A table is refused for records out of order, a key that is no ZIP+4, a
// type code no lookup asks for, or a range text without its end or with
// bytes that are no characters; the sample table and a repeated key pass.
TEST(LacsTableTest, ADamagedTableSaysWhatIsWrongWithWhichRecord) {
  struct ProblemCase {
    const char* what;
    std::vector<testkit::LacsRecord> records;
    std::vector<std::pair<std::size_t, std::uint8_t>> changedBytes;  // offset, new value
    const char* problem;
  };
  const std::vector<testkit::LacsRecord> sample = SampleLacsRecords();
  std::vector<testkit::LacsRecord> swapped = sample;
  // The type 5 record now stands before one of type 1 with the same key. The break shows at index
  // 4, which the message, counting from 1, calls record 5.
  std::swap(swapped[3], swapped[5]);
  std::vector<testkit::LacsRecord> repeated = sample;
  // Inserting a vector's own element is allowed: the library must cope with the source moving as
  // the vector grows.
  repeated.insert(repeated.begin() + 1, repeated[1]);
  // Record 1's primary low text "100" runs on over its whole field.
  std::vector<std::pair<std::size_t, std::uint8_t>> unended;
  // The field covers offsets 6 to 16; "100" takes the first three, and these eight bytes remove
  // the zero that ended it.
  for (std::size_t at = 9; at < 17; ++at) unended.emplace_back(at, '9');
  // Records are 46 bytes, so 46 * 2 + 3 is byte 3 of the third. That is the key's highest byte:
  // 0x7F lifts the key past 2,130,000,000, above the largest ZIP+4 of 999,999,999, and 0x80 sets
  // the sign. Byte 4 is the type, 17 starts the primary high text and 28 the secondary low.
  const ProblemCase cases[] = {
      {"the sample", sample, {}, ""},
      {"a repeated record", repeated, {}, ""},
      {"two records traded", swapped, {}, "Record 5 holds a record out of key order"},
      {"a key above every ZIP+4", sample, {{3, 0x7F}}, "Record 1 holds a key that is no ZIP+4"},
      {"a negative key", sample, {{46 * 2 + 3, 0x80}}, "Record 3 holds a key that is no ZIP+4"},
      {"an unknown type code", sample, {{46 + 4, 0x5B}}, "Record 2 holds an unknown record-type code"},
      {"a primary text without its end", sample, unended,
       "Record 1 holds a range text that is not ended within its field"},
      {"a control byte in a secondary text", sample, {{46 * 2 + 28, 0x07}},
       "Record 3 holds a range text that is not ended within its field"},
      {"a primary range without its high", sample, {{17, 0}}, "Record 1 holds a range with one bound only"},
  };
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = LacsTableBytes(c.records);
    // at() throws on an offset outside the table, so a wrong row fails instead of writing
    // elsewhere.
    for (const auto& [at, value] : c.changedBytes) bytes.at(at) = value;
    EXPECT_EQ(LacsTableProblem(bytes), c.problem);
  }
}

}  // namespace
