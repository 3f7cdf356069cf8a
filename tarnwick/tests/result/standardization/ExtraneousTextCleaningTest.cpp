// The cleaning of the extraneous text over results set up as a match
// leaves them, and the filter and cut of the stored text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "database/access/coded_words.h"
#include "parsed_input_fixture.h"
#include "result/standardization/extraneous_text_stage.h"
#include "support/fixed_text.h"

namespace {

using tarnwicktest::ParsedInputEngine;

// Checks how leftover address text is cleaned against the components a match already knows, and
// how it is then stored. The tests build an engine from parsed input lines, overwrite its result
// and street workspace with the state a match would leave, and hand over one text at a time. The
// cleaning edits that text in place, while the storing step writes its outcome into a fixed field
// of the result. Both read the prepared state, so the engine has to be filled before either is
// called. One further test asks the suffix table directly and needs only the loaded word tables.
constexpr std::int32_t kCleanStreetRecord = 10;
constexpr std::int32_t kCleanPoBoxRecord = 48;
// The rows and the table test rely on these numbers: code 6 has to answer to BOULEVARD and BLVD,
// code 108 to ST and STREET, and directional code 1 to N.
constexpr std::int32_t kCleanBoulevard = 6;
constexpr std::int32_t kCleanStreet = 108;
constexpr std::int32_t kCleanNorth = 1;

// Rows are filled by position and may stop early, the rest taking the defaults below. A field
// inserted in the middle would silently shift the values of the longer rows.
struct CleaningRow {
  const char* name;
  const char* text;
  const char* expected;
  std::int32_t recordType = kCleanStreetRecord;
  std::int32_t suffixCode = 0;
  std::int32_t directionalCode = 0;
  // With kind 18 the suffix step is skipped, so ST JOHNS keeps its ST; with the default 0 it
  // becomes " JOHNS".
  std::int32_t recordKind = 0;
  std::uint8_t footnoteS = 0;
  // Kept apart from the matched city, which stays PITTSBURGH, so a row can pretend the input named
  // the city differently, as with PGH, or named none.
  const char* parsedCity = "PITTSBURGH";
  const char* parsedState = "PA";
};

// The city, state, ZIP Code and both numbers are the same for each row, so a text such as "123",
// "5" or "15201" is judged against these values.
void SetUpCleaningResult(ParsedInputEngine& e, const CleaningRow& c) {
  LookupResult& r = e.result;
  r.recordTypeCode = c.recordType;
  SetFixedText(r.cityName, "PITTSBURGH");
  SetFixedText(r.parsed.parsedCity, c.parsedCity);
  // This is the state as the input wrote it. The result's own state stays PA, which lets a row
  // pair the abbreviation with a written-out PENNSYLVANIA.
  SetFixedText(r.parsed.parsedName32, c.parsedState);
  SetFixedText(r.stateName, "PA");
  SetFixedText(r.inputZip, "15201");
  SetFixedText(r.nineDigit.matchedPrimaryNumber, "123");
  SetFixedText(r.nineDigit.matchedSecondaryNumber, "5");
  r.footnoteSFlag = c.footnoteS;
  StreetMatchWorkspace::MatchedStreetRecord& record = e.Workspace().matchedStreetRecord;
  e.Workspace().selected.candidateRecordKind = c.recordKind;
  record.suffixCode = c.suffixCode;
  // The flag follows the code, so a row without a suffix code leaves a record that carries no
  // suffix.
  record.suffixFlag = c.suffixCode != 0 ? 1 : 0;
  record.directionalCode = c.directionalCode;
}

TEST(ExtraneousTextCleaningTest, KnownComponentsAreDroppedAndAPartlyKnownTextComesBackWhole) {
  // Removing a suffix or directional leaves its neighbouring blank: "ST JOHNS" gives " JOHNS" and
  // "ACME ST" gives "ACME ". Dropping a city, state or ZIP Code counts only if nothing remains:
  // "PA 15201" becomes empty, but "PA ST JOHNS" returns whole, its ST included.
  const CleaningRow cases[] = {
      {"empty", "", ""},
      {"a box remainder", "- BOX", ""},
      {"the matched primary number", "123", ""},
      {"the matched secondary number under footnote S", "5", "", kCleanStreetRecord, 0, 0, 0, 1},
      {"the secondary number without footnote S", "5", "5"},
      {"the city alone", "PITTSBURGH", ""},
      {"the city with a firm name", "PITTSBURGH ACME CORP", "PITTSBURGH ACME CORP"},
      {"the parsed city alone", "PGH", "", kCleanStreetRecord, 0, 0, 0, 0, "PGH"},
      {"state then ZIP Code", "PA 15201", ""},
      {"a trailing state word", "ACME PA", "ACME PA"},
      {"the state alone", "PA", ""},
      {"part of the ZIP Code", "152", ""},
      {"a misspelt suffix", "BLDV", "", kCleanStreetRecord, kCleanBoulevard},
      {"the suffix's full name", "BOULEVARDS", "", kCleanStreetRecord, kCleanBoulevard},
      {"same first and last letters as the suffix", "BRD", "", kCleanStreetRecord, kCleanBoulevard},
      {"a text starting with the suffix keeps its blank", "ST JOHNS", " JOHNS", kCleanStreetRecord, kCleanStreet},
      {"the suffix glued to more letters", "STREETN/A", "", kCleanStreetRecord, kCleanStreet},
      {"the suffix as a later word", "ACME ST", "ACME ", kCleanStreetRecord, kCleanStreet},
      {"after the state was dropped the whole text comes back", "PA ST JOHNS", "PA ST JOHNS", kCleanStreetRecord, kCleanStreet},
      {"the directional at the start", "N ACME", " ACME", kCleanStreetRecord, 0, kCleanNorth},
      {"the directional as the last word", "ACME N", "ACME ", kCleanStreetRecord, 0, kCleanNorth},
      {"a directional inside a word stays", "ACME NW", "ACME NW", kCleanStreetRecord, 0, kCleanNorth},
      {"no suffix step for a PO Box match", "ST JOHNS", "ST JOHNS", kCleanPoBoxRecord, kCleanStreet},
      {"no suffix step without a match", "ST JOHNS", "ST JOHNS", 0, kCleanStreet},
      {"no suffix step for a record of kind 18", "ST JOHNS", "ST JOHNS", kCleanStreetRecord, kCleanStreet, 0, 18},
      {"a misspelt city alone comes back", "SPRINGFELD", "SPRINGFELD", kCleanStreetRecord, 0, 0, 0, 0, "SPRINGFIELD"},
      {"a city word decided on the first word", "SPRINGFIELO", "", kCleanStreetRecord, 0, 0, 0, 0, "SPRINGFIELD"},
      {"a city word decided on a later word", "SMITH SPRINGFIELO", "SMITH SPRINGFIELO", kCleanStreetRecord, 0, 0, 0, 0,
       "SPRINGFIELD"},
      {"without a parsed city nothing is compared", "SPRINGFELD", "SPRINGFELD", kCleanStreetRecord, 0, 0, 0, 0, ""},
      {"city, state and ZIP Code", "PITTSBURGH PA 15201", ""},
      {"the city between the state and the ZIP Code closes its gap", "PA PITTSBURGH 15201", "", kCleanPoBoxRecord},
      {"a stray first letter of the state after the city", "PITTSBURGH P", ""},
      {"a stray first digit of the ZIP Code after the city", "PITTSBURGH 1", ""},
      {"the ZIP Code alone", "15201", ""},
      {"a firm before the ZIP Code comes back whole", "ACME 15201", "ACME 15201"},
      {"a firm before state and ZIP Code comes back whole", "ACME PA 15201", "ACME PA 15201"},
      {"a word beginning with the state", "PAXTON", "PAXTON"},
      {"one digit of the ZIP Code alone is kept", "2", "2"},
      {"the abbreviation after the city when the state was written out", "PITTSBURGH PA", "", kCleanStreetRecord, 0, 0,
       0, 0, "PITTSBURGH", "PENNSYLVANIA"},
      {"the abbreviation alone when the state was written out", "PA", "PA", kCleanStreetRecord, 0, 0, 0, 0,
       "PITTSBURGH", "PENNSYLVANIA"},
      {"the suffix inside a later word stays", "ACME STORE", "ACME STORE", kCleanStreetRecord, kCleanStreet},
      {"the directional at the start of a word", "NACME", "ACME", kCleanStreetRecord, 0, kCleanNorth},
      {"a city word decided on the first word marks the text changed", "SPRINGFIELO ACME", "SPRINGFIELO ACME",
       kCleanStreetRecord, 0, 0, 0, 0, "SPRINGFIELD"},
      {"a misspelt city before a firm comes back whole", "SPRINGFELD ACME", "SPRINGFELD ACME", kCleanStreetRecord, 0, 0,
       0, 0, "SPRINGFIELD"},
  };
  for (const CleaningRow& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row keeps the state set up for one case out of the next.
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST"});
    SetUpCleaningResult(e, c);
    // The cleaning changes its argument, so it works on a copy and the row stays intact.
    std::string text = c.text;
    e.engine->ExtraneousText().CleanExtraneousText(text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(ExtraneousTextCleaningTest, EmptyCityAndStateTextsRepeatNothing) {
  ParsedInputEngine e({"123 MAIN ST"});
  e.result.recordTypeCode = kCleanStreetRecord;
  // The values go in by position and therefore depend on the member order of the record.
  e.Workspace().matchedStreetRecord = {kCleanStreet, 0, 1};
  // Nothing is known of the last line: the suffix step alone decides, and
  // the text is not brought back as if a city had been dropped.
  std::string text = "ST JOHNS";
  e.engine->ExtraneousText().CleanExtraneousText(text);
  // Two letters are cut from the front and the blank after them stays.
  EXPECT_EQ(text, " JOHNS");
}

TEST(ExtraneousTextCleaningTest, SuffixNamesAreReadFromTheSuffixTable) {
  // Held to the end of the test so that the suffix rows are loaded while the checks read them.
  const tarnwicktest::LoadedWordTables tables;
  EXPECT_TRUE(StartsWithSuffixName("BOULEVARD X", kCleanBoulevard));
  EXPECT_TRUE(StartsWithSuffixName("BLVD", kCleanBoulevard));
  // The text has to begin with a whole name, so BLV, one letter short of BLVD, does not count.
  EXPECT_FALSE(StartsWithSuffixName("BLV", kCleanBoulevard));
  EXPECT_FALSE(StartsWithSuffixName("ANYTHING", 9999));
  // A suffix whose row gives neither a full name nor an abbreviation is no
  // beginning of every text.
  EXPECT_FALSE(StartsWithSuffixName("ANYTHING", 200));
}

TEST(ExtraneousTextCleaningTest, TheStoredTextIsFilteredCleanedAndCut) {
  const struct {
    const char* name;
    std::string text;
    // True skips the cleaning but neither the filter nor the cut: "( )" is still dropped and 100
    // letters still shrink to 63, while PITTSBURGH survives.
    bool wholeSegment;
    std::string expected;
  } cases[] = {
      {"#", "#", false, ""},
      {"-", "-", false, ""},
      {")", ")", false, ""},
      {"!", "!", false, ""},
      {"?", "?", false, ""},
      {"- ", "- ", false, ""},
      {"( )", "( )", false, ""},
      {"a bracketed letter is kept", "(A)", false, "(A)"},
      {"a bare mark is dropped also for a whole segment", "( )", true, ""},
      {"cleaned", "PITTSBURGH", false, ""},
      {"a whole segment is not cleaned", "PITTSBURGH", true, "PITTSBURGH"},
      {"63 characters are kept", std::string(100, 'X'), true, std::string(63, 'X')},
      {"63 characters are kept after cleaning", "ACME " + std::string(95, 'Y'), false,
       ("ACME " + std::string(95, 'Y')).substr(0, 63)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST"});
    // The row supplies only the default match state; its empty text and expected value are not
    // read here.
    SetUpCleaningResult(e, CleaningRow{c.name, "", ""});
    // An old value in the field shows that an empty outcome is written too, rather than leaving
    // the previous text behind.
    SetFixedText(e.result.parsed.parsedSecondaryText, "STALE");
    e.engine->StoreExtraneousText(c.text, c.wholeSegment);
    EXPECT_EQ(FixedText(e.result.parsed.parsedSecondaryText), c.expected);
  }
}

}  // namespace
