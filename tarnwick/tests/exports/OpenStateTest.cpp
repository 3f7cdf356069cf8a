// What the open reads from its block before it builds anything - the count
// of lookup interfaces, the kept environment, the paths it refuses - and
// the inquiry gate that the close shuts.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "exports/open_state.h"

namespace {

Z4OPEN_PARM EmptyBlock() {
  Z4OPEN_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  return parm;
}

// The text of a kept field, up to its first NUL.
std::string KeptText(const KeptEnvironment& kept, std::size_t at) { return std::string(kept.data() + at); }

TEST(OpenStateTest, TheThreadByteGivesTheLookupInterfaceCount) {
  struct Case {
    unsigned char byte;
    std::int32_t count;
  };
  const Case cases[] = {{'0', 1}, {0, 1}, {128, 1}, {255, 1},  {'1', 1},  {'7', 7}, {'9', 9},
                        {12, 12}, {1, 1}, {47, 47}, {' ', 32}, {'A', 17}, {127, 79}};
  for (const Case& c : cases) {
    Z4OPEN_PARM parm = EmptyBlock();
    parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS] = static_cast<char>(c.byte);
    EXPECT_EQ(LookupInterfaceCountOf(parm), c.count) << static_cast<int>(c.byte);
  }
}

TEST(OpenStateTest, TheKeptEnvironmentHoldsThePathsAndFlagsOfTheBlock) {
  Z4OPEN_PARM parm = EmptyBlock();
  parm.config.address1 = "/data/dir/";
  parm.config.addrindex = "/data/index/";
  parm.config.citystate = "/data/cs/";
  parm.config.crossref = "/data/xref/";
  parm.config.system = "/data/sys/";
  parm.config.llkpath = "/data/llk/";
  parm.config.ewspath = "/data/ews/";
  parm.config.stelnkpath = "/data/slk/";
  parm.config.dpvpath = "/data/dpv/";
  parm.config.cdrom = "/not/kept/";
  parm.config.elot = "/not/kept/";
  parm.llkflag = 'D';
  parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
  parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
  parm.rsvd2[Z4OPEN_RSVD2_TWPRELOAD] = 'B';
  CopyOpenParmToEnvironment(parm);
  const KeptEnvironment kept = KeptEnvironmentCopy();
  EXPECT_EQ(KeptText(kept, 301), "/data/dir/");
  EXPECT_EQ(KeptText(kept, 602), "/data/index/");
  EXPECT_EQ(KeptText(kept, 1204), "/data/cs/");
  EXPECT_EQ(KeptText(kept, 1505), "/data/xref/");
  EXPECT_EQ(KeptText(kept, 1806), "/data/sys/");
  EXPECT_EQ(KeptText(kept, 2709), "/data/llk/");
  EXPECT_EQ(KeptText(kept, 3010), "/data/ews/");
  EXPECT_EQ(KeptText(kept, 3612), "/data/slk/");
  EXPECT_EQ(KeptText(kept, 6428), "/data/dpv/");
  for (const std::size_t zero : {0, 903, 2107, 2408, 3311, 3913, 5423}) {
    EXPECT_EQ(kept[zero], '\0') << zero;
  }
  EXPECT_EQ(kept[5422], 'Y');
  EXPECT_EQ(kept[6729], '2');
  EXPECT_EQ(kept[6730], 'M');
  EXPECT_EQ(kept[6731], 'D');
  EXPECT_EQ(kept[6732], 'B');
  // Nothing else is written: the reserved area and the rest of the tail.
  for (std::size_t at = 4214; at < 5422; ++at) ASSERT_EQ(kept[at], '\0') << at;
  for (std::size_t at = 6733; at < kKeptEnvironmentSize; ++at) ASSERT_EQ(kept[at], '\0') << at;
}

TEST(OpenStateTest, KeptFlagsAreNOnlyForNOrABlank) {
  struct Case {
    char flag;
    char kept;
  };
  const Case cases[] = {{'N', 'N'}, {' ', 'N'}, {'Y', 'Y'}, {'y', 'Y'}, {'n', 'Y'}, {'\0', 'Y'}, {'D', 'Y'}};
  for (const Case& c : cases) {
    Z4OPEN_PARM parm = EmptyBlock();
    parm.ewsflag = c.flag;
    parm.elotflag = c.flag;
    parm.llkflag = c.flag;
    parm.dpvflag = c.flag;
    parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK] = c.flag;
    CopyOpenParmToEnvironment(parm);
    const KeptEnvironment kept = KeptEnvironmentCopy();
    for (const std::size_t at : {5422, 5424, 5425, 5426, 5427}) {
      EXPECT_EQ(kept[at], c.kept) << static_cast<int>(c.flag) << " at " << at;
    }
  }
}

TEST(OpenStateTest, APathLongerThanItsFieldIsRefusedWithItsModulesCode) {
  const std::string longPath(301, 'a');
  const std::string fitting(300, 'b');
  // The block is packed: its pointers are set by name.
  struct Case {
    void (*set)(CONFIG_PARM&, const char*);
    int code;
  };
  const Case cases[] = {
      {[](CONFIG_PARM& c, const char* p) { c.address1 = p; }, 1},
      {[](CONFIG_PARM& c, const char* p) { c.addrindex = p; }, 1},
      {[](CONFIG_PARM& c, const char* p) { c.citystate = p; }, 1},
      {[](CONFIG_PARM& c, const char* p) { c.crossref = p; }, 1},
      {[](CONFIG_PARM& c, const char* p) { c.system = p; }, 1},
      {[](CONFIG_PARM& c, const char* p) { c.dpvpath = p; }, 4},
      {[](CONFIG_PARM& c, const char* p) { c.llkpath = p; }, 7},
      {[](CONFIG_PARM& c, const char* p) { c.ewspath = p; }, 8},
      {[](CONFIG_PARM& c, const char* p) { c.stelnkpath = p; }, 13},
  };
  Z4OPEN_PARM kept = EmptyBlock();
  kept.config.address1 = fitting.c_str();
  CopyOpenParmToEnvironment(kept);
  for (const Case& c : cases) {
    Z4OPEN_PARM parm = EmptyBlock();
    parm.config.address1 = "/data/";
    c.set(parm.config, longPath.c_str());
    EXPECT_EQ(z4opencfg(&parm), c.code) << c.code;
    EXPECT_EQ(parm.status, 0);
  }
  // The refused blocks left the kept environment as it was; a path of 300
  // characters fits whole.
  EXPECT_EQ(KeptText(KeptEnvironmentCopy(), 301), fitting);
}

TEST(OpenStateTest, AMissingOrEmptyDirectoryPathIsRefused) {
  Z4OPEN_PARM parm = EmptyBlock();
  EXPECT_EQ(z4opencfg(&parm), 1);
  parm.config.address1 = "";
  EXPECT_EQ(z4opencfg(&parm), 1);
  EXPECT_EQ(parm.status, 0);
  EXPECT_EQ(z4opencfg(nullptr), 1);
}

TEST(OpenStateTest, TheGateCountsInquiriesUntilTheCloseShutsIt) {
  SetLibraryClosed(false);
  // Before an open the gate lets an inquiry in; it finds no interface.
  ASSERT_TRUE(BeginInquiry());
  EXPECT_EQ(ActiveInquiryCount(), 1);
  {
    const InquiryGate second;
    EXPECT_TRUE(second.Entered());
    EXPECT_EQ(ActiveInquiryCount(), 2);
  }
  EndInquiry();
  EXPECT_EQ(ActiveInquiryCount(), 0);
  // A close with nothing open releases nothing and succeeds; inquiries are
  // refused afterwards, and again after a second close.
  EXPECT_EQ(z4close(), 0);
  EXPECT_TRUE(LibraryClosed());
  EXPECT_FALSE(BeginInquiry());
  EXPECT_FALSE(InquiryGate().Entered());
  EXPECT_EQ(ActiveInquiryCount(), 0);
  EXPECT_EQ(z4close(), 0);
  EXPECT_FALSE(BeginInquiry());
  SetLibraryClosed(false);
  EXPECT_TRUE(InquiryGate().Entered());
  EXPECT_EQ(ActiveInquiryCount(), 0);
}

TEST(OpenStateTest, SequenceNumbersGrowByOne) {
  const std::uint32_t first = NextInquirySequence();
  EXPECT_EQ(CurrentInquirySequence(), first);
  EXPECT_EQ(NextInquirySequence(), first + 1);
  EXPECT_EQ(NextInquirySequence(), first + 2);
}

}  // namespace
