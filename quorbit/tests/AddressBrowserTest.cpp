// The address-browsing dialog: one browser for the process, made from the
// block of the last opening, handed the address lines, released on close.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorbit_test_support.h"
#include "testing/environment.h"

namespace quorbittest {
namespace {

using Lines = std::vector<std::string>;

// Looks up both exports once; the function pointers are usable only while the bridge passed in
// stays loaded.
struct Browsing {
  explicit Browsing(const BridgeScenario& bridge)
      : open(bridge.Export<BrowserFn>("z4AddressBrowser")), close(bridge.Export<VoidIntFn>("z4AddressBrowserClose")) {}
  BrowserFn* open;
  VoidIntFn* close;
};

ZIP4_PARM Address(const char* line1, const char* line2, const char* lastLine, const char* line3) {
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  std::strcpy(parm.iadl1, line1);
  std::strcpy(parm.iadl2, line2);
  std::strcpy(parm.ictyi, lastLine);
  std::strcpy(parm.iadl3, line3);
  return parm;
}

// Follows one browser through its life: refused calls, making, reuse, closing and making anew. The
// exact call lists prove that nothing extra reaches the engine.
TEST(AddressBrowser, OneBrowserFromTheSavedBlockTakesEachAddress) {
  BridgeScenario bridge(Files());
  Browsing browsing(bridge);
  EXPECT_EQ(browsing.close(), 0);  // nothing to close: no browser is made
  // A null block answers -2 without touching the engine, here before any opening and again below
  // while a browser exists.
  EXPECT_EQ(browsing.open(nullptr), -2);
  EXPECT_TRUE(bridge.TolvaneCalls().empty());

  ASSERT_EQ(Open(bridge, OpenBlock('0', '0', 'X').Address("/d")), 0);
  // Drops the opening's own calls. The opening has used up number 1, which is why the browser and
  // its settings below are number 2.
  bridge.ClearCalls();
  ZIP4_PARM first = Address("1 MAIN ST", "ACME", "SPRINGFIELD IL", "STE 2");
  ZIP4_PARM second = Address("2 ELM ST", "", "DENVER CO 80202", "");
  EXPECT_EQ(browsing.open(&first), 0);
  EXPECT_EQ(browsing.open(&second), 0);
  EXPECT_EQ(browsing.open(nullptr), -2);
  // The settings are released before the first dialog is shown, and the second address adds only a
  // dialog line. The dialog gets iadl1, iadl3 and ictyi; "ACME" from iadl2 does not appear.
  EXPECT_EQ(bridge.TolvaneCalls(),
            (Lines{"tolvane: settings#2 made", "tolvane: settings#2 text 7294=/d",
                   "tolvane: settings#2 text 7300=Quellar", "tolvane: settings#2 bool 7322=true",
                   "tolvane: settings#2 text 7301=DISABLE", "tolvane: browser#2 made from settings#2",
                   "tolvane: settings#2 released",
                   "tolvane: browser#2 ShowBrowseDialog [1 MAIN ST|STE 2|SPRINGFIELD IL]",
                   "tolvane: browser#2 ShowBrowseDialog [2 ELM ST||DENVER CO 80202]"}));

  // Closing releases it; the next open makes a new one from the block saved
  // by then.
  bridge.ClearCalls();
  EXPECT_EQ(browsing.close(), 0);
  EXPECT_EQ(bridge.TolvaneCalls(), (Lines{"tolvane: browser#2 CloseBrowseDialog", "tolvane: browser#2 released"}));
  // The flags and folder differ from the first opening, so settings left over from it would show
  // up as /d, Quellar or DISABLE. This opening takes number 3 and the next browser's settings
  // number 4.
  ASSERT_EQ(Open(bridge, OpenBlock('1', '1', '1').Address("/other").NcoaPath("/n")), 0);
  bridge.ClearCalls();
  EXPECT_EQ(browsing.open(&first), 0);
  Lines calls = bridge.TolvaneCalls();
  // Guards the indexing below; entry 0 is the line that reports the settings made.
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[1], "tolvane: settings#4 text 7294=/other");
  EXPECT_EQ(calls[2], "tolvane: settings#4 text 7300=Carrowline");
  EXPECT_EQ(calls[4], "tolvane: settings#4 text 7301=INFO");
}

// With no saved block the folder is the tolvane directory under HOMEPATH, which has to exist. No
// opening has run, so the settings are number 1.
TEST(AddressBrowser, BeforeAnyOpeningTheFallbackFolderIsUsed) {
  testkit::TempDir home;
  home.MakeDir("tolvane");
  testkit::ScopedEnv homePath("HOMEPATH", home.path());
  BridgeScenario bridge(Files());
  ZIP4_PARM address = Address("1 MAIN ST", "", "SPRINGFIELD IL", "");
  EXPECT_EQ(Browsing(bridge).open(&address), 0);
  Lines calls = bridge.TolvaneCalls();
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[1], "tolvane: settings#1 text 7294=" + home.path() + "/tolvane");
  EXPECT_EQ(calls[2], "tolvane: settings#1 text 7300=Carrowline");
  EXPECT_EQ(calls[4], "tolvane: settings#1 text 7301=DISABLE");
}

// A missing data folder answers -4, while a browser that can't be made answers -1.
TEST(AddressBrowser, FailuresKeepNoBrowserAndTheNextOpenTriesAgain) {
  struct Case {
    const char* name;
    std::string tolvane;
    const char* script;
    bool folders;
    int result;
  } cases[] = {
      {"no data folder", FakeTolvane(), "", false, -4},
      {"no browser from the engine", FakeTolvane(), "browser=null", true, -1},
      {"no browser factory", OSTREL_LIB_FAKE_TOLVANE_NO_BROWSER, "", true, -1},
      {"no Tolvane", "", "", true, -1},
  };
  // Neither variable names a usable folder, so the case that skips the opening finds no fallback
  // either.
  testkit::ScopedEnv homePath("HOMEPATH", "/nowhere");
  testkit::ScopedEnv homeVariable("HOME", "/nowhere");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeScenario bridge(Files(c.tolvane, FakeMoravex()));
    // The result is not asserted, because the cases include engines that can't do the whole job.
    if (c.folders) Open(bridge, OpenBlock('0').Address("/d"));
    bridge.ScriptTolvane(c.script);
    // Read after the opening, which may have recorded an error of its own; the comparison at the
    // end then covers only the browser calls.
    int errorBefore = LastError(bridge).iErrorCode;
    Browsing browsing(bridge);
    ZIP4_PARM address = Address("1 MAIN ST", "", "SPRINGFIELD IL", "");
    EXPECT_EQ(browsing.open(&address), c.result);
    // The same answer twice shows that a failed attempt leaves no half-made browser behind for the
    // next open to use.
    EXPECT_EQ(browsing.open(&address), c.result);
    EXPECT_EQ(browsing.close(), 0);
    for (const std::string& call : bridge.TolvaneCalls()) {
      EXPECT_EQ(call.find("ShowBrowseDialog"), std::string::npos);
      EXPECT_EQ(call.find("CloseBrowseDialog"), std::string::npos);
    }
    EXPECT_EQ(LastError(bridge).iErrorCode, errorBefore);  // the browser records no error
  }
}

TEST(AddressBrowser, LinesAreReadNoFurtherThanTheirFields) {
  BridgeScenario bridge(Files());
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  ZIP4_PARM address = Address("", "", "", "");
  // iadl1 is 51 characters wide and now full, so a read that relied on a terminator would run on
  // into the bytes after it.
  std::memset(address.iadl1, 'A', sizeof address.iadl1);  // no terminator
  bridge.ClearCalls();
  EXPECT_EQ(Browsing(bridge).open(&address), 0);
  EXPECT_EQ(bridge.TolvaneCalls().back(), "tolvane: browser#2 ShowBrowseDialog [" + std::string(51, 'A') + "||]");
}

}  // namespace
}  // namespace quorbittest
