#pragma once
// The matching engine's one entry: zip4_engine_dispatch runs the request
// that a block's operation names and leaves the results in the block. The
// engine's open ('O') and close ('C', then the releases of 'c') run under it.

#include <cstddef>
#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// Runs request->operation and returns the result code (also left in
// retcc): 91 for a successful open or close, 0 on failure (a diagnostic is
// recorded).
std::uint8_t zip4_engine_dispatch(ENGINE_REQ* request);

// Operation 'O': checks that the data files belong to one release, opens
// them (and the special lists and the eLOT files when configured) and
// applies the run-time switches. 91, or 0 with the error recorded.
std::uint8_t engine_open();

// The steps of 'C' before 'c': closes the special lists, then the ZIP5,
// eLOT, city-state, cross-reference and address files, stopping at the
// first close that fails (false).
bool engine_close_files();

// The releases of 'c': the configuration, the run-time switches, and every
// row of the file layer still open.
void engine_release();

// The engine's table store: every row of the file layer still open is
// closed.
void release_table_store();

// Response-stack storage of the engine, which survives from one request
// to the next.
STACK_ENTRY* engine_response_stack();

// The records of the current request as the engine's steps reach them: the
// request, its result record (candidate slot 0), and the work area's parsed
// address, match context, line record and ZIP Code and City-State buffers.
struct EngineRecords {
  ENGINE_REQ* request;
  CANDIDATE_REC* result;
  PARSED_ADDR* parsed;
  MATCH_CTX* match;
  LINE_REC* line;
  CITY_ZIP_REC* city_zip;
  CITY_NAME_REC* city_name;
};
EngineRecords engine_records();

// The entry steps of every request: request becomes the current request,
// the work area is cleared (not for 'S'), the slots and the response stack
// are bound and the caller's line widths are held to 50.
void engine_start_request(ENGINE_REQ* request);

// Makes request the current request (its slot 0 the result record) without
// the entry steps: the work area stays as the last request left it.
void engine_set_current_request(ENGINE_REQ* request);

// The entry steps once more inside a running request (a re-run of the
// inquiry): the work area cleared (not for 'S'), slots and stack bound,
// widths held, retcc 91 and the diagnostic cleared. The per-call flags stay.
void engine_repeat_entry_steps();

// The line-1 override: a standardized line 1 for an unmatched address,
// kept from one request to the next (LINE1_OVERRIDE_SIZE bytes).
constexpr std::size_t LINE1_OVERRIDE_SIZE = 51;
char* engine_line1_override();

// The per-call flag byte of the current request, cleared on every entry:
// ENGINE_CALL_POSTDIR_CONFLICT when the scan found a post-directional
// conflict, ENGINE_CALL_PMB_LINE3 when the private mailbox stays on line 3.
constexpr std::uint8_t ENGINE_CALL_POSTDIR_CONFLICT = 0x01;
constexpr std::uint8_t ENGINE_CALL_PMB_LINE3 = 0x02;
std::uint8_t* engine_call_flags();

// The ZIP Code record that the eLOT lookups of the engine share.
ZIP5_DETAIL* engine_elot_zip_record();

}  // namespace zemmitt
