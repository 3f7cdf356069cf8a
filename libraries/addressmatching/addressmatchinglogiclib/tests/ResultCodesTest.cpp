// The result code of a match with one answer and the error code of an
// address that was not coded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "testing/sample_dictionary.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;

// A last line whose city text, ZIP record flags and ZIP token the test sets.
class CodeLastLine : public candidate_fixtures::FakeLastLine {
 public:
  // Agrees with the "IL" that Run puts in the output, so a row sees a state change only when it
  // sets another state.
  CodeLastLine() { parsedStateId = testkit::sample_ids::kIllinois; }
  std::string cityText = "SPRINGFIELD";
  // False means that a ZIP Code was given but not found. A last line without a ZIP Code is told by
  // noZipToken instead.
  bool zipFound = true;
  bool generalDelivery = false;
  bool nonNumericZip = false;
  bool noZipToken = false;  // the last line gives no ZIP Code at all

  std::string GetCityText() const override { return cityText; }
  bool HasUnsetZipKey() const override { return noZipToken; }
  bool HasLocationFlag() const override { return zipFound; }
  bool GetZipRecordFlag() const override { return generalDelivery; }
  bool IsUnfoundNonNumericZip() const override { return nonNumericZip; }
};

struct Setting {
  CodeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  ML::CAnswerCandidate answer = Candidate();
  ML::CMatchingInput input;
  ML::CMatchingOutput output;
  // Held here because a row's change runs before the push. Run hands it to the stack afterwards.
  bool secondaryLine = false;
};

class ResultCodesTest : public candidate_fixtures::ParsedFixture {
 protected:
  // Runs the result code over a clean answer changed by change.
  static void Run(const std::function<void(Setting&)>& change, Setting& s) {
    // The input city differs from the output city in case only, so the row without a city key but
    // with the same input city shows that case is ignored when the two are compared.
    s.input.City = "Springfield";
    s.output.City = "SPRINGFIELD";
    s.output.State = "IL";
    s.output.DPVConfirmation = 'Y';
    // Runs after the defaults so that it can override them, and before the push so that the pushed
    // answer carries the change.
    change(s);
    ASSERT_TRUE(s.stack.Push(s.lastLine, s.answer));
    s.stack.SetSecondaryLineFlag(s.secondaryLine);
    ML::AssignResultCode(s.lastLine, s.stack, s.input, s.output);
  }
};

TEST_F(ResultCodesTest, ResultCodeRules) {
  struct Row {
    const char* what;
    std::function<void(Setting&)> change;
    std::int32_t code;
    // Bits of JobFileStatusCode: 0x01 city, 0x02 street, 0x04 suffix, 0x08 state, 0x10 ZIP, 0x20
    // predirectional, 0x40 postdirectional. They can say more than the result code: both
    // directionals give 79 but have their own bits, and a city text that differs under an agreeing
    // key sets 0x01 while the code stays 0.
    std::int32_t changeBits;
  };
  const std::vector<Row> rows = {
      {"clean", [](Setting&) {}, 0, 0},
      {"blank confirmation", [](Setting& s) { s.output.DPVConfirmation = ' '; }, 0, 0},
      {"unique ZIP", [](Setting& s) { s.output.LastLineFlag = 1; }, 7, 0},
      {"general delivery over unique",
       [](Setting& s) {
         // Both conditions hold here, and general delivery's 8 wins over the unique ZIP's 7.
         s.output.LastLineFlag = 1;
         s.lastLine.generalDelivery = true;
       },
       8, 0},
      {"trailing letter dropped", [](Setting& s) { s.output.DPVFootnotes = "AATA"; }, 15, 0},
      {"TA first is no drop", [](Setting& s) { s.output.DPVFootnotes = "TAAA"; }, 0, 0},
      {"phantom route over missing secondary",
       [](Setting& s) {
         // The 'D' alone would give 93, so 14 shows that the suppressed add-on is looked at first.
         s.output.AddOnSuppressed = 1;
         s.output.DPVConfirmation = 'D';
       },
       14, 0},
      {"no add-on",
       [](Setting& s) {
         // An addOnHigh of -2 marks the record as having no add-on. The last-line flag, which
         // alone gives 7, is set as well to show that 422 comes before it.
         s.answer.Record.addOnHigh = -2;
         s.output.LastLineFlag = 1;
       },
       422, 0},
      {"alternate alias",
       [](Setting& s) {
         // For an answer reached through an alias the location type picks the code: 1 gives 13, 2
         // gives 12 and 5 gives 11.
         s.answer.ViaAlias = 1;
         s.answer.AliasLocation.locationType = 1;
       },
       13, 0},
      {"ZIP move",
       [](Setting& s) {
         s.answer.ViaAlias = 1;
         s.answer.AliasLocation.locationType = 2;
       },
       12, 0},
      {"alias kind 5",
       [](Setting& s) {
         s.answer.ViaAlias = 1;
         s.answer.AliasLocation.locationType = 5;
       },
       11, 0},
      {"suffix and city",
       [](Setting& s) {
         // Grade 4 does not count as a street change, whereas grade 3 does in a later row. The
         // unmatched suffix adds 0x04 and the other city key 0x01, which makes 0x05, and the
         // change table gives 65 for suffix and city.
         s.answer.LocationMatch.Score.kind = 4;
         s.answer.LocationMatch.SuffixMatched = 0;
         s.lastLine.keyId = 9;
       },
       65, 0x05},
      {"city case only", [](Setting& s) { s.output.City = "Springfield"; }, 0, 0},
      {"city text differs, key agrees", [](Setting& s) { s.lastLine.cityText = "SPRINGFELD"; }, 0, 0x01},
      {"city kept", [](Setting& s) {
         // The same differing key as in the row for suffix and city, but a kept city reports
         // neither a code nor a bit.
         s.lastLine.keyId = 9;
         s.output.CityKept = 1;
       },
       0, 0},
      {"no city key, same input city", [](Setting& s) { s.lastLine.keyId = -1; }, 0, 0},
      {"no city key, other input city",
       [](Setting& s) {
         // With no key to compare, the city on the input is compared with the output city, and the
         // misspelling counts as a change.
         s.lastLine.keyId = -1;
         s.input.City = "SPRINGFELD";
       },
       21, 0x01},
      {"ZIP", [](Setting& s) { s.answer.LocationMatch.ZipMatchesInput = 0; }, 25, 0x10},
      {"state", [](Setting& s) { s.output.State = "WI"; }, 27, 0x08},
      {"street grade 3", [](Setting& s) { s.answer.LocationMatch.Score.kind = 3; }, 31, 0x02},
      {"secondary line", [](Setting& s) { s.secondaryLine = true; }, 31, 0x02},
      {"predirectional", [](Setting& s) { s.answer.LocationMatch.PredirMatched = 0; }, 79, 0x20},
      {"postdirectional", [](Setting& s) { s.answer.LocationMatch.PostdirMatched = 0; }, 79, 0x40},
      {"everything",
       [](Setting& s) {
         // Replaces the whole location match, so it has to come before the single flags, which it
         // would otherwise overwrite. The postdirectional is left matched, hence 0x3F without
         // 0x40.
         s.answer.LocationMatch = candidate_fixtures::CleanMatch(2);
         s.answer.LocationMatch.SuffixMatched = 0;
         s.answer.LocationMatch.PredirMatched = 0;
         s.answer.LocationMatch.ZipMatchesInput = 0;
         s.lastLine.keyId = 9;
         s.output.State = "WI";
       },
       59, 0x3F},
      {"missing secondary", [](Setting& s) { s.output.DPVConfirmation = 'D'; }, 93, 0},
      {"invalid secondary",
       [](Setting& s) {
         s.output.DPVConfirmation = 'S';
         s.output.DPVFootnotes = "AACC";
       },
       92, 0},
      {"CC first",
       [](Setting& s) {
         // The position of the pair matters: CC after another pair gives 92, CC in front gives 96.
         s.output.DPVConfirmation = 'S';
         s.output.DPVFootnotes = "CCAA";
       },
       96, 0},
      {"changed street keeps DPV rule away",
       [](Setting& s) {
         // A missing secondary gives 93 only when nothing in the address changed; here the street
         // change's 31 stands.
         s.answer.LocationMatch.Score.kind = 3;
         s.output.DPVConfirmation = 'D';
       },
       31, 0x02},
  };
  for (const Row& row : rows) {
    Setting s;
    // A failed push returns from Run only, so the checks below still run for that row and the loop
    // goes on.
    Run(row.change, s);
    EXPECT_EQ(s.output.ResultCode, row.code) << row.what;
    EXPECT_EQ(s.output.JobFileStatusCode, row.changeBits) << row.what;
  }
}

TEST_F(ResultCodesTest, ErrorCodeRules) {
  const AddressMatching::Parsing::CAddressBlockParser unparsed;
  struct Row {
    const char* what;
    std::function<void(Setting&)> change;
    const char* line;  // null: no delivery line was parsed
    std::int32_t code;
  };
  // zipFound stays true here, yet the row expects 111, the table's code for all three parts
  // missing. The absent ZIP token therefore outweighs the found flag.
  const auto noLastLine = [](Setting& s) {
    s.lastLine.cityEmpty = s.lastLine.stateEmpty = true;
    s.lastLine.keyId = -1;
    s.lastLine.parsedStateId = -1;
    s.lastLine.noZipToken = true;
  };
  const std::vector<Row> rows = {
      {"withdrawn, invalid primary",
       [](Setting& s) {
         // Once the ZIP+4 is withdrawn, the footnotes choose the code through the same pairs as
         // the DPV failure codes: M1 491, C1 496, CC 492, N1 493, P1 494.
         s.output.ZipPlus4Withdrawn = 1;
         s.output.DPVFootnotes = "AAM1";
       },
       "123 MAIN ST", 491},
      {"withdrawn, invalid required secondary",
       [](Setting& s) {
         s.output.ZipPlus4Withdrawn = 1;
         s.output.DPVFootnotes = "AAC1";
       },
       "123 MAIN ST", 496},
      {"withdrawn, invalid secondary",
       [](Setting& s) {
         s.output.ZipPlus4Withdrawn = 1;
         s.output.DPVFootnotes = "AACC";
       },
       "123 MAIN ST", 492},
      {"withdrawn, missing secondary",
       [](Setting& s) {
         s.output.ZipPlus4Withdrawn = 1;
         s.output.DPVFootnotes = "AAN1";
       },
       "123 MAIN ST", 493},
      {"withdrawn, invalid box",
       [](Setting& s) {
         s.output.ZipPlus4Withdrawn = 1;
         s.output.DPVFootnotes = "AAP1";
       },
       "123 MAIN ST", 494},
      {"no add-on", [](Setting& s) { s.answer.Record.addOnHigh = -2; }, "123 MAIN ST", 422},
      {"no add-on, input given back",
       [](Setting& s) {
         // The fallback flag takes away the 422 of the row before, and the address ends at the
         // general 500.
         s.answer.Record.addOnHigh = -2;
         s.output.DPVFallback = 1;
       },
       "123 MAIN ST", 500},
      {"foreign", [](Setting& s) { s.output.Country = "CANADA"; }, "123 MAIN ST", 113},
      {"domestic", [](Setting& s) { s.output.Country = "US"; }, "123 MAIN ST", 500},
      {"unique ZIP", [](Setting& s) { s.lastLine.uniqueZip = true; }, "123 MAIN ST", 216},
      {"no last line, no address line", noLastLine, nullptr, 111},
      {"no ZIP, no city", [](Setting& s) {
         // The parsed state is still Illinois, so the parts are missing, valid and missing, which
         // the last-line table maps to 112.
         s.lastLine.cityEmpty = true;
         s.lastLine.keyId = -1;
         s.lastLine.noZipToken = true;
       },
       "123 MAIN ST", 112},
      // A ZIP Code given is not missing because no city resolved: unknown
      // it is invalid ("WASHINGTON DC 20500" without DC data), known it
      // leaves the last line to the later rules.
      {"unknown ZIP, city not found", [](Setting& s) {
         // City text without a key makes the city invalid rather than missing. With a valid state
         // and an unknown ZIP that is 218.
         s.lastLine.keyId = -1;
         s.lastLine.zipFound = false;
       },
       "123 MAIN ST", 218},
      {"unknown ZIP, no city", [](Setting& s) {
         s.lastLine.cityEmpty = true;
         s.lastLine.keyId = -1;
         s.lastLine.zipFound = false;
       },
       "123 MAIN ST", 215},
      {"known ZIP, city not found", [](Setting& s) { s.lastLine.keyId = -1; }, "123 MAIN ST", 500},
      {"invalid ZIP, no city", [](Setting& s) {
         // The city key is left in place, so the empty city text alone is enough to make the city
         // missing, and the code is again 215.
         s.lastLine.cityEmpty = true;
         s.lastLine.zipFound = false;
       },
       "123 MAIN ST", 215},
      {"invalid city and state, no ZIP", [](Setting& s) {
         // The state counts as invalid, not missing, because stateEmpty stays false while no id
         // was parsed.
         s.lastLine.keyId = -1;
         s.lastLine.parsedStateId = -1;
         s.lastLine.noZipToken = true;
       },
       "123 MAIN ST", 212},
      {"non-numeric ZIP with a table code", [](Setting& s) {
         // City and ZIP alone would give 215. The non-numeric ZIP turns that into 113, the code of
         // a foreign address, but only where the last-line table has a code: the next row sets
         // just the flag and gets 500.
         s.lastLine.cityEmpty = true;
         s.lastLine.zipFound = false;
         s.lastLine.nonNumericZip = true;
       },
       "123 MAIN ST", 113},
      {"non-numeric ZIP without a table code", [](Setting& s) { s.lastLine.nonNumericZip = true; }, "123 MAIN ST",
       500},
      {"invalid street by status", [](Setting& s) { s.output.OutcomeCode = 2; s.output.PrimaryNumber = "12"; },
       "123 MAIN ST", 412},
      {"no primary number", [](Setting&) {}, "MAIN ST", 311},
      {"no delivery line", [](Setting&) {}, nullptr, 313},
      {"indeterminable", [](Setting&) {}, "123 MAIN ST", 500},
  };
  const ML::CMatchingPrefs prefs;
  for (const Row& row : rows) {
    Setting s;
    // Run is not used here, so the output starts from its defaults, without the city, state and
    // 'Y' confirmation that Run fills in.
    row.change(s);
    ASSERT_TRUE(s.stack.Push(s.lastLine, s.answer)) << row.what;
    // A null line selects the parser that was given nothing, which leads to 313, while "MAIN ST"
    // is parsed but has no number and leads to 311. An entirely missing last line is reported
    // before either, as 111.
    const AddressMatching::Parsing::CAddressBlockParser& parser = row.line == nullptr ? unparsed : Parse(row.line);
    ML::CZip4CandidateMatcher::AssignErrorCode(prefs, s.input, parser, s.lastLine, s.stack, s.output);
    EXPECT_EQ(s.output.ResultCode, row.code) << row.what;
  }
}

}  // namespace
