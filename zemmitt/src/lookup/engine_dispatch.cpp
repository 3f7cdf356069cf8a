#include "lookup/engine_dispatch.h"

#include <cstring>
#include <initializer_list>

#include "data/address_file.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "lookup/address_inquiry.h"
#include "lookup/engine_state.h"
#include "lookup/inquiry_steps.h"
#include "lookup/xref_dpc_lookup.h"
#include "platform/ascii.h"
#include "result/delivery_point_digits.h"
#include "result/line_builder.h"
#include "result/result_lines.h"
#include "scan/record_scan.h"
#include "scan/scan_classification.h"
#include "support/errors.h"
#include "support/strutil.h"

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
  std::uint8_t first_read = 1;               // the first 'N' after load reads like 'E'
};

EngineStanding g_standing{};

constexpr int kDispatchBadStackIndex = 2731;

bool FailureIsDiagnosed() { return diagnostic_recorded(nullptr) != 0; }

// Entry steps 2 to 4: the work area cleared (not for 'S'), the slots and
// the response stack bound, the line widths held to 50.
void BindRequest(ENGINE_REQ* request) {
  EngineStanding& s = g_standing;
  if (request->operation != REQUEST_STANDARDIZE) std::memset(&s.work, 0, sizeof s.work);
  s.result = candidate_slot(request, 0);
  s.parsed = &s.work.parsed;
  s.match = &s.work.match;
  s.match->slots = s.result;
  s.match->stack = s.stack;
  request->keys = s.stack;
  for (std::int8_t* max : {&request->iadl1_max, &request->iadl2_max, &request->iadl3_max}) {
    if (*max > static_cast<std::int8_t>(INPUT_LINE_MAX)) *max = static_cast<std::int8_t>(INPUT_LINE_MAX);
  }
}

void StartRequest(ENGINE_REQ* request) {
  g_standing.call_flags = 0;
  g_standing.request = request;
  BindRequest(request);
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
  request->retcc = incoming;
  STACK_ENTRY* stack = g_standing.stack;
  if (request->respn > RESPONSE_STACK_SIZE) request->respn = RESPONSE_STACK_SIZE;
  int i = 1;
  while (i < request->respn) {
    const ADDRESS_POSITION position{stack[i].block, stack[i].offset};
    ADDR_DETAIL record;
    if (address_file_op('E', &position, &record) != 0) {
      if (FailureIsDiagnosed()) request->retcc = RESULT_FAILURE;
      return;
    }
    if (record.rec_type_bits == REC_STREET) {
      std::memmove(stack + i, stack + i + 1, sizeof(STACK_ENTRY) * static_cast<std::size_t>(request->respn - i - 1));
      --request->respn;
    } else {
      ++i;
    }
  }
}


// The result steps of a record read into the result record.
void FinishRecordRead(ENGINE_REQ* request) {
  const EngineRecords r = engine_records();
  finish_candidates(request, r.match, r.parsed);
  lookup_elot(request);
  build_record_lines();
  load_last_line();
  result_last_line();
  build_result_last_line();
}

// 'E', 'N', 'P': a record of the address file by position, next or
// previous into the result record.
void RunRecordRead(ENGINE_REQ* request, char letter) {
  EngineStanding& s = g_standing;
  if (letter == REQUEST_READ_NEXT && s.first_read != 0) {
    s.first_read = 0;
    letter = REQUEST_READ_AT;
  }
  ADDR_DETAIL& detail = s.result->detail;
  const ADDRESS_POSITION position{detail.block, detail.offset};
  if (address_file_op(letter, &position, &detail) != 0) {
    // Stepping back from the first record of the file is "no previous
    // record" as much as a read that ends with record number -1.
    const bool atStart = letter == REQUEST_READ_PREVIOUS && position.block == 0 && position.offset == 0;
    if (detail.block == -1 || atStart) {
      request->retcc = letter == REQUEST_READ_NEXT ? RESULT_NO_NEXT : RESULT_NO_PREVIOUS;
    } else if (FailureIsDiagnosed()) {
      request->retcc = RESULT_FAILURE;
    }
    return;
  }
  s.result->slotstate = SLOT_CANDIDATE;
  FinishRecordRead(request);
  request->retcc = RESULT_EXACT;
}

// '5': the records of a ZIP+4 through the cross-reference file.
void RunXrefInquiry(ENGINE_REQ* request) {
  address_cache_bypass = 0;
  CANDIDATE_REC* result = g_standing.result;
  if (xref_file_op('R', request->iadl1, &result->detail, g_standing.stack, &request->respn) != 0) {
    request->retcc = FailureIsDiagnosed() ? RESULT_FAILURE : RESULT_NOT_FOUND;
    return;
  }
  request->retcc = request->respn == 1 ? RESULT_EXACT : RESULT_MULTIPLE;
  result->slotstate = SLOT_EMPTY;
  result->resaddon = static_cast<std::uint16_t>(leading_digits_value(request->iadl1 + 5, 4));
  const EngineRecords r = engine_records();
  finish_candidates(request, r.match, r.parsed);
  lookup_elot(request);
  build_record_lines();
  result_last_line();
  build_result_last_line();
}

// '0': the first of line 1, the city line and the ZIP Code that begins
// with 11 digits (line 1 when none does).
const char* DpcInquiryKey(const ENGINE_REQ* request) {
  for (const char* text : {request->iadl1, request->ictyi, request->izipc}) {
    int digits = 0;
    while (digits < 11 && platform::ascii::IsDigit(text[digits])) ++digits;
    if (digits == 11) return text;
  }
  return request->iadl1;
}

// '0': a delivery point code is 11 characters (blanks after it aside).
bool DpcInquiryKeyIsCode(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  return length == 11;
}

// '0': the records of an 11-digit delivery point code.
void RunDpcInquiry(ENGINE_REQ* request) {
  const EngineRecords r = engine_records();
  const std::uint8_t have = r.parsed->have;
  const char* key = DpcInquiryKey(request);
  if (!DpcInquiryKeyIsCode(key)) {
    request->respn = 0;
    request->retcc = RESULT_NOT_FOUND;
    return;
  }
  bool listed = false;
  const int found = xref_dpc_lookup(key, candidate_slot(request, 0), &r.result->detail,
                                    g_standing.stack, &request->respn, &listed);
  if (found != 1) {
    if (!listed) request->respn = 0;
    if (!listed && FailureIsDiagnosed()) {
      request->retcc = RESULT_FAILURE;
    } else {
      request->retcc = found < 2 ? RESULT_NOT_FOUND : RESULT_MULTIPLE;
    }
    return;
  }
  request->retcc = is_default_record(candidate_slot(request, 0), 0) != 0 ? RESULT_DEFAULT : RESULT_EXACT;
  r.parsed->have |= 0x80 | 0x20;
  r.result->slotstate = SLOT_EMPTY;
  finish_candidates(request, r.match, r.parsed);
  lookup_elot(request);
  result_last_line();
  build_result_last_line();
  build_inquiry_lines();
  r.parsed->have = have;
}

// '6': the last line and the search keys of the input.
void RunKeyLookup(ENGINE_REQ* request) {
  const EngineRecords r = engine_records();
  load_last_line();
  validate_last_line();
  r.parsed->options |= 0x40;
  standardize_input();
  std::memcpy(request->recs, r.city_name, sizeof *r.city_name);
}

void AppendStandardizedMailbox(ENGINE_REQ* request) {
  if (request->pmb[0] == '\0') return;
  char* line = (g_standing.call_flags & ENGINE_CALL_PMB_LINE3) != 0 ? request->dadl3 : request->dadl1;
  if (line[0] != '\0') bounded_append(line, " ", sizeof request->dadl1);
  bounded_append_two(line, request->pmb, " ", sizeof request->dadl1);
  bounded_append(line, request->pmbnum, sizeof request->dadl1);
}

// 'S': response-stack entry i (the first byte of line 1) standardized into
// the output. An index outside the stack answers 0 with a diagnostic.
void RunStandardizeEntry(ENGINE_REQ* request) {
  EngineStanding& s = g_standing;
  const int i = static_cast<signed char>(request->iadl1[0]);
  const int count = request->respn < RESPONSE_STACK_SIZE ? request->respn : RESPONSE_STACK_SIZE;
  if (i < 0 || i >= count) {
    set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, kDispatchModule, kDispatchBadStackIndex);
    request->retcc = RESULT_FAILURE;
    return;
  }
  const bool restandardizing = engine_state().multiple_response != 0;
  if (restandardizing && request->pmb[0] != '\0') {
    const char* at = std::strstr(request->dadl3, request->pmb);
    if (at != nullptr && std::strstr(at, request->pmbnum) != nullptr) s.call_flags |= ENGINE_CALL_PMB_LINE3;
  }
  if (s.stack[i].block == -1) {
    s.result->detail = candidate_slot(request, 8)->detail;
  } else {
    const ADDRESS_POSITION position{s.stack[i].block, s.stack[i].offset};
    if (address_file_op('E', &position, &s.result->detail) != 0) {
      if (FailureIsDiagnosed()) request->retcc = RESULT_FAILURE;
      return;
    }
  }
  if (restandardizing && i < CANDIDATE_SLOTS) {
    CANDIDATE_REC* slot = candidate_slot(request, i);
    if (std::strcmp(s.parsed->ppnum, s.result->detail.prim_high) == 0) {
      bounded_copy(slot->mpnum, s.parsed->ppnum, sizeof slot->mpnum);
    } else {
      bounded_copy(slot->mpnum, s.result->mpnum, sizeof slot->mpnum);
    }
  }
  request->retcc = RESULT_EXACT;
  finish_candidates(request, s.match, s.parsed);
  lookup_elot(request);
  if (request->mode == REQUEST_MODE_INQUIRY) {
    build_inquiry_lines();
  } else {
    build_record_lines();
  }
  load_last_line();
  result_last_line();
  build_result_last_line();
  if (restandardizing) AppendStandardizedMailbox(request);
}

void RunOperation(ENGINE_REQ* request, std::uint8_t incoming) {
  const auto operation = static_cast<std::uint8_t>(request->operation);
  switch (operation) {
    case REQUEST_OPEN:
      request->retcc = engine_open();
      return;
    case REQUEST_CLOSE:
      if (!engine_close_files()) request->retcc = RESULT_FAILURE;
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
    case REQUEST_ADDRESS_INQUIRY:
      run_address_inquiry();
      return;
    case REQUEST_STANDARDIZE:
      RunStandardizeEntry(request);
      return;
    case REQUEST_KEY_LOOKUP:
      RunKeyLookup(request);
      return;
    case REQUEST_XREF_INQUIRY:
      RunXrefInquiry(request);
      return;
    case REQUEST_DPC_INQUIRY:
      RunDpcInquiry(request);
      return;
    case REQUEST_READ_AT:
    case REQUEST_READ_NEXT:
    case REQUEST_READ_PREVIOUS:
      RunRecordRead(request, static_cast<char>(operation));
      return;
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, kDispatchModule, 2729);
      request->retcc = RESULT_FAILURE;
      return;
  }
}

}  // namespace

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
  clear_scan_abort();
  const std::uint8_t incoming = request->retcc;
  request->retcc = RESULT_ENGINE_OK;
  set_diagnostic(DIAG_CLEAR, 0, 0, 0, 0);
  take_data_damage();
  RunOperation(request, incoming);
  run_inquiry_closing_steps();
  // A damaged data file fails the request, whatever the steps made of the
  // records they could read: its answer would not be the file's.
  if (take_data_damage()) request->retcc = RESULT_FAILURE;
  return request->retcc;
}

void engine_set_current_request(ENGINE_REQ* request) {
  if (request == nullptr) return;
  g_standing.request = request;
  g_standing.result = candidate_slot(request, 0);
}

void engine_repeat_entry_steps() {
  ENGINE_REQ* request = g_standing.request;
  if (request == nullptr) return;
  BindRequest(request);
  request->retcc = RESULT_ENGINE_OK;
  set_diagnostic(DIAG_CLEAR, 0, 0, 0, 0);
}

STACK_ENTRY* engine_response_stack() { return g_standing.stack; }

}  // namespace zemmitt
