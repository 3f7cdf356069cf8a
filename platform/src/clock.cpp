/*
 * Supplies wall time, ticks and local-time conversion, with a manual clock that can stand in for
 * the system's. While a manual time is set, the seconds, 100 ns and tick readings derive from one
 * stored millisecond value. Local-time conversions and time zone changes share one recursive lock,
 * because they all depend on the process-wide TZ setting.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "environment_lock.h"

namespace platform {

std::recursive_mutex& EnvironmentLock() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static std::recursive_mutex lock;
  return lock;
}

namespace {
// Manual clock in milliseconds since 1970; manualSet says whether it is used.
std::atomic<bool> manualSet{false};
std::atomic<std::int64_t> manualMs{0};

std::int64_t NowMs() {
  if (manualSet.load()) return manualMs.load();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

std::int64_t UnixTimeNow() {
  const std::int64_t ms = NowMs();
  // Rounds down for times before 1970: -1 ms gives -((1 + 999) / 1000) = -1, where plain division
  // would give 0.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t SystemTime100ns() {
  constexpr std::int64_t kEpochDifference = 11644473600LL;  // 1601 to 1970 in seconds
  if (manualSet.load()) return (manualMs.load() + kEpochDifference * 1000) * 10000;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return ns / 100 + kEpochDifference * 10000000;
}

std::uint32_t TickCount() {
  // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
  if (manualSet.load()) return static_cast<std::uint32_t>(manualMs.load());
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<std::uint32_t>(ms);
}

bool ToLocalTime(std::int64_t unixSeconds, std::tm* out) {
  if (out == nullptr) return false;
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::lock_guard lock(EnvironmentLock());
  return ::localtime_r(&t, out) != nullptr;
}

std::int64_t FromLocalTime(std::tm local) {
  std::lock_guard lock(EnvironmentLock());
  const std::time_t t = std::mktime(&local);
  return t == static_cast<std::time_t>(-1) ? -1 : static_cast<std::int64_t>(t);
}

void SetTimeZone(const std::string& zone) {
  std::lock_guard lock(EnvironmentLock());
  if (zone.empty()) {
    ::unsetenv("TZ");
  } else {
    ::setenv("TZ", zone.c_str(), 1);
  }
  ::tzset();
}

void SetManualClock(std::int64_t unixSeconds) {
  // The time is stored before the flag, so a reader that sees the flag newly set also finds the
  // new time.
  manualMs.store(unixSeconds * 1000);
  manualSet.store(true);
}

void AdvanceManualClock(std::int64_t milliseconds) { manualMs.fetch_add(milliseconds); }

void ClearManualClock() { manualSet.store(false); }

}  // namespace platform
