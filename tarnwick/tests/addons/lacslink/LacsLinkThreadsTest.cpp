// LACSLink conversions on eight threads at once: the header is read once
// while every thread builds its first lookup, and the lookups share the
// preloaded images, or the files the preloaded set holds open when it reads
// from disk.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "database/data_files/file_mapper_tables.h"
#include "lacslink_sample_set.h"
#include "lacslink_set.h"
#include "lookup/lookup_options.h"

namespace {

constexpr int kLacsThreads = 8;
constexpr int kLacsThreadAddresses = 40;

// The option and the lookup state outlast a test. The option is therefore saved before it is set,
// put back at the end, and the state is reset after each change so that the next lookup starts
// anew.
class LacsLinkThreadsTest : public tarnwicktest::LacsLinkSetTest {
 protected:
  LacsLinkThreadsTest() : savedOption_(lookupOptions.Get(Option::kLacsReverseNine)) {
    lookupOptions.Set(Option::kLacsReverseNine, 1);
    lacs::Lookup::ResetState();
  }
  ~LacsLinkThreadsTest() override {
    lookupOptions.Set(Option::kLacsReverseNine, savedOption_);
    lacs::Lookup::ResetState();
  }

 private:
  std::uint8_t savedOption_;
};

TEST_F(LacsLinkThreadsTest, EightThreadsReadTheHeaderOnceAndConvertTheSameWay) {
  tarnwicktest::LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(kLacsThreadAddresses);
  sample.lookup.date = "20231201";
  tarnwicktest::WriteLacsLinkSample(sample, folder.path());
  for (const std::int32_t mode : {lacs::PreloadData::kInMemory, lacs::PreloadData::kFromDisk}) {
    SCOPED_TRACE(mode);
    ncla::ClearFileImages();
    // Without this reset the second mode would find the header already read, and the threads would
    // no longer compete for the first read.
    lacs::Lookup::ResetState();
    lacs::PreloadData preloaded(mode);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(preloaded.CheckTables());
    ::testing::internal::GetCapturedStdout();
    preloaded.PreloadHints();
    // Each thread counts itself here and waits until all eight have done so, which makes their
    // first lookups start together.
    std::atomic<int> ready{0};
    // Threads only count mismatches; the single check follows after the join.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kLacsThreads; ++t) {
      threads.emplace_back([&] {
        ncla::UseLacsLinkFileNames();
        ++ready;
        while (ready.load() < kLacsThreads) std::this_thread::yield();
        for (int i = 0; i < kLacsThreadAddresses; ++i) {
          // Even indexes take an address that converts and odd ones an address that must not, both
          // from the same index i, so each list needs an entry at the positions used.
          const bool converting = i % 2 == 0;
          const auto& a = converting ? sample.converting[static_cast<std::size_t>(i)]
                                     : sample.absent[static_cast<std::size_t>(i)];
          lacs::Lookup lookup(false, true);
          if (lacs::Lookup::DataDate() != "20231201") ++wrong;
          if (lookup.Convert(a.line, "", "", "", a.zip, nullptr) != converting) ++wrong;
          // Only as many characters as the expected line has are compared, so what fills the rest
          // of the field does not matter.
          const std::string line(lookup.GetOutput().deliveryLine.data(), a.newLine.size());
          if (converting && line != a.newLine) ++wrong;
          if (lookup.GetOutput().returnCode != (converting ? "A " : "00")) ++wrong;
        }
      });
    }
    // The threads use sample, ready and wrong by reference, so they must end before the count is
    // read and before preloaded goes out of scope.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
  }
}

}  // namespace
