#pragma once
// The engine's one process-wide state: whether it is open, the data and
// file dates of the open data, the request block of the frame exports, the
// abort flag, and the lock that keeps the exports from overlapping.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "lookup/engine_records.h"

namespace zemmitt {

constexpr const char* ENGINE_VERSION_TEXT = "3.17.08.N";
constexpr std::size_t ENGINE_VERSION_SIZE = 10;
constexpr std::size_t ENGINE_DATE_SIZE = 9;

struct EngineState {
  std::int32_t open_count;      // 0 closed, 1 open
  std::int32_t open_attempted;  // 1 from the start of an open attempt to the final close
  char data_date[ENGINE_DATE_SIZE];  // "YYYYMMDD"
  char file_date[ENGINE_DATE_SIZE];  // FILEDATE_C of the city-state file
  EngineRequest request;             // the block of the frame and inquiry exports
  std::int32_t next_stack_index;     // next candidate that scrolling delivers
  std::int32_t multiple_response;    // set while multiple responses are resolved by DPV
  std::uint8_t ignore_dpv_restriction;  // IGNR_DPV_RESTRICTION was "Y" at open
};

// The state (dates start as "00000000").
EngineState& engine_state();

// Every export but z4abort holds this lock while it runs: overlapping calls
// wait. Exports that run other exports call their unlocked entries.
std::mutex& engine_api_lock();

// Runs an export's work under the API lock; an exception answers fallback,
// so none leaves the library.
template <typename Result, typename Call>
Result run_export_locked(Result fallback, Call call) noexcept {
  try {
    const std::lock_guard<std::mutex> hold(engine_api_lock());
    return call();
  } catch (...) {
    return fallback;
  }
}

// z4open succeeded and no z4close has ended it.
inline bool engine_is_open() { return engine_state().open_count > 0; }

// The abort flag: set by z4abort from any thread, taken (read and cleared)
// by the candidate loop of an inquiry. A set that arrives after the loop
// stays pending for the next inquiry.
void engine_request_abort();
bool engine_take_abort();
bool engine_abort_pending();

// The data date from DBDATE_C (db) and FILEDATE_C (file), each "YYYYMMDD"
// or null: db's date (a 15th that differs from file becomes the 16th; an
// invalid day counts on into the next month), else 9 days before file (a
// 15th or a month above 12 as it stands), else "00000000". out holds 9
// bytes.
void compute_data_date(const char* db, const char* file, char* out);

}  // namespace zemmitt
