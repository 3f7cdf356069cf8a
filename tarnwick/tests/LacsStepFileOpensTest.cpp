// The LACSLink step over the tables of a LACSLink start in memory: its
// lookups, converted or not, open no file of the LACSLink folder; every
// open of the folder's files is counted by the kernel's file watch.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "engine/fixed_text.h"
#include "engine/lacslink_start.h"
#include "engine/lookup_data.h"
#include "engine/lookup_options.h"
#include "engine/module_starts.h"
#include "engine/zip5.h"
#include "lacs_processing_sample.h"
#include "lacslink_set.h"
#include "lookup_fixtures.h"

namespace tarnwicktest {
namespace {

// Counts the opens of files in one folder from its making on.
class FolderOpenCounter {
 public:
  explicit FolderOpenCounter(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~FolderOpenCounter() {
    if (fd_ >= 0) close(fd_);
  }
  FolderOpenCounter(const FolderOpenCounter&) = delete;
  FolderOpenCounter& operator=(const FolderOpenCounter&) = delete;

  bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
  // The names of the files opened since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> opens;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t n = read(fd_, buffer.data(), buffer.size());
      if (n <= 0) return opens;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if ((event->mask & IN_OPEN) != 0 && event->len > 0) opens.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int fd_;
  int watch_ = -1;
};

class LacsStepFileOpensTest : public LacsLinkSetTest {
 protected:
  LacsStepFileOpensTest() {
    lookupOptions.Set(40, 1);
    lookupOptions.Set(41, 0);
    lookupOptions.Set(68, 1);
    lacs::Lookup::ResetState();
  }
  ~LacsStepFileOpensTest() override {
    LacsLinkUseCount = 1;
    ReleaseLacsLinkUse();
    lacs::Lookup::ResetState();
  }

  void RuralRouteMatch(const std::string& box) {
    vqm::LookupData fresh;
    data_.result = fresh.result;
    r.recordTypeCode = 20;
    r.assignedCodes.zip = 15201;
    r.assignedCodes.zip4 = 0;
    r.assignedCodes.deliveryPoint = -1;
    SetFixedText(r.streetName, "RR 1");
    SetFixedText(r.numberText, box);
    engine_.Bfbuf().lineClass = 3;
    engine_.Bfbuf().match.zip = 15201;
  }

  SavedOptions saved_;
  LoadedWordTables tables_;
  ZIP5 engine_;
  vqm::LookupData data_;
  LookupResult& r = data_.result;
};

TEST_F(LacsStepFileOpensTest, AfterAStartInMemoryTheStepOpensNoFile) {
  r.suffixCode = GetSuffixCode("ST");
  WriteLacsLinkSample(ProcessingSample(r.CodeText()), folder.path());
  ::testing::internal::CaptureStdout();
  const bool started = StartLacsLink(folder.path());
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(started);
  ASSERT_TRUE(LacsLinkTablesHeld());
  FolderOpenCounter opens(folder.path());
  ASSERT_TRUE(opens.Watching());
  struct Row {
    const char* box;
    const char* line;
    const char* returnCode;
  };
  const Row rows[] = {{"1", "100 OAK ST", "A "},
                      {"3", "PO BOX 12", "A "},
                      {"9", "RR 1 BOX 9", "14"},
                      {"10", "RR 1 BOX 10", "00"},
                      {"1", "100 OAK ST", "A "}};
  bool first = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    RuralRouteMatch(row.box);
    SetFixedText(r.deliveryLine, std::string("RR 1 BOX ") + row.box);
    engine_.LacsProcessing(&data_);
    EXPECT_EQ(r.lacsAttempted, 1);
    EXPECT_EQ(FixedText(r.deliveryLine), row.line);
    EXPECT_EQ(FixedText(r.lacsStatusText), row.returnCode);
    const std::vector<std::string> opened = opens.Take();
    if (first) {
      // The address change reads the reverse-nine file, which the start
      // does not load, into memory once for the process.
      EXPECT_EQ(opened, std::vector<std::string>{"llk_rv9.esd"});
    } else {
      EXPECT_TRUE(opened.empty()) << opened.front();
    }
    first = false;
  }
  // The watch sees an open of the folder's files.
  std::ifstream header(folder.path() + "/llkhdr01.dat");
  ASSERT_TRUE(header.is_open());
  EXPECT_EQ(opens.Take(), std::vector<std::string>{"llkhdr01.dat"});
}

}  // namespace
}  // namespace tarnwicktest
