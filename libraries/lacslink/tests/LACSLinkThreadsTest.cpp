// One open LACSLink engine asked for its tables from several threads at
// once: each table is loaded once and handed to every thread, and every
// thread gets the answers of one thread alone. (A table itself serves one
// thread at a time.)
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "LacsLinkTestData.h"
#include "lacslink/LACSLinkEngine.h"
#include "testing/threads.h"

namespace {

namespace W = testkit::lacslink;

// A container with entries in the hint, last-line, street, address and
// conversion tables.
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
  LACSLink::CLACSLinkEngine engine{std::make_unique<lacslinktest::ScriptedMatcher>()};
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

}  // namespace
