#pragma once
// The library's logger over ACE's logging. All of its state is process-wide:
// the first logger made in the process reads the configuration (by default
// "dnx_log.ini" in the working folder), and every logger shares its
// switches, its source entries and its output (a file, standard error or
// ACE's logging server on this machine). Nothing is written unless the
// configuration holds ENABLE_LOGGING; without a configuration file the
// logger asks no logging server.
//
// A written line reads: timestamp, process id, thread id and priority name,
// each followed by a tab, then a blank, the source name, a blank and the
// message.

#include <ace/Recursive_Thread_Mutex.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

// The library's priorities, above ACE's own.
constexpr int DNX_ERROR = 2048;
constexpr int DNX_WARNING = 4096;
constexpr int DNX_INFO = 8192;
constexpr int DNX_DEBUG = 16384;
constexpr int DNX_VERBOSE = 32768;

namespace dxl {

// The configuration every logging call site names.
constexpr const char* kLogConfigurationName = "dnx_log.ini";
// The logging server's key, this machine's TCP port 20012.
constexpr const char* kLogServerKey = "localhost:20012";

class Log {
 public:
  // Sets ready once the logger can be asked; the first logger of the process
  // reads the named configuration (dnx_log.ini when the name is empty).
  Log(bool& ready, const std::string& configurationName);
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  virtual ~Log() = default;

  // Whether this call site may write a message now, for the source named by
  // the signature text of the function that logs (see SourceName). The answer
  // is kept until something changes the decisions.
  bool IsEnabled(const char* signature);
  // Writes one message in ACE's format directives (%C a text, %d a number ...).
  void Write(int priority, const char* format, ...);

 private:
  std::string configurationName_;
  std::string callerName_;
  std::atomic<bool> cachedAnswer_{false};
  std::atomic<int> cachedGeneration_{0};
  ACE_Recursive_Thread_Mutex lock_;
};

// The path of a file of this name in the folder of the log file that the
// configuration's last OPEN or OPEN_NEW entry named (the working folder of
// that moment for a bare file name): the library's log folder, where its
// error logs go. Nothing when the configuration names no log file. Reads
// the configuration first when no logger of the process has yet.
std::optional<std::string> PathInLogFolder(std::string_view fileName);

// Points the logging server's key ("host:port") elsewhere, for tests with a
// port of their own; it counts for the next connection attempt.
void SetLogServerKey(const std::string& key);

}  // namespace dxl
