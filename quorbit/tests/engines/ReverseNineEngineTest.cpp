// The cross-reference inquiry of libQuorbit.so over the real libMoravex.so
// beside it, on the NCOALink set of a generated z4 sample model: the pages
// of every ZIP+4 hold exactly the records filed under it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "testing/environment.h"
#include "testing/ncoalink_sample.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

using InquiryFn = int(ZIP4_PARM*);

// Reads at most size bytes, so a field filled to its last byte with no zero byte still ends in the
// right place. Blanks go from both ends, so padding can't make equal records differ.
std::string Trimmed(const char* field, std::size_t size) {
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// Both the model's records and the bridge's entries are rendered here, so the two sides compare as
// plain text. The add-on is a number: leading zeros don't count.
std::string RecordText(const std::string& street, const std::string& low, const std::string& high, int addon,
                       const std::string& route, char type) {
  return street + "|" + low + "|" + high + "|" + std::to_string(addon) + "|" + route + "|" + type;
}

// The add-on text passes through atoi, so "0012" becomes 12, the form the model's side has.
std::string EntryText(const ADDR_REC& e) {
  return RecordText(Trimmed(e.str_name, sizeof e.str_name), Trimmed(e.prim_low, sizeof e.prim_low),
                    Trimmed(e.prim_high, sizeof e.prim_high), std::atoi(e.addon_low),
                    Trimmed(e.carr_rt, sizeof e.carr_rt), e.rec_type);
}

// The counts are small, yet must still give more than 50 distinct ZIP+4 keys, or the test stops
// before it opens the bridge.
testkit::SampleDescription SmallSample() {
  testkit::SampleDescription d;
  d.seed = 11;
  d.cities = 2;
  d.zipsPerCity = 2;
  d.streetsPerZip = 4;
  d.poBoxRuns = 1;
  d.inquiriesPerKind = 1;
  return d;
}

TEST(ReverseNineEngine, PagesHoldExactlyTheRecordsFiledUnderEachZip4) {
  testkit::SampleModel model = testkit::GenerateSample(SmallSample());
  testkit::TempDir dir;
  testkit::WriteNcoaDataSet(dir.path(), testkit::NcoaSampleSet(model));
  // A multiset, because two records under one ZIP+4 can render to the same text; a set would hide
  // a lost or repeated one.
  std::map<std::uint32_t, std::multiset<std::string>> filed;
  for (const testkit::NcoaDetailRecord& r : testkit::NcoaSampleRecords(model)) {
    filed[r.key].insert(RecordText(Trimmed(r.streetName.c_str(), r.streetName.size()), r.primaryLow, r.primaryHigh,
                                   r.addonLow, r.carrierRoute, r.recordType));
  }
  ASSERT_GT(filed.size(), 50u);

  testkit::LoadedLibrary bridge(OSTREL_LIB_QUORBIT);
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  // The opening block gets only a pointer to these characters, so the string must outlive the
  // z4opencfg call.
  const std::string folder = dir.path();
  // The engine takes a list of one folder or of all ten positions: every
  // folder of the block names the data folder.
  const char* text = folder.c_str();
  // The block is packed: its pointers are written byte-wise.
  for (std::size_t offset :
       {offsetof(Z4OPEN_PARM, config.address1), offsetof(Z4OPEN_PARM, config.elot),
        offsetof(Z4OPEN_PARM, config.llkpath), offsetof(Z4OPEN_PARM, config.dpvpath),
        offsetof(Z4OPEN_PARM, config.ewspath), offsetof(Z4OPEN_PARM, config.stelnkpath),
        offsetof(Z4OPEN_PARM, config.abrstpath), offsetof(Z4OPEN_PARM, config.rsvd[0]),
        offsetof(Z4OPEN_PARM, config.rsvd[Z4OPEN_RSVD_NCOAPATH])}) {
    // Copies the pointer itself, not the path's characters.
    std::memcpy(reinterpret_cast<unsigned char*>(&open) + offset, &text, sizeof text);
  }
  open.rsvd2[Z4OPEN_RSVD2_NCOAFLAG] = '1';
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  const int opened = bridge.Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open);
  Z4_ERROR error{};
  // Read before the assertion so that a failed opening can print the engine's own message.
  bridge.Function<int(Z4_ERROR*)>("z4geterror")(&error);
  ASSERT_EQ(opened, 0) << error.iErrorCode << " " << error.strErrorMessage << " " << error.strDiagnostics;
  auto lookup = bridge.Function<InquiryFn>("z4xrfinq");
  auto scroll = bridge.Function<InquiryFn>("z4scroll");

  auto parm = std::make_unique<ZIP4_PARM>();
  for (const auto& [key, records] : filed) {
    SCOPED_TRACE(key);
    std::memset(parm.get(), 0, sizeof *parm);
    // Nine digits without a hyphen; the padding keeps a leading zero, so key 12345678 is asked as
    // "012345678".
    std::snprintf(parm->iadl1, sizeof parm->iadl1, "%09u", key);
    std::multiset<std::string> found;
    int pages = 0;
    // The lookup fills the block and each scroll continues from it, so it is not cleared between
    // pages; a zero respn ends the loop.
    for (int result = lookup(parm.get()); parm->respn != 0; result = scroll(parm.get())) {
      ASSERT_EQ(result, 0);
      // respn is the total for the ZIP+4 on each page, not the number of entries on that page.
      ASSERT_EQ(static_cast<std::size_t>(parm->respn), records.size());
      for (const ADDR_REC& entry : parm->stack) {
        if (entry.detail_code == 'D') found.insert(EntryText(entry));
      }
      // Ends a scroll that never runs out: the 100th page fails.
      ASSERT_LT(++pages, 100);
    }
    EXPECT_EQ(found, records);
  }
  // A ZIP+4 with no record filed gives an empty page.
  std::memset(parm.get(), 0, sizeof *parm);
  std::snprintf(parm->iadl1, sizeof parm->iadl1, "%s", "99999-9999");
  EXPECT_EQ(lookup(parm.get()), 0);
  EXPECT_EQ(parm->respn, 0);
  EXPECT_EQ(parm->stack[0].detail_code, '\0');
}

}  // namespace
