// The street data of a ZIP Code through its reference entry, in memory and
// on demand: the header made current, the name list and firm area, the
// street list in both formats, records and their links, holdout fields,
// range texts, firm names, the range test of a record table, and damaged
// offsets that answer none.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"

namespace tarnwicktest {
namespace {

using testkit::ByteVector;

// Runs the body over the directory's street data loaded whole and read on
// demand.
template <typename Body>
void ForStreetDataInBothModes(const testkit::DirectoryDescription& d, Body body, std::initializer_list<Option> options = {}) {
  // The written directory is declared before the engine and so outlives it, and each round builds
  // both anew. Pointers a body takes can therefore be compared only within the same round.
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "in memory");
    const WrittenStreetData data(d, onDemand, options);
    AmsDatabase engine(nullptr);
    body(engine, onDemand);
  }
}

// A missing field reads as "(none)", so a failed expectation shows it apart from an empty text.
// The buffer starts zeroed and holds more than the longest text used here (nine characters), which
// leaves the result terminated. The size passed on is what remains of the street data from the
// text's position, the bound for a count byte that claims too much.
std::string DecodedHoldoutText(const AmsDatabase& engine, const std::uint8_t* text) {
  char out[11] = {};
  if (text == nullptr) return "(none)";
  DecodeCountedText(out, text, engine.StreetDataFrom(text).size());
  return out;
}

// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t StreetBe32(const ByteVector& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
// Needed beside the big-endian reader because the header mixes both orders: the word at 20, the
// firm table's offset, is little-endian, while those at 8, 12, 24 and 32 are big-endian.
std::uint32_t StreetLe32(const ByteVector& b, std::size_t at) {
  return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8 | static_cast<std::uint32_t>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(StreetDataRecordsTest, ZipCodesOutsideTheRangeLeaveTheCurrentOne) {
  const auto body = [](AmsDatabase& e, bool) {
    const std::uint8_t* header = e.SelectZipStreetHeader(15201);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(e.StreetCount(), 6);
    EXPECT_EQ(e.StreetRecordWidth(), 22u);
    // Numbers outside the ZIP Code range are refused before any state changes: the call answers
    // null, yet 15201 and its header stay current.
    for (const std::int32_t zip : {0, 100000, -1}) {
      EXPECT_EQ(e.SelectZipStreetHeader(zip), nullptr) << zip;
      EXPECT_EQ(e.CurrentZip(), 15201);
      EXPECT_EQ(e.CurrentHeader(), header);
    }
    // 15202 lies in the range but has no street data, which is a different outcome from the
    // refusals above. It becomes the current ZIP Code with a null header, so a null answer alone
    // does not tell whether the current one was replaced.
    EXPECT_EQ(e.SelectZipStreetHeader(15202), nullptr);
    EXPECT_EQ(e.CurrentZip(), 15202);
    EXPECT_EQ(e.CurrentHeader(), nullptr);
    // A ZIP Code with data after one without restores a header, and the street count and record
    // width must follow it: 1 and 17 here against 6 and 22 for 15201.
    ASSERT_NE(e.SelectZipStreetHeader(15203), nullptr);
    EXPECT_EQ(e.StreetCount(), 1);
    EXPECT_EQ(e.StreetRecordWidth(), 17u);
    std::uint32_t offset = 0;
    // The offset counts from the start of the file, where four bytes precede the first ZIP Code's
    // data, hence 4 and not 0.
    EXPECT_TRUE(AmsDatabase::GetZipStreetDataOffset(15201, offset));
    EXPECT_EQ(offset, 4u);
    EXPECT_FALSE(AmsDatabase::GetZipStreetDataOffset(15202, offset));
  };
  ForStreetDataInBothModes(SampleStreetDirectory(), body);
  // The index's words little-endian, read so with option position 3.
  testkit::DirectoryDescription twin = SampleStreetDirectory();
  // The directory's byte order and the engine's option have to change together. The body stays the
  // same, so the order of the index words must not show in any answer.
  twin.littleEndianWords = true;
  ForStreetDataInBothModes(twin, body, {Option::kLittleEndianWords});
}

TEST(StreetDataRecordsTest, NameListsAndFirmAreasLieWhereTheIndexSays) {
  ForStreetDataInBothModes(SampleStreetDirectory(), [](AmsDatabase& e, bool onDemand) {
    const std::uint8_t* list = e.GetZipStreetNames(15201, false, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0], 0);
    // The last argument skips the list's 217-byte head and gives the first group directly.
    EXPECT_EQ(e.GetZipStreetNames(15201, false, true), list + 217);
    EXPECT_EQ(list[217], 5);  // the group of MAIN: a count byte and four codes
    EXPECT_EQ(e.ZipHasStreetNames(15201), 1);
    // Three different reasons give the same answer: 15203 has street data but no name list, 15202
    // has no street data, and 0 is outside the range.
    for (const std::int32_t zip : {15203, 15202, 0}) {
      EXPECT_EQ(e.GetZipStreetNames(zip, false, true), nullptr) << zip;
      EXPECT_EQ(e.ZipHasStreetNames(zip), 0) << zip;
    }
    const std::uint8_t* firms = e.GetZipFirmNameArea(15201);
    ASSERT_NE(firms, nullptr);
    EXPECT_EQ(firms[0], 0x80);
    EXPECT_EQ(firms[1], 4);  // ACME
    EXPECT_EQ(e.GetZipFirmNameArea(15203), nullptr);
    const StreetDataView view = e.ZipStreetData(15201);
    // Other ZIP Codes were asked for since the list pointer was taken, and the view must still
    // give the same addresses, so a section already read stays in place within a lookup. The
    // holder is set only on demand, where the bytes belong to a section that was read; data loaded
    // whole needs none.
    EXPECT_EQ(view.data.data(), e.CurrentHeader());
    EXPECT_EQ(view.names.data(), list);
    EXPECT_EQ(view.holder != nullptr, onDemand);
    EXPECT_TRUE(e.ZipStreetData(15202).data.empty());
  });
}

TEST(StreetDataRecordsTest, StreetListEntriesGiveTheFirstRecordAndTheCount) {
  struct Case {
    int cycle;
    std::size_t before, records, width;
  };
  // Cycle 7 on: 16-bit words (05 00 03 00); before it 14 and 10 bits (01 0A
  // 03 00: first record 66, 515 records).
  const Case cases[] = {{11, 5, 3, 17}, {5, 66, 515, 17}, {3, 66, 515, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cycle);
    testkit::DirectoryDescription d;
    d.cycle = c.cycle;
    testkit::DirectoryStreetBlock block;
    block.streets = {{{{"A"}}, std::vector<testkit::StreetRecord>(c.before)},
                     {{{"B"}}, std::vector<testkit::StreetRecord>(c.records)}};
    d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
    ForStreetDataInBothModes(d, [&c](AmsDatabase& e, bool) {
      ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
      // The header's word at 12 is the offset of the record area, counted from the header itself.
      // Taking it from the bytes keeps the expected addresses independent of the methods under
      // test.
      const std::uint8_t* records = e.CurrentHeader() + StreetBe32(ByteVector(e.CurrentHeader(), e.CurrentHeader() + 16), 12);
      std::int32_t count = 0;
      EXPECT_EQ(e.GetStreetListRecord(1, count, 0), records + c.before * c.width);
      EXPECT_EQ(count, static_cast<std::int32_t>(c.records));
      // The last argument picks a record within the street. In the first case record 2 of street 1
      // is record 5 + 2 = 7 of the area, 7 * 17 = 119 bytes in.
      EXPECT_EQ(e.GetStreetListRecord(1, count, 2), records + (c.before + 2) * c.width);
      EXPECT_EQ(e.GetStreetRecordAt(static_cast<std::int32_t>(c.before), 2), records + (c.before + 2) * c.width);
      EXPECT_EQ(e.GetStreetListRecord(0, count, 0), records);
      EXPECT_EQ(count, static_cast<std::int32_t>(c.before));
      // A street index outside the list answers null and also resets the count, which still held
      // the previous street's number, so a loop over the count does nothing.
      EXPECT_EQ(e.GetStreetListRecord(100000, count, 0), nullptr);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(e.GetStreetListRecord(-1, count, 0), nullptr);
    });
  }
}

TEST(StreetDataRecordsTest, HoldoutFieldsFollowTheirFlags) {
  ForStreetDataInBothModes(SampleStreetDirectory(), [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t count = 0;
    const std::uint8_t* table = PineHoldouts(e, 0, count);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, 2);
    // Every field: a low of three characters (3 bytes), a high of nine (8
    // bytes), the add-on high, the designator at data + 3 + 8 + 2.
    const std::uint8_t* low = e.GetHoldoutSecondaryLow(table, 0);
    // The sizes fit a six-bit count ahead of six-bit codes: three characters take 4 * 6 = 24 bits,
    // or 3 bytes, and nine take 10 * 6 = 60 bits, rounded up to 8 bytes. The high text has no
    // offset of its own to read; it starts where the low one ends.
    EXPECT_EQ(DecodedHoldoutText(e, low), "ABC");
    EXPECT_EQ(e.GetHoldoutSecondaryHigh(table, 0), low + 3);
    EXPECT_EQ(DecodedHoldoutText(e, e.GetHoldoutSecondaryHigh(table, 0)), "ABCDEFGHI");
    EXPECT_EQ(e.GetHoldoutAddonHigh(table, 0), 0x0120);
    EXPECT_EQ(e.GetRecordFieldValue(table, 0), 0x0120);
    EXPECT_EQ(e.GetHoldoutDesignator(table, 0), 0x85);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low[3 + 8 + 2], 0x85);
    // Only a secondary low: it stands for the high; no designator.
    EXPECT_EQ(DecodedHoldoutText(e, e.GetHoldoutSecondaryLow(table, 1)), "7");
    // The same pointer comes back, not a copy of the text, so callers may compare the two to see
    // that the entry names a single secondary number.
    EXPECT_EQ(e.GetHoldoutSecondaryHigh(table, 1), e.GetHoldoutSecondaryLow(table, 1));
    EXPECT_EQ(e.GetHoldoutDesignator(table, 1), 0);
    const std::uint8_t* group = PineHoldouts(e, 1, count);
    EXPECT_EQ(count, 3);
    // With neither text present there is nothing for the high to fall back on, and both answers
    // are null.
    EXPECT_EQ(e.GetHoldoutSecondaryLow(group, 1), nullptr);
    EXPECT_EQ(e.GetHoldoutSecondaryHigh(group, 1), nullptr);
    EXPECT_EQ(e.GetHoldoutAddonHigh(group, 0), 0x0111);
    // A negative index must be refused, as it would address bytes ahead of the table.
    EXPECT_EQ(e.GetHoldoutSecondaryLow(table, -1), nullptr);
  });
}

TEST(StreetDataRecordsTest, RangesAndTheirTableEntries) {
  ForStreetDataInBothModes(SampleStreetDirectory(), [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t n = 0, count = 0;
    const std::uint8_t* main = e.GetStreetListRecord(0, n, 0);
    const std::uint8_t* first = e.GetDetailRecord(main, count);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first[0] << 8 | first[1], 0x1234);
    // Ranges of this type are 12 bytes each, so this is MAIN's second range. The count is reused:
    // it held the number of ranges and now holds the number of table entries.
    const std::uint8_t* entries = e.GetStreetRecordSlot(first + 12, count);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(count, 2);
    // An entry takes six bytes and opens with two packed 12-bit numbers, low and high. The two
    // entries here cover 201 to 249 and 251 to 299, written as decimal digits in hex places.
    EXPECT_EQ(ReadPacked12(entries), 0x201);
    EXPECT_EQ(ReadPacked12At2(entries), 0x249);
    EXPECT_EQ(ReadPacked12(entries + 6), 0x251);
    EXPECT_EQ(ReadPacked12At2(entries + 6), 0x299);
    // A type-2 range: five codes of '0' and the digits 1 to 5 give 0x345;
    // five blanks and 1, 2, blank, 4, 5 give the low 12 bits of 0x12C45.
    const std::uint8_t* oak = e.GetDetailRecord(e.GetStreetListRecord(1, n, 0), count);
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(count, 1);
    // A type-2 range is 26 bytes long, not 12, because it carries its low and high numbers as
    // text. The functions take a span so that they can check this length.
    const std::span<const std::uint8_t> range = e.StreetDataFrom(oak).first(26);
    EXPECT_EQ(LowRangeTextDigits12(range), 0x345);
    // Leading blanks add nothing, but a blank between digits still fills a place: its code 28 is
    // 0x1C, whose low four bits are the C.
    EXPECT_EQ(HighRangeTextDigits12(range), 0xC45);
    // One byte short of a whole range gives 0 instead of a number made from part of the text.
    EXPECT_EQ(HighRangeTextDigits12(range.first(25)), 0);
    std::vector<std::uint8_t> zeros(26, 48);
    // The high text occupies bytes 16 to 25. Filled with blanks alone it gives 0, not 0xCCC, so
    // blanks count only after a digit.
    std::fill(zeros.begin() + 16, zeros.end(), 28);
    EXPECT_EQ(LowRangeTextDigits12(zeros), 0);
    EXPECT_EQ(HighRangeTextDigits12(zeros), 0);
  });
}

TEST(StreetDataRecordsTest, FirmNamesComeFromTheImageOrTheStream) {
  for (const Option stream : {Option::kPartialDirectory, Option::kFirmNamesStreamed}) {
    SCOPED_TRACE(static_cast<int>(stream));
    ForStreetDataInBothModes(SampleStreetDirectory(), [](AmsDatabase& e, bool) {
      ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
      char name[41];
      // Filling the buffer first shows that the terminator after ACME is written by the call and
      // was not there before.
      std::memset(name, 'x', sizeof name);
      e.GetFirmNameText(0, name, 40);
      EXPECT_STREQ(name, "ACME");
      std::int32_t count = 0;
      // A firm's number leads back to its holdout entry: firm 0 belongs to the first entry of
      // PINE's first range, so both ways give the same address.
      EXPECT_EQ(e.GetFirmSlot(0), PineHoldouts(e, 0, count));
      // A firm number outside the table must still write the buffer, leaving an empty name in
      // place of whatever the caller had there.
      for (const std::int32_t n : {-1, 1000000}) {
        std::memset(name, 'x', sizeof name);
        e.GetFirmNameText(n, name, 40);
        EXPECT_EQ(name[0], '\0') << n;
        EXPECT_EQ(e.GetFirmSlot(n), nullptr) << n;
      }
    }, {stream});
  }
  // A name filling its 60 characters is copied without a terminator.
  testkit::DirectoryDescription d;
  const std::string sixty(60, 'F');
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"A"}}, {{.ranges = {HoldoutRange({{.firm = true, .firmName = sixty}})}}}}};
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  ForStreetDataInBothModes(d, [&sixty](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    char name[61];
    std::memset(name, 'x', sizeof name);
    e.GetFirmNameText(0, name, 60);
    EXPECT_EQ(std::string(name, 60), sixty);
    // The byte after the limit is untouched. A caller who wants a C string has to provide one more
    // byte than the limit and set it to zero beforehand.
    EXPECT_EQ(name[60], 'x');
  }, {Option::kFirmNamesStreamed});
}

TEST(StreetDataRecordsTest, LinksOfRecordsAndStreets) {
  ForStreetDataInBothModes(SampleStreetDirectory(), [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t n = 0;
    const std::uint8_t* main = e.GetStreetListRecord(0, n, 0);
    const std::uint8_t* oak = e.GetStreetListRecord(1, n, 0);
    // OAK names ELM, whose first record is itself an alias (of ASH): its
    // link is the answer, not followed further.
    EXPECT_EQ(e.GetBaseStreetIndex(oak), 3);
    // A record without an alias link answers with its own street's index, so the result can be
    // used without first testing for a link.
    EXPECT_EQ(e.GetBaseStreetIndex(main), 0);
    // MAIN's second record is linked and resolves to the first record of street 4, PINE. A record
    // with no link comes back unchanged, as the next check shows.
    EXPECT_EQ(e.GetStreetRecord(e.GetStreetListRecord(0, n, 1)), e.GetStreetListRecord(4, n, 0));
    EXPECT_EQ(e.GetStreetRecord(main), main);
    std::int32_t street = -1;
    EXPECT_TRUE(e.GetRedirectedStreet(5, street));
    EXPECT_EQ(street, 4);
    // The output is reset to -1 to show that it is left alone when a street has no redirection;
    // callers must go by the returned flag.
    street = -1;
    EXPECT_FALSE(e.GetRedirectedStreet(0, street));
    EXPECT_EQ(street, -1);
    EXPECT_EQ(StreetNameTypeLetter(main), 'P');
    EXPECT_EQ(StreetNameTypeLetter(oak), 'D');
    // The reference is only the first step, to street 2 (ELM). The base index of 3 above comes
    // from following ELM's own link once.
    EXPECT_EQ(PrimaryNameReference(oak), 2u);
    // The two areas lie one and two record widths (22 and 44 bytes) past the record, and the flag
    // picks between them.
    EXPECT_EQ(e.GetRecordSecondaryArea(15201, main, false), main + 22);
    EXPECT_EQ(e.GetRecordSecondaryArea(15201, main, true), main + 44);
    EXPECT_EQ(e.GetRecordSecondaryArea(0, main, false), nullptr);
  });
  testkit::DirectoryDescription older = SampleStreetDirectory();
  // Cycle 3 records are four bytes narrower (18 against 22) and give no base street, so the index
  // is -1. The name type letter is still found. Firm names are absent, and the call must then
  // answer an empty name.
  older.cycle = 3;
  ForStreetDataInBothModes(older, [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t n = 0;
    const std::uint8_t* oak = e.GetStreetListRecord(1, n, 0);
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(e.GetBaseStreetIndex(oak), -1);
    EXPECT_EQ(StreetNameTypeLetter(oak), 'D');
    EXPECT_EQ(e.StreetRecordWidth(), 18u);
    char name[41];
    std::memset(name, 'x', sizeof name);
    e.GetFirmNameText(0, name, 40);
    EXPECT_EQ(name[0], '\0');
  });
}

TEST(StreetDataRecordsTest, HasRangeForTakesEachEntrysOwnHighNumber) {
  ForStreetDataInBothModes(SampleStreetDirectory(), [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t count = 0;
    const std::uint8_t* firms = PineHoldouts(e, 2, count);  // 0x301-0x305, 0x401-0x410
    const std::uint8_t* group = PineHoldouts(e, 1, count);  // 0x108-0x111 firm; 0x200 kind; 0x401-0x403
    struct Case {
      const std::uint8_t* table;
      std::int32_t count, kind;
      std::uint16_t number;
      bool found;
    };
    // The numbers test both ends of each entry and the gap between entries: 0x0306 falls between
    // 0x305 and 0x401. The row with a count of 1 misses 0x0405 because only the first entry may be
    // looked at. In the group, 0x0402 is not found although it lies within the third entry's
    // numbers.
    const Case cases[] = {{firms, 2, 0, 0x0301, true},  {firms, 2, 0, 0x0303, true},  {firms, 2, 0, 0x0306, false},
                          {firms, 2, 0, 0x0405, true},  {firms, 2, 0, 0x0410, true},  {firms, 2, 0, 0x0411, false},
                          {firms, 2, 0, 0x0300, false}, {firms, 2, 1, 0x0301, false}, {firms, 1, 0, 0x0405, false},
                          {group, 3, 0, 0x0109, true},  {group, 3, 1, 0x0200, false}, {group, 3, 0, 0x0402, false}};
    for (const Case& c : cases) {
      // The trace joins number and kind in one decimal: 0x0301 with kind 0 prints as 7690, the
      // last digit being the kind.
      SCOPED_TRACE(c.number * 10 + c.kind);
      EXPECT_EQ(e.HasRangeFor(c.table, c.count, c.kind, c.number), c.found);
    }
  });
}

TEST(StreetDataRecordsTest, SectionsOfALookupAreReadOnce) {
  const WrittenStreetData data(SampleStreetDirectory(), true);
  AmsDatabase e(nullptr);
  ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
  EXPECT_NE(e.GetZipStreetNames(15201, false, false), nullptr);
  ASSERT_NE(e.SelectZipStreetHeader(15203), nullptr);
  // A section is the ZIP Code divided by 100, so 15201 and 15203 share section 152. Two headers
  // and a name list together cost one file read.
  EXPECT_EQ(StreetReader()->FileReads(), 1u);
  ASSERT_NE(e.FindStreetSection(152), nullptr);
  EXPECT_EQ(e.FindStreetSection(153), nullptr);
  // The lookup ends: the list empties, the current ZIP Code's data stays.
  e.ReleaseStreetSections();
  EXPECT_EQ(e.FindStreetSection(152), nullptr);
  // The street count is that of 15203, the last one selected. Its header must outlive the release,
  // so the engine keeps hold of the current data apart from the section list.
  EXPECT_EQ(e.StreetCount(), 1);
  // 15301 lies in section 153, which has not been read yet, hence the second read.
  ASSERT_NE(e.SelectZipStreetHeader(15301), nullptr);
  EXPECT_EQ(StreetReader()->FileReads(), 2u);
}

TEST(StreetDataRecordsTest, ANameListAskedForWithReadAheadBringsTheNextSection) {
  const WrittenStreetData data(SampleStreetDirectory(), true, {Option::kDpvSplit}, true);
  AmsDatabase e(nullptr);
  ASSERT_NE(e.GetZipStreetNames(15201, true, false), nullptr);
  // The next section is read without being asked for.
  for (int i = 0; i < 500 && StreetReader()->FileReads() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop gives the background read up to 500 * 10 ms, five seconds. If it never comes, the
  // test fails here with a count of 1 and does not hang.
  EXPECT_EQ(StreetReader()->FileReads(), 2u);
  ASSERT_NE(e.SelectZipStreetHeader(15301), nullptr);
  EXPECT_EQ(e.StreetCount(), 1);
  // The count stays at 2, so selecting 15301 used the section read ahead and did not read it
  // again.
  EXPECT_EQ(StreetReader()->FileReads(), 2u);
}

// Offsets, indexes and counts of 15201's data damaged one by one (the data
// starts at byte 4 of strbin.001).
TEST(StreetDataRecordsTest, DamagedOffsetsAnswerNone) {
  const auto files = testkit::DirectoryWriter(SampleStreetDirectory()).Files();
  const ByteVector& written = files.at("str/strbin.001");
  const ByteVector data(written.begin() + 4, written.end());
  // Offsets are taken from the undamaged bytes and count from the start of the ZIP Code's data,
  // not of the file.
  const std::size_t list = StreetBe32(data, 8), records = StreetBe32(data, 12), ranges = StreetBe32(data, 24), table = StreetBe32(data, 32);
  const std::size_t firmTable = StreetLe32(data, 20);
  ByteVector damaged = written;
  // Adds the four bytes ahead of the data, so the positions below can be given as the header
  // counts them. Bytes are overwritten in place and the file keeps its length.
  const auto patch = [&damaged](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), damaged.begin() + 4 + static_cast<std::ptrdiff_t>(at));
  };
  // List entries are four bytes, so OAK, street 1, is at 4. FF 7F reads little-endian as record
  // 32767, which at 22 bytes a record lies 720,874 bytes into the record area. The count in the
  // next two bytes stays intact.
  patch(list + 4, {0xFF, 0x7F});                  // OAK's first record far past the data
  patch(records + 10, {0x01});                     // MAIN's range offset with bit 24
  // PINE's ranges follow MAIN's two of 12 bytes (24) and OAK's one of 26.
  patch(ranges + 24 + 26, {0xFF, 0xFF});           // PINE's first range: a table index past the data
  patch(ranges + 24 + 26 + 12 + 2, {0xFF, 0x7F});  // its second: 32767 entries
  // Holdout entries are six bytes. MAIN's two come first in the table, so PINE's first is entry 2.
  patch(table + 2 * 6, {0x7F, 0xFF, 0xFF});        // the first holdout's data far away
  patch(firmTable, {0xFF, 0xFF});                  // the firm's entry index negative
  testkit::DirectoryDescription d = SampleStreetDirectory();
  d.replaced["str/strbin.001"] = damaged;
  ForStreetDataInBothModes(d, [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t n = 0, count = 0;
    EXPECT_EQ(e.GetStreetListRecord(1, n, 0), nullptr);
    // The count comes from the list entry and is given even though the record is null, so callers
    // must test the pointer and not the count.
    EXPECT_EQ(n, 1);
    const std::uint8_t* main = e.GetStreetListRecord(0, n, 0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(e.GetDetailRecord(main, count), nullptr);
    EXPECT_EQ(count, 0);
    const std::uint8_t* pine = e.GetDetailRecord(e.GetStreetListRecord(4, n, 0), count);
    ASSERT_NE(pine, nullptr);
    EXPECT_EQ(e.GetStreetRecordSlot(pine, count), nullptr);
    EXPECT_EQ(count, 0);
    const std::uint8_t* group = e.GetStreetRecordSlot(pine + 12, count);
    ASSERT_NE(group, nullptr);
    // The claimed 32767 entries are cut to those that fit. The next two checks pin the cut
    // exactly: the data holds that many six-byte entries but not one more.
    EXPECT_LT(count, 32767);
    EXPECT_TRUE(e.HoldsStreetData(group, 6 * static_cast<std::size_t>(count)));
    EXPECT_FALSE(e.HoldsStreetData(group, 6 * static_cast<std::size_t>(count) + 6));
    const std::uint8_t* firms = PineHoldouts(e, 2, count);
    ASSERT_NE(firms, nullptr);
    // PINE's first range no longer leads to its table, so its two entries are reached by stepping
    // back from the second range's table, which directly follows them.
    EXPECT_EQ(e.GetHoldoutSecondaryLow(group - 6 * 2, 0), nullptr);
    EXPECT_EQ(e.GetFirmSlot(0), nullptr);
  });
  // A street list beyond the data: no street has records.
  ByteVector moved = written;
  // Starts again from the undamaged bytes, so the list offset at header bytes 8 to 11 is the only
  // thing wrong. The header can still be selected; only the street lookups fail.
  std::fill(moved.begin() + 4 + 8, moved.begin() + 4 + 12, 0xFF);
  d.replaced["str/strbin.001"] = moved;
  ForStreetDataInBothModes(d, [](AmsDatabase& e, bool) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::int32_t n = 0;
    for (std::int32_t street = 0; street < 6; ++street) EXPECT_EQ(e.GetStreetListRecord(street, n, 0), nullptr);
  });
}

}  // namespace
}  // namespace tarnwicktest
