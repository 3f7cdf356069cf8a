// The rating of a result's ZIP and add-on against the mailpiece, the
// record-type override table, name lists and fixed-width text copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

struct RatingCase {
  std::string name;
  // A zip of 0 means none was assigned, and every level is then 0. A point of -1 means there is no
  // delivery point; type becomes the result's recordTypeCode.
  std::int32_t zip, zip4, point, type;
  bool hasZip, hasZip4, flagA, flagC, flagD, lineFlag;
  std::int32_t zipState;
  std::string read;  // five ZIP and four add-on characters as read
  bool routeFlag;
  std::int32_t grade, spanA, spanB;
  // The expected levels; everything above them is input.
  std::int32_t zipLevel, zip5, zip4Level;
};

// Neighbouring cases differ in few inputs, so each shows what moves a level. An equal ZIP rates 15
// with a delivery point and 13 without; an unreadable digit gives 8. An equal add-on rates 15, but
// only 10 for type 20. A different one gives 7 for type 48, and an unreadable one 0. Where no
// add-on was read, the grade and the two spans can push the level below zero, as -7 against 9 does
// with -4.
TEST(LookupResultRatingsTest, TheAssignedCodesAreRatedAgainstTheInput) {
  const RatingCase cases[] = {
      {"no zip", 0, 0, -1, 17, true, true, false, false, false, false, 0, "123451234", false, 0, 0, 0, 0, 0, 0},
      {"exact with point", 12345, 6789, 5, 17, true, true, false, false, false, false, 0, "123456789", false, 0, 0, 0,
       11, 15, 15},
      {"exact without point", 12345, 6789, -1, 35, true, true, false, false, false, false, 0, "123456789", false, 0, 0,
       0, 7, 13, 15},
      {"flag a, state 1, flag c, line", 12345, 0, -1, 17, true, false, true, true, false, true, 1, "12345", false, 0,
       0, 0, 4, 13, 0},
      {"unreadable zip digit", 12345, 0, -1, 17, true, false, false, false, false, false, 0, "1234?", false, 0, 0, 0,
       11, 8, 0},
      {"mismatch flag d", 12345, 0, -1, 17, true, false, false, false, true, false, 0, "54321", false, 0, 0, 0, 11,
       12, 0},
      {"mismatch on a line", 12345, 0, -1, 17, true, false, false, false, false, true, 0, "54321", false, 0, 0, 0, 4,
       4, 0},
      {"no input zip, point", 12345, 0, 3, 0, false, false, false, false, false, false, 0, "", false, 0, 0, 0, 3, 10,
       0},
      {"no input zip, flag d", 12345, 0, -1, 0, false, false, false, false, true, true, 0, "", false, 0, 0, 0, 0, 4,
       0},
      {"no input zip", 12345, 0, -1, 0, false, false, false, false, false, true, 0, "", false, 0, 0, 0, 0, 0, 0},
      {"unreadable add-on", 12345, 6789, -1, 17, true, true, false, false, false, false, 0, "1234567?9", false, 0, 0,
       0, 11, 13, 0},
      {"box other add-on", 12345, 6789, -1, 48, true, true, false, false, false, false, 0, "123451111", false, 0, 0, 0,
       11, 13, 7},
      {"route 36 equal", 12345, 6789, -1, 36, true, true, false, false, false, false, 0, "123456789", false, 0, 0, 0,
       11, 13, 15},
      {"route 20 equal", 12345, 6789, -1, 20, true, true, false, false, false, false, 0, "123456789", false, 0, 0, 0,
       11, 13, 10},
      {"route 20 flag", 12345, 6789, -1, 20, true, true, false, false, false, false, 0, "123451111", true, 0, 0, 0, 11,
       13, 3},
      {"route 20", 12345, 6789, -1, 20, true, false, false, false, false, false, 0, "12345", false, 0, 0, 0, 11, 13,
       6},
      {"grade 23 wide span", 12345, 6789, -1, 17, true, false, false, false, false, false, 0, "12345", false, 23, 9,
       9, 11, 13, 6},
      {"grade 15 two thirds", 12345, 6789, -1, 49, true, false, false, false, false, false, 0, "12345", false, 15, 6,
       9, 11, 13, 3},
      {"grade 1 third", 12345, 6789, -1, 58, true, false, false, false, false, false, 0, "12345", false, 1, 3, 9, 11,
       13, -1},
      {"negative span", 12345, 6789, -1, 17, true, false, false, false, false, false, 0, "12345", false, 14, -7, 9,
       11, 13, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    result.assignedCodes = ZipCodeTriple(c.zip, c.zip4, c.point, 32);
    result.recordTypeCode = c.type;
    // The result gets up to nine characters, ZIP and add-on together, while the parse below gets
    // just the five of the ZIP.
    SetFixedText(result.inputZip, c.read);
    vqm::ParseValues parse;
    parse.hasInputZip = c.hasZip;
    parse.hasInputZip4 = c.hasZip4;
    parse.zipFlagA = c.flagA;
    parse.zipFlagC = c.flagC;
    parse.zipFlagD = c.flagD;
    parse.lineFlag = c.lineFlag;
    parse.zipState = c.zipState;
    // Taking from position 0 is valid for an empty string too, which the cases without an input
    // ZIP need.
    SetFixedText(parse.inputZipText, c.read.substr(0, 5));
    vqm::EngineValues engine{c.routeFlag, c.grade, c.spanA, c.spanB};
    // Starts at a value other than 0, so the 0 expected afterwards proves that the rating resets
    // it.
    result.reservedLevel = 9;
    result.RateZipAgainstInput(parse, engine);
    EXPECT_EQ(result.zipMatchLevel, c.zipLevel);
    EXPECT_EQ(result.zip5Level, c.zip5);
    EXPECT_EQ(result.zip4Level, c.zip4Level);
    EXPECT_EQ(result.reservedLevel, 0);
  }
}

// One override record as the table file holds it.
void AppendOverride(std::vector<std::uint8_t>& table, std::uint32_t zip, std::int16_t low, std::int16_t high,
                    char letter) {
  // Low byte first: ZIP 10001 is 0x2711 and is stored as 11 27 00 00.
  for (int k = 0; k < 4; ++k) table.push_back(static_cast<std::uint8_t>(zip >> (8 * k)));
  for (std::int16_t v : {low, high}) {
    table.push_back(static_cast<std::uint8_t>(v & 0xFF));
    table.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  // The letter and a zero byte complete a record of ten bytes: four for the ZIP and two for each
  // end of the range.
  table.push_back(static_cast<std::uint8_t>(letter));
  table.push_back(0);
}

// Records stand in ascending order of ZIP and, within a ZIP, of their low end. Both ends belong to
// the range, as add-on 1 in the range 1 to 1 shows. Where ranges overlap the earlier record wins:
// 260 lies in 200 to 299 and in 250 to 400 and gets F, while 350 lies only in the second and gets
// G. Anything uncovered gives a space.
TEST(LookupResultRatingsTest, TheOverrideTableGivesTheLetterOfTheCoveringRecord) {
  std::vector<std::uint8_t> table;
  AppendOverride(table, 10001, 0, 9999, 'S');
  AppendOverride(table, 20002, 100, 199, 'H');
  AppendOverride(table, 20002, 200, 299, 'F');
  AppendOverride(table, 20002, 250, 400, 'G');
  AppendOverride(table, 30003, 1, 1, 'P');
  const struct {
    std::int32_t zip, zip4;
    char letter;
  } cases[] = {{10001, 5, 'S'},  {20002, 150, 'H'}, {20002, 260, 'F'}, {20002, 350, 'G'}, {20002, 99, ' '},
               {20002, 401, ' '}, {30003, 1, 'P'},   {30003, 2, ' '},   {99999, 1, ' '},   {5, 1, ' '}};
  for (const auto& c : cases) {
    LookupResult result{LookupOptions{}};
    result.assignedCodes = ZipCodeTriple(c.zip, c.zip4, -1, 32);
    EXPECT_EQ(result.LookupRecordTypeLetter(table.data(), table.size()), c.letter) << c.zip << "-" << c.zip4;
    // A size that is no whole record leaves the part record out.
    EXPECT_EQ(result.LookupRecordTypeLetter(table.data(), 9), ' ');
  }
  LookupResult result{LookupOptions{}};
  result.assignedCodes = ZipCodeTriple(10001, 5, -1, 32);
  // A null table must answer a space even when the size claims room for five records.
  EXPECT_EQ(result.LookupRecordTypeLetter(nullptr, 50), ' ');
  std::vector<std::uint8_t> one;
  // A table of one record is the smallest that can match, so the first record is also the last.
  AppendOverride(one, 10001, 1, 9, 'R');
  EXPECT_EQ(result.LookupRecordTypeLetter(one.data(), one.size()), 'R');
}

// Each element is a length byte followed by that many codes, and a zero ends the name. Name 0
// starts at 1, after the marker; its element fills 1 to 3 and its zero is at 4, so name 1 starts
// at 5. Its two elements run to 9 and its zero is at 10. The marker at 11 ends the list, so name 2
// does not exist.
TEST(LookupResultRatingsTest, NameOffsetsWalkTheNamesOfAList) {
  // Marker, "AB" (one element), "C" "DE" (two elements), end marker.
  const std::vector<std::uint8_t> list{0xC0, 2, 1, 2, 0, 1, 3, 2, 4, 5, 0, 0x80};
  const struct {
    std::int32_t n, offset;
  } cases[] = {{0, 1}, {1, 5}, {2, -1}, {3, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(GetNameOffset(list, c.n), c.offset) << c.n;
  // The end marker after the last name starts no name, nor does the one
  // closing a list without names.
  const std::vector<std::uint8_t> empty{0xC0, 0xC0};
  EXPECT_EQ(GetNameOffset(empty, 0), -1);
  const std::vector<std::uint8_t> noMarker{2, 1, 2, 0};
  // The bytes are a valid name but no marker opens the list, so even name 0 is refused.
  EXPECT_EQ(GetNameOffset(noMarker, 0), -1);
  // A list cut short, or an element running past its end, has no such name.
  const std::vector<std::uint8_t> cut{0x80, 40, 1, 2};
  EXPECT_EQ(GetNameOffset(cut, 1), -1);
  // Six bytes end on the length byte of name 1, whose single code would already lie outside the
  // span.
  EXPECT_EQ(GetNameOffset(std::span<const std::uint8_t>(list.data(), 6), 2), -1);
  EXPECT_EQ(GetNameOffset({}, 0), -1);
}

TEST(LookupResultRatingsTest, FixedFieldsAreCopiedWithTheirZeroBytes) {
  // The zero in third place would end an ordinary C string after "AB". It is followed by a letter
  // because an octal digit there would be read as part of the escape.
  const char field[] = "AB\0D567890123456789012345678901234567890123456789012345";
  EXPECT_EQ(StringFromChars4(field), std::string("AB\0D", 4));
  EXPECT_EQ(StringFromChars8(field).size(), 8U);
  // The expected text is built with an explicit count, since building it from the pointer alone
  // would stop at the embedded zero.
  EXPECT_EQ(StringFromChars10(field), std::string(field, 10));
  EXPECT_EQ(StringFromChars28(field), std::string(field, 28));
  EXPECT_EQ(StringFromChars50(field), std::string(field, 50));
}

}  // namespace

namespace {

TEST(LookupResultHighriseTest, AHighriseAddOnOfTheReadZipIsListed) {
  // The list and the format version are globals shared with other tests, so both are saved here
  // and put back at the end.
  const auto savedList = HighriseZip4List;
  const auto savedFormat = directoryData.formatVersion;
  // One entry for ZIP 15201 with add-ons 10 to 20. Each failing case spoils a single condition:
  // format 3 and 63 pass but 2 and 64 do not, and add-on 20 passes but 21 does not.
  HighriseZip4List = {{15201, 10, 20}};
  const struct {
    std::string name;
    std::int8_t format;
    std::string read;
    std::int32_t type, zip4;
    char letter;
    bool listed;
  } cases[] = {
      {"listed", 3, "15201", 32, 15, 'H', true},       {"format 63", 63, "152019999", 32, 20, 'H', true},
      {"format 2", 2, "15201", 32, 15, 'H', false},    {"format 64", 64, "15201", 32, 15, 'H', false},
      {"short zip", 3, "1520", 32, 15, 'H', false},    {"type 33", 3, "15201", 33, 15, 'H', false},
      {"letter S", 3, "15201", 32, 15, 'S', false},    {"add-on outside", 3, "15201", 32, 21, 'H', false},
      {"other zip", 3, "15202", 32, 15, 'H', false},   {"unreadable", 3, "1520?", 32, 15, 'H', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    directoryData.formatVersion = c.format;
    LookupResult result{LookupOptions{}};
    SetFixedText(result.inputZip, c.read);
    result.recordTypeCode = c.type;
    result.recordTypeLetter = c.letter;
    // The assigned ZIP is deliberately not the listed one: the ZIP compared is the one read into
    // inputZip, while the add-on comes from the assigned codes. That is why "152019999" with
    // assigned add-on 20 is listed.
    result.assignedCodes = ZipCodeTriple(99999, c.zip4, -1, 32);
    EXPECT_EQ(result.IsHighriseZip4Listed(), c.listed);
  }
  // A failed EXPECT does not leave the test, so the globals are restored after a mismatch as well.
  HighriseZip4List = savedList;
  directoryData.formatVersion = savedFormat;
}

}  // namespace
