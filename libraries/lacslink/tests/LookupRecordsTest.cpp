/*
 * Tests the layers under the address lookup: splitting a conversion value, decoding base-40 text
 * and address records, and searching the record tables. Most tests build a container with chosen
 * records, open it through OpenedEngine and ask one table directly, so a wrong offset or
 * comparison shows up without the whole conversion around it. Record tables are searched by
 * bisection, so their records must be in key order. Decoded text keeps the padding blanks of its
 * field, and the expected strings include them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LacsLinkTestData.h"
#include "lacslink/ContainerTables.h"
#include "lacslink/LookupRecords.h"
#include "testing/bytes.h"

namespace {

using LACSLink::CLACSLinkAddressRecord;
using LACSLink::CLACSLinkLookupResult;
using lacslinktest::OpenedEngine;
namespace W = testkit::lacslink;

TEST(LookupResultTest, TheValueSplitsIntoZipPlusFourAndDigits) {
  struct Case {
    std::uint64_t value;
    const char* zip4Text;
    std::int32_t zip5;
    std::int32_t plus4;
    std::uint32_t digits;
  };
  // The last two digits are the delivery digits, the four before them the add-on, the rest the ZIP
  // Code. 612000045 gives digits 45 and leaves 6120000, that is ZIP Code 612 and add-on 0. The
  // nine-character text gets its leading zeros back: 006120000.
  const Case cases[] = {
      {12345678901ULL, "123456789", 12345, 6789, 1},
      {1234567800ULL, "012345678", 1234, 5678, 0},
      {612000045ULL, "006120000", 612, 0, 45},
  };
  for (const Case& c : cases) {
    CLACSLinkLookupResult r;
    // std::to_string writes no leading zeros, so the last two values arrive with fewer than eleven
    // digits and must be split from the right.
    r.SetValueFromText(std::to_string(c.value));
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.zip4Text, c.zip4Text);
    EXPECT_EQ(r.zip5, c.zip5);
    EXPECT_EQ(r.plus4, c.plus4);
    EXPECT_EQ(r.deliveryDigits, c.digits);
  }
  // Leading blanks are skipped and reading stops at the first character that is no digit. Text
  // without a number at its start gives 0, and so does a number too large for 64 bits; it is not
  // cut to the largest value.
  EXPECT_EQ(LACSLink::ParseUInt64OrZero(" 42x"), 42u);
  EXPECT_EQ(LACSLink::ParseUInt64OrZero("x42"), 0u);
  EXPECT_EQ(LACSLink::ParseUInt64OrZero("99999999999999999999"), 0u);
}

// Three characters share two bytes and a single character left over takes one byte. MAIN therefore
// needs 2 + 1 = 3 bytes, and a 28-character street name 9 * 2 + 1 = 19.
TEST(LookupResultTest, BaseFortyTextDecodesPairsThenSingleBytes) {
  std::string text;
  // The value 0 stands for three blanks, so a field of zero bytes decodes to blanks and not to an
  // empty string.
  const std::uint8_t blanks[] = {0, 0};
  ASSERT_TRUE(LACSLink::DecodeBase40Text(blanks, 3, text));
  EXPECT_EQ(text, "   ");
  const std::vector<std::uint8_t> main = W::Base40Bytes("MAIN", 4);
  ASSERT_EQ(main.size(), 3u);
  ASSERT_TRUE(LACSLink::DecodeBase40Text(main.data(), 4, text));
  EXPECT_EQ(text, "MAIN");
  const std::vector<std::uint8_t> street = W::Base40Bytes("ST. JOHN-1/2", 28);
  ASSERT_EQ(street.size(), 19u);
  ASSERT_TRUE(LACSLink::DecodeBase40Text(street.data(), 28, text));
  // The text has 12 characters and the field 28, so 16 blanks follow. Code that compares decoded
  // names must allow for them.
  EXPECT_EQ(text, "ST. JOHN-1/2                ");
  // The largest pair that can be decoded is 63999, as 40 * 40 * 40 is 64000. This is the first
  // value beyond it.
  const std::uint8_t pastPair[] = {0xFA, 0x00};  // 64000
  EXPECT_FALSE(LACSLink::DecodeBase40Text(pastPair, 3, text));
  // The pair is good and decodes to blanks; the fourth character is what fails, since a single
  // byte may only hold 0 to 39.
  const std::uint8_t pastByte[] = {0, 0, 40};
  EXPECT_FALSE(LACSLink::DecodeBase40Text(pastByte, 4, text));
}

// Sets every part the decoder reads to a recognizable value, so that fields swapped or read from
// the wrong table show up in the comparison.
W::AddressRecord FullRecord() {
  W::AddressRecord a;
  a.zip4 = 123456789;
  a.recordType = 'H';
  a.preDirectional = "NW";
  a.postDirectional = "E";
  a.primaryLow = "100";
  a.primaryHigh = "100";
  a.primaryOddEven = 'E';
  a.secondaryLow = "1A";
  a.secondaryHigh = "9Z";
  a.secondaryOddEven = 'O';
  a.designator = "APT";
  a.streetName = "MARTIN LUTHER KING JR";
  a.suffix = "BLVD";
  a.lastLineKey = "C00001";
  a.dpvQualifier = "Y";
  a.lowSideNumber = 3;
  a.highSideNumber = 4;
  return a;
}

TEST(LookupResultTest, ReverseNineRecordsDecodeIntoTheirFields) {
  W::LacsLinkData d;
  W::AddressRecord sOnly;
  sOnly.zip4 = 123456789;
  sOnly.primaryOddEven = ' ';
  d.addresses = {FullRecord(), sOnly};
  // The records next to the shared ZIP+4 on both sides check that FindRecords stops at the edges
  // of a group. They are added last, although one of them has the lowest key.
  W::AddressRecord before = FullRecord();
  before.zip4 = 123456788;
  W::AddressRecord after = FullRecord();
  after.zip4 = 123456790;
  after.recordType = ' ';
  d.addresses.push_back(before);
  d.addresses.push_back(after);
  OpenedEngine opened(W::WriteLacsLinkCas(d));
  ASSERT_FALSE(opened.initError.IsError());
  LACSLink::CReverse9Table* table = opened.engine->GetReverse9Table();
  ASSERT_NE(table, nullptr);

  const auto entries = table->FindRecords(123456789);
  // Two records share this ZIP+4, and both must come back, in the order in which they were added.
  ASSERT_EQ(entries.size(), 2u);
  CLACSLinkAddressRecord r;
  LACSLink::DecodeAddressRecord(entries[0], *opened.engine, r);
  EXPECT_EQ(r.recordTypeLetter, 'H');
  // The letter is mapped to a number: H gives 2 and S gives 5, while a blank gives 6, as the last
  // record shows.
  EXPECT_EQ(r.recordType, 2);
  EXPECT_EQ(r.preDirectional, "NW");
  EXPECT_EQ(r.postDirectional, "E ");
  EXPECT_EQ(r.primaryLow, "100       ");
  EXPECT_EQ(r.primaryHigh, "100       ");
  EXPECT_EQ(r.primaryOddEven, 'E');
  EXPECT_EQ(r.secondaryLow, "1A      ");
  EXPECT_EQ(r.secondaryHigh, "9Z      ");
  EXPECT_EQ(r.secondaryOddEven, 'O');
  EXPECT_EQ(r.secondaryDesignator, "APT ");
  EXPECT_EQ(r.streetName, "MARTIN LUTHER KING JR       ");
  EXPECT_EQ(r.suffix, "BLVD");
  EXPECT_EQ(r.lastLineKey, "C00001");
  EXPECT_EQ(r.dpvQualifier, "Y   ");
  EXPECT_EQ(r.lowSideNumber, 3);
  EXPECT_EQ(r.highSideNumber, 4);

  // A low side of 6 and nothing else: only the record type.
  LACSLink::DecodeAddressRecord(entries[1], *opened.engine, r);
  EXPECT_EQ(entries[1].lowSide, 6u);
  EXPECT_EQ(r.recordTypeLetter, 'S');
  EXPECT_EQ(r.recordType, 5);
  EXPECT_TRUE(r.primaryLow.empty());
  EXPECT_TRUE(r.streetName.empty());
  EXPECT_EQ(r.primaryOddEven, ' ');

  EXPECT_EQ(table->FindRecords(123456788).size(), 1u);  // the first record
  ASSERT_EQ(table->FindRecords(123456790).size(), 1u);  // the last record
  LACSLink::DecodeAddressRecord(table->FindRecords(123456790)[0], *opened.engine, r);
  EXPECT_EQ(r.recordType, 6);
  // One below the lowest and one above the highest key: the search must end with no records at
  // both ends of the table.
  EXPECT_TRUE(table->FindRecords(123456787).empty());
  EXPECT_TRUE(table->FindRecords(123456791).empty());
}

// A record counts as the default when its letter is H, its designator is blank or empty and both
// ends of the unit range are zero. Empty ends count as zero too; a range of 0 to 1 or a designator
// such as APT rules it out.
TEST(LookupResultTest, AHighRiseDefaultIsAnHRecordWithoutDesignatorOnUnitZero) {
  struct Case {
    char letter;
    const char* designator;
    const char* low;
    const char* high;
    bool expected;
  };
  const Case cases[] = {
      {'H', "    ", "0", "0", true}, {'H', "    ", "0", "1", false}, {'H', "APT ", "0", "0", false},
      {'S', "", "0", "0", false},    {'H', "", "", "", true},
  };
  for (const Case& c : cases) {
    CLACSLinkAddressRecord r;
    r.recordTypeLetter = c.letter;
    r.secondaryDesignator = c.designator;
    r.secondaryLow = c.low;
    r.secondaryHigh = c.high;
    EXPECT_EQ(r.IsHighriseDefault(), c.expected) << c.letter << "[" << c.designator << "]" << c.low << c.high;
  }
}

// Record tables searched by bisection over tables of 1, 2 and many
// records: every record is found, keys around them are not.
TEST(RecordTableTest, BisectionFindsEveryRecordAndNothingElse) {
  // The small counts exercise the ends of the bisection, where the halves shrink to one record or
  // none. Keys lie 10 apart and each record holds its position plus one, so with 50 records the
  // key 100000490 must give 50.
  for (int count : {1, 2, 3, 50}) {
    W::LacsLinkData d;
    for (int i = 0; i < count; ++i)
      d.lcd.push_back({static_cast<std::uint32_t>(100000000 + 10 * i), static_cast<std::uint16_t>(i + 1)});
    OpenedEngine opened(W::WriteLacsLinkCas(d));
    auto* lcd = dynamic_cast<LACSLink::CLCDTable*>(opened.engine->GetTable(6));
    ASSERT_NE(lcd, nullptr);
    EXPECT_EQ(lcd->GetRecordCount(), static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
      std::string out;
      EXPECT_TRUE(lcd->FindByNumber(100000000 + 10 * i, out)) << count << " " << i;
      EXPECT_EQ(out, std::to_string(i + 1));
      // A key 5 higher falls between two records or, for the last one, behind the table. Neither
      // may yield the nearest record.
      EXPECT_FALSE(lcd->FindByNumber(100000000 + 10 * i + 5, out)) << count << " " << i;
    }
    std::string out;
    EXPECT_FALSE(lcd->FindByNumber(99999999, out));
  }
}

TEST(RecordTableTest, TextAndNumericKeysCompareAsTheirTablesSay) {
  W::CasContainer c;
  W::LacsLinkData d;
  d.lastLines = {{"C00001", "NY", "SPRINGFLD", "SPRINGFIELD"}, {"c00001", "VT", "LOWER", "LOWERCASE"}};
  d.streets = {{"12345", "N", "MAIN", "ST", ""}, {"12345", "N", "MAIN", "AVE", ""}};
  c.tables = W::BuildLacsLinkTables(d);
  testkit::ByteWriter zips;
  // One record takes 5 + 2 + 28 + 13 = 48 bytes. The two are written with their ZIP Codes
  // ascending, as the bisection needs.
  zips.Text("00501", 5).Text("NY", 2).Text("HOLTSVILLE", 28).Text("HOLTSVL", 13);
  zips.Text("12345", 5).Text("NY", 2).Text("SCHENECTADY", 28).Text("SCHDY", 13);
  c.tables[2].bytes = zips.Take();
  OpenedEngine opened(W::WriteCasContainer(c));
  ASSERT_FALSE(opened.initError.IsError());

  auto* zipTable = dynamic_cast<LACSLink::CZIPToCityStateTable*>(opened.engine->GetTable(2));
  ASSERT_NE(zipTable, nullptr);
  std::string a;
  std::string b;
  // A ZIP Code without its leading zeros must find the same record as its full form.
  ASSERT_TRUE(zipTable->FindByText("501", a));
  ASSERT_TRUE(zipTable->FindByText("00501", b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.substr(5, 2), "NY");
  // The answer is laid out differently from the stored record: the short city name comes first at
  // 7, and the full name follows at 7 + 13 = 20.
  EXPECT_EQ(a.substr(7, 7), "HOLTSVL");
  EXPECT_EQ(a.substr(20, 10), "HOLTSVILLE");
  std::string untouched = "x";
  // This table answers lookups by text only. A lookup that finds nothing leaves the caller's
  // string as it was.
  EXPECT_FALSE(zipTable->FindByNumber(501, untouched));
  EXPECT_EQ(untouched, "x");

  auto* lastLine = dynamic_cast<LACSLink::CCityStateLastLineTable*>(opened.engine->GetTable(0));
  // The two keys differ only in the case of their first letter. The comparison must tell them
  // apart, since each leads to another city.
  ASSERT_TRUE(lastLine->FindByText("c00001", a));
  EXPECT_EQ(a.substr(6, 2), "VT");
  ASSERT_TRUE(lastLine->FindByText("C00001", a));
  EXPECT_EQ(a.substr(21, 11), "SPRINGFIELD");
  EXPECT_FALSE(lastLine->ContainsText("C00002"));

  auto* leftRight = dynamic_cast<LACSLink::CLeftRightTable*>(opened.engine->GetTable(7));
  EXPECT_FALSE(leftRight->FindByText("123456789", untouched));
  EXPECT_FALSE(leftRight->ContainsText("123456789"));
  EXPECT_EQ(untouched, "x");

  LACSLink::CLACSStreetNameLookup* streets = opened.engine->GetStreetNameLookup();
  EXPECT_TRUE(streets->Contains("12345", "N", "MAIN", "ST", ""));
  EXPECT_TRUE(streets->Contains("12345", "N", "MAIN", "AVE", ""));
  // All five parts have to agree, so a post-directional the list does not have, another ZIP Code
  // or an empty one is enough for a miss.
  EXPECT_FALSE(streets->Contains("12345", "N", "MAIN", "ST", "E"));
  EXPECT_FALSE(streets->Contains("12346", "N", "MAIN", "ST", ""));
  EXPECT_FALSE(streets->Contains("", "N", "MAIN", "ST", ""));
}

TEST(RecordTableTest, ATableShorterThanOneRecordHasNone) {
  W::CasContainer c;
  c.tables = W::BuildLacsLinkTables({});
  // One byte short of the 48 of a ZIP Code record. The bytes are all the digit 1, so a search that
  // read the incomplete record would wrongly find 11111.
  c.tables[2].bytes.assign(47, '1');
  OpenedEngine opened(W::WriteCasContainer(c));
  auto* zipTable = dynamic_cast<LACSLink::CZIPToCityStateTable*>(opened.engine->GetTable(2));
  EXPECT_EQ(zipTable->GetRecordCount(), 0u);
  EXPECT_FALSE(zipTable->ContainsText("11111"));
}

// A record table whose file cannot be opened still opens and keeps its
// size; what fails is every read of a record, with the file's error.
TEST(RecordTableTest, ATableOverAFileThatDoesNotOpenFailsOnItsReads) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<LACSLink::CRecordTable>()> make;
    std::uint32_t records;  // in a range of 240 bytes
  };
  // The count is the range divided by the record size, with the remainder dropped: 240 / 48 = 5
  // for ZIP Codes and 240 / 6 = 40 for LCD. It comes from the given length, so no file is needed
  // for it.
  const Row rows[] = {
      {"last lines", [] { return std::make_unique<LACSLink::CCityStateLastLineTable>(); }, 4},
      {"ZIP Codes", [] { return std::make_unique<LACSLink::CZIPToCityStateTable>(); }, 5},
      {"LCD", [] { return std::make_unique<LACSLink::CLCDTable>(); }, 40},
      {"left and right", [] { return std::make_unique<LACSLink::CLeftRightTable>(); }, 21},
      {"urbanizations", [] { return std::make_unique<LACSLink::CUrbanizationTable>(); }, 6},
      {"alternate codes", [] { return std::make_unique<LACSLink::CAlternateElevenTable>(); }, 10},
  };
  const testkit::TempDir dir;
  const std::string missing = dir.Join("LACSLink.cas");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::unique_ptr<LACSLink::CRecordTable> table = row.make();
    // Starts out as an error, so the check below holds only if Open itself resets the result.
    ErrorHandling::CGenericError result =
        ErrorHandling::CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::SystemError);
    table->Open(result, missing, 24, 240);
    EXPECT_FALSE(result.IsError());
    EXPECT_EQ(table->GetRecordCount(), row.records);
    std::vector<char> record(table->RecordSize());
    try {
      table->ReadRecord(0, record.data());
      ADD_FAILURE() << "the read succeeded";
    } catch (const ErrorHandling::CGenericError& error) {
      EXPECT_STREQ(error.what(), "File is not open.");
    }
  }
}

TEST(RecordTableTest, TestBitReadsFromTheMostSignificantBit) {
  W::CasContainer c;
  c.tables = W::BuildLacsLinkTables({});
  c.tables[23].bytes.assign(4, 0);
  // 0x80 has just its highest bit set, which is bit 0 in this numbering, and 0x01 in the next byte
  // just its lowest, which is bit 7. Testing both positions in both bytes tells the two possible
  // bit orders apart.
  c.tables[23].bytes[1] = 0x80;
  c.tables[23].bytes[2] = 0x01;
  OpenedEngine opened(W::WriteCasContainer(c));
  auto* bits = dynamic_cast<LACSLink::CGenericFlatTable*>(opened.engine->GetTable(23));
  ASSERT_NE(bits, nullptr);
  EXPECT_TRUE(bits->TestBit(1, 0));
  EXPECT_FALSE(bits->TestBit(1, 7));
  EXPECT_TRUE(bits->TestBit(2, 7));
  EXPECT_FALSE(bits->TestBit(2, 0));
  EXPECT_FALSE(bits->TestBit(5, 0));
  EXPECT_EQ(bits->GetLastError().type, 3);
  EXPECT_THROW(bits->TestBit(4, 0), ErrorHandling::CGenericError);
}

}  // namespace
