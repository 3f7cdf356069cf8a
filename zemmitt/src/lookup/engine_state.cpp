#include "lookup/engine_state.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "support/strutil.h"

namespace zemmitt {

namespace {

EngineState g_engine = [] {
  EngineState s{};
  std::memcpy(s.data_date, "00000000", ENGINE_DATE_SIZE);
  std::memcpy(s.file_date, "00000000", ENGINE_DATE_SIZE);
  return s;
}();

std::mutex g_apiLock;
std::atomic<std::uint8_t> g_abortFlag{0};

// The value of the decimal digits of text[from, from + count) (as far as
// they go).
int DatePart(const char* text, std::size_t from, std::size_t count) {
  return static_cast<int>(leading_digits_value(text + from, count));
}

// A date text of at most 8 characters, padded with NULs to 9 bytes.
void TakeDateText(const char* text, char* out) {
  std::memset(out, 0, ENGINE_DATE_SIZE);
  if (text != nullptr) std::memcpy(out, text, strnlen(text, 8));
}

// Year, month and day counted on as a calendar does (a day or month past
// its end runs into the next), written "YYYYMMDD"; days are added after.
void WriteCivilDate(int year, int month, int day, int add_days, char* out) {
  using namespace std::chrono;
  const year_month first = year_month{std::chrono::year{year}, January} + months{month - 1};
  const sys_days date = sys_days{first / 1} + days{day - 1 + add_days};
  const year_month_day ymd{date};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  std::memset(out, 0, ENGINE_DATE_SIZE);
  std::memcpy(out, text, strnlen(text, ENGINE_DATE_SIZE - 1));
}

}  // namespace

EngineState& engine_state() { return g_engine; }

std::mutex& engine_api_lock() { return g_apiLock; }

void engine_request_abort() { g_abortFlag.store(1, std::memory_order_release); }

bool engine_take_abort() { return g_abortFlag.exchange(0, std::memory_order_acq_rel) != 0; }

bool engine_abort_pending() { return g_abortFlag.load(std::memory_order_acquire) != 0; }

void compute_data_date(const char* db, const char* file, char* out) {
  char d[ENGINE_DATE_SIZE];
  char f[ENGINE_DATE_SIZE];
  TakeDateText(db, d);
  TakeDateText(file, f);
  if (d[0] != '\0') {
    int day = DatePart(d, 6, 2);
    const int month = DatePart(d, 4, 2);
    if (day == 15 && std::strcmp(d, f) != 0) day = 16;
    if (month > 12) {
      std::memcpy(out, d, ENGINE_DATE_SIZE);
    } else {
      WriteCivilDate(DatePart(d, 0, 4), month, day, 0, out);
    }
  } else if (f[0] != '\0') {
    const int month = DatePart(f, 4, 2);
    const int day = DatePart(f, 6, 2);
    if (month > 12 || day == 15) {
      std::memcpy(out, f, ENGINE_DATE_SIZE);
    } else {
      WriteCivilDate(DatePart(f, 0, 4), month, day, -9, out);
    }
  } else {
    std::memcpy(out, "00000000", ENGINE_DATE_SIZE);
  }
}

}  // namespace zemmitt
