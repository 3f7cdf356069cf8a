// First calls for the version texts on many threads at once: one reader,
// one text of each kind, handed to every thread.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lookup/module_version.h"
#include "testing/elf_sections.h"
#include "testing/tempdir.h"

namespace {

constexpr int kVersionThreads = 8;
constexpr int kVersionRounds = 20;

struct Seen {
  const char* version = nullptr;
  const char* name = nullptr;
  std::string copied;
};

// Every thread waits for the others, then asks the fresh cache.
std::vector<Seen> AskAtOnce(VersionTextCache& cache) {
  std::vector<Seen> seen(kVersionThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kVersionThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kVersionThreads) std::this_thread::yield();
      Seen& mine = seen[static_cast<std::size_t>(t)];
      // Half ask the name first, half the version.
      if (t % 2 == 0) mine.name = cache.ProductName();
      mine.version = cache.VersionText();
      if (t % 2 != 0) mine.name = cache.ProductName();
      char out[Z4_VERSION_SIZE] = {};
      if (cache.CopyVersion(out, sizeof out)) mine.copied = out;
    });
  }
  for (std::thread& thread : threads) thread.join();
  return seen;
}

TEST(VersionTextsThreadsTest, FirstCallsOnManyThreadsShareOneTextOfEachKind) {
  testkit::TempDir dir;
  const std::string path = dir.WriteFile(
      "module.so", testkit::ElfWithSections({{".ostrel_version",
                                              std::string("FileVersion 1.2.3.4\nProductVersion 1.2.3.4\n"
                                                          "FileFlags 0\nTranslation 0409 04B0\n"
                                                          "040904B0 ProductVersion=V3.34.06.O.01.000 ALPHA\n"
                                                          "040904B0 ProductName=tarnwick\n") +
                                                  '\0'}}));
  VersionTextCache cache(path);
  for (int round = 0; round < kVersionRounds; ++round) {
    cache.Forget();
    const std::vector<Seen> seen = AskAtOnce(cache);
    for (const Seen& s : seen) {
      ASSERT_NE(s.version, nullptr);
      ASSERT_NE(s.name, nullptr);
      // The same kept texts, not copies each thread built for itself.
      EXPECT_EQ(s.version, seen.front().version) << round;
      EXPECT_EQ(s.name, seen.front().name) << round;
      EXPECT_STREQ(s.version, "3.34.06.O");
      EXPECT_STREQ(s.name, "tarnwick");
      EXPECT_EQ(s.copied, "3.34.06.O");
    }
  }
}

// The library's exports while the close forgets the texts.
TEST(VersionTextsThreadsTest, TheExportsAnswerWhileTheTextsAreForgotten) {
  std::atomic<bool> stop{false};
  std::thread forgetting([&] {
    while (!stop.load()) ForgetVersionTexts();
  });
  std::vector<std::thread> askers;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    askers.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        char out[Z4_VERSION_SIZE] = {};
        if (z4ver(out) != 0 || std::strcmp(out, "3.34.06.O") != 0) wrong.fetch_add(1);
      }
    });
  }
  for (std::thread& asker : askers) asker.join();
  stop.store(true);
  forgetting.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
