#include "platform/process.h"

#include <dlfcn.h>
#include <pthread.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "environment_lock.h"

namespace platform {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string ModulePathOf(const void* addressInModule) {
  Dl_info info{};
  link_map* module = nullptr;
  if (::dladdr1(addressInModule, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  // The program itself has no name of its own in the loader's list: the
  // name given is how it was started, which a change of the working folder
  // can make wrong.
  if (module != nullptr && module->l_name != nullptr && module->l_name[0] == '\0') return ExecutablePath();
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved) != nullptr) return resolved;
  return info.dli_fname;
}

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(::getpid()); }

namespace {

// The calling thread's id, asked of the system once per thread; a forked
// child forgets it, its one thread having an id of its own.
thread_local std::uint32_t threadIdSeen = 0;

void ForgetThreadId() { threadIdSeen = 0; }

}  // namespace

std::uint32_t ThreadId() {
  static const bool forgetsAtFork = ::pthread_atfork(nullptr, nullptr, ForgetThreadId) == 0;
  static_cast<void>(forgetsAtFork);
  if (threadIdSeen == 0) threadIdSeen = static_cast<std::uint32_t>(::syscall(SYS_gettid));
  return threadIdSeen;
}

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
  std::lock_guard lock(EnvironmentLock());
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
  std::lock_guard lock(EnvironmentLock());
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool UnsetEnvironmentVariable(const std::string& name) {
  std::lock_guard lock(EnvironmentLock());
  return ::unsetenv(name.c_str()) == 0;
}

}  // namespace platform
