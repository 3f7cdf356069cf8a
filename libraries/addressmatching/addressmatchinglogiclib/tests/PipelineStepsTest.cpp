// The steps of the pipeline after the match proper: the second match of a
// delivery-point alternate and the geocoding of the answer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PipelineFixtures.h"
#include "geodata/GeoPostalPointsData.h"
#include "matchinglogic/DPAlternates.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/ReferenceTables.h"
#include "parsing/AddressBlockParser.h"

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

}  // namespace
