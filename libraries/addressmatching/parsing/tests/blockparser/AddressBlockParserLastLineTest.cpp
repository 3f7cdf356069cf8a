// The search for the last line among the lines of an address: whole lines
// from the bottom up, and city, state and ZIP Code spread over lines of their
// own; the lines used become last-line components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressBlockParserSupport.h"
#include "generalcode/RecordFieldNames.h"

namespace parsertest {
namespace {

struct LastLineCase {
  std::vector<std::string> lines;
  const char* components;  // "kind:line" entries
  const char* city;        // resolved city text; nullptr: the city is not resolved
  const char* zip;
  const char* addOn;
};

TEST_F(ParserTest, LastLineOfABlock) {
  const LastLineCase cases[] = {
      {{"123 MAIN ST", "SPRINGFIELD IL 62704"}, "20:1", "SPRINGFIELD", "62704", ""},
      {{"123 MAIN ST", "Springfield, IL 62704"}, "20:1", "Springfield", "62704", ""},
      {{"123 MAIN ST", "SPRINGFIELD IL 62704-1234"}, "20:1", "SPRINGFIELD", "62704", "1234"},
      {{"123 MAIN ST", "SPRINGFIELD IL 62704 1234"}, "20:1", "SPRINGFIELD", "62704", "1234"},
      {{"123 MAIN ST", "SPRINGFIELD IL 627041234"}, "20:1", "SPRINGFIELD", "62704", "1234"},
      // A ZIP Code of another city of the state still names the city.
      {{"123 MAIN ST", "SPRINGFIELD IL 60601"}, "20:1", "SPRINGFIELD", "60601", ""},
      // A ZIP Code of two cities, and an alias name of a ZIP Code.
      {{"123 MAIN ST", "FITCHBURG WI 53711"}, "20:1", "FITCHBURG", "53711", ""},
      {{"123 MAIN ST", "MADISON WI 53711"}, "20:1", "MADISON", "53711", ""},
      {{"123 MAIN ST", "HOLLYWOOD CA 90028"}, "20:1", "HOLLYWOOD", "90028", ""},
      // Lines below the last line.
      {{"123 MAIN ST", "SPRINGFIELD IL 62704", "", "  "}, "20:1", "SPRINGFIELD", "62704", ""},
      // Split over two and three lines.
      {{"123 MAIN ST", "SPRINGFIELD", "IL 62704"}, "17:1 18:2 19:2", "SPRINGFIELD", "62704", ""},
      {{"123 MAIN ST", "SPRINGFIELD", "IL", "62704"}, "17:1 18:2 19:3", "SPRINGFIELD", "62704", ""},
      // Without a ZIP Code: city and state.
      {{"123 MAIN ST", "SPRINGFIELD IL"}, "17:1 18:1", "SPRINGFIELD", "", ""},
      // The number of a box above it is no ZIP Code.
      {{"BOX 63137", "BROOKLYN NY"}, "17:1 18:1", "BROOKLYN", "", ""},
      {{"PO BOX 98765", "SPRINGFIELD IL", "ATTN MARIA GARCIA"}, "17:1 18:1", "SPRINGFIELD", "", ""},
      // A second ZIP Code of four digits on an upper line is skipped: the city
      // on it is not paired with the state below.
      {{"123 MAIN ST", "SPRINGFIELD 6270", "IL"}, "18:2", nullptr, "", ""},
  };
  for (const LastLineCase& c : cases) {
    const std::string name = c.lines[0] + " / " + c.lines[1];
    harness->ParseBlockLines(c.lines);
    EXPECT_EQ(Components(), c.components) << name;
    const DF::CLastLineInfo& info = Parser().GetLastLineInfo();
    EXPECT_EQ(info.IsCityFound(), c.city != nullptr) << name;
    if (c.city != nullptr) {
      EXPECT_EQ(info.GetCityText(), c.city) << name;
    }
    EXPECT_EQ(info.GetZipText(), c.zip) << name;
    EXPECT_EQ(info.GetAddOnText(), c.addOn) << name;
    // The information carries the components as its name entries.
    std::string entries;
    for (const DF::CLastLineNameEntry& e : info.GetNameEntries()) {
      if (!entries.empty()) entries += ' ';
      entries += std::to_string(e.kind) + ":" + std::to_string(e.value);
    }
    EXPECT_EQ(entries, c.components) << name;
    // Every component line is taken.
    for (const P::CLastLineComponent& component : Parser().GetLastLineComponents()) {
      EXPECT_TRUE(Parser().IsLineTaken(component.line)) << name;
    }
  }
}

// City words the City-State data does not know beside a ZIP Code or a
// state: the ZIP Code and the state the input gave still make the last
// line, in a block and in the last-line field, and the ZIP Code is found
// (the match goes on within it).
TEST_F(ParserTest, UnknownCityWordsKeepTheZipCodeAndState) {
  struct Case {
    const char* lastLine;
    const char* blockComponents;
    const char* fieldComponents;
    const char* zip;
    const char* state;
  };
  const Case cases[] = {
      {"XYZ IL 62704", "19:1 18:1", "19:4 18:4", "62704", "IL"},
      {"XYZ ABC IL 62704", "19:1 18:1", "19:4 18:4", "62704", "IL"},
      {"XYZ 62704", "19:1", "19:4", "62704", ""},
      {"SPRINGFIELD XX 62704", "19:1", "19:4", "62704", ""},
      {"XYZ FM 62704", "19:1 18:1", "19:4 18:4", "62704", "FM"},
      {"XYZ IL", "18:1", "18:4", "", "IL"},
  };
  for (const Case& c : cases) {
    for (bool block : {true, false}) {
      SCOPED_TRACE(std::string(c.lastLine) + (block ? " (block)" : " (fields)"));
      if (block) {
        harness->ParseBlockLines({"123 MAIN ST", c.lastLine});
      } else {
        harness->ParseFields({"", "", "123 MAIN ST", "", c.lastLine});
      }
      EXPECT_EQ(Components(), block ? c.blockComponents : c.fieldComponents);
      const DF::CLastLineInfo& info = Parser().GetLastLineInfo();
      EXPECT_EQ(info.GetZipText(), c.zip);
      EXPECT_EQ(info.GetStateText(), c.state);
      EXPECT_EQ(info.HasLocationFlag(), *c.zip != '\0');
      EXPECT_EQ(Parser().GetSelectedLine(), block ? 0 : 2);
    }
  }
}

TEST_F(ParserTest, ComponentsCarryTheirTexts) {
  harness->ParseBlockLines({"123 MAIN ST", "SPRINGFIELD", "IL 62704"});
  const std::deque<P::CLastLineComponent> expected = {
      {FLD_CITY, "SPRINGFIELD", 1}, {FLD_STATE, "IL", 2}, {FLD_ZIPCODE, "62704", 2}};
  EXPECT_EQ(Parser().GetLastLineComponents(), expected);
  EXPECT_TRUE(Parser().GetLastLineInfo().HasZipInKeySet());
  EXPECT_EQ(Parser().GetSelectedLine(), 0);
}

TEST_F(ParserTest, UnresolvedBottomLineIsTheLastLine) {
  // Nothing resolves: the component search keeps nothing and the line search
  // falls back on the bottom line.
  harness->ParseBlockLines({"123 MAIN ST", "NOWHERE LAND"});
  EXPECT_EQ(Components(), "20:1");
  EXPECT_FALSE(Parser().GetLastLineInfo().IsCityFound());
  EXPECT_EQ(Parser().GetLastLineInfo().GetCityText(), "NOWHERE LAND");
  EXPECT_EQ(Parser().GetSelectedLine(), 0);
}

TEST_F(ParserTest, LayoutWithoutLastLineLeavesTheAddressWithoutOne) {
  harness->ParseBlock("X-X-X-X20:0:0\n123 MAIN ST\nNOWHERE LAND");
  EXPECT_EQ(Components(), "");
  EXPECT_TRUE(Parser().GetLastLineInfo().GetCityText().empty());
  // A resolvable line is found all the same.
  harness->ParseBlock("X-X-X-X20:0:0\n123 MAIN ST\nSPRINGFIELD IL 62704");
  EXPECT_EQ(Components(), "20:1");
}

TEST_F(ParserTest, FirmAndUrbanizationFieldsAreNeverExaminedForTheLastLine) {
  // The last line field is empty; the firm field holds a last line. The
  // component search stops above line 2 and the line search takes the
  // lowest line with words.
  harness->ParseFields({"SPRINGFIELD IL 62704", "SPRINGFIELD IL 62704", "123 MAIN ST", "", ""});
  EXPECT_EQ(Components(), "20:2");
  EXPECT_FALSE(Parser().GetLastLineInfo().IsCityFound());
  harness->ParseFields({"", "ACME", "123 MAIN ST", "", "SPRINGFIELD IL 62704"});
  EXPECT_EQ(Components(), "20:4");
  EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound());
}

TEST_F(ParserTest, FieldLastLineIsAcceptedAsItIs) {
  // The lowest line with words is the last line, resolved or not.
  harness->ParseFields({"", "", "123 MAIN ST", "", "NOWHERE LAND"});
  EXPECT_EQ(Components(), "20:4");
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
}

TEST_F(ParserTest, WithoutCityStateDataTheBottomLineIsTheLastLine) {
  testkit::ParserHarness bare(processor, nullptr);
  ASSERT_TRUE(bare.ParseBlockLines({"123 MAIN ST", "SPRINGFIELD IL 62704"}));
  ASSERT_EQ(bare.Parser().GetLastLineComponents().size(), 1u);
  EXPECT_EQ(bare.Parser().GetLastLineComponents()[0], (P::CLastLineComponent{FLD_LASTLINE, "", 1}));
  EXPECT_FALSE(bare.Parser().GetLastLineInfo().IsCityFound());
  EXPECT_EQ(bare.Parser().GetLastLineInfo().GetCityText(), "SPRINGFIELD");
  EXPECT_EQ(bare.Parser().GetSelectedLine(), 0);
}

TEST_F(ParserTest, WithSearchOffOnlyTheValueIsPassedOn) {
  Parser().SetLines({"123 MAIN ST", "SPRINGFIELD IL 62704"});
  Parser().PrepareLastLine(1, false, false, true, &cityState, P::GetSemanticStringTable());
  EXPECT_FALSE(Parser().HasLastLineComponents());
  EXPECT_TRUE(Parser().GetLastLineInfo().GetUserFlag());
  EXPECT_TRUE(Parser().GetLastLineInfo().GetCityText().empty());
}

TEST_F(ParserTest, AcceptingTheLowestLineStopsThere) {
  Parser().SetBlockInput(1);
  Parser().SetLines({"SPRINGFIELD IL 62704", "123 MAIN ST"});
  Parser().PrepareLastLine(0, true, true, false, &cityState, P::GetSemanticStringTable());
  EXPECT_EQ(Components(), "20:1");
  // Without it the search goes on up to the line that resolves.
  harness->Renew();
  Parser().SetBlockInput(1);
  Parser().SetLines({"SPRINGFIELD IL 62704", "123 MAIN ST"});
  Parser().PrepareLastLine(0, true, false, false, &cityState, P::GetSemanticStringTable());
  EXPECT_EQ(Components(), "20:0");
  EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound());
}

}  // namespace
}  // namespace parsertest
