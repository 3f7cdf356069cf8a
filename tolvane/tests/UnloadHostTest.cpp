// A host that loads and unloads the library again and again: what the
// library made for the process (its logger) goes with it, so nothing is left
// on the heap after an unload.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <thread>

#include "SingleHostSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(UnloadHostTest, LoadingAndUnloadingTheLibraryLeavesNothingBehind) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the leak check needs the address sanitizer";
#else
  singlehost::SingleHostData data(false);
  const auto& address = singlehost::FirstPlainStreetAddress(data.corpus);
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    singlehost::SingleHost host;
    // The task runs on a thread of its own, as a server's worker would: the
    // library's per-thread data ends with the thread, so the unload below
    // really unloads.
    std::string zip;
    std::thread worker([&] {
      std::unique_ptr<ITolvaneSingle> single = host.Create(data.folder, data.logs);
      if (single == nullptr || single->PrepareTask() != 0) return;
      single->SetAddressLine1(address.line1.c_str());
      single->SetLastLine(address.lastLine.c_str());
      single->CheckAddress();
      zip = singlehost::Read(single.get(), &ITolvaneSingle::GetZipCode);
    });
    worker.join();
    EXPECT_EQ(zip, address.zip + "-" + address.addOn);
  }
  // No cycle's library is still loaded: a leak check counts what became
  // unreachable with it.
  ASSERT_EQ(::dlopen(OSTREL_LIB_TOLVANE, RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
