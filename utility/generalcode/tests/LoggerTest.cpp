/*
 * Exercises the logger from the outside: a test writes an ini file, logs through OSTREL_LOG or the
 * logger object, then reads back the log files or the ini text. The fixture points OSTRELLOGINI at
 * that ini file and sets the clock by hand, so stamps, file names, reloads and rotations come out
 * exact. The logger is shared and holds on to what it loaded, so a changed configuration takes
 * effect only after the reload interval, at once with ReloadCfg=0, or through an explicit load or
 * restart. The logger also writes the time of the last rotation back into the ini file, which is
 * how the tests see a rotation.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "errorhandling/ComErrorRecord.h"
#include "generalcode/Logger.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/process.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"

namespace {

using Logging::LogDebug;
using Logging::LogFatal;
using Logging::LogInfo;
using Logging::LogTrace;
using Logging::LogWarn;

// Ten in the morning leaves room on both sides of the day: an hour earlier is still January 2,
// eleven hours earlier is 23:00 on January 1.
constexpr std::int64_t kJan2 = 1704189600;  // 2024-01-02 10:00:00 UTC, a Tuesday
constexpr std::int64_t kDay = 86400;

const std::string kExe = platform::FileNameOfPath(platform::ExecutablePath());

class LoggerTest : public ::testing::Test {
 protected:
  // Stamps and file dates are formed from local time, so the zone is fixed first and the expected
  // texts hold on a machine in another zone.
  void SetUp() override {
    platform::SetTimeZone("UTC");
    platform::SetManualClock(kJan2);
  }
  // The manual clock is set through free functions and would outlive the fixture, so it is cleared
  // for the tests that follow.
  void TearDown() override { platform::ClearManualClock(); }

  // Writes the logging configuration; the logger reads it through OSTRELLOGINI.
  void Configure(const std::string& logging, const std::string& domains = "") {
    // The file is written whole, so a LastLogRotation stored by the logger is lost unless the
    // caller passes it again. Several keys can go into one argument, separated by newlines; they
    // must come before the domains, which open a section of their own.
    std::string text = "[Logging]\nLogDirectory=" + logs.path() + "\n" + logging + "\n";
    if (!domains.empty()) text += "[LoggingDomains]\n" + domains + "\n";
    system.root().WriteFile("logging.ini", text);
  }

  // The date is given with dots, as in "2024.01.02".
  std::string LogFile(const std::string& date) const { return logs.Join(kExe + "." + date + ".Log.txt"); }

  // Joins the text of whatever lies in the log directory, for checks where the file name does not
  // matter. An empty directory gives an empty text.
  std::string AllLogText() const {
    std::string text;
    for (const auto& name : testkit::ListDir(logs.path())) text += testkit::ReadFile(logs.Join(name));
    return text;
  }

  std::string IniText() const { return testkit::ReadFile(ini); }

  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::TempDir logs;
  // Members are built in the order of declaration: this path needs system, and source needs this
  // path, so the three must keep their order.
  std::string ini = system.root().Join("logging.ini");
  testkit::ScopedEnv source{"OSTRELLOGINI", ini};
};

// Does not cut: a text that already has the width or more comes back unchanged.
std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Builds the expected start of a log line, up to the message. The position field is filled to 20
// characters: "LoggerTest.cpp:" plus two digits and ": " makes 19 and gets one blank, with three
// digits it makes 20 and gets none.
std::string Prefix(const char* stamp, const char* tag, int line) {
  // Two ids of eight hex digits with brackets, colon and two blanks take 21 characters, plus the
  // closing zero.
  char ids[32];
  std::snprintf(ids, sizeof ids, "[%08x:%08x]  ", platform::ProcessId(), platform::ThreadId());
  return std::string(stamp) + "  " + ids + tag + Pad("LoggerTest.cpp:" + std::to_string(line) + ": ", 20);
}

TEST_F(LoggerTest, LinesHaveTheExactLayout) {
  Configure("LogLevel=INFO\nLogRotationFrequency=0");
  // The logging call has to stay directly below this statement, because its source position is
  // part of the expected text. Anything put between the two breaks the comparison.
  const int line = __LINE__ + 1;
  OSTREL_LOG("usmatching", LogInfo, "matched " << 3 << " records");
  // The clock advances in milliseconds: 61000 turns 10:00:00 into 10:01:01.
  platform::AdvanceManualClock(61000);
  const int second = __LINE__ + 1;
  OSTREL_LOG("usmatching", LogWarn, "tab\there");
  // The whole file is compared, so a stray extra line would fail too. The tab in the message goes
  // out as it is, unlike control characters in the texts of the exception guards.
  EXPECT_EQ(testkit::ReadFile(LogFile("2024.01.02")),
            Prefix("2024-01-02 10:00:00", "INFO:  ", line) + "matched 3 records\r\n" +
                Prefix("2024-01-02 10:01:01", "WARN:  ", second) + "tab\there\r\n");
}

TEST_F(LoggerTest, DomainsAreWrittenWhenAsked) {
  Configure("LogLevel=INFO\nWriteDomainsInLog=1");
  // Longer than the 20 columns a short domain is filled up to: "usmatching" gets ten blanks, this
  // one is followed by a single blank.
  const std::string longDomain(25, 'd');
  const int line = __LINE__ + 1;
  OSTREL_LOG("usmatching", LogInfo, "short");
  OSTREL_LOG(longDomain, LogInfo, "long");
  const std::string text = testkit::ReadFile(LogFile("2024.01.02"));
  EXPECT_NE(text.find(Prefix("2024-01-02 10:00:00", "INFO:  ", line) + "usmatching          short\r\n"),
            std::string::npos)
      << text;
  // The two blanks in front belong to the position field: one ends ": ", the other is padding,
  // which is there as long as the position with its ": " has at most 19 characters.
  EXPECT_NE(text.find("  " + longDomain + " long\r\n"), std::string::npos) << text;
}

TEST_F(LoggerTest, LongSourcePositionsGetNoPadding) {
  Configure("LogLevel=INFO");
  std::ostringstream message;
  message << "m";
  // A position field of 21 characters.
  Logging::GetLogger().Write("d", message, LogInfo, "/src/SixteenChars.cpp", 1234);
  EXPECT_NE(AllLogText().find("INFO:  SixteenChars.cpp:1234: m\r\n"), std::string::npos) << AllLogText();
}

// Which of the five levels a domain writes.
std::set<int> LevelsWritten(const std::string& domain, testkit::TempDir& logs) {
  std::set<int> written;
  // Sends one message per level and takes growth of the log directory as proof that it was
  // written. Messages of earlier calls stay in the files, hence the comparison of sizes before and
  // after instead of a search for the text.
  for (int level : {LogFatal, LogWarn, LogInfo, LogTrace, LogDebug}) {
    std::string before;
    for (const auto& n : testkit::ListDir(logs.path())) before += testkit::ReadFile(logs.Join(n));
    OSTREL_LOG(domain, level, "level " << level);
    std::string after;
    for (const auto& n : testkit::ListDir(logs.path())) after += testkit::ReadFile(logs.Join(n));
    if (after.size() > before.size()) written.insert(level);
  }
  return written;
}

TEST_F(LoggerTest, RootLevelFromTheLevelWordAndTheSwitch) {
  // A known level word beats the switch, and its case does not matter: "info" with
  // LoggingEnabled=0 still writes three levels. Without a word, or with an unknown one such as
  // "loud", the switch decides: 1 gives FATAL and WARN, 0 gives nothing. DEBUG writes no more than
  // TRACE does, so LogDebug messages appear in neither case.
  const struct {
    const char* config;
    std::set<int> want;
  } cases[] = {
      {"LogLevel=info\nLoggingEnabled=0", {LogFatal, LogWarn, LogInfo}},
      {"LoggingEnabled=1", {LogFatal, LogWarn}},
      {"LoggingEnabled=0", {}},
      {"LogLevel=DEBUG", {LogFatal, LogWarn, LogInfo, LogTrace}},
      {"LogLevel=TRACE", {LogFatal, LogWarn, LogInfo, LogTrace}},
      {"LogLevel=FATAL", {LogFatal}},
      {"LogLevel=DISABLE\nLoggingEnabled=1", {}},
      {"LogLevel=loud\nLoggingEnabled=1", {LogFatal, LogWarn}},
  };
  for (const auto& c : cases) {
    // ReloadCfg=0 re-reads the configuration before every level test.
    Configure(std::string(c.config) + "\nReloadCfg=0");
    EXPECT_EQ(LevelsWritten("anything", logs), c.want) << c.config;
  }
}

TEST_F(LoggerTest, DomainLevelsInheritFromTheFirstWord) {
  // Entries match domains without regard to case, so "USMatching" serves "usmatching". A domain
  // without an entry takes the level of its first word, and if that has none either, the root
  // level, here WARN.
  Configure("LogLevel=WARN\nReloadCfg=0", "USMatching=TRACE\nA.B=TRACE\nX.=TRACE\nQuiet=DISABLE");
  const std::set<int> trace{LogFatal, LogWarn, LogInfo, LogTrace};
  const std::set<int> warn{LogFatal, LogWarn};
  EXPECT_EQ(LevelsWritten("usmatching", logs), trace);
  EXPECT_EQ(LevelsWritten("usmatching.detail", logs), trace);
  EXPECT_EQ(LevelsWritten("usimplementation.usbatchimplementation", logs), warn);
  EXPECT_EQ(LevelsWritten("a.b", logs), trace);
  // Three words take their parent from the first word alone.
  EXPECT_EQ(LevelsWritten("a.b.c", logs), warn);
  // "X." is stored as "x" and takes no level from the entry with the dot.
  EXPECT_EQ(LevelsWritten("x", logs), warn);
  // DISABLE is inherited like a level: the child stays silent although the root level would let
  // FATAL and WARN through.
  EXPECT_EQ(LevelsWritten("quiet", logs), std::set<int>{});
  EXPECT_EQ(LevelsWritten("quiet.child", logs), std::set<int>{});
}

TEST_F(LoggerTest, OverrideLevelReplacesEveryDomainUntilFatalClearsIt) {
  const std::set<int> trace{LogFatal, LogWarn, LogInfo, LogTrace};
  Configure("LoggingEnabled=0\nOverrideLogLevel=TRACE\nReloadCfg=0");
  EXPECT_EQ(LevelsWritten("d", logs), trace);
  // An override that is in force survives later loads that say DISABLE, give an empty or unknown
  // word, or leave the key out.
  for (const char* keep : {"OverrideLogLevel=DISABLE", "OverrideLogLevel=", "OverrideLogLevel=bogus", ""}) {
    Configure(std::string("LoggingEnabled=0\nReloadCfg=0\n") + keep);
    EXPECT_EQ(LevelsWritten("d", logs), trace) << keep;
  }
  // FATAL ends the override and is not applied as a level itself. The domain falls back to the
  // root level, and with LoggingEnabled=0 not even a fatal message is written.
  Configure("LoggingEnabled=0\nOverrideLogLevel=FATAL\nReloadCfg=0");
  EXPECT_EQ(LevelsWritten("d", logs), std::set<int>{});
}

TEST_F(LoggerTest, ConfigurationIsReReadOnlyAfterTheReloadInterval) {
  Configure("LogLevel=FATAL");
  EXPECT_EQ(LevelsWritten("d", logs), std::set<int>{LogFatal});
  Configure("LogLevel=INFO");
  // Just short of the default interval, so the old level still holds. One more second makes 60000
  // milliseconds, and the next message causes the reload.
  platform::AdvanceManualClock(59000);
  EXPECT_EQ(LevelsWritten("d", logs), std::set<int>{LogFatal});
  platform::AdvanceManualClock(1000);
  EXPECT_EQ(LevelsWritten("d", logs), (std::set<int>{LogFatal, LogWarn, LogInfo}));
}

TEST_F(LoggerTest, NothingIsWrittenWithoutAConfigurationSource) {
  // Hides the variable set by the fixture for the rest of this test. The ini file exists and asks
  // for TRACE, so silence shows that it was not read.
  testkit::ScopedEnv none("OSTRELLOGINI", std::nullopt);
  Configure("LogLevel=TRACE");
  EXPECT_FALSE(Logging::GetLogger().IsEnabled("d", LogFatal));
  OSTREL_LOG("d", LogFatal, "dropped");
  EXPECT_EQ(AllLogText(), "");
  // Naming the source loads it.
  Logging::SetLogConfigSource(ini);
  // The clock has not moved since the first check, so this level cannot come from a reload by
  // interval.
  EXPECT_TRUE(Logging::GetLogger().IsEnabled("d", LogTrace));
}

TEST_F(LoggerTest, HostsChoiceOfSourceWins) {
  Configure("LogLevel=INFO");
  // The variable already names a source here, so this call leaves it alone and the logger keeps
  // reading the fixture's file.
  Logging::SetLogConfigSource("Vokra.INI");
  EXPECT_EQ(platform::GetEnvironmentVariable("OSTRELLOGINI"), ini);
  EXPECT_TRUE(Logging::GetLogger().IsEnabled("d", LogInfo));
}

TEST_F(LoggerTest, ARestartForgetsWhatWasReadAndReadsTheSourceNamedThen) {
  Configure("LogLevel=INFO\nOverrideLogLevel=TRACE\nWriteDomainsInLog=1");
  OSTREL_LOG("d", LogInfo, "before");
  testkit::TempDir otherLogs;
  const std::string other =
      system.root().WriteFile("other.ini", "[Logging]\nLogDirectory=" + otherLogs.path() + "\nLogLevel=WARN\n");
  testkit::ScopedEnv second("OSTRELLOGINI", other);
  // The restart reads the source that the variable names at this moment, so the variable has to be
  // changed before the call.
  Logging::RestartLogger();
  // The override level is gone with the rest of what the first source said.
  EXPECT_FALSE(Logging::GetLogger().IsEnabled("d", LogInfo));
  const int line = __LINE__ + 1;
  OSTREL_LOG("d", LogWarn, "after");
  std::string written;
  for (const auto& name : testkit::ListDir(otherLogs.path())) written += testkit::ReadFile(otherLogs.Join(name));
  // The message follows the prefix directly, which shows that the domain column asked for by the
  // first source is gone as well.
  EXPECT_EQ(written, Prefix("2024-01-02 10:00:00", "WARN:  ", line) + "after\r\n");
  EXPECT_EQ(AllLogText().find("after"), std::string::npos) << AllLogText();
}

TEST_F(LoggerTest, DailyRotationStartsANewFileAndStoresTheWholeTime) {
  Configure("LogLevel=INFO\nReloadCfg=0");
  OSTREL_LOG("d", LogInfo, "first day");
  // No last rotation was stored, so the first load counts as one and writes the current time, in
  // full seconds, into the ini file.
  EXPECT_NE(IniText().find("LastLogRotation=1704189600"), std::string::npos) << IniText();
  // kDay is in seconds and the clock takes milliseconds, so this is exactly one day. ReloadCfg=0
  // makes the next message load the configuration again, and the load is where a due rotation is
  // noticed.
  platform::AdvanceManualClock(kDay * 1000);
  OSTREL_LOG("d", LogInfo, "second day");
  EXPECT_NE(testkit::ReadFile(LogFile("2024.01.02")).find("first day"), std::string::npos);
  EXPECT_NE(testkit::ReadFile(LogFile("2024.01.03")).find("second day"), std::string::npos);
  EXPECT_EQ(testkit::ReadFile(LogFile("2024.01.02")).find("second day"), std::string::npos);
}

TEST_F(LoggerTest, RotationByFrequency) {
  // Frequency 0 goes by the calendar day, so eleven hours are enough if midnight lies between.
  // Frequencies 1 and 2 can rotate before a full week or month has passed: Saturday to Tuesday is
  // three days, December 23 to January 2 is ten.
  const struct {
    int frequency;
    std::int64_t last;  // the stored last rotation
    std::int64_t now;
    bool rotates;
  } cases[] = {
      {0, kJan2 - 3600, kJan2, false},             // same day
      {0, kJan2 - 11 * 3600, kJan2, true},         // yesterday, less than a day ago
      {1, kJan2 - 1 * kDay, kJan2, false},         // Monday to Tuesday
      {1, kJan2 - 3 * kDay, kJan2, true},          // Saturday to Tuesday
      {1, kJan2 - 8 * kDay, kJan2, true},          // more than a week
      {2, kJan2, kJan2 + 18 * kDay, false},        // Jan 2 to Jan 20
      {2, kJan2 - 20 * kDay, kJan2 + 9 * kDay, true},   // Dec 13 to Jan 11: day of month went down
      {2, kJan2 + 31 * kDay, kJan2 + 60 * kDay, true},  // Feb 2 to Mar 2: same day, 29 days on
      {2, kJan2 - 10 * kDay, kJan2, true},         // Dec 23 to Jan 2: day of month went down
      {2, kJan2 - 31 * kDay, kJan2, true},         // a month or more
      {3, kJan2 - 400 * kDay, kJan2, false},       // never
  };
  for (const auto& c : cases) {
    platform::SetManualClock(c.now);
    Configure("LogLevel=INFO\nReloadCfg=0\nLogRotationFrequency=" + std::to_string(c.frequency) +
              "\nLastLogRotation=" + std::to_string(c.last));
    Logging::GetLogger().LoadConfiguration();
    // A rotation shows as the current time stored in the ini file. A case therefore needs a last
    // time that differs from now, or it would look rotated without being so.
    const bool rotated = IniText().find("LastLogRotation=" + std::to_string(c.now)) != std::string::npos;
    EXPECT_EQ(rotated, c.rotates) << "frequency " << c.frequency << " last " << c.last << " now " << c.now << "\n"
                                  << IniText();
  }
}

TEST_F(LoggerTest, NeverRotatingKeepsTheStoredDate) {
  // The file name takes its date from the stored rotation, not from the clock: with frequency 3 a
  // message of 2024 still goes to the file of 2020.01.01.
  Configure("LogLevel=INFO\nLogRotationFrequency=3\nLastLogRotation=1577880000");  // 2020-01-01 12:00
  OSTREL_LOG("d", LogInfo, "kept");
  EXPECT_NE(testkit::ReadFile(LogFile("2020.01.01")).find("kept"), std::string::npos) << AllLogText();
}

TEST_F(LoggerTest, TimesAfter2038AreStoredWholeAndOldShortValuesStillRead) {
  // Above 2147483647, the largest signed 32-bit value, so a time cut to 32 bits would show up as a
  // negative number.
  constexpr std::int64_t k2040 = 2208988800;  // 2040-01-01 00:00:00 UTC
  platform::SetManualClock(k2040 + 3600);
  Configure("LogLevel=INFO\nReloadCfg=0");
  OSTREL_LOG("d", LogInfo, "x");
  EXPECT_NE(IniText().find("LastLogRotation=2208992400"), std::string::npos) << IniText();
  // The next loads on the same day do not rotate again.
  platform::AdvanceManualClock(60000);
  Logging::GetLogger().LoadConfiguration();
  EXPECT_NE(IniText().find("LastLogRotation=2208992400"), std::string::npos) << IniText();

  // A value written by older versions as its low 32 bits reads as the same time.
  Configure("LogLevel=INFO\nReloadCfg=0\nLastLogRotation=" + std::to_string(k2040 - 0x100000000LL));
  Logging::GetLogger().LoadConfiguration();
  // The stored text is -2085978496. Read as a time in 2040 it falls on the clock's own day, so
  // nothing rotates and the text stays. Taken literally it would be a day long past, and the
  // rotation would overwrite it.
  EXPECT_NE(IniText().find("LastLogRotation=" + std::to_string(k2040 - 0x100000000LL)), std::string::npos)
      << IniText();
}

TEST_F(LoggerTest, OldLogsAreDeletedAndOnlyOurOwn) {
  const std::vector<std::pair<std::string, bool>> files = {
      {kExe + ".2023.12.30.Log.txt", true},    // three days old
      {kExe + ".2023.12.30.3.Log.txt", true},  // a fallback name of ours
      {kExe + ".2023.12.31.Log.txt", false},   // within the two days kept
      {kExe + ".2024.13.01.Log.txt", false},   // impossible date: not ours, and no obstacle
      {kExe + ".2023.01.01.notes.txt", false},
      {kExe + ".2023.01.01.9.Log.txt", false},
      {"other.2023.01.01.Log.txt", false},
  };
  for (const auto& f : files) logs.WriteFile(f.first, "old");
  // Even a setting of 0 keeps two days: on January 2 the file of December 31 stays and that of
  // December 30 goes. The last rotation is set to now, so the clean-up is seen to run without a
  // rotation.
  Configure("LogLevel=INFO\nLogDeleteAfterDays=0\nLastLogRotation=" + std::to_string(kJan2));
  Logging::GetLogger().LoadConfiguration();
  for (const auto& [name, deleted] : files) EXPECT_EQ(testkit::FileExists(logs.Join(name)), !deleted) << name;

  // Clean-up keeps working with the odd file present.
  logs.WriteFile(kExe + ".2023.06.01.Log.txt", "old");
  Logging::GetLogger().LoadConfiguration();
  EXPECT_FALSE(testkit::FileExists(logs.Join(kExe + ".2023.06.01.Log.txt")));
}

TEST_F(LoggerTest, DeletionWaitsLongerForLongerRotations) {
  // Eight days old, far beyond the one day set below, so only the weekly rotation can keep it.
  logs.WriteFile(kExe + ".2023.12.25.Log.txt", "eight days");
  Configure("LogLevel=INFO\nLogDeleteAfterDays=1\nLogRotationFrequency=1\nLastLogRotation=" + std::to_string(kJan2));
  Logging::GetLogger().LoadConfiguration();
  EXPECT_TRUE(testkit::FileExists(logs.Join(kExe + ".2023.12.25.Log.txt")));  // weekly keeps 14 days
}

// A value that cannot be streamed: kind picks the exception that leaves operator<< while the
// message is being put together.
struct Explosive {
  int kind;
};
std::ostream& operator<<(std::ostream& /*out*/, const Explosive& e) {
  if (e.kind == 0) throw std::runtime_error("bad\nformat");
  // Thrown as a pointer, so a handler that catches the class by reference does not match it.
  if (e.kind == 1) throw static_cast<platform::CLibException*>(new platform::CLibResultException(platform::E_FAIL));
  throw 5;
}

TEST_F(LoggerTest, FailuresWhileLoggingAreWrittenByTheGuards) {
  Configure("LogLevel=INFO");
  // The three kinds take three different guards, and the plain int reaches the one for unknown
  // exceptions. Each guard writes a FATAL line although the message was LogInfo, and the line
  // break in "bad\nformat" comes out as \x0A, which keeps the entry on one line.
  EXPECT_NO_THROW(OSTREL_LOG("d", LogInfo, Explosive{0}));
  EXPECT_NO_THROW(OSTREL_LOG("d", LogInfo, Explosive{1}));
  EXPECT_NO_THROW(OSTREL_LOG("d", LogInfo, Explosive{2}));
  const std::string text = AllLogText();
  EXPECT_NE(text.find("FATAL: "), std::string::npos);
  EXPECT_NE(text.find("std::exception thrown by logging statement: \"bad\\x0Aformat\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CException thrown by logging statement: \"Unspecified error\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("The logging statement threw an unknown exception.\r\n"), std::string::npos) << text;
}

TEST_F(LoggerTest, FailureRecordsWriteOneLine) {
  Configure("LogLevel=INFO");
  using ErrorHandling::CComErrorRecord;
  // Takes the result unsigned because codes such as 0x80040414 do not fit a positive 32-bit int;
  // the cast gives the signed form the record holds.
  auto record = [](std::uint32_t result, const char* description, const char* operation) {
    CComErrorRecord r;
    r.result = static_cast<std::int32_t>(result);
    r.description = description;
    r.operation = operation;
    // Shows that a backslash also ends the directory part: the log has "Task.cpp:77: ", 13
    // characters, filled with seven blanks to 20.
    r.file = "C:\\src\\Task.cpp";
    r.line = 77;
    return r;
  };
  // The result code picks level and wording. The first is logged as INFO with the operation and
  // the description, the second as a fixed text that ignores both. The others show operation and
  // description, with "COMResult" in place of an empty operation, and a result of 0 writes
  // nothing.
  record(0x80040414u, "by host", "Check").Log("d");
  record(0x80040406u, "ignored", "Check").Log("d");
  record(0x8004040Du, "no\\file", "DoWorkOnUpdateRec").Log("d");
  record(0x8004040Du, "plain", "").Log("d");
  record(0, "success", "").Log("d");
  const std::string text = AllLogText();
  EXPECT_NE(text.find("INFO:  Task.cpp:77:        The user has canceled Check. (by host.)\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("FATAL: Task.cpp:77:        Out of memory.\r\n"), std::string::npos);
  EXPECT_NE(text.find("FATAL: Task.cpp:77:        DoWorkOnUpdateRec: no\\x5Cfile.\r\n"), std::string::npos);
  EXPECT_NE(text.find("FATAL: Task.cpp:77:        COMResult: plain.\r\n"), std::string::npos);
  EXPECT_EQ(text.find("success"), std::string::npos);
}

TEST(LogTextTest, EscapingAndLevelWords) {
  EXPECT_EQ(Logging::EscapeForLog("a\tb"), "a\\x09b");
  // The backslash is escaped too, so a \x in the log can be told from one in the original text.
  EXPECT_EQ(Logging::EscapeForLog("C:\\x"), "C:\\x5Cx");
  EXPECT_EQ(Logging::EscapeForLog("caf\xC3\xA9 ok!"), "caf\\xC3\\xA9 ok!");
  // The length is passed because the text begins with a zero byte and would otherwise end there.
  // 0x7F is left as it is, while bytes below 0x20 and the UTF-8 bytes above are escaped.
  EXPECT_EQ(Logging::EscapeForLog(std::string("\0\x1F\x7F", 3)), "\\x00\\x1F\x7F");
  // Stricter than the LogLevel setting, which takes "info": here only the exact upper-case words
  // count, with no blank around them.
  for (const char* w : {"FATAL", "WARN", "INFO", "TRACE", "DEBUG", "DISABLE"}) EXPECT_TRUE(Logging::IsLogLevelWord(w));
  for (const char* w : {"fatal", "", "VERBOSE", "INFO "}) EXPECT_FALSE(Logging::IsLogLevelWord(w));
}

}  // namespace
