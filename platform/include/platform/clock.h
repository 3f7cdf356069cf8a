#pragma once
// Time: the wall clock, a 32-bit millisecond tick counter and local-time
// conversion. Tests may replace the clock and the time zone.

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// Seconds since 1970-01-01 UTC.
std::int64_t UnixTimeNow();
// 100-nanosecond intervals since 1601-01-01 UTC.
std::int64_t SystemTime100ns();
// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t TickCount();

// Local time of a moment; false when it cannot be converted.
bool ToLocalTime(std::int64_t unixSeconds, std::tm* out);
// The moment of a local time (tm_isdst as given, -1 lets the system decide);
// -1 when the calendar cannot convert it.
std::int64_t FromLocalTime(std::tm local);

// Replaces the time zone of the process (a TZ value such as "UTC" or
// "America/New_York"); an empty text restores the system's zone.
void SetTimeZone(const std::string& zone);

// A clock that tests drive by hand. Once set, UnixTimeNow, SystemTime100ns and
// TickCount all follow it; advancing it moves all three.
void SetManualClock(std::int64_t unixSeconds);
void AdvanceManualClock(std::int64_t milliseconds);
void ClearManualClock();

}  // namespace platform
