// The input of the re-match of a LACSLink-converted address, built from a
// first match over the street corpus.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PipelineFixtures.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "parsing/AddressBlockParser.h"

namespace {

using namespace pipeline_fixtures;

class LACSLinkInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Open(module));
    drill.Attach(module.GetDataFiles().GetZipPlus4Reader(), &module);
    parser.SetTokenProcessor(&module.GetTokenProcessor());
    converted.AddressLine1 = "123 OAK ST";
    converted.LastLine = "SPRINGFIELD IL 62704";
    converted.LACSLinkResultCode = 2;
  }

  // The first match of the input, then the new input built from it.
  ML::CMatchingInput Build(const ML::CMatchingInput& incoming, bool keepUnit = false) {
    EXPECT_FALSE(module.MatchAddressImp(incoming, drill, parser, prefs, first, stack).IsError());
    ML::CMatchingInput result;
    module.BuildLACSLinkInput(incoming, parser, prefs, first, converted, result, stack, keepUnit);
    return result;
  }

  CorpusFolder data;
  ML::CMatchingModule module;
  ML::CDrillDownLogic drill;
  AddressMatching::Parsing::CAddressBlockParser parser;
  ML::CCASSAnswerStack stack;
  ML::CMatchingPrefs prefs = PipelinePrefs();
  ML::CMatchingOutput first;
  ML::CMatchingOutput converted;
};

TEST_F(LACSLinkInputTest, ARuralRouteLineBecomesTheConvertedLine) {
  ML::CMatchingInput incoming = PipelineInput("RR 2 BOX 17", "SPRINGFIELD IL 62701");
  incoming.Business = "ACME";
  const ML::CMatchingInput result = Build(incoming);
  ASSERT_EQ(first.MatchType, 7) << "a rural-route first match";
  EXPECT_EQ(result.AddressLine2, "123 OAK ST");
  EXPECT_EQ(result.AddressLine1, "");
  EXPECT_EQ(result.LastLine, "SPRINGFIELD IL 62704");
  EXPECT_EQ(result.Business, first.Business);
  EXPECT_EQ(result.AddressBlock, "");
}

TEST_F(LACSLinkInputTest, ABlockIsRebuiltWithItsLayout) {
  ML::CMatchingInput incoming;
  incoming.AddressBlock = "RR 2 BOX 17\r\nSPRINGFIELD IL 62701";
  prefs.addressBlockOption = true;
  const ML::CMatchingInput result = Build(incoming);
  ASSERT_TRUE(prefs.addressBlock);
  const std::string& block = result.AddressBlock;
  // Elements: the converted line in place of the route line, the converted
  // last line; offsets count each text and its "\r\n".
  EXPECT_EQ(block, "X-X-X-X112:0:10,20:12:20,\r\n123 OAK ST\r\nSPRINGFIELD IL 62704\r\n");
  EXPECT_EQ(result.AddressLine1, "");

  // What the route line held beyond the matched address follows the
  // converted line, and the offsets after it move by its length.
  incoming.AddressBlock = "RR 2 BOX 17 REAR\r\nSPRINGFIELD IL 62701";
  EXPECT_EQ(Build(incoming).AddressBlock,
            "X-X-X-X112:0:15,20:17:20,\r\n123 OAK ST REAR\r\nSPRINGFIELD IL 62704\r\n");

  incoming.AddressBlock = "X-X-X-XA112:0:11,20:13:20,\r\nRR 2 BOX 17\r\nSPRINGFIELD IL 62701\r\n";
  converted.LastLine.clear();
  const ML::CMatchingInput marked = Build(incoming);
  EXPECT_EQ(marked.AddressBlock.rfind("X-X-X-XA112:", 0), 0u) << marked.AddressBlock;
  EXPECT_EQ(marked.AddressBlock, "X-X-X-XA112:0:10,20:12:0,\r\n123 OAK ST\r\n\r\n");
}

// Whether the incoming unit is carried into the new address.
struct UnitRow {
  const char* line1;
  std::int32_t code;
  char cmra;
  bool keepUnit;
  const char* carried;
};

TEST_F(LACSLinkInputTest, TheUnitIsCarriedOnlyWhereTheRulesAllow) {
  const UnitRow rows[] = {
      {"151 MAIN ST APT 7", 2, 'N', true, "APT 7"},  // street record, kept
      {"151 MAIN ST APT 7", 2, 'N', false, ""},      // the flag not set
      {"151 MAIN ST APT 7", 4, 'N', true, ""},       // "92" on a non-CMRA address
      {"151 MAIN ST APT 7", 4, 'Y', true, "APT 7"},  // "92" at a CMRA
      {"200 MAIN ST APT 5", 2, 'N', true, ""},       // a high-rise record never
  };
  for (const UnitRow& row : rows) {
    SCOPED_TRACE(std::string(row.line1) + " code " + std::to_string(row.code) + " cmra " + row.cmra);
    converted.LACSLinkResultCode = row.code;
    EXPECT_FALSE(
        module.MatchAddressImp(PipelineInput(row.line1, "SPRINGFIELD IL 62704"), drill, parser, prefs, first, stack)
            .IsError());
    first.DPVCMRA = row.cmra;
    ML::CMatchingInput result;
    module.BuildLACSLinkInput(PipelineInput(row.line1, "SPRINGFIELD IL 62704"), parser, prefs, first, converted, result,
                              stack, row.keepUnit);
    // The plain rendering holds the delivery line in line 2.
    EXPECT_EQ(result.AddressLine2, "123 OAK ST" + std::string(*row.carried != 0 ? " " : "") + row.carried);
    EXPECT_EQ(result.AddressLine1, "");
  }
}

TEST_F(LACSLinkInputTest, ARematchLeavesTheCallersPreferencesAsTheyWere) {
  prefs.addressBlock = false;
  const ML::CMatchingPrefs before = prefs;
  ML::CMatchingInput block;
  block.AddressBlock = "151 MAIN ST\r\nSPRINGFIELD IL 62704";
  ML::CMatchingOutput out;
  EXPECT_FALSE(module.RematchAddress(prefs, drill, parser, block, out, stack).IsError());
  EXPECT_EQ(out.AddOn, "1002");
  EXPECT_EQ(std::memcmp(&before, &prefs, sizeof prefs), 0);
}

}  // namespace
