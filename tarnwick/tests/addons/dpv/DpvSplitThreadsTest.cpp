// Eight threads confirming addresses of several segments at once in split
// mode, each through its own acquisition over the one segment buffer: every
// answer equals the answer of a run on one thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "dpv_table_set.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "testing/threads.h"

namespace {

// Yields 48 addresses, twelve per ZIP Code in blocks of twelve, with primary numbers 10 to 120.
// The index of an address decides below whether it is deliverable.
std::vector<testkit::DpvAddressFields> SplitAddresses() {
  std::vector<testkit::DpvAddressFields> addresses;
  for (const char* zip : {"07102", "10001", "15201", "00501"}) {
    for (int primary = 1; primary <= 12; ++primary) {
      addresses.push_back({std::string(zip) + "0001", std::to_string(primary * 10), "", ""});
    }
  }
  return addresses;
}

// Walks the whole list from a rotated start and appends two letters per address, the confirmation
// and the HSC result. Start 1 begins at index 7 and start 7 at 49 % 48 = 1, so the eight starts
// differ and threads are in different segments at the same moment. The answer depends on the
// order, so it compares only with a run from the same start.
std::string Confirmations(dpv::Acquisition& acquisition, const std::vector<testkit::DpvAddressFields>& addresses,
                          int start) {
  std::string letters;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const testkit::DpvAddressFields& address = addresses[(i + static_cast<std::size_t>(start) * 7) % addresses.size()];
    DpvDetailRecord record;
    std::memcpy(record.zip4Text.data(), address.zip4.data(), 9);
    std::memcpy(record.primaryNumber.data(), address.primary.data(), address.primary.size());
    record.SetRequested(DpvDetailRecord::kHscRequest, true);
    acquisition.QueryDeliveryPoint(record, 1, false);
    letters += record.Confirmation();
    letters += record.bytes[DpvDetailRecord::kHscResult];
  }
  return letters;
}

TEST(DpvSplitThreadsTest, EightThreadsConfirmAcrossSegments) {
  const tarnwicktest::DpvStateGuard guard;
  testkit::TempDir dir;
  const testkit::ScopedWorkingDirectory cwd(dir.path());
  testkit::AddonDpvSet set;
  const std::vector<testkit::DpvAddressFields> addresses = SplitAddresses();
  // Every other address is deliverable, every third in "dph.hsc".
  for (std::size_t i = 0; i < addresses.size(); i += 2) {
    testkit::DpvPoint point;
    point.address = addresses[i];
    // Among the even indexes this holds for 0, 6, 12 and so on, so address 0 answers "YY" and
    // address 1, which is not written, "N ".
    if (i % 3 == 0) point.attributes = {"hsc"};
    set.points.push_back(point);
  }
  // A translation file without entries would fail the open.
  set.translations = {{999990001, 1}};
  set.whole = false;
  // The four numbers match the first two digits of the ZIP Codes used: 00501, 07102, 10001 and
  // 15201.
  set.segments = {0, 7, 10, 15};
  testkit::WriteAddonDpvSet(set, dir.Join("dpv"));
  tarnwicktest::SetDpvTableOptions(true, false);
  dpv::SetDpvFolder(dir.Join("dpv/"));

  // Stays in scope to the end of the test, so one acquisition is alive while the threads open and
  // drop theirs.
  dpv::Acquisition kept;
  ASSERT_TRUE(tarnwicktest::ReadRegisteredBlocks());
  ASSERT_TRUE(kept.Loaded());
  std::vector<std::string> expected;
  for (int start = 0; start < 8; ++start) expected.push_back(Confirmations(kept, addresses, start));
  EXPECT_NE(expected[0].find("YY"), std::string::npos);
  EXPECT_NE(expected[0].find("N "), std::string::npos);
  const std::vector<std::string> answers = testkit::OnThreads(8, [&](int index) {
    std::string all;
    for (int round = 0; round < 3; ++round) {
      dpv::Acquisition step;
      // A failed load comes back as text, so the comparison on the main thread reports it.
      if (!step.Loaded()) return std::string("not loaded");
      all += Confirmations(step, addresses, index);
    }
    return all;
  });
  for (int index = 0; index < 8; ++index) {
    // Three rounds from one start give the single-thread answer three times over.
    EXPECT_EQ(answers[static_cast<std::size_t>(index)], expected[static_cast<std::size_t>(index)] +
                                                            expected[static_cast<std::size_t>(index)] +
                                                            expected[static_cast<std::size_t>(index)]);
  }
}

}  // namespace
