// The engine: loading, the firm-name words, the exact lookup, the word vote
// and the result codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SuiteLinkTestData.h"
#include "suitelink/SuiteLinkEngine.h"

namespace SL = Ostrel::SuiteLinkLib;
using testkit::SuiteAnswer;
using testkit::kSuiteTowerKey;

namespace {

class SuiteLinkEngineTest : public ::testing::Test {
 protected:
  std::string Write(const testkit::SuiteLinkCas& file, const std::string& name = "SuiteLink.cas") {
    const std::vector<std::uint8_t> bytes = testkit::WriteSuiteLinkCas(file).bytes;
    return dir_.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
  void Load(const testkit::SuiteLinkCas& file) {
    const ErrorHandling::CGenericError error = engine_.Init(suitetest::LocationOf(Write(file)));
    ASSERT_FALSE(error.IsError()) << error.message;
  }
  // The result for a firm at the tower (10001-2345, primary 500).
  SL::SuiteLinkResult AtTower(const std::string& firm, std::int32_t type = 2) {
    SL::SuiteLinkResult result{"X", "Y", 7};
    ErrorHandling::CGenericError error;
    engine_.ProcessRecord(error, firm, SuiteAnswer("10001", "2345", "500", type), result);
    EXPECT_FALSE(error.IsError()) << error.message;
    return result;
  }

  testkit::TempDir dir_;
  SL::SuiteLinkEngine engine_;
};

TEST_F(SuiteLinkEngineTest, ExactLookupsNormaliseTheFirmName) {
  Load(suitetest::SampleSuiteFile());
  const struct {
    const char* firm;
    const char* designator;
    const char* number;
    std::int32_t code;
  } cases[] = {
      {"The A.B.C. Company, Inc.", "STE", "400", 1},  // THE ABC COMPANY INC -> ABC CO
      {"abc co", "STE", "400", 1},
      {"A B C COMPANY", "STE", "400", 1},
      {"CO ABC", "STE", "400", 1},  // words are sorted
      {"J SMITH", "STE", "210", 1},  // J is dropped
      {"Smith, Inc. of the", "STE", "210", 1},
      {"TWIN", "", "", 2},  // two records: ambiguous, no vote
      {"PENTHOUSE", "PH", "", 1},  // number equal to the designator is dropped
      {"NOBODY", "", "", 2},
      {"", "", "", 2},
  };
  for (const auto& c : cases) {
    const SL::SuiteLinkResult result = AtTower(c.firm);
    EXPECT_EQ(result.code, c.code) << c.firm;
    EXPECT_EQ(result.designator, c.designator) << c.firm;
    EXPECT_EQ(result.number, c.number) << c.firm;
  }
  // 12B at 10001-2346 keys with its letter; the number fills all 8 bytes.
  SL::SuiteLinkResult result;
  ErrorHandling::CGenericError error;
  engine_.ProcessRecord(error, "ACME", SuiteAnswer("10001", "2346", "12B", 10), result);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.number, "12345678");
  EXPECT_EQ(SL::SuiteLinkEngine::ReturnCodeText(result.code), "A");
}

TEST_F(SuiteLinkEngineTest, OnlyHighRiseAndStreetAnswersWithSuiteDataAreLookedUp) {
  Load(suitetest::SampleSuiteFile());
  const SL::SuiteLinkResult other = AtTower("SMITH", 3);
  EXPECT_EQ(other.code, 0);
  EXPECT_EQ(other.designator, "");
  EXPECT_EQ(SL::SuiteLinkEngine::ReturnCodeText(other.code), " ");
  EXPECT_EQ(AtTower("SMITH", 10).code, 1);
  SL::SuiteLinkResult result;
  ErrorHandling::CGenericError error;
  engine_.ProcessRecord(error, "SMITH", SuiteAnswer("10001", "2347", "500"), result);  // not in the ZIP+4 list
  EXPECT_FALSE(error.IsError());
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(SL::SuiteLinkEngine::ReturnCodeText(result.code), "00");
  // Short ZIP and add-on texts are padded with zeros: 01234-0005.
  testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
  file.zip4s.push_back(12340005);
  file.records.push_back({1, 12340005'0000500'000ull, "SMITH", "FL", "2"});
  engine_.Unload();
  Load(file);
  engine_.ProcessRecord(error, "SMITH", SuiteAnswer("1234", "5", "500"), result);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.designator, "FL");
}

// Words of the firm vote for the suites filed under each word alone.
TEST_F(SuiteLinkEngineTest, VotesNeedEnoughWordsForOneSuite) {
  testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
  for (const char* word : {"ALPHA", "BRAVO", "CHARLIE", "DELTA"}) file.records.push_back({10, kSuiteTowerKey, word, "STE", "700"});
  file.records.push_back({10, kSuiteTowerKey, "ECHO", "STE", "800"});
  file.records.push_back({10, kSuiteTowerKey, "FOXTROT", "STE", "800"});
  Load(file);
  const struct {
    const char* firm;
    std::int32_t code;
  } cases[] = {
      {"ALPHA", 1},                                // n 1: the word alone is the exact text
      {"ZULU", 2},                                 // n 1, no vote
      {"ALPHA BRAVO", 1},                          // n 2, 2 votes
      {"ALPHA ZULU", 2},                           // n 2, 1 vote
      {"ALPHA BRAVO ZULU", 1},                     // n 3, 2 votes
      {"ALPHA YANKEE ZULU", 2},                    // n 3, 1 vote
      {"ALPHA BRAVO CHARLIE ZULU", 1},             // n 4, 3 votes
      {"ALPHA BRAVO YANKEE ZULU", 2},              // n 4, 2 votes
      {"ALPHA BRAVO CHARLIE DELTA ZULU", 1},       // n 5, 4 votes
      {"ALPHA BRAVO CHARLIE YANKEE ZULU", 2},      // n 5, 3 votes
      {"ALPHA BRAVO CHARLIE DELTA XRAY YANKEE", 1},  // n 6, 4 votes
      {"ALPHA BRAVO CHARLIE XRAY YANKEE ZULU", 2},   // n 6, 3 votes
      {"ALPHA BRAVO CHARLIE DELTA WHISKEY XRAY YANKEE", 1},  // n 7, 4 votes
      {"ALPHA BRAVO ECHO FOXTROT", 2},             // a tie of 2 and 2
      {"ALPHA ECHO FOXTROT", 1},                   // n 3: 2 votes for 800 beat 1
      {"THE INC", 2},                              // n 0: nothing is accepted
  };
  for (const auto& c : cases) {
    const SL::SuiteLinkResult result = AtTower(c.firm);
    EXPECT_EQ(result.code, c.code) << c.firm;
    if (c.code == 1) {
      EXPECT_EQ(result.designator, "STE") << c.firm;
    }
  }
  EXPECT_EQ(AtTower("ALPHA BRAVO").number, "700");
  EXPECT_EQ(AtTower("ALPHA ECHO FOXTROT").number, "800");
}

TEST_F(SuiteLinkEngineTest, InitLoadsOnceAndUnloadForgets) {
  SL::SuiteLinkResult result{"KEEP", "ME", 0};
  ErrorHandling::CGenericError error;
  engine_.ProcessRecord(error, "SMITH", SuiteAnswer("10001", "2345", "500"), result);
  EXPECT_EQ(error.type, 5);
  EXPECT_EQ(static_cast<std::uint32_t>(error.code), 0x80040403u);
  EXPECT_EQ(error.message, "The SuiteLinkEngine must be initialized before records can be processed.");
  EXPECT_EQ(result.designator, "KEEP");

  const std::string first = Write(suitetest::SampleSuiteFile());
  ASSERT_FALSE(engine_.Init(suitetest::LocationOf(first)).IsError());
  // The same file again, under another spelling of its path, is not read
  // again: damaging it in between changes nothing.
  dir_.WriteFile("SuiteLink.cas", "damaged");
  EXPECT_FALSE(engine_.Init(suitetest::LocationOf(dir_.path() + "/./SuiteLink.cas")).IsError());
  EXPECT_TRUE(engine_.IsInitialized());

  testkit::SuiteLinkCas other = suitetest::SampleSuiteFile();
  other.dataDate = {2014, 1, 31};
  other.records = {{10, kSuiteTowerKey, "SMITH", "APT", "9"}};
  const std::string second = Write(other, "Other.cas");
  ASSERT_FALSE(engine_.Init(suitetest::LocationOf(second)).IsError());
  EXPECT_EQ(AtTower("SMITH").designator, "APT");
  EXPECT_EQ(AtTower("ABC CO").code, 2);
  AddressMatching::DataFiles::CDataFileDate date;
  engine_.GetDataDate(date);
  EXPECT_EQ(date, (AddressMatching::DataFiles::CDataFileDate{31, 1, 2014}));

  engine_.Unload();
  EXPECT_FALSE(engine_.IsInitialized());
  engine_.GetDataDate(date);
  EXPECT_EQ(date, AddressMatching::DataFiles::CDataFileDate());
  // A failed load leaves the engine unloaded; a later good one succeeds.
  EXPECT_EQ(engine_.Init(suitetest::LocationOf(first)).type, 8);
  EXPECT_FALSE(engine_.IsInitialized());
  ASSERT_FALSE(engine_.Init(suitetest::LocationOf(second)).IsError());
  EXPECT_EQ(AtTower("SMITH").number, "9");
}

// A record list cut short after loading (500 more records put the list
// beyond the reader's first window): the read fails with type 8 and the
// result stays "no suite".
TEST_F(SuiteLinkEngineTest, AReadFailureWhileMatchingIsADataFileError) {
  testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
  for (std::uint64_t i = 0; i < 500; ++i) file.records.push_back({10, i, "FILL", "STE", "1"});
  const std::string path = Write(file);
  ASSERT_FALSE(engine_.Init(suitetest::LocationOf(path)).IsError());
  std::filesystem::resize_file(path, 3000);
  SL::SuiteLinkResult result;
  ErrorHandling::CGenericError error;
  engine_.ProcessRecord(error, "SMITH", SuiteAnswer("10001", "2345", "500"), result);
  EXPECT_EQ(error.type, 8);
  EXPECT_EQ(static_cast<std::uint32_t>(error.code), 0x8004040Eu);
  EXPECT_EQ(result.code, 2);
}

}  // namespace
