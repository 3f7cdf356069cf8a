#pragma once
#include <mutex>

namespace platform {
// Guards every read and change of the process environment, the time zone
// included (local-time conversion reads TZ).
std::recursive_mutex& EnvironmentLock();
}  // namespace platform
