/*
 * Writes log lines to a dated file beside the program or in a configured folder, filtered by a
 * level per domain. GetLogger builds the one logger, and IsEnabled reloads the configuration when
 * it is due and then decides by override or domain level. Lines that pass go through WriteLine to
 * WriteText, which opens the file on demand. lockA_ covers the file and the path, lockB_ the
 * domain levels; where both are needed lockA_ comes first. Methods that hold a lock call others
 * that take it again, so both must be recursive.
 */
#include "generalcode/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <vector>

#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/ConfigAccess.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"

namespace Logging {

namespace {

using platform::CString;

constexpr const char* kSection = "Logging";
constexpr const char* kLogFileName = "Log.txt";
// Names the environment variable that carries the configuration path: SetLogConfigSource fills it,
// and the constructor and a restart read it.
constexpr const char* kConfigVariable = "OSTRELLOGINI";

// Replaces every domain's level while non-zero.
std::atomic<int> overrideLevel{0};

// The tags are all seven characters wide, which keeps the columns after them aligned.
const char* LevelTag(int level) {
  switch (level) {
    case LogFatal: return "FATAL: ";
    case LogWarn: return "WARN:  ";
    case LogInfo: return "INFO:  ";
    case LogTrace: return "TRACE: ";
    case LogDebug: return "DEBUG: ";
    default: return "UNKWN: ";
  }
}

// Applies a level word to an (enabled, level) pair; unknown words change nothing.
void ParseLogLevel(const std::string& text, std::pair<bool, int>& pair) {
  const std::string word = platform::ToUpperAscii(text);
  if (word == "DISABLE") {
    pair = {false, 0};
  } else if (word == "FATAL") {
    pair = {true, LogFatal};
  } else if (word == "WARN") {
    pair = {true, LogWarn};
  } else if (word == "INFO") {
    pair = {true, LogInfo};
  } else if (word == "TRACE" || word == "DEBUG") {
    // DEBUG is stored as LogTrace because IsEnabled refuses LogDebug and above whatever the
    // configuration says.
    pair = {true, LogTrace};
  }
}

// The text before the first dot, or empty.
std::string ParentOf(const std::string& name) {
  // For "a.b.c" this gives "a", and for "a" it gives the empty root name, so a search through the
  // parents ends after two steps.
  const auto dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

// Local weekday and day of the month; -1 (lower than any real value) when the
// time cannot be converted.
struct LocalDay {
  int weekday = -1;
  int monthDay = -1;
};

LocalDay DayOf(std::int64_t t) {
  std::tm tm{};
  if (!platform::ToLocalTime(t, &tm)) return {};
  return {tm.tm_wday, tm.tm_mday};
}

// Frequency 0 rotates daily, 1 weekly, 2 monthly, and other values never. A last rotation of 0
// lies so far back that the first check is due in all three modes.
bool IsRotationDue(std::int64_t lastRotation, int frequency) {
  const std::int64_t now = platform::UnixTimeNow();
  const std::int64_t days = (now - lastRotation) / 86400;
  const LocalDay today = DayOf(now);
  const LocalDay then = DayOf(lastRotation);
  switch (frequency) {
    case 0: return days >= 1 || today.weekday != then.weekday;
    // Weekdays count from Sunday as 0, so a smaller number means a new week has begun: last
    // rotated on Friday (5), now Monday (1), due after only three days.
    case 1: return days >= 7 || today.weekday < then.weekday;
    case 2:
      // A smaller day of the month means a new month: from the 20th to the 3rd is due. The last
      // test covers a short month, such as 10 February to 10 March, where only 28 days have
      // passed.
      return days >= 31 || today.monthDay < then.monthDay || (today.monthDay == then.monthDay && days >= 1);
    default: return false;
  }
}

// Blanks after text up to a total width (none when the text is longer).
std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string BaseName(const char* path) {
  // __FILE__ style paths may use either slash, so both end a folder name: "src\log/A.cpp" gives
  // "A.cpp".
  if (path == nullptr) return {};
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return name;
}

// Parses "YYYY.MM.DD." at the start of text; false when it does not follow
// that pattern.
bool ParseDatePart(std::string_view text, int* year, int* month, int* day) {
  // sizeof counts the closing null, so the pattern is 11 characters long. DeleteOldLogs relies on
  // that length when it cuts the date off.
  static constexpr char pattern[] = "dddd.dd.dd.";
  if (text.size() < sizeof pattern - 1) return false;
  for (std::size_t i = 0; i + 1 < sizeof pattern; ++i) {
    const char c = text[i];
    if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return false;
  }
  // Needs no check of its own, since the loop above has proved that these positions hold digits.
  // The results are written only after a full match.
  auto number = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v * 10 + (text[at + i] - '0');
    return v;
  };
  *year = number(0, 4);
  *month = number(5, 2);
  *day = number(8, 2);
  return true;
}

// Whether the rest of a dated file name is one of the names the logger
// itself writes: "Log.txt" or "1.Log.txt" to "4.Log.txt".
bool IsOwnLogName(std::string_view rest) {
  if (rest == kLogFileName) return true;
  // The digits 1 to 4 are the prefixes OpenLogFile tries. If it gets more attempts, this range
  // must grow too, or the extra files are never deleted.
  return rest.size() == std::strlen(kLogFileName) + 2 && rest[0] >= '1' && rest[0] <= '4' && rest[1] == '.' &&
         rest.substr(2) == kLogFileName;
}

// The configuration source the host or the builder named, or empty.
std::string ConfiguredSource() {
  auto path = platform::GetEnvironmentVariable(kConfigVariable);
  return path ? *path : std::string();
}

}  // namespace

// Only notes the path. Create loads the configuration once the logger can be reached through
// processLogger.
CLogger::CLogger() : configPath_(ConfiguredSource()) {}

namespace {

// The logger's own storage: the logger is built here on first use and never
// destroyed, so a library unloaded with it leaves nothing on the heap once
// it is shut down.
alignas(CLogger) unsigned char processLoggerStorage[sizeof(CLogger)];
std::atomic<CLogger*> processLogger{nullptr};

// Runs when the library or program is unloaded (dlclose or the end of the
// process), after the destructors of its static objects, which may still log.
__attribute__((destructor(101))) void ShutDownProcessLoggerOnUnload() {
  if (CLogger* logger = processLogger.load()) logger->ShutDown();
}

}  // namespace

CLogger* CLogger::Create() {
  auto* created = new (processLoggerStorage) CLogger();
  // Set before the configuration is loaded, so that the unload hook finds the logger even if
  // loading fails.
  processLogger = created;
  created->LoadKeepingFailures();
  return created;
}

void CLogger::LoadKeepingFailures() {
  try {
    LoadConfiguration();
  } catch (platform::CLibException* e) {
    // This exception type is thrown as a pointer, so whoever catches it has to free it.
    e->Delete();
  } catch (...) {
  }
}

void CLogger::StartOverIfAsked() {
  {
    std::lock_guard a(lockA_);
    std::lock_guard b(lockB_);
    // The request is taken under both locks, so of several threads that saw the flag only one
    // resets the logger. After shutdown the request is dropped.
    if (!restartAsked_.exchange(false) || shutDown_) return;
    CloseLogFile();
    domains_.clear();
    writeDomains_ = false;
    configPath_ = ConfiguredSource();
    // Milliseconds, equal to the default of 60 seconds that LoadConfiguration uses for ReloadCfg.
    reloadInterval_ = 60000;
    rotationFrequency_ = 0;
    lastRotation_ = 0;
    overrideLevel = 0;
  }
  LoadKeepingFailures();
}

CLogger& GetLogger() {
  // The function-local static makes Create run once, even when several threads log for the first
  // time together.
  static CLogger* logger = CLogger::Create();
  if (logger->restartAsked_.load()) logger->StartOverIfAsked();
  return *logger;
}

void RestartLogger() {
  // Only sets a flag; the next GetLogger call does the work. Without a logger there is nothing to
  // restart, as a new one reads the environment anyway.
  if (CLogger* logger = processLogger.load()) logger->restartAsked_ = true;
}

void CLogger::ShutDown() {
  std::lock_guard a(lockA_);
  std::lock_guard b(lockB_);
  // Once this is set, loading, level queries and writing all return early, so a late log call does
  // nothing.
  if (shutDown_.exchange(true)) return;
  CloseLogFile();
  // The logger's destructor never runs, so swapping with temporaries is what releases the memory;
  // clear could leave the string's buffer allocated.
  std::map<std::string, std::pair<bool, int>>().swap(domains_);
  std::string().swap(configPath_);
}

// The first non-empty path wins and later calls change nothing. The lock makes the test and the
// setting one step among callers of this function.
void SetLogConfigSource(const std::string& path) {
  static std::mutex lock;
  std::lock_guard guard(lock);
  auto current = platform::GetEnvironmentVariable(kConfigVariable);
  if (current && !current->empty()) return;
  platform::SetEnvironmentVariable(kConfigVariable, path);
  CLogger& logger = GetLogger();
  // A logger built earlier has read the variable while it was still empty, so it must be told the
  // path directly.
  logger.SetConfigurationPath(path);
  logger.LoadConfiguration();
}

void CLogger::SetConfigurationPath(const std::string& path) {
  std::lock_guard a(lockA_);
  if (shutDown_) return;
  configPath_ = path;
}

// Text that is not a number, or one too large, gives 0, which makes a rotation due. As an example
// of the 32-bit repair, -2147483648 becomes 2147483648, one second past the largest signed value.
std::int64_t CLogger::ReadLastRotation() {
  CString text;
  Configuration::ReadConfigString(kSection, "LastLogRotation", "0", text, configPath_);
  const char* p = text.GetString();
  // strtoll reports overflow through errno but does not reset it, so an old error would otherwise
  // spoil a good value.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(p, &end, 10);
  if (errno != 0 || end == p) return 0;
  // Older files hold the low 32 bits of the time as a signed number; such a
  // value below zero is a time after 2038.
  if (value < 0 && value >= INT32_MIN) value += 0x100000000LL;
  return value;
}

void CLogger::LoadConfiguration() {
  std::lock_guard a(lockA_);
  std::lock_guard b(lockB_);
  if (shutDown_ || configPath_.empty()) return;
  const CString file(configPath_);

  rotationFrequency_ = Configuration::ReadConfigInt(kSection, "LogRotationFrequency", 0, file);
  lastRotation_ = ReadLastRotation();
  if (IsRotationDue(lastRotation_, rotationFrequency_)) {
    lastRotation_ = platform::UnixTimeNow();
    // The file name carries the rotation date, so closing the file here makes the next line open
    // one with the new date.
    CloseLogFile();
    Configuration::WriteConfigString(kSection, "LastLogRotation", std::to_string(lastRotation_).c_str(), file);
  }
  writeDomains_ = Configuration::ReadConfigInt(kSection, "WriteDomainsInLog", 0, file) != 0;
  // The setting is in seconds and the tick count in milliseconds. A value of 0 makes each
  // IsEnabled call that reaches ReloadIfDue load the configuration again.
  reloadInterval_ = static_cast<std::uint32_t>(Configuration::ReadConfigInt(kSection, "ReloadCfg", 60, file)) * 1000u;

  CString overrideText;
  if (Configuration::ReadConfigString(kSection, "OverrideLogLevel", "", overrideText, file)) {
    std::pair<bool, int> parsed{false, 0};
    ParseLogLevel(overrideText.str(), parsed);
    // DISABLE leaves parsed.first false, so this setting can force a level on but cannot switch
    // logging off.
    if (parsed.first) overrideLevel = parsed.second;
  }

  // Also drops the levels GetDomainLevel has cached, so that they are worked out again from the
  // new settings.
  domains_.clear();
  // The root must be in place before the domains, because they inherit from it.
  domains_[std::string()] = ReadRootLevel();
  Configuration::SectionMap section;
  Configuration::ReadConfigSection("LoggingDomains", section, file, true);
  for (const auto& entry : section) ResolveDomainLevel(entry.first.str(), section);

  // Noted before the clean-up, which can throw when the folder cannot be listed; otherwise each
  // following call would load everything again.
  lastReload_ = platform::TickCount();
  DeleteOldLogs();
}

std::pair<bool, int> CLogger::ReadRootLevel() {
  std::pair<bool, int> pair{false, LogWarn};
  const CString file(configPath_);
  pair.first = Configuration::ReadConfigInt(kSection, "LoggingEnabled", 0, file) != 0;
  CString word;
  Configuration::ReadConfigString(kSection, "LogLevel", "", word, file);
  // A level word beats LoggingEnabled: with 0 there and INFO here the root is on at LogInfo.
  // Without a word the root keeps LogWarn and the on/off setting.
  ParseLogLevel(word.str(), pair);
  return pair;
}

void CLogger::ResolveDomainLevel(std::string name, const Configuration::SectionMap& section) {
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty() || domains_.count(name) != 0) return;
  const std::string parent = ParentOf(name);
  // The parent is settled first and its pair copied. With "a" at INFO and "a.b" carrying an
  // unknown word, "a.b" ends up at INFO too.
  ResolveDomainLevel(parent, section);
  std::pair<bool, int> pair = domains_[parent];
  auto it = section.find(CString(name));
  if (it != section.end()) ParseLogLevel(it->second.str(), pair);
  domains_[name] = pair;
}

std::pair<bool, int> CLogger::GetDomainLevel(const std::string& domain) {
  std::lock_guard b(lockB_);
  if (shutDown_) return {false, LogWarn};
  auto it = domains_.find(domain);
  if (it != domains_.end()) return it->second;
  // Ends the recursion when no configuration has set a root, as the parent of the empty name is
  // the empty name itself.
  if (domain.empty()) return {false, LogWarn};
  const std::pair<bool, int> pair = GetDomainLevel(ParentOf(domain));
  // Keeps the inherited level, so the next query for this domain is a single lookup until the
  // configuration is loaded again.
  domains_[domain] = pair;
  return pair;
}

void CLogger::ReloadIfDue() {
  if (platform::TickCount() - lastReload_.load() >= reloadInterval_.load()) LoadConfiguration();
}

bool CLogger::IsEnabled(const std::string& domain, int level) {
  if (level >= LogDebug || shutDown_) return false;
  ReloadIfDue();
  const int forced = overrideLevel.load();
  // The override ignores the domain altogether, so lines from a disabled domain pass as well.
  if (forced != 0) return forced >= level;
  const auto [enabled, n] = GetDomainLevel(domain);
  // The level is a ceiling: a line passes if its own number is not above the domain's.
  return enabled && n >= level;
}

bool CLogger::IsDomainEnabledAtAnyLevel(const std::string& domain) { return GetDomainLevel(domain).first; }

bool CLogger::Write(const std::string& domain, const std::ostringstream& message, int level, const char* sourceFile,
                    int line) {
  if (!IsEnabled(domain, level)) return false;
  WriteLine(domain, message.str(), level, sourceFile, line);
  return true;
}

// Does not check the level; callers decide first. The line is put together without a lock and
// handed over whole, so lines from different threads do not mix.
void CLogger::WriteLine(const std::string& domain, const std::string& message, int level, const char* sourceFile,
                        int line) {
  std::string text;
  std::tm tm{};
  char stamp[32] = "";
  if (platform::ToLocalTime(platform::UnixTimeNow(), &tm)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  text += stamp;
  text += "  ";
  char ids[32];
  std::snprintf(ids, sizeof ids, "[%08x:%08x]  ", platform::ProcessId(), platform::ThreadId());
  text += ids;
  text += LevelTag(level);
  // "Logger.cpp:12: " has 15 characters and gets five blanks; a longer name pushes the message to
  // the right and is not cut.
  text += PadTo(BaseName(sourceFile) + ":" + std::to_string(line) + ": ", 20);
  if (writeDomains_) text += PadTo(domain + " ", 20);
  text += message;
  text += "\r\n";
  WriteText(text);
}

void CLogger::WriteText(const std::string& text) {
  std::lock_guard a(lockA_);
  if (shutDown_) return;
  if (!OpenLogFile()) return;
  // After a failed write the next line opens the file again.
  if (!platform::WriteFully(fd_, text.data(), text.size())) CloseLogFile();
}

void CLogger::CloseLogFile() {
  std::lock_guard a(lockA_);
  if (fd_ >= 0) ::close(fd_);
  // -1 stands for no open file, and OpenLogFile tests for it.
  fd_ = -1;
}

// Gives the folder and program name that log names start with. For /opt/app/Tool.exe without a
// usable LogDirectory the result is "/opt/app/Tool", and a log is then called
// "Tool.2024.03.09.Log.txt".
std::string CLogger::GetLogBasePath() {
  CString folder;
  Configuration::ReadConfigString(kSection, "LogDirectory", "", folder, configPath_);
  std::string dir = folder.IsEmpty() ? std::string() : platform::ResolvePath(folder.str());
  const std::string exe = platform::ExecutablePath();
  if (dir.empty() || !platform::PathExists(dir)) dir = platform::FolderOfPath(exe);
  std::string name = platform::FileNameOfPath(exe);
  if (name.size() >= 4 && platform::EqualsNoCaseAscii(name.substr(name.size() - 4), ".EXE")) {
    name.resize(name.size() - 4);
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + name;
}

bool CLogger::OpenLogFile() {
  std::lock_guard a(lockA_);
  if (fd_ >= 0) return true;
  const std::string base = GetLogBasePath();
  std::tm tm{};
  int year = 0, month = 0, day = 0;
  // The date is that of the last rotation, not today's, so one file serves the whole period, even
  // across program starts. If it cannot be converted, the name carries zeros, and DeleteOldLogs
  // passes over such a file.
  if (platform::ToLocalTime(lastRotation_, &tm)) {
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
  }
  // Tries the plain name and then the prefixes 1 to 4, in case a file of that name cannot be
  // opened for writing.
  for (int attempt = 0; attempt <= 4; ++attempt) {
    std::string name = kLogFileName;
    if (attempt > 0) name = std::to_string(attempt) + "." + kLogFileName;
    char date[32];
    std::snprintf(date, sizeof date, ".%04d.%02d.%02d.", year, month, day);
    const std::string path = base + date + name;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
  }
  return false;
}

void CLogger::DeleteOldLogs() {
  std::lock_guard a(lockA_);
  // Indexed by the rotation frequency, and twice its longest period: 1, 7 and 31 days. A file
  // bears the date its period began, so a shorter limit could remove the one still in use.
  static constexpr int kMinimumDays[] = {2, 14, 62};
  int days = Configuration::ReadConfigInt(kSection, "LogDeleteAfterDays", 90, configPath_);
  const int minimum = rotationFrequency_ >= 0 && rotationFrequency_ <= 2 ? kMinimumDays[rotationFrequency_] : 2;
  if (days < minimum) days = minimum;

  const std::string p = GetLogBasePath() + ".";
  const auto slash = p.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : p.substr(0, slash + 1);
  const std::string prefix = slash == std::string::npos ? p : p.substr(slash + 1);
  const std::int64_t now = platform::UnixTimeNow();

  // Paths are collected first and removed after the loop, so the folder does not change while it
  // is being read.
  std::vector<std::string> doomed;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    int year = 0, month = 0, day = 0;
    // The order counts: only a matched date guarantees the 11 characters that substr skips.
    if (!ParseDatePart(rest, &year, &month, &day) || !IsOwnLogName(rest.substr(11))) continue;
    // A file with an impossible date is not one of ours: leave it alone.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) continue;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Age runs from the end of the dated day. With a limit of 2, a file of 1 March goes from
    // 23:59:59 on 3 March.
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    // Leaves it to the conversion to find out whether daylight saving time applied on that day.
    tm.tm_isdst = -1;
    const std::int64_t t = platform::FromLocalTime(tm);
    if (t == -1) continue;
    if (now - t >= static_cast<std::int64_t>(days) * 86400) doomed.push_back(entry.path().string());
  }
  for (const auto& path : doomed) ::unlink(path.c_str());  // failures are of no consequence
}

// Compares exactly, so "info" is refused here although ParseLogLevel, which folds case, would
// accept it.
bool IsLogLevelWord(const std::string& text) {
  static const char* const words[] = {"FATAL", "WARN", "INFO", "TRACE", "DEBUG", "DISABLE"};
  for (const char* w : words) {
    if (text == w) return true;
  }
  return false;
}

std::string EscapeForLog(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // As signed values, bytes from 0x80 up are negative and get escaped along with the control
    // characters. A line feed becomes \x0A, and the backslash itself \x5C, so that escapes stay
    // unambiguous.
    if (static_cast<signed char>(c) < 0x20 || c == '\\') {
      const auto b = static_cast<unsigned char>(c);
      out += "\\x";
      out += digits[b >> 4];
      out += digits[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

void WriteGuardMessage(const std::string& domain, const std::string& message, const char* sourceFile, int line) {
  try {
    CLogger& logger = GetLogger();
    // IsDomainEnabledAtAnyLevel does not reload by itself, as IsEnabled does.
    logger.ReloadIfDue();
    // Being on at some level is enough, because a failed logging statement is reported as fatal
    // whatever level it had.
    if (overrideLevel.load() != 0 || logger.IsDomainEnabledAtAnyLevel(domain)) {
      logger.WriteLine(domain, message, LogFatal, sourceFile, line);
    }
  } catch (platform::CLibException* e) {
    e->Delete();
  } catch (...) {
    // Reporting a failure of logging must not fail in turn.
  }
}

}  // namespace

void LogStatementException(const std::string& domain, platform::CLibException* e, const char* sourceFile, int line) {
  std::string text = "unable to retrieve error message";
  if (e != nullptr) {
    char buffer[1024] = {};
    if (e->GetErrorMessage(buffer, sizeof buffer)) text = buffer;
    // Takes over the exception and frees it, after its message has been copied into text.
    e->Delete();
  }
  WriteGuardMessage(domain, "CException thrown by logging statement: \"" + EscapeForLog(text) + "\"", sourceFile,
                    line);
}

void LogStatementStdException(const std::string& domain, const std::exception& e, const char* sourceFile, int line) {
  std::string text;
  try {
    text = "std::exception thrown by logging statement: \"" + EscapeForLog(e.what()) + "\"";
  } catch (...) {
    // Building the text can itself run out of memory; the report is then given up.
    return;
  }
  WriteGuardMessage(domain, text, sourceFile, line);
}

void LogStatementUnknownException(const std::string& domain, const char* sourceFile, int line) {
  WriteGuardMessage(domain, "The logging statement threw an unknown exception.", sourceFile, line);
}

}  // namespace Logging

namespace ErrorHandling {

const CComErrorRecord& CComErrorRecord::Log(const std::string& domain) const {
  // Negative results are failures, as with COM; anything else is not logged. The record is
  // returned so that calls can be chained.
  if (result >= 0) return *this;
  int level = Logging::LogFatal;
  std::string text;
  const std::string d = Logging::EscapeForLog(description);
  if (result == ResultCode::Cancelled) {
    // A cancelled operation is the user's choice, so it is logged as information and not as fatal.
    level = Logging::LogInfo;
    text = "The user has canceled " + operation + ". (" + d + ".)";
  } else if (result == ResultCode::OutOfMemory) {
    text = "Out of memory.";
  } else if (!operation.empty()) {
    text = operation + ": " + d + ".";
  } else {
    text = "COMResult: " + d + ".";
  }
  // A failure while logging is turned into a guard message, so it does not hide the error being
  // reported.
  try {
    Logging::CLogger& logger = Logging::GetLogger();
    if (logger.IsEnabled(domain, level)) logger.WriteLine(domain, text, level, file, line);
  } catch (platform::CLibException* e) {
    Logging::LogStatementException(domain, e, file, line);
  } catch (const std::exception& e) {
    Logging::LogStatementStdException(domain, e, file, line);
  } catch (...) {
    Logging::LogStatementUnknownException(domain, file, line);
  }
  return *this;
}

}  // namespace ErrorHandling
