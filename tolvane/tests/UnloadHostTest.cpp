// A host that loads and unloads the library again and again: what the
// library made for the process (its logger) goes with it, so nothing is left
// on the heap after an unload, and a library loaded again builds its tables
// afresh, the same as before. The cases need the library unloaded, which it
// is not once a case used it on the program's own thread: each runs in a
// process of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SingleHostSupport.h"
#include "testing/reference_tables.h"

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

// The first lines a task gives, asked for short forms and capitals, each
// with its ZIP+4.
std::vector<std::string> ShortFormLines(singlehost::SingleHost& host, const singlehost::SingleHostData& data,
                                        const std::vector<std::string>& lines) {
  std::vector<std::string> answers;
  // On a thread of its own, so that the unload afterwards really unloads.
  std::thread worker([&] {
    std::unique_ptr<ITolvaneSingle> single = host.Create(data.folder, data.logs);
    if (single == nullptr || single->PrepareTask() != 0 || single->SetAbbreviateAddressLine(true) != 0) return;
    single->SetCasing(0);
    for (const std::string& line : lines) {
      single->SetAddressLine1(line.c_str());
      single->SetLastLine("SPRINGFIELD IL 62704");
      single->CheckAddress();
      answers.push_back(singlehost::Read(single.get(), &ITolvaneSingle::GetAddressLine1) + " " +
                        singlehost::Read(single.get(), &ITolvaneSingle::GetZipCode));
    }
  });
  worker.join();
  return answers;
}

TEST(UnloadHostTest, ALibraryLoadedAgainHasTheSameReferenceTables) {
  singlehost::SingleHostData data(false);
  testkit::reftables::ReferenceSets sets;
  // The suffix as the sample word table spells it.
  sets.extraAbbreviations = {{62704, "", "OAK", "RD", "", "", "OAK MILL", "ROAD", "", "", "", ""},
                             {62704, "", "HIGHWAY 66", "", "", "", "COUNTY HIGHWAY 66", "", "", "1000", "1098", "E"}};
  const std::string tables = data.dir.MakeDir("tables");
  testkit::reftables::WriteReferenceTables(tables, sets);
  testkit::ScopedEnv env("OSTREL_REFERENCE_DIR", tables);
  const std::vector<std::string> lines = {"10 OAK MILL RD", "1000 COUNTY HIGHWAY 66", "10 12TH ST"};
  const std::vector<std::string> expected = {"10 OAK RD 62704-1501", "1000 HIGHWAY 66 62704-1601",
                                             "10 12TH ST 62704-1701"};
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    {
      singlehost::SingleHost host;
      EXPECT_EQ(ShortFormLines(host, data, lines), expected);
    }
    // Unloaded: the next cycle loads the library, and its tables, anew.
    ASSERT_EQ(::dlopen(OSTREL_LIB_TOLVANE, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
}

}  // namespace
