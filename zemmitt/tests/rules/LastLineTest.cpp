// The last-line pass: ZIP Code forms, ZIP Code and state in the city line,
// military and special cities, alternative city names and urbanization.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

// The three raw texts of a last line. The state goes into statename, the field for text as
// entered, while the two-letter result is read from state.
struct LastLineInput {
  const char* zip;
  const char* city;
  const char* state;
};

// Mode '4' runs the last-line pass without the delivery lines. The altcount argument presets how
// many alternatives the record claims to hold, so the limit of the list can be tested.
PARSED_ADDR LastLine(const LastLineInput& input, int altcount = 0) {
  PARSED_ADDR parsed{};
  parsed.mode = '4';
  parsed.altcount = altcount;
  bounded_copy(parsed.zip, input.zip, sizeof parsed.zip);
  bounded_copy(parsed.city, input.city, sizeof parsed.city);
  bounded_copy(parsed.statename, input.state, sizeof parsed.statename);
  standardize_address(&parsed);
  return parsed;
}

std::string Alternatives(const PARSED_ADDR& parsed) {
  std::string text;
  // The loop is bound by the list size as well as by altcount, so a count that is too large cannot
  // read past altcity. A negative count gives an empty text.
  for (int i = 0; i < parsed.altcount && i < ALTERNATIVE_CITY_MAX; ++i) text += std::string(i ? "|" : "") + parsed.altcity[i];
  return text;
}

// Expected results for one input. An addon of -1 means there is none. In have, 0x02 stands for a
// state, 0x04 for a city and 0x08 for a ZIP Code, so 0x0E is all three and 0x04 a city alone.
struct LastLineCase {
  LastLineInput input;
  const char* zip;
  int addon;
  const char* city;
  const char* cityname;
  const char* state;
  std::uint8_t have;
  const char* alternatives;
};

TEST(StandardizeLastLine, FollowsItsCaseTable) {
  // Digits after the ninth are ignored, so 12345678901 gives 12345 and 6789. The endings 0000 and
  // 9999 give no add-on, and a malformed text such as 12345-67A9 gives no ZIP Code at all. A ZIP
  // Code in the city line is removed from the city even when the zip field already holds another,
  // which wins. FT MYERS lists its alternative twice, and the cases expect that.
  const LastLineCase cases[] = {
      {{"12345-6789", "BOSTON", "MA"}, "12345", 6789, "BOSTON", "BOSTON", "MA", 0x0E, ""},
      {{"12345-0000", "BOSTON", "MA"}, "12345", -1, "BOSTON", "BOSTON", "MA", 0x0E, ""},
      {{"123456789", "BOSTON", "MA"}, "12345", 6789, "BOSTON", "BOSTON", "MA", 0x0E, ""},
      {{"12345678901", "BOSTON", "MA"}, "12345", 6789, "BOSTON", "BOSTON", "MA", 0x0E, ""},
      {{"123456789999", "BOSTON", ""}, "12345", 6789, "BOSTON", "BOSTON", "", 0x0C, ""},
      {{"12345-9999", "BOSTON", ""}, "12345", -1, "BOSTON", "BOSTON", "", 0x0C, ""},
      {{"1234", "BOSTON", "MA"}, "", -1, "BOSTON", "BOSTON", "MA", 0x06, ""},
      {{"12345-67A9", "BOSTON", "MA"}, "", -1, "BOSTON", "BOSTON", "MA", 0x06, ""},
      {{"", "BOSTON 02108", ""}, "02108", -1, "BOSTON", "BOSTON", "", 0x0C, ""},
      {{"", "BOSTON 02108 1234", ""}, "02108", 1234, "BOSTON", "BOSTON", "", 0x0C, ""},
      {{"02109", "BOSTON 02108", ""}, "02109", -1, "BOSTON", "BOSTON", "", 0x0C, ""},
      {{"", "NEW YORK NY", ""}, "", -1, "NEW YORK", "NEW YORK", "NY", 0x06, ""},
      {{"", "SALT LAKE CITY UTAH", ""}, "", -1, "SALT LAKE CITY", "SALT LAKE CITY", "UT", 0x06, ""},
      {{"", "NEW YORK", "new york"}, "", -1, "NEW YORK", "NEW YORK", "NY", 0x06, ""},
      {{"", "APO NY", ""}, "", -1, "APO", "APO", "AE", 0x06, "APO"},
      {{"", "FT MYERS", "FL"}, "", -1, "FT MYERS", "FT MYERS", "FL", 0x06, "FORT MYERS|FORT MYERS"},
      {{"", "MT VERNON", "XX"}, "", -1, "MT VERNON", "MT VERNON", "", 0x04, "MOUNT VERNON|MOUNT VERNON"},
  };
  for (const LastLineCase& c : cases) {
    const PARSED_ADDR parsed = LastLine(c.input);
    const std::string label = std::string(c.input.zip) + " / " + c.input.city + " / " + c.input.state;
    EXPECT_STREQ(parsed.zip, c.zip) << label;
    EXPECT_EQ(parsed.addon, c.addon) << label;
    EXPECT_STREQ(parsed.city, c.city) << label;
    EXPECT_STREQ(parsed.cityname, c.cityname) << label;
    EXPECT_STREQ(parsed.state, c.state) << label;
    EXPECT_EQ(parsed.have, c.have) << label;
    EXPECT_EQ(Alternatives(parsed), c.alternatives) << label;
    // Bit 0x40 of notes3 is the reverse of the ZIP Code result: it is set exactly when zip ends up
    // empty.
    EXPECT_EQ(parsed.notes3 & 0x40, c.zip[0] == '\0' ? 0x40 : 0) << label;
  }
}

TEST(StandardizeLastLine, AnUnknownTwoLetterLastWordIsTakenAsStateText) {
  // QQ leaves the city and lands in statename, but as it matches no state, the state bit of have
  // stays clear.
  const PARSED_ADDR parsed = LastLine({"", "SPRINGFIELD QQ", ""});
  EXPECT_STREQ(parsed.city, "SPRINGFIELD");
  EXPECT_STREQ(parsed.statename, "QQ");
  EXPECT_EQ(parsed.have & 0x02, 0);
  // SF is the counterexample: this two-letter ending stays part of the city.
  const PARSED_ADDR sf = LastLine({"", "SAN FRANCISCO SF", ""});
  EXPECT_STREQ(sf.city, "SAN FRANCISCO SF");
}

// Alternatives beyond the fourteenth are dropped, never written past the list.
TEST(StandardizeLastLine, AlternativesStopAtFourteen) {
  // FT MYERS yields two alternatives. With 13 entries taken there is one slot left, so the first
  // goes to index 13 and the second is dropped.
  const PARSED_ADDR thirteen = LastLine({"", "FT MYERS", "FL"}, 13);
  EXPECT_EQ(thirteen.altcount, 14);
  EXPECT_STREQ(thirteen.altcity[13], "FORT MYERS");
  const PARSED_ADDR full = LastLine({"", "FT MYERS", "FL"}, 14);
  EXPECT_EQ(full.altcount, 14);
  // A negative count comes back unchanged, so nothing was added to the list.
  const PARSED_ADDR odd = LastLine({"", "FT MYERS", "FL"}, -3);
  EXPECT_EQ(odd.altcount, -3);
}

TEST(StandardizeLastLine, UrbanizationIsCleaned) {
  PARSED_ADDR parsed{};
  parsed.mode = '4';
  // The text mixes leading and trailing blanks, a run of blanks and a tab. The cleaned copy goes
  // to urb in upper case with single blanks, and urbin must keep the text as entered.
  bounded_copy(parsed.urbin, "  urb   las\tgladiolas ", sizeof parsed.urbin);
  standardize_address(&parsed);
  EXPECT_STREQ(parsed.urb, "URB LAS GLADIOLAS");
  EXPECT_STREQ(parsed.urbin, "  urb   las\tgladiolas ");
}

TEST(ParseZipText, RecognisesThreeFormsAndKeepsAZipFoundFirst) {
  PARSED_ADDR parsed{};
  // A zeroed record would hold add-on 0, so it is set to -1 to show later that no add-on was
  // written.
  parsed.addon = -1;
  EXPECT_EQ(parse_zip_text(&parsed, "1234"), 0);
  EXPECT_EQ(parse_zip_text(&parsed, "12345-"), 0);
  // Thirteen digits are refused, while the case table above accepts twelve. A hyphen needs digits
  // after it, and eight of them are too many.
  EXPECT_EQ(parse_zip_text(&parsed, "1234567890123"), 0);
  EXPECT_EQ(parse_zip_text(&parsed, "12345-67890123"), 0);
  EXPECT_EQ(parse_zip_text(&parsed, "54321"), 1);
  EXPECT_STREQ(parsed.zip, "54321");
  // The return value says that the text has the form of a ZIP Code, not that it was stored. The
  // ZIP Code found first stays, and the add-on of the second is not paired with it.
  EXPECT_EQ(parse_zip_text(&parsed, "12345-6789"), 1);
  EXPECT_STREQ(parsed.zip, "54321");
  EXPECT_EQ(parsed.addon, -1);
}

}  // namespace
