// z4adrget, z4adrgetByZip, z4adrnxt and the two street lists over the
// written sample opened through z4opencfg: what they answer before an open
// and after the close, the ZIP keys refused before an interface is taken,
// and a browse kept on its interface by the caller's affinity slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/open/library_directory.h"
#include "exports/open_state.h"
#include "library_log.h"
#include "lookup/address_lookup_interface.h"
#include "never_opened_scope.h"
#include "opened_inquiry_library.h"
#include "testing/standard_streams.h"
#include "tarnwick/tarnwick.h"

namespace tarnwicktest {
namespace {

ADDR_REC BrowseRecordWithSlot(std::int32_t slot) {
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.municipality, &slot, sizeof slot);
  return record;
}

std::int32_t BrowseSlotOf(const ADDR_REC& record) {
  std::int32_t slot = 0;
  std::memcpy(&slot, record.municipality, sizeof slot);
  return slot;
}

// The five calls on fresh blocks; their answers in order.
std::vector<int> BrowseAnswersOfEveryCall() {
  ADDR_REC record = BrowseRecordWithSlot(0);
  CITY_BLOCK city;
  std::memset(&city, 0, sizeof city);
  std::memcpy(city.rec.zip_code, "15201", 5);
  char key[8] = "xxxxxx";
  return {z4adrget(&record, key), z4adrgetByZip(&record, "15201"), z4adrnxt(&record),
          z4streetNamesByCityZip(&record, &city), z4streetRangesByStreetName(&record)};
}

// The lines go to the library's log; the host's standard streams stay empty.
TEST(BrowseExportsTest, BeforeAnyOpenTheCallsAnswer2AndSayTheDirectoryIsNotLoaded) {
  const LoggingFolderScope log;
  const NeverOpenedScope never;
  ASSERT_EQ(CurrentDirectoryInterface(), nullptr);
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(BrowseAnswersOfEveryCall(), (std::vector<int>{2, 2, 2, 2, 2}));
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  // The range listing says nothing.
  EXPECT_EQ(log.Messages(),
            "z4adrget()-Directory not loaded\nz4adrgetByZip()-Directory not loaded\n"
            "z4adrnxt()-Directory not loaded\nz4streetNamesByCityZip()-Directory not loaded\n");
  ADDR_REC record = BrowseRecordWithSlot(0);
  char key[8] = "xxxxxx";
  CITY_BLOCK city{};
  EXPECT_EQ(z4adrget(nullptr, key), 1);
  EXPECT_EQ(z4adrget(&record, nullptr), 1);
  EXPECT_EQ(z4adrgetByZip(nullptr, "15201"), 1);
  EXPECT_EQ(z4adrnxt(nullptr), 1);
  EXPECT_EQ(z4streetNamesByCityZip(nullptr, &city), 1);
  EXPECT_EQ(z4streetNamesByCityZip(&record, nullptr), 1);
  EXPECT_EQ(z4streetRangesByStreetName(nullptr), 1);
}

TEST(BrowseExportsTest, AClosedLibraryAnswers2Silently) {
  {
    OpenedInquiryLibrary library({.interfaces = 2, .poBoxZones = {}});
    ASSERT_EQ(library.OpenCode(), 0);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(BrowseAnswersOfEveryCall(), (std::vector<int>{2, 2, 2, 2, 2}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A ZIP key that is not one is refused with 1 before an interface is
// taken: the caller's slot -1 is not given a position and no interface
// holds a browse. A valid key gets its interface, whose walk is over the
// key's ZIP Code (the empty key is ZIP Code 0).
TEST(BrowseExportsTest, ZipKeysAreRefusedBeforeAnInterfaceIsTaken) {
  OpenedInquiryLibrary library({.interfaces = 2, .poBoxZones = {}});
  ASSERT_EQ(library.OpenCode(), 0);
  struct Case {
    const char* zip;
    std::int32_t browsed;  // -1: refused
  };
  const Case cases[] = {{nullptr, -1}, {"00000", -1}, {"123456", -1}, {"12a45", -1}, {"123", 123}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip == nullptr ? "null" : c.zip);
    for (const std::int32_t position : {1, 2}) PooledLookupInterface(position)->browseZips.Clear();
    ADDR_REC record = BrowseRecordWithSlot(-1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(z4adrgetByZip(&record, c.zip), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::int32_t slot = BrowseSlotOf(record);
    if (c.browsed < 0) {
      EXPECT_EQ(slot, -1);
      for (const std::int32_t position : {1, 2}) EXPECT_TRUE(PooledLookupInterface(position)->browseZips.Empty());
      continue;
    }
    ASSERT_TRUE(slot == 1 || slot == 2) << slot;
    vqm::AddressLookupInterface& taken = *PooledLookupInterface(slot);
    ASSERT_FALSE(taken.browseZips.Empty());
    EXPECT_EQ(taken.browseZips.Begin()->Zip(), c.browsed);
    EXPECT_EQ(taken.reserved, 0);
  }
}

// With slot -1 the browse records the interface the pool gave it and
// reserves it after each record, so that a caller without affinity
// starting its own browse meanwhile lands elsewhere; the end of the walk
// ends the reservation.
TEST(BrowseExportsTest, AnAffinitySlotKeepsTheBrowseOnItsReservedInterface) {
  OpenedInquiryLibrary library({.interfaces = 3, .poBoxZones = {}});
  ASSERT_EQ(library.OpenCode(), 0);
  const std::string zip = library.Sample().inquiries.front().zip;
  const auto walk = [&zip](bool interrupted) {
    ADDR_REC record = BrowseRecordWithSlot(-1);
    if (z4adrgetByZip(&record, zip.c_str()) != 0) return 0;
    const std::int32_t position = BrowseSlotOf(record);
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 3);
    vqm::AddressLookupInterface* held = PooledLookupInterface(position);
    if (held == nullptr) return 0;
    EXPECT_EQ(held->reserved, 1);
    if (interrupted) {
      ADDR_REC other = BrowseRecordWithSlot(0);
      EXPECT_EQ(z4adrgetByZip(&other, zip.c_str()), 0);
      EXPECT_EQ(BrowseSlotOf(other), 0);
    }
    int records = 1;
    while (z4adrnxt(&record) == 0) {
      ++records;
      EXPECT_EQ(held->reserved, 1);
      EXPECT_EQ(BrowseSlotOf(record), position);
    }
    EXPECT_EQ(held->reserved, 0);
    EXPECT_EQ(z4adrnxt(&record), 1);
    return records;
  };
  const int records = walk(false);
  EXPECT_GT(records, 1);
  EXPECT_EQ(walk(true), records);
}

}  // namespace
}  // namespace tarnwicktest
