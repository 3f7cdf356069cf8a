// Eight threads converting codes over one written LACSLink set at once:
// each gets the same new addresses, the shared file images and the file
// registry are only read.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "addons/lacslink/address_change.h"
#include "database/data_files/data_file_registry.h"
#include "lookup_fixtures.h"
#include "ncla_files.h"
#include "testing/lacslink_reverse9_writer.h"

namespace {

// Eight threads times forty conversions make 320 results, each checked against the text it should
// give.
constexpr int kConvertingThreads = 8;
constexpr int kConversionsPerThread = 40;

class AddressChangeThreadsTest : public tarnwicktest::LacsLinkFilesTest {};

testkit::LacsLinkRange ThreadStreet(const std::string& zip4, const std::string& low, const std::string& high) {
  testkit::LacsLinkRange r;
  r.zip4 = zip4;
  r.streetName = "OAK";
  r.suffix = "AVE";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.lastLine = "L00001";
  return r;
}

TEST_F(AddressChangeThreadsTest, EightThreadsConvertTheSameSet) {
  const tarnwicktest::OptionScope reverseNine(Option::kLacsReverseNine, 1);
  testkit::LacsLinkAddressChangeSet set;
  // The first range covers 100 to 198 in one ZIP+4. The second ZIP+4 has two single-number ranges,
  // 12 and 112, which end in the same two digits.
  set.ranges = {ThreadStreet("123451234", "0000000100", "0000000198"), ThreadStreet("123451235", "12", "12"),
                ThreadStreet("123451235", "112", "112")};
  // Delivery point 12 fits both 12 and 112, so this confirmed entry is what makes 112 the expected
  // answer.
  set.confirmed = {{"123451235", "112", "", ""}};
  set.lastLineCities = {{"L00001", "PA", "PITTSBURGH", "PITTSBURGH"}};
  set.digest = testkit::AddonDigest::kSha256;
  testkit::WriteLacsLinkAddressChangeSet(set, folder.path());

  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kConvertingThreads; ++t) {
    threads.emplace_back([&wrong, t] {
      ncla::UseLacsLinkFileNames();
      const std::string blank(8, ' ');
      for (int i = 0; i < kConversionsPerThread; ++i) {
        // Threads with neighbouring numbers start on opposite codes, so both streets are asked for
        // side by side. Each thread converts either code 20 times.
        const bool street = (i + t) % 2 == 0;
        // The code is nine digits of ZIP+4 and two of delivery point: 12345123417 is point 17 of
        // 123451234, which gives 117 in the range 100 to 198.
        const ncla::AddressChange change(street ? "12345123417" : "12345123512", blank.c_str(), nullptr, 1);
        const auto r = change.GetResult();
        // A missing result becomes an empty text and counts as wrong instead of being
        // dereferenced.
        const std::string line = r ? std::string(r->deliveryLine.data(), 14) : std::string();
        const std::string want = street ? "117 OAK AVE   " : "112 OAK AVE   ";
        // Threads only count here. The one expectation runs on the main thread after the joins.
        if (change.Status() != ncla::kAddressChanged || line != want) ++wrong;
      }
    });
  }
  // The threads hold a reference to wrong, so they must all end before it is read and goes out of
  // scope.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
