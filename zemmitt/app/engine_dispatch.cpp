#include "app/engine_dispatch.h"

#include <cstring>
#include <initializer_list>

#include "app/address_file.h"
#include "app/errors.h"
#include "app/line_builder.h"
#include "app/xref_file.h"
#include "app/zip5_file.h"

namespace zemmitt {

namespace {

constexpr int kDispatchModule = 4;

// The work area, cleared at the start of every request but 'S'.
struct EngineWorkArea {
  PARSED_ADDR parsed;
  MATCH_CTX match;
  LINE_REC line;
  CITY_ZIP_REC city_zip;
  CITY_NAME_REC city_name;
};

// What the engine keeps between requests.
struct EngineStanding {
  ENGINE_REQ* request;
  CANDIDATE_REC* result;
  PARSED_ADDR* parsed;
  MATCH_CTX* match;
  EngineWorkArea work;
  STACK_ENTRY stack[RESPONSE_STACK_SIZE];
  std::uint8_t call_flags;
  char line1_override[LINE1_OVERRIDE_SIZE];  // survives from one request to the next
};

EngineStanding g_standing{};

// Tells a real error from a plain "not found" after a file operation returns non-zero. It relies
// on the dispatcher having cleared the diagnostic before the operation ran.
bool FailureIsDiagnosed() { return diagnostic_recorded(nullptr) != 0; }

void StartRequest(ENGINE_REQ* request) {
  EngineStanding& s = g_standing;
  s.call_flags = 0;
  s.request = request;
  if (request->operation != REQUEST_STANDARDIZE) std::memset(&s.work, 0, sizeof s.work);
  s.result = candidate_slot(request, 0);
  s.parsed = &s.work.parsed;
  s.match = &s.work.match;
  s.match->slots = s.result;
  s.match->stack = s.stack;
  // The caller gets a pointer to the static stack, not a copy; it must not free it, and later
  // requests reuse the entries.
  request->keys = s.stack;
  for (std::int8_t* max : {&request->iadl1_max, &request->iadl2_max, &request->iadl3_max}) {
    // Only lowers a limit: 60 becomes 50, which leaves room for the NUL in the 51-byte line
    // fields.
    if (*max > static_cast<std::int8_t>(INPUT_LINE_MAX)) *max = static_cast<std::int8_t>(INPUT_LINE_MAX);
  }
}

// 16 and 17: the cross-reference walk of the ZIP Code in line 1.
void RunXrefWalk(ENGINE_REQ* request, int operation) {
  if (xref_file_op(operation, request->iadl1, &g_standing.result->detail, g_standing.stack, &request->respn) == 0) {
    request->retcc = RESULT_EXACT;
  } else {
    request->retcc = FailureIsDiagnosed() ? RESULT_FAILURE : RESULT_NOT_FOUND;
  }
}

// 'Y' and 'Z': the next or the given ZIP Code record into the candidate area.
void RunZipRecord(ENGINE_REQ* request, char letter) {
  // The record covers the same bytes as the candidate slots, so slot 0, the result record, is
  // overwritten too.
  auto* record = reinterpret_cast<CITY_ZIP_REC*>(request->recs);
  char zip[sizeof request->izipc];
  std::memcpy(zip, request->izipc, sizeof zip);
  zip[sizeof zip - 1] = '\0';
  if (zip5_file_op(letter == REQUEST_NEXT_ZIP ? 'N' : 'R', zip, record) == 0) {
    request->retcc = RESULT_LAST_LINE_VALID;
  } else {
    request->retcc = FailureIsDiagnosed() ? RESULT_FAILURE : RESULT_LAST_LINE_INVALID;
  }
}

// 's': street records leave the response stack; entry 0 always stays.
void DropStreetEntries(ENGINE_REQ* request, std::uint8_t incoming) {
  // The dispatcher has already preset retcc, so the caller's earlier result code is put back; only
  // a diagnosed read failure replaces it.
  request->retcc = incoming;
  STACK_ENTRY* stack = g_standing.stack;
  if (request->respn > RESPONSE_STACK_SIZE) request->respn = RESPONSE_STACK_SIZE;
  int i = 1;
  while (i < request->respn) {
    const ADDRESS_POSITION position{stack[i].block, stack[i].offset};
    ADDR_DETAIL record;
    if (address_file_op('E', &position, &record) != 0) {
      if (FailureIsDiagnosed()) request->retcc = RESULT_FAILURE;
      // Entries already removed stay removed; the rest remain unexamined.
      return;
    }
    if (record.rec_type_bits == REC_STREET) {
      // With respn 5 and i 2, entries 3 and 4 move down and respn becomes 4. i stays put so that
      // the entry moved into its place is tested next.
      std::memmove(stack + i, stack + i + 1, sizeof(STACK_ENTRY) * static_cast<std::size_t>(request->respn - i - 1));
      --request->respn;
    } else {
      ++i;
    }
  }
}

void RunOperation(ENGINE_REQ* request, std::uint8_t incoming) {
  const auto operation = static_cast<std::uint8_t>(request->operation);
  switch (operation) {
    case REQUEST_OPEN:
      request->retcc = engine_open();
      return;
    case REQUEST_CLOSE:
      if (!engine_close_files()) request->retcc = RESULT_FAILURE;
      // Runs even when closing the files failed.
      engine_release();
      return;
    case REQUEST_RELEASE:
      engine_release();
      return;
    case REQUEST_XREF_WALK_FIRST:
    case REQUEST_XREF_WALK_NEXT:
      RunXrefWalk(request, operation);
      return;
    case REQUEST_NEXT_ZIP:
    case REQUEST_ZIP:
      RunZipRecord(request, static_cast<char>(operation));
      return;
    case REQUEST_DROP_STREETS:
      DropStreetEntries(request, incoming);
      return;
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, kDispatchModule, 2729);
      request->retcc = RESULT_FAILURE;
      return;
  }
}

}  // namespace

// Prepares the state without running an operation; retcc and the diagnostic stay as they are.
void engine_start_request(ENGINE_REQ* request) {
  if (request != nullptr) StartRequest(request);
}

EngineRecords engine_records() {
  EngineStanding& s = g_standing;
  return EngineRecords{s.request, s.result, s.parsed, s.match, &s.work.line, &s.work.city_zip, &s.work.city_name};
}

char* engine_line1_override() { return g_standing.line1_override; }

std::uint8_t* engine_call_flags() { return &g_standing.call_flags; }

std::uint8_t zip4_engine_dispatch(ENGINE_REQ* request) {
  if (request == nullptr) return RESULT_FAILURE;
  StartRequest(request);
  // Must be read before the preset below overwrites it.
  const std::uint8_t incoming = request->retcc;
  // Stands as the answer of operations that set no code themselves, such as a successful close.
  request->retcc = RESULT_ENGINE_OK;
  set_diagnostic(DIAG_CLEAR, 0, 0, 0, 0);
  RunOperation(request, incoming);
  return request->retcc;
}

STACK_ENTRY* engine_response_stack() { return g_standing.stack; }

}  // namespace zemmitt
