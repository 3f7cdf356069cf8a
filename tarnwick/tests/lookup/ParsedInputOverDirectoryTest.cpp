// The parsed input of street blocks matched over the joined directory of
// every delivery kind: the street step leaves its marks where the street
// matching keeps them (the line and start word, the designator word of the
// span state, the street-name entries, the chosen entry and the step's
// result code), and the parsed-input step reads them there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "address_block_driver.h"
#include "control/format_analyzer.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

struct JoinedStreetImages {
  JoinedStreetImages() : images(JoinedDeliveryDirectory(), false) {
    ReleasePoBoxFormMatcher();
    RecordPuertoRicoStateNumber();
  }
  ~JoinedStreetImages() { ReleasePoBoxFormMatcher(); }
  WrittenStreetData images;
};

// The first position of the word of the address line (line 1) with the
// text; -1 when it has none.
int AddressWordFirst(const AddressBlockDriver& driver, const std::string& text) {
  const InputTextTable& t = const_cast<AddressBlockDriver&>(driver).TextTable();
  const WordGroup& g = t.groups[1];
  for (int i = 0; i < g.wordCount; ++i) {
    const WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    if (t.AlternativeText(&w) == text) return w.first;
  }
  return -1;
}

struct MatchedStreetRow {
  const char* line;
  // What the street match leaves: the word it started from (the line's
  // last), the designator word (none ""), the number of street-name
  // entries and the chosen entry's word (none "").
  const char* startWord;
  const char* designatorWord;
  int entries;
  const char* chosenWord;
  // The parsed components read from them. Without a unit the matcher's
  // only choice is the house number, which is no secondary number.
  const char* primaryNumber;
  const char* streetName;
  const char* secondaryNumber;
  // The words of the street line no component used.
  const char* extraneous;
};

TEST(ParsedInputOverDirectoryTest, TheStreetMatchLeavesTheMarksTheParsedInputReads) {
  const JoinedStreetImages images;
  const MatchedStreetRow rows[] = {
      {"123 MAIN ST", "ST", "", 2, "ST", "123", "MAIN ST", "", ""},
      {"ATTN JOHN 123 MAIN ST", "ST", "", 3, "ST", "123", "MAIN ST", "", "ATTN JOHN"},
      {"123 MAIN ST # 5", "5", "#", 2, "ST", "123", "MAIN ST", "5", "5"},
      // A unit spelled as the house number is still the unit.
      {"123 MAIN ST # 123", "123", "#", 2, "ST", "123", "MAIN ST", "123", "123"},
  };
  for (const MatchedStreetRow& row : rows) {
    SCOPED_TRACE(row.line);
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run({"PITTSBURGH PA 15201", row.line}));
    LookupResult& r = driver.data->result;
    ASSERT_EQ(r.assignedCodes.zip4, 1);
    const StreetMatchWorkspace& ws = driver.StreetWorkspace();
    EXPECT_EQ(ws.wordGroup, 1);
    EXPECT_EQ(ws.startPosition, AddressWordFirst(driver, row.startWord));
    EXPECT_EQ(ws.spanState.designatorStart, *row.designatorWord == '\0' ? 0 : AddressWordFirst(driver, row.designatorWord));
    EXPECT_EQ(ws.entryCount, row.entries);
    ASSERT_NE(ws.chosen.word, nullptr);
    EXPECT_EQ(ws.chosen.word->first, AddressWordFirst(driver, row.chosenWord));
    // The lookup copies the match's record type into the result.
    ASSERT_EQ(driver.Bfbuf().match.record_type_code, 17);
    r.recordTypeCode = driver.Bfbuf().match.record_type_code;
    driver.SetTheParsedInput(driver.data.get());
    const ParsedParts& p = r.parsed;
    EXPECT_EQ(FixedText(p.parsedPrimaryNumber), row.primaryNumber);
    EXPECT_EQ(FixedText(p.parsedStreetName), row.streetName);
    EXPECT_EQ(FixedText(p.parsedSecondaryNumber), row.secondaryNumber);
    // The street answer's matched number is its secondary number, never
    // the house number the street choice read; the street and its unit
    // lie on line 1.
    EXPECT_EQ(FixedText(r.numberText), row.secondaryNumber);
    EXPECT_EQ(FixedText(r.numberAsRead), row.secondaryNumber);
    EXPECT_EQ(r.standardization.streetLineIndex, 1);
    EXPECT_EQ(r.standardization.secondaryLineIndex, 1);
    // The last line's state was found in the input.
    EXPECT_EQ(FixedText(p.parsedName32), "PA");
    // Nothing of the street line is a directional. The stored street names
    // its line, so the words no component used are the extraneous text; a
    // unit the directory holds no secondary for is measured as words after
    // the street.
    EXPECT_EQ(FixedText(p.parsedPreDirectionalWord), "");
    EXPECT_EQ(FixedText(p.parsedPostDirectionalWord), "");
    EXPECT_EQ(FixedText(p.parsedSecondaryText), row.extraneous);
    EXPECT_EQ(driver.lookupContext.stepTimer.Depth(), 0);
  }
}

// The rebuilt street name starts left of the designator word the span
// state holds; without it the walk starts at the match's start word and
// takes the number sign into the name.
TEST(ParsedInputOverDirectoryTest, TheRebuiltNameStartsLeftOfTheSpanStatesDesignator) {
  const JoinedStreetImages images;
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    AddressBlockDriver driver({JoinedDeliveryStateNames(), JoinedDeliverySpecialNames()});
    ASSERT_TRUE(driver.Run({"PITTSBURGH PA 15201", "123 MAIN ST # 5"}));
    ASSERT_EQ(driver.StreetWorkspace().spanState.designatorStart, AddressWordFirst(driver, "#"));
    if (!keep) driver.StreetWorkspace().spanState.designatorStart = 0;
    driver.SetTheParsedInput(driver.data.get());
    EXPECT_EQ(FixedText(driver.data->result.parsed.parsedStreetName), keep ? "MAIN ST" : "MAIN ST #");
  }
}

}  // namespace
}  // namespace tarnwicktest
