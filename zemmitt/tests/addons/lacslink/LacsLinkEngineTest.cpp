// The LACSLink engine over written directories: opening and its faults, the
// data date, the probe along the digest chain, the grouped files with and
// without line ends, the hint words, failed reads after opening, and the
// engine's place in z4open and z4close.
#include "addons/lacslink/lacslink_engine.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine_test_data.h"
#include "fresh_library.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/lacslink_files.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// Builds the small set that most of the engine tests open. Each grouped list holds records under
// two three-digit prefixes, 627 and 100, so a lookup has to choose the right group as well as the
// right record. Tests change single fields of their own copy, and expected answers elsewhere
// depend on these literals.
testkit::LacsLinkDataSet LacsGroupedSet() {
  testkit::LacsLinkDataSet set;
  set.keys = {{"62701MAIN", {1, 2, 3, 4, 5, 6}}};
  set.placements = {{"627011234", 'R'}, {"627015555", 'L'}, {"100011234", 'R'}};
  set.streets = {{"62701", "N", "MAIN", "ST", ""}, {"62702", "", "OAK", "AVE", ""}, {"10001", "", "ELM", "", ""}};
  set.translations = {{"62701123401", "62704000199"}, {"10001000102", "10001999903"}};
  set.hints = {"APT", "#", "REAR"};
  return set;
}

// Gives the six result bytes for a numbered key. The remainder by 254 plus 1 keeps a byte within 1
// to 254, so it can't be 0xff, which in a table means "probe on". For seed 1 and t 2 the sum is 7
// + 62 = 69, giving 70. Since 7 and 254 share no factor, the first bytes of seeds 0 to 149 all
// differ, and a mix-up of two keys shows.
std::array<std::uint8_t, 6> LacsValues(int seed) {
  std::array<std::uint8_t, 6> values{};
  for (int t = 0; t < 6; ++t) values[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(1 + (seed * 7 + t * 31) % 254);
  return values;
}

// Runs the engine directly, without z4open. A test writes a directory with OpenSet, which also
// opens it, then calls lookups that exchange data through the block llk_result() refers to. The
// engine and the configuration are global to the process, so TearDown closes and clears both for
// the next test.
class LacsLinkEngineTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override {
    z4remove();
    llk_close();
    config_clear();
  }
  // Standard input comes back once TearDown has closed the engine's files,
  // one of which may hold its descriptor.
  ~LacsLinkEngineTest() override {
    // A value of -1 means standard input was not closed by this test, and there is nothing to put
    // back.
    if (savedStdin_ < 0) return;
    ::dup2(savedStdin_, 0);
    ::close(savedStdin_);
  }
  // Closes standard input for the test: the next file opened gets descriptor 0.
  void CloseStandardInput() {
    // The copy must be taken before the close, since afterwards there would be no descriptor left
    // to restore from.
    savedStdin_ = ::dup(0);
    ::close(0);
  }
  // Writes set into a new numbered folder, points LLKPATH at it and answers what llk_open answers:
  // 0 or -1. The counter rises before use, so the first call in a test writes to "llk1"; tests
  // that rewrite files by the literal path "llk1/..." depend on having called this just once.
  // Path() refers to the latest folder.
  int OpenSet(const testkit::LacsLinkDataSet& set) {
    folder_ = testkit::WriteLacsLinkFiles(dir_, "llk" + std::to_string(++round_), set);
    config_set("LLKPATH", -1, folder_.c_str(), -1);
    return llk_open();
  }
  // Probes with digest 0 of key's chain; the six result bytes when found.
  bool Probe(const std::string& key, std::array<std::uint8_t, 6>& bytes) {
    const auto stream = testkit::LacsLinkDigestStream(key);
    LLK_RESULT& r = llk_result();
    // The block is cleared so that bytes of an earlier probe can't pass for a result of this one.
    // Digest 0 is then the single input, and any later digest of the chain has to come from
    // llk_probe itself.
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.digests[0], stream.data(), LLK_DIGEST_SIZE);
    // On a miss the caller's bytes stay as they were.
    if (llk_probe() != 1) return false;
    std::memcpy(bytes.data(), r.probe, 6);
    return true;
  }
  std::string Path(const char* name) const { return folder_ + "/" + name; }

  testkit::TempDir dir_;
  std::string folder_;
  // Numbers the folders, so that a second set in the same test doesn't overwrite files of the
  // first.
  int round_ = 0;
  int savedStdin_ = -1;
};

// The date comparison needs an open engine and looks at year and month. 20240131 matches 20240101
// because both start with 202401, while a text shorter than six characters or a null pointer
// answers 0.
TEST_F(LacsLinkEngineTest, OpensAndComparesItsDataDate) {
  EXPECT_EQ(llk_data_date_matches("202401"), 0);  // closed
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0) << llk_error_text();
  EXPECT_EQ(llk_is_open(), 1);
  EXPECT_STREQ(llk_error_text(), "");
  EXPECT_STREQ(llk_data_date(), "20240101");
  EXPECT_EQ(llk_data_date_matches("20240131"), 1);  // the first six characters count
  EXPECT_EQ(llk_data_date_matches("20240201"), 0);
  EXPECT_EQ(llk_data_date_matches("2024"), 0);
  EXPECT_EQ(llk_data_date_matches(nullptr), 0);
  llk_close();
  EXPECT_EQ(llk_data_date_matches("20240131"), 0);
}

// Puts 150 keys into tables of just 1,024 cells so that chains collide, then reads each key back.
// A collision handled wrongly returns another key's bytes or a miss.
TEST_F(LacsLinkEngineTest, EveryListedKeyReadsBackItsBytesThroughCrowdedTables) {
  testkit::LacsLinkDataSet set = LacsGroupedSet();
  set.tableSize = 1024;
  set.keys.clear();
  for (int i = 0; i < 150; ++i) set.keys.push_back({"62701 KEY " + std::to_string(i), LacsValues(i)});
  ASSERT_EQ(OpenSet(set), 0) << llk_error_text();
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    std::array<std::uint8_t, 6> bytes{};
    ASSERT_TRUE(Probe(set.keys[static_cast<std::size_t>(i)].key, bytes));
    EXPECT_EQ(bytes, LacsValues(i));
  }
  // The crowding forced chains through cells that say "probe on".
  const std::string table = testkit::ReadFile(Path("llk.hs1"));
  // LacsValues can't produce 0xff, so the bytes counted here are marks and not stored values. More
  // than ten of them show that the test did exercise chains longer than one step.
  EXPECT_GT(std::count(table.begin(), table.end(), '\xff'), 10) << std::count(table.begin(), table.end(), '\xff');
}

// The listed key is probed first to show that the tables answer at all; the miss that follows is
// then due to the key.
TEST_F(LacsLinkEngineTest, ProbeOfAnUnlistedKeyMeetsAnEmptyCell) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  std::array<std::uint8_t, 6> bytes{};
  EXPECT_TRUE(Probe("62701MAIN", bytes));
  EXPECT_FALSE(Probe("62701ELSEWHERE", bytes));
}

// Changes the tables underneath an open engine. This works because a probe reads its cells from
// the files and not from a copy made at opening.
TEST_F(LacsLinkEngineTest, AChainOfProbeOnCellsGivesUpAfterTheSixthDigest) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  for (int t = 1; t <= 6; ++t) {
    std::filesystem::resize_file(Path(("llk.hs" + std::to_string(t)).c_str()), 1024);
  }
  // Every cell of the first table says "probe on": the chain runs through
  // all six digests and ends as not found.
  dir_.WriteFile("llk1/llk.hs1", std::string(1024, '\xff'));
  std::array<std::uint8_t, 6> bytes{};
  EXPECT_FALSE(Probe("62701MAIN", bytes));
  // One value among probe-on cells is found at the first odd offset.
  std::string alternate;
  // The pair repeated 512 times fills the 1,024 cells with 0xff at even offsets and 7 at odd ones.
  // The chain passes over even offsets and stops at its first odd one, where all six tables hold
  // 7. The key's chain must therefore contain an odd offset for the probe to succeed.
  for (int i = 0; i < 512; ++i) alternate += "\xff\x07";
  for (int t = 1; t <= 6; ++t) dir_.WriteFile("llk1/llk.hs" + std::to_string(t), alternate);
  ASSERT_TRUE(Probe("62701MAIN", bytes));
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{7, 7, 7, 7, 7, 7}));
}

// Leaves out one file at a time: the first, a middle and the last hash table, then the remaining
// files by name. One absence is enough to fail the whole open, and the engine must not be left
// reporting itself as open.
TEST_F(LacsLinkEngineTest, AMissingFileFailsTheOpenWithItsPath) {
  for (const char* name : {"llk.hs1", "llk.hs4", "llk.hs6", "llk_hint.lst", "llk_lcd", "llk_leftrite.txt",
                           "llk_strname.txt", "llk_x11", "llkhdr01.dat"}) {
    SCOPED_TRACE(name);
    testkit::LacsLinkDataSet set = LacsGroupedSet();
    set.omit = {name};
    EXPECT_EQ(OpenSet(set), -1);
    // Path() has to be called after OpenSet, which has just changed the folder it builds on.
    EXPECT_EQ(std::string(llk_error_text()), "Open Failure: [" + Path(name) + "]");
    EXPECT_EQ(llk_is_open(), 0);
  }
}

// With an empty folder no slash is put before the name, so the engine looks in the working
// directory, which must not hold an llk.hs1. The error also shows that this table is the first
// file opened.
TEST_F(LacsLinkEngineTest, AnEmptyFolderSettingLooksForBareNames) {
  config_set("LLKPATH", -1, "", -1);
  EXPECT_EQ(llk_open(), -1);
  EXPECT_STREQ(llk_error_text(), "Open Failure: [llk.hs1]");
}

TEST_F(LacsLinkEngineTest, APathOver1023CharactersIsRefusedNotCut) {
  // The folder has 1,021 characters; with the slash and the seven characters of llk.hs1 the path
  // comes to 1,029, over the limit of 1,023.
  const std::string folder = "/" + std::string(1020, 'd');
  config_set("LLKPATH", -1, folder.c_str(), -1);
  EXPECT_EQ(llk_open(), -1);
  // The path alone is longer than the error text can be, so just its start is compared.
  EXPECT_EQ(std::string(llk_error_text()).rfind("Open Failure: [/ddd", 0), 0u);
  EXPECT_EQ(std::strlen(llk_error_text()), LLK_ERROR_TEXT_MAX);  // the text is held to 256 characters
}

// On POSIX systems a directory can be opened for reading without an error, so a successful open
// call does not prove that a file is there. The set is written without OpenSet because the
// directory has to be made between the writing and the opening.
TEST_F(LacsLinkEngineTest, AFolderInPlaceOfAFileFailsTheOpen) {
  testkit::LacsLinkDataSet set = LacsGroupedSet();
  set.omit = {"llk_lcd"};
  folder_ = testkit::WriteLacsLinkFiles(dir_, "llk", set);
  dir_.MakeDir("llk/llk_lcd");
  config_set("LLKPATH", -1, folder_.c_str(), -1);
  EXPECT_EQ(llk_open(), -1);
  EXPECT_EQ(std::string(llk_error_text()), "Open Failure: [" + Path("llk_lcd") + "]");
}

// Zero is a valid descriptor, so a check that takes only positive numbers as open would reject a
// good file. Standard input is closed before the set is opened, which leaves 0 free for the
// engine, and the probe then reads from the tables opened that way.
TEST_F(LacsLinkEngineTest, DescriptorZeroIsAValidDescriptor) {
  CloseStandardInput();
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0) << llk_error_text();
  std::array<std::uint8_t, 6> bytes{};
  EXPECT_TRUE(Probe("62701MAIN", bytes));
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

// The tables must share one size, and it must be a power of two above zero. In the first case
// 1,024 and 2,048 are both powers of two, so the inequality alone fails; in the second all six
// tables have 1,000 cells, so the sizes agree and the power of two is what is missing.
TEST_F(LacsLinkEngineTest, HashTablesOfUnequalOrNonPowerOfTwoSizesFailTheOpen) {
  const struct {
    const char* name;
    int table;
    std::size_t size;
    std::size_t others;
  } cases[] = {
      {"unequal sizes", 3, 2048, 1024},
      {"not a power of two", 0, 1000, 1000},
      {"empty tables", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LacsLinkDataSet set = LacsGroupedSet();
    // The keys go because a table of size 0 has no cell to hold one.
    set.keys.clear();
    set.tableSize = c.others;
    set.tableSizes[static_cast<std::size_t>(c.table)] = c.size;
    EXPECT_EQ(OpenSet(set), -1);
    // The comparison stops before the table's number, which leaves open which of the six the
    // engine names.
    EXPECT_EQ(std::string(llk_error_text()).rfind("Invalid Hash Table: [" + folder_ + "/llk.hs", 0), 0u)
        << llk_error_text();
  }
}

// The header's third line is eighteen characters of text and blanks followed by the eight of the
// date, 26 in all. One digit less makes 25 and fails the open. A carriage return after the date
// does no harm, nor does a missing line end, and the date is read the same in both cases.
TEST_F(LacsLinkEngineTest, AHeaderWithoutAThirdLineOf26CharactersFailsTheOpen) {
  const struct {
    const char* name;
    std::string text;
    int answer;
  } cases[] = {
      {"two lines", "ONE\nTWO\n", -1},
      {"a third line of 25 characters", "ONE\nTWO\nLACSLINK DATADATE 2024010\n", -1},
      {"a third line of 26 with a carriage return", "ONE\r\nTWO\r\nLACSLINK DATADATE 20240101\r\n", 0},
      {"a third line of 26 without a line end", "ONE\nTWO\nLACSLINK DATADATE 20240101", 0},
      {"empty", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LacsLinkDataSet set = LacsGroupedSet();
    set.headerText = c.text;
    EXPECT_EQ(OpenSet(set), c.answer) << llk_error_text();
    if (c.answer == 0) {
      EXPECT_STREQ(llk_data_date(), "20240101");
    } else {
      EXPECT_EQ(std::string(llk_error_text()), "Invalid Header: [" + Path("llkhdr01.dat") + "]");
    }
  }
}

// Repeats the same lookups with a one-byte line end and with none, since the distance from record
// to record differs by one byte between the two.
TEST_F(LacsLinkEngineTest, GroupedFilesAreReadWithAndWithoutLineEnds) {
  for (const char* end : {"\n", "\r", ""}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    testkit::LacsLinkDataSet set = LacsGroupedSet();
    set.lineEnd = end;
    ASSERT_EQ(OpenSet(set), 0) << llk_error_text();
    EXPECT_EQ(llk_leftrite_code("627015555"), 'L');
    EXPECT_EQ(llk_leftrite_code("627011234"), 'R');
    EXPECT_EQ(llk_leftrite_code("100011234"), 'R');
    // This key shares the prefix 627 with listed ones, so its group exists and the record is what
    // is missing.
    EXPECT_EQ(llk_leftrite_code("627019999"), 0);
    std::strcpy(llk_result().new_code, "62701123401");
    // Here 0 means translated and 1 means no translation, while llk_load_strname_group answers 1
    // for a listed street.
    EXPECT_EQ(llk_translate_x11(), 0);
    EXPECT_STREQ(llk_result().translated, "62704000199");
    LLK_QUERY query{};
    std::strcpy(query.zip, "62701");
    std::strcpy(query.marked, "12 N MAIN ST");
    EXPECT_EQ(llk_load_strname_group(query), 1);
    // ELM is listed under ZIP 10001 alone, so the same name gives 0 for 62701 and 1 once the ZIP
    // is changed.
    std::strcpy(query.marked, "12 ELM ST");
    EXPECT_EQ(llk_load_strname_group(query), 0);
    std::strcpy(query.zip, "10001");
    std::strcpy(query.marked, "ELM");
    EXPECT_EQ(llk_load_strname_group(query), 1);
  }
}

// Shortens a written file by hand and reopens it; LLKPATH still names the folder, so llk_open is
// enough. The writer sorts the groups, which puts the records of prefix 627 last. One byte off the
// end removes the line end, and two bytes also cut into the record.
TEST_F(LacsLinkEngineTest, TheLastRecordMayLackItsLineEnd) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  llk_close();
  const std::string placements = testkit::ReadFile(Path("llk_leftrite.txt"));
  dir_.WriteFile("llk1/llk_leftrite.txt", placements.substr(0, placements.size() - 1));
  ASSERT_EQ(llk_open(), 0) << llk_error_text();
  EXPECT_EQ(llk_leftrite_code("627015555"), 'L');  // the last record
  EXPECT_EQ(llk_leftrite_code("627011234"), 'R');
  llk_close();
  dir_.WriteFile("llk1/llk_leftrite.txt", placements.substr(0, placements.size() - 2));
  ASSERT_EQ(llk_open(), 0);
  EXPECT_EQ(llk_leftrite_code("627015555"), 0);  // a partial record is no record
  EXPECT_EQ(llk_leftrite_code("627011234"), 'R');
}

// Three ways to break the index of a grouped file, which relies on one-byte or absent line ends,
// on the records of a prefix standing together and on prefixes of three digits.
TEST_F(LacsLinkEngineTest, MalformedGroupedFilesFailTheIndexBuild) {
  testkit::LacsLinkDataSet crlf = LacsGroupedSet();
  crlf.lineEnd = "\r\n";
  testkit::LacsLinkDataSet scattered = LacsGroupedSet();
  scattered.sortGroups = false;
  // With sorting off the prefixes run 627, 100, 627. The street and translation lists of this set
  // still keep each prefix in one run, so the placements alone break the rule.
  scattered.placements = {{"627011234", 'R'}, {"100011234", 'R'}, {"627015555", 'L'}};
  testkit::LacsLinkDataSet letters = LacsGroupedSet();
  // The first three characters are 6A7, which is not a number.
  letters.streets.push_back({"6A701", "", "OAK", "", ""});
  const struct {
    const char* name;
    testkit::LacsLinkDataSet set;
    const char* file;
  } cases[] = {
      {"two-byte line ends", crlf, "llk_strname.txt"},
      {"a prefix in two places", scattered, "llk_leftrite.txt"},
      {"a prefix that is not three digits", letters, "llk_strname.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenSet(c.set), -1);
    EXPECT_EQ(std::string(llk_error_text()), "Index Build Failure: [" + Path(c.file) + "]");
  }
}

TEST_F(LacsLinkEngineTest, ARecordWithoutItsLineEndFailsTheIndexBuild) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  llk_close();
  // The second record is one byte longer: its line end comes late.
  dir_.WriteFile("llk1/llk_x11", "10001000102 10001999903 \n62701123401 62704000199 X\n");
  EXPECT_EQ(llk_open(), -1);
  EXPECT_EQ(std::string(llk_error_text()), "Index Build Failure: [" + Path("llk_x11") + "]");
}

// Asks each grouped file for the prefix 999, which none of them has. The result block is zeroed
// first, so an empty translated field afterwards means that nothing was written to it.
TEST_F(LacsLinkEngineTest, APrefixWithoutRecordsGivesNothing) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  std::memset(&llk_result(), 0, sizeof(LLK_RESULT));
  EXPECT_EQ(llk_leftrite_code("999991234"), 0);
  std::strcpy(llk_result().new_code, "99999123401");
  EXPECT_EQ(llk_translate_x11(), 1);
  EXPECT_STREQ(llk_result().translated, "");
  LLK_QUERY query{};
  std::strcpy(query.zip, "99999");
  std::strcpy(query.marked, "MAIN");
  EXPECT_EQ(llk_load_strname_group(query), 0);
  // Two characters are too few to form a prefix of three digits.
  EXPECT_EQ(llk_leftrite_code("12"), 0);  // a short key
}

// Moves from prefix 627 to 100 and back, so records left from the earlier group would give wrong
// answers. The last lookup is the sharpest: 5555 is listed under 62701 and not under 10001, and
// must not be found there.
TEST_F(LacsLinkEngineTest, AGroupIsReadAgainWhenAnotherPrefixWasRead) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  EXPECT_EQ(llk_leftrite_code("627015555"), 'L');
  EXPECT_EQ(llk_leftrite_code("100011234"), 'R');
  EXPECT_EQ(llk_leftrite_code("627015555"), 'L');
  EXPECT_EQ(llk_leftrite_code("100015555"), 0);
}

// The files shrink after a good open, so the positions indexed then lie beyond their ends. The
// lookups answer as for a missing record, and the error text is what tells the two apart. No
// lookup comes before the cut, because a group already in memory could answer without a read.
TEST_F(LacsLinkEngineTest, AFailedReadEndsTheLookupAsNotFoundWithTheErrorText) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  std::filesystem::resize_file(Path("llk_leftrite.txt"), 5);
  EXPECT_EQ(llk_leftrite_code("627015555"), 0);
  EXPECT_EQ(std::string(llk_error_text()), "Read Failure: [" + Path("llk_leftrite.txt") + "]");
  std::filesystem::resize_file(Path("llk_x11"), 0);
  std::strcpy(llk_result().new_code, "62701123401");
  EXPECT_EQ(llk_translate_x11(), 1);
  EXPECT_EQ(std::string(llk_error_text()), "Read Failure: [" + Path("llk_x11") + "]");
  // All six tables are emptied, yet the error names the first, where the probe starts.
  for (int t = 1; t <= 6; ++t) std::filesystem::resize_file(Path(("llk.hs" + std::to_string(t)).c_str()), 0);
  std::array<std::uint8_t, 6> bytes{};
  EXPECT_FALSE(Probe("62701MAIN", bytes));
  EXPECT_EQ(std::string(llk_error_text()), "Read Failure: [" + Path("llk.hs1") + "]");
}

// Words are numbered from 1, so 0 and the count plus 1 both give null. A word counts only once
// something separates it from what follows, and that is why REAR is lost without its line end.
TEST_F(LacsLinkEngineTest, HintWords) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += "W" + std::to_string(i) + "\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"one per line", "APT\n#\nREAR\n", {"APT", "#", "REAR"}},
      {"a last word without a line end is dropped", "APT\n#\nREAR", {"APT", "#"}},
      {"runs of blanks and control characters separate", "APT \t\r\n\n STE\x01UNIT\n", {"APT", "STE", "UNIT"}},
      {"a long word is cut to eight", "BASEMENTS\nX\n", {"BASEMENT", "X"}},
      {"an empty list", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LacsLinkDataSet set = LacsGroupedSet();
    set.hintText = c.text;
    ASSERT_EQ(OpenSet(set), 0) << llk_error_text();
    ASSERT_EQ(llk_hint_count(), static_cast<int>(c.words.size()));
    for (std::size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(llk_hint_word(static_cast<int>(i) + 1), c.words[i]);
    EXPECT_EQ(llk_hint_word(0), nullptr);
    EXPECT_EQ(llk_hint_word(static_cast<int>(c.words.size()) + 1), nullptr);
  }
  testkit::LacsLinkDataSet set = LacsGroupedSet();
  set.hintText = many;
  ASSERT_EQ(OpenSet(set), 0);
  // Of 300 words the first 255 are kept and the rest are left out without failing the open. The
  // words start at W0, so number 255 is W254.
  EXPECT_EQ(llk_hint_count(), 255);
  EXPECT_STREQ(llk_hint_word(255), "W254");
  // A blank before the first word makes the list invalid, although blanks between words are
  // accepted.
  set.hintText = " APT\n";
  EXPECT_EQ(OpenSet(set), -1);
  EXPECT_EQ(std::string(llk_error_text()), "Invalid Hint List: [" + Path("llk_hint.lst") + "]");
}

// The flag is set by hand and then has to vanish through an open that fails, because llk_open
// closes the previous engine before it tries the new files. A good open afterwards empties the
// error text left by the failure.
TEST_F(LacsLinkEngineTest, CloseClearsTheFlagsAndAReopenStartsOver) {
  ASSERT_EQ(OpenSet(LacsGroupedSet()), 0);
  llk_set_unavailable(1);
  EXPECT_EQ(llk_is_unavailable(), 1);
  testkit::LacsLinkDataSet broken = LacsGroupedSet();
  broken.omit = {"llk_x11"};
  EXPECT_EQ(OpenSet(broken), -1);  // closes the open engine first
  EXPECT_EQ(llk_is_open(), 0);
  EXPECT_EQ(llk_is_unavailable(), 0);
  EXPECT_EQ(OpenSet(LacsGroupedSet()), 0);
  EXPECT_STREQ(llk_error_text(), "");
  EXPECT_EQ(llk_close(), 0);
  EXPECT_EQ(llk_leftrite_code("627015555"), 0);
}

// Covers the small helpers and their limits without opening any files.
TEST_F(LacsLinkEngineTest, SmallAccessors) {
  char footnote[9];
  // The buffer starts full of x, so an empty string can only come from a terminator that the copy
  // wrote.
  std::memset(footnote, 'x', sizeof footnote);
  EXPECT_EQ(llk_copy_footnote(footnote), 0);
  EXPECT_STREQ(footnote, "");
  llk_set_footnote("LI");
  EXPECT_EQ(llk_copy_footnote(footnote), 0);
  EXPECT_STREQ(footnote, "LI");
  EXPECT_EQ(llk_copy_footnote(nullptr), -1);
  llk_set_footnote(nullptr);

  llk_set_error_text(std::string(300, 'e').c_str());
  EXPECT_EQ(std::strlen(llk_error_text()), 256u);
  llk_set_error_text(nullptr);
  // The length is still 256, so a null text leaves the previous one in place.
  EXPECT_EQ(std::strlen(llk_error_text()), 256u);

  EXPECT_EQ(llk_all_letters("ABc1", 3), 1);
  EXPECT_EQ(llk_all_letters("ABc1", 4), 0);
  EXPECT_EQ(llk_all_digits("12A", 2), 1);
  EXPECT_EQ(llk_all_digits("12A", 3), 0);
  EXPECT_EQ(llk_all_blanks("  x", 2), 1);
  EXPECT_EQ(llk_all_blanks("  x", 3), 0);
  // With length 0 there is no character to object to and the answer is 1, but a null pointer gives
  // 0 even then.
  EXPECT_EQ(llk_all_digits("", 0), 1);
  EXPECT_EQ(llk_all_letters(nullptr, 0), 0);
  const char* text = "ONE\nTWO\nTHREE";
  EXPECT_STREQ(llk_next_line(text), "TWO\nTHREE");
  // The third step passes the last line, which has no line end, and gives the empty string at the
  // end of the text.
  EXPECT_STREQ(llk_next_line(llk_next_line(llk_next_line(text))), "");
}

// The engine as z4open and z4close run it.
class LacsLinkOpenTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override {
    z4remove();
    config_clear();
  }
  // Writes a full data set with llk inside and a configuration file that carries the LLKFLAG
  // setting, then opens the library from that file. The answer is that of z4opencfg, 0 or 1; the
  // reason for a 1 has to be fetched with Error().
  int Open(const testkit::LacsLinkDataSet& llk, const char* flag) {
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.lacsLink = llk;
    testkit::AmsSettings all = testkit::WriteAmsDataSet(dir_, "data" + std::to_string(++round_), set);
    all.emplace_back("LLKFLAG", flag);
    dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
    Z4OPEN_PARM parm{};
    const std::string folder = dir_.Join("conf");
    // The block keeps a bare pointer, so folder has to live until z4opencfg has returned.
    parm.fname = folder.c_str();
    return z4opencfg(&parm);
  }
  Z4_ERROR Error() {
    Z4_ERROR error{};
    z4geterror(&error);
    return error;
  }

  testkit::TempDir dir_;
  int round_ = 0;
};

TEST_F(LacsLinkOpenTest, OpensWithTheLibraryAndClosesWithIt) {
  ASSERT_EQ(Open(LacsGroupedSet(), "Y"), 0);
  EXPECT_EQ(llk_is_open(), 1);
  EXPECT_EQ(llk_is_unavailable(), 0);
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(llk_is_open(), 0);
}

// Switching LACSLink off is not an error: the library opens and the engine is marked unavailable,
// which is a different state from merely closed. The close resets the mark, so it can't carry over
// into the next open.
TEST_F(LacsLinkOpenTest, FlagOffLeavesTheEngineUnavailableUntilTheClose) {
  ASSERT_EQ(Open(LacsGroupedSet(), "N"), 0);
  EXPECT_EQ(llk_is_open(), 0);
  EXPECT_EQ(llk_is_unavailable(), 1);
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(llk_is_unavailable(), 0);
}

// The return value 1 does not identify the fault, as a wrong data date gives it too. The error
// code tells them apart, 1 here against 6 there, while the file code is 16 in both. The engine's
// own error text arrives in the diagnostics.
TEST_F(LacsLinkOpenTest, AFileThatCannotBeOpenedFailsTheOpenWithError1) {
  testkit::LacsLinkDataSet set = LacsGroupedSet();
  set.omit = {"llk_lcd"};
  ASSERT_EQ(Open(set, "Y"), 1);
  const Z4_ERROR error = Error();
  EXPECT_EQ(error.iErrorCode, 1);
  EXPECT_EQ(error.iFileCode, 16);
  EXPECT_EQ(std::string(error.strDiagnostics).rfind("Open Failure: [", 0), 0u) << error.strDiagnostics;
  EXPECT_NE(std::strstr(error.strDiagnostics, "llk_lcd]"), nullptr);
  EXPECT_EQ(z4close(), 0);
}

// All files are present and readable here, so the failure comes from comparing dates: December
// 2023 is a different month from the rest of the data. The library must still close normally
// afterwards and leave the engine closed.
TEST_F(LacsLinkOpenTest, ADataDateOtherThanTheCityStateFilesFailsWithError6) {
  testkit::LacsLinkDataSet set = LacsGroupedSet();
  set.dataDate = "20231201";
  ASSERT_EQ(Open(set, "Y"), 1);
  const Z4_ERROR error = Error();
  EXPECT_EQ(error.iErrorCode, 6);
  EXPECT_EQ(error.iFileCode, 16);
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(llk_is_open(), 0);
}

}  // namespace
}  // namespace zemmitt
