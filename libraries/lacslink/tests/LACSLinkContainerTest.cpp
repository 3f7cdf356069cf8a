/*
 * Checks which LACSLink.cas files the engine accepts, what it serves from an accepted one, and
 * when it drops what it holds. A container is put together in memory, serialized, and written to a
 * temporary folder by OpenedEngine, whose constructor already runs Init, so a test looks at
 * initError before it asks for tables. GetTable hands out pointers to tables the engine keeps,
 * which is why the tests compare addresses to tell a kept table from a reloaded one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LacsLinkTestData.h"
#include "lacslink/LACSLinkEngine.h"
#include "testing/sample_data_set.h"

namespace {

using lacslinktest::OpenedEngine;
namespace W = testkit::lacslink;

W::CasContainer SmallContainer() {
  W::LacsLinkData d;
  d.hints = {"1/2", "B", "OFC "};
  d.lastLines = {{"C00001", "NY", "SPRINGFLD", "SPRINGFIELD"}};
  W::CasContainer c;
  c.year = 2026;
  c.month = 10;
  c.day = 15;
  c.tables = W::BuildLacsLinkTables(d);
  return c;
}

// Each case spoils one property of an otherwise accepted container, so a refusal can be traced to
// that property. After a refusal the engine must be closed and hand out no table, not even one
// whose own bytes are intact.
TEST(LACSLinkContainerTest, InitRefusesWhatIsNoSoundContainer) {
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* message;  // nullptr: the corrupt-container message
  };
  // Wraps a change so that it is applied to a fresh SmallContainer when the case runs; no case
  // sees the damage of another.
  const auto with = [](std::function<void(W::CasContainer&)> change) {
    return [change] {
      W::CasContainer c = SmallContainer();
      change(c);
      return W::WriteCasContainer(c);
    };
  };
  const Case cases[] = {
      {"version 2", with([](W::CasContainer& c) { c.version = 2; }), "Invalid version number 2"},
      {"signature differs in one byte", with([](W::CasContainer& c) { c.signature = "QVLX"; }), ""},
      {"digit table not a power of two", with([](W::CasContainer& c) { c.tables[9].bytes.resize(3000); }), nullptr},
      {"empty lookup filter", with([](W::CasContainer& c) { c.tables[3].bytes.clear(); }), nullptr},
      {"address filter table missing", with([](W::CasContainer& c) { c.tables.pop_back(); }), nullptr},
      {"last entry number leaves a table out", with([](W::CasContainer& c) { c.lastEntry = 22; }), nullptr},
      {"last table past the end of the file",
       [] {
         // One byte less is enough: the directory still gives the last table its full length,
         // which now ends one byte behind the file.
         std::vector<std::uint8_t> b = W::WriteCasContainer(SmallContainer());
         b.resize(b.size() - 1);
         return b;
       },
       nullptr},
      {"header cut short",
       [] {
         std::vector<std::uint8_t> b = W::WriteCasContainer(SmallContainer());
         b.resize(10);
         return b;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    OpenedEngine opened(c.bytes());
    EXPECT_EQ(opened.initError.type, 8) << c.name;
    EXPECT_STREQ(opened.initError.what(), c.message ? c.message : "LACSLink.cas has been corrupted.") << c.name;
    EXPECT_FALSE(opened.engine->IsOpen()) << c.name;
    EXPECT_EQ(opened.engine->GetTable(0), nullptr) << c.name;
  }
}

TEST(LACSLinkContainerTest, AMissingFileIsAnErrorNotAnException) {
  LACSLink::CLACSLinkEngine engine;
  FileHandling::CFileLocation location;
  location.SetFullPath(u"/nonexistent/folder/LACSLink.cas");
  ErrorHandling::CGenericError error;
  EXPECT_NO_THROW(error = engine.Init(location));
  EXPECT_TRUE(error.IsError());
  EXPECT_NE(std::string(error.what()).find("File does not exist."), std::string::npos) << error.what();
  EXPECT_FALSE(engine.IsOpen());
}

TEST(LACSLinkContainerTest, TablesAreLoadedOnceAndTheFirstOfTwoEntriesCounts) {
  W::CasContainer c = SmallContainer();
  // A second table 5 after all others, and one number the engine never uses.
  c.tables.push_back({5, {'X', '\n'}});
  c.tables.push_back({40, {1, 2, 3}});
  OpenedEngine opened(W::WriteCasContainer(c));
  ASSERT_FALSE(opened.initError.IsError()) << opened.initError.message;
  const auto date = opened.engine->GetDataDate();
  EXPECT_EQ(date.year, 2026);
  EXPECT_EQ(date.month, 10);
  EXPECT_EQ(date.day, 15);

  auto* hints = dynamic_cast<LACSLink::CGenericKeyedTable*>(opened.engine->GetTable(5));
  ASSERT_NE(hints, nullptr);
  std::string text = "?";
  // Hints are counted from 1, so 3 is the last of the three. Number 4 still answers true but sets
  // the text to empty, which replaces the value left by the call before.
  EXPECT_TRUE(hints->FindByNumber(3, text));
  EXPECT_EQ(text, "OFC ");
  EXPECT_TRUE(hints->FindByNumber(4, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(hints->GetSize(), 3u);
  EXPECT_EQ(hints->GetTableNumber(), 5);

  std::int64_t offset = 0;
  std::int64_t length = 0;
  opened.engine->FindDirectoryEntry(5, offset, length);
  EXPECT_EQ(offset, static_cast<std::int64_t>(W::CasEntryDataOffset(c, 5)));
  // Each hint is stored with a line end: 4 bytes for 1/2, 2 for B and 5 for OFC with its blank
  // make 11. The second table 5 would have given 2.
  EXPECT_EQ(length, 11);
  // A number without a directory entry sets both values to -1, so offsets left from an earlier
  // call cannot be mistaken for an answer.
  opened.engine->FindDirectoryEntry(24, offset, length);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(opened.engine->GetTable(24), nullptr);
  EXPECT_EQ(opened.engine->GetTable(-1), nullptr);

  LACSLink::CReverse9Table* first = opened.engine->GetReverse9Table();
  EXPECT_EQ(first, opened.engine->GetReverse9Table());
  EXPECT_EQ(first, opened.engine->GetTable(17));
}

// Init may be called again on an open engine. The same file leaves the loaded tables in place,
// while a different file closes the old container first, even if the new one is then refused.
TEST(LACSLinkContainerTest, InitOnTheSameFileKeepsItAndAnotherFileReopens) {
  OpenedEngine opened(W::WriteLacsLinkCas({}));
  ASSERT_FALSE(opened.initError.IsError());
  LACSLink::CGenericDataAccessor* table = opened.engine->GetTable(17);

  FileHandling::CFileLocation same;
  // The path is spelled differently but leads to the same file, so the table pointer obtained
  // before must stay valid.
  same.SetFullPath(platform::NarrowToWide(opened.dir.path() + "/./LACSLink.cas"));
  EXPECT_FALSE(opened.engine->Init(same).IsError());
  EXPECT_EQ(opened.engine->GetTable(17), table);

  // Ten bytes are too short for a header. The refusal must not leave the engine answering from the
  // first container.
  const std::string other = opened.dir.WriteFile("other/LACSLink.cas", std::string(10, 'x'));
  FileHandling::CFileLocation elsewhere;
  elsewhere.SetFullPath(platform::NarrowToWide(other));
  EXPECT_EQ(opened.engine->Init(elsewhere).type, 8);
  EXPECT_FALSE(opened.engine->IsOpen());

  FileHandling::CFileLocation again;
  again.SetFullPath(platform::NarrowToWide(opened.path));
  ASSERT_FALSE(opened.engine->Init(again).IsError());
  EXPECT_TRUE(opened.engine->IsOpen());
  opened.engine->Close();
  EXPECT_FALSE(opened.engine->IsOpen());
  EXPECT_EQ(opened.engine->GetTable(17), nullptr);
  EXPECT_EQ(opened.engine->GetDataDate().year, 0);
}

}  // namespace

namespace {

TEST(LACSLinkContainerTest, TheSampleContainerOpensWithTheCorpusDate) {
  const testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(20);
  OpenedEngine opened(testkit::SampleLacsLinkCas(corpus));
  ASSERT_FALSE(opened.initError.IsError()) << opened.initError.message;
  EXPECT_EQ(opened.engine->GetDataDate().year, corpus.cas.dataDate.year);
  EXPECT_EQ(opened.engine->GetDataDate().month, corpus.cas.dataDate.month);
  EXPECT_EQ(opened.engine->GetDataDate().day, corpus.cas.dataDate.day);
}

}  // namespace
