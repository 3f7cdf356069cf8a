// The configuration and the logger used from several threads at once, as
// the engine's tasks use them: every thread reads what one thread alone
// reads, writes of different keys all land, and log lines stay whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigJSON.h"
#include "generalcode/Logger.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/threads.h"

namespace {

using namespace Configuration;
using platform::CString;

constexpr int kThreads = 6;
constexpr int kRounds = 20;
// Every level test of these rounds reads the logging configuration again.
constexpr int kLogRounds = 8;

// One thread's work on the configuration: it writes keys of its own section
// and reads them back with the shared section; the answers as one text.
std::string ConfigRounds(int thread, const std::string& file) {
  std::string answers;
  const CString own(("T" + std::to_string(thread)).c_str());
  for (int round = 0; round < kRounds; ++round) {
    const std::string value = std::to_string(thread * 1000 + round);
    WriteConfigString(own, "Last", value.c_str(), file.c_str());
    CString text;
    ReadConfigString(own, "Last", "", text, file.c_str());
    answers += text.str() + ",";
    answers += std::to_string(ReadConfigInt("Shared", "Count", -1, file.c_str())) + ",";
    SectionMap shared;
    ReadConfigSection("Shared", shared, file.c_str(), true);
    for (const auto& [key, entry] : shared) answers += key.str() + "=" + entry.str() + ";";
  }
  return answers;
}

class ConfigThreads : public ::testing::Test {
 protected:
  // What each thread must answer: its rounds run alone, before any other.
  std::vector<std::string> Alone(const std::string& file) {
    std::vector<std::string> alone;
    for (int t = 0; t < kThreads; ++t) alone.push_back(ConfigRounds(t, file));
    return alone;
  }
  void ExpectEveryThreadsLastValue(const std::string& file) {
    for (int t = 0; t < kThreads; ++t) {
      CString text;
      ReadConfigString(("T" + std::to_string(t)).c_str(), "Last", "", text, file.c_str());
      EXPECT_EQ(text.str(), std::to_string(t * 1000 + kRounds - 1)) << "thread " << t;
    }
  }

  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
};

TEST_F(ConfigThreads, SettingsFileServesEveryThreadAsOne) {
  const std::string file = system.root().WriteFile("settings.ini", "[Shared]\r\nCount=42\r\nName=Main\r\n");
  const std::vector<std::string> alone = Alone(file);
  ASSERT_NE(alone[0].find("0,42,count=42;name=main;"), std::string::npos) << alone[0];
  const std::vector<std::string> answers = testkit::OnThreads(kThreads, [&](int t) { return ConfigRounds(t, file); });
  EXPECT_EQ(answers, alone);
  ExpectEveryThreadsLastValue(file);
}

TEST_F(ConfigThreads, JsonConfigurationLoadedOnceAndServesEveryThreadAsOne) {
  const std::string text = R"({"Shared":{"Count":"42","Name":"Main"}})";
  const std::vector<ConfigJSON*> loaded = testkit::OnThreads(kThreads, [&](int) {
    LoadJsonConfiguration(text);
    return GetJsonConfiguration();
  });
  ASSERT_NE(loaded[0], nullptr);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), loaded[0]), kThreads);
  // Every call now goes to the one configuration, whatever file it names.
  const std::vector<std::string> alone = Alone("unused.ini");
  ASSERT_NE(alone[1].find("1000,42,count=42;name=main;"), std::string::npos) << alone[1];
  const std::vector<std::string> answers =
      testkit::OnThreads(kThreads, [&](int t) { return ConfigRounds(t, "unused.ini"); });
  EXPECT_EQ(answers, alone);
  ExpectEveryThreadsLastValue("unused.ini");
}

// Threads that log under different domains while the configuration is read
// again on every call: each thread's level answers are those of one thread
// alone, and every line reaches the file once and whole.
class LoggerThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    system.root().WriteFile("logging.ini", "[Logging]\nLogDirectory=" + logs.path() +
                                               "\nLoggingEnabled=1\nLogLevel=WARN\nReloadCfg=0\n"
                                               "[LoggingDomains]\nquiet=FATAL\nloud=TRACE\n");
  }
  static std::string Domain(int thread) {
    static const char* const kDomains[] = {"quiet", "loud", "loud.inner", "other"};
    return kDomains[thread % 4];
  }
  // The levels the thread's domain passes, then its lines when written.
  static std::string LogRounds(int thread, bool write) {
    std::string answers;
    for (int round = 0; round < kLogRounds; ++round) {
      for (int level = Logging::LogFatal; level <= Logging::LogDebug; ++level) {
        answers += Logging::GetLogger().IsEnabled(Domain(thread), level) ? '1' : '0';
      }
      if (write) OSTREL_LOG(Domain(thread), Logging::LogFatal, "thread " << thread << " round " << round);
    }
    return answers;
  }

  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::TempDir logs;
  testkit::ScopedEnv source{"OSTRELLOGINI", system.root().Join("logging.ini")};
};

TEST_F(LoggerThreads, LevelsAgreeAndEveryLineIsWrittenWhole) {
  std::vector<std::string> alone;
  for (int t = 0; t < kThreads; ++t) alone.push_back(LogRounds(t, false));
  ASSERT_EQ(alone[0].substr(0, 5), "10000");
  ASSERT_EQ(alone[1].substr(0, 5), "11110");
  ASSERT_EQ(alone[3].substr(0, 5), "11000");
  const std::vector<std::string> answers = testkit::OnThreads(kThreads, [](int t) { return LogRounds(t, true); });
  EXPECT_EQ(answers, alone);

  std::string text;
  for (const auto& name : testkit::ListDir(logs.path())) text += testkit::ReadFile(logs.Join(name));
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(lines, kThreads * kLogRounds);
  for (int t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kLogRounds; ++round) {
      const std::string line = "thread " + std::to_string(t) + " round " + std::to_string(round) + "\r\n";
      EXPECT_NE(text.find(line), std::string::npos) << line;
    }
  }
}

}  // namespace
