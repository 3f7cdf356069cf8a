// Opening the bridge from a configuration block, against fake engines: the
// settings each engine receives in order, the objects made, the three
// states of the bridge, and every way an opening fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inquiry_block.h"
#include "quorbit_test_support.h"
#include "testing/environment.h"
#include "testing/standard_streams.h"

namespace quorbittest {
namespace {

using Lines = std::vector<std::string>;

// The settings object has to be complete before the two batch tasks and the browser are made from
// it, and it is released once the browser is initialized. The six property reads that follow, all
// through the first batch task, ask for the data files' dates and so show whether the files can be
// read.
TEST(Opening, FirstOpeningSetsTheSettingsInOrderAndMakesTheObjects) {
  BridgeScenario bridge(Files());
  // The first flag asks for NCOALink, the second chooses the product name and the third the log
  // level, where '1' gives INFO.
  OpenBlock block('0', '1', '1');
  // With a second folder given, the path list has ten positions joined by tabs. The DPV folder
  // takes the fourth, and the address folder stands in for the rest.
  block.parm.config.address1 = "/data/zip4";
  block.parm.config.dpvpath = "/data/dpv";

  EXPECT_EQ(Open(bridge, block), 0);
  EXPECT_EQ(bridge.TolvaneCalls(),
            (Lines{"tolvane: settings#1 made",
                   "tolvane: settings#1 text 7294=/data/zip4\t/data/zip4\t/data/zip4\t/data/dpv\t/data/zip4\t"
                   "/data/zip4\t/data/zip4\t/data/zip4\t/data/zip4\t/data/zip4",
                   "tolvane: settings#1 text 7300=Carrowline", "tolvane: settings#1 bool 7322=true",
                   "tolvane: settings#1 text 7301=INFO", "tolvane: batch#1 made from settings#1",
                   "tolvane: batch#2 made from settings#1", "tolvane: browser#1 made from settings#1",
                   "tolvane: browser#1 Initialize", "tolvane: settings#1 released",
                   "tolvane: batch#1 GetStringProperty 233", "tolvane: batch#1 GetStringProperty 235",
                   "tolvane: batch#1 GetStringProperty 237", "tolvane: batch#1 GetStringProperty 7304",
                   "tolvane: batch#1 GetStringProperty 7306", "tolvane: batch#1 GetStringProperty 7314"}));
  // Without the NCOALink flag Moravex is left alone: not even a settings object is made.
  EXPECT_TRUE(bridge.MoravexCalls().empty());

  // Open again, from this thread or another: nothing is made or set.
  bridge.ClearCalls();
  EXPECT_EQ(Open(bridge, block), -1);
  EXPECT_TRUE(bridge.TolvaneCalls().empty());
}

// The bridge is closed, open without NCOALink, or open with it. This test goes from the second
// state to the third, which answers 0 like a first opening; after that, further openings answer
// -1.
TEST(Opening, AskingForNcoaLinkExtendsAnOpenBridgeOnce) {
  BridgeScenario bridge(Files());
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/data")), 0);
  bridge.ClearCalls();

  // '0' as the second flag selects the other product name, and 'X' as the third is neither 0 nor
  // 1. Tolvane then gets no log level, while Moravex is still set to DISABLE.
  EXPECT_EQ(Open(bridge, OpenBlock('1', '0', 'X').Address("/data").NcoaPath("/ncoa")), 0);
  EXPECT_EQ(bridge.MoravexCalls(),
            (Lines{"moravex: settings#1 made", "moravex: settings#1 text 7294=/ncoa",
                   "moravex: settings#1 text 7300=Quellar", "moravex: settings#1 bool 7322=true",
                   "moravex: settings#1 text 7301=DISABLE", "moravex: ncoalink#1 made from settings#1",
                   "moravex: ncoalink#1 LoadDataTables", "moravex: settings#1 released"}));
  // The Tolvane settings again (no log level for a flag other than 0 and
  // 1); the batch tasks and the browser stay the same objects, and the
  // data files are asked for again.
  EXPECT_EQ(bridge.TolvaneCalls(),
            (Lines{"tolvane: settings#2 made", "tolvane: settings#2 text 7294=/data",
                   "tolvane: settings#2 text 7300=Quellar", "tolvane: settings#2 bool 7322=true",
                   "tolvane: settings#2 released", "tolvane: batch#1 GetStringProperty 233",
                   "tolvane: batch#1 GetStringProperty 235", "tolvane: batch#1 GetStringProperty 237",
                   "tolvane: batch#1 GetStringProperty 7304", "tolvane: batch#1 GetStringProperty 7306",
                   "tolvane: batch#1 GetStringProperty 7314"}));

  bridge.ClearCalls();
  EXPECT_EQ(Open(bridge, OpenBlock('1').Address("/data").NcoaPath("/ncoa")), -1);
  // A block that asks for less than is already open changes nothing either: NCOALink stays, and
  // the answer is -1.
  EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/data")), -1);
  EXPECT_TRUE(bridge.TolvaneCalls().empty());
  EXPECT_TRUE(bridge.MoravexCalls().empty());
}

// Tolvane's list has ten positions: address, elot, llkpath, dpvpath, ewspath, stelnkpath, the
// address folder twice, the first reserved folder and abrstpath. With an address folder, gaps are
// filled by it, and if it is the only folder it is written once. Without it gaps are skipped, so
// the engine sees fewer entries and their positions shift.
TEST(Opening, PathListTakesEachFolderInItsPositions) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer, and a row can
    // set just the fields it is about.
    void (*fill)(CONFIG_PARM&);
    std::string expected;
  } cases[] = {
      {"address only: one folder for everything", [](CONFIG_PARM& c) { c.address1 = "A"; }, "A"},
      {"empty folders beside the address count as absent",
       [](CONFIG_PARM& c) {
         c.address1 = "A";
         c.elot = "";
         c.abrstpath = "";
       },
       "A"},
      {"a missing folder takes the address folder's place",
       [](CONFIG_PARM& c) {
         c.address1 = "A";
         c.dpvpath = "D";
       },
       "A\tA\tA\tD\tA\tA\tA\tA\tA\tA"},
      {"the last position filled too",
       [](CONFIG_PARM& c) {
         c.address1 = "A";
         c.elot = "E";
         SetReserved(c, 0, "R");
         c.abrstpath = "";
       },
       "A\tE\tA\tA\tA\tA\tA\tA\tR\tA"},
      {"every folder",
       [](CONFIG_PARM& c) {
         c.address1 = "A";
         c.elot = "E";
         c.llkpath = "L";
         c.dpvpath = "D";
         c.ewspath = "W";
         c.stelnkpath = "S";
         SetReserved(c, 0, "R");
         c.abrstpath = "B";
       },
       "A\tE\tL\tD\tW\tS\tA\tA\tR\tB"},
      {"without the address folder nothing fills the gaps",
       [](CONFIG_PARM& c) {
         c.address1 = "";
         c.ewspath = "W";
         c.abrstpath = "B";
       },
       "W\tB"},
      {"folders the engine does not use are left out",
       [](CONFIG_PARM& c) {
         c.addrindex = "I";
         c.citystate = "C";
         c.fnsnpath = "F";
         SetReserved(c, 0, "R");
       },
       "R\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeScenario bridge(Files());
    OpenBlock block;
    c.fill(block.parm.config);
    ASSERT_EQ(Open(bridge, block), 0);
    // Guards the index below. The first call only makes the settings object; the path list is the
    // second.
    ASSERT_GE(bridge.TolvaneCalls().size(), 2u);
    // A tab follows each folder except one in the last position. That is why "W\tB" ends cleanly,
    // while a reserved folder on its own gives "R\t" with the tab left at the end.
    EXPECT_EQ(bridge.TolvaneCalls()[1], "tolvane: settings#1 text 7294=" + c.expected);
  }
}

// HOMEPATH decides alone whenever it is set: the row with /nowhere fails although HOME holds a
// usable tolvane folder. HOME counts only when HOMEPATH is absent. The folder must exist, and a
// separator at the end of the variable is not doubled.
TEST(Opening, WithoutFoldersTheTolvaneFolderBelowTheHomeFolderIsUsed) {
  testkit::TempDir home;
  home.MakeDir("tolvane");
  struct Case {
    const char* name;
    // No value stands for a variable that is not set, which is a different case from a folder that
    // does not exist.
    std::optional<std::string> homePath;
    std::optional<std::string> homeVariable;
    int result;
    std::string pathList;
  } cases[] = {
      {"HOMEPATH", home.path(), std::nullopt, 0, home.path() + "/tolvane"},
      {"HOMEPATH ending in a separator", home.path() + "/", "/nowhere", 0, home.path() + "/tolvane"},
      {"HOME when HOMEPATH is not set", std::nullopt, home.path(), 0, home.path() + "/tolvane"},
      {"no tolvane folder there", "/nowhere", home.path(), 1, ""},
      {"neither variable", std::nullopt, std::nullopt, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both variables are put in place before the bridge is loaded and, being declared first, are
    // restored only after it is gone.
    testkit::ScopedEnv homePath("HOMEPATH", c.homePath);
    testkit::ScopedEnv homeVariable("HOME", c.homeVariable);
    BridgeScenario bridge(Files());
    OpenBlock block('1');
    block.parm.fname = "/config";  // a configuration file is not read
    block.NcoaPath("/ncoa");
    EXPECT_EQ(Open(bridge, block), c.result);
    if (c.result == 0) {
      EXPECT_EQ(bridge.TolvaneCalls()[1], "tolvane: settings#1 text 7294=" + c.pathList);
      // NCOALink keeps its default folder.
      EXPECT_EQ(bridge.MoravexCalls()[1], "moravex: settings#1 text 7300=Carrowline");
    } else {
      // A missing folder is reported like a refused path setting: code -4 with property 7294 as
      // the file code, and all three texts left empty.
      Z4_ERROR error = LastError(bridge);
      EXPECT_EQ(error.iErrorCode, -4);
      EXPECT_EQ(error.iFileCode, 7294);
      EXPECT_STREQ(error.strErrorMessage, "");
      EXPECT_STREQ(error.strFileName, "");
      EXPECT_STREQ(error.strDiagnostics, "");
    }
  }
}

// The settings of both engines come before any object. A refusal by Moravex therefore also keeps
// Tolvane's batch tasks and browser from being made, and a later opening can start afresh.
TEST(Opening, ARefusedSettingFailsWithItsPropertyAndMakesNothing) {
  struct Case {
    const char* name;
    const char* tolvaneScript;
    const char* moravexScript;
    OpenBlock block;
    // The property expected in iFileCode. In the row without an NCOALink folder no engine refuses
    // anything; the opening itself fails with 7294, the same property as for a refused path.
    int property;
  } cases[] = {
      {"paths", "refuse=7294", "", OpenBlock('0').Address("/d"), 7294},
      {"NCOALink without its folder", "", "", OpenBlock('1').Address("/d"), 7294},
      {"NCOALink paths", "", "refuse=7294", OpenBlock('1').Address("/d").NcoaPath("/n"), 7294},
      {"product name", "refuse=7300", "", OpenBlock('0').Address("/d"), 7300},
      {"NCOALink product name", "", "refuse=7300", OpenBlock('1').Address("/d").NcoaPath("/n"), 7300},
      {"JSON configuration", "refuse=7322", "", OpenBlock('0').Address("/d"), 7322},
      {"log level", "refuse=7301", "", OpenBlock('0', '1', '0').Address("/d"), 7301},
      {"NCOALink log level", "", "refuse=7301", OpenBlock('1').Address("/d").NcoaPath("/n"), 7301},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeScenario bridge(Files());
    bridge.ScriptTolvane(c.tolvaneScript);
    bridge.ScriptMoravex(c.moravexScript);
    EXPECT_EQ(Open(bridge, c.block), 1);
    Z4_ERROR error = LastError(bridge);
    EXPECT_EQ(error.iErrorCode, -4);
    EXPECT_EQ(error.iFileCode, c.property);
    // The fakes write "made from" for objects built out of settings, whereas a settings object is
    // just "made". Finding no such line in either record shows that the opening stopped before its
    // first engine object.
    for (const std::string& call : bridge.TolvaneCalls()) EXPECT_EQ(call.find(" made from "), std::string::npos);
    for (const std::string& call : bridge.MoravexCalls()) EXPECT_EQ(call.find(" made from "), std::string::npos);
    // Both settings objects are released all the same.
    EXPECT_EQ(bridge.TolvaneCalls().back(), "tolvane: settings#1 released");
  }
}

// The host gets only the result 1 here, as the last error stays at 0. This differs from a refused
// setting, where the error names the property.
TEST(Opening, AnEngineObjectNotMadeFailsWithoutRecordingAnError) {
  struct Case {
    const char* name;
    const char* tolvaneScript;
    const char* moravexScript;
    char ncoaFlag;
  } cases[] = {
      {"no batch task", "batch=null", "", '0'},
      {"no browser", "browser=null", "", '0'},
      {"no NCOALink object", "", "create=null", '1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeScenario bridge(Files());
    bridge.ScriptTolvane(c.tolvaneScript);
    bridge.ScriptMoravex(c.moravexScript);
    // The NCOALink folder is given in the rows that do not need it too, so a failure can come only
    // from the object that was not made.
    EXPECT_EQ(Open(bridge, OpenBlock(c.ncoaFlag).Address("/d").NcoaPath("/n")), 1);
    EXPECT_EQ(LastError(bridge).iErrorCode, 0);
  }
}

// The first batch task alone decides whether the bridge counts as open. The failed opening answers
// 1, yet the next answers -1 without calling Tolvane, so the second task is not made by trying
// again.
TEST(Opening, AFirstBatchTaskWithoutTheSecondCountsAsOpen) {
  BridgeScenario bridge(Files());
  bridge.ScriptTolvane("batch=null-second");
  EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 1);
  bridge.ClearCalls();
  EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/d")), -1);
  EXPECT_TRUE(bridge.TolvaneCalls().empty());
}

// An NCOALink object whose tables failed to load is not kept: the next
// opening that asks for NCOALink tries again instead of answering that the
// bridge is already open.
TEST(Opening, NcoaLinkTablesThatFailToLoadAreTriedAgain) {
  BridgeScenario bridge(Files());
  bridge.ScriptMoravex("load=7");
  OpenBlock block = OpenBlock('1').Address("/d").NcoaPath("/n");
  EXPECT_EQ(Open(bridge, block), 1);
  // The object is released straight after its failed load and before the settings it was made
  // from. Were it kept, the next opening would take NCOALink as present.
  EXPECT_EQ(bridge.MoravexCalls(),
            (Lines{"moravex: settings#1 made", "moravex: settings#1 text 7294=/n",
                   "moravex: settings#1 text 7300=Carrowline", "moravex: settings#1 bool 7322=true",
                   "moravex: settings#1 text 7301=DISABLE", "moravex: ncoalink#1 made from settings#1",
                   "moravex: ncoalink#1 LoadDataTables", "moravex: ncoalink#1 released",
                   "moravex: settings#1 released"}));

  bridge.ClearCalls();
  bridge.ScriptMoravex("load=0");
  EXPECT_EQ(Open(bridge, block), 0);
  Lines calls = bridge.MoravexCalls();
  ASSERT_GE(calls.size(), 2u);
  // The last call releases the settings, so the load is the one before it. The number 2 shows that
  // a new object was made instead of the failed one being loaded again.
  EXPECT_EQ(calls[calls.size() - 2], "moravex: ncoalink#2 LoadDataTables");
  EXPECT_EQ(Open(bridge, block), -1);
}

// The failed opening leaves -4 behind. The successful one has to reset both codes, or a host that
// reads the last error after a success would still see the old refusal.
TEST(Opening, ASuccessClearsTheLastErrorOfItsThread) {
  BridgeScenario bridge(Files());
  bridge.ScriptTolvane("refuse=7300");
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 1);
  ASSERT_EQ(LastError(bridge).iErrorCode, -4);

  // An empty list refuses no property, so the same block now opens the bridge.
  bridge.ScriptTolvane("refuse=");
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  Z4_ERROR error = LastError(bridge);
  EXPECT_EQ(error.iErrorCode, 0);
  EXPECT_EQ(error.iFileCode, 0);
}

// A data file that inquiries need and the engine cannot read leaves the
// bridge open; the opening thread's last error names the file (the first
// of several), nothing reaches the host's standard streams, and inquiries
// still get the engine's own result.
TEST(Opening, AnUnreadableDataFileIsNamedByTheLastErrorAndNotOnTheHostsStreams) {
  // Scripted as decimal text because the fake's scripts are texts. The engine's codes have the top
  // bit set, so as signed 32-bit numbers they are negative: 0x8004040D is 2147746829, less
  // 4294967296 gives -2147220467.
  const std::string opening = "-2147220467";  // 0x8004040D: the file cannot be opened
  const std::string reading = "-2147220265";  // 0x800404D7
  struct Case {
    const char* name;
    // Several failures can be scripted for one opening. The dates are read in the order 233, 235,
    // 237, 7304, 7306, 7314, so with both link files failing it is 7304 that is recorded, and 7306
    // does not replace it.
    std::vector<std::string> scripts;
    std::int32_t errorCode;
    std::int32_t fileCode;
    const char* message;
    const char* fileName;
    const char* diagnostics;
  } cases[] = {
      {"SuiteLink.cas", {"date-result.7306=" + opening}, 1, 7306, "Error code 1  - opening a file", "SuiteLink.cas",
       "ERROR_FILE_OPEN - SuiteLink.cas"},
      {"LACSLink.cas", {"date-result.7304=" + opening}, 1, 7304, "Error code 1  - opening a file", "LACSLink.cas",
       "ERROR_FILE_OPEN - LACSLink.cas"},
      {"Address.cas", {"date-result.233=" + opening}, 1, 233, "Error code 1  - opening a file", "Address.cas",
       "ERROR_FILE_OPEN - Address.cas "},
      {"ELot.cas", {"date-result.235=" + opening}, 1, 235, "Error code 1  - opening a file", "ELot.cas",
       "ERROR_FILE_OPEN - ELot.cas"},
      {"DPV.cas unreadable", {"date-result.237=" + reading}, 2, 237, "Error code 2  - reading a file", "DPV.cas",
       "ERROR_FILE_READ - DPV.cas"},
      {"RDI files", {"date-result.7314=" + opening}, 1, 7314, "Error code 1  - opening a file",
       "rts.h11 and rts.hs9", "ERROR_FILE_OPEN - RDI files"},
      {"both link files: the first is recorded",
       {"date-result.7304=" + opening, "date-result.7306=" + opening},
       1,
       7304,
       "Error code 1  - opening a file",
       "LACSLink.cas",
       "ERROR_FILE_OPEN - LACSLink.cas"},
      {"every file read", {}, 0, 0, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeScenario bridge(Files());
    for (const std::string& script : c.scripts) bridge.ScriptTolvane(script);
    // Capturing starts just before the opening and ends before the first expectation, so that only
    // the bridge's output is caught and the test's own failure messages still reach the terminal.
    testkit::StandardStreamsCapture streams;
    const int opened = Open(bridge, OpenBlock('0').Address("/d"));
    const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
    // The opening succeeds with an unreadable file too. A host learns of the file only by asking
    // for the last error, even after a result of 0.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(caught.output, "");
    EXPECT_EQ(caught.error, "");
    Z4_ERROR error = LastError(bridge);
    // The error code tells how the file failed, 1 for opening and 2 for reading, and the file code
    // is the date property that was refused. With all files read, both are 0 and the texts are
    // empty.
    EXPECT_EQ(error.iErrorCode, c.errorCode);
    EXPECT_EQ(error.iFileCode, c.fileCode);
    EXPECT_STREQ(error.strErrorMessage, c.message);
    EXPECT_STREQ(error.strFileName, c.fileName);
    EXPECT_STREQ(error.strDiagnostics, c.diagnostics);
    // The inquiry is the engine's to answer: its failure comes back as it
    // is, and the file stays the last error.
    bridge.ScriptTolvane("validate-result=2");
    EXPECT_EQ(bridge.Export<InquiryFn>("z4adrinq")(ZeroBlock().get()), 2);
    EXPECT_STREQ(LastError(bridge).strFileName, c.fileName);
  }
}

// A null block is answered with 1 by both exports. The check comes before any work with the
// engine, as the empty call list shows.
TEST(Opening, NullBlocksAreRefusedWithoutWriting) {
  BridgeScenario bridge(Files());
  EXPECT_EQ(bridge.Export<OpenFn>("z4opencfg")(nullptr), 1);
  EXPECT_EQ(bridge.Export<ErrorFn>("z4geterror")(nullptr), 1);
  EXPECT_TRUE(bridge.TolvaneCalls().empty());
}

}  // namespace
}  // namespace quorbittest
