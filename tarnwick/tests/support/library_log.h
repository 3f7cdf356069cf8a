// The library's log folder for a case: a dnx_log.ini in the case's working
// folder that names a log file, read at once by the first logger of the
// process (so the case runs in its own process, in that folder). The error
// logs then go into the folder of that log file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/error_log_file.h"
#include "support/log.h"
#include "test_texts.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

inline constexpr const char* kLogFileName = "dnx_log.txt";

// The working folder's configuration read, when no logger read one yet.
inline void ReadLogConfiguration() { dxl::PathInLogFolder(kLogFileName); }

// The text of an error log of the process's log folder; empty when there is
// none.
inline std::string ErrorLogText(std::string_view name) {
  const std::optional<std::string> path = dxl::PathInLogFolder(name);
  return path ? testkit::ReadFile(*path) : std::string();
}

inline bool ErrorLogExists(std::string_view name) {
  const std::optional<std::string> path = dxl::PathInLogFolder(name);
  return path && testkit::FileExists(*path);
}

// The error logs of earlier cases of the process removed.
inline void ForgetErrorLogs() {
  for (const std::string_view name : {kDirectoryErrorLogName, kDpvErrorLogName, kOpenErrorFileName}) {
    if (const std::optional<std::string> path = dxl::PathInLogFolder(name)) std::filesystem::remove(*path);
  }
}

// The folder the process logs into while it runs.
inline const testkit::TempDir& ProcessLogFolder() {
  static const testkit::TempDir folder;
  return folder;
}

// A log file in the process's log folder named in the working folder's
// configuration, with nothing logged into it: only the error logs are
// written there, starting empty.
inline void NameLogFolder(const testkit::TempDir& working) {
  working.WriteFile("dnx_log.ini", "OPEN " + ProcessLogFolder().Join(kLogFileName) + "\n");
  ReadLogConfiguration();
  ForgetErrorLogs();
}

// Every source of the library logging into a log file in the folder (the
// working folder).
inline void LogEverySourceInto(const testkit::TempDir& folder) {
  folder.WriteFile("dnx_log.ini", std::string("ENABLE_LOGGING\nENABLE_IMPLICIT\nOPEN ") + kLogFileName + "\n");
  ReadLogConfiguration();
}

// The messages of the folder's log, one line each, without the time,
// process, thread, priority and source in front of them (the source of a
// function outside a class is its whole signature text).
inline std::string LoggedMessages(const testkit::TempDir& folder) {
  std::string messages;
  for (const std::string& line : Lines(testkit::ReadFile(folder.Join(kLogFileName)))) {
    const std::size_t source = line.find("\t ");
    if (source == std::string::npos) continue;
    const std::size_t signatureEnd = line.find(") ", source);
    const std::size_t message = signatureEnd != std::string::npos ? signatureEnd + 1 : line.find(' ', source + 2);
    if (message != std::string::npos) messages += line.substr(message + 1) + "\n";
  }
  return messages;
}

// A working folder of the case's own whose log takes every source, for the
// length of the case.
class LoggingFolderScope {
 public:
  LoggingFolderScope() : working_(folder_.path()) { LogEverySourceInto(folder_); }
  LoggingFolderScope(const LoggingFolderScope&) = delete;
  LoggingFolderScope& operator=(const LoggingFolderScope&) = delete;

  const testkit::TempDir& Folder() const { return folder_; }
  std::string Messages() const { return LoggedMessages(folder_); }

 private:
  testkit::TempDir folder_;
  testkit::ScopedWorkingDirectory working_;
};

}  // namespace tarnwicktest
