// The result type of an answer from its record and street word, and the
// word keys it builds once per loaded string table.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "AddressCasFixture.h"
#include "matchinglogic/ResultType.h"
#include "parsing/SemanticStringTable.h"
#include "testing/fresh_word_table.h"
#include "testing/parser_harness.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;

class ResultTypeTest : public ::testing::Test {
 protected:
  // The sample dictionary, by default with the military box words added.
  void LoadTable(bool militaryWords = true) {
    testkit::AddressCas cas = testkit::SampleCityStateCas();
    if (militaryWords) {
      for (const char* word : {"CMR", "CPR", "PSC", "UMR", "OMC", "UPR", "OPC"}) cas.strings.words.push_back(word);
    }
    ASSERT_TRUE(addressCas_.Load(cas));
  }

  address_cas_fixture::AddressCasFile addressCas_;
};

TEST_F(ResultTypeTest, FromRecordTypeFlagsAndWord) {
  LoadTable();
  struct Row {
    int recordType;
    bool first, second;
    const char* word;
    int resultType;
  };
  const std::vector<Row> rows = {
      {0, true, true, "MAIN", 0},  {1, false, false, "", 1},   {2, true, false, "", 2},     {2, false, true, "", 3},
      {3, false, false, "", 4},    {3, true, true, "", 5},     {4, true, false, "HC", 8},   {4, false, false, "RR", 7},
      {4, true, false, "RR", 6},   {4, false, false, "HC", 9}, {5, false, true, "CPR", 13}, {5, false, false, "CPR", 10},
      {5, false, false, "MAIN", 10}, {5, false, true, "UNIT", 12}, {5, false, true, "CMR", 13}, {5, false, true, "PSC", 14},
      {5, false, true, "UMR", 15}, {5, false, true, "UPR", 15}, {5, false, true, "OMC", 16}, {5, false, true, "OPC", 16},
      {5, false, true, "MAIN", 11}, {5, false, true, "", 11},  {6, false, false, "", 17},   {-1, true, true, "RR", 17},
  };
  for (const Row& row : rows) {
    const DF::CNormStringKeyList key = ML::MakeWordKey(row.word);
    if (row.word[0] != '\0') {
      ASSERT_GT(key.GetCount(), 0) << row.word;
    }
    EXPECT_EQ(ML::ResultTypeFromRecord(row.recordType, row.first, row.second, key), row.resultType)
        << row.recordType << ' ' << row.first << row.second << ' ' << row.word;
  }
}

TEST_F(ResultTypeTest, WithoutATableNoWordIsRecognised) {
  // Each test runs in its own process; run together with the others the table is already there.
  if (AddressMatching::Parsing::GetSemanticStringTable() != nullptr) GTEST_SKIP() << "a string table is loaded";
  const DF::CNormStringKeyList none = ML::MakeWordKey("RR");
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(ML::ResultTypeFromRecord(4, false, false, none), 9);
  EXPECT_EQ(ML::ResultTypeFromRecord(5, false, true, none), 11);
  // Keys looked for before the table was loaded do not stay empty.
  LoadTable();
  EXPECT_EQ(ML::ResultTypeFromRecord(4, false, false, ML::MakeWordKey("RR")), 7);
  EXPECT_EQ(ML::ResultTypeFromRecord(5, false, true, ML::MakeWordKey("PSC")), 14);
}

// The result types of "PSC" (second flag) on the even and "RR" (first flag)
// on the odd of that many threads, all asking at once.
std::vector<int> ResultTypesFromThreads(std::size_t count) {
  const DF::CNormStringKeyList psc = ML::MakeWordKey("PSC");
  const DF::CNormStringKeyList rr = ML::MakeWordKey("RR");
  std::vector<int> results(count, -1);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, &psc, &rr, i] {
      results[i] = i % 2 == 0 ? ML::ResultTypeFromRecord(5, false, true, psc) : ML::ResultTypeFromRecord(4, true, false, rr);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

// The word keys belong to the table they were built from: a table loaded
// after another was dropped, which may stand at the same address, gets its
// own. Without the military words "PSC" is any other word.
TEST_F(ResultTypeTest, ATableLoadedAfterAnotherWasDroppedGetsItsOwnWordKeys) {
  for (int reload = 0; reload < 6; ++reload) {
    SCOPED_TRACE(reload);
    const bool militaryWords = reload % 2 == 1;
    testkit::DropWordTable();
    LoadTable(militaryWords);
    const int psc = militaryWords ? 14 : 11;
    EXPECT_EQ(ResultTypesFromThreads(8), (std::vector<int>{psc, 6, psc, 6, psc, 6, psc, 6}));
  }
}

TEST_F(ResultTypeTest, FirstUseFromSeveralThreads) {
  LoadTable();
  const std::vector<int> results = ResultTypesFromThreads(16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(results[i], i % 2 == 0 ? 14 : 6) << i;
}

}  // namespace
