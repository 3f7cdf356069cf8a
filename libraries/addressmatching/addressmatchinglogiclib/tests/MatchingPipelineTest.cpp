// Records through the matching module's pipeline over the street corpus.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PipelineFixtures.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/MatchCodeWord.h"
#include "parsing/AddressBlockParser.h"

namespace {

using namespace pipeline_fixtures;
namespace DF = AddressMatching::DataFiles;

class MatchingPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.Open(module)); }

  ML::CMatchingOutput Process(const ML::CMatchingInput& input, unsigned release = 5) {
    ML::CMatchingOutput output;
    error = module.ProcessRecord(input, release, prefs, output);
    return output;
  }

  CorpusFolder data;
  ML::CMatchingModule module;
  ML::CMatchingPrefs prefs = PipelinePrefs();
  ErrorHandling::CGenericError error;
};

// Whether the corpus address is a high-rise building named without its unit
// (DPV confirms the building alone, 'D').
bool PipelineIsBuildingWithoutUnit(const testkit::StreetCorpusAddress& address) {
  return address.recordType == 'H' && address.line1.find(" APT ") == std::string::npos &&
         address.line1.find(" STE ") == std::string::npos;
}

TEST_F(MatchingPipelineTest, CorpusAddressesComeOutWithTheirZip4RouteAndDpv) {
  int checked = 0;
  for (const testkit::StreetCorpusAddress& address : data.corpus.addresses) {
    SCOPED_TRACE(address.line1 + " / " + address.lastLine);
    const ML::CMatchingOutput out = Process(PipelineInput(address.line1, address.lastLine, address.line2));
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.ZipCode, address.zip);
    EXPECT_EQ(out.AddOn, address.addOn);
    EXPECT_EQ(out.CarrierRoute, address.carrierRoute);
    EXPECT_EQ(out.DPVConfirmation, PipelineIsBuildingWithoutUnit(address) ? 'D' : 'Y');
    EXPECT_EQ(out.DPVCoded, 1);
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

// Generated streets whose names differ in one word from another street of
// the same ZIP Code with the same directional and suffix: MAGNOLIA FARM and
// MAGNOLIA PARK, HAZEL FARM and HAZEL PARK. An exact name must win over the
// near one, whichever the input names.
TEST(NearNamePipeline, EachOfTwoNearNamesFindsItsOwnStreet) {
  CorpusFolder data(205);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  const ML::CMatchingPrefs prefs = PipelinePrefs();
  const char* const lines[] = {"110 S MAGNOLIA FARM CT", "110 S MAGNOLIA PARK CT", "111 HAZEL FARM CIR",
                               "111 HAZEL PARK CIR"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const testkit::StreetCorpusAddress* address = nullptr;
    for (const auto& a : data.corpus.addresses) {
      if (a.line1 == line) address = &a;
    }
    ASSERT_NE(address, nullptr);
    ML::CMatchingOutput out;
    const ErrorHandling::CGenericError error =
        module.ProcessRecord(PipelineInput(address->line1, address->lastLine), 5, prefs, out);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.ZipCode + "-" + out.AddOn, address->zip + "-" + address->addOn);
    EXPECT_EQ(out.AddressLine1, address->line1);
    EXPECT_EQ(out.DPVConfirmation, 'Y');
  }
}

// A generated street whose name is another street's name with one more word:
// IVORY HOLLOW ST and IVORY HOLLOW CHERRY ST, both in 62704 with the same
// ranges. Each is found by its whole name, with or without its suffix; a
// reading that sets the third word aside must not tie with the full name.
TEST(LongerNamePipeline, AFullNameIsNotTiedByTheReadingWithoutItsLastWord) {
  CorpusFolder data(585);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  ML::CMatchingPrefs prefs = PipelinePrefs();
  prefs.suggestionListRequested = true;
  const struct {
    const char* line1;
    const char* listed;  // the corpus address it stands for
  } rows[] = {
      {"111 IVORY HOLLOW CHERRY", "111 IVORY HOLLOW CHERRY ST"},
      {"111 IVORY HOLLOW CHERRY ST", "111 IVORY HOLLOW CHERRY ST"},
      {"110 IVORY HOLLOW CHERRY", "110 IVORY HOLLOW CHERRY ST"},
      {"111 IVORY HOLLOW", "111 IVORY HOLLOW ST"},
      {"111 IVORY HOLLOW ST", "111 IVORY HOLLOW ST"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line1);
    const testkit::StreetCorpusAddress* address = nullptr;
    for (const auto& a : data.corpus.addresses) {
      if (a.line1 == row.listed) address = &a;
    }
    ASSERT_NE(address, nullptr);
    ML::CMatchingOutput out;
    const ErrorHandling::CGenericError error =
        module.ProcessRecord(PipelineInput(row.line1, address->lastLine), 5, prefs, out);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.AddressLine1, address->line1);
    EXPECT_EQ(out.ZipCode + "-" + out.AddOn, address->zip + "-" + address->addOn);
    EXPECT_EQ(out.DPVConfirmation, 'Y');
    EXPECT_EQ(out.AddressSuggestionList, "");
  }
}

// The result code says what the match changed: nothing for a line written
// as listed (ST read as the suffix, not as the directional SOUTH), the
// suffix for a street known only with another one, and a suffix wanting
// where two streets differ only in it.
TEST_F(MatchingPipelineTest, TheResultCodeNamesWhatTheMatchChanged) {
  const struct {
    const char* line1;
    std::int32_t resultCode;
    const char* zip4;
  } rows[] = {
      {"151 MAIN ST", 0, "62704-1002"},
      {"150 MAIN ST", 0, "62704-1001"},
      {"150 MAIN AVE", 0, "62704-1101"},
      {"151 MAIN AVE", 63, "62704-1002"},
      {"150 MAIN", 417, "62704"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line1);
    const ML::CMatchingOutput out = Process(PipelineInput(row.line1, "SPRINGFIELD IL 62704"));
    EXPECT_EQ(out.ResultCode, row.resultCode);
    EXPECT_EQ(out.GetZipPlus4Text(), row.zip4);
  }
}

// A line the answer did not use stays in the output. The parser remembers
// the free line above the delivery line (an attention line, or the firm of
// field input) as its alternate line; that role alone does not make the
// answer stand for it, so the line keeps its place: in the block when the
// input lines are kept, as the firm or an address line when they are not.
TEST_F(MatchingPipelineTest, ALineTheAnswerDidNotUseStaysInTheOutput) {
  const struct {
    const char* what;
    const char* block;
    const char* firm;
    const char* line1;
    const char* line2;
    bool inputLines;
    const char* outFirm;
    const char* outLine1;
    const char* outLine2;
    const char* outBlock;
  } rows[] = {
      {"block, attention line", "ATTN SHIPPING DEPT\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704", "", "", "", true, "",
       "151 MAIN ST", "", "ATTN SHIPPING DEPT\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704-1002"},
      {"block, firm and attention line", "ACME\r\nATTN SHIPPING DEPT\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704", "", "",
       "", true, "", "ACME", "151 MAIN ST", "ACME\r\nATTN SHIPPING DEPT\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704-1002"},
      {"fields, firm", "", "ACME", "151 MAIN ST", "", false, "ACME", "151 MAIN ST", "",
       "ACME\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704-1002"},
      {"fields, attention line first", "", "", "ATTN SHIPPING DEPT", "151 MAIN ST", false, "", "ATTN SHIPPING DEPT",
       "151 MAIN ST", "ATTN SHIPPING DEPT\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704-1002"},
      {"fields, attention line second", "", "", "151 MAIN ST", "ATTN SHIPPING DEPT", false, "", "ATTN SHIPPING DEPT",
       "151 MAIN ST", "ATTN SHIPPING DEPT\r\n151 MAIN ST\r\nSPRINGFIELD IL 62704-1002"},
  };
  prefs.addressBlockOption = true;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ML::CMatchingInput input = PipelineInput(row.line1, *row.block != '\0' ? "" : "SPRINGFIELD IL 62704", row.line2);
    input.AddressBlock = row.block;
    input.Business = row.firm;
    prefs.inputLinesOption = row.inputLines;
    const ML::CMatchingOutput out = Process(input);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.GetZipPlus4Text(), "62704-1002");
    EXPECT_EQ(out.Business, row.outFirm);
    EXPECT_EQ(out.AddressLine1, row.outLine1);
    EXPECT_EQ(out.AddressLine2, row.outLine2);
    EXPECT_EQ(out.AddressBlock, row.outBlock);
  }
}

// The fields of the code word the driver stores.
struct CodeWordRow {
  const char* line1;
  const char* lastLine;
  unsigned release;
  std::uint32_t level;
  std::uint32_t storedRelease;
};

TEST_F(MatchingPipelineTest, EveryRecordGetsItsCodeWord) {
  const CodeWordRow rows[] = {
      {"151 MAIN ST", "SPRINGFIELD IL 62704", 5, 4, 5},        // DPV coded
      {"200 MAIN ST", "SPRINGFIELD IL 62704", 31, 4, 31},      // the building DPV coded
      {"999999 NOWHERE RD", "SPRINGFIELD IL 62704", 7, 1, 7},  // city coded, no street
      {"151 MAIN ST", "SPRINGFIELD IL 62704", 32, 4, 0},       // release too large
      {"151 MAIN ST", "SPRINGFIELD IL 62704", 33, 4, 0},       // not folded into 1
      {"151 MAIN ST", "SPRINGFIELD IL 62704", 63, 4, 0},       // not cut to 31
      {"999999 NOWHERE RD", "SPRINGFIELD IL 62704", 4294967295u, 1, 0},
      {"", "", 3, 0, 3},                                       // nothing to match
  };
  for (const CodeWordRow& row : rows) {
    SCOPED_TRACE(std::string(row.line1) + " release " + std::to_string(row.release));
    const ML::CMatchingOutput out = Process(PipelineInput(row.line1, row.lastLine), row.release);
    EXPECT_EQ(ML::CodeWordLevel(out.MatchCodeWord), row.level);
    EXPECT_EQ(ML::CodeWordReleaseCode(out.MatchCodeWord), row.storedRelease);
    EXPECT_EQ(ML::CodeWordLowBits(out.MatchCodeWord), static_cast<std::uint32_t>(out.ResultCode));
    const std::string zip4 = out.GetZipPlus4Text();
    EXPECT_EQ(ML::CodeWordCheckValue(out.MatchCodeWord),
              ML::ComputeUpperTextChecksum(out.AddressLine1.c_str(), out.AddressLine2.c_str(), out.City.c_str(),
                                           out.State.c_str(), zip4.c_str()));
  }
}

TEST_F(MatchingPipelineTest, NothingCarriesFromOneRecordToTheNext) {
  const ML::CMatchingInput unmatched = PipelineInput("999999 NOWHERE RD", "SPRINGFIELD IL 62704");
  const ML::CMatchingOutput first = Process(unmatched);
  Process(PipelineInput("200 MAIN ST APT 5", "SPRINGFIELD IL 62704"));
  const ML::CMatchingOutput again = Process(unmatched);
  EXPECT_EQ(again.MatchCodeWord, first.MatchCodeWord);
  EXPECT_EQ(again.AddressLine1, first.AddressLine1);
  EXPECT_EQ(again.AddOn, "");
  EXPECT_EQ(again.ResultCode, first.ResultCode);
}

// ZIP+4 data whose street search fails the way a damaged file would.
class FailingZipPlus4Data final : public DF::CZipPlus4DataInterface {
 public:
  void VisitStreetByName(const DF::CNormStringKeyList&, const AddressMatching::DataTypes::CPhoneticKey&,
                         const DF::CFinanceKeyEntry&, DF::CFinPlusStreetFilterInterface&) override {
    throw std::runtime_error("street index unreadable");
  }
  bool VisitStreetsByPhonetic(const AddressMatching::DataTypes::CPhoneticKey&, const DF::CFinanceKeyEntry&,
                              DF::CFinPlusStreetFilterInterface&, bool) override {
    throw std::runtime_error("street index unreadable");
  }
  void VisitStreetLocations(DF::CFinPlusStreetKey, DF::CLocationFilterInterface&) override {}
  void VisitZipPlus4Records(DF::CLocationMinusKey, DF::CPlus4FilterInterface&) override {}
  bool FindZipPlus4Record(std::int32_t, std::int32_t, DF::CPlus4Data&, bool) override { return false; }
  void VisitAliases(const DF::CLocationMinusData&, DF::CAliasFilterInterface&) override {}
  void VisitLocationsByKey(const DF::CLocationMinusKey&, DF::CBaseLocationFilterInterface&) override {}
  void VisitAliasLocations(const DF::CLocationMinusData&, DF::CAliasLocationFilterInterface&) override {}
  DF::CNormStringKeyList GetStreetWords(const DF::CAliasData&) override { return {}; }
  DF::CDataFileDate GetDataDate() const override { return {}; }
  DF::CDataFileDate GetReleaseDate() const override { return {}; }
};

TEST_F(MatchingPipelineTest, AnErrorInTheAttemptsIsReturnedWithAFinishedOutput) {
  FailingZipPlus4Data failing;
  ML::CDrillDownLogic drill;
  drill.Attach(&failing, &module);
  AddressMatching::Parsing::CAddressBlockParser parser;
  parser.SetTokenProcessor(&module.GetTokenProcessor());
  ML::CMatchingOutput out;
  const ErrorHandling::CGenericError result =
      module.ProcessAddress(PipelineInput("151 MAIN ST", "SPRINGFIELD IL 62704"), drill, parser, prefs, out);
  ASSERT_TRUE(result.IsError());
  EXPECT_NE(result.message.find("street index unreadable"), std::string::npos) << result.message;
  // Finished from the empty stack: the input's last line coded, no ZIP+4.
  EXPECT_EQ(out.MatchAttempted, 1);
  EXPECT_EQ(out.ZipCode, "62704");
  EXPECT_EQ(out.AddOn, "");
  EXPECT_EQ(out.AddressLine1, "151 MAIN ST");
}

TEST_F(MatchingPipelineTest, AnInputWithoutLinesIsFinishedWithoutError) {
  const ML::CMatchingOutput out = Process(ML::CMatchingInput());
  EXPECT_FALSE(error.IsError()) << error.message;
  EXPECT_EQ(out.MatchSucceeded, 0);
  EXPECT_EQ(out.AddOn, "");
  EXPECT_EQ(ML::CodeWordLevel(out.MatchCodeWord), 0u);
}

// The parse-only entry writes the input out unmatched, with its last line,
// and stores no code word.
TEST_F(MatchingPipelineTest, TheParseOnlyEntryWritesTheInputWithoutASearch) {
  ML::CMatchingOutput out;
  const ErrorHandling::CGenericError result =
      module.SearchCandidatesForRecord(PipelineInput("151 Main St", "Springfield IL 62704"), prefs, out);
  EXPECT_FALSE(result.IsError()) << result.message;
  EXPECT_EQ(out.AddOn, "");
  EXPECT_EQ(out.ZipCode, "62704");
  EXPECT_EQ(out.AddressLine1, "151 MAIN ST");
  EXPECT_EQ(out.MatchCodeWord, 0u);
}

// "150 MAIN" without a suffix is MAIN ST and MAIN AVE alike: a failed match
// whose answers become suggestions.
TEST_F(MatchingPipelineTest, AFailedMatchListsItsAnswersAsSuggestions) {
  const ML::CMatchingInput ambiguous = PipelineInput("150 MAIN", "SPRINGFIELD IL 62704");
  ML::CMatchingOutput out = Process(ambiguous);
  ASSERT_EQ(out.MatchSucceeded, 0);
  EXPECT_EQ(out.AddressSuggestionList, "");  // not asked for

  prefs.suggestionListRequested = true;
  out = Process(ambiguous);
  EXPECT_EQ(out.ResultCode, 417);
  // Fields joined by the first separator, entries by the second.
  const std::string field(1, prefs.suggestionSeparators[0]);
  const std::string entry(1, prefs.suggestionSeparators[1]);
  const std::string city = field + "SPRINGFIELD" + field + "IL" + field + "62704";
  EXPECT_EQ(out.AddressSuggestionList, "150 MAIN ST" + city + entry + "150 MAIN AVE" + city);

  // "150 MAIN ST" is MAIN ST alone and "151 MAIN ST" matches: no list.
  EXPECT_EQ(Process(PipelineInput("150 MAIN ST", "SPRINGFIELD IL 62704")).AddressSuggestionList, "");
  EXPECT_EQ(Process(PipelineInput("151 MAIN ST", "SPRINGFIELD IL 62704")).AddressSuggestionList, "");
}

// Two modules on the same files, each on its own thread, give what one
// module gives alone.
TEST_F(MatchingPipelineTest, TwoPipelinesOnTwoThreadsMatchAsOne) {
  std::vector<ML::CMatchingInput> inputs;
  for (const testkit::StreetCorpusAddress& a : data.corpus.addresses) {
    inputs.push_back(PipelineInput(a.line1, a.lastLine, a.line2));
  }
  std::vector<std::uint32_t> alone;
  std::vector<std::string> aloneLines;
  for (const ML::CMatchingInput& input : inputs) {
    const ML::CMatchingOutput out = Process(input);
    alone.push_back(out.MatchCodeWord);
    aloneLines.push_back(out.AddressLine1 + "|" + out.GetZipPlus4Text() + "|" + out.DPVFootnotes);
  }
  ML::CMatchingModule other;
  ASSERT_TRUE(data.Open(other));
  auto run = [&](ML::CMatchingModule& m, std::vector<std::string>& lines) {
    for (int round = 0; round < 3; ++round) {
      for (const ML::CMatchingInput& input : inputs) {
        ML::CMatchingOutput out;
        m.ProcessRecord(input, 5, prefs, out);
        if (round == 0) lines.push_back(out.AddressLine1 + "|" + out.GetZipPlus4Text() + "|" + out.DPVFootnotes);
      }
    }
  };
  std::vector<std::string> first, second;
  std::thread a([&] { run(module, first); });
  std::thread b([&] { run(other, second); });
  a.join();
  b.join();
  EXPECT_EQ(first, aloneLines);
  EXPECT_EQ(second, aloneLines);
}

}  // namespace
