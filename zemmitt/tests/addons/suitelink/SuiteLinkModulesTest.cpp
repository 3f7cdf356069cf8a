// The SuiteLink data-file modules over written files: record lengths from
// the first line, the nine list's digits and search with lines of any
// length, suite records and their hits, header tags and fields, paths,
// option words and the statuses of a failed open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "addons/suitelink/suitelink_engine.h"
#include "addons/suitelink/suitelink_modules.h"
#include "suitelink_test_data.h"

namespace zemmitt {
namespace {

using slktest::Arg;
using slktest::SlkFixture;

// Exercises the file modules in two ways: directly on a module structure, and through the engine's
// call codes. Direct use follows a fixed order of options, path, open, search and close, because
// an open module keeps its path and cache setting. Files are written into a temporary folder with
// varied widths, line ends and faults, and the results are compared with the written data.
// Statuses belong to each module and last until it is closed or opens successfully, so the later
// tests depend on the order of their closes.
class SlkModulesTest : public SlkFixture {
 protected:
  // Reads at most the field's width, so a value that fills its field needs no terminator. A field
  // number without a value gives "(null)", which keeps it apart from an empty field.
  std::string HeaderField(std::intptr_t file, std::intptr_t field) {
    const char* value = reinterpret_cast<const char*>(Call(kSlkHeaderValue, file, field));
    if (value == nullptr) return "(null)";
    return std::string(value, strnlen(value, static_cast<std::size_t>(Call(kSlkHeaderWidth, field))));
  }
};

TEST_F(SlkModulesTest, NineListOfOneLineTakesTheDefaultLength) {
  dir_.WriteFile("one/slknine.lst", "123456789\n");
  nine_list list;
  slk_module_set_path(&list.frame, SlkMember::kNine, dir_.Join("one").c_str());
  ASSERT_TRUE(slk_nine_open(&list));
  // The length is nine although the line takes ten bytes with its newline, and the file still
  // counts as one record.
  EXPECT_EQ(list.frame.record_length, 9u);
  EXPECT_EQ(list.frame.record_count, 1u);
  EXPECT_EQ(slk_nine_set_and_search(&list, "123456789"), 1);
  slk_nine_close(&list);
}

TEST_F(SlkModulesTest, NineListDigitsComeFromTheFirstNineCharacters) {
  // Reading skips leading white space but counts it among the nine characters, so two blanks
  // before 123456789 leave 1234567, padded to 001234567. The first character that is not a digit
  // ends the number, and no digits at all give nine zeros.
  const struct {
    const char* input;
    const char* text;
  } cases[] = {{"12345-6789", "000012345"}, {"  123456789", "001234567"}, {"627011234", "627011234"},
               {"6270112345678", "627011234"}, {"", "000000000"},      {"12 345", "000000012"},
               {"\t9", "000000009"},           {"x123", "000000000"}};
  // The list is never opened: the text is filled even when there is nothing to search.
  nine_list list;
  for (const auto& c : cases) {
    slk_nine_set_and_search(&list, c.input);
    EXPECT_STREQ(list.text, c.text) << c.input;
  }
}

TEST_F(SlkModulesTest, NineListFindsEveryLineWhateverItsLengthEndAndCache) {
  // Lines wider than 128 bytes are read whole into a buffer of their length.
  for (const std::size_t width : {std::size_t{9}, std::size_t{20}, std::size_t{300}}) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
      for (const std::uint32_t options : {0u, kSlkUseCache}) {
        testkit::SlkDataSet set;
        // The values rise from 100000000 to 100285084 in steps of 7919, so the list is written in
        // ascending order.
        for (int i = 0; i < 37; ++i) set.nines.push_back(std::to_string(100000000 + i * 7919));
        set.nineWidth = width;
        set.lineEnd = end;
        const std::string folder = testkit::WriteSlkFiles(dir_, "w", set);
        nine_list list;
        // Options go in before the open, since the cache bit cannot be changed afterwards.
        slk_module_set_options(&list.frame, options);
        slk_module_set_path(&list.frame, SlkMember::kNine, folder.c_str());
        ASSERT_TRUE(slk_nine_open(&list));
        // The line end is part of the record: 300 characters with a carriage return and newline
        // make 302.
        EXPECT_EQ(list.frame.record_length, width + std::string(end).size());
        for (const std::string& zip : set.nines) EXPECT_EQ(slk_nine_set_and_search(&list, zip.c_str()), 1) << zip;
        // The three misses fall between the first two entries, after the last and before the
        // first.
        EXPECT_EQ(slk_nine_set_and_search(&list, "100000001"), 0);
        EXPECT_EQ(slk_nine_set_and_search(&list, "999999999"), 0);
        EXPECT_EQ(slk_nine_set_and_search(&list, "000000000"), 0);
        slk_nine_close(&list);
      }
    }
  }
}

TEST_F(SlkModulesTest, SuiteHitsCountEveryEqualKeyAndNormalizeTheSecondary) {
  const std::string key_a = testkit::SlkHashInput(1, "A");
  const std::string key_b = testkit::SlkHashInput(2, "B");
  testkit::SlkDataSet set;
  // One key has three records whose unit and secondary carry stray blanks, and another has a
  // single record with an empty secondary. The 40 fillers bring the file to 44 records.
  set.suites = {{key_a, "STE", "12A"}, {key_a, " FL ", "7"}, {key_a, "APT", "  100 "}, {key_b, "RM", ""}};
  for (int i = 0; i < 40; ++i) set.suites.push_back({testkit::SlkHashInput(100 + i, "X"), "STE", "1"});
  const std::string folder = testkit::WriteSlkFiles(dir_, "s", set);
  for (const std::uint32_t options : {0u, kSlkUseCache}) {
    suite_file file;
    slk_module_set_options(&file.frame, options);
    slk_module_set_path(&file.frame, SlkMember::kSuite, folder.c_str());
    ASSERT_TRUE(slk_suite_open(&file));
    EXPECT_EQ(file.frame.record_count, 44u);
    const std::string digest = testkit::SlkSuiteKey(key_a);
    // The find sets the run of equal records that the hit calls below index from 0, so it must
    // come first.
    ASSERT_EQ(slk_suite_find(&file, reinterpret_cast<const unsigned char*>(digest.data())), 3u);
    std::vector<std::string> hits;
    for (std::uint32_t n = 0; n < 3; ++n) {
      ASSERT_TRUE(slk_suite_hit(&file, n));
      // Each hit fills the same fields of the file structure, so the texts are copied before the
      // next call.
      hits.push_back(std::string(file.unit) + "/" + file.secondary);
    }
    EXPECT_EQ(hits, (std::vector<std::string>{"STE/12A", "FL/00000007", "APT/00000100"}));
    // The index is bounded by the run, not by the file, which has records beyond it.
    EXPECT_FALSE(slk_suite_hit(&file, 3));
    const std::string other = testkit::SlkSuiteKey(key_b);
    ASSERT_EQ(slk_suite_find(&file, reinterpret_cast<const unsigned char*>(other.data())), 1u);
    ASSERT_TRUE(slk_suite_hit(&file, 0));
    // An empty secondary stays empty and is not padded to zeros.
    EXPECT_STREQ(file.secondary, "");
    const unsigned char none[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(slk_suite_find(&file, none), 0u);
    slk_suite_close(&file);
  }
}

TEST_F(SlkModulesTest, SuiteKeysAtTheFirstRecordsAreCountedWhicheverTheSearchHits) {
  // Records 0-2 share a key (the smallest), so the search may land on any.
  const std::string key = testkit::SlkHashInput(7, "SAME");
  // Totals of 3, 4, 5, 8 and 16 records move the point where the search lands. Counting must then
  // go back as far as record 0 without passing it, and forward to the end of the run.
  for (int others : {0, 1, 2, 5, 13}) {
    testkit::SlkDataSet set;
    for (int i = 0; i < 3; ++i) set.suites.push_back({key, "STE", std::to_string(i + 1)});
    std::string digest = testkit::SlkSuiteKey(key);
    for (int i = 0; i < others; ++i) set.suites.push_back({testkit::SlkHashInput(1000 + i, "O"), "STE", "9"});
    const std::string folder = testkit::WriteSlkFiles(dir_, "k" + std::to_string(others), set);
    suite_file file;
    slk_module_set_path(&file.frame, SlkMember::kSuite, folder.c_str());
    ASSERT_TRUE(slk_suite_open(&file));
    EXPECT_EQ(slk_suite_find(&file, reinterpret_cast<const unsigned char*>(digest.data())), 3u) << others;
    slk_suite_close(&file);
  }
}

TEST_F(SlkModulesTest, HeaderLinesAreKeptByTagAndFieldsTrimmed) {
  testkit::SlkDataSet set = slktest::BaseSet();
  set.header.name = "  SUITELINK TEST SET";
  // Tags match in any case and a later line replaces an earlier one. The 15 characters of the name
  // plus 35 blanks fill 50 columns, which puts 3 and B into the two fields that follow.
  set.extraHeaderLines = {"name:             LATER NAME WINS" + std::string(35, ' ') + "3B",
                          "DVD   NUMBER:     4    9", "unknown line", "FILE COUNT:       0006"};
  ASSERT_TRUE(Open(set));
  // The same contents are built again in memory, to compare their sizes with those in the header.
  const auto files = testkit::BuildSlkFiles(set);
  EXPECT_EQ(HeaderField(0, 0), "LATER NAME WINS");
  EXPECT_EQ(HeaderField(0, 1), "3");
  EXPECT_EQ(HeaderField(0, 2), "B");
  EXPECT_EQ(HeaderField(0, 3), "4");
  EXPECT_EQ(HeaderField(0, 4), "9");
  EXPECT_EQ(HeaderField(0, 5), "2026");
  EXPECT_EQ(HeaderField(0, 6), "12");
  EXPECT_EQ(HeaderField(0, 7), "01");
  EXPECT_EQ(HeaderField(0, 8), set.header.releaseSha);
  EXPECT_EQ(HeaderField(0, 9), "0412");
  EXPECT_EQ(HeaderField(0, 10) + HeaderField(0, 11) + HeaderField(0, 12), "20261115");
  EXPECT_EQ(HeaderField(0, 13) + HeaderField(0, 14) + HeaderField(0, 15), "20261201");
  EXPECT_EQ(HeaderField(0, 16), "0006");
  const char* names[] = {"LCD", "SLKNINE.LST", "SLKNOISE.LST", "SLKNORMAL.LST", "SLK.ASC", "SLK.EBC"};
  const char* file_names[] = {"slk_lcd", "slknine.lst", "slknoise.lst", "slknormal.lst", "slk.asc"};
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(HeaderField(f, 17), names[f]);
    // SLK.EBC has a header line but no written file, so its size is expected to be zero.
    const std::size_t size = f < 5 ? files.at(file_names[f]).size() : 0;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%013zu", size);
    EXPECT_EQ(HeaderField(f, 18), expected);
    EXPECT_EQ(HeaderField(f, 19).size(), 44u);
  }
  // A file number outside 0 to 5 gives empty text, while a field number outside 0 to 19 gives
  // null; callers must tell the two apart.
  EXPECT_EQ(HeaderField(6, 17), "");
  EXPECT_EQ(HeaderField(-1, 19), "");
  EXPECT_EQ(Call(kSlkHeaderValue, 0, 20), 0);
  EXPECT_EQ(Call(kSlkHeaderValue, 0, -1), 0);
  EXPECT_EQ(Text(kSlkHeaderName, 0), "DVD NAME");
  EXPECT_EQ(Text(kSlkHeaderName, 19), "FILE SHA");
  EXPECT_EQ(Call(kSlkHeaderName, 20), 0);
  EXPECT_EQ(Call(kSlkHeaderWidth, 8), 44);
  EXPECT_EQ(Call(kSlkHeaderWidth, 18), 13);
  EXPECT_EQ(Call(kSlkHeaderWidth, 20), 0);
}

TEST(SlkHeaderTagTest, LongestTagInAnyCaseWithRunsOfWhiteSpace) {
  // A tag must start the line and include its colon where it has one, so " NAME:" and "NAME" give
  // 0. White space within a tag may vary in length but not vanish, so "DVDNUMBER:" gives 0 too.
  const struct {
    const char* line;
    int tag;
  } cases[] = {{"NAME: X", 1},          {"name: x", 1},         {"DVD   NUMBER: 1", 2}, {"DVD\tNUMBER:", 2},
               {"DVDNUMBER:", 0},       {"AMS RELEASE DATE:", 6}, {"RELEASE DATE: 2026", 3}, {"lcd 123", 8},
               {"SLKNORMAL.LST", 11},   {"slk.ebc", 13},        {" NAME:", 0},          {"NAME", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(slk_header_tag(reinterpret_cast<const unsigned char*>(c.line), std::strlen(c.line)), c.tag) << c.line;
  }
}

TEST_F(SlkModulesTest, PathsFollowWhatExists) {
  testkit::SlkDataSet set = slktest::BaseSet();
  set.omit = {"slk.asc"};
  const std::string folder = Write(set);
  // Surrounding blanks and the trailing slash are removed before the file names are appended.
  Call(kSlkSetPath, kSlkAllModules, Arg(("  " + folder + "/  ").c_str()));
  // When one path is set for all modules, a module whose file is missing there is left with an
  // empty path; set singly, as below, it keeps the folder text.
  EXPECT_EQ(Text(kSlkGetPath, kSlkSuiteModule), "");
  EXPECT_EQ(Text(kSlkGetPath, kSlkNineModule), folder + "/slknine.lst");
  EXPECT_EQ(Text(kSlkGetPath, kSlkLcdModule), folder + "/slk_lcd");
  EXPECT_EQ(Call(kSlkTestOptions, kSlkNineModule, kSlkPathValid), 1);
  EXPECT_EQ(Call(kSlkTestOptions, kSlkSuiteModule, kSlkPathValid), 0);
  Call(kSlkSetPath, kSlkSuiteModule, Arg(folder.c_str()));
  EXPECT_EQ(Text(kSlkGetPath, kSlkSuiteModule), folder);
  Call(kSlkSetPath, kSlkLcdModule, Arg("/no/such/folder"));
  EXPECT_EQ(Text(kSlkGetPath, kSlkLcdModule), "/no/such/folder");
  // A composed path that would not fit is refused, never cut.
  const std::string deep = std::string(1020, '/') + "x";
  // The text has 1021 characters, and "/slknine.lst" would add 12 more. The module keeps the given
  // text but not the valid bit, so the open is denied.
  Call(kSlkSetPath, kSlkNineModule, Arg(deep.c_str()));
  EXPECT_EQ(Text(kSlkGetPath, kSlkNineModule), deep);
  EXPECT_EQ(Call(kSlkTestOptions, kSlkNineModule, kSlkPathValid), 0);
  EXPECT_EQ(Call(kSlkOpen, kSlkNineModule), 0);
  EXPECT_EQ(Call(kSlkStatus), kEngineAccessDenied);
}

TEST_F(SlkModulesTest, OpenModuleKeepsItsPathAndItsCacheBit) {
  const std::string folder = Write(slktest::BaseSet());
  const std::string other = Write(slktest::BaseSet(), "other");
  Call(kSlkSetOptions, kSlkAllModules, kSlkUseCache | kSlkPathValid);
  EXPECT_EQ(Call(kSlkGetOptions, kSlkNineModule), kSlkUseCache) << "the path bit is not settable";
  Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  ASSERT_EQ(Call(kSlkOpen, kSlkAllModules), 1);
  Call(kSlkSetPath, kSlkAllModules, Arg(other.c_str()));
  // The second path is ignored because the module is open.
  EXPECT_EQ(Text(kSlkGetPath, kSlkSuiteModule), folder + "/slk.asc");
  Call(kSlkSetOptions, kSlkSuiteModule, 0);
  EXPECT_EQ(Call(kSlkGetOptions, kSlkSuiteModule), kSlkUseCache | kSlkPathValid);
  Call(kSlkClose, kSlkSuiteModule);
  Call(kSlkSetOptions, kSlkSuiteModule, 0);
  // Closing makes the cache bit changeable again but keeps the path and its valid bit.
  EXPECT_EQ(Call(kSlkGetOptions, kSlkSuiteModule), kSlkPathValid);
}

TEST_F(SlkModulesTest, FailedOpensSetTheirStatusUntilTheModuleIsClosed) {
  testkit::SlkDataSet set = slktest::BaseSet();
  set.noise.clear();
  set.normals = {{"ONE", "1"}};  // one 42-byte line: enough
  const std::string folder = Write(set);
  Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  // One failing module makes the joint open return 0, yet the others stay open, as the normal-form
  // list shows.
  EXPECT_EQ(Call(kSlkOpen, kSlkAllModules), 0);
  EXPECT_EQ(Call(kSlkIsOpen, kSlkNoiseModule), 0);
  EXPECT_EQ(Call(kSlkIsOpen, kSlkNormalModule), 1);
  EXPECT_EQ(Call(kSlkStatus), kEngineReadFailed);
  EXPECT_EQ(Text(kSlkStatusText), "Read attempt on device failed");
  // The failed open must not leave a file descriptor behind.
  EXPECT_EQ(testkit::OpenDescriptorsOf(folder + "/slknoise.lst"), 0);
  // Another attempt after the list was mended opens it without a close.
  EXPECT_EQ(Call(kSlkOpen, kSlkNoiseModule), 0);
  dir_.WriteFile("slk/slknoise.lst", testkit::BuildSlkFiles(slktest::BaseSet()).at("slknoise.lst"));
  EXPECT_EQ(Call(kSlkOpen, kSlkNoiseModule), 1);
  // A successful open clears the status of the earlier failure.
  EXPECT_EQ(Engine()->noise.frame.status, 0);
  Call(kSlkClose, kSlkNoiseModule);
  dir_.WriteFile("slk/slknoise.lst", "");
  EXPECT_EQ(Call(kSlkOpen, kSlkNoiseModule), 0);
  // A header of one short line.
  dir_.WriteFile("slk/slkhdr01.dat", "NAME: SHORT\n");
  // The header was opened with the others above, so it must be closed before the shortened file is
  // read.
  Call(kSlkClose, kSlkHeaderModule);
  Call(kSlkSetPath, kSlkHeaderModule, Arg(folder.c_str()));
  EXPECT_EQ(Call(kSlkOpen, kSlkHeaderModule), 0);
  EXPECT_EQ(Engine()->header.frame.status, kEngineReadFailed);
  // Both modules have failed by now; closing one clears its own status only, and the engine still
  // reports the other's.
  Call(kSlkClose, kSlkNoiseModule);
  EXPECT_EQ(Engine()->noise.frame.status, 0);
  EXPECT_EQ(Call(kSlkStatus), kEngineReadFailed) << "the header's status stays";
  Call(kSlkClose, kSlkHeaderModule);
  EXPECT_EQ(Call(kSlkStatus), 0);
  // The suite file is still open from the first call and would otherwise refuse the new path.
  Call(kSlkClose, kSlkSuiteModule);
  Call(kSlkSetPath, kSlkSuiteModule, Arg("/no/such"));
  EXPECT_EQ(Call(kSlkOpen, kSlkSuiteModule), 0);
  EXPECT_EQ(Call(kSlkStatus), kEngineAccessDenied);
  EXPECT_EQ(Text(kSlkStatusText), "Access attempt on device denied");
  Call(kSlkClose, kSlkAllModules);
  // A folder is no file.
  dir_.MakeDir("dironly/slk.asc");
  Call(kSlkSetPath, kSlkSuiteModule, Arg(dir_.Join("dironly").c_str()));
  // A directory bearing the file's name does not count as the file, so the path stays the plain
  // folder and the open is denied.
  EXPECT_EQ(Text(kSlkGetPath, kSlkSuiteModule), dir_.Join("dironly"));
  EXPECT_EQ(Call(kSlkOpen, kSlkSuiteModule), 0);
  EXPECT_EQ(Call(kSlkStatus), kEngineAccessDenied);
}

}  // namespace
}  // namespace zemmitt
