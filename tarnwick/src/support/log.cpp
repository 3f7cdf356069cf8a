#include "support/log.h"

#include <ace/ACE.h>
#include <ace/Guard_T.h>
#include <ace/Log_Msg.h>
#include <ace/Log_Priority.h>
#include <ace/Log_Record.h>
#include <ace/Naming_Context.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <ext/stdio_filebuf.h>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/path.h"
#include "support/log_config.h"
#include "support/log_sources.h"

namespace dxl {

namespace {

// The ACE directives in front of every message.
constexpr const char* kLinePrefix = "%D\t%P\t%t\t%M\t";
constexpr std::uint32_t kOwnPriorities = DNX_ERROR | DNX_WARNING;
constexpr std::uint32_t kAcePriorities = 0x7FF;
// ACE's flags of a chosen output: LOGGER, OSTREAM, MSG_CALLBACK, SILENT,
// SYSLOG and CUSTOM.
constexpr unsigned long kChosenOutputFlags = 0x1CE;
constexpr std::size_t kTimestampLength = 35;

constexpr const char* kPriorityNames[] = {
    "ACE_SHUTDOWN", "ACE_TRACE",    "ACE_DEBUG",     "ACE_INFO",  "ACE_NOTICE",  "ACE_WARNING",
    "ACE_STARTUP",  "ACE_ERROR",    "ACE_CRITICAL",  "ACE_ALERT", "ACE_EMERGENCY", "DNX_ERROR",
    "DNX_WARNING",  "DNX_INFO",     "DNX_DEBUG",     "DNX_VERBOSE",
};

// A log file and the stream ACE writes to it; a file that could not be
// opened leaves the stream failed, and what is sent to it is lost.
struct LogFileStream {
  explicit LogFileStream(int descriptor)
      : buffer(descriptor >= 0 ? std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor, std::ios::out)
                               : nullptr),
        stream(buffer.get()) {
    // Each line reaches the file at once, for readers in other processes.
    stream.setf(std::ios::unitbuf);
  }
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer;
  std::ostream stream;
};

// Opens a regular file for the log, never through a link and never anything
// else (a device, a pipe, a folder): that is a file that cannot be opened.
// OPEN_NEW empties the file only once it is known to be a regular file.
int OpenLogFile(const std::string& name, bool truncate) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (truncate ? 0 : O_APPEND);
  const int descriptor = ::open(platform::ResolvePath(name).c_str(), flags, 0666);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      (truncate && ::ftruncate(descriptor, 0) != 0)) {
    ::close(descriptor);
    return -1;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

// The folder of a log file named in the configuration, absolute, with its
// last separator: a bare name lies in the working folder.
std::string FolderOfLogFile(const std::string& target) {
  const std::string path = platform::NativePath(target);
  const std::size_t separator = path.rfind('/');
  const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
  if (!folder.empty() && folder.front() == '/') return folder;
  char working[PATH_MAX];
  if (::getcwd(working, sizeof working) == nullptr) return folder;
  return std::string(working) + "/" + folder;
}

// The whole configuration file when it is a regular file that can be read.
std::optional<std::string> ReadConfigurationText(const std::string& name) {
  const int descriptor = ::open(platform::ResolvePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> text;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace();
    char chunk[4096];
    for (ssize_t got; (got = ::read(descriptor, chunk, sizeof chunk)) > 0;) text->append(chunk, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return text;
}

// What all loggers of the process share.
struct ProcessLogState {
  ProcessLogState() = default;
  ProcessLogState(const ProcessLogState&) = delete;
  ProcessLogState& operator=(const ProcessLogState&) = delete;
  // The streams close here, at exit or unload, once ACE writes to none of them.
  ~ProcessLogState() {
    switches.loggingOff = true;
    RestorePriorityNames();
    if (streams.empty()) return;
    ACE_Log_Msg* ace = ACE_Log_Msg::instance();
    if (ace == nullptr) return;
    ace->clr_flags(ACE_Log_Msg::OSTREAM);
    for (const auto& file : streams) {
      if (ace->msg_ostream() == &file->stream) ace->msg_ostream(nullptr, false);
    }
  }

  LogSwitches switches;
  SourceRegistry registry;
  // Guards the first construction, the outputs and the server attempt.
  std::recursive_mutex lock;
  std::string OpenLogFileName;
  // The folder of the log file the configuration named last, ended by a
  // separator; none while it named none.
  std::optional<std::string> logFolder;
  std::atomic<std::ostream*> logFileStream{nullptr};
  int serverAttempt = 0;
  std::string serverKey = kLogServerKey;
  // Whether the first construction found a configuration file. Without one
  // nothing is logged, and no logging server is asked.
  std::atomic<bool> configured{false};
  std::vector<std::unique_ptr<LogFileStream>> streams;
  // ACE keeps only pointers to the priority names, and ours live in this
  // library's image: the names ACE had before go back when it unloads.
  std::array<const char*, std::size(kPriorityNames)> earlierPriorityNames{};
  bool priorityNamesRegistered = false;

  void RestorePriorityNames() const {
    if (!priorityNamesRegistered) return;
    for (std::size_t i = 0; i < earlierPriorityNames.size(); ++i) {
      ACE_Log_Record::priority_name(static_cast<ACE_Log_Priority>(1u << i), earlierPriorityNames[i]);
    }
  }
};

ProcessLogState& State() {
  static ProcessLogState state;
  return state;
}

void RegisterPriorityNames(ProcessLogState& state) {
  if (state.priorityNamesRegistered) return;
  for (std::size_t i = 0; i < std::size(kPriorityNames); ++i) {
    const auto priority = static_cast<ACE_Log_Priority>(1u << i);
    state.earlierPriorityNames[i] = ACE_Log_Record::priority_name(priority);
    ACE_Log_Record::priority_name(priority, kPriorityNames[i]);
  }
  state.priorityNamesRegistered = true;
}

void SetProcessPriorityMask(std::uint32_t mask) {
  ACE_Log_Msg::instance()->priority_mask(mask, ACE_Log_Msg::PROCESS);
}

std::uint32_t ProcessPriorityMask() {
  return static_cast<std::uint32_t>(ACE_Log_Msg::instance()->priority_mask(ACE_Log_Msg::PROCESS));
}

// Connects ACE's logging server, once: a failed attempt switches logging off
// for the rest of the process.
void ConnectServer(ProcessLogState& state) {
  ACE_Log_Msg* ace = ACE_Log_Msg::instance();
  if (state.serverAttempt != 0 || (ace->flags() & ACE_Log_Msg::LOGGER) != 0) return;
  ACE_Name_Options options;
  state.serverAttempt = ace->open(options.process_name(), ACE_Log_Msg::LOGGER, state.serverKey.c_str());
  if (state.serverAttempt != 0) {
    state.switches.loggingOff = true;
    state.switches.RaiseGeneration();
  }
}

void OpenOutput(ProcessLogState& state, const std::string& target, bool truncate) {
  std::lock_guard hold(state.lock);
  if (target == "STDERR") {
    ACE_Log_Msg::instance()->set_flags(ACE_Log_Msg::STDERR);
    return;
  }
  if (target == "SYSLOG") {
    ConnectServer(state);
    return;
  }
  if (target != state.OpenLogFileName) {
    state.OpenLogFileName = target;
    state.logFolder = FolderOfLogFile(target);
    state.streams.push_back(std::make_unique<LogFileStream>(OpenLogFile(target, truncate)));
    state.logFileStream = &state.streams.back()->stream;
  }
  if (ACE_Log_Msg::exists()) {
    ACE_Log_Msg* ace = ACE_Log_Msg::instance();
    ace->msg_ostream(state.logFileStream.load(), false);
    ace->set_flags(ACE_Log_Msg::OSTREAM);
  }
}

void CloseOutput(ProcessLogState& state, const std::optional<std::string>& target) {
  std::lock_guard hold(state.lock);
  ACE_Log_Msg* ace = ACE_Log_Msg::instance();
  if (target && *target == "STDERR") {
    ace->clr_flags(ACE_Log_Msg::STDERR);
  } else if (target && *target == "SYSLOG") {
    ace->clr_flags(ACE_Log_Msg::SYSLOG);
  } else {
    // The stream stays open (ACE may still hold it) until the process ends.
    ace->clr_flags(ACE_Log_Msg::OSTREAM);
    state.logFileStream = nullptr;
    state.OpenLogFileName.clear();
  }
}

// Binds the calling thread's ACE output to the log file when an output is
// chosen; with none chosen, tries the logging server when a configuration
// was read.
void EnsureOutput(ProcessLogState& state) {
  ACE_Log_Msg* ace = ACE_Log_Msg::instance();
  if ((ace->flags() & kChosenOutputFlags) == 0) {
    if (state.configured.load()) OpenOutput(state, "SYSLOG", false);
    return;
  }
  std::ostream* file = state.logFileStream.load();
  if (ace->msg_ostream() != file) {
    ace->msg_ostream(file, false);
    ace->set_flags(ACE_Log_Msg::OSTREAM);
  }
}

void ApplyEntry(ProcessLogState& state, const ConfigLine& line) {
  if (ApplySwitchEntry(line, state.switches, state.registry)) return;
  switch (line.keyword) {
    case ConfigKeyword::kDisableAceLogging:
      SetProcessPriorityMask(ProcessPriorityMask() & ~kAcePriorities);
      break;
    case ConfigKeyword::kPriority:
      SetProcessPriorityMask(PriorityMaskFor(ProcessPriorityMask(), line.value));
      break;
    case ConfigKeyword::kOpen:
    case ConfigKeyword::kOpenNew:
      OpenOutput(state, line.value.value_or(std::string()), line.keyword == ConfigKeyword::kOpenNew);
      break;
    case ConfigKeyword::kClose:
      CloseOutput(state, line.value);
      break;
    default:
      break;
  }
}

// The first construction of the process: ACE's priority names and mask, then
// the configuration file, whose absence leaves the defaults.
void ApplyConfiguration(ProcessLogState& state, const std::string& name) {
  SetProcessPriorityMask(ProcessPriorityMask() | kOwnPriorities);
  RegisterPriorityNames(state);
  if (const auto text = ReadConfigurationText(name.empty() ? kLogConfigurationName : name)) {
    state.configured = true;
    for (const std::string& piece : ConfigPieces(*text)) {
      if (const auto line = ParseConfigLine(piece)) ApplyEntry(state, *line);
    }
  }
  state.switches.RaiseGeneration();
}

// A source name placed into the format text stays literal.
std::string LiteralFormat(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& by) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) text.replace(at, what.size(), by);
}

}  // namespace

Log::Log(bool& ready, const std::string& configurationName) : configurationName_(configurationName) {
  ProcessLogState& state = State();
  ACE_Log_Msg::instance()->clr_flags(ACE_Log_Msg::STDERR);
  {
    std::lock_guard hold(state.lock);
    if (state.switches.generation.load() == 0) ApplyConfiguration(state, configurationName_);
  }
  EnsureOutput(state);
  state.switches.RaiseGeneration();
  ready = true;
}

bool Log::IsEnabled(const char* signature) {
  ProcessLogState& state = State();
  EnsureOutput(state);
  if (state.switches.generation.load() == cachedGeneration_.load()) return cachedAnswer_.load();
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  cachedGeneration_ = state.switches.generation.load();
  callerName_ = SourceName(signature == nullptr ? std::string() : std::string(signature));
  const bool answer = DecideSource(callerName_, state.switches, state.registry, [this](int count) {
    Write(DNX_ERROR, "%d log calls reached logging call limit.", count);
  });
  cachedAnswer_ = answer;
  return answer;
}

void Log::Write(int priority, const char* format, ...) {
  const int error = ACE_Log_Msg::last_error_adapter();
  ACE_Log_Msg* ace = ACE_Log_Msg::instance();
  if (ace == nullptr || format == nullptr) return;
  ace->errnum(error);
  std::string caller;
  {
    ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
    caller = callerName_;
  }
  std::string text = std::string(kLinePrefix) + " " + LiteralFormat(caller) + " " + format + "\n";
  if (text.find("%D") != std::string::npos || text.find("%T") != std::string::npos) {
    ACE_TCHAR stamp[kTimestampLength] = {};
    ACE::timestamp(stamp, kTimestampLength);
    ReplaceAll(text, "%D", stamp);
    ReplaceAll(text, "%T", stamp);
  }
  va_list arguments;
  va_start(arguments, format);
  ace->log(text.c_str(), static_cast<ACE_Log_Priority>(priority), arguments);
  va_end(arguments);
}

std::optional<std::string> PathInLogFolder(std::string_view fileName) {
  static bool ready = false;
  static Log log(ready, kLogConfigurationName);
  ProcessLogState& state = State();
  std::lock_guard hold(state.lock);
  if (!state.logFolder) return std::nullopt;
  return *state.logFolder + std::string(fileName);
}

void SetLogServerKey(const std::string& key) {
  ProcessLogState& state = State();
  std::lock_guard hold(state.lock);
  state.serverKey = key;
}

}  // namespace dxl
