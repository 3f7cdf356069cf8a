// The steps of the pipeline after the match proper: the second match of a
// delivery-point alternate, the LOT number and RDI flag of a match and the
// geocoding of the answer.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PipelineFixtures.h"
#include "datafiles/DataFileInfo.h"
#include "geodata/GeoPostalPointsData.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DPAlternates.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/MatchCodeWord.h"
#include "matchinglogic/MatchResultSummary.h"
#include "matchinglogic/ReferenceTables.h"
#include "parsing/AddressBlockParser.h"
#include "testing/corpus_lot_rdi.h"

namespace {

using namespace pipeline_fixtures;
using ErrorHandling::CGenericError;

class DeliveryPointAlternateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.Open(module)); }

  ML::CMatchingOutput Process(const ML::CMatchingInput& input, const std::vector<ML::DPAlternates::DPAltEntry>& rows) {
    ML::CDrillDownLogic drill;
    drill.Attach(module.GetDataFiles().GetZipPlus4Reader(), &module);
    drill.SetReferenceTables(ML::CReferenceTables{{}, rows});
    AddressMatching::Parsing::CAddressBlockParser parser;
    parser.SetTokenProcessor(&module.GetTokenProcessor());
    ML::CMatchingOutput output;
    ML::CMatchingPrefs prefs = PipelinePrefs();
    const CGenericError error = module.ProcessAddress(input, drill, parser, prefs, output);
    EXPECT_FALSE(error.IsError()) << error.message;
    return output;
  }

  CorpusFolder data{FlagBuildingDefaultForAlternates};
  ML::CMatchingModule module;
};

// A unit the building does not list leaves its default record; the address
// the delivery point also stands under (primary, predirectional, street,
// suffix, postdirectional, then the unit) is matched a second time and its
// ZIP+4 taken.
TEST_F(DeliveryPointAlternateTest, TheAlternateAddressIsMatchedWithTheUnit) {
  const std::vector<ML::DPAlternates::DPAltEntry> alternates = {{62704, 2000, "151", "", "MAIN", "ST", ""}};
  const struct {
    const char* what;
    const char* line1;
    bool withTable;
    const char* addOn;
  } rows[] = {
      {"unit not listed: the alternate's ZIP+4", "200 MAIN ST APT 99", true, "1002"},
      {"no alternate for the building", "200 MAIN ST APT 99", false, "2000"},
      {"no unit to carry", "200 MAIN ST", true, "2000"},
      {"a listed unit keeps its own record", "200 MAIN ST APT 5", true, "2001"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const ML::CMatchingOutput out =
        Process(PipelineInput(row.line1, "SPRINGFIELD IL 62704"),
                row.withTable ? alternates : std::vector<ML::DPAlternates::DPAltEntry>{});
    EXPECT_EQ(out.ZipCode, "62704");
    EXPECT_EQ(out.AddOn, row.addOn);
  }
}

// What a record's answer shows a host, one text.
std::string AnswerFields(const ML::CMatchingOutput& o) {
  return o.GetAddressKey("|") + "#" + o.GetComponentKey("|") + "#" + o.ZipCode + "-" + o.AddOn + "|" + o.AddressLine1 +
         "|" + o.AddressLine2 + "|" + o.DPVFootnotes + "|" + o.MatcherText + "|" + std::to_string(o.ResultCode) + "|" +
         std::to_string(o.MatchType) + "|" + std::to_string(o.MatchedToDefault);
}

// One drill-down and one answer stack handed to a row of records, reset
// before each as the module resets the ones it keeps, answer every record
// as new ones do: the building's alternate that one record leaves on the
// stack must not reach the next one, whose tables list no alternate (it
// would move "200 MAIN ST APT 99" to 1002), nor the building's default
// record the answers of "150 MAIN".
TEST_F(DeliveryPointAlternateTest, AReusedDrillDownAndStackAnswerEachRecordAsNewOnes) {
  const std::vector<ML::DPAlternates::DPAltEntry> alternates = {{62704, 2000, "151", "", "MAIN", "ST", ""}};
  const std::vector<ML::DPAlternates::DPAltEntry> none;
  const struct {
    const char* line1;
    bool withTable;
  } rows[] = {
      {"200 MAIN ST APT 99", true}, {"200 MAIN ST APT 99", false}, {"200 MAIN ST", true},
      {"150 MAIN", false},          {"200 MAIN ST APT 5", true},   {"151 MAIN ST", false},
      {"150 N MAIN ST", true},      {"98765 NOWHERE LOOP", false},
  };
  std::vector<std::string> alone;
  for (const auto& row : rows) {
    alone.push_back(
        AnswerFields(Process(PipelineInput(row.line1, "SPRINGFIELD IL 62704"), row.withTable ? alternates : none)));
  }
  ASSERT_NE(alone[0], alone[1]);

  ML::CDrillDownLogic drill;
  ML::CCASSAnswerStack stack;
  AddressMatching::Parsing::CAddressBlockParser parser;
  parser.SetTokenProcessor(&module.GetTokenProcessor());
  const std::size_t count = std::size(rows);
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = round == 0 ? i : count - 1 - i;
      SCOPED_TRACE(std::string(rows[at].line1) + (rows[at].withTable ? " with" : " without") + " the alternate" +
                   (round == 0 ? ", forwards" : ", backwards"));
      drill.Reset();
      drill.Attach(module.GetDataFiles().GetZipPlus4Reader(), &module);
      drill.SetReferenceTables(ML::CReferenceTables{{}, rows[at].withTable ? alternates : none});
      ML::CMatchingOutput output;
      ML::CMatchingPrefs prefs = PipelinePrefs();
      const CGenericError error = module.ProcessAddress(PipelineInput(rows[at].line1, "SPRINGFIELD IL 62704"), drill,
                                                        parser, prefs, output, stack);
      EXPECT_FALSE(error.IsError()) << error.message;
      EXPECT_EQ(AnswerFields(output), alone[at]);
    }
  }
}

// A geographic engine with one record per ZIP+4 text it knows.
class ScriptedGeographic final : public ML::IGeographicEngine {
 public:
  CGenericError OpenFile(const FileHandling::CFileLocation&) override { return CGenericError(); }
  bool IsOpen() const override { return open; }
  void Close() override { open = false; }
  std::shared_ptr<const GeoData::US::GeoPostalPointsData> FindRecord(const std::string& zipPlus4) override {
    looked.push_back(zipPlus4);
    return zipPlus4 == known ? record : nullptr;
  }

  bool open = true;
  std::string known = "62704-1002";
  std::shared_ptr<const GeoData::US::GeoPostalPointsData> record =
      std::make_shared<GeoData::US::GeoPostalPointsData>();
  std::vector<std::string> looked;
};

TEST(PipelineGeocodingTest, TheAnswersZip4IsGeocodedWhenAsked) {
  CorpusFolder data;
  const struct {
    const char* what;
    const char* line1;
    const char* lastLine;
    bool requested, open;
    const char* looked;  // nullptr: no lookup
    bool found;
  } rows[] = {
      {"a ZIP+4 answer", "151 MAIN ST", "SPRINGFIELD IL 62704", true, true, "62704-1002", true},
      {"a ZIP+4 the file lacks", "150 MAIN ST", "SPRINGFIELD IL 62704", true, true, "62704-1001", false},
      {"not asked for", "151 MAIN ST", "SPRINGFIELD IL 62704", false, true, nullptr, false},
      {"no file open", "151 MAIN ST", "SPRINGFIELD IL 62704", true, false, nullptr, false},
      {"nothing coded", "999999 NOWHERE RD", "NOWHERE XX", true, true, nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto engine = std::make_unique<ScriptedGeographic>();
    ScriptedGeographic* geographic = engine.get();
    geographic->open = row.open;
    ML::CMatchingModule module(ML::CMatchingEngines{std::move(engine), nullptr, nullptr, {}});
    ASSERT_TRUE(data.Open(module));
    ML::CMatchingPrefs prefs = PipelinePrefs();
    prefs.geocodingRequested = row.requested;
    ML::CMatchingOutput out;
    const CGenericError error = module.ProcessRecord(PipelineInput(row.line1, row.lastLine), 5, prefs, out);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(geographic->looked,
              row.looked == nullptr ? std::vector<std::string>{} : std::vector<std::string>{row.looked});
    EXPECT_EQ(out.GeoRecord, row.found ? geographic->record : nullptr);
  }
}

// A matched address with a ZIP+4 gets the LOT number of the eLOT data and the
// RDI flag (set when the RDI data does not list its ZIP+4), each only when
// asked for and open; the LOT number lifts the code word's LOT level. No
// ZIP+4, no match, a product not asked for or not open: nothing is set.
TEST(PipelineLotAndRdiTest, AMatchGetsTheLotNumberAndRdiFlagThatAreAskedFor) {
  CorpusFolder data;
  testkit::WriteCorpusLotAndRdi(data.files, "data", data.corpus, {"627041002"});
  const struct {
    const char* what;
    const char* line1;
    const char* lastLine;
    bool lotAsked, rdiAsked, open;
    const char* lot;
    int residential;
  } rows[] = {
      {"ZIP+4 not listed", "150 MAIN ST", "SPRINGFIELD IL 62704", true, true, true, "A1001", 1},
      {"ZIP+4 listed", "151 MAIN ST", "SPRINGFIELD IL 62704", true, true, true, "A1002", 0},
      {"only LOT asked for", "150 MAIN ST", "SPRINGFIELD IL 62704", true, false, true, "A1001", 0},
      {"only RDI asked for", "150 MAIN ST", "SPRINGFIELD IL 62704", false, true, true, "", 1},
      {"neither asked for", "150 MAIN ST", "SPRINGFIELD IL 62704", false, false, true, "", 0},
      {"files not open", "150 MAIN ST", "SPRINGFIELD IL 62704", true, true, false, "", 0},
      {"ZIP Code without add-on", "150 MAIN", "SPRINGFIELD IL 62704", true, true, true, "", 0},
      {"nothing coded", "999999 NOWHERE RD", "NOWHERE XX", true, true, true, "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ML::CMatchingModule module;
    ASSERT_TRUE(data.Open(module));
    if (row.open) {
      ASSERT_FALSE(module.InitDataFileByType(data.Location(""), DataFileInfo::FileIDs::ELot).IsError());
      ASSERT_FALSE(module.InitDataFileByType(data.Location(""), DataFileInfo::FileIDs::Rdi).IsError());
    }
    ML::CMatchingPrefs prefs = PipelinePrefs();
    prefs.lotRequested = row.lotAsked;
    prefs.rdiRequested = row.rdiAsked;
    ML::CMatchingOutput out;
    const CGenericError error = module.ProcessRecord(PipelineInput(row.line1, row.lastLine), 5, prefs, out);
    EXPECT_FALSE(error.IsError()) << error.message;
    EXPECT_EQ(out.LotNumber, row.lot);
    EXPECT_EQ(out.Residential, row.residential);
    ML::CMatchResultSummary summary;
    ML::DecodeMatchCodeWord(out.MatchCodeWord, summary);
    EXPECT_EQ(summary.GetHasLotNumber(), *row.lot != '\0' ? 1 : 0);
  }
}

}  // namespace
