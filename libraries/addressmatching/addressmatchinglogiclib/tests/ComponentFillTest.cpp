// The street and record components of an answer written into the output:
// answers of the street corpus, change flags, unit formats, the pound-sign
// secondary, private mailboxes, military words and the input's own
// components.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AddressCasFixture.h"
#include "CandidateFixtures.h"
#include "DrillDownFixtures.h"
#include "ForwardingParser.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "testing/address_corpus.h"
#include "testing/parser_harness.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// Casing is switched on and set to 0, which gives capitals in the output. Tests change single
// formats on the returned copy, so each starts from the same base.
ML::CMatchingPrefs UpperCasePrefs() {
  ML::CMatchingPrefs prefs;
  prefs.casingOff = false;
  prefs.CASING = 0;
  return prefs;
}

// Empty parts are skipped together with their space, so an answer without directionals or unit
// still compares equal to the plain input line.
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

class ComponentFillTest : public DrillDownTest {
 protected:
  // Searches the address and fills the output from its first answer.
  ML::CMatchingOutput FillFirstAnswer(const ML::CMatchingPrefs& prefs, const std::string& line1,
                                      const std::string& lastLine = "SPRINGFIELD IL 62704",
                                      const std::string& line2 = std::string()) {
    // Tests call this several times, and the fill below reads the first answer. A fresh stack
    // keeps an answer of the previous address from taking that place.
    stack = ML::CCASSAnswerStack();
    // The search works on the reading made here, so Prepare has to run first. The same parser is
    // then handed to the fill, which needs the reading as well as the answer.
    auto& parser = Prepare(line1, lastLine, line2);
    SearchCurrent();
    ML::CMatchingOutput output;
    EXPECT_GE(stack.Count(), 1) << line1;
    // The expectation above records a failure but doesn't stop the function, so this return keeps
    // GetAt from being used on an empty stack. The caller then sees a default output.
    if (stack.Count() == 0) return output;
    Matcher::FillStreetComponents(prefs, parser, stack.GetAt(0), false, &data.cityState, output, true);
    return output;
  }
};

// Every corpus address the street search answers gives back its own
// components, and the result type of its record.
TEST_F(ComponentFillTest, CorpusAnswersWriteTheirComponents) {
  int filled = 0;
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    if (address.recordType == 'R' || address.recordType == 'G') continue;
    const ML::CMatchingOutput out = FillFirstAnswer(UpperCasePrefs(), address.line1, address.lastLine, address.line2);
    std::string line = Joined({out.PrimaryNumber, out.PreDirectional, out.StreetName, out.Suffix, out.PostDirectional,
                               out.UnitDesignator, out.UnitNumber});
    // For a box answer the street name holds the box word and the primary number the box, so the
    // street comes first: PO BOX and 45 give PO BOX 45.
    if (address.recordType == 'P') line = Joined({out.StreetName, out.PrimaryNumber});
    EXPECT_EQ(line, address.line1) << address.lastLine;
    switch (address.recordType) {
      case 'S': EXPECT_EQ(out.MatchType, 10) << address.line1; break;
      case 'F': EXPECT_EQ(out.MatchType, 0) << address.line1; break;
      case 'P': EXPECT_EQ(out.MatchType, 4) << address.line1; break;
      // A high-rise answer is 2 for the default record and 3 for a unit's own record. The corpus
      // has such addresses with and without a unit, so either is accepted here and the next
      // high-rise test tells them apart.
      case 'H': EXPECT_TRUE(out.MatchType == 2 || out.MatchType == 3) << address.line1; break;
      default: break;
    }
    EXPECT_EQ(out.JobFileStatusCode, 0) << address.line1;
    ++filled;
  }
  // The loop skips some record types, and an empty corpus would pass without checking anything.
  // The lower bound makes such a run fail.
  EXPECT_GE(filled, 15);
}

// The last line of every corpus answer: its own city, state and ZIP Code.
TEST_F(ComponentFillTest, CorpusAnswersWriteTheirLastLine) {
  int filled = 0;
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    if (address.recordType == 'R' || address.recordType == 'G') continue;
    stack = ML::CCASSAnswerStack();
    Prepare(address.line1, address.lastLine, address.line2);
    SearchCurrent();
    // An assertion is possible here because the test body returns void. It guards the GetAt below,
    // which needs at least one answer.
    ASSERT_GE(stack.Count(), 1) << address.line1;
    ML::CMatchingOutput out;
    Matcher::FillLastLine(UpperCasePrefs(), info, stack.GetAt(0).GetEffectiveLocation(), data.cityState, out);
    // The trailing space makes the comparison end at a word boundary, so the state has to match as
    // a whole word. The ZIP Code is compared separately with the corpus field.
    const std::string cityAndState = out.City + " " + out.State + " ";
    EXPECT_EQ(address.lastLine.substr(0, cityAndState.size()), cityAndState) << address.line1;
    EXPECT_EQ(out.ZipCode, address.zip) << address.line1;
    EXPECT_EQ(out.Coded, 1);
    ++filled;
  }
  EXPECT_GE(filled, 15);
}

// The same building gives two kinds of answer. Without a unit the default record is taken, with
// result 2, and APT 5 finds its own record, with result 3 and the default flag clear.
TEST_F(ComponentFillTest, HighRiseDefaultAndUnitRecordsByDefaultFlag) {
  const ML::CMatchingOutput byDefault = FillFirstAnswer(UpperCasePrefs(), "200 MAIN ST");
  EXPECT_EQ(byDefault.DefaultRecord, 1);
  EXPECT_EQ(byDefault.MatchType, 2);
  const ML::CMatchingOutput unit = FillFirstAnswer(UpperCasePrefs(), "200 MAIN ST APT 5");
  EXPECT_EQ(unit.DefaultRecord, 0);
  EXPECT_EQ(unit.MatchType, 3);
  EXPECT_EQ(unit.UnitDesignator, "APT");
  EXPECT_EQ(unit.UnitNumber, "5");
}

// Format 0 writes the short form, 1 the short form with a period, 2 the full word, and 3 keeps
// what the input wrote. Bit 0x004 compares output with input and not with the record: STREET under
// format 2 is unchanged if the input said STREET, but changed if it said ST.
TEST_F(ComponentFillTest, SuffixFormsAndTheirChangeFlag) {
  struct Row {
    const char* line;
    int format;
    const char* suffix;
    bool changed;
  };
  const std::vector<Row> rows = {
      {"150 MAIN STREET", 0, "ST", true},  {"150 MAIN STREET", 2, "STREET", false},
      {"150 MAIN STREET", 3, "STREET", false}, {"150 MAIN ST", 3, "ST", false},
      {"150 MAIN ST", 1, "ST.", true},     {"150 MAIN ST", 2, "STREET", true},
  };
  for (const Row& row : rows) {
    ML::CMatchingPrefs prefs = UpperCasePrefs();
    prefs.SUFFIX_FORMAT = row.format;
    const ML::CMatchingOutput out = FillFirstAnswer(prefs, row.line);
    EXPECT_EQ(out.Suffix, row.suffix) << row.line << " format " << row.format;
    EXPECT_EQ((out.JobFileStatusCode & 0x004) != 0, row.changed) << row.line << " format " << row.format;
    // Bit 0x400 reports a changed street name, so a new suffix form alone must leave it clear.
    EXPECT_EQ(out.JobFileStatusCode & 0x400, 0) << row.line;
  }
}

// CEDAR ST is an alias of MAIN ST in the sample data. Unless the alias is kept, the base name
// replaces it and bit 0x400 is set. Keeping aliases changes nothing for input that already uses
// the base name.
TEST_F(ComponentFillTest, AliasAnswersWriteTheBaseOrTheAliasName) {
  struct Row {
    const char* line;
    bool keepAlias;
    const char* street;
    bool changed;
  };
  const std::vector<Row> rows = {
      {"150 CEDAR ST", false, "MAIN", true}, {"150 CEDAR ST", true, "CEDAR", false},
      {"150 MAIN ST", true, "MAIN", false},
  };
  for (const Row& row : rows) {
    ML::CMatchingPrefs prefs = UpperCasePrefs();
    prefs.KEEP_ALIAS_ADDRESS = row.keepAlias;
    const ML::CMatchingOutput out = FillFirstAnswer(prefs, row.line);
    EXPECT_EQ(out.StreetName, row.street) << row.line << " keep " << row.keepAlias;
    EXPECT_EQ((out.JobFileStatusCode & 0x400) != 0, row.changed) << row.line << " keep " << row.keepAlias;
  }
}

// Format 3 returns the directional exactly as written, including the period of N., while formats 0
// to 2 each give one fixed form for the same input N.
TEST_F(ComponentFillTest, DirectionalFormats) {
  struct Row {
    int format;
    const char* line;
    const char* predirectional;
  };
  const std::vector<Row> rows = {
      {0, "150 N MAIN ST", "N"},      {2, "150 N MAIN ST", "NORTH"},    {1, "150 N MAIN ST", "N."},
      {3, "150 NORTH MAIN ST", "NORTH"}, {3, "150 N MAIN ST", "N"},     {3, "150 N. MAIN ST", "N."},
  };
  for (const Row& row : rows) {
    ML::CMatchingPrefs prefs = UpperCasePrefs();
    prefs.PREDIRECTIONAL_FORMAT = row.format;
    const ML::CMatchingOutput out = FillFirstAnswer(prefs, row.line, "SPRINGFIELD IL 62701");
    EXPECT_EQ(out.PreDirectional, row.predirectional) << row.line << " format " << row.format;
  }
}

TEST_F(ComponentFillTest, UnitDesignatorFormatsAndFormat42) {
  struct Row {
    int format;
    const char* designator;
    std::int32_t id;
  };
  // Format 42 writes a pound sign in place of the designator and drops its code to -1, but keeps
  // the unit number. The id column only separates -1 from a real code; 110 itself is not compared.
  const std::vector<Row> rows = {{0, "APT", 110}, {2, "APARTMENT", 110}, {42, "#", -1}};
  for (const Row& row : rows) {
    ML::CMatchingPrefs prefs = UpperCasePrefs();
    prefs.UNIT_DESIGNATOR_FORMAT = row.format;
    const ML::CMatchingOutput out = FillFirstAnswer(prefs, "200 MAIN ST APT 5");
    EXPECT_EQ(out.UnitDesignator, row.designator) << row.format;
    EXPECT_EQ(out.UnitNumber, "5") << row.format;
    if (row.id == -1) {
      EXPECT_EQ(out.UnitDesignatorCode, -1);
    } else {
      EXPECT_NE(out.UnitDesignatorCode, -1);
    }
  }
}

// The option decides where a pound-sign unit goes. When set, # and 7 fill the unit fields. When
// clear, those fields are empty, the code is -1 and the whole text # 7 moves to the extraneous
// secondary, so the unit is never written in both places.
TEST_F(ComponentFillTest, PoundSignSecondaryAsExtraneousTextWhenTheOptionIsClear) {
  ML::CMatchingPrefs prefs = UpperCasePrefs();
  prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = true;
  ML::CMatchingOutput out = FillFirstAnswer(prefs, "150 MAIN ST # 7");
  EXPECT_EQ(out.UnitDesignator, "#");
  EXPECT_EQ(out.UnitNumber, "7");
  EXPECT_EQ(out.ExtraneousSecondary, "");
  prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = false;
  out = FillFirstAnswer(prefs, "150 MAIN ST # 7");
  EXPECT_EQ(out.UnitDesignator, "");
  EXPECT_EQ(out.UnitNumber, "");
  EXPECT_EQ(out.UnitDesignatorCode, -1);
  EXPECT_EQ(out.ExtraneousSecondary, "# 7");
  // A designator the table knows is written whatever the option.
  out = FillFirstAnswer(prefs, "150 MAIN ST APT 7");
  EXPECT_EQ(out.UnitDesignator, "APT");
  EXPECT_EQ(out.UnitNumber, "7");
  EXPECT_EQ(out.ExtraneousSecondary, "");
}

TEST_F(ComponentFillTest, PrivateMailboxOfTheReading) {
  ML::CMatchingPrefs prefs = UpperCasePrefs();
  ML::CMatchingOutput out = FillFirstAnswer(prefs, "150 MAIN ST PMB 12");
  EXPECT_EQ(out.PMBDesignator, "PMB");
  EXPECT_EQ(out.PMBNumber, "12");
  EXPECT_EQ(out.PMBInfo, "PMB 12");
  EXPECT_EQ(out.PMBInLine, 1);
  // The mailbox designator follows the unit designator format, and the combined text is built from
  // the formatted designator: format 1 turns PMB 12 into P.M.B. 12.
  prefs.UNIT_DESIGNATOR_FORMAT = 1;
  out = FillFirstAnswer(prefs, "150 MAIN ST PMB 12");
  EXPECT_EQ(out.PMBDesignator, "P.M.B.");
  EXPECT_EQ(out.PMBInfo, "P.M.B. 12");
  out = FillFirstAnswer(prefs, "150 MAIN ST");
  EXPECT_EQ(out.PMBInfo, "");
  EXPECT_EQ(out.PMBInLine, 0);
}

// Casing 1 gives small letters and casing 2 a leading capital. It applies to the street name,
// suffix and designator alike, although the input is in capitals.
TEST_F(ComponentFillTest, LettersOfTheInputCasedByThePreference) {
  ML::CMatchingPrefs prefs = UpperCasePrefs();
  prefs.CASING = 1;
  ML::CMatchingOutput out = FillFirstAnswer(prefs, "200 MAIN ST APT 5b");
  EXPECT_EQ(out.StreetName, "main");
  EXPECT_EQ(out.Suffix, "st");
  EXPECT_EQ(out.UnitDesignator, "apt");
  prefs.CASING = 2;
  out = FillFirstAnswer(prefs, "150 MAIN ST");
  EXPECT_EQ(out.StreetName, "Main");
  EXPECT_EQ(out.Suffix, "St");
}

TEST_F(ComponentFillTest, PoBoxAnswerWritesTheBoxWordAndForgetsTheSecondary) {
  ML::CMatchingPrefs prefs = UpperCasePrefs();
  ML::CMatchingOutput out = FillFirstAnswer(prefs, "PO BOX 45", "SPRINGFIELD IL 62701");
  EXPECT_EQ(out.StreetName, "PO BOX");
  EXPECT_EQ(out.PrimaryNumber, "45");
  EXPECT_EQ(out.MatchType, 4);
  // Filling a box answer also changes the parser: its unit line is reset to -1. Code that still
  // needs the secondary of the reading has to fetch it before the fill.
  EXPECT_EQ(harness.Parser().GetUnitLine(), -1);
  prefs.POBOX_FORMAT = 1;
  out = FillFirstAnswer(prefs, "PO BOX 45", "SPRINGFIELD IL 62701");
  EXPECT_EQ(out.StreetName, "P.O. BOX");
}

// A reading whose first unit carries the word it is given as designator.
class DesignatorWordParser : public component_fixtures::ForwardingParser {
 public:
  DesignatorWordParser(ML::CParsedAddressInterface& inner, std::string word)
      : ForwardingParser(inner), word_(std::move(word)) {}
  void GetUnitDesignatorText(std::string& text) const override {
    // The wrapped parser is asked first and the given word is used only if it has no designator,
    // so one that was really read is kept.
    inner_.GetUnitDesignatorText(text);
    if (text.empty()) text = word_;
  }

 private:
  std::string word_;
};

TEST_F(ComponentFillTest, BuildingWordOfAStreetAnswerBecomesTheExtraInformation) {
  struct Row {
    const char* word;
    const char* extra;
  };
  // The building words count only as whole, exact words: CONDO, VILLA and CN are passed on as
  // extra information, while the plural CONDOS gives nothing.
  for (const Row& row : std::vector<Row>{{"CONDO", "CONDO"}, {"VILLA", "VILLA"}, {"CN", "CN"}, {"CONDOS", ""}}) {
    stack = ML::CCASSAnswerStack();
    // The unit 12 is written without a designator, which leaves room for the word supplied by the
    // wrapper.
    auto& parser = Prepare("150 MAIN ST 12", "SPRINGFIELD IL 62704");
    SearchCurrent();
    ASSERT_GE(stack.Count(), 1);
    // The search runs on the plain reading, and only the fill sees the added word. This is why the
    // steps of the helper are repeated here by hand.
    DesignatorWordParser worded(parser, row.word);
    ML::CMatchingOutput out;
    Matcher::FillStreetComponents(UpperCasePrefs(), worded, stack.GetAt(0), false, &data.cityState, out, true);
    EXPECT_EQ(out.ExtraInfo, row.extra) << row.word;
  }
}

// The sample dictionary with the military box words.
testkit::AddressCas MilitaryWordsCas() {
  // The box words have to be in the dictionary before the data is loaded, so they are added to the
  // sample here and not in the test.
  testkit::AddressCas cas = testkit::SampleCityStateCas();
  for (const char* word : {"CMR", "CPR", "PSC", "UMR", "OMC", "UPR", "OPC"}) cas.strings.words.push_back(word);
  return cas;
}

TEST(MilitaryComponentFillTest, BoxWordsKeepTheirCapitalsUnderProperCasing) {
  address_cas_fixture::AddressCasFile data;
  ASSERT_TRUE(data.Load(MilitaryWordsCas()));
  AddressMatching::Parsing::CTokenListProcessor processor;
  testkit::ParserHarness harness{processor, nullptr};
  struct Row {
    const char* line;
    int casing;
    std::int32_t type;
    const char* street;
  };
  // The result type depends on the box word: 15 for UPR, 13 for CPR and 16 for OPC. Casing 2
  // leaves these words in capitals, where an ordinary word such as MAIN becomes Main, but casing 1
  // still lowers them.
  const std::vector<Row> rows = {
      {"UPR 5 BOX 10", 2, 15, "UPR 5"}, {"UPR 5 BOX 10", 0, 15, "UPR 5"}, {"UPR 5 BOX 10", 1, 15, "upr 5"},
      {"CPR 5 BOX 10", 2, 13, "CPR 5"}, {"OPC 5 BOX 10", 2, 16, "OPC 5"},
  };
  for (const Row& row : rows) {
    testkit::ParserFields fields;
    fields.line1 = row.line;
    fields.lastLine = "APO AE 09021";
    ASSERT_TRUE(harness.ParseFields(fields)) << row.line;
    auto& parser = harness.Parser();
    // Everything below relies on the military reading, so a line read as another kind stops the
    // test before it can give misleading names.
    ASSERT_EQ(parser.GetCandidateKind(), 4) << row.line;
    ML::CAnswerCandidate answer = candidate_fixtures::Candidate(DF::CPlus4Data::TypeS, 1234, 0, "10");
    // The answer is built by hand without a search. The keys it came with are replaced by those of
    // the street text just read, so that answer and reading name the same street.
    answer.StreetKeys.Clear();
    std::string street;
    parser.GetStreetText(street);
    AddressMatching::Parsing::GetSemanticStringTable()->NormalizeToKeyList(street, answer.StreetKeys);
    answer.Record.primaryRange = candidate_fixtures::Range("1", "99");
    // The number 10 is matched against the range 1 to 99 so that the answer carries a filled
    // primary match, as one found by a search would.
    answer.Record.primaryRange.MatchNumber(candidate_fixtures::Number("10"), answer.PrimaryMatch);
    ML::CMatchingPrefs prefs = UpperCasePrefs();
    prefs.CASING = row.casing;
    ML::CMatchingOutput out;
    // No City-State data is passed, so this fill has to work with a null pointer there.
    Matcher::FillStreetComponents(prefs, parser, answer, true, nullptr, out, true);
    EXPECT_EQ(out.MatchType, row.type) << row.line;
    EXPECT_EQ(out.StreetName, row.street) << row.line << " casing " << row.casing;
    EXPECT_EQ(out.PrimaryNumber, "10");
  }
}

// The record is a default one without content, so each component has to come from the reading. The
// preferences still apply: with suffix format 2 the suffix is written as the full word STREET.
TEST_F(ComponentFillTest, RecordComponentsComeFromTheInput) {
  ML::CMatchingPrefs prefs = UpperCasePrefs();
  prefs.SUFFIX_FORMAT = 2;
  auto& parser = Prepare("151 N MAIN STREET APT 9", "SPRINGFIELD IL 62701");
  DF::CPlus4Data none;
  ML::CMatchingOutput out;
  Matcher::FillRecordComponents(prefs, info, parser, false, none, out, true);
  EXPECT_EQ(out.PrimaryNumber, "151");
  EXPECT_EQ(out.PreDirectional, "N");
  EXPECT_EQ(out.StreetName, "MAIN");
  EXPECT_EQ(out.Suffix, "STREET");
  EXPECT_EQ(out.UnitDesignator, "APT");
  EXPECT_EQ(out.UnitNumber, "9");
  EXPECT_EQ(out.MatchType, 10);  // no record type: the street reading's
  // Without the secondary flag no unit is written.
  ML::CMatchingOutput plain;
  // A new output is used because the first one already holds APT 9, which would hide whether this
  // call writes a unit.
  Matcher::FillRecordComponents(prefs, info, parser, false, none, plain, false);
  EXPECT_EQ(plain.UnitDesignator, "");
  EXPECT_EQ(plain.UnitDesignatorCode, -1);
}

TEST_F(ComponentFillTest, RecordComponentsOfBoxAndRouteReadings) {
  ML::CMatchingPrefs prefs = UpperCasePrefs();
  struct Row {
    const char* line;
    const char* street;
    std::int32_t type;
  };
  // Without a record type the result follows the kind of reading: 4 for the box, as with a real
  // box answer, and 7 for the route. The route number belongs to the street text, so RR 2 stays
  // together.
  const std::vector<Row> rows = {{"PO BOX 45", "PO BOX", 4}, {"RR 2 BOX 17", "RR 2", 7}};
  for (const Row& row : rows) {
    auto& parser = Prepare(row.line, "SPRINGFIELD IL 62701");
    DF::CPlus4Data none;
    ML::CMatchingOutput out;
    Matcher::FillRecordComponents(prefs, info, parser, false, none, out, true);
    EXPECT_EQ(out.StreetName, row.street) << row.line;
    EXPECT_EQ(out.MatchType, row.type) << row.line;
  }
}

// A reading of the line as a PO box, whatever the parser made of it.
class BoxReadingParser : public component_fixtures::ForwardingParser {
 public:
  using ForwardingParser::ForwardingParser;
  // Lines such as PO B need not be read as a box by the parser. Fixing the kind at 5 sends each
  // row into the box handling whatever the parser decided.
  int GetCandidateKind() const override { return 5; }
};

TEST_F(ComponentFillTest, WrittenPoLineKeepsItsTextAtLogicLevelOne) {
  struct Row {
    const char* line;
    int level;
    bool matched;
    const char* street;
  };
  // The written text survives only if all conditions hold: level 1, no match, PO in capitals, and
  // a rest made of digits or one letter. The last four rows break one condition each (level 0, a
  // match, the mixed 12A, the small o) and get PO BOX.
  const std::vector<Row> rows = {
      {"PO 12", 1, false, "12"},      {"PO B", 1, false, "B"},       {"PO 12", 0, false, "PO BOX"},
      {"PO 12", 1, true, "PO BOX"},   {"PO 12A", 1, false, "PO BOX"}, {"Po 12", 1, false, "PO BOX"},
  };
  for (const Row& row : rows) {
    auto& inner = Prepare(row.line, "SPRINGFIELD IL 62701");
    BoxReadingParser parser(inner);
    ML::CMatchingPrefs prefs = UpperCasePrefs();
    prefs.MATCHING_LOGIC_LEVEL = row.level;
    ML::CMatchingOutput out;
    // The match flag is an input to the fill although it lives in the output object, so it has to
    // be set before the call.
    out.MatchSucceeded = row.matched ? 1 : 0;
    DF::CPlus4Data none;
    Matcher::FillRecordComponents(prefs, info, parser, false, none, out, true);
    EXPECT_EQ(out.StreetName, row.street) << row.line << " level " << row.level;
  }
}

// This entry point takes the whole answer instead of a bare record. The search has to run first,
// and the results agree with those of the direct street fill for the same box.
TEST_F(ComponentFillTest, FillFromRecordTakesTheAnswersRecordType) {
  auto& parser = Prepare("PO BOX 45", "SPRINGFIELD IL 62701");
  SearchCurrent();
  ASSERT_GE(stack.Count(), 1);
  ML::CMatchingOutput out;
  Matcher::FillFromRecord(UpperCasePrefs(), info, parser, false, stack.GetAt(0), out);
  EXPECT_EQ(out.StreetName, "PO BOX");
  EXPECT_EQ(out.PrimaryNumber, "45");
  EXPECT_EQ(out.MatchType, 4);
}

}  // namespace
