/*
 * Feeds text lines to a GeocodeBuilder, finishes the file and reads it back with GeoDataImp, so
 * writer and reader are checked against each other. Smaller tests look at the steps between: range
 * tables, compact counts, page reads, add-on lists and the parsing of a line. Built holds a
 * builder whose file is already created. Lines go in through Add, PartialPass may run in between,
 * and Finish has to come before the file is opened for lookups.
 */
#include <gtest/gtest.h>

#include "GeoTestSupport.h"
#include "geodata/GeoPacking.h"
#include "geodata/GeocodeBuilder.h"
#include "geodata/ZipCodeSection.h"
#include "testing/bytes.h"

namespace {

namespace gc = testkit::geocode;
using GeoData::US::GeocodeBuilder;
using GeoData::US::GeoDataImp;
using GeoData::US::GeoPostalPointsData;
using GeoData::US::ZipCodeSection;
using Bytes = std::vector<std::uint8_t>;

// The header stores the first date before the file size and the second one after it.
const GeoData::Packing::GeoFileDates kDates{{2026, 10, 31}, {2026, 11, 15}};

// The add-on texts choose the level of a line: both empty for a ZIP Code or prefix, two digits for
// a sector, four for an add-on. The longitude is given in degrees west without a sign. Every line
// has route C007 and location R unless a test changes them.
gc::GeoLine Line(const char* zip, const char* addOnLow, const char* addOnHigh, const char* latitude,
                 const char* longitudeWest) {
  gc::GeoLine line;
  line.zip = zip;
  line.addOnLow = addOnLow;
  line.addOnHigh = addOnHigh;
  line.latitude = latitude;
  line.longitudeWest = longitudeWest;
  line.route = "C007";
  line.location = "R";
  return line;
}

struct Reports final : GeoData::IndexSection::IReport {
  void Report(const std::string& zip) override { zips.push_back(zip); }
  std::vector<std::string> zips;
};

// The writer shares the storage with this function, so the packed bytes can be read from it after
// Pack.
Bytes PackedTable(const GeoData::US::ValueRangeTable<std::int16_t>& table) {
  auto storage = std::make_shared<GeoData::Packing::VectorStorage>();
  GeoData::Packing::PageWriter writer(storage);
  table.Pack(writer);
  return storage->Bytes;
}

// Each row expects one entry: the count 1, the value 7 as two bytes with the low one first, the
// number of ranges, then the ranges. A single key is one byte. A longer range is its high end with
// the top bit set, then its low end, so keys 3 to 5 become 0x85, 0x03. The order in which keys
// arrive must not change the bytes.
TEST(GeocodeBuilderTest, KeysOfOneValueJoinIntoRangesAsTheyArrive) {
  const struct {
    std::vector<int> keys;
    Bytes packed;  // entry count, value, range count, ranges
  } cases[] = {
      {{3, 5, 4}, {1, 7, 0, 1, 0x85, 0x03}},
      {{5}, {1, 7, 0, 1, 0x05}},
      {{5, 6, 7, 8, 9}, {1, 7, 0, 1, 0x89, 0x05}},
      {{9, 8, 7, 6, 5}, {1, 7, 0, 1, 0x89, 0x05}},
      {{5, 9, 5, 7}, {1, 7, 0, 3, 0x05, 0x07, 0x09}},  // a key covered already changes nothing
      {{5, 9, 6, 8, 7}, {1, 7, 0, 1, 0x89, 0x05}},     // 7 joins 5-6 and 8-9
      {{0, 1}, {1, 7, 0, 1, 0x81, 0x00}},
      {{9, 2}, {1, 7, 0, 2, 0x02, 0x09}},
  };
  for (const auto& c : cases) {
    GeoData::US::ValueRangeTable<std::int16_t> table;
    for (const int key : c.keys) table.Add(static_cast<std::uint8_t>(key), 7);
    EXPECT_EQ(PackedTable(table), c.packed) << ::testing::PrintToString(c.keys);
  }
}

// Up to 127 a count is one byte. Above that the first byte holds the upper seven bits with the top
// bit set and the second the lower eight: 300 is 1 * 256 + 44, so 0x81, 0x2C. Fifteen bits give
// the largest count, 32767.
TEST(GeocodeBuilderTest, CompactCountsReadAndWriteInOneOrTwoBytes) {
  const struct {
    int count;
    Bytes bytes;
  } cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x80}}, {300, {0x81, 0x2C}}, {32767, {0xFF, 0xFF}}};
  for (const auto& c : cases) {
    auto out = std::make_shared<GeoData::Packing::VectorStorage>();
    GeoData::Packing::PageWriter(out).PutCompactCount(static_cast<std::size_t>(c.count));
    EXPECT_EQ(out->Bytes, c.bytes) << c.count;
    // Reading starts from the expected bytes in a storage of its own, so it is tested
    // independently of the writer.
    auto in = std::make_shared<GeoData::Packing::VectorStorage>();
    in->Bytes = c.bytes;
    GeoData::Packing::PageReader reader(in);
    EXPECT_EQ(reader.GetCompactCount(), c.count);
  }
}

TEST(GeocodeBuilderTest, AReadPastThePageEndCopiesWhatIsThereAndKeepsTheRest) {
  auto page = std::make_shared<GeoData::Packing::VectorStorage>();
  page->Bytes = {1, 2, 3, 4, 5, 6};
  // Two of the six bytes are left. A read of four copies 5 and 6, leaves the other two bytes of
  // the destination at 9 and stops at position 6.
  page->Position = 4;
  GeoData::Packing::PageReader reader(page);
  std::uint8_t destination[4] = {9, 9, 9, 9};
  reader.Read(destination, 4);
  EXPECT_EQ(Bytes(destination, destination + 4), (Bytes{5, 6, 9, 9}));
  EXPECT_EQ(page->Position, 6);
  // With nothing left to copy, the value read is 0.
  EXPECT_EQ(reader.Get<std::uint32_t>(), 0u);
}

// A single add-on is stored as its last two digits: 45 is 0x2D. A range sets the top bit of that
// byte and adds the number of further add-ons as a compact count: 6745-6748 is 0xAD, 0x03. For
// 6700-6899 the count is 199, which needs two bytes, so the entry takes three.
TEST(GeocodeBuilderTest, AddOnRangesAreStoredUnderTheStartOfTheirSegment) {
  const struct {
    const char* zip;
    const char* low;
    const char* high;
    Bytes addOns;
    int key;  // where the attributes go
  } cases[] = {
      {"12345", "6745", "", {0x2D}, 45},
      {"12345", "6745", "6745", {0x2D}, 45},
      {"12345", "6745", "6748", {0xAD, 0x03}, 45},
      {"12345", "6700", "6899", {0x80, 0x80, 0xC7}, 0},
      {"12345", "0000", "0001", {0x80, 0x01}, 0},
      {"12345", "67", "", {0x43}, 67},  // a sector line
      {"12345", "", "", {}, 45},        // a ZIP Code line: no add-on entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.low) + "-" + c.high);
    const std::string line = gc::BuilderLine(Line(c.zip, c.low, c.high, "40.5", "74.25"));
    GeoPostalPointsData record;
    record.ParseLine(line);
    ZipCodeSection section(3);
    Reports reports;
    section.AddRecord(record, static_cast<std::uint8_t>(c.key), reports);
    EXPECT_EQ(section.AddOnRanges, c.addOns);
    // The attributes are found under the key alone, so the key passed to AddRecord has to match
    // the start of the add-on entry.
    float latitude = 0;
    EXPECT_TRUE(section.Latitudes.Find(c.key, latitude));
    EXPECT_EQ(latitude, 40.5f);
  }
}

// With a block, the full code is kept in CensusBlock and the state-county and tract codes stay
// empty, since its leading digits contain them. With only a tract, both of those are filled. The
// MSA 35620 is kept as its first four digits.
TEST(GeocodeBuilderTest, ALineIsReadIntoARecordWithWholeTractAndBlockCodes) {
  gc::GeoLine full = Line("12345", "6789", "6789", "  40.7128", "74.0060");
  full.state = "34";
  full.county = "023";
  full.tract = "001502";
  full.block = "2001";
  full.msa = "35620";
  gc::GeoLine tractOnly = Line("12345", "", "", "40", "74");
  tractOnly.state = "34";
  tractOnly.county = "023";
  tractOnly.tract = "001502";
  const struct {
    const char* name;
    gc::GeoLine line;
    int codeLength;
    const char* stateCounty;
    const char* tract;
    const char* block;
    const char* msa;
  } cases[] = {
      {"ZIP+4 with a block", full, 9, "", "", "340230015022001", "3562"},
      {"ZIP Code with a tract", tractOnly, 5, "34023", "34023001502", "", ""},
      {"prefix", Line("123", "", "", "1", "2"), 3, "", "", "", ""},
      {"sector", Line("12345", "67", "", "1", "2"), 7, "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GeoPostalPointsData record;
    record.ParseLine(gc::BuilderLine(c.line));
    EXPECT_EQ(record.CodeLength, c.codeLength);
    EXPECT_EQ(record.StateCountyCode, c.stateCounty);
    EXPECT_EQ(record.CensusTract, c.tract);
    EXPECT_EQ(record.CensusBlock, c.block);
    EXPECT_EQ(record.MsaCode, c.msa);
    EXPECT_EQ(record.CarrierRoute, "C007");
    EXPECT_EQ(record.LocationCode, 'R');
  }
  GeoPostalPointsData record;
  record.ParseLine(gc::BuilderLine(full));
  EXPECT_FLOAT_EQ(record.Latitude, 40.7128f);
  EXPECT_FLOAT_EQ(record.Longitude, -74.0060f) << "degrees west become negative";
  // After parsing, CodeNumber is the five-digit ZIP Code and the add-on stands in AddOnLow. In a
  // record from Lookup it holds all nine digits.
  EXPECT_EQ(record.CodeNumber, 12345);
  EXPECT_EQ(record.AddOnLow, 6789);
}

// path is built from dir and the constructor creates the file at path, so the order of these
// members has to stay.
struct Built {
  testkit::TempDir dir;
  std::string path = dir.Join("Geocode.cas");
  GeocodeBuilder builder;
  Built() { EXPECT_FALSE(builder.Create(path, kDates).IsError()); }
  void Add(const gc::GeoLine& line) {
    // The code is passed along with the line so that a refusal can name it in its message.
    const auto error = builder.AddLine(gc::BuilderLine(line), gc::BuilderCode(line));
    EXPECT_FALSE(error.IsError()) << error.message;
  }
  Bytes Head() const {
    const std::string bytes = testkit::ReadFile(path);
    // 28 bytes are the whole header: seven fields of four bytes, from the version to the root's
    // length. The minimum keeps a shorter file from being read past its end.
    return Bytes(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 28));
  }
};

TEST(GeocodeBuilderTest, CreateRefusesADateWithoutMonthOrDay) {
  const struct {
    GeoData::Packing::GeoFileDates dates;
    bool refused;
  } cases[] = {
      {kDates, false},
      {{}, true},
      {{{2026, 0, 31}, {2026, 11, 15}}, true},
      {{{2026, 10, 0}, {2026, 11, 15}}, true},
      {{{2026, 10, 31}, {2026, 13, 15}}, true},
      {{{2026, 10, 31}, {2026, 11, 0}}, true},
      {{{2026, 1, 1}, {2026, 12, 31}}, false},
  };
  testkit::TempDir dir;
  for (const auto& c : cases) {
    GeocodeBuilder builder;
    const auto error = builder.Create(dir.Join("Geocode.cas"), c.dates);
    EXPECT_EQ(error.IsError(), c.refused) << int(c.dates.DataDate.Month) << "/" << int(c.dates.ReleaseDate.Day);
    if (c.refused) {
      EXPECT_EQ(error.type, ErrorHandling::ErrorType::InvalidArgument);
      // A builder whose Create was refused has no file to write to, so the next call is reported
      // as out of sequence.
      EXPECT_EQ(builder.AddLine("x").type, ErrorHandling::ErrorType::OutOfSequence);
    }
  }
}

TEST(GeocodeBuilderTest, TheHeaderIsProvisionalUntilTheFullPassWritesTheRoot) {
  Built built;
  built.Add(Line("12345", "6789", "", "40.5", "74.25"));
  ASSERT_FALSE(built.builder.PartialPass().IsError());
  testkit::ByteWriter provisional;
  provisional.U32LE(3).Bytes("QVGD").U16LE(2026).U8(10).U8(31).U32LE(0).U16LE(2026).U8(11).U8(15);
  // Until Finish the size is 0 and the root entry is a placeholder with length 0. GeoDataImp
  // refuses such a root as corrupt, so a file left half built does not open.
  provisional.U32LE(0xDEADBEEFu).U32LE(0);
  EXPECT_EQ(built.Head(), provisional.bytes());

  ASSERT_FALSE(built.builder.Finish().IsError());
  const std::string file = testkit::ReadFile(built.path);
  const Bytes head = built.Head();
  testkit::ByteWriter final;
  final.U32LE(3).Bytes("QVGD").U16LE(2026).U8(10).U8(31).U32LE(static_cast<std::uint32_t>(file.size()));
  final.U16LE(2026).U8(11).U8(15);
  // Only the first 20 bytes are compared, because the root's offset and length depend on the pages
  // and are checked on their own below.
  EXPECT_EQ(Bytes(head.begin(), head.begin() + 20), final.bytes());
  const std::uint32_t rootOffset = head[20] | (head[21] << 8) | (head[22] << 16) | (head[23] << 24);
  const std::uint32_t rootLength = head[24] | (head[25] << 8) | (head[26] << 16) | (head[27] << 24);
  EXPECT_EQ(rootOffset + rootLength, file.size()) << "the root is the last page";
}

TEST(GeocodeBuilderTest, AZipPlus4WithAZeroCoordinateIsReportedAndNotStored) {
  Built built;
  built.Add(Line("12345", "6789", "", "0", "74.25"));
  built.Add(Line("12345", "6790", "", "40.5", "0"));
  built.Add(Line("12345", "68", "", "0", "0"));  // a sector keeps its zeros
  ASSERT_FALSE(built.builder.Finish().IsError());
  // Add saw no error for these lines, so Rejected is where they show up. It lists the ZIP Code
  // without the add-on, once for each line, hence twice the same.
  EXPECT_EQ(built.builder.Rejected(), (std::vector<std::string>{"12345", "12345"}));
  GeoDataImp geo;
  ASSERT_FALSE(geo.OpenFile(geotest::LocationOf(built.path)).IsError());
  const auto sector = geo.Lookup("1234568");
  ASSERT_NE(sector, nullptr);
  EXPECT_EQ(sector->Latitude, 0.0f);
  // Sector 68 has data but sector 67 and the ZIP Code have none, so the rejected add-on has
  // nothing to fall back on.
  EXPECT_EQ(geo.Lookup("123456789"), nullptr);
}

TEST(GeocodeBuilderTest, AZipCodeLineKeepsItsRouteAndHasNoAddOnOrLocation) {
  Built built;
  built.Add(Line("12345", "", "", "40.5", "74.25"));
  ASSERT_FALSE(built.builder.Finish().IsError());
  GeoDataImp geo;
  ASSERT_FALSE(geo.OpenFile(geotest::LocationOf(built.path)).IsError());
  const auto record = geo.Lookup("12345");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->CodeLength, 5);
  EXPECT_EQ(record->CarrierRoute, "C007");
  // The line itself says R. The location is not kept for a ZIP Code, so the reader answers 'U'.
  EXPECT_EQ(record->LocationCode, 'U');
  EXPECT_EQ(record->AddOnLow, 0);
  EXPECT_EQ(record->Longitude, -74.25f);
}

// Lines of two prefixes with a partial pass after each: every line is found
// afterwards, also those of a ZIP Code section that holds only sector data
// next to a sibling with ZIP+4 pages (a partial pass used to write the
// parent and drop that section).
TEST(GeocodeBuilderTest, PartialPassesWriteSectionsOnlyWithAllTheirChildren) {
  Built built;
  built.Add(Line("12345", "6789", "", "40.5", "74.25"));
  built.Add(Line("12346", "55", "", "41.5", "75.25"));
  ASSERT_FALSE(built.builder.PartialPass().IsError());
  // 12399 starts a new ZIP Code section under prefix 123, so it is still taken after the first
  // pass. A line for a section already written would be refused.
  built.Add(Line("12399", "", "", "42.5", "76.25"));
  built.Add(Line("45678", "1234", "1240", "43.5", "77.25"));
  ASSERT_FALSE(built.builder.PartialPass().IsError());
  ASSERT_FALSE(built.builder.Finish().IsError());
  GeoDataImp geo;
  ASSERT_FALSE(geo.OpenFile(geotest::LocationOf(built.path)).IsError());
  const struct {
    const char* code;
    int footnote;
    float latitude;
  } cases[] = {{"123456789", 9, 40.5f}, {"1234655", 7, 41.5f}, {"12399", 5, 42.5f}, {"456781238", 9, 43.5f}};
  for (const auto& c : cases) {
    const auto record = geo.Lookup(c.code);
    ASSERT_NE(record, nullptr) << c.code;
    EXPECT_EQ(record->CodeLength, c.footnote) << c.code;
    EXPECT_EQ(record->Latitude, c.latitude) << c.code;
  }
}

// The pass has written sector 67 of 12345, so 6790 can no longer join it. The refusal names the
// full nine-digit code, and a ZIP Code with a letter is named as it was given.
TEST(GeocodeBuilderTest, ALineUnderASectionWrittenAlreadyIsRefusedWithItsCode) {
  Built built;
  built.Add(Line("12345", "6789", "", "40.5", "74.25"));
  ASSERT_FALSE(built.builder.PartialPass().IsError());
  const gc::GeoLine late = Line("12345", "6790", "", "40.5", "74.25");
  const auto error = built.builder.AddLine(gc::BuilderLine(late), gc::BuilderCode(late));
  EXPECT_TRUE(error.IsError());
  EXPECT_NE(error.message.find("123456790"), std::string::npos) << error.message;
  const gc::GeoLine bad = Line("12a45", "", "", "40.5", "74.25");
  const auto refused = built.builder.AddLine(gc::BuilderLine(bad), gc::BuilderCode(bad));
  EXPECT_TRUE(refused.IsError());
  EXPECT_NE(refused.message.find("12a45"), std::string::npos) << refused.message;
}

// A sector's add-on list holds at most 32,767 bytes: the line that would
// overflow it is refused, and the lines stored before it read back.
TEST(GeocodeBuilderTest, ALineBeyondAFullAddOnListIsRefused) {
  Built built;
  const gc::GeoLine range = Line("12345", "6700", "6899", "40.5", "74.25");  // three bytes each
  std::size_t stored = 0;
  for (; stored < 20000; ++stored) {
    if (built.builder.AddLine(gc::BuilderLine(range), gc::BuilderCode(range)).IsError()) break;
  }
  // 10922 entries of three bytes fill 32766 bytes. One more would need 32769, which is over the
  // limit of 32767.
  EXPECT_EQ(stored, 10922u);
  ASSERT_FALSE(built.builder.Finish().IsError());
  GeoDataImp geo;
  ASSERT_FALSE(geo.OpenFile(geotest::LocationOf(built.path)).IsError());
  const auto record = geo.Lookup("123456750");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->AddOnHigh, 6899);
}

// The limits differ by row: 32767 different latitudes in one table, 10922 three-byte ranges in a
// sector, and 32767 one-byte sector entries in a ZIP Code. A refusal must leave the builder
// usable, so a line for another section follows and has to be found after Finish.
TEST(GeocodeBuilderTest, OnlyTheLineThatWouldOverflowItsOwnSectionIsRefused) {
  const struct {
    const char* name;
    const char* zip;
    const char* addOnLow;
    const char* addOnHigh;
    bool newValueEach;       // a latitude of its own per line
    std::size_t stored;      // lines taken before the first refusal
    const char* childZip;    // a line below the full section, still taken
    const char* childAddOn;
  } cases[] = {
      {"prefix latitudes", "123", "", "", true, 32767, "12345", ""},
      {"sector add-on ranges", "12345", "6700", "6899", false, 10922, "12346", "6701"},
      {"sector lines of a ZIP Code", "12345", "67", "", false, 32767, "12345", "6701"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Built built;
    std::size_t stored = 0;
    ErrorHandling::CGenericError refusal;
    // The bound lies above the largest expected count, so a builder that never refuses ends the
    // loop and fails the comparison below.
    for (; stored < 40000; ++stored) {
      // Steps of 0.0001 between 10 and about 13.3 remain different as floats, so each line adds a
      // new value to the table instead of joining an existing one.
      const std::string latitude = c.newValueEach ? std::to_string(10.0 + 0.0001 * double(stored)) : "40.5";
      const gc::GeoLine line = Line(c.zip, c.addOnLow, c.addOnHigh, latitude.c_str(), "74.25");
      refusal = built.builder.AddLine(gc::BuilderLine(line), gc::BuilderCode(line));
      if (refusal.IsError()) break;
    }
    EXPECT_EQ(stored, c.stored);
    EXPECT_NE(refusal.message.find(c.zip), std::string::npos) << refusal.message;
    const gc::GeoLine child = Line(c.childZip, c.childAddOn, "", "41.5", "75.5");
    const auto error = built.builder.AddLine(gc::BuilderLine(child), gc::BuilderCode(child));
    EXPECT_FALSE(error.IsError()) << error.message;
    ASSERT_FALSE(built.builder.Finish().IsError());
    GeoDataImp geo;
    ASSERT_FALSE(geo.OpenFile(geotest::LocationOf(built.path)).IsError());
    const auto record = geo.Lookup(std::string(c.childZip) + c.childAddOn);
    ASSERT_NE(record, nullptr);
    // 41.5 is used by no line of the full section, so the answer cannot have come from there.
    EXPECT_EQ(record->Latitude, 41.5f);
  }
}

}  // namespace
