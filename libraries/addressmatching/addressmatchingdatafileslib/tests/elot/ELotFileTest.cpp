/*
 * Writes small ELot.cas files into a temporary directory, opens them with CELotFileInterface and
 * checks the line-of-travel text, the dates and the errors that come back. Test data is built from
 * entries grouped into routes and ZIP Codes, which WriteELotCas turns into bytes; the damage tests
 * then patch those bytes at positions the writer reports. Faults in the head or the ZIP table are
 * returned by Open, while faults inside a route list come up as raised errors when LookupLOT walks
 * to them. A damaged route file can thus open without error, and these tests check both steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "AddressCasSample.h"
#include "ReaderTestSupport.h"
#include "datafiles/ELotFile.h"
#include "testing/elot_cas.h"
#include "testing/tempdir.h"

namespace {

using readertest::kNotFound;

using readertest::kCorrupt;

namespace DF = AddressMatching::DataFiles;
using DF::CELotFileInterface;
using ErrorHandling::CGenericError;


// The sequence carries the direction in its ten-thousands digit: 10012 reads as A0012 and 20005 as
// D0005. Both ends of the range belong to it.
testkit::ELotEntry Range(std::uint16_t low, std::uint16_t high, std::uint16_t sequence) {
  testkit::ELotEntry e;
  e.low = low;
  e.high = high;
  e.sequence = sequence;
  return e;
}

// Each point is a first delivery point and a sequence, and it runs up to the next point's start,
// so the points must be given in ascending order.
testkit::ELotEntry AddOn(std::uint16_t addOn, std::vector<testkit::ELotPoint> points) {
  testkit::ELotEntry e;
  e.addOnEntry = true;
  e.addOn = addOn;
  e.points = std::move(points);
  return e;
}

// ZIP 12345: C001 with plain ranges, C012 with an add-on run, H001 and R001;
// ZIP 23456: B001 and a route of a letter without a base.
testkit::ELotCas Sample() {
  testkit::ELotCas cas;
  // Dates are given here as year, month, day, whereas CDataFileDate takes day, month, year.
  cas.dataDate = {2024, 5, 1};
  cas.releaseDate = {2024, 5, 15};
  testkit::ELotZip first;
  first.zip = 12345;
  // R001 is given first, but the written list goes by route code, so C001 (2001) comes ahead of it
  // (5001). Tests that patch the first or second route rely on that written order.
  first.routes = {{"R001", {Range(1, 9999, 10077)}},
                  {"C001", {Range(1000, 1099, 10012), Range(1100, 1199, 20005), Range(1200, 1299, 5)}},
                  {"C012", {Range(1, 1999, 10900), AddOn(2000, {{0, 10001}, {40, 10002}, {75, 10003}})}},
                  {"H001", {Range(1, 9999, 20100)}}};
  testkit::ELotZip second;
  second.zip = 23456;
  second.routes = {{"B001", {Range(1, 9999, 10001)}}, {"X123", {Range(1, 9999, 20123)}}};
  // This ZIP Code has an entry in the table but no routes, a different case from a ZIP Code that
  // the file lacks.
  testkit::ELotZip empty;
  empty.zip = 34567;
  cas.zips = {first, second, empty};
  return cas;
}

class ELotFileTest : public ::testing::Test {
 protected:
  CGenericError OpenWritten(const testkit::ELotCas& cas) { return OpenBytes(testkit::WriteELotCas(cas).bytes); }
  CGenericError OpenBytes(const std::vector<std::uint8_t>& bytes) {
    return reader.Open(sample::LocationOf(dir.WriteFile("ELot.cas", bytes)));
  }
  // Checks the return value here and hands back the text, so one line in a test covers both. The
  // check is not fatal: the text is still compared when the return value is wrong.
  std::string Lot(std::int32_t zip, const char* route, std::int32_t addOn, std::int32_t point, bool expected) {
    std::string result;
    EXPECT_EQ(reader.GetLOT(zip, route, addOn, point, result), expected) << route << " " << addOn << " " << point;
    return result;
  }

  // Declared ahead of the reader, so the reader is destroyed first, while the directory object
  // still exists.
  testkit::TempDir dir;
  CELotFileInterface reader;
};

// The bases are B 1000, C 2000, G 3000, H 4000 and R 5000, and another letter adds nothing, so
// X123 is 123. Three digits cannot reach the next base (B999 is 1999), which keeps routes of one
// letter together when a list is sorted by code.
TEST_F(ELotFileTest, RouteCodesAddTheLettersBaseToTheDigits) {
  EXPECT_EQ(CELotFileInterface::RouteCode("R001"), 5001);
  EXPECT_EQ(CELotFileInterface::RouteCode("C012"), 2012);
  EXPECT_EQ(CELotFileInterface::RouteCode("B999"), 1999);
  EXPECT_EQ(CELotFileInterface::RouteCode("G002"), 3002);
  EXPECT_EQ(CELotFileInterface::RouteCode("H003"), 4003);
  EXPECT_EQ(CELotFileInterface::RouteCode("X123"), 123);
}

TEST_F(ELotFileTest, AnswersSequenceAndDirectionForRangesAndDeliveryPoints) {
  ASSERT_FALSE(OpenWritten(Sample()).IsError());
  EXPECT_EQ(Lot(12345, "C001", 1050, 0, true), "A0012");
  EXPECT_EQ(Lot(12345, "C001", 1150, 0, true), "D0005");
  // One past the last range, which ends at 1299.
  EXPECT_EQ(Lot(12345, "C001", 1300, 0, false), "D0000");
  EXPECT_EQ(Lot(12345, "R001", 42, 0, true), "A0077");
  EXPECT_EQ(Lot(12345, "H001", 42, 0, true), "D0100");
  // Point entries from 0, 40 and 75: each covers up to the next one.
  EXPECT_EQ(Lot(12345, "C012", 2000, 39, true), "A0001");
  // The point that starts at 40 takes over exactly there; 39 above still belongs to the one from
  // 0.
  EXPECT_EQ(Lot(12345, "C012", 2000, 40, true), "A0002");
  EXPECT_EQ(Lot(12345, "C012", 2000, 99, true), "A0003");
  // The last point runs to 99, so 100 is outside although no further point follows it.
  EXPECT_EQ(Lot(12345, "C012", 2000, 100, false), "D0000");
  // For a plain range the delivery point plays no part: 7 changes nothing.
  EXPECT_EQ(Lot(12345, "C012", 1500, 7, true), "A0900");
  EXPECT_EQ(Lot(23456, "B001", 1, 0, true), "A0001");
  EXPECT_EQ(Lot(23456, "X123", 1, 0, true), "D0123");
}

TEST_F(ELotFileTest, AnswersDZeroForWhatItDoesNotList) {
  ASSERT_FALSE(OpenWritten(Sample()).IsError());
  EXPECT_EQ(Lot(12345, "", 1050, 0, false), "D0000");      // no route
  EXPECT_EQ(Lot(34567, "C001", 1050, 0, false), "D0000");  // a ZIP Code without routes
  EXPECT_EQ(Lot(45678, "C001", 1050, 0, false), "D0000");  // not in the file
  EXPECT_EQ(Lot(12345, "C002", 1050, 0, false), "D0000");  // not a route of the ZIP Code
  // The highest ZIP Code that can be looked up is 99998; a file that lists 99999 is refused on
  // opening.
  EXPECT_EQ(Lot(99999, "C001", 1050, 0, false), "D0000");  // no slot
}

TEST_F(ELotFileTest, ASequenceOutsideBothDirectionsFollowsTheCallersText) {
  ASSERT_FALSE(OpenWritten(Sample()).IsError());
  // Sequence 5 lies below both direction ranges, so the lookup writes the number but keeps the
  // first character it was given. The lookup still counts as found.
  std::string result = "Q";
  EXPECT_TRUE(reader.LookupLOT(12345, "C001", 1250, 0, result));
  EXPECT_EQ(result, "Q0005");
}

TEST_F(ELotFileTest, TheScanStopsOnceTheRoutesTypeIsPassed) {
  // C001, H001 and then a route that the scan must not reach, patched to
  // claim the code of C005 although it sorts last.
  testkit::ELotCas cas;
  testkit::ELotZip zip;
  zip.zip = 12345;
  zip.routes = {{"C001", {Range(1, 10, 10001)}}, {"H001", {Range(1, 10, 10002)}}, {"R005", {Range(1, 10, 10003)}}};
  cas.zips = {zip};
  std::vector<std::uint8_t> bytes = testkit::WriteELotCas(cas).bytes;
  // Route codes are stored low byte first. R005 is 5005, and the patch below turns it into 2005,
  // the code of C005.
  const std::uint8_t r005[2] = {5005 & 0xFF, 5005 >> 8};
  // The search skips the first 24 bytes, so a chance match in the head is not patched. The
  // assertion below must come before the writes, since the end iterator may not be written
  // through.
  auto at = std::search(bytes.begin() + 24, bytes.end(), r005, r005 + 2);
  ASSERT_NE(at, bytes.end());
  at[0] = 2005 & 0xFF;
  at[1] = 2005 >> 8;
  ASSERT_FALSE(OpenBytes(bytes).IsError());
  // H001 is 4001, already above 2005, so the walk ends there with a plain miss. Going on would
  // meet the false 2005 and give either its sequence or an error about the order.
  EXPECT_EQ(Lot(12345, "C005", 5, 0, false), "D0000");
}

TEST_F(ELotFileTest, GivesTheHeadsDatesOnceLoaded) {
  EXPECT_EQ(reader.GetDataDate(), DF::CDataFileDate());
  // The old text shows that an unloaded reader empties the result; D0000 is the answer of a loaded
  // one.
  std::string result = "old";
  EXPECT_FALSE(reader.GetLOT(12345, "C001", 1050, 0, result));
  EXPECT_TRUE(result.empty());
  ASSERT_FALSE(OpenWritten(Sample()).IsError());
  EXPECT_EQ(reader.GetDataDate(), (DF::CDataFileDate{1, 5, 2024}));
  EXPECT_EQ(reader.GetReleaseDate(), (DF::CDataFileDate{15, 5, 2024}));
  EXPECT_FALSE(reader.Open(sample::LocationOf(dir.Join("ELot.cas"))).IsError());  // already loaded
}

TEST_F(ELotFileTest, RefusesMissingWrongAndDamagedFiles) {
  struct Case {
    const char* what;
    std::function<void(testkit::ELotCas&)> change;
    std::int32_t type;
    std::int32_t code;
    const char* message;
  };
  // Each case spoils one field of the sample, and the ZIP Code cases rely on the order of the ZIP
  // Codes in Sample(). The cast is needed because 0x80004005 does not fit a signed 32-bit integer,
  // and braces do not allow such a narrowing.
  const Case cases[] = {
      {"version 2", [](testkit::ELotCas& c) { c.version = 2; }, 2, static_cast<std::int32_t>(0x80004005u),
       "Initializing invalid file version."},
      {"kind", [](testkit::ELotCas& c) { c.kind = "XLOT"; }, 8, kCorrupt, "Elot.cas has incorrect file type."},
      {"ZIP Code 99999", [](testkit::ELotCas& c) { c.zips[1].zip = 99999; }, 8, kCorrupt,
       "Elot.cas has been corrupted."},
      {"ZIP Code 123456", [](testkit::ELotCas& c) { c.zips[0].zip = 123456; }, 8, kCorrupt,
       "Elot.cas has been corrupted."},
  };
  for (const Case& c : cases) {
    testkit::ELotCas cas = Sample();
    c.change(cas);
    // A reader that has loaded a file answers a further Open without error, so each case gets a
    // new one.
    CELotFileInterface fresh;
    const CGenericError error = fresh.Open(sample::LocationOf(dir.WriteFile("ELot.cas", testkit::WriteELotCas(cas).bytes)));
    EXPECT_EQ(error.type, c.type) << c.what;
    EXPECT_EQ(error.code, c.code) << c.what;
    EXPECT_EQ(error.message, c.message) << c.what;
    EXPECT_FALSE(fresh.IsLoaded()) << c.what;
  }
}

TEST_F(ELotFileTest, AMissingFolderOrFileIsNotFound) {
  FileHandling::CFileLocation folder;
  // The location names only a directory; the reader adds the file name ELot.cas itself. The
  // directory is checked first, which gives the two messages below, and the failed first Open does
  // not keep the same reader from trying again.
  folder.SetDirectory(platform::NarrowToWide(dir.Join("none")));
  CGenericError error = reader.Open(folder);
  EXPECT_EQ(error.code, kNotFound);
  EXPECT_EQ(error.message, "Directory does not exist.");
  folder.SetDirectory(platform::NarrowToWide(dir.path()));
  error = reader.Open(folder);
  EXPECT_EQ(error.code, kNotFound);
  EXPECT_EQ(error.message, "ELot.cas does not exist.");
}

TEST_F(ELotFileTest, TruncatedFilesAndRouteListsOutsideTheRouteAreaAreCorrupt) {
  const testkit::WrittenELotCas written = testkit::WriteELotCas(Sample());
  for (std::size_t cut : {std::size_t{10}, std::size_t{22}}) {
    CELotFileInterface fresh;
    const CGenericError error = fresh.Open(sample::LocationOf(
        dir.WriteFile("ELot.cas", std::vector<std::uint8_t>(written.bytes.begin(), written.bytes.begin() + cut))));
    EXPECT_EQ(error.code, kCorrupt) << cut;
  }
  // One offset lies ahead of the route lists and the other is where the ZIP table begins, just
  // past them, so both ends of the allowed area are tried.
  for (std::uint32_t offset : {std::uint32_t{4}, static_cast<std::uint32_t>(written.zipTable)}) {
    testkit::ByteWriter w;
    w.Bytes(written.bytes);
    w.PatchU32LE(written.zipTable + 4, offset);  // the first ZIP Code's route list
    CELotFileInterface fresh;
    EXPECT_EQ(fresh.Open(sample::LocationOf(dir.WriteFile("ELot.cas", w.bytes()))).code, kCorrupt) << offset;
  }
}

// The ZIP table names each ZIP Code once and holds whole entries; a route
// list holds its routes in ascending order of route code. A zeroed run
// breaks either.
TEST_F(ELotFileTest, ZipCodesGivenTwiceOrAsZeroAndRoutesOutOfOrderAreCorrupt) {
  const testkit::WrittenELotCas written = testkit::WriteELotCas(Sample());
  // Works on a new copy of the written bytes each time, so one patch does not show in the next
  // case.
  const auto patched = [&written](std::size_t at, std::uint32_t value) {
    testkit::ByteWriter w;
    w.Bytes(written.bytes);
    w.PatchU32LE(at, value);
    return w.bytes();
  };
  std::vector<std::uint8_t> zeroedEntry = written.bytes;
  // Table entries are ten bytes long, so bytes 10 to 19 are the whole second entry. Its ZIP Code
  // is in the first four, which the other case overwrites with the 12345 of the first entry.
  std::fill(zeroedEntry.begin() + static_cast<std::ptrdiff_t>(written.zipTable) + 10,
            zeroedEntry.begin() + static_cast<std::ptrdiff_t>(written.zipTable) + 20, 0);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } atOpen[] = {{"a zeroed entry", zeroedEntry},
                {"a ZIP Code given twice", patched(written.zipTable + 10, 12345)}};
  for (const auto& c : atOpen) {
    CELotFileInterface fresh;
    EXPECT_EQ(fresh.Open(sample::LocationOf(dir.WriteFile("ELot.cas", c.bytes))).code, kCorrupt) << c.what;
  }
  // The second route of 12345 (C012) given a code below the first (C001).
  testkit::ByteWriter w;
  w.Bytes(written.bytes);
  const std::size_t firstHead = written.routeLists[0];
  // A route starts with a four-byte head, code and then body length, each two bytes with the low
  // byte first. The second route's head therefore begins at firstHead + 4 + firstLength.
  const std::uint16_t firstLength = static_cast<std::uint16_t>(written.bytes[firstHead + 2] | written.bytes[firstHead + 3] << 8);
  w.PatchU16LE(firstHead + 4 + firstLength, 1500);
  ASSERT_FALSE(OpenBytes(w.bytes()).IsError());
  std::string result;
  // H001 (4001) lies behind the patched route, so the walk has to pass 1500 after 2001 and finds
  // the order broken. Opening succeeded because the order is not checked until a list is walked.
  EXPECT_EQ(readertest::RaisedBy([&] { reader.LookupLOT(12345, "H001", 1, 0, result); }).code, kCorrupt);
}

// The head gives the length of the whole file: a file a byte shorter or
// longer, or a head that names another length, is corrupt.
TEST_F(ELotFileTest, AFileOfAnotherLengthThanItsHeadGivesIsCorrupt) {
  const std::vector<std::uint8_t> whole = testkit::WriteELotCas(Sample()).bytes;
  std::vector<std::uint8_t> shorter(whole.begin(), whole.end() - 1);
  std::vector<std::uint8_t> longer = whole;
  longer.push_back('x');
  testkit::ByteWriter misnamed;
  misnamed.Bytes(whole);
  // Byte 12 of the head holds the file length; here the bytes are whole and only the stated length
  // is wrong.
  misnamed.PatchU32LE(12, static_cast<std::uint32_t>(whole.size() + 32));
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"a byte short", shorter}, {"a byte more", longer}, {"head length", misnamed.bytes()}};
  for (const auto& c : cases) {
    CELotFileInterface fresh;
    const CGenericError error = fresh.Open(sample::LocationOf(dir.WriteFile("ELot.cas", c.bytes)));
    EXPECT_EQ(error.code, kCorrupt) << c.what;
    EXPECT_EQ(error.message, "Elot.cas has been corrupted.") << c.what;
    EXPECT_FALSE(fresh.IsLoaded()) << c.what;
  }
  // Whole, it opens.
  EXPECT_FALSE(OpenWritten(Sample()).IsError());
}

TEST_F(ELotFileTest, ARouteBodyThatLeavesItsBoundsIsCorrupt) {
  testkit::ELotCas cas;
  testkit::ELotZip zip;
  zip.zip = 12345;
  zip.routes = {{"C001", {Range(1, 10, 10001)}}, {"C002", {AddOn(7, {{0, 10001}})}}};
  cas.zips = {zip};
  const testkit::WrittenELotCas written = testkit::WriteELotCas(cas);
  const std::size_t first = written.routeLists[0];
  testkit::ByteWriter w;
  w.Bytes(written.bytes);
  // A body starts with four bytes ahead of its entries, the first two being the number of ranges,
  // and a range takes six, hence 10 bytes for one range.
  w.PatchU16LE(first + 4, 500);  // C001: 500 ranges in a 10-byte body
  const std::size_t second = first + 4 + 10;
  // Past the route's head and the four bytes that start its body lies the add-on entry, whose
  // point count is four bytes in.
  w.PatchU16LE(second + 4 + 4 + 4, 9);  // C002: nine point entries where there is one
  ASSERT_FALSE(OpenBytes(w.bytes()).IsError());
  std::string result;
  for (const char* route : {"C001", "C002"}) {
    // Add-on 7 is inside the range of C001 and is the add-on entry of C002, so both lookups would
    // be answered if the counts were right. Open does not look into the bodies, which leaves the
    // lookup to raise the error.
    const CGenericError error = readertest::RaisedBy([&] { reader.LookupLOT(12345, route, 7, 0, result); });
    EXPECT_EQ(error.code, kCorrupt) << route;
  }
}

// 250 routes of 130-byte bodies: the walk to a late route passes many reads'
// worth of heads, and heads and bodies lie across the ends of the reads.
TEST_F(ELotFileTest, EveryRouteOfALongListAnswersAndAJumpPastTheEndIsRaised) {
  constexpr int kRoutes = 250;
  testkit::ELotCas cas;
  testkit::ELotZip zip;
  zip.zip = 12345;
  for (int k = 1; k <= kRoutes; ++k) {
    char route[8];
    std::snprintf(route, sizeof route, "C%03d", k);
    std::vector<testkit::ELotEntry> ranges;
    for (int j = 0; j < 21; ++j) {
      const auto low = static_cast<std::uint16_t>(100 * j);
      // Each route and range gets its own sequence, so an answer from a neighbour would show. The
      // largest is 10000 + 21 x 250 + 20 = 15270, which stays below 20000 and keeps the direction
      // A.
      ranges.push_back(Range(low, static_cast<std::uint16_t>(low + 99), static_cast<std::uint16_t>(10000 + 21 * k + j)));
    }
    zip.routes.push_back({route, ranges});
  }
  cas.zips = {zip};
  const testkit::WrittenELotCas written = testkit::WriteELotCas(cas);
  ASSERT_FALSE(OpenBytes(written.bytes).IsError());
  for (int k = 1; k <= kRoutes; ++k) {
    char route[8];
    std::snprintf(route, sizeof route, "C%03d", k);
    // The first and last ranges of a body are asked for, so both its start and its end must have
    // been read correctly.
    for (int j : {0, 20}) {
      char expected[8];
      std::snprintf(expected, sizeof expected, "A%04d", (21 * k + j) % 10000);
      EXPECT_EQ(Lot(12345, route, 100 * j + 50, 0, true), expected) << route << " " << j;
    }
  }
  // A code above the last route's takes the walk to the end of the list, where it must stop with a
  // miss and not read on.
  EXPECT_EQ(Lot(12345, "C251", 50, 0, false), "D0000");

  // The 200th route's length reaches past the end of the file: the route
  // after it is not there to be read.
  testkit::ByteWriter w;
  w.Bytes(written.bytes);
  // Each route takes 134 bytes, a 4-byte head and a 130-byte body, so 199 x 134 is the head of
  // route 200 and 2 more its length. The new length of 65,535 is more than the 33,500 bytes of the
  // whole list.
  w.PatchU16LE(written.routeLists[0] + 199 * 134 + 2, 0xFFFF);
  CELotFileInterface fresh;
  ASSERT_FALSE(fresh.Open(sample::LocationOf(dir.WriteFile("ELot.cas", w.bytes()))).IsError());
  std::string result;
  // Route 150 comes before the damage and still answers; route 220 can be reached only by the
  // false jump, and so raises the error.
  EXPECT_TRUE(fresh.LookupLOT(12345, "C150", 50, 0, result));
  const CGenericError error = readertest::RaisedBy([&] { fresh.LookupLOT(12345, "C220", 50, 0, result); });
  EXPECT_EQ(error.type, 3);
  EXPECT_EQ(error.message, "The position is past the end of the file.");
}

}  // namespace
