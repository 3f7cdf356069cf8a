// The parsed-input step and its component rules over blocks set up as a
// match leaves them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "parsed_input_fixture.h"
#include "street/candidates/street_choice.h"
#include "support/fixed_text.h"
#include "support/stopwatch.h"

namespace {

using tarnwicktest::kLexiconDirectional;
using tarnwicktest::kLexiconLevel;
using tarnwicktest::kLexiconSuffix;
using tarnwicktest::kLexiconUnit;
using tarnwicktest::ParsedInputEngine;

// Record type of a street match in these tests. Other tests use 17 instead, and the difference
// shows in the secondary number: without matcher choices, 17 yields "5B" from the line where this
// code yields an empty text.
constexpr std::int32_t kPartsMatched = 10;
// Lexicon values mean something only together with their lexicon code: kPartsNorth and kPartsFloor
// are both 1, told apart by the directional and level codes. Words with the same value share one
// standard text, so ST and STREET both carry 108 and both come out as "ST".
constexpr int kPartsStreetSuffix = 108;
constexpr int kPartsNorth = 1;
constexpr int kPartsEast = 3;
constexpr int kPartsApartment = 8;
constexpr int kPartsFloor = 1;

// A street line matched as a street: 123 E MAIN ST APT 5 over PITTSBURGH.
void MatchPartsMainStreet(ParsedInputEngine& e) {
  e.result.recordTypeCode = kPartsMatched;
  e.result.recordKind = 2;
  // The lexicon entries supply the standard forms, while the positions set below say which word
  // plays which role. A component needs both: a directional position over a word without an entry
  // gives an empty text, as a later test shows.
  e.Give("E", kLexiconDirectional, kPartsEast);
  e.Give("ST", kLexiconSuffix, kPartsStreetSuffix);
  e.Give("APT", kLexiconUnit, kPartsApartment);
  e.MatchLine("ST");
  e.StreetName("MAIN");
  // Positions run from right to left, and from the last line upwards, so First is the lowest
  // position of a word and a length counts leftwards from it. ST takes length 2 and E length 1.
  e.engine->suffixPosition = e.First("ST");
  e.engine->suffixLength = 2;
  e.engine->predirectionalPosition = e.First("E");
  e.engine->predirectionalLength = 1;
  StreetMatchWorkspace& ws = e.Workspace();
  ws.spanState.designatorStart = e.First("APT");
  ws.secondaryNumberPosition = e.First("5");
  e.engine->CandidateMatcher().designatorMark = 1;
  AFBUF& af = e.engine->Afbuf();
  // The city span is inclusive and runs from the low end of the word to its high end, which is its
  // leftmost character.
  af.city_position = e.First("PITTSBURGH");
  af.city_end_position = e.Word("PITTSBURGH").LastPosition();
  af.stateSearch = {1, e.First("PA"), 2, 0};
  af.state_position = e.First("PA");
}

// Runs the whole step over one fully described address and checks the stored fields, the filled
// ones as well as those that must end up empty.
TEST(ParsedInputComponentsTest, AMatchedStreetRecordsItsComponentsAsWritten) {
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 E MAIN ST APT 5"});
  MatchPartsMainStreet(e);
  e.engine->SetTheParsedInput(nullptr);
  const ParsedParts& p = e.result.parsed;
  EXPECT_EQ(FixedText(p.parsedStreetName), "MAIN");
  EXPECT_EQ(FixedText(p.parsedPrimaryNumber), "123");
  EXPECT_EQ(FixedText(p.parsedUnitDesignator), "APT");
  EXPECT_EQ(FixedText(p.parsedName32), "PA");
  EXPECT_EQ(FixedText(p.parsedCity), "PITTSBURGH");
  // The first suffix field holds the standard abbreviation and the second the word as written.
  // They agree here because the line already says ST; the test with STREET tells them apart.
  EXPECT_EQ(FixedText(p.parsedSuffix), "ST");
  EXPECT_EQ(FixedText(p.parsedSuffixWord), "ST");
  EXPECT_EQ(FixedText(p.parsedPreDirectional), "E");
  EXPECT_EQ(FixedText(p.parsedPreDirectionalWord), "E");
  // The line holds a 5 and secondaryNumberPosition points at it, yet nothing is stored: a street
  // record without a matcher choice gives no secondary number.
  EXPECT_EQ(FixedText(p.parsedSecondaryNumber), "");
  EXPECT_EQ(FixedText(p.parsedPostDirectional), "");
  EXPECT_EQ(FixedText(p.parsedRouteNumber), "");
}

TEST(ParsedInputComponentsTest, TheStateIsStoredOnlyWhenItsSearchSucceededAndTheLastLineCounts) {
  // Each failing row changes one condition and leaves the other in order, so either one alone is
  // enough to keep the state out.
  const struct {
    const char* name;
    std::int32_t status;
    std::uint8_t noLastLineFields;
    const char* expected;
  } cases[] = {
      {"found", 0, 0, "PA"},
      {"the state search failed", 1, 0, ""},
      {"no last-line fields", 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 E MAIN ST APT 5"});
    MatchPartsMainStreet(e);
    // This has to follow MatchPartsMainStreet, which sets a successful search itself. Status 0
    // means the state was found.
    e.engine->Afbuf().stateSearch.status = c.status;
    e.result.noLastLineFields = c.noLastLineFields;
    // The old text shows that the step empties the field when the state does not count. A step
    // that merely skipped the field would leave "STALE" behind.
    SetFixedText(e.result.parsed.parsedName32, "STALE");
    e.engine->SetTheParsedInput(nullptr);
    EXPECT_EQ(FixedText(e.result.parsed.parsedName32), c.expected);
  }
}

TEST(ParsedInputComponentsTest, BoxAndRouteAddressesLeaveTheStreetComponentsAlone) {
  // The address type replaces the record kind 2 that MatchPartsMainStreet sets for a street. The
  // rest of the setup still describes E and ST, so the components would be overwritten if the kind
  // were not looked at.
  const struct {
    const char* name;
    std::int32_t addressType;
    const char* route;
  } cases[] = {{"PO Box", 1, ""}, {"rural route", 4, "RR 12345678901"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 E MAIN ST APT 5"});
    MatchPartsMainStreet(e);
    e.result.recordKind = c.addressType;
    SetFixedText(e.engine->BinaryWorkspace().currentRecord.routeText, c.route);
    ParsedParts& p = e.result.parsed;
    // These marks must survive the step. For a street, the same setup would write "ST" and "E"
    // over the suffix and predirectional fields.
    for (auto* field : {&p.parsedSuffixWord, &p.parsedPreDirectionalWord, &p.parsedPostDirectionalWord}) {
      SetFixedText(*field, "KEPT");
    }
    SetFixedText(p.parsedSuffix, "KEP");
    SetFixedText(p.parsedPreDirectional, "K");
    SetFixedText(p.parsedPostDirectional, "K");
    e.engine->SetTheParsedInput(nullptr);
    EXPECT_EQ(FixedText(p.parsedSuffixWord), "KEPT");
    EXPECT_EQ(FixedText(p.parsedPreDirectionalWord), "KEPT");
    EXPECT_EQ(FixedText(p.parsedPostDirectionalWord), "KEPT");
    EXPECT_EQ(FixedText(p.parsedSuffix), "KEP");
    EXPECT_EQ(FixedText(p.parsedPreDirectional), "K");
    EXPECT_EQ(FixedText(p.parsedPostDirectional), "K");
    // The route text is cut to the field's width less one.
    EXPECT_EQ(FixedText(p.parsedRouteNumber), std::string(c.route).substr(0, 10));
  }
}

TEST(ParsedInputComponentsTest, TextsLongerThanTheirFieldsAreCut) {
  // 36 characters, the alphabet followed by A to J. The stored name keeps 31 of them and so ends
  // with the second E.
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ";
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 N " + longName + " STREET"});
  e.result.recordTypeCode = kPartsMatched;
  e.result.recordKind = 2;
  e.Give("STREET", kLexiconSuffix, kPartsStreetSuffix);
  e.MatchLine("STREET");
  e.StreetName(longName);
  e.engine->suffixPosition = e.First("STREET");
  e.engine->suffixLength = 6;
  e.engine->SetTheParsedInput(nullptr);
  EXPECT_EQ(FixedText(e.result.parsed.parsedStreetName), longName.substr(0, 31));
  // The written word fits its field and stays STREET, while the other field takes its text from
  // the lexicon value 108.
  EXPECT_EQ(FixedText(e.result.parsed.parsedSuffixWord), "STREET");
  EXPECT_EQ(FixedText(e.result.parsed.parsedSuffix), "ST");
}

// ParsedPostdirectionalText reports the directional word it finds, whatever the name covers.
// ParsedPostdirectional then drops that word if it belongs to the street name, so the first result
// is the same in both cases and the second differs.
TEST(ParsedInputComponentsTest, APostdirectionalInsideTheStreetNameIsNoPostdirectional) {
  const struct {
    const char* name;
    const char* nameWord;
    int nameLength;
    const char* expected;
  } cases[] = {{"NORTH SHORE", "SHORE", 11, ""}, {"SHORE alone", "SHORE", 5, "NORTH"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 NORTH SHORE DR"});
    e.result.recordTypeCode = kPartsMatched;
    e.Give("NORTH", kLexiconDirectional, kPartsNorth);
    e.Give("DR", kLexiconSuffix, 30);
    e.MatchLine("SHORE");
    // The span starts at the right end of SHORE and runs left. Length 5 covers SHORE alone; length
    // 11 adds the space and the five letters of NORTH, which makes the directional part of the
    // name.
    e.StreetName(c.nameWord, c.nameLength);
    e.engine->suffixPosition = e.First("DR");
    // The stored name is filled before the postdirectional is asked for, as the name must be known
    // to tell whether it contains the directional. The chosen length thus reaches both the
    // engine's span and the stored text.
    SetFixedText(e.result.parsed.parsedStreetName, e.engine->ParsedStreetName(nullptr));
    EXPECT_EQ(e.engine->ParsedPostdirectionalText(), "NORTH");
    EXPECT_EQ(e.engine->ParsedPostdirectional(), c.expected);
  }
}

// The written form survives even when the name covers the directional; the standard form is what
// is given up. Without a directional entry both are empty, although the position still points at
// NORTH.
TEST(ParsedInputComponentsTest, APredirectionalInsideTheStreetNameOrWithoutValueIsNoPredirectional) {
  const struct {
    const char* name;
    int nameLength;
    bool directionalEntry;
    const char* expectedWritten;
    const char* expectedStandard;
  } cases[] = {
      {"left of the whole name", 4, true, "NORTH", "N"},
      {"inside the name", 10, true, "NORTH", ""},
      {"a word without a directional value", 4, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 NORTH MAIN ST"});
    e.result.recordTypeCode = kPartsMatched;
    if (c.directionalEntry) e.Give("NORTH", kLexiconDirectional, kPartsNorth);
    e.MatchLine("ST");
    e.StreetName("MAIN", c.nameLength);
    // The position and length are the same in all three cases, so the differing results come from
    // the name's length or from the lexicon entry.
    e.engine->predirectionalPosition = e.First("NORTH");
    e.engine->predirectionalLength = 5;
    const int nameStart = e.First("MAIN");
    // PlainText takes an inclusive range, hence the minus one. A length of 4 stores "MAIN", and 10
    // reaches left over the space to store "NORTH MAIN".
    SetFixedText(e.result.parsed.parsedStreetName, e.Table().PlainText(nameStart, nameStart + c.nameLength - 1));
    EXPECT_EQ(e.engine->ParsedPredirectionalText(false), c.expectedWritten);
    EXPECT_EQ(e.engine->ParsedPredirectional(), c.expectedStandard);
  }
}

// A word at a unit or level position is the first source and the matched record's code the second.
// Rows with a word have code 0 and rows with a code have no word, so each result can be traced to
// one source.
TEST(ParsedInputComponentsTest, TheUnitDesignatorComesFromTheWordOrTheMatchedRecord) {
  const struct {
    const char* name;
    const char* line;
    const char* unitWord;  // null: no unit position
    // -1 leaves the word without a lexicon entry. Such a word is returned as written, like REAR,
    // whereas an entry gives the standard text, so FLOOR becomes "FL".
    int entryCode;
    int entryValue;
    std::int32_t recordCode;  // the matched designator code (0x40: a level designator)
    const char* expected;
    // Puts the word in levelStart instead of designatorStart; the level text is the same from
    // either place.
    bool atLevelPosition = false;
    // When set, the designator is empty even though APT stands at the unit position and has its
    // entry.
    std::uint8_t matchSecondary = 0;
  } cases[] = {
      {"a number sign", "123 MAIN ST # 5", "#", -1, 0, 0, "#"},
      {"a unit word", "123 MAIN ST APT 5", "APT", kLexiconUnit, kPartsApartment, 0, "APT"},
      {"a level word", "123 MAIN ST FLOOR 5", "FLOOR", kLexiconLevel, kPartsFloor, 0, "FL"},
      {"a plain word", "123 MAIN ST REAR 5", "REAR", -1, 0, 0, "REAR"},
      {"the record's number sign", "123 MAIN ST 5", nullptr, -1, 0, 200, "#"},
      {"the record's unit", "123 MAIN ST 5", nullptr, -1, 0, kPartsApartment, "APT"},
      {"the record's level", "123 MAIN ST 5", nullptr, -1, 0, 0x40 | kPartsFloor, "FL"},
      {"no record designator", "123 MAIN ST 5", nullptr, -1, 0, 0, ""},
      {"a level word at the level position", "123 MAIN ST FLOOR 5", "FLOOR", kLexiconLevel, kPartsFloor, 0, "FL",
       true},
      {"a code-9 word has no designator text", "123 MAIN ST REAR 5", "REAR", tarnwicktest::kLexiconCodeNine, 1, 0, ""},
      {"a secondary match without number or designator", "123 MAIN ST APT 5", "APT", kLexiconUnit, kPartsApartment, 0,
       "", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", c.line});
    e.result.recordTypeCode = kPartsMatched;
    e.MatchLine("ST");
    if (c.unitWord != nullptr) {
      (c.atLevelPosition ? e.Workspace().spanState.levelStart : e.Workspace().spanState.designatorStart) =
          e.First(c.unitWord);
      if (c.entryCode >= 0) e.Give(c.unitWord, c.entryCode, c.entryValue);
    }
    e.result.matchSecondaryFlag = c.matchSecondary;
    e.engine->CandidateMatcher().designatorMark = 1;
    // The level bit is combined with the level's value: 0x40 | 1 is 0x41 and reads as "FL".
    // Without the bit the code is a unit value, so 8 reads as "APT", and 0 gives no text.
    e.result.standardization.unitDesignatorCode = c.recordCode;
    EXPECT_EQ(e.engine->ParsedUnitDesignator(), c.expected);
  }
}

// ParsedUnitDesignator is more than a getter: with no match start it also sets the record's
// designator code to zero, so a caller that needs the code has to read it first.
TEST(ParsedInputComponentsTest, ZeroAnchorsClearTheUnitDesignatorWhateverTheRecordHolds) {
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST"});
  e.result.recordTypeCode = kPartsMatched;
  e.result.standardization.unitDesignatorCode = kPartsApartment;
  e.Workspace().startPosition = 0;
  EXPECT_EQ(e.engine->ParsedUnitDesignator(), "");
  EXPECT_EQ(e.result.standardization.unitDesignatorCode, 0);
  EXPECT_EQ(e.Workspace().spanState.designatorStart, 0);
  // With a match start the record's designator is read.
  e.result.standardization.unitDesignatorCode = kPartsApartment;
  // The code had to be set again above because the first call cleared it. This time the start
  // position is not zero, and the same code 8 is read as "APT".
  e.Workspace().startPosition = e.First("ST");
  EXPECT_EQ(e.engine->ParsedUnitDesignator(), "APT");
}

// The packed text is decoded before it is cut. Its five bytes give four characters, since the two
// bytes of the group stand for one: 1, a space for the unreadable character, C and 9.
TEST(ParsedInputComponentsTest, TheSecondaryNumberComesFromTheMatchersFirstChoice) {
  // 1, an unreadable character, a group of readings B/C (C used), 9.
  const std::string packed = {49, 47, static_cast<char>(0x80 | 2), static_cast<char>(0x40 | 3), 57};
  const struct {
    const char* name;
    // Counts decoded characters, not bytes. With 2 the result is "1 ", and the trailing blank is
    // kept.
    int length;
    char suiteLink;
    int choiceLine;
    const char* expected;
  } cases[] = {
      {"decoded", 4, 'N', 1, "1 C9"},
      {"cut to the character count", 2, 'N', 1, "1 "},
      {"a SuiteLink match on the line above the street", 4, 'Y', 2, ""},
      {"a SuiteLink match on the street line", 4, 'Y', 1, "1 C9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST"});
    e.result.recordTypeCode = kPartsMatched;
    e.MatchLine("ST");
    e.result.nineDigit.streetLine = 1;
    e.result.suiteLinkCodes[LookupResult::kSuiteLinkIndicator] = c.suiteLink;
    StreetChoice choice;
    choice.text = packed;
    choice.length = c.length;
    choice.wordGroup = c.choiceLine;
    e.engine->CandidateMatcher().choices = {choice};
    EXPECT_EQ(e.engine->ParsedSecondaryNumber(), c.expected);
  }
}

// An empty result does not imply a cleared position. The position is reset when the number's word
// turns out to be the unit word or the postdirectional; other empty results, such as a match by
// the matcher, leave it in place.
TEST(ParsedInputComponentsTest, RejectedSecondaryNumbersClearTheirMarks) {
  const struct {
    const char* name;
    bool unitIsNumber;
    bool postdirectionalIsNumber;
    std::uint8_t matched;
    std::int32_t recordType;
    const char* expected;
    bool cleared;
    // With the postdirectional kept on a type 17 record, the shared position does no harm: "5B" is
    // returned and the position stays.
    std::uint8_t postdirectionalKept = 0;
    std::uint8_t recordChoice = 0;
    std::uint8_t matchSecondary = 0;
  } cases[] = {
      {"the unit word is the number", true, false, 0, kPartsMatched, "", true},
      {"a kept postdirectional is no number", false, true, 0, 17, "5B", false, 1},
      {"the matcher's record choice", false, false, 0, 17, "", false, 0, 1},
      {"a settled secondary match", false, false, 0, 17, "", false, 0, 0, 1},
      {"the postdirectional is the number", false, true, 0, kPartsMatched, "", true},
      {"the matcher matched", false, false, 1, kPartsMatched, "", false},
      {"a secondary record without choices", false, false, 0, 17, "5B", false},
      {"a street record without choices", false, false, 0, kPartsMatched, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST 5B"});
    e.result.recordTypeCode = c.recordType;
    SetFixedText(e.result.nineDigit.matchedSecondaryNumber, "5B");
    StreetMatchWorkspace& ws = e.Workspace();
    ws.secondaryNumberPosition = e.First("5B");
    ws.secondaryNumberWord = 0;
    if (c.unitIsNumber) {
      // Both roles now point at the same word, so 5B cannot be designator and number at once. The
      // postdirectional rows below set up the same clash.
      ws.spanState.designatorStart = ws.secondaryNumberPosition;
      e.result.candidateSecondaryFlag = 1;
    }
    if (c.postdirectionalIsNumber) {
      ws.postdirectionalPosition = ws.secondaryNumberPosition;
      e.result.postDirectionalCode = 2;
    }
    e.engine->CandidateMatcher().choiceMatched = c.matched;
    e.engine->CandidateMatcher().extendedByRecord = c.recordChoice;
    ws.postdirectionalKept = c.postdirectionalKept;
    e.result.matchSecondaryFlag = c.matchSecondary;
    EXPECT_EQ(e.engine->ParsedSecondaryNumber(), c.expected);
    // Comparing the two booleans checks both directions: the position must be zero in the clearing
    // rows and must not be zero in the others.
    EXPECT_EQ(ws.secondaryNumberPosition == 0, c.cleared);
  }
}

TEST(ParsedInputComponentsTest, TheCityIsReadFromItsSpan) {
  const struct {
    const char* name;
    std::vector<std::string> block;
    // The word at the right end of the span, which has the lower positions; high names the word at
    // the left end. A null low leaves the city positions unset and the city empty.
    const char* low;
    const char* high;
    bool stateRecord;
    const char* expected;
  } cases[] = {
      {"a hyphenated city", {"WILKES-BARRE PA 18701", "123 MAIN ST"}, "PA", "WILKES", true, "WILKES-BARRE"},
      {"a city before the state", {"SPRINGFIELD IL 62701", "123 MAIN ST"}, "IL", "SPRINGFIELD", true, "SPRINGFIELD"},
      {"without the state record", {"SPRINGFIELD IL 62701", "123 MAIN ST"}, "IL", "SPRINGFIELD", false, "SPRINGFIELD IL"},
      {"a city of two words on its own line", {"PA 15201", "NEW CASTLE", "123 MAIN ST"}, "CASTLE", "NEW", false, "NEW CASTLE"},
      {"no city", {"PA 15201", "123 MAIN ST"}, nullptr, nullptr, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e(c.block);
    AFBUF& af = e.engine->Afbuf();
    if (c.low != nullptr) {
      af.city_position = e.First(c.low);
      af.city_end_position = e.Word(c.high).LastPosition();
    }
    // In these rows the span starts at the state, so the state is part of it. The state search
    // lets ParsedCity leave it off: "SPRINGFIELD IL" becomes "SPRINGFIELD", and without the search
    // the state stays in the text.
    if (c.stateRecord) af.stateSearch = {1, e.First(c.low), 2, 0};
    EXPECT_EQ(e.engine->ParsedCity(), c.expected);
  }
}

// No directional or suffix position is set in the engine, so the texts have to be found by walking
// the line from its right end: past the unit to E, then to the suffix candidate STREET, and on to
// N left of the name.
TEST(ParsedInputComponentsTest, DirectionalsAndSuffixAreFoundAfterTheUnitWhenNoSpanHoldsThem) {
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 N MAIN STREET E APT 5"});
  e.result.recordTypeCode = kPartsMatched;
  e.Give("N", kLexiconDirectional, kPartsNorth);
  e.Give("STREET", kLexiconSuffix, kPartsStreetSuffix);
  e.Give("E", kLexiconDirectional, kPartsEast);
  e.MatchLine("5");
  e.StreetName("MAIN");
  StreetMatchWorkspace& ws = e.Workspace();
  ws.spanState.designatorStart = e.First("APT");
  ws.suffixCandidatePosition = e.First("STREET");
  EXPECT_EQ(e.engine->ParsedPostdirectionalText(), "E");
  // The suffix found through the candidate position comes back in its standard form "ST", not as
  // the written STREET.
  EXPECT_EQ(e.engine->ParsedSuffixText(), "ST");
  EXPECT_EQ(e.engine->ParsedSuffix(), "ST");
  EXPECT_EQ(e.engine->ParsedPredirectionalText(false), "N");
  EXPECT_EQ(e.engine->ParsedPredirectional(), "N");
  // A number before the directional ends the search for it.
  ParsedInputEngine f({"PITTSBURGH PA 15201", "N 123 MAIN STREET APT 5"});
  // N has its directional entry here as well, so the empty result is due to 123, which the
  // leftward walk meets first.
  f.Give("N", kLexiconDirectional, kPartsNorth);
  f.Give("STREET", kLexiconSuffix, kPartsStreetSuffix);
  f.MatchLine("5");
  f.Workspace().spanState.designatorStart = f.First("APT");
  EXPECT_EQ(f.engine->FindPredirectionalText(), "");
}

// A walk must stop at the word count of the line even if the match claims more words. The block is
// listed from the bottom up, so the second case places BROADWAY on the top line.
TEST(ParsedInputComponentsTest, SearchesFromTheAnchorEndAtTheLeadingWordOfAOneWordLine) {
  const struct {
    const char* name;
    std::vector<std::string> block;
  } cases[] = {
      {"a line between others", {"PITTSBURGH PA 15201", "BROADWAY", "N ST"}},
      {"the block's first line", {"PITTSBURGH PA 15201", "N ST", "BROADWAY"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e(c.block);
    e.result.recordTypeCode = kPartsMatched;
    e.Give("N", kLexiconDirectional, kPartsNorth);
    e.Give("ST", kLexiconSuffix, kPartsStreetSuffix);
    e.MatchLine("BROADWAY");
    // Larger than the line's single word, so a walk bounded by this count alone would run on into
    // the stale slots.
    e.Workspace().matchWordCount = 4;
    e.Workspace().suffixCandidatePosition = e.First("BROADWAY");
    // Stale words past the line's count, a directional and a suffix, are
    // never met: the walk ends on the line's only word.
    ::WordGroup& g = e.Table().groups[static_cast<std::size_t>(e.Workspace().wordGroup)];
    // Checked with ASSERT because the rest depends on it: slots 1 and 2 are leftovers only while
    // the line has exactly one word.
    ASSERT_EQ(g.wordCount, 1);
    g.words[1] = e.Word("N");
    // The index is set to match the slot, so the stale word looks like a regular member of the
    // line and the word count is what rules it out.
    g.words[1].index = 1;
    g.words[2] = e.Word("ST");
    g.words[2].index = 2;
    EXPECT_EQ(e.engine->ParsedSuffixText(), "");
    EXPECT_EQ(e.engine->ParsedPostdirectionalText(), "");
    EXPECT_EQ(e.engine->FindPredirectionalText(), "");
  }
}

// What is left of the line once the address is taken out is stored as secondary text. PITTSBURGH
// is kept although it equals the city name, because it makes up a whole segment.
TEST(ParsedInputComponentsTest, TheExtraneousTextOfTheLineIsStoredWithTheComponents) {
  const struct {
    const char* name;
    const char* line;
    const char* cityName;
    const char* expected;
  } cases[] = {
      {"words before the number", "ATTN JOHN 123 MAIN ST", "PITTSBURGH", "ATTN JOHN"},
      {"a whole segment is not cleaned", "PITTSBURGH 123 MAIN ST", "PITTSBURGH", "PITTSBURGH"},
      {"no words besides the address", "123 MAIN ST", "PITTSBURGH", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", c.line});
    e.result.recordTypeCode = 17;
    e.result.recordKind = 2;
    e.result.nineDigit.streetLine = 1;
    SetFixedText(e.result.primaryNumber, "123");
    SetFixedText(e.result.streetName, "MAIN");
    SetFixedText(e.result.cityName, c.cityName);
    // In the last case nothing is left over, and the empty result shows that old text is cleared.
    SetFixedText(e.result.parsed.parsedSecondaryText, "STALE");
    e.Give("ST", kLexiconSuffix, kPartsStreetSuffix);
    e.MatchLine("ST");
    e.StreetName("MAIN");
    e.engine->suffixPosition = e.First("ST");
    StreetMatchWorkspace& ws = e.Workspace();
    ws.routeStarts[0] = e.First("123");
    ws.selected.streetStartPosition = e.First("ST");
    // The distance from the low end of ST to the high end of MAIN, both included: "MAIN ST" gives
    // 7.
    ws.selected.streetSpanLength = e.Word("MAIN").LastPosition() - e.First("ST") + 1;
    e.engine->SetTheParsedInput(nullptr);
    EXPECT_EQ(FixedText(e.result.parsed.parsedSecondaryText), c.expected);
    EXPECT_EQ(FixedText(e.result.parsed.parsedPrimaryNumber), "123");
    EXPECT_EQ(FixedText(e.result.parsed.parsedStreetName), "MAIN");
  }
}

TEST(ParsedInputComponentsTest, TheStepIsTimed) {
  // Timing is switched on before the engine is built and off again after the step, because the
  // switch is not tied to this engine and would otherwise stay on for later tests.
  SetStepTiming(true);
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 E MAIN ST APT 5"});
  MatchPartsMainStreet(e);
  e.engine->SetTheParsedInput(nullptr);
  SetStepTiming(false);
  bool found = false;
  // Making the literal a std::string compares the characters of the name rather than two pointers.
  for (const auto& timer : e.engine->lookupContext.stepTimer.Timers()) found = found || timer->Name() == std::string("SetTheParsedInput");
  EXPECT_TRUE(found);
  // The timers are released after their names have been read. The check above is an EXPECT, so the
  // release is reached even when the timer is not found.
  e.engine->lookupContext.stepTimer.Release();
}

}  // namespace
