// The open and close of the built library, loaded as a host loads it, over
// the generated z4 sample: the codes of the open, the status it writes, the
// kept environment z4getenv hands back, and the close and reopen.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "library_log.h"
#include "sample_inquiry_block.h"
#include "testing/environment.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

class OpenLibraryTest : public ::testing::Test {
 protected:
  OpenLibraryTest() : working_(work_.path()) {
    tarnwicktest::NameLogFolder(work_);
    sample_ = testkit::WriteTarnwickSample(work_, "data", testkit::SampleDescriptionFor(7, 3000, 150));
    address1_ = sample_.folders.directory + "/";
    dpv_ = sample_.folders.dpv + "/";
    lacsLink_ = sample_.folders.lacsLink + "/";
    suiteLink_ = sample_.folders.suiteLink;
    ews_ = sample_.folders.ewsFolder;
  }

  // The sample's block: every module on, the DPV tables in memory.
  Z4OPEN_PARM Block() const {
    Z4OPEN_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    parm.config.address1 = address1_.c_str();
    parm.config.dpvpath = dpv_.c_str();
    parm.config.llkpath = lacsLink_.c_str();
    parm.config.stelnkpath = suiteLink_.c_str();
    parm.config.ewspath = ews_.c_str();
    parm.ewsflag = 'N';
    parm.elotflag = 'N';
    parm.llkflag = 'Y';
    parm.dpvflag = 'Y';
    parm.rsvd2[Z4OPEN_RSVD2_TWRDIFLAG] = 'Y';
    parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
    parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS] = '3';
    parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
    for (const int table : {Z4OPEN_RSVD2_TWDPVHSC, Z4OPEN_RSVD2_TWDPVHSV, Z4OPEN_RSVD2_TWDPVHSX, Z4OPEN_RSVD2_TWDPVHSP,
                            Z4OPEN_RSVD2_TWDPVHSU, Z4OPEN_RSVD2_TWDPVHSN, Z4OPEN_RSVD2_TWDPVHST, Z4OPEN_RSVD2_TWDPVHSY,
                            Z4OPEN_RSVD2_TWDPVHSD}) {
      parm.rsvd2[table] = 'Y';
    }
    return parm;
  }

  void Reload() {
    library_.reset();
    library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
  }

  int Open(Z4OPEN_PARM& parm) const { return library_->Function<int(Z4OPEN_PARM*)>("z4opencfg")(&parm); }
  int Close() const { return library_->Function<int()>("z4close")(); }
  int GetEnv(Z4_ENV& env) const { return library_->Function<int(Z4_ENV*)>("z4getenv")(&env); }
  Z4_ERROR LastError() const {
    Z4_ERROR error;
    std::memset(&error, 0, sizeof error);
    library_->Function<int(Z4_ERROR*)>("z4geterror")(&error);
    return error;
  }

  // The return code and the whole block after the call of each of the
  // sample's inquiries, over the sample opened with or without its add-on
  // sets; empty when the open fails.
  struct SampleAnswers {
    int openCode = -1;
    std::vector<int> codes;
    std::vector<std::string> blocks;
  };
  SampleAnswers AskSample(const testkit::TarnwickSample& sample, bool addOns) const {
    const tarnwicktest::SampleOpenPaths paths(sample.folders);
    Z4OPEN_PARM parm = tarnwicktest::SampleOpenBlock(paths, addOns, '1');
    if (addOns) tarnwicktest::OpenSampleAddOns(parm, paths);
    SampleAnswers answers;
    answers.openCode = Open(parm);
    if (answers.openCode != 0) return answers;
    auto inquire = library_->Function<int(ZIP4_PARM*)>("z4adrinq");
    auto block = std::make_unique<ZIP4_PARM>();
    for (const testkit::SampleInquiry& q : sample.inquiries) {
      std::memset(block.get(), 0, sizeof *block);
      tarnwicktest::FillSampleInquiry(*block, q, addOns);
      answers.codes.push_back(inquire(block.get()));
      answers.blocks.emplace_back(reinterpret_cast<const char*>(block.get()), sizeof *block);
    }
    EXPECT_EQ(Close(), 0);
    return answers;
  }
  static void ExpectSameAnswers(const SampleAnswers& expected, const SampleAnswers& got) {
    ASSERT_EQ(got.openCode, 0);
    ASSERT_EQ(got.codes.size(), expected.codes.size());
    for (std::size_t n = 0; n < expected.codes.size(); ++n) {
      SCOPED_TRACE("inquiry " + std::to_string(n + 1));
      EXPECT_EQ(got.codes[n], expected.codes[n]);
      EXPECT_TRUE(got.blocks[n] == expected.blocks[n]);
    }
  }

  static std::string Text(const char* field) { return std::string(field); }
  // What a failed open wrote into the working folder.
  std::string ErrorText() const { return tarnwicktest::ErrorLogText(kOpenErrorFileName); }

  testkit::PrivateTemp temp_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  testkit::TarnwickSample sample_;
  std::string address1_, dpv_, lacsLink_, suiteLink_, ews_;
  std::unique_ptr<testkit::LoadedLibrary> library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
};

TEST_F(OpenLibraryTest, TheSampleOpensOnceAndAgainAfterAClose) {
  Z4_ENV env;
  std::memset(&env, 'x', sizeof env);
  EXPECT_EQ(GetEnv(env), 0);
  const Z4_ENV zeros{};
  EXPECT_EQ(std::memcmp(&env, &zeros, sizeof env), 0);
  EXPECT_EQ(Close(), 0);

  Z4OPEN_PARM first = Block();
  ASSERT_EQ(Open(first), 0) << ErrorText();
  EXPECT_EQ(first.status, 2);

  // A second open finds it open: the kept environment takes the second
  // block, which gets no status.
  Z4OPEN_PARM second = Block();
  const std::string other = work_.Join("other") + "/";
  second.config.addrindex = other.c_str();
  second.ewsflag = ' ';
  EXPECT_EQ(Open(second), -1);
  EXPECT_EQ(second.status, 0);
  ASSERT_EQ(GetEnv(env), 0);
  EXPECT_EQ(Text(env.address1), address1_);
  EXPECT_EQ(Text(env.addrindex), other);
  EXPECT_EQ(Text(env.llkpath), lacsLink_);
  EXPECT_EQ(Text(env.rsvd2 + Z4_ENV_RSVD2_TWDPVPATH), dpv_);
  EXPECT_EQ(env.ewsflag, 'N');
  EXPECT_EQ(env.dpvflag, 'Y');
  EXPECT_EQ(env.stelnkflag, 'Y');

  EXPECT_EQ(Close(), 0);
  // The close keeps the kept environment.
  ASSERT_EQ(GetEnv(env), 0);
  EXPECT_EQ(Text(env.addrindex), other);
  Z4OPEN_PARM again = Block();
  EXPECT_EQ(Open(again), 0);
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(Close(), 0);
}

TEST_F(OpenLibraryTest, FailedOpensReturnTheCodeOfWhatFailed) {
  const std::string missing = work_.Join("missing") + "/";
  static const std::string overLong(301, 'x');
  struct Case {
    const char* name;
    void (*change)(Z4OPEN_PARM&, const std::string&);
    int code;
    // What z4geterror's message says of a block refused before any file
    // was read; null for the failures of a file.
    const char* refusal = nullptr;
  };
  const Case cases[] = {
      {"EWS without a path",
       [](Z4OPEN_PARM& p, const std::string&) {
         p.ewsflag = 'Y';
         p.config.ewspath = "";
       },
       8, "names no EWS folder"},
      {"EWS without a path pointer",
       [](Z4OPEN_PARM& p, const std::string&) {
         p.ewsflag = 'Y';
         p.config.ewspath = nullptr;
       },
       8, "names no EWS folder"},
      {"an all-zero block", [](Z4OPEN_PARM& p, const std::string&) { std::memset(&p, 0, sizeof p); }, 1,
       "names no directory folder"},
      {"an over-long folder", [](Z4OPEN_PARM& p, const std::string&) { p.config.address1 = overLong.c_str(); }, 1,
       "longer than 300 characters"},
      {"no directory", [](Z4OPEN_PARM& p, const std::string& m) { p.config.address1 = m.c_str(); }, 1},
      // Profile 9 (option 38) reports every module failure but SuiteLink
      // and EWS as the directory's.
      {"no DPV set, profile 9", [](Z4OPEN_PARM& p, const std::string& m) { p.config.dpvpath = m.c_str(); }, 1},
      {"no SuiteLink set, profile 9", [](Z4OPEN_PARM& p, const std::string& m) { p.config.stelnkpath = m.c_str(); },
       13},
      // Under profile 11 the module that failed gives its own code.
      {"no DPV set, profile 11",
       [](Z4OPEN_PARM& p, const std::string& m) {
         p.rsvd2[Z4OPEN_RSVD2_TWPROFILE] = 'P';
         p.config.dpvpath = m.c_str();
       },
       4},
      {"no LACSLink set, profile 11",
       [](Z4OPEN_PARM& p, const std::string& m) {
         p.rsvd2[Z4OPEN_RSVD2_TWPROFILE] = 'P';
         p.llkflag = 'D';
         p.config.llkpath = m.c_str();
       },
       7},
      {"no SuiteLink set, profile 11",
       [](Z4OPEN_PARM& p, const std::string& m) {
         p.rsvd2[Z4OPEN_RSVD2_TWPROFILE] = 'P';
         p.config.stelnkpath = m.c_str();
       },
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The options an open switches on stay for the process: each case
    // loads the library afresh.
    Reload();
    Z4OPEN_PARM parm = Block();
    c.change(parm, missing);
    EXPECT_EQ(Open(parm), c.code) << ErrorText();
    EXPECT_EQ(parm.status, 0);
    if (c.refusal != nullptr) {
      const Z4_ERROR error = LastError();
      EXPECT_EQ(error.iErrorCode, 4);
      EXPECT_EQ(error.iFileCode, c.code == 8 ? 11 : 1);
      EXPECT_NE(std::string(error.strErrorMessage).find(c.refusal), std::string::npos) << error.strErrorMessage;
    }
    // What the failed open built goes with the close.
    EXPECT_EQ(Close(), 0);
  }
  // No block at all is refused the same way.
  EXPECT_EQ(library_->Function<int(Z4OPEN_PARM*)>("z4opencfg")(nullptr), 1);
  EXPECT_NE(std::string(LastError().strErrorMessage).find("no open block"), std::string::npos);
  // The failed opens left nothing in the way of a good one.
  Z4OPEN_PARM good = Block();
  EXPECT_EQ(Open(good), 0);
  EXPECT_EQ(Close(), 0);
}

// A host that opens again and again, failing between closes, does not make
// the process keep more memory for it: what an open leaves for the end of
// the process is left once per load, not once per open.
TEST_F(OpenLibraryTest, RepeatedOpensDoNotMakeTheProcessKeepMore) {
  constexpr int kOpens = 3000;
  // Far below what a few bytes kept per open would add up to.
  constexpr std::size_t kAllowedGrowth = 16 * 1024;
  Z4OPEN_PARM parm = Block();
  parm.ewsflag = 'Y';
  parm.config.ewspath = "";
  ASSERT_EQ(Open(parm), 8);
  ASSERT_EQ(Close(), 0);
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < kOpens; ++i) {
    ASSERT_EQ(Open(parm), 8);
    ASSERT_EQ(Close(), 0);
  }
  const std::size_t after = mallinfo2().uordblks;
  EXPECT_LT(after > before ? after - before : 0, kAllowedGrowth);
}

// SuiteLink and LACSLink, once switched on, stay on for the process; an open
// whose block names no folder for them reads them from its own directory,
// not from the folders of the directory opened before, which the host may
// since have removed.
TEST_F(OpenLibraryTest, AnOpenNamingNoAddOnFoldersReadsThemFromItsOwnDirectory) {
  auto earlier = std::make_unique<testkit::TempDir>(work_.path());
  const testkit::TarnwickSample removed =
      testkit::WriteTarnwickSample(*earlier, "data", testkit::SampleDescriptionFor(40, 3000, 60));
  // As in a fresh process: the add-ons switched on by an open of this
  // directory, then an open that names none.
  ASSERT_EQ(AskSample(sample_, true).openCode, 0) << ErrorText();
  const SampleAnswers fresh = AskSample(sample_, false);
  ASSERT_EQ(fresh.openCode, 0) << ErrorText();

  Reload();
  ASSERT_EQ(AskSample(removed, true).openCode, 0) << ErrorText();
  earlier.reset();
  ExpectSameAnswers(fresh, AskSample(sample_, false));
}

// The close that runs when the library is unloaded forgets the add-on
// folders too. With the first open naming no add-ons and a later one naming
// LACSLink's folder, that folder's text must still be there at the unload
// (under a heap checker, the unload wrote into it after it was gone), and
// the next load answers as the first.
TEST_F(OpenLibraryTest, AnUnloadAfterAnAddOnOpenThatFollowedAPlainOneLeavesTheHeapWhole) {
  const SampleAnswers first = AskSample(sample_, false);
  ASSERT_EQ(first.openCode, 0) << ErrorText();
  ASSERT_EQ(AskSample(sample_, true).openCode, 0) << ErrorText();
  Reload();
  ExpectSameAnswers(first, AskSample(sample_, false));
}

// Each byte of the block that asks for a DPV table makes the open need that
// table's file: with the file gone the open fails while the byte says 'Y'
// and succeeds once the byte says 'N'. A byte whose option is not the one
// the table is opened under fails one of the two.
TEST_F(OpenLibraryTest, EachDpvTableByteMakesTheOpenNeedItsOwnFile) {
  const struct {
    int byte;
    const char* file;
  } tables[] = {
      {Z4OPEN_RSVD2_TWDPVHSC, "dph.hsc"}, {Z4OPEN_RSVD2_TWDPVHSV, "dph.hsv"}, {Z4OPEN_RSVD2_TWDPVHSX, "dph.hsx"},
      {Z4OPEN_RSVD2_TWDPVHSX, "dph.hsr"}, {Z4OPEN_RSVD2_TWDPVHSP, "dph.hsp"}, {Z4OPEN_RSVD2_TWDPVHSU, "dph.hsu"},
      {Z4OPEN_RSVD2_TWDPVHSN, "dph.hsn"}, {Z4OPEN_RSVD2_TWDPVHST, "dph.hst"}, {Z4OPEN_RSVD2_TWDPVHSY, "dph.hsy"},
      {Z4OPEN_RSVD2_TWDPVHSY, "dph.hsz"}, {Z4OPEN_RSVD2_TWDPVHSD, "dph.hsd"}, {Z4OPEN_RSVD2_TWRDIFLAG, "rts.hs9"},
      {Z4OPEN_RSVD2_TWRDIFLAG, "rts.hs11"},
  };
  for (const auto& table : tables) {
    SCOPED_TRACE(table.file);
    const std::filesystem::path file = std::filesystem::path(sample_.folders.dpv) / table.file;
    const std::filesystem::path away = file.string() + ".away";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::rename(file, away);
    // An open switches options on and never off: the 'N' open comes first
    // in a fresh load.
    Reload();
    for (const char asked : {'N', 'Y'}) {
      SCOPED_TRACE(asked);
      Z4OPEN_PARM parm = Block();
      // Profile 11 switches on no table of its own and reports DPV's code.
      parm.rsvd2[Z4OPEN_RSVD2_TWPROFILE] = 'P';
      parm.rsvd2[table.byte] = asked;
      EXPECT_EQ(Open(parm), asked == 'Y' ? 4 : 0) << ErrorText();
      EXPECT_EQ(Close(), 0);
    }
    std::filesystem::rename(away, file);
  }
}

}  // namespace
