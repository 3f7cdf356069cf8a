// z4xrfinq and z4scroll of the opened library over a written directory
// whose ZIP+4 codes are carried by 25 ranges in two counties, by four
// kinds of record, by one range and by none: the three code forms, the
// pages and their reservation, the alternate order, the answers without
// records, and each interface's pages keeping their own list's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "block_fields.h"
#include "cross_reference_directory.h"
#include "database/open/ams_database.h"
#include "database/open/directory_errors.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "directory_fixture.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_options.h"
#include "tarnwick/tarnwick.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {
namespace cross_reference_exports_test {

// A block whose every byte is '#' with the code in iadl1 and the affinity
// slot; zipc and addon are written only when given.
std::unique_ptr<ZIP4_PARM> Block(const char* line, std::int32_t slot = 0, const char* zip = nullptr,
                                 const char* addOn = nullptr) {
  auto block = std::make_unique<ZIP4_PARM>();
  std::memset(block.get(), '#', sizeof(ZIP4_PARM));
  Put(block->iadl1, line);
  if (zip != nullptr) Put(block->zipc, zip);
  if (addOn != nullptr) Put(block->addon, addOn);
  std::memcpy(block->rsvd4 + Z4_RSVD4_POOL_SLOT, &slot, sizeof slot);
  return block;
}

std::string Entry(const ADDR_REC& entry) { return Text(entry.str_name) + " " + Text(entry.prim_low); }

std::vector<std::string> Entries(const ZIP4_PARM& block) {
  std::vector<std::string> entries;
  for (const ADDR_REC& entry : block.stack) entries.push_back(Entry(entry));
  return entries;
}

// The 25 ranges of 19901-1234 in page order: MAIN's, then PINE's.
std::vector<std::string> TwentyFive() {
  std::vector<std::string> entries;
  const auto add = [&entries](const char* street, int count) {
    for (int k = 1; k <= count; ++k) {
      char low[16];
      std::snprintf(low, sizeof low, "%010d", k * 100);
      entries.push_back(std::string(street) + " " + low);
    }
  };
  add("MAIN", 13);
  add("PINE", 12);
  return entries;
}

std::vector<std::string> Slice(const std::vector<std::string>& all, std::size_t first, std::size_t last) {
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// The written directory opened through z4opencfg with the ZIP+4
// cross-reference on and the given number of lookup interfaces.
class OpenedCrossReferenceLibrary {
 public:
  explicit OpenedCrossReferenceLibrary(int interfaces) {
    const testkit::WrittenDirectory written =
        testkit::DirectoryWriter(CrossReferenceDirectory()).Write(scope_.Work().Join("dir"));
    directory_ = written.folder + "/";
    Z4OPEN_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    parm.config.address1 = directory_.c_str();
    parm.rsvd2[Z4OPEN_RSVD2_TWDIRTABLES] = 'M';
    parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS] = static_cast<char>('0' + interfaces);
    openCode_ = z4opencfg(&parm);
  }
  ~OpenedCrossReferenceLibrary() { z4close(); }
  OpenedCrossReferenceLibrary(const OpenedCrossReferenceLibrary&) = delete;
  OpenedCrossReferenceLibrary& operator=(const OpenedCrossReferenceLibrary&) = delete;

  int OpenCode() const { return openCode_; }
  // What the open logged, for a failed open's message.
  std::string ErrorLog() const {
    return scope_.ErrorLog() + " status " + std::to_string(DatabaseStatus.load()) + " " + directoryErrorState.fileName +
           " " + DatabaseErrorText;
  }

 private:
  DirectoryScope scope_;
  std::string directory_;
  int openCode_ = -1;
};

TEST(CrossReferenceExportsTest, TheThreeCodeFormsListTheSameTwentyFiveRanges) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  struct Case {
    const char* line;
    const char* zip;
    const char* addOn;
  };
  const Case cases[] = {{"19901-1234", nullptr, nullptr}, {"199011234", nullptr, nullptr}, {"", "19901", "1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto block = Block(c.line, 0, c.zip, c.addOn);
    ASSERT_EQ(z4xrfinq(block.get()), 0);
    EXPECT_EQ(Text(block->zipc), "19901");
    EXPECT_EQ(Text(block->addon), "1234");
    EXPECT_EQ(block->respn, 25);
    EXPECT_EQ(block->retcc, kReverseLookupSeveral);
    EXPECT_EQ(Entries(*block), Slice(TwentyFive(), 0, 10));
    EXPECT_EQ(Text(block->dadl1), "MAIN");
    EXPECT_EQ(Text(block->dstaa), "DE");
    EXPECT_EQ(Text(block->dlast), Text(block->dctya) + " DE 19901-1234");
    // MAIN 100-498 lie in another county than the rest.
    EXPECT_TRUE(Untouched(block->county)) << Text(block->county);
    EXPECT_EQ(Text(block->stack[0].county_no), "017");
    EXPECT_EQ(Text(block->stack[9].county_no), "042");
    // Delaware has one district at large.
    for (const ADDR_REC& entry : block->stack) EXPECT_EQ(Text(entry.congress_dist), "AL");
  }
}

TEST(CrossReferenceExportsTest, TwoScrollsGiveTheSecondAndLastPagesOfTheList) {
  const OpenedCrossReferenceLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  const std::vector<std::string> all = TwentyFive();
  std::vector<std::string> last = Slice(all, 20, 25);
  for (const std::string& kept : Slice(all, 15, 20)) last.push_back(kept);
  struct Page {
    int (*call)(ZIP4_PARM*);
    std::vector<std::string> entries;
    std::int16_t respn;
    bool reserved;
  };
  const Page pages[] = {{z4xrfinq, Slice(all, 0, 10), 25, true},
                        {z4scroll, Slice(all, 10, 20), 15, true},
                        {z4scroll, last, 5, false},
                        {z4scroll, last, 0, false}};
  auto block = Block("19901-1234", 2);
  for (std::size_t p = 0; p < std::size(pages); ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(pages[p].call(block.get()), 0);
    EXPECT_EQ(Entries(*block), pages[p].entries);
    EXPECT_EQ(block->respn, pages[p].respn);
    EXPECT_EQ(block->retcc, kReverseLookupSeveral);
    EXPECT_EQ(Text(block->dlast).substr(Text(block->dlast).size() - 13), "DE 19901-1234");
    EXPECT_EQ(PooledLookupInterface(2)->reserved != 0, pages[p].reserved);
  }
}

TEST(CrossReferenceExportsTest, HiddenKindsAreLeftOutAndTheAlternateOrderPutsKindThreeFirst) {
  const OpenedCrossReferenceLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  struct Case {
    char order;
    std::vector<std::string> entries;
  };
  const Case cases[] = {{'N', {"MAIN 0000002000", "ELM 0000002000"}}, {'Y', {"ELM 0000002000", "MAIN 0000002000"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    auto block = Block("19901-1240", 1);
    block->rsvd4[Z4_RSVD4_ALT_ORDER] = c.order;
    ASSERT_EQ(z4xrfinq(block.get()), 0);
    // The list holds the four kinds; the two hidden ones lower respn.
    std::string kinds;
    for (const Zip4DetailRecord& r : PooledLookupInterface(1)->DetailRecordList().GetResultList())
      kinds += r.DetailCode == 'D' ? 'D' : static_cast<char>('0' + r.DetailCode);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, "345D");
    EXPECT_EQ(block->respn, 2);
    std::vector<std::string> entries = Entries(*block);
    EXPECT_EQ(Slice(entries, 0, 2), c.entries);
    EXPECT_TRUE(Untouched(block->stack[2].str_name));
    EXPECT_EQ(block->stack[c.order == 'Y' ? 0 : 1].detail_code, 'A');
  }
}

TEST(CrossReferenceExportsTest, CodesWithoutRecordsAndRefusedCodes) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  struct Case {
    const char* line;
    int code;
    const char* zip;  // null: zipc untouched
  };
  const Case cases[] = {
      {"19901-1299", 4, "19901"}, {"19901-1111", 21, "19901"}, {"00000-1234", 1, nullptr}, {"19901123", 1, nullptr},
      {"1520a1234", 1, nullptr},  {"1520-11234", 1, nullptr},  {"19901-1250", 0, "19901"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto block = Block(c.line);
    EXPECT_EQ(z4xrfinq(block.get()), c.code);
    if (c.zip == nullptr) {
      EXPECT_TRUE(Untouched(block->zipc));
    } else {
      EXPECT_EQ(Text(block->zipc), c.zip);
    }
    if (c.code != 0) {
      EXPECT_TRUE(Untouched(block->stack[0].str_name));
      // Nothing is left to page.
      auto next = Block("");
      EXPECT_EQ(z4scroll(next.get()), 0);
      EXPECT_EQ(next->respn, 0);
      EXPECT_TRUE(Untouched(next->stack[0].str_name));
    }
  }
  // One range: its own code, the common county.
  auto block = Block("199011250");
  ASSERT_EQ(z4xrfinq(block.get()), 0);
  EXPECT_EQ(block->retcc, kReverseLookupOne);
  EXPECT_EQ(block->respn, 1);
  EXPECT_EQ(Text(block->county), "042");
  EXPECT_EQ(Text(block->dadl1), "PINE");
}

TEST(CrossReferenceExportsTest, WithoutTheCrossReferenceOptionNoRangeCarriesTheCode) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  lookupOptions.Set(kReverseLookupOption, 0);
  auto block = Block("19901-1234");
  EXPECT_EQ(z4xrfinq(block.get()), 4);
  EXPECT_TRUE(Untouched(block->stack[0].str_name));
  lookupOptions.Set(kReverseLookupOption, 1);
  EXPECT_EQ(z4xrfinq(block.get()), 0);
}

TEST(CrossReferenceExportsTest, AnAddressInquiryReplacesTheListThePagesComeFrom) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  auto block = Block("19901-1234");
  ASSERT_EQ(z4xrfinq(block.get()), 0);
  ZIP4_PARM inquiry;
  std::memset(&inquiry, 0, sizeof inquiry);
  Put(inquiry.iadl1, "100 MAIN");
  Put(inquiry.ictyi, "DOVER");
  Put(inquiry.istai, "DE");
  Put(inquiry.izipc, "19901");
  z4adrinq(&inquiry);
  auto next = Block("");
  ASSERT_EQ(z4scroll(next.get()), 0);
  EXPECT_EQ(next->respn, 0);
  EXPECT_TRUE(Untouched(next->stack[0].str_name));
}

TEST(CrossReferenceExportsTest, EachInterfacesPagesKeepTheirOwnListsCode) {
  const OpenedCrossReferenceLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  auto several = Block("19901-1234", 1);
  auto one = Block("19901-1250", 2);
  ASSERT_EQ(z4xrfinq(several.get()), 0);
  ASSERT_EQ(z4xrfinq(one.get()), 0);
  ASSERT_EQ(z4scroll(several.get()), 0);
  EXPECT_EQ(several->retcc, kReverseLookupSeveral);
  EXPECT_EQ(Entries(*several), Slice(TwentyFive(), 10, 20));
  ASSERT_EQ(z4xrfinq(several.get()), 0);
  ASSERT_EQ(z4scroll(one.get()), 0);
  EXPECT_EQ(one->retcc, kReverseLookupOne);
  EXPECT_EQ(one->respn, 0);
}

TEST(CrossReferenceExportsTest, ClosedLibraryAnswersTwo) {
  {
    const OpenedCrossReferenceLibrary library(1);
    ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  }
  auto block = Block("19901-1234");
  EXPECT_EQ(z4xrfinq(block.get()), 2);
  EXPECT_EQ(z4scroll(block.get()), 2);
  EXPECT_EQ(z4xrfinq(nullptr), 1);
  EXPECT_EQ(z4scroll(nullptr), 1);
  EXPECT_TRUE(Untouched(block->zipc));
}

}  // namespace cross_reference_exports_test
}  // namespace tarnwicktest
