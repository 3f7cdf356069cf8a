// The LACSLink step over the tables of a LACSLink start, held in memory or
// read from disk: its lookups, converted or not, open no file of the
// LACSLink folder; every open of the folder's files is counted by the
// kernel's file watch. The files the start holds open close with its last
// user.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "lacs_processing_sample.h"
#include "database/open/directory_errors.h"
#include "lacslink_set.h"
#include "lookup/lacslink_start.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/addons/result_addons_stage.h"
#include "support/fixed_text.h"
#include "testing/tempdir.h"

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

// A start's mode: options 40 (in memory) and 41 (from disk).
struct StartMode {
  const char* name;
  std::uint8_t inMemory;
  std::uint8_t fromDisk;
  // Files of the folder the start keeps open while it is held.
  int heldOpenLcd;
};

constexpr StartMode kStartModes[] = {{"in memory", 1, 0, 0}, {"from disk", 0, 1, 1}};

class LacsStepFileOpensTest : public LacsLinkSetTest {
 protected:
  LacsStepFileOpensTest() {
    lookupOptions.Set(Option::kLacsReverseNine, 1);
    lacs::Lookup::ResetState();
  }
  ~LacsStepFileOpensTest() override {
    LacsLinkUseCount = 1;
    ReleaseLacsLinkUse();
    lacs::Lookup::ResetState();
  }

  void Start(const StartMode& mode) {
    lookupOptions.Set(Option::kLacsLinkInMemory, mode.inMemory);
    lookupOptions.Set(Option::kLacsLinkFromDisk, mode.fromDisk);
    lacs::Lookup::ResetState();
    ::testing::internal::CaptureStdout();
    const bool started = StartLacsLink(folder.path());
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << directoryErrorState.diagnostic;
    ASSERT_TRUE(LacsLinkTablesHeld());
  }

  void Release() {
    LacsLinkUseCount = 1;
    ReleaseLacsLinkUse();
    ncla::ClearForcedMemoryImages();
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
    engine_.Bfbuf().best[0] = 3;
    engine_.Bfbuf().match.zip = 15201;
  }

  SavedOptions saved_;
  LoadedWordTables tables_;
  ZIP5 engine_;
  vqm::LookupData data_;
  LookupResult& r = data_.result;
};

TEST_F(LacsStepFileOpensTest, AfterAStartTheStepOpensNoFile) {
  r.suffixCode = GetSuffixCode("ST");
  WriteLacsLinkSample(ProcessingSample(r.CodeText()), folder.path());
  const std::string lcdPath = folder.path() + "/llk_lcd";
  struct Row {
    const char* box;
    const char* line;
    const char* returnCode;
  };
  const Row rows[] = {{"1", "100 OAK ST", "A "},
                      {"3", "PO BOX 12", "A "},
                      {"9", "RR 1 BOX 9", "14"},
                      {"10", "RR 1 BOX 10", "00"}};
  constexpr int kRounds = 10;
  for (const StartMode& mode : kStartModes) {
    SCOPED_TRACE(mode.name);
    Start(mode);
    EXPECT_EQ(testkit::OpenDescriptorsOf(lcdPath), mode.heldOpenLcd);
    FolderOpenCounter opens(folder.path());
    ASSERT_TRUE(opens.Watching());
    int lookups = 0;
    for (int round = 0; round < kRounds; ++round) {
      for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        RuralRouteMatch(row.box);
        SetFixedText(r.deliveryLine, std::string("RR 1 BOX ") + row.box);
        engine_.Addons().LacsProcessing(&data_);
        ++lookups;
        EXPECT_EQ(r.lacsAttempted, 1);
        EXPECT_EQ(FixedText(r.deliveryLine), row.line);
        EXPECT_EQ(FixedText(r.lacsStatusText), row.returnCode);
      }
    }
    EXPECT_EQ(lookups, kRounds * 4);
    const std::vector<std::string> opened = opens.Take();
    EXPECT_TRUE(opened.empty()) << opened.size() << " opens, first " << opened.front();
    // The watch sees an open of the folder's files.
    {
      std::ifstream header(folder.path() + "/llkhdr01.dat");
      ASSERT_TRUE(header.is_open());
    }
    EXPECT_EQ(opens.Take(), std::vector<std::string>{"llkhdr01.dat"});
    // The held files close with the start's last user.
    Release();
    EXPECT_EQ(testkit::OpenDescriptorsOf(lcdPath), 0);
  }
}

}  // namespace
}  // namespace tarnwicktest
