// The LACSLink and SuiteLink steps of the pipeline with engine doubles over
// the street corpus.

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "PipelineFixtures.h"
#include "datafiles/DataFileModule.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/ReferenceTables.h"
#include "parsing/AddressBlockParser.h"

namespace {

using namespace pipeline_fixtures;
using ErrorHandling::CGenericError;

// A LACSLink engine that answers every address with one scripted result.
class ScriptedLACSLink final : public ML::ILACSLinkEngine {
 public:
  CGenericError Init(const FileHandling::CFileLocation&) override { return CGenericError(); }
  AddressMatching::DataFiles::CDataFileDate GetDataDate() const override { return {}; }
  bool IsInitialised() const override { return true; }
  void Close() override {}
  CGenericError Process(const ML::CMatchingInput&, const ML::CMatchingOutput&, ML::CMatchingOutput& converted,
                        const AddressMatching::DataFiles::CDataFileModule&) override {
    ++calls;
    if (raises) std::rethrow_exception(raises);
    if (fails) return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::FailedResult, "no LACSLink");
    converted.LACSLinkResultCode = code;
    converted.LACSLinkFootnote = footnote;
    converted.LACSLinkIndicator = indicator;
    converted.AddressLine1 = convertedLine;
    converted.LastLine = convertedLastLine;
    return CGenericError();
  }

  std::int32_t code = 1;
  std::string footnote = "00";
  std::string indicator = "Y";
  std::string convertedLine;
  std::string convertedLastLine = "SPRINGFIELD IL 62704";
  bool fails = false;
  std::exception_ptr raises;
  int calls = 0;
};

// A SuiteLink engine with a suite per business name.
class ScriptedSuiteLink final : public ML::ISuiteLinkEngine {
 public:
  CGenericError Init(const FileHandling::CFileLocation&) override { return CGenericError(); }
  void GetReleaseDate(AddressMatching::DataFiles::CDataFileDate& date) const override { date = {}; }
  bool IsInitialised() const override { return true; }
  void Unload() override {}
  CGenericError Lookup(const std::string& name, const ML::CMatchingOutput&, ML::CSuiteLinkResult& result) override {
    looked.push_back(name);
    if (throws) throw std::runtime_error("SuiteLink file damaged");
    const auto found = suites.find(name);
    result.status = found == suites.end() ? 2 : 1;
    if (found != suites.end()) {
      result.designator = found->second.first;
      result.number = found->second.second;
    }
    return CGenericError();
  }

  std::map<std::string, std::pair<std::string, std::string>> suites;
  std::vector<std::string> looked;
  bool throws = false;
};

// "200 MAIN ST" is a high-rise default; with the firm's suite it becomes the
// unit's own record.
ML::CMatchingInput BuildingOfAcme() {
  ML::CMatchingInput input = PipelineInput("200 MAIN ST", "SPRINGFIELD IL 62704");
  input.FullName = "ACME";
  return input;
}

class LinkStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lacsEngine = std::make_unique<ScriptedLACSLink>();
    auto suiteEngine = std::make_unique<ScriptedSuiteLink>();
    lacs = lacsEngine.get();
    suite = suiteEngine.get();
    module = std::make_unique<ML::CMatchingModule>(
        ML::CMatchingEngines{nullptr, std::move(lacsEngine), std::move(suiteEngine), {}});
    ASSERT_TRUE(data.Open(*module));
    prefs.lacsLinkEnabled = true;
  }

  ML::CMatchingOutput Process(const ML::CMatchingInput& input) {
    ML::CMatchingOutput output;
    error = module->ProcessRecord(input, 5, prefs, output);
    return output;
  }

  // The SuiteLink step alone over an answer for ACME's building, as the
  // pipeline runs it after the match; returns the step's error.
  CGenericError RunSuiteLinkStep(ML::CMatchingOutput& out) {
    ML::CDrillDownLogic drill;
    drill.Attach(module->GetDataFiles().GetZipPlus4Reader(), module.get());
    drill.SetReferenceTables(ML::BuiltInReferenceTables());
    AddressMatching::Parsing::CAddressBlockParser parser;
    parser.SetTokenProcessor(&module->GetTokenProcessor());
    ML::CCASSAnswerStack stack;
    CGenericError stepError;
    module->DoSuiteLinkStep(stepError, drill, parser, BuildingOfAcme(), prefs, out, stack);
    return stepError;
  }

  CorpusFolder data;
  ScriptedLACSLink* lacs = nullptr;
  ScriptedSuiteLink* suite = nullptr;
  std::unique_ptr<ML::CMatchingModule> module;
  ML::CMatchingPrefs prefs = PipelinePrefs();
  CGenericError error;
};

struct LACSLinkRow {
  std::int32_t code;
  const char* footnote;
  bool rematched;
};

TEST_F(LinkStepsTest, LACSLinkResultsAreCopiedAndConversionsMatchedAgain) {
  const LACSLinkRow rows[] = {
      {0, "", false}, {1, "00", false}, {2, "A", true}, {3, "14", false}, {4, "92", true}, {6, "09", false},
  };
  for (const LACSLinkRow& row : rows) {
    SCOPED_TRACE(row.code);
    lacs->code = row.code;
    lacs->footnote = row.footnote;
    lacs->convertedLine = "151 MAIN ST";
    const ML::CMatchingOutput out = Process(PipelineInput("RR 2 BOX 17", "SPRINGFIELD IL 62701"));
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.LACSLinkFootnote, row.footnote);
    EXPECT_EQ(out.LACSLinkIndicator, "Y");
    EXPECT_EQ(out.LACSLinkResultCode, row.code);
    // The converted address's ZIP+4, or the rural route's own.
    EXPECT_EQ(out.AddOn, row.rematched ? "1002" : "5001");
    EXPECT_EQ(out.ZipCode, row.rematched ? "62704" : "62701");
    if (row.rematched) {
      EXPECT_EQ(out.ResultCode, 9);
    } else {
      EXPECT_NE(out.ResultCode, 9);
    }
  }
}

// An answer LACSLink did not convert is the answer without LACSLink plus the
// engine's footnote, indicator and result code; nothing else changes.
TEST_F(LinkStepsTest, AnUnconvertedAnswerOnlyGainsTheLACSLinkFields) {
  const struct {
    std::int32_t code;
    const char* footnote;
    const char* line1;
    const char* lastLine;
  } rows[] = {
      {0, "", "RR 2 BOX 17", "SPRINGFIELD IL 62701"},
      {1, "00", "RR 2 BOX 17", "SPRINGFIELD IL 62701"},
      {3, "14", "200 MAIN ST APT 5", "SPRINGFIELD IL 62704"},
      {6, "09", "1 NOWHERE LOOP", "SPRINGFIELD IL 62704"},
  };
  auto Fields = [](const ML::CMatchingOutput& o) {
    return o.GetAddressKey("|") + "#" + o.GetComponentKey("|") + "#" + o.AddOn + "#" + o.CarrierRoute + "#" +
           o.DeliveryPoint + "#" + o.DPVFootnotes + "#" + std::to_string(o.ResultCode) + "#" +
           std::to_string(o.MatchType) + "#" + o.DPVConfirmation;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line1 + std::string(" / ") + std::to_string(row.code));
    lacs->code = row.code;
    lacs->footnote = row.footnote;
    lacs->indicator = "N";
    lacs->convertedLine = "151 MAIN ST";
    prefs.lacsLinkEnabled = false;
    const ML::CMatchingOutput plain = Process(PipelineInput(row.line1, row.lastLine));
    prefs.lacsLinkEnabled = true;
    const ML::CMatchingOutput out = Process(PipelineInput(row.line1, row.lastLine));
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.LACSLinkFootnote, row.footnote);
    EXPECT_EQ(out.LACSLinkIndicator, "N");
    EXPECT_EQ(out.LACSLinkResultCode, row.code);
    EXPECT_EQ(Fields(out), Fields(plain));
  }
}

TEST_F(LinkStepsTest, LACSLinkOffOrAbsentLeavesTheLACSLinkFieldsAlone) {
  lacs->code = 2;
  lacs->convertedLine = "151 MAIN ST";
  prefs.lacsLinkEnabled = false;
  ML::CMatchingOutput out = Process(PipelineInput("RR 2 BOX 17", "SPRINGFIELD IL 62701"));
  EXPECT_EQ(lacs->calls, 0);
  EXPECT_EQ(out.LACSLinkFootnote, "");
  EXPECT_EQ(out.LACSLinkResultCode, 0);
  EXPECT_EQ(out.AddOn, "5001");

  ML::CMatchingModule withoutEngines(ML::CMatchingEngines{});
  ASSERT_TRUE(data.Open(withoutEngines));
  prefs.lacsLinkEnabled = true;
  out = ML::CMatchingOutput();
  error = withoutEngines.ProcessRecord(PipelineInput("RR 2 BOX 17", "SPRINGFIELD IL 62701"), 5, prefs, out);
  EXPECT_FALSE(error.IsError());
  EXPECT_EQ(out.LACSLinkFootnote, "");
  EXPECT_EQ(out.AddOn, "5001");
}

// A block's vanity block follows the converted address only in the parts
// the preferences name; the rest stays as the first match wrote it.
TEST_F(LinkStepsTest, TheVanityBlockTakesTheConvertedLinesOnlyWhenAsked) {
  lacs->code = 2;
  lacs->footnote = "A";
  lacs->convertedLine = "151 MAIN ST";
  prefs.addressBlockOption = true;
  prefs.inputLinesOption = true;
  ML::CMatchingInput block;
  block.AddressBlock = "RR 2 BOX 17\r\nSPRINGFIELD IL 62701";
  for (const bool standardize : {true, false}) {
    SCOPED_TRACE(standardize);
    prefs.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK = standardize;
    const ML::CMatchingOutput out = Process(block);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.AddOn, "1002");
    EXPECT_EQ(out.VanityAddressBlock.rfind(standardize ? "151 MAIN ST\r\n" : "RR 2 BOX 17\r\n", 0), 0u)
        << out.VanityAddressBlock;
  }

  // An input of separate lines keeps the vanity block of the re-match,
  // whatever the preference.
  const ML::CMatchingOutput lines = Process(PipelineInput("RR 2 BOX 17", "SPRINGFIELD IL 62701"));
  EXPECT_EQ(lines.AddOn, "1002");
  EXPECT_EQ(lines.VanityAddressBlock.rfind("151 MAIN ST\r\n", 0), 0u) << lines.VanityAddressBlock;
}

// The first match's extra words ("GATEHOUSE" after the street) are kept
// apart only while the re-match finds no ZIP+4 ("A1") and they are to be
// kept: the converted line is matched again without them and they follow in
// line 2. Not kept, the unmatched re-match drops them; with a ZIP+4 they stay
// where the match put them.
TEST_F(LinkStepsTest, ExtraPrimaryDataIsKeptApartWhenTheConvertedLineFindsNoZip4) {
  const struct {
    const char* what;
    const char* converted;
    int keep;
    const char* line1;
    const char* line2;
    const char* addOn;
  } rows[] = {
      {"no ZIP+4, extra kept apart", "999 ELM ST", 1, "999 ELM ST", "GATEHOUSE", ""},
      {"no ZIP+4, extra not kept apart", "999 ELM ST", 0, "999 ELM ST", "", ""},
      {"a ZIP+4: nothing kept apart", "150 MAIN AVE", 1, "150 MAIN AVE GATEHOUSE", "", "1101"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    lacs->code = 2;
    lacs->footnote = "A";
    lacs->convertedLine = row.converted;
    prefs.KEEP_EXTRA_PRIMARY_DATA = row.keep;
    const ML::CMatchingOutput out = Process(PipelineInput("151 MAIN ST GATEHOUSE", "SPRINGFIELD IL 62704"));
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.ResultCode, 9);
    EXPECT_EQ(out.AddressLine1, row.line1);
    EXPECT_EQ(out.AddressLine2, row.line2);
    EXPECT_EQ(out.AddOn, row.addOn);
  }
}

// A failing engine leaves the first match whole and the failure is the
// record's error.
TEST_F(LinkStepsTest, ALACSLinkFailureKeepsTheFirstMatchAndIsReported) {
  const struct {
    const char* name;
    std::exception_ptr raises;  // none: the engine reports an error
    const char* message;
  } rows[] = {
      {"engine error", nullptr, "no LACSLink"},
      {"exception", std::make_exception_ptr(std::runtime_error("LACSLink container damaged")),
       "LACSLink container damaged"},
      {"memory exhausted", std::make_exception_ptr(std::bad_alloc()), "bad_alloc"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    lacs->code = 2;
    lacs->convertedLine = "151 MAIN ST";
    lacs->fails = !row.raises;
    lacs->raises = row.raises;
    const ML::CMatchingOutput out = Process(PipelineInput("RR 2 BOX 17", "SPRINGFIELD IL 62701"));
    ASSERT_TRUE(error.IsError());
    EXPECT_NE(error.message.find(row.message), std::string::npos) << error.message;
    EXPECT_EQ(out.AddOn, "5001");
    EXPECT_EQ(out.CarrierRoute, "R002");
    EXPECT_EQ(out.LACSLinkFootnote, "");
    EXPECT_EQ(out.LACSLinkResultCode, 0);
    EXPECT_NE(out.ResultCode, 9);
    EXPECT_NE(out.MatchCodeWord, 0u);
  }
}

TEST_F(LinkStepsTest, ASuiteFoundForTheFirmIsAddedAndMatched) {
  suite->suites["ACME"] = {"APT", "5"};
  prefs.lacsLinkEnabled = false;
  const ML::CMatchingOutput out = Process(BuildingOfAcme());
  EXPECT_FALSE(error.IsError()) << error.message;
  EXPECT_EQ(suite->looked, std::vector<std::string>{"ACME"});
  EXPECT_EQ(out.SuiteLinkFootnote, "A");
  EXPECT_EQ(out.AddOn, "2001");
  EXPECT_EQ(out.UnitNumber, "5");
  ASSERT_NE(out.PreSuiteLinkOutput, nullptr);
  EXPECT_EQ(out.PreSuiteLinkOutput->AddOn, "2000");
  EXPECT_EQ(out.AddressLine1, "200 MAIN ST APT 5");

  // Without rebuilding, the address keeps its lines; the ZIP+4 is the
  // suite's.
  prefs.CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION = false;
  const ML::CMatchingOutput kept = Process(BuildingOfAcme());
  EXPECT_EQ(kept.SuiteLinkFootnote, "A");
  EXPECT_EQ(kept.AddressLine1, "200 MAIN ST");
  EXPECT_EQ(kept.AddOn, "2001");
}

// A block keeps its firm line when the input lines are kept, so SuiteLink
// finds the firm there. Line 2 of the first match is empty and a block has
// no element for it: the suite goes with the delivery line into the second
// match. The vanity block of the first match takes the new delivery line and
// the new ZIP+4 only as the preferences ask (the ZIP+4 also where the last
// line is one element); asked for neither, it is the second match's, whose
// input carried the first ZIP+4.
TEST_F(LinkStepsTest, ABlockGetsTheSuiteOfItsFirmLineAndItsVanityBlockFollowsThePreferences) {
  const struct {
    bool standardize;
    bool plus4;
    const char* vanity;
  } rows[] = {
      {true, false, "ACME\r\n200 MAIN ST APT 5\r\nSPRINGFIELD IL 62704"},
      {false, true, "ACME\r\n200 MAIN ST\r\nSPRINGFIELD IL 62704-2001"},
      {true, true, "ACME\r\n200 MAIN ST APT 5\r\nSPRINGFIELD IL 62704-2001"},
      {false, false, "ACME\r\n200 MAIN ST APT 5\r\nSPRINGFIELD IL 62704-2000"},
  };
  suite->suites["ACME"] = {"APT", "5"};
  prefs.lacsLinkEnabled = false;
  prefs.addressBlockOption = true;
  prefs.inputLinesOption = true;
  ML::CMatchingInput block;
  block.AddressBlock = "ACME\r\n200 MAIN ST\r\nSPRINGFIELD IL 62704";
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.standardize ? "standardized" : "input") +
                 (row.plus4 ? " lines, new ZIP+4" : " lines"));
    prefs.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK = row.standardize;
    prefs.CT_UPDATE_VANITY_PLUS4_ZIP = row.plus4;
    suite->looked.clear();
    const ML::CMatchingOutput out = Process(block);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(suite->looked, std::vector<std::string>{"ACME"});
    EXPECT_EQ(out.SuiteLinkFootnote, "A");
    EXPECT_EQ(out.ResultCode, 10);
    EXPECT_EQ(out.AddOn, "2001");
    EXPECT_EQ(out.AddressLine1, "200 MAIN ST APT 5");
    EXPECT_EQ(out.AddressBlock, "ACME\r\n200 MAIN ST APT 5\r\nSPRINGFIELD IL 62704-2001");
    EXPECT_EQ(out.VanityAddressBlock, row.vanity);
  }
}

// The suite SuiteLink finds is the unit the line already ends with: it is
// taken off the end before the suite is added, so it stands once, whatever
// is done with the unit it replaces (removed, kept, or written as "# 25",
// where a suite left in place would come out beside "# 25").
TEST_F(LinkStepsTest, ASuiteAlreadyAtTheEndOfTheLineIsNotAddedTwice) {
  suite->suites["ACME"] = {"APT", "25"};
  prefs.lacsLinkEnabled = false;
  for (const std::int32_t extraneous : {0, 1, 2}) {
    SCOPED_TRACE(extraneous);
    prefs.SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT = extraneous;
    ML::CMatchingInput input = PipelineInput("200 MAIN ST APT 25", "SPRINGFIELD IL 62704");
    input.FullName = "ACME";
    const ML::CMatchingOutput out = Process(input);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.SuiteLinkFootnote, "A");
    EXPECT_EQ(out.AddressLine1, "200 MAIN ST APT 25");
    EXPECT_EQ(out.AddressLine2, "");
    EXPECT_EQ(out.SecondaryAddressLine, "APT 25");
  }
}

TEST_F(LinkStepsTest, AMissGivesDoubleZeroAndNoNameGivesNoFootnote) {
  const ML::CMatchingOutput missed = Process(BuildingOfAcme());
  EXPECT_EQ(suite->looked, std::vector<std::string>{"ACME"});
  EXPECT_EQ(missed.SuiteLinkFootnote, "00");
  EXPECT_EQ(missed.AddOn, "2000");
  EXPECT_EQ(missed.PreSuiteLinkOutput, nullptr);

  suite->looked.clear();
  const ML::CMatchingOutput nameless = Process(PipelineInput("200 MAIN ST", "SPRINGFIELD IL 62704"));
  EXPECT_TRUE(suite->looked.empty());
  EXPECT_EQ(nameless.SuiteLinkFootnote, "");
}

TEST_F(LinkStepsTest, AStreetAddressWithoutAFirmDoesNotQualify) {
  suite->suites["ACME"] = {"STE", "1"};
  const ML::CMatchingOutput out = Process(PipelineInput("151 MAIN ST", "SPRINGFIELD IL 62704"));
  EXPECT_TRUE(suite->looked.empty());
  EXPECT_EQ(out.SuiteLinkFootnote, "");
  EXPECT_EQ(out.AddOn, "1002");
}

TEST_F(LinkStepsTest, ASuiteLinkFailureKeepsTheAddressWithoutTheSuite) {
  suite->throws = true;
  prefs.lacsLinkEnabled = false;
  const ML::CMatchingOutput out = Process(BuildingOfAcme());
  ASSERT_TRUE(error.IsError());
  EXPECT_NE(error.message.find("SuiteLink file damaged"), std::string::npos) << error.message;
  EXPECT_EQ(out.SuiteLinkFootnote, "");
  EXPECT_EQ(out.AddOn, "2000");
  EXPECT_EQ(out.PreSuiteLinkOutput, nullptr);
}

TEST_F(LinkStepsTest, LACSLinkRunsAgainAfterASuiteIsAdded) {
  suite->suites["ACME"] = {"APT", "5"};
  lacs->code = 1;
  lacs->footnote = "00";
  const ML::CMatchingOutput added = Process(BuildingOfAcme());
  EXPECT_EQ(lacs->calls, 2);
  EXPECT_EQ(added.SuiteLinkFootnote, "A");
  EXPECT_EQ(added.LACSLinkFootnote, "00");

  suite->suites.clear();
  lacs->calls = 0;
  const ML::CMatchingOutput missed = Process(BuildingOfAcme());
  EXPECT_EQ(lacs->calls, 1);
  EXPECT_EQ(missed.SuiteLinkFootnote, "00");
}

// The suite's second match finds no ZIP+4 ("A1") only where the answer's
// own delivery line is not in the data, since it keeps that line and the
// building's records take any suite. Such an answer, with extra words after
// the street: kept apart, the extra words leave the street line, the
// address is matched again without them and they follow at the end of line
// 1 (the unit line, which the unmatched answer puts first); not kept apart,
// they stay on the street line of the unmatched answer; a line that finds
// its ZIP+4 keeps them where the match put them.
TEST_F(LinkStepsTest, ExtraPrimaryDataIsKeptApartWhenTheSuiteFindsNoZip4) {
  prefs.lacsLinkEnabled = false;
  const ML::CMatchingOutput building = Process(BuildingOfAcme());
  ASSERT_EQ(building.AddOn, "2000");
  suite->suites["ACME"] = {"APT", "5"};
  const struct {
    const char* what;
    const char* line1;
    int keep;
    const char* addOn;
    const char* lines;  // lines 1 and 2 afterwards, joined by '|'
  } rows[] = {
      {"no ZIP+4, kept apart", "999 ELM ST GATEHOUSE", 1, "", "APT 5 GATEHOUSE|999 ELM ST"},
      {"no ZIP+4, not kept apart", "999 ELM ST GATEHOUSE", 0, "", "APT 5|999 ELM ST GATEHOUSE"},
      {"a ZIP+4", "200 MAIN ST GATEHOUSE", 1, "2001", "200 MAIN ST APT 5 GATEHOUSE|"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    prefs.KEEP_EXTRA_PRIMARY_DATA = row.keep;
    ML::CMatchingOutput out = building;
    out.SuiteLinkFootnote.clear();
    out.AddressLine1 = row.line1;
    out.ExtraInfo = "GATEHOUSE";
    const CGenericError stepError = RunSuiteLinkStep(out);
    EXPECT_FALSE(stepError.IsError()) << stepError.message;
    EXPECT_EQ(out.SuiteLinkFootnote, "A");
    EXPECT_EQ(out.AddOn, row.addOn);
    EXPECT_EQ(out.AddressLine1 + "|" + out.AddressLine2, row.lines);
  }
}

// The result code after a suite is added, by the code the address had
// before: none (0) or a code of 90 to 99 or 491 to 495 becomes 10 with the
// suite-added status bit; 1 to 89 are kept; any other takes the re-match's.
struct SuiteSettlementRow {
  std::int32_t before;
  bool added;
  bool kept;
};

TEST_F(LinkStepsTest, TheResultCodeAfterAnAddedSuiteFollowsTheCodeBefore) {
  prefs.lacsLinkEnabled = false;
  const ML::CMatchingOutput building = Process(BuildingOfAcme());
  ASSERT_EQ(building.SuiteLinkFootnote, "00");
  suite->suites["ACME"] = {"APT", "5"};

  auto stepWith = [&](std::int32_t before) {
    ML::CMatchingOutput out = building;
    out.SuiteLinkFootnote.clear();
    out.ResultCode = before;
    out.JobFileStatusCode = 0;
    const CGenericError stepError = RunSuiteLinkStep(out);
    EXPECT_FALSE(stepError.IsError()) << stepError.message;
    EXPECT_EQ(out.SuiteLinkFootnote, "A");
    EXPECT_EQ(out.AddOn, "2001");
    return out;
  };
  // A code outside every settled range shows what the re-match itself gave.
  const std::int32_t rematchCode = stepWith(100).ResultCode;
  ASSERT_NE(rematchCode, 100);

  const SuiteSettlementRow rows[] = {
      {0, true, false},    {1, false, true},   {10, false, true},  {25, false, true},   {89, false, true},
      {90, true, false},   {95, true, false},  {99, true, false},  {100, false, false}, {417, false, false},
      {490, false, false}, {491, true, false}, {495, true, false}, {496, false, false}, {-1, false, false},
  };
  for (const SuiteSettlementRow& row : rows) {
    SCOPED_TRACE(row.before);
    const ML::CMatchingOutput out = stepWith(row.before);
    EXPECT_EQ(out.ResultCode, row.added ? 10 : row.kept ? row.before : rematchCode);
    EXPECT_EQ((out.JobFileStatusCode & 0x80) != 0, row.added);
  }
}

}  // namespace
