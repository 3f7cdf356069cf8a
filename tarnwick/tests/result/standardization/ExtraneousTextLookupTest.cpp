// The parsed input and extraneous text of whole lookups over the joined
// directory of every delivery kind: the lines go in through the address
// lookup interface, and the result's parsed block comes out as the street,
// PO Box and route matching left it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "database/access/coded_words.h"
#include "database/open/directory_data.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "loaded_lookup_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup_fixtures.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// The building at 123 MAIN ST with the unit words.
struct UnitLookups {
  const LoadedLookupDirectory directory{UnitDeliveryDirectory()};
  const LoadedWordTables words;
};

// The building's directory under the option profile a z4 open chooses
// (9), which lets the secondary walk read the unit of the street line.
using OpenedUnitLookups = UnderOpenProfile<UnitLookups>;

// The street and PO Box lines of the block give their components and the
// words no component used.
TEST(ExtraneousTextLookupTest, TheWordsNoComponentUsedAreTheExtraneousText) {
  const LoadedLookupDirectory directory;
  const struct {
    const char* line;
    std::int32_t recordType;
    const char* primaryNumber;
    const char* streetName;
    const char* extraneous;
  } rows[] = {
      {"123 MAIN ST", 17, "123", "MAIN ST", ""},
      {"ATTN JOHN 123 MAIN ST", 17, "123", "MAIN ST", "ATTN JOHN"},
      {"PO BOX 123", 48, "123", "PO BOX", ""},
      // The blank that separated the words from the box phrase stays.
      {"APT 4 PO BOX 123", 48, "123", "APT 4 PO BOX", "APT 4 "},
      {"POST OFFICE BOX 123", 48, "123", "POST OFFICE BOX", ""},
      {"P O BOX 123", 48, "123", "P O BOX", ""},
      {"PO BOX 123 REAR", 48, "123", "PO BOX 123", "REAR"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ASSERT_EQ(r.recordTypeCode, row.recordType);
    EXPECT_EQ(FixedText(r.parsed.parsedPrimaryNumber), row.primaryNumber);
    EXPECT_EQ(FixedText(r.parsed.parsedStreetName), row.streetName);
    EXPECT_EQ(looked.Extraneous(), row.extraneous);
    EXPECT_LE(looked.Extraneous().size(), 63u);
  }
}

// The street step leaves where it found the street: its line, the
// matched words, the house number's word and the record's codes.
TEST(ExtraneousTextLookupTest, TheStoredStreetLeavesItsAnchors) {
  const LoadedLookupDirectory directory;
  const LookedUp looked("ATTN JOHN 123 MAIN ST");
  const LookupResult& r = looked.Result();
  ASSERT_EQ(r.recordTypeCode, 17);
  const StreetMatchWorkspace& ws = looked.lookup->StreetWorkspace();
  EXPECT_EQ(r.nineDigit.streetLine, 1);
  EXPECT_EQ(ws.PrimaryNumberPosition(0), looked.WordFirst("123"));
  EXPECT_EQ(ws.selected.streetStartPosition, looked.WordFirst("ST"));
  EXPECT_EQ(ws.postdirectionalPosition, 0);
  EXPECT_EQ(ws.directionalCandidatePosition, 0);
  // ST and MAIN lie between the house number and the match start.
  EXPECT_EQ(ws.matchWordCount, 2);
  EXPECT_EQ(ws.selected.candidateName1.suffixCode, r.matchedStreet.suffixCode);
  EXPECT_NE(r.recordSuffixCode, 0);
  // The kind is the matched record's grade: 18 for an exact match.
  EXPECT_EQ(ws.selected.candidateRecordKind == 18, r.exactRecord != 0);
  EXPECT_EQ(ws.selected.unitMatch.unitNumberEnd, 0);
}

// A number sign with its number: the number after it is noted as the
// secondary number's word.
TEST(ExtraneousTextLookupTest, TheNumberAfterTheDesignatorIsNoted) {
  const LoadedLookupDirectory directory;
  const LookedUp looked("123 MAIN ST # 5");
  ASSERT_EQ(looked.Result().recordTypeCode, 17);
  const StreetMatchWorkspace& ws = looked.lookup->StreetWorkspace();
  EXPECT_EQ(ws.spanState.designatorStart, looked.WordFirst("#"));
  EXPECT_EQ(FixedText(looked.Result().parsed.parsedSecondaryNumber), "5");
  EXPECT_EQ(ws.secondaryNumberPosition, looked.WordFirst("5"));
  EXPECT_EQ(ws.secondaryNumberWord, 0);
}

// The PO Box step leaves its line and the box number's word.
TEST(ExtraneousTextLookupTest, TheMatchedBoxLeavesItsLineAndNumberWord) {
  const LoadedLookupDirectory directory;
  for (const char* line : {"PO BOX 123", "APT 4 PO BOX 123", "PO BOX 123 REAR"}) {
    SCOPED_TRACE(line);
    const LookedUp looked(line);
    ASSERT_EQ(looked.Result().recordTypeCode, 48);
    EXPECT_EQ(looked.Result().nineDigit.poBoxLine, 1);
    EXPECT_EQ(looked.lookup->BinaryWorkspace().boxNumberPosition, looked.WordFirst("123"));
    EXPECT_EQ(looked.lookup->BinaryWorkspace().boxNumberLength, 3);
  }
}

// The lines of the building at 123 MAIN ST, through the whole lookup, with
// a dictionary that files ST as a suffix: the street name comes without
// it, the suffix as written and in standard form, and the unit as written.
TEST(ExtraneousTextLookupTest, TheBuildingsLinesGiveTheirWrittenComponents) {
  const UnitLookups directory;
  const struct {
    const char* line;
    const char* unitDesignator;
    const char* secondaryNumber;
  } rows[] = {
      {"123 MAIN ST", "", ""},
      {"123 MAIN ST APT 5", "APT", "5"},
      {"123 MAIN ST STE 150", "STE", "150"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    const ParsedParts& p = r.parsed;
    ASSERT_NE(r.recordTypeCode, 0);
    EXPECT_EQ(FixedText(p.parsedPrimaryNumber), "123");
    EXPECT_EQ(FixedText(p.parsedStreetName), "MAIN");
    EXPECT_EQ(FixedText(p.parsedSuffixWord), "ST");
    EXPECT_EQ(FixedText(p.parsedSuffix), "ST");
    EXPECT_EQ(FixedText(p.parsedUnitDesignator), row.unitDesignator);
    EXPECT_EQ(FixedText(p.parsedSecondaryNumber), row.secondaryNumber);
  }
  // Without a unit the block range answers and nothing is left over.
  const LookedUp plain("123 MAIN ST");
  EXPECT_EQ(plain.Result().assignedCodes.zip4, 1);
  EXPECT_EQ(plain.Extraneous(), "");
}

// The suffix word of the line keeps its lexicon entry to the end of the
// lookup when the dictionary files it as a suffix; the joined dictionary
// files ST as a plain word of the name (subclass 'N'), so there it has none.
TEST(ExtraneousTextLookupTest, TheSuffixWordKeepsItsEntryWhereTheDictionaryFilesItAsSuffix) {
  for (const bool unitDictionary : {true, false}) {
    SCOPED_TRACE(unitDictionary);
    const WrittenStreetData images(unitDictionary ? UnitDeliveryDirectory() : JoinedDeliveryDirectory(), false);
    ReleasePoBoxFormMatcher();
    RecordPuertoRicoStateNumber();
    const DirectoryStatusScope status(kStatusOpen);
    const LoadedWordTables words;
    const LookedUp looked("123 MAIN ST");
    ASSERT_NE(looked.Result().recordTypeCode, 0);
    vqm::AddressLookupInterface& z = *looked.lookup;
    const WordAlternative& st = z.TextTable().WordCovering(looked.WordFirst("ST"));
    ASSERT_NE(z.LexiconList(), nullptr);
    EXPECT_EQ(st.HasLexiconCode(*z.LexiconList(), 0, 1), unitDictionary ? 1 : 0);
    EXPECT_EQ(FixedText(looked.Result().parsed.parsedSuffixWord), unitDictionary ? "ST" : "");
    EXPECT_EQ(FixedText(looked.Result().parsed.parsedStreetName), unitDictionary ? "MAIN" : "MAIN ST");
    ReleasePoBoxFormMatcher();
  }
}

// A letter written after the house number: joined by a hyphen it is split
// off the number (the primary number 123, the letter left over as
// extraneous text, the split mark set) and the street span ends at the
// street's own words; written apart it is neither. The building at 123 is
// asked without a unit, so it answers with its high-rise default.
TEST(ExtraneousTextLookupTest, ALetterWrittenAfterTheHouseNumberIsSplitOffWhenJoinedByAHyphen) {
  const UnitLookups directory;
  const struct {
    const char* line;
    const char* extraneous;
    int split;
    int trim;
  } rows[] = {
      {"123-B MAIN ST", "B", 1, 2},
      {"123 B MAIN ST", "", 0, 0},
      {"123 MAIN ST", "", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ASSERT_EQ(r.recordTypeCode, 33);
    EXPECT_EQ(FixedText(r.primaryNumber), "123");
    const StreetMatchWorkspace& ws = looked.lookup->StreetWorkspace();
    EXPECT_EQ(ws.PrimaryNumberPosition(0), looked.WordFirst("123"));
    EXPECT_EQ(ws.selected.streetStartPosition, looked.WordFirst("MAIN"));
    EXPECT_EQ(ws.selected.streetSpanTrim, row.trim);
    EXPECT_EQ(ws.selected.StreetSpanEnd(), looked.WordFirst("MAIN") + 4);
    EXPECT_EQ(looked.Extraneous(), row.extraneous);
    EXPECT_EQ(r.splitPrimaryFlag, row.split);
  }
}


// The building's lines with a unit the street step matched in its room
// list: the unit designation is the secondary address, never extraneous;
// words between the street and the unit are taken only when they are more
// than one word, without an APT among them when a number sign names the
// unit; a private mailbox after the unit stays extraneous. The designator
// is parsed as written ("#" for a number sign) once the result carries the
// matched record's designator code (the apartments' APT).
TEST(ExtraneousTextLookupTest, AUnitTheStreetStepMatchedIsNoExtraneousText) {
  const OpenedUnitLookups opened;
  const struct {
    const char* line;
    std::int32_t zip4;
    const char* unitNumber;  // the first word of the matched unit number
    const char* unitDesignator;
    const char* extraneous;
  } rows[] = {
      {"123 MAIN ST APT 5", 5, "5", "APT", ""},
      {"123 MAIN ST # 5", 5, "5", "#", ""},
      {"123 MAIN ST # 7", 5, "7", "#", ""},
      {"123 MAIN ST #7", 5, "7", "#", ""},
      {"123 MAIN ST APT 7", 5, "7", "APT", ""},
      {"123 MAIN ST STE 150", 6, "150", "STE", ""},
      {"123 MAIN ST REAR BLDG APT 5", 5, "5", "APT", "REAR BLDG"},
      {"123 MAIN ST REAR APT 5", 5, "5", "APT", ""},
      {"123 MAIN ST SUITE/APT # 5", 5, "5", "#", ""},
      {"123 MAIN ST SUITE/APT # 7", 5, "7", "#", ""},
      {"123 MAIN ST REAR APT BLDG # 5", 5, "5", "#", "REAR BLDG"},
      {"123 MAIN ST BLDG APT # 7", 5, "7", "#", "BLDG"},
      {"123 MAIN ST REAR BLDG # 7", 5, "7", "#", "REAR BLDG"},
      {"123 MAIN ST APT 5 REAR", 5, "5", "APT", "REAR"},
      {"123 MAIN ST # 7 REAR", 5, "7", "#", "REAR"},
      {"123 MAIN ST APT 5 PMB 9", 5, "5", "APT", "PMB 9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ASSERT_EQ(r.recordTypeCode, 49);
    EXPECT_EQ(r.assignedCodes.zip4, row.zip4);
    const SelectedStreetCandidate::UnitMatch& um = looked.lookup->StreetWorkspace().selected.unitMatch;
    const int number = looked.WordFirst(row.unitNumber);
    ASSERT_GT(number, 0);
    EXPECT_EQ(um.unitNumberEnd, number + static_cast<int>(std::string(row.unitNumber).size()) - 1);
    EXPECT_EQ(um.unitNumberLength, static_cast<int>(std::string(row.unitNumber).size()));
    const int recordDesignator = GetUnitDesignatorCode(row.zip4 == 5 ? "APT" : "STE");
    EXPECT_EQ(r.standardization.unitDesignatorCode, recordDesignator);
    EXPECT_EQ(FixedText(r.parsed.parsedUnitDesignator), row.unitDesignator);
    EXPECT_EQ(FixedText(r.parsed.parsedSecondaryNumber), row.unitNumber);
    EXPECT_EQ(looked.Extraneous(), row.extraneous);
  }
}

// A unit number the match did not use: a number the building does not
// list, or any number under the default profile, whose secondary walk does
// not read the street line. The building answers with its high-rise
// default, the number is still parsed as the secondary number, but it is
// left over as extraneous text.
TEST(ExtraneousTextLookupTest, AUnitNumberTheMatchDidNotUseIsExtraneousText) {
  const struct {
    bool opened;  // under the profile a z4 open chooses
    const char* line;
    const char* number;
  } rows[] = {
      {true, "123 MAIN ST # 25", "25"},
      {true, "123 MAIN ST #25", "25"},
      {true, "123 MAIN ST APT 25", "25"},
      {false, "123 MAIN ST # 7", "7"},
      {false, "123 MAIN ST APT 7", "7"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const std::unique_ptr<OpenedUnitLookups> opened = row.opened ? std::make_unique<OpenedUnitLookups>() : nullptr;
    const std::unique_ptr<UnitLookups> plain = row.opened ? nullptr : std::make_unique<UnitLookups>();
    const LookedUp looked(row.line);
    const LookupResult& r = looked.Result();
    ASSERT_EQ(r.recordTypeCode, 33);
    EXPECT_EQ(r.assignedCodes.zip4, 1);
    EXPECT_EQ(looked.lookup->StreetWorkspace().selected.unitMatch.unitNumberEnd, 0);
    EXPECT_EQ(r.standardization.unitDesignatorCode, 0);
    EXPECT_EQ(FixedText(r.parsed.parsedSecondaryNumber), row.number);
    EXPECT_EQ(looked.Extraneous(), row.number);
  }
}

}  // namespace
}  // namespace tarnwicktest
