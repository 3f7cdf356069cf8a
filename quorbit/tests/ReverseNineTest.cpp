// The cross-reference inquiry and its pages over the fake NCOALink engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "inquiry_block.h"
#include "quorbit_test_support.h"

namespace quorbittest {
namespace {

// A bridge opened with NCOALink whose lookups find the given number of
// records, and a block to ask with.
struct ReverseNineBridge {
  // The record count is scripted after opening but before a lookup runs. Clearing the calls
  // afterwards keeps the opening's own calls out of what a test later reads from the fake.
  explicit ReverseNineBridge(int records, char ncoaFlag = '1') : bridge(Files()) {
    EXPECT_EQ(Open(bridge, OpenBlock(ncoaFlag).Address("/d").NcoaPath("/ncoa")), 0);
    bridge.ScriptMoravex("rv9=" + std::to_string(records));
    bridge.ClearCalls();
  }
  // Writes the key into iadl1 and leaves the rest of the block alone, so values from an earlier
  // call or a test's fill pattern are still there when the export runs.
  int Lookup(const char* key) {
    SetText(parm->iadl1, key);
    return bridge.Export<InquiryFn>("z4xrfinq")(parm.get());
  }
  int Scroll() { return bridge.Export<InquiryFn>("z4scroll")(parm.get()); }
  // The street names of the filled entries of the page.
  std::vector<std::string> PageStreets() const {
    std::vector<std::string> streets;
    for (const ADDR_REC& entry : parm->stack) {
      // The fill bytes the tests use (0x77, 0x66) differ from 'D', so an entry the bridge left
      // untouched is skipped here just like a cleared one. Tests that need to tell the two apart
      // look at an entry's bytes directly.
      if (entry.detail_code == 'D') streets.push_back(TextOf(entry.str_name));
    }
    return streets;
  }

  BridgeScenario bridge;
  std::unique_ptr<ZIP4_PARM> parm = ZeroBlock();
};

// The fake's records are named by their index from zero, so the second page of 25 is Streets(10,
// 10), ST10 to ST19.
std::vector<std::string> Streets(int first, int count) {
  std::vector<std::string> streets;
  for (int i = first; i < first + count; ++i) streets.push_back("ST" + std::to_string(i));
  return streets;
}

TEST(ReverseNine, PagesHoldTenRecordsEachUntilTheListEnds) {
  struct Case {
    int records;
    std::vector<int> pages;  // records on each page, z4xrfinq first
  };
  // Ten records fill one page exactly, and the end shows up only as an empty page on the next
  // scroll. With eleven, the second page holds a single record. With none, the lookup itself still
  // succeeds with an empty page.
  for (const Case& c : {Case{25, {10, 10, 5, 0}}, Case{10, {10, 0}}, Case{0, {0, 0}}, Case{11, {10, 1, 0}}}) {
    SCOPED_TRACE(c.records);
    ReverseNineBridge xrf(c.records);
    int delivered = 0;
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      SCOPED_TRACE(page);
      std::memset(xrf.parm->stack, 0x77, sizeof xrf.parm->stack);
      ASSERT_EQ(page == 0 ? xrf.Lookup("12345-6789") : xrf.Scroll(), 0);
      EXPECT_EQ(xrf.PageStreets(), Streets(delivered, c.pages[page]));
      // The tenth entry is filled only on a full page. On a shorter one it must be zeroed, not
      // left at 0x77, so a caller never sees entries from the page before.
      EXPECT_EQ(xrf.parm->stack[9].zip_code[0], c.pages[page] == 10 ? '1' : '\0');
      // respn carries the size of the whole list, not of the page: 25 records give 25, 25, 25 and
      // then 0 once the page is empty.
      EXPECT_EQ(xrf.parm->respn, c.pages[page] == 0 ? 0 : c.records);
      delivered += c.pages[page];
    }
    // One engine call serves the lookup and all its scrolls, since later pages come from the list
    // already held. The dash is gone from the key by then.
    EXPECT_EQ(CallsWith(xrf.bridge.MoravexCalls(), "GetReverse9List"),
              std::vector<std::string>{"moravex: ncoalink#1 GetReverse9List 123456789"});
  }
}

TEST(ReverseNine, ARecordFillsItsEntryAndTheBlock) {
  ReverseNineBridge xrf(2);
  xrf.bridge.ScriptMoravex("rv9-highrise=1");
  SetText(xrf.parm->dpbc, "999");
  SetText(xrf.parm->mpnum, "OLD");
  // With iadl1 empty, the key comes from zipc and addon. "501" and "1" are padded to 00501 and
  // 0001, and the engine gets the number 005010001, which prints without its leading zeros.
  SetText(xrf.parm->zipc, "501");
  SetText(xrf.parm->addon, "1");
  // Called directly because Lookup would put a key into iadl1.
  ASSERT_EQ(xrf.bridge.Export<InquiryFn>("z4xrfinq")(xrf.parm.get()), 0);
  EXPECT_EQ(CallsWith(xrf.bridge.MoravexCalls(), "GetReverse9List").back(),
            "moravex: ncoalink#1 GetReverse9List 5010001");
  const ZIP4_PARM& p = *xrf.parm;
  EXPECT_EQ(TextOf(p.zipc), "00501");
  EXPECT_EQ(TextOf(p.addon), "0001");
  const ADDR_REC& e = p.stack[1];
  EXPECT_EQ(e.detail_code, 'D');
  EXPECT_EQ(TextOf(e.zip_code), "00501");
  EXPECT_EQ(TextOf(e.carr_rt), "C012");
  EXPECT_EQ(TextOf(e.addon_low), "13");
  EXPECT_EQ(TextOf(e.addon_high), "16");
  EXPECT_EQ(TextOf(e.prim_low), "101");
  EXPECT_EQ(TextOf(e.prim_high), "199");
  EXPECT_EQ(e.prim_code, 'E');
  EXPECT_EQ(TextOf(e.unit), "APT");
  EXPECT_EQ(TextOf(e.sec_low), "1");
  EXPECT_EQ(TextOf(e.sec_high), "20");
  EXPECT_EQ(e.sec_code, 'B');
  EXPECT_EQ(TextOf(e.pre_dir), "N");
  EXPECT_EQ(TextOf(e.post_dir), "SW");
  EXPECT_EQ(TextOf(e.suffix), "AVE");
  EXPECT_EQ(TextOf(e.state_abbrev), "IL");
  EXPECT_EQ(TextOf(e.urbanization), "URB");
  EXPECT_EQ(TextOf(e.last_line), "L00123");
  EXPECT_EQ(e.rec_type, 'S');
  EXPECT_EQ(TextOf(e.finance), "");
  EXPECT_EQ(TextOf(p.dctya), "SPRINGFIELD");
  EXPECT_EQ(TextOf(p.dstas), "IL");
  EXPECT_EQ(TextOf(p.dstaa), "IL");
  // Moravex's record has no delivery point or primary number to give.
  EXPECT_EQ(TextOf(p.dpbc), "");
  EXPECT_EQ(TextOf(p.mpnum), "");
  EXPECT_EQ(p.retcc, 32);  // the last record is a high-rise default
  EXPECT_EQ(p.respn, 2);
}

TEST(ReverseNine, LongTextsAreCutToTheirFields) {
  ReverseNineBridge xrf(1);
  const std::string longText(60, 'W');
  for (const char* getter : {"StreetName", "City", "Urbanization", "CarrierRoute", "State", "LastLine", "Reserved1",
                             "Reserved2", "PrimaryLow", "SecondaryHigh"}) {
    xrf.bridge.ScriptMoravex(std::string("rv9.") + getter + "=" + longText);
  }
  // Five digits do not fit the four-character field, so the leading ones stay: 65535 becomes
  // "6553".
  xrf.bridge.ScriptMoravex("rv9.AddonLow=65535");
  // A nonzero fill over the whole block means each expected text must end by the bridge's own
  // writing, not by zeros that were already there.
  std::memset(xrf.parm.get(), 0x22, sizeof *xrf.parm);
  ASSERT_EQ(xrf.Lookup("123456789"), 0);
  const ZIP4_PARM& p = *xrf.parm;
  EXPECT_EQ(TextOf(p.stack[0].str_name), std::string(28, 'W'));
  EXPECT_EQ(TextOf(p.stack[0].urbanization), std::string(6, 'W'));
  EXPECT_EQ(TextOf(p.stack[0].carr_rt), std::string(4, 'W'));
  EXPECT_EQ(TextOf(p.stack[0].last_line), std::string(6, 'W'));
  EXPECT_EQ(TextOf(p.stack[0].prim_low), std::string(10, 'W'));
  EXPECT_EQ(TextOf(p.stack[0].sec_high), std::string(8, 'W'));
  EXPECT_EQ(TextOf(p.stack[0].addon_low), "6553");
  EXPECT_EQ(TextOf(p.dctya), std::string(28, 'W'));
  EXPECT_EQ(TextOf(p.dstaa), "WW");
  EXPECT_EQ(TextOf(p.dpbc), "WWW");
  EXPECT_EQ(TextOf(p.mpnum), std::string(10, 'W'));
  EXPECT_EQ(p.abcty[0], 0x22);  // the field after dctya is not touched
}

TEST(ReverseNine, NothingToPageGivesAnEmptyPageAndZero) {
  struct Case {
    const char* name;
    char ncoaFlag;
    const char* script;
  };
  for (const Case& c : {Case{"no NCOALink object", '0', ""}, Case{"failed lookup", '1', "rv9-result=3"}}) {
    SCOPED_TRACE(c.name);
    // The 25 records stay scripted in both cases, so an empty page comes from the missing object
    // or the failed result, not from an empty list.
    ReverseNineBridge xrf(25, c.ncoaFlag);
    std::memset(xrf.parm->stack, 0x66, sizeof xrf.parm->stack);
    xrf.parm->retcc = 99;
    xrf.bridge.ScriptMoravex(c.script);
    EXPECT_EQ(xrf.Lookup("62704-1001"), 0);
    EXPECT_TRUE(xrf.PageStreets().empty());
    EXPECT_EQ(xrf.parm->stack[3].detail_code, 0);
    EXPECT_EQ(xrf.parm->respn, 0);
    // retcc keeps its old value because no record supplied one, while respn is reset and zipc is
    // still filled from the key.
    EXPECT_EQ(xrf.parm->retcc, 99);
    EXPECT_EQ(TextOf(xrf.parm->zipc), "62704");
    EXPECT_EQ(xrf.Scroll(), 0);
    EXPECT_TRUE(xrf.PageStreets().empty());
  }
}

TEST(ReverseNine, ARefusedKeyChangesNothingAndKeepsTheLookup) {
  ReverseNineBridge xrf(25);
  ASSERT_EQ(xrf.Lookup("12345-6789"), 0);
  // In order: a zero ZIP Code, a letter among the digits, eight digits, a dash after the sixth
  // digit, and an add-on that is too long.
  for (const char* key : {"00000-1234", "1234A6789", "12345678", "123456-789", "12345-123456789"}) {
    SCOPED_TRACE(key);
    SetText(xrf.parm->iadl1, key);
    // Copied after the key is set, so the comparison covers just what the two calls write.
    auto before = *xrf.parm;
    EXPECT_EQ(xrf.Scroll(), 1);
    EXPECT_EQ(xrf.bridge.Export<InquiryFn>("z4xrfinq")(xrf.parm.get()), 1);
    EXPECT_EQ(std::memcmp(&before, xrf.parm.get(), sizeof before), 0);
  }
  // Scrolling checks the key in the block too, so a valid one has to be back before paging can go
  // on.
  SetText(xrf.parm->iadl1, "12345-6789");
  ASSERT_EQ(xrf.Scroll(), 0);
  // The lookup delivered ST0 to ST9. Resuming at ST10 shows that the refused calls neither dropped
  // the list nor moved the position in it.
  EXPECT_EQ(xrf.PageStreets(), Streets(10, 10));
}

TEST(ReverseNine, UnloadingReleasesAListAThreadStillHolds) {
  ReverseNineBridge xrf(25);
  ASSERT_EQ(xrf.Lookup("12345-6789"), 0);
  // Fifteen of the 25 records are still unread here, so this thread's list is open when the
  // libraries go.
  xrf.bridge.Unload();
  // The fake can no longer be asked for its calls after unloading, so the record is read from the
  // log file.
  std::vector<std::string> record = xrf.bridge.FileRecord();
  EXPECT_FALSE(CallsWith(record, "moravex: unloaded").empty());
}

}  // namespace
}  // namespace quorbittest
