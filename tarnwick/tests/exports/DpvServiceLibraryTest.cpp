// The DPV service of the built library, loaded as a host loads it: the
// DPV-only open, inquiries and their return codes, footnotes at offset 48,
// reload, close, and the date and version exports.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstring>
#include <memory>
#include <string>

#include "addon_fixture.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

// Byte n of the open block as the 32-bit layout numbers it.
char& OpenByte(Z4OPEN_PARM& parm, std::size_t offset) { return parm.rsvd2[offset - 252]; }

// Member order matters here. work_ exists before working_ takes its path, and library_ is declared
// last, so it is built before the constructor body runs and destroyed before the block, the folder
// text and the temporary directories.
class DpvServiceLibraryTest : public ::testing::Test {
 protected:
  DpvServiceLibraryTest() : working_(work_.path()) {
    folder_ = work_.Join("dpv") + "/";
    testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(), folder_);
    std::memset(&open_, 0, sizeof open_);
    // open_ points into folder_, so folder_ must not change after this.
    open_.config.dpvpath = folder_.c_str();
    OpenByte(open_, 736) = '1';
    OpenByte(open_, 738) = '2';
    for (std::size_t at : {731, 732, 733, 739, 740, 741, 742, 743, 744}) OpenByte(open_, at) = 'Y';
  }

  // F is the plain function type of the export. The name is looked up at run time, so nothing
  // checks at compile time that F fits it; a wrong signature would show only in the call.
  template <typename F>
  F* Export(const char* name) const {
    return library_->Function<F>(name);
  }
  // Takes a pointer, unlike Inquire, so that a test can pass null.
  int OpenDpv(Z4OPEN_PARM* parm) { return Export<int(Z4OPEN_PARM*)>("z4DpvOpencfg")(parm); }
  int Inquire(DPV_INQ_PARM& parm) { return Export<int(DPV_INQ_PARM*)>("z4DpvAdrInq")(&parm); }
  int CloseDpv() { return Export<int()>("z4CloseDpv")(); }

  // A street address of the set, asking for every table.
  static DPV_INQ_PARM Block(const char* zip4, const char* primary, char retcode = 31) {
    DPV_INQ_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    parm.rectype = 'S';
    parm.retcode = retcode;
    // zip4 is nine digits without a hyphen: "152010001" gives ZIP "15201" and add-on "0001". No
    // terminator is copied; bytes left over keep the zeros set above.
    std::memcpy(parm.zip, zip4, 5);
    std::memcpy(parm.addon, zip4 + 5, 4);
    std::memcpy(parm.dpbc, "23", 2);
    std::memcpy(parm.primary, primary, std::strlen(primary));
    parm.foot.in.hscflag = 'Y';
    parm.foot.in.hsvflag = 'Y';
    parm.foot.in.hsxflag = 'Y';
    parm.foot.in.addrtype = '2';
    parm.hspflag = 'Y';
    return parm;
  }

  // Returns all 20 bytes, zeros included, so callers cut the result to the length they compare.
  static std::string FootnotesOf(const DPV_INQ_PARM& parm) { return std::string(parm.foot.footnotes, 20); }

  testkit::PrivateTemp temp_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  std::string folder_;
  Z4OPEN_PARM open_;
  std::unique_ptr<testkit::LoadedLibrary> library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
};

TEST_F(DpvServiceLibraryTest, InquiriesConfirmAndWriteSortedFootnotesAtOffsetFortyEight) {
  // Without an open the inquiry answers 1, so a host can tell this from an address that is not
  // confirmed, which answers 0 with 'N'.
  DPV_INQ_PARM before = Block("152010001", "123");
  EXPECT_EQ(Inquire(before), 1);
  ASSERT_EQ(OpenDpv(&open_), 0);

  DPV_INQ_PARM full = Block("152010001", "123");
  ASSERT_EQ(Inquire(full), 0);
  EXPECT_EQ(full.confirmation, 'Y');
  EXPECT_EQ(full.cmra, 'Y');
  // Without a carrier route "dph.hsp" is not asked. Bytes past the last
  // code keep what the block held.
  EXPECT_EQ(FootnotesOf(full).substr(0, 6), "AABBR1");
  EXPECT_EQ(full.foot.footnotes[6], '\0');
  // The input flags must survive the writing of the footnotes.
  EXPECT_EQ(full.foot.in.hscflag, 'Y');
  EXPECT_EQ(full.foot.in.addrtype, '2');

  DPV_INQ_PARM plain = Block("152010002", "77");
  ASSERT_EQ(Inquire(plain), 0);
  EXPECT_EQ(plain.confirmation, 'Y');
  EXPECT_EQ(plain.cmra, 'N');
  EXPECT_EQ(FootnotesOf(plain).substr(0, 4), "AABB");

  // The ZIP+4 is the one just confirmed with primary number 77; only the number differs. The call
  // still succeeds, and the miss shows in confirmation alone.
  DPV_INQ_PARM absent = Block("152010002", "79");
  ASSERT_EQ(Inquire(absent), 0);
  EXPECT_EQ(absent.confirmation, 'N');
  EXPECT_EQ(FootnotesOf(absent).substr(0, 2), "AA");
}

TEST_F(DpvServiceLibraryTest, TheBlocksOwnSwitchesDecideWithoutTheTables) {
  ASSERT_EQ(OpenDpv(&open_), 0);
  // Each case starts from the same street block, and set changes only the switches under test. The
  // footnotes text is the expected beginning of the field.
  struct Case {
    const char* name;
    void (*set)(DPV_INQ_PARM&);
    const char* footnotes;
    char confirmation;
  };
  const Case cases[] = {
      {"general delivery", [](DPV_INQ_PARM& p) { p.rectype = 'G'; }, "AAG1", 'Y'},
      {"general delivery without a ZIP+4 record",
       [](DPV_INQ_PARM& p) {
         p.rectype = 'G';
         // With this flag the first code becomes A1 in place of AA; G1 still follows.
         p.nozip4flag = 'Y';
       },
       "A1G1", 'Y'},
      {"unique ZIP", [](DPV_INQ_PARM& p) { p.uniqueflag = 'Y'; }, "AAU1", 'Y'},
      {"military", [](DPV_INQ_PARM& p) { p.militaryflag = 'Y'; }, "AAF1", 'Y'},
      {"no delivery point", [](DPV_INQ_PARM& p) { p.dpbc[0] = '\0'; }, "AA", ' '},
      {"no delivery point nor primary",
       [](DPV_INQ_PARM& p) {
         // A zero first byte is enough to make the delivery point empty, although the second digit
         // stays.
         p.dpbc[0] = '\0';
         std::memset(p.primary, 0, sizeof p.primary);
       },
       "AAM1", ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DPV_INQ_PARM parm = Block("152010004", "5");
    // The marker shows that the inquiry itself wrote the confirmation, including the blank
    // expected when there is no delivery point.
    parm.confirmation = '?';
    c.set(parm);
    ASSERT_EQ(Inquire(parm), 0);
    // Only as many characters as the case lists are compared.
    EXPECT_EQ(FootnotesOf(parm).substr(0, std::strlen(c.footnotes)), c.footnotes);
    EXPECT_EQ(parm.confirmation, c.confirmation);
  }
}

TEST_F(DpvServiceLibraryTest, OtherReturnCodesGiveFootnotesOnly) {
  ASSERT_EQ(OpenDpv(&open_), 0);
  // Same address as the confirmed one above, but with return code 33 instead of 31. The inquiry
  // succeeds and writes AA, while the '?' markers show that confirmation and cmra are left
  // untouched.
  DPV_INQ_PARM parm = Block("152010001", "123", 33);
  parm.confirmation = '?';
  parm.cmra = '?';
  ASSERT_EQ(Inquire(parm), 0);
  EXPECT_EQ(FootnotesOf(parm).substr(0, 2), "AA");
  EXPECT_EQ(parm.foot.footnotes[2], '\0');
  EXPECT_EQ(parm.confirmation, '?');
  EXPECT_EQ(parm.cmra, '?');
}

TEST_F(DpvServiceLibraryTest, AFailedReloadLeavesInquiriesWithoutADirectory) {
  ASSERT_EQ(OpenDpv(&open_), 0);
  // Open again while loaded: nothing to do.
  EXPECT_EQ(OpenDpv(&open_), 0);
  // The copy keeps every setting and changes only the path, so open_ can still be used for the
  // reload that succeeds.
  Z4OPEN_PARM elsewhere = open_;
  const std::string missing = work_.Join("missing") + "/dpv/";
  elsewhere.config.dpvpath = missing.c_str();
  EXPECT_EQ(Export<int(Z4OPEN_PARM*)>("z4ReloadDpv")(&elsewhere), 1);
  DPV_INQ_PARM parm = Block("152010001", "123");
  // 2 differs from the 1 given before an open or after a close: the interface is still open but
  // has no directory.
  EXPECT_EQ(Inquire(parm), 2);
  // A good reload recovers from the failed one without a close and a new open.
  EXPECT_EQ(Export<int(Z4OPEN_PARM*)>("z4ReloadDpv")(&open_), 0);
  ASSERT_EQ(Inquire(parm), 0);
  EXPECT_EQ(parm.confirmation, 'Y');
  EXPECT_EQ(CloseDpv(), 0);
  EXPECT_EQ(Inquire(parm), 1);
  // A null block is refused with the return code 1.
  EXPECT_EQ(OpenDpv(nullptr), 1);
}

TEST_F(DpvServiceLibraryTest, DatesFollowTheOpenDpvPartAndStayAfterClose) {
  auto dpvDate = Export<const char*()>("z4DpvGetDate");
  auto suiteDate = Export<const char*()>("z4SuiteGetDate");
  auto lacsDate = Export<const char*()>("z4LacsGetDate");
  auto date = Export<int(char*)>("z4date");
  // The text shows whether z4date touches the buffer when it fails.
  char text[Z4_DATE_SIZE] = "unset";
  EXPECT_EQ(date(text), 1);
  EXPECT_STREQ(text, "unset");
  EXPECT_STREQ(dpvDate(), "");
  ASSERT_EQ(OpenDpv(&open_), 0);
  EXPECT_STREQ(dpvDate(), tarnwicktest::kAddOnDate);
  EXPECT_STREQ(suiteDate(), "");
  EXPECT_STREQ(lacsDate(), "");
  // A DPV-only open reads no directory: its date is all zeros.
  EXPECT_EQ(date(text), 0);
  EXPECT_STREQ(text, "00000000");
  ASSERT_EQ(CloseDpv(), 0);
  // The DPV date outlives the close, whereas z4date goes back to failing because nothing is open.
  EXPECT_STREQ(dpvDate(), tarnwicktest::kAddOnDate);
  EXPECT_EQ(date(text), 1);
}

// No DPV part is opened in this test, so these calls must cope with there being no earlier lookup:
// -1 for the numeric queries, an empty text rather than null for the footnotes, and 0 for the last
// error.
TEST_F(DpvServiceLibraryTest, TheLastLookupQueriesAnswerNothingWithoutOne) {
  EXPECT_EQ(Export<int(int)>("z4DpvGetCode")(0), -1);
  EXPECT_EQ(Export<int(int)>("z4DpvIsConfirmed")(0), -1);
  EXPECT_STREQ(Export<const char*()>("z4DpvGetFootnotes")(), "");
  EXPECT_EQ(Export<int()>("z4DpvGetLastErrorCode")(), 0);
  // Has no result to check; the test only needs the call to return.
  Export<void(int)>("z4DpvLoadToMemory")(1);
}

TEST_F(DpvServiceLibraryTest, VersionsAreCutFromTheVersionRecords) {
  const char* version = Export<const char*()>("z4DpvGetVersion")();
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, "3.34.06.O");
  // Compares the pointers, not the texts: a second call must hand back the same buffer.
  EXPECT_EQ(Export<const char*()>("z4DpvGetVersion")(), version);
  // The DPV add-on module is not installed: an empty text.
  char text[Z4_VERSION_SIZE];
  // Filling the buffer first proves that the call writes the terminator itself. It returns 0 even
  // though there is no version to report.
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(Export<int(char*)>("z4DpvVer")(text), 0);
  EXPECT_STREQ(text, "");
}

}  // namespace
