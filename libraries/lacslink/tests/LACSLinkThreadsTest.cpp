// One open LACSLink engine asked for its tables, and asked to convert
// addresses, from several task threads at once: each table is loaded once
// and handed to every thread, and every thread gets the answers of one
// thread alone.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "LacsLinkTestData.h"
#include "lacslink/LACSLinkEngine.h"
#include "testing/threads.h"

namespace {

using lacslinktest::MatchedStreetAddress;
using lacslinktest::ML::CMatchingOutput;
namespace W = testkit::lacslink;

// The scripted standardization, one call at a time: the engine's tasks each
// bring their own matcher, this one is shared by the test's threads.
class LockedMatcher final : public LACSLink::IComponentMatcher {
 public:
  void Run(const lacslinktest::ML::CMatchingInput& input, std::int32_t resultType,
           const lacslinktest::ML::CMatchingPrefs& prefs, CMatchingOutput& output) override {
    const std::lock_guard<std::mutex> hold(lock_);
    scripted_.Run(input, resultType, prefs, output);
  }

 private:
  std::mutex lock_;
  lacslinktest::ScriptedMatcher scripted_;
};

// 12 OLD RD converts to 100 MAIN ST; 9 GONE RD has no new address; 1
// NOWHERE RD has no record.
W::LacsLinkData ThreadsData() {
  W::AddressRecord main;
  main.zip4 = 123456789;
  main.primaryLow = "100";
  main.primaryHigh = "198";
  main.primaryOddEven = 'E';
  main.streetName = "MAIN";
  main.suffix = "ST";
  main.lastLineKey = "C00001";
  W::LacsLinkData d;
  d.hints = {"1/2", "B", "OFC "};
  d.lastLines = {{"C00001", "NY", "SPRINGFLD", "SPRINGFIELD"}};
  d.streets = {{"12345", "", "OLD", "RD", ""}};
  d.addresses = {main};
  d.conversions = {{"12345", "12 OLD RD", 12345678900}, {"12345", "9 GONE RD", 9}};
  return d;
}

struct ThreadsEngine {
  ThreadsEngine() {
    const std::vector<std::uint8_t> bytes = W::WriteLacsLinkCas(ThreadsData());
    path = dir.WriteFile("LACSLink.cas", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    initError = engine.Init(location);
  }
  testkit::TempDir dir;
  std::string path;
  LACSLink::CLACSLinkEngine engine{std::make_unique<LockedMatcher>()};
  ErrorHandling::CGenericError initError;
};

// Every table number, from a different start on each thread: the table's
// class and number for each, and the tables themselves.
std::string AskForTables(LACSLink::CLACSLinkEngine& engine, int start, std::vector<const void*>* tables) {
  std::string out;
  tables->assign(LACSLink::ContainerTable::kCount, nullptr);
  for (int i = 0; i < LACSLink::ContainerTable::kCount; ++i) {
    const int number = (start + i) % LACSLink::ContainerTable::kCount;
    LACSLink::CGenericDataAccessor* table = engine.GetTable(number);
    (*tables)[static_cast<std::size_t>(number)] = table;
    out += std::to_string(number) + ":" + (table ? typeid(*table).name() : "none") + ":" +
           std::to_string(table ? table->GetTableNumber() : -1) + ";";
  }
  return out;
}

TEST(LACSLinkThreadsTest, EveryTableIsLoadedOnceForAllThreads) {
  ThreadsEngine alone;
  ASSERT_FALSE(alone.initError.IsError()) << alone.initError.message;
  std::vector<const void*> ignored;
  const std::string expected = AskForTables(alone.engine, 0, &ignored);

  ThreadsEngine shared;
  ASSERT_FALSE(shared.initError.IsError()) << shared.initError.message;
  constexpr int kThreads = 8;
  std::vector<std::vector<const void*>> tables(kThreads);
  const std::vector<std::string> answers = testkit::OnThreads(kThreads, [&](int t) {
    AskForTables(shared.engine, t * 3, &tables[static_cast<std::size_t>(t)]);
    // The answers in number order, as the run alone gave them.
    std::vector<const void*> again;
    return AskForTables(shared.engine, 0, &again);
  });
  EXPECT_EQ(answers, std::vector<std::string>(kThreads, expected));
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(tables[static_cast<std::size_t>(t)], tables[0]) << "thread " << t;
}

std::string Convert(LACSLink::CLACSLinkEngine& engine, const char* primary, const char* street) {
  CMatchingOutput converted;
  const auto error = engine.ProcessAddress(lacslinktest::ML::CMatchingInput(),
                                           MatchedStreetAddress("12345", primary, street, "RD"), converted, nullptr);
  return std::string(error.IsError() ? error.what() : "") + "|" + std::to_string(converted.LACSLinkResultCode) + "|" +
         converted.LACSLinkFootnote + "|" + converted.PrimaryNumber + " " + converted.StreetName + "|" +
         converted.ZipCode + "-" + converted.AddOn;
}

TEST(LACSLinkThreadsTest, AddressesConvertOnManyThreadsAsOnOne) {
  static const char* const kAddresses[][2] = {{"12", "OLD"}, {"9", "GONE"}, {"1", "NOWHERE"}};
  ThreadsEngine alone;
  ASSERT_FALSE(alone.initError.IsError()) << alone.initError.message;
  std::vector<std::string> expected;
  for (const auto& address : kAddresses) expected.push_back(Convert(alone.engine, address[0], address[1]));
  ASSERT_EQ(expected[0].rfind("|2|A|100 MAIN|", 0), 0u) << expected[0];

  ThreadsEngine shared;
  ASSERT_FALSE(shared.initError.IsError()) << shared.initError.message;
  const std::vector<int> wrong = testkit::OnThreads(6, [&](int t) {
    int mismatches = 0;
    for (int round = 0; round < 6; ++round) {
      const auto k = static_cast<std::size_t>((t + round) % 3);
      if (Convert(shared.engine, kAddresses[k][0], kAddresses[k][1]) != expected[k]) ++mismatches;
    }
    return mismatches;
  });
  EXPECT_EQ(wrong, std::vector<int>(6, 0));
}

}  // namespace
