#pragma once
// The engine's log: one process-wide logger writing dated log files, with a
// level per log domain, configured through the configuration access
// operations and re-read while the program runs.

#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "platform/cstring.h"
#include "platform/libexception.h"

namespace Logging {

// Levels in increasing verbosity. Lines of LogDebug are never written.
enum LogLevel : int { LogFatal = 0, LogWarn = 1, LogInfo = 2, LogTrace = 3, LogDebug = 4 };

class CLogger {
 public:
  // The level test: whether a line of the level is written for the domain.
  // Re-reads the configuration when its reload interval has passed.
  bool IsEnabled(const std::string& domain, int level);
  // Writes one line when the level test passes; false otherwise.
  bool Write(const std::string& domain, const std::ostringstream& message, int level, const char* sourceFile,
             int line);

  // Re-reads the configuration (levels, rotation, deletion of old files).
  void LoadConfiguration();
  void SetConfigurationPath(const std::string& path);

  // Internal steps, public for the guards and the failure records.
  void ReloadIfDue();
  std::pair<bool, int> GetDomainLevel(const std::string& domain);
  void WriteLine(const std::string& domain, const std::string& message, int level, const char* sourceFile, int line);
  bool IsDomainEnabledAtAnyLevel(const std::string& domain);

  // Frees what the logger holds (domain table, configuration path, open log
  // file) and turns it off for good: every later call does nothing and
  // allocates nothing. Runs when the library or program holding the logger
  // is unloaded.
  void ShutDown();

 private:
  friend CLogger& GetLogger();
  friend void RestartLogger();
  CLogger();
  static CLogger* Create();
  // Loads the configuration; a load that fails keeps what was read so far.
  void LoadKeepingFailures();
  // Forgets everything read, written and opened, and loads the configuration
  // named by OSTRELLOGINI, when a restart was asked for.
  void StartOverIfAsked();

  std::pair<bool, int> ReadRootLevel();
  void ResolveDomainLevel(std::string name, const std::map<platform::CString, platform::CString>& section);
  std::int64_t ReadLastRotation();
  void DeleteOldLogs();
  std::string GetLogBasePath();
  bool OpenLogFile();
  void CloseLogFile();
  void WriteText(const std::string& text);

  std::recursive_mutex lockA_;  // configuration load, the file, old-file deletion
  std::recursive_mutex lockB_;  // the domain table
  std::map<std::string, std::pair<bool, int>> domains_;
  std::atomic<bool> writeDomains_{false};
  std::string configPath_;
  std::atomic<std::uint32_t> lastReload_{0};
  std::atomic<std::uint32_t> reloadInterval_{60000};
  int rotationFrequency_ = 0;
  std::int64_t lastRotation_ = 0;
  int fd_ = -1;
  std::atomic<bool> shutDown_{false};
  std::atomic<bool> restartAsked_{false};
};

// The process-wide logger, created (and configured) on first use. It is
// never destroyed, so logging stays safe while the process ends; it is shut
// down (ShutDown) when the library or program holding it is unloaded.
CLogger& GetLogger();

// Starts the logger over as a new process would: its next use closes the log
// file, forgets the domain levels, the override level and the rotation read
// so far, and loads the configuration named by OSTRELLOGINI at that moment.
// Does nothing before the first use or after the shutdown.
void RestartLogger();

// Names the configuration source: sets OSTRELLOGINI and loads the
// configuration, unless OSTRELLOGINI is set already (the host's choice wins).
void SetLogConfigSource(const std::string& path);

// Whether the text is exactly one of the level words (case matters).
bool IsLogLevelWord(const std::string& text);

// The text made safe for one log line: control bytes, bytes above 0x7F and
// the backslash become \xHH.
std::string EscapeForLog(const std::string& text);

// Reports an exception raised while a logging statement built or wrote its
// line. Never raises.
void LogStatementException(const std::string& domain, platform::CLibException* e, const char* sourceFile, int line);
void LogStatementStdException(const std::string& domain, const std::exception& e, const char* sourceFile, int line);
void LogStatementUnknownException(const std::string& domain, const char* sourceFile, int line);

}  // namespace Logging

// A logging statement: builds the message (stream syntax) only when the level
// test passes; a failure while logging never reaches the caller.
#define OSTREL_LOG_FROM(domain, level, source, message)                                    \
  do {                                                                                     \
    try {                                                                                  \
      ::Logging::CLogger& ostrelLogger_ = ::Logging::GetLogger();                          \
      if (ostrelLogger_.IsEnabled((domain), (level))) {                                    \
        std::ostringstream ostrelLogText_;                                                 \
        ostrelLogText_ << message;                                                         \
        ostrelLogger_.Write((domain), ostrelLogText_, (level), (source), __LINE__);        \
      }                                                                                    \
    } catch (::platform::CLibException * ostrelLogError_) {                                \
      ::Logging::LogStatementException((domain), ostrelLogError_, (source), __LINE__);     \
    } catch (const std::exception& ostrelLogError_) {                                      \
      ::Logging::LogStatementStdException((domain), ostrelLogError_, (source), __LINE__);  \
    } catch (...) {                                                                        \
      ::Logging::LogStatementUnknownException((domain), (source), __LINE__);               \
    }                                                                                      \
  } while (false)

#define OSTREL_LOG(domain, level, message) OSTREL_LOG_FROM(domain, level, __FILE__, message)
