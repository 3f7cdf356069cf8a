// The SuiteLink engine's numbered operations over written data: unknown
// numbers and slots, option words of all modules, closing one module,
// the merged path, the default engine and the console test through a
// pipe; and the AMS data set that carries the SuiteLink files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "addons/suitelink/suitelink_engine.h"
#include "console_input.h"
#include "engine_test_data.h"
#include "suitelink_test_data.h"
#include "testing/ams_dataset.h"

namespace zemmitt {
namespace {

using slktest::Arg;
using slktest::SlkFixture;

// Gives these tests a suite name of their own; Open, Write, Call, Text and Engine come from the
// shared fixture.
class SlkEngineTest : public SlkFixture {};

// Numbers outside the known ranges must answer 0 and change nothing. Two words are entered, so
// tokens 0 and 1 exist and 2 is the first one past the end.
TEST_F(SlkEngineTest, UnknownOperationsSlotsAndTokensAnswerZero) {
  ASSERT_TRUE(Open(slktest::BaseSet()));
  Call(kSlkSetInput, kSlkFirmInput, Arg("Acme Widgets"));
  EXPECT_EQ(Call(23, 1, 2), 0);
  EXPECT_EQ(Call(-1, 1, 2), 0);
  EXPECT_EQ(Call(kSlkTokenCount), 2);
  EXPECT_EQ(Call(kSlkResult, 8), 0);
  EXPECT_EQ(Call(kSlkResult, -1), 0);
  EXPECT_EQ(Call(kSlkToken, 2), 0);
  EXPECT_EQ(Call(kSlkToken, -1), 0);
  EXPECT_EQ(Text(kSlkToken, 1), "WIDGETS");
  EXPECT_EQ(Text(kSlkVersion), "2.0.0.N");
  // No query has run yet, so there is no match to report.
  EXPECT_EQ(Call(kSlkFound), 0);
  for (const std::int32_t op : {kSlkSetInput + 0, kSlkSetOptions + 0, kSlkSetPath + 0}) EXPECT_EQ(Call(op, 9, 0), 0);
  EXPECT_EQ(Call(kSlkSetInput, 2, Arg("ignored")), 0);
  // After all the rejected calls the modules are still open.
  EXPECT_EQ(Call(kSlkIsOpen, kSlkAllModules), 1);
}

// Each module has its own option word, and asking for all modules joins them with OR. One option
// goes to the LCD module and another to the suite module, so the joined word shows both, along
// with the path bits that setting an existing folder turned on.
TEST_F(SlkEngineTest, OptionWordsOfAllModulesAreOred) {
  const std::string folder = Write(slktest::BaseSet());
  Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  Call(kSlkSetOptions, kSlkLcdModule, kTableInMemory);
  Call(kSlkSetOptions, kSlkSuiteModule, kSlkUseCache);
  const std::intptr_t all = Call(kSlkGetOptions, kSlkAllModules);
  // Module number 6 is answered with the same joined word as kSlkAllModules.
  EXPECT_EQ(Call(kSlkGetOptions, 6), all);
  EXPECT_EQ(all & (kTableInMemory | kSlkUseCache | kSlkPathValid | kTablePathExists),
            kTableInMemory | kSlkUseCache | kSlkPathValid | kTablePathExists);
  EXPECT_EQ(Call(kSlkTestOptions, kSlkSuiteModule, kSlkUseCache | 0x100), 1);
  // A test on one module looks at that module's own word: the cache option was given to another
  // module and is not seen here, though the joined word has it.
  EXPECT_EQ(Call(kSlkTestOptions, kSlkNineModule, kSlkUseCache), 0);
  ASSERT_EQ(Call(kSlkOpen, kSlkAllModules), 1);
  EXPECT_EQ(Call(kSlkIsOpen, kSlkLcdModule), 1);
}

// Two modules are made to fail, noise through its missing file and the header through a folder
// that doesn't exist. Closing them one after the other shows which state belongs to a module and
// which to the engine.
TEST_F(SlkEngineTest, ClosingOneModuleClearsItsStatusAndTheListedFlagOnly) {
  testkit::SlkDataSet set = slktest::BaseSet();
  set.omit = {"slknoise.lst"};
  set.suites = {slktest::Suite("627011234", "1", "ACME", "STE", "4")};
  const std::string folder = Write(set);
  Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  Call(kSlkSetPath, kSlkNoiseModule, Arg(folder.c_str()));
  Call(kSlkSetPath, kSlkHeaderModule, Arg("/no/such/folder"));
  EXPECT_EQ(Call(kSlkOpen, kSlkAllModules), 0);
  EXPECT_EQ(Call(kSlkStatus), kEngineAccessDenied);
  EXPECT_EQ(Call(kSlkQuery), 0);
  // The ZIP is still recognized as listed although opening all modules answered 0, so a failed
  // module does not undo the ones that did open.
  Call(kSlkSetInput, kSlkZipInput, Arg("627011234"));
  EXPECT_EQ(Engine()->flags & kSlkZipListed, kSlkZipListed);
  EXPECT_EQ(Call(kSlkClose, kSlkNoiseModule), 1);
  EXPECT_EQ(Engine()->flags, 0u);
  EXPECT_EQ(Engine()->noise.frame.status, 0);
  EXPECT_EQ(Call(kSlkStatus), kEngineAccessDenied) << "the header's status stays";
  EXPECT_EQ(Call(kSlkClose, kSlkHeaderModule), 1);
  // The overall status returns to 0 only now, when the last module that failed has been closed.
  EXPECT_EQ(Call(kSlkStatus), 0);
  EXPECT_EQ(Call(kSlkClose, kSlkAllModules), 1);
}

// The merged path is what the modules' paths have in common, with a slash added. Paths such as
// folder/slk.asc and folder/slk_lcd share folder/slk, which gives folder/slk/. The paths
// themselves outlive a close; what the close drops is the merged text, so that it is built again
// at the next request.
TEST_F(SlkEngineTest, MergedPathIsTheFolderAndTheCommonStartOfTheNames) {
  const std::string folder = Write(slktest::BaseSet());
  EXPECT_EQ(Text(kSlkGetPath, kSlkAllModules), "");
  Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  EXPECT_EQ(Text(kSlkGetPath, kSlkAllModules), folder + "/slk/");
  // Cached until a close.
  testkit::SlkDataSet partial = slktest::BaseSet();
  const std::string other = Write(partial, "other");
  Call(kSlkSetPath, kSlkNineModule, Arg(other.c_str()));
  EXPECT_EQ(Text(kSlkGetPath, -1), folder + "/slk/");
  Call(kSlkClose, kSlkAllModules);
  // The two folders now share just the parent and its slash, and the added slash makes the double
  // one.
  EXPECT_EQ(Text(kSlkGetPath, -1), dir_.path() + "//") << "the folders part after the common start";
  // One path alone is the merged path.
  for (int m = 0; m < kSlkModuleCount; ++m) Call(kSlkSetPath, m, Arg(""));
  Call(kSlkSetPath, kSlkSuiteModule, Arg(folder.c_str()));
  Call(kSlkClose, kSlkAllModules);
  EXPECT_EQ(Text(kSlkGetPath, -1), folder + "/slk.asc");
}

// A null handle stands for one engine shared by the whole process. Destroying it closes its files
// and empties its paths and results but leaves it usable, so tests that work on it must end with
// kSlkDestroy or their state reaches the next test.
TEST(SlkDefaultEngineTest, NullHandleIsTheDefaultEngineAndDestroyClearsIt) {
  testkit::TempDir dir;
  testkit::SlkDataSet set = slktest::BaseSet();
  set.suites = {slktest::Suite("627011234", "100", "ACME", "STE", "5")};
  const std::string folder = testkit::WriteSlkFiles(dir, "slk", set);
  slk_interface(nullptr, kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  ASSERT_EQ(slk_interface(nullptr, kSlkOpen, kSlkAllModules, 0), 1);
  slk_interface(nullptr, kSlkSetInput, kSlkZipInput, Arg("627011234"));
  slk_interface(nullptr, kSlkSetInput, kSlkPrimaryInput, Arg("100"));
  slk_interface(nullptr, kSlkSetInput, kSlkFirmInput, Arg("Acme"));
  EXPECT_EQ(slk_interface(nullptr, kSlkQuery, 0, 0), 1);
  EXPECT_EQ(slk_interface(nullptr, kSlkDestroy, 0, 0), 0);
  EXPECT_EQ(slk_interface(nullptr, kSlkIsOpen, kSlkAllModules, 0), 0);
  EXPECT_EQ(slk_interface(nullptr, kSlkFound, 0, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(slk_interface(nullptr, kSlkGetPath, kSlkSuiteModule, 0)), "");
  // Counts the descriptors still open on the file, which would reveal one that the destroy had
  // left behind.
  EXPECT_EQ(testkit::OpenDescriptorsOf(folder + "/slk.asc"), 0);
  // The default engine works again after being cleared, with its own LCD file.
  slk_interface(nullptr, kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
  // The path is used to read the file and compare its bytes, which shows that it names the right
  // file and not merely some text.
  EXPECT_EQ(testkit::ReadFile(reinterpret_cast<const char*>(slk_interface(nullptr, kSlkGetPath, kSlkLcdModule, 0))),
            testkit::BuildSlkFiles(set).at("slk_lcd"));
  slk_interface(nullptr, kSlkDestroy, 0, 0);
}

// Runs the console test with script on standard input; answers its result
// and the output.
std::pair<std::intptr_t, std::string> SlkRunConsole(const std::string& script) {
  // Stays -1 if the operation is not reached, a value that none of the expected results has.
  std::intptr_t result = -1;
  std::string out = consoletest::RunWithStandardInput(
      script, [&result] { result = slk_interface(nullptr, kSlkSelftest, 0, 0); });
  return {result, out};
}

// Feeds two rounds of answers through standard input and compares the printed text. The first
// round finds a suite, the second does not, and the N after it ends the test.
TEST(SlkConsoleTest, PrintsTheHeaderAndAnswersQueriesThroughAPipe) {
  testkit::TempDir dir;
  testkit::SlkDataSet set = slktest::BaseSet();
  set.suites = {slktest::Suite("627011234", "100", "ACME WIDGETS", "STE", "200")};
  const std::string folder = testkit::WriteSlkFiles(dir, "slk", set);
  // The firm line is longer than the 1,023 characters read: the rest is
  // dropped with its line, not read as the next answer.
  const std::string script = folder + "\nwidgets acme\n100\n627011234\ny\n" + "nobody" + std::string(1100, ' ') +
                             "tail\n100\n627011234\nN\nnot read\n";
  const auto [result, out] = SlkRunConsole(script);
  EXPECT_EQ(result, 0);
  const std::string banner =
      "*******************************************\n"
      "*            SUITELINK 2.0.0.N            *\n"
      "*******************************************\n"
      "\n\nEnter data pathname: \nOPENED:     1";
  EXPECT_EQ(out.substr(0, banner.size()), banner);
  EXPECT_NE(out.find("\n<DVD NAME>USPS SUITELINK PRODUCT</DVD NAME>\n<PRODUCT VERSION>2</PRODUCT VERSION>"),
            std::string::npos);
  EXPECT_NE(out.find("\n<FILE COUNT>6</FILE COUNT>\n<FILE NAME>LCD</FILE NAME>"), std::string::npos);
  EXPECT_NE(out.find("<FILE NAME>SLK.EBC</FILE NAME>"), std::string::npos);
  // Sixteen hexadecimal digits, padded with zeros, and the terminator.
  char emdp[17];
  std::snprintf(emdp, sizeof emdp, "%016llX", static_cast<unsigned long long>(slktest::KeyValue("627011234", "100")));
  // The firm was typed as "widgets acme" and is printed that way, while its tokens come out in
  // capitals with ACME first, so the order of the words does not prevent the match with ACME
  // WIDGETS. The secondary number 200 is shown filled to eight digits. Typed answers don't appear,
  // because a pipe echoes nothing.
  const std::string found =
      "\nEnter firm:             \nEnter primary number:   \nEnter 9 digit zipcode:  "
      "\n<TOKEN>ACME</TOKEN>\n<TOKEN>WIDGETS</TOKEN>\n<FIRM>widgets acme</FIRM>\n<PRIMARY>100</PRIMARY>"
      "\n<UNIT>STE</UNIT>\n<SECONDARY>00000200</SECONDARY>\n<ZIPCODE>627011234</ZIPCODE>\n<LCD>627011234</LCD>"
      "\n<EMDP>" + std::string(emdp) + "</EMDP>\n\nWould you like to continue (Y/N): ";
  EXPECT_NE(out.find(found), std::string::npos) << out;
  const std::string not_found =
      "\nEnter firm:             \nEnter primary number:   \nEnter 9 digit zipcode:  \nNOT FOUND"
      "\n\nWould you like to continue (Y/N): ";
  // The output has to end with this question: the N stopped the loop, and the line "not read" was
  // not used as a further answer.
  EXPECT_EQ(out.substr(out.size() - not_found.size()), not_found);
  slk_interface(nullptr, kSlkDestroy, 0, 0);
}

// Without slk.asc the console test stops after the first prompt, so the script holds just the
// folder. The status it returns is the number it prints, 5.
TEST(SlkConsoleTest, FailedOpenPrintsAndAnswersTheStatus) {
  testkit::TempDir dir;
  testkit::SlkDataSet set = slktest::BaseSet();
  set.omit = {"slk.asc"};
  const std::string folder = testkit::WriteSlkFiles(dir, "slk", set);
  const auto [result, out] = SlkRunConsole(folder + "\n");
  EXPECT_EQ(result, kEngineAccessDenied);
  // Compares everything from the result line to the end, so any prompt printed after the failure
  // would be noticed.
  EXPECT_EQ(out.substr(out.find("\nOPENED:")), "\nOPENED:     0\nERROR CODE: 5");
  // The folder of the first run is cleared here, so the run with empty input starts without a
  // path.
  slk_interface(nullptr, kSlkDestroy, 0, 0);
  // End of input at any prompt ends the test.
  const auto [empty_result, empty_out] = SlkRunConsole("");
  EXPECT_EQ(empty_result, kEngineAccessDenied);
  slk_interface(nullptr, kSlkDestroy, 0, 0);
}

// Follows the path from the data set's settings to a working query: the writer puts the SuiteLink
// files down and names them in SLNKPATH, and an engine opened on that value must find the one
// suite written.
TEST(SlkAmsDataSetTest, SuiteLinkFilesAreNamedBySlnkPath) {
  testkit::TempDir dir;
  testkit::AmsDataSet ams = enginetest::SampleDataSet();
  ams.suiteLink = slktest::BaseSet();
  ams.suiteLink->suites = {slktest::Suite("627011234", "9", "ACME", "STE", "1")};
  const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "ams", ams);
  std::string path;
  for (const auto& [name, value] : settings)
    if (name == "SLNKPATH") path = value;
  // Stops the test before an engine is created, so this early return leaves none behind.
  ASSERT_FALSE(path.empty());
  // The handle comes back as an integer and is turned into a pointer. This engine is separate from
  // the default one and belongs to the caller until kSlkDestroy.
  void* engine = reinterpret_cast<void*>(slk_interface(nullptr, kSlkCreate, 0, 0));
  slk_interface(engine, kSlkSetPath, kSlkAllModules, Arg(path.c_str()));
  EXPECT_EQ(slk_interface(engine, kSlkOpen, kSlkAllModules, 0), 1);
  slk_interface(engine, kSlkSetInput, kSlkZipInput, Arg("627011234"));
  slk_interface(engine, kSlkSetInput, kSlkPrimaryInput, Arg("9"));
  slk_interface(engine, kSlkSetInput, kSlkFirmInput, Arg("acme"));
  EXPECT_EQ(slk_interface(engine, kSlkQuery, 0, 0), 1);
  slk_interface(engine, kSlkDestroy, 0, 0);
}

}  // namespace
}  // namespace zemmitt
