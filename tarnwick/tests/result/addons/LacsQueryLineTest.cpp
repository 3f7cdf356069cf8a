// The delivery line a LACSLink query sends: street, box and route forms,
// the private mailbox after " # ", the box prefix dropped from a PO Box's
// secondary, the mailbox kinds, and a result without a ZIP Code that
// leaves the caller's buffer alone.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "database/access/coded_words.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "matched_street_fixture.h"
#include "result/addons/result_addons_stage.h"
#include "result/standardization/standardization_builder.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// Checks the text that goes into a LACSLink query, first the delivery line alone and then the
// whole set of query texts. Most tests change fields of the matched result the base fixture holds,
// call Line, and compare the returned string with a literal. Line makes a new builder on each
// call, so it works on the fields as they stand at that moment. The later tests call
// BuildLacsQueryFromResult on the engine, which also reads the input lines, the line class and
// number in Bfbuf and the ZIP Code in Afbuf. A result ZIP Code of 0 switches both paths away from
// the standardized line.
class LacsQueryLineTest : public MatchedStreetFixture {
 protected:
  std::string Line(std::uint8_t dropLeadingPair = 0) {
    // The zeroed array makes an untouched buffer read back as an empty string, so Line cannot tell
    // "nothing written" from "empty line written". The test on the missing ZIP Code therefore
    // calls the builder itself with a filled buffer.
    std::array<char, 128> out{};
    StandardizationBuilder builder = StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
    builder.BuildLacsLinkQueryLine(out.data(), dropLeadingPair);
    return std::string(FixedText(out));
  }
};

// Record type 17 is the street form. Each row starts from a blank result, gets the MAIN ST match
// again and then only its own fields, so a designator, mailbox or footnote flag of one row cannot
// reach the next.
TEST_F(LacsQueryLineTest, TheStreetFormWritesTheMailboxAfterANumberSign) {
  struct Row {
    const char* name;
    const char* primary;
    const char* designator;  // unit designator's text, "#" for code 200
    const char* secondary;
    const char* pmb;
    const char* footnote;
    const char* line;
  };
  const Row rows[] = {
      {"plain street", "100", "", "", "", "", "100 MAIN ST"},
      {"only a hyphen is 0", "-", "", "", "", "", "0 MAIN ST"},
      {"a leading hyphen stays", "-5", "", "", "", "", "-5 MAIN ST"},
      {"apartment", "100", "APT", "5", "", "", "100 MAIN ST APT 5"},
      {"number sign", "100", "#", "5", "", "", "100 MAIN ST # 5"},
      {"mailbox after #", "100", "#", "5", "7", "", "100 MAIN ST # 5 # 7"},
      {"mailbox after # with footnote RR", "100", "#", "5", "7", "RR", "100 MAIN ST # 5 # 7"},
      {"secondary PMB is dropped", "100", "", "PMB", "", "", "100 MAIN ST"},
      {"a word the line drops", "100", "", "STATION", "", "", "100 MAIN ST"},
      {"a street match's number text is no box number", "", "", "", "", "", "MAIN ST"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vqm::LookupData fresh;
    // The result is assigned in place rather than replaced by another object, so references to it
    // stay valid from row to row.
    data_.result = fresh.result;
    SetMainStreetMatch(r);
    r.recordTypeCode = 17;
    SetFixedText(r.primaryNumber, row.primary);
    // Every row carries the number text 44, and no expected line shows it: only the box and route
    // forms read it as a box number. The last row has no primary number and still gives "MAIN ST",
    // not "44 MAIN ST".
    SetFixedText(r.numberText, "44");
    // The number sign is set as code 200 directly, while the other designators go through the word
    // lookup. With 200 and secondary 5 the line ends in "# 5", and a mailbox 7 adds a second sign:
    // "# 5 # 7".
    f.unitDesignatorCode = std::string(row.designator) == "#" ? 200 : GetUnitDesignatorCode(row.designator);
    SetFixedText(f.secondaryNumber, row.secondary);
    SetFixedText(r.pmbNumber, row.pmb);
    if (*row.footnote != '\0') r.SetDpvFootnoteFlag(row.footnote);
    EXPECT_EQ(Line(), row.line);
    // The text goes to the caller's buffer alone; the result's own delivery line must still be
    // empty after the call.
    EXPECT_EQ(FixedText(r.deliveryLine), "");
  }
}

// For these record types the number text is the box number: type 48 writes it straight after "PO
// BOX", type 20 puts the word BOX before it. With the drop byte at 1, "BX12" becomes "12"; "BX"
// becomes empty, and the line is then "PO BOX" without a trailing space. An empty number on a
// route likewise leaves out the word BOX.
TEST_F(LacsQueryLineTest, BoxAndRouteFormsAndTheBoxPrefix) {
  struct Row {
    const char* name;
    std::int32_t type;
    const char* routeText;
    const char* secondary;
    std::uint8_t drop;
    const char* line;
  };
  const Row rows[] = {
      {"PO Box", 48, "PO BOX", "12", 0, "PO BOX 12"},
      {"box prefix dropped", 48, "PO BOX", "BX12", 1, "PO BOX 12"},
      {"box prefix kept without the byte", 48, "PO BOX", "BX12", 0, "PO BOX BX12"},
      {"a prefix alone leaves the designator", 48, "PO BOX", "BX", 1, "PO BOX"},
      {"rural route", 20, "RR 2", "5", 0, "RR 2 BOX 5"},
      {"highway contract without box", 36, "HC 7", "", 0, "HC 7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // No fresh result is needed here, because each row overwrites all three fields that differ
    // between the rows.
    r.recordTypeCode = row.type;
    SetFixedText(r.streetName, row.routeText);
    SetFixedText(r.numberText, row.secondary);
    EXPECT_EQ(Line(row.drop), row.line);
  }
}

// The kind decides where mailbox 7 lands. Kind 1 writes "PMB 7" to the third line, kind 2 joins
// the query line only when the drop byte is set, kind 3 only when the mailbox stood on the
// street's line, and kind 4 goes before the unit, giving "# 7 # 5".
TEST_F(LacsQueryLineTest, MailboxKindsGoWhereTheQueryLineWantsThem) {
  struct Row {
    const char* name;
    std::int32_t kind;
    std::uint8_t drop;
    const char* secondary;
    std::int32_t pmbLine;
    const char* line;
    const char* thirdLine;
  };
  const Row rows[] = {
      {"kind 1 to the third line", 1, 0, "5", 1, "100 MAIN ST # 5", "PMB 7"},
      {"kind 2 only with the box prefix", 2, 0, "5", 1, "100 MAIN ST # 5", ""},
      {"kind 2 with the box prefix", 2, 1, "BX5", 1, "100 MAIN ST # 5 PMB 7", ""},
      {"kind 3 on the street line", 3, 0, "5", 1, "100 MAIN ST # 5 # 7", ""},
      {"kind 3 on another line", 3, 0, "5", 2, "100 MAIN ST # 5", ""},
      {"kind 4 before the unit", 4, 0, "5", 1, "100 MAIN ST # 7 # 5", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Kind 1 writes into the result's third line, so a new result per row makes the empty third
    // line expected of the later rows meaningful.
    vqm::LookupData fresh;
    data_.result = fresh.result;
    SetMainStreetMatch(r);
    r.recordTypeCode = 17;
    f.unitDesignatorCode = 200;
    SetFixedText(f.secondaryNumber, row.secondary);
    r.pmbKind = row.kind;
    r.SetPmbNumber("7");
    f.streetLineIndex = 1;
    f.secondaryLineIndex = 1;
    f.pmbLineIndex = row.pmbLine;
    EXPECT_EQ(Line(row.drop), row.line);
    EXPECT_EQ(FixedText(f.thirdLine), row.thirdLine);
  }
}

TEST_F(LacsQueryLineTest, WithoutAZipCodeTheBufferKeepsItsText) {
  r.assignedCodes.zip = 0;
  std::array<char, 128> out{};
  std::strcpy(out.data(), "EARLIER TEXT");
  StandardizationBuilder builder = StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
  builder.BuildLacsLinkQueryLine(out.data(), 0);
  EXPECT_STREQ(out.data(), "EARLIER TEXT");
  // The same builder is used again, so the ZIP Code is looked at when the line is built and not
  // when the builder is made. The new text has 11 characters against 12 before, so the comparison
  // also proves that the terminator is written: without it the old final T would remain.
  r.assignedCodes.zip = 15201;
  builder.BuildLacsLinkQueryLine(out.data(), 0);
  EXPECT_STREQ(out.data(), "100 MAIN ST");
}

// The eleven-digit secondary loses its last digit. Of the mailbox seven digits remain, which with
// the " # " before them make ten characters.
TEST_F(LacsQueryLineTest, TheSecondaryAndTheMailboxTakeAtMostTenCharacters) {
  f.unitDesignatorCode = GetUnitDesignatorCode("APT");
  SetFixedText(f.secondaryNumber, "12345678901");
  SetFixedText(r.pmbNumber, "9876543210");
  EXPECT_EQ(Line(), "100 MAIN ST APT 1234567890 # 9876543");
}

TEST_F(LacsQueryLineTest, TheQueryTextsComeFromTheResultTheInputLineAndTheZipCodes) {
  struct Row {
    const char* name;
    std::int32_t zip;
    std::int32_t lineClass;
    std::int32_t lineNumber;
    const char* inputZip;
    std::int32_t fiveDigitZip;
    bool poBoxZipDifference;
    const char* line;
    const char* zipText;
  };
  const Row rows[] = {
      {"the standardized line", 15201, 0, 0, "", 0, false, "100 MAIN ST", "15201"},
      {"without ZIP Code the matched line", 0, 0, 0, "", 0, false, "RR 9 BOX 1", "00000"},
      {"class 7 takes line 1", 0, 7, 0, "", 0, false, "PITTSBURGH PA", "00000"},
      {"class 15 takes line 1", 0, 15, 0, "", 0, false, "PITTSBURGH PA", "00000"},
      {"a line number past the lines", 0, 0, 5, "", 0, false, "", "00000"},
      {"a line number past 12", 0, 0, 13, "", 0, false, "", "00000"},
      {"no line number", 0, 0, -1, "", 0, false, "", "00000"},
      {"the last line's ZIP Code", 0, 0, 0, "15213", 0, false, "RR 9 BOX 1", "15213"},
      {"the input ZIP Code of a PO Box", 15299, 0, 0, "", 15201, true, "100 MAIN ST", "15201"},
      {"the matched ZIP Code otherwise", 15299, 0, 0, "", 15201, false, "100 MAIN ST", "15299"},
  };
  for (const char* text : {"RR 9 BOX 1", "PITTSBURGH PA"}) {
    std::string line = text;
    ASSERT_GT(data_.lines.AddLine(line.data(), static_cast<int>(line.size())), 0);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    r.assignedCodes.zip = row.zip;
    engine_.Bfbuf().best[0] = row.lineClass;
    engine_.Bfbuf().best[2] = row.lineNumber;
    // An empty text is written as well, which clears the 15213 of an earlier row before the ZIP
    // Code text is checked. That text is the input ZIP Code only while the result's own is 0.
    SetFixedText(r.inputZip, row.inputZip);
    // The 15201 here replaces the matched 15299 only when the PO Box flag is passed as true; the
    // last two rows differ in nothing else.
    engine_.Afbuf().fiveDigitZip = row.fiveDigitZip;
    std::string line, street, primary, secondary, unit, zip;
    EXPECT_EQ(engine_.Addons().BuildLacsQueryFromResult(data_, line, street, primary, secondary, unit, zip,
                                                        row.poBoxZipDifference),
              1);
    EXPECT_EQ(line, row.line);
    EXPECT_EQ(zip, row.zipText);
    EXPECT_EQ(street, "MAIN");
    EXPECT_EQ(primary, "100");
  }
}

// With the primary number empty, the query takes 77 from the nine-digit match, and the secondary
// 5B comes from there too. The unit text is cut to four characters, so "APTXY" arrives as "APTX".
TEST_F(LacsQueryLineTest, TheQueryTakesTheMatchedNumbersAndFourCharactersOfTheUnit) {
  SetFixedText(r.primaryNumber, "");
  SetFixedText(r.nineDigit.matchedPrimaryNumber, "77");
  SetFixedText(r.nineDigit.matchedSecondaryNumber, "5B");
  r.SetUnitDesignator("APTXY");
  std::string line, street, primary, secondary, unit, zip;
  engine_.Addons().BuildLacsQueryFromResult(data_, line, street, primary, secondary, unit, zip, false);
  EXPECT_EQ(primary, "77");
  EXPECT_EQ(secondary, "5B");
  EXPECT_EQ(unit, "APTX");
}

}  // namespace
}  // namespace tarnwicktest
