// The address-inquiry exports' work.
#include "exports/inquiry_frame.h"

#include <cstring>

#include "addons/dpv/dpv_inquiry_step.h"
#include "exports/inquiry_transfer.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Runs the address operations on the one request block in engine_state(). Most load the caller's
// fields, set the operation letter, dispatch, and copy the answer back into ZIP4_PARM. Scrolling
// and standardizing load nothing: they work on what the previous inquiry left in that block, so
// another load in between takes their candidates away.
constexpr int kFrameNotOpen = 2;

}  // namespace

int frame_address_inquiry(ZIP4_PARM* parm) {
  if (!zemmitt::engine_is_open()) return kFrameNotOpen;
  if (parm == nullptr) return 1;
  load_inquiry_input(parm);
  ENGINE_REQ* request = &engine_state().request;
  request->operation = REQUEST_ADDRESS_INQUIRY;
  const std::uint8_t code = zip4_engine_dispatch(request);
  store_inquiry_result(parm, REQUEST_ADDRESS_INQUIRY);
  // retcc is the value store_inquiry_result has just written, so this test must follow the store.
  if (parm->retcc != 0 && config_value_is("DPVFLAG", -1, "Y", -1) != 0) run_inquiry_dpv_step(parm, request);
  return code == RESULT_FAILURE ? 1 : 0;
}

int frame_xref_inquiry(ZIP4_PARM* parm) {
  if (!zemmitt::engine_is_open()) return kFrameNotOpen;
  if (parm == nullptr) return 1;
  load_inquiry_input(parm);
  ENGINE_REQ* request = &engine_state().request;
  request->operation = REQUEST_XREF_INQUIRY;
  const std::uint8_t code = zip4_engine_dispatch(request);
  store_inquiry_result(parm, REQUEST_XREF_INQUIRY);
  // Replaces the ZIP and route set by the store, whatever the result code was.
  const ADDR_DETAIL& result = candidate_slot(request, 0)->detail;
  bounded_copy(parm->zipc, result.zip_code, sizeof parm->zipc);
  bounded_copy(parm->cris, result.carr_rt, sizeof parm->cris);
  parm->dpbc[0] = '\0';
  return code == RESULT_FAILURE ? 1 : 0;
}

int frame_scroll(ZIP4_PARM* parm) {
  if (!zemmitt::engine_is_open()) return kFrameNotOpen;
  if (parm == nullptr) return 1;
  return scroll_candidates(parm);
}

int frame_standardize_entry(ZIP4_PARM* parm, int index) {
  if (!zemmitt::engine_is_open()) return kFrameNotOpen;
  ENGINE_REQ* request = &engine_state().request;
  // respn still holds the candidate count of the last inquiry, so this check must come before the
  // dispatch.
  if (parm == nullptr || index < 0 || index >= request->respn) return 1;
  request->operation = REQUEST_STANDARDIZE;
  request->mode = REQUEST_MODE_INQUIRY;
  request->iadl1_max = request->iadl2_max = request->iadl3_max = static_cast<std::int8_t>(INPUT_LINE_MAX);
  // The index travels as a raw byte, not as a digit: candidate 3 is sent as the value 3, not '3'.
  request->iadl1[0] = static_cast<char>(index);
  const std::uint8_t code = zip4_engine_dispatch(request);
  store_inquiry_result(parm, REQUEST_STANDARDIZE);
  if (engine_state().multiple_response == 0) {
    const std::size_t length = strnlen(parm->stack[0].sec_name, sizeof parm->stack[0].sec_name - 1);
    std::memcpy(parm->dadl2, parm->stack[0].sec_name, length);
    parm->dadl2[length] = '\0';
  }
  return code == RESULT_FAILURE ? 1 : 0;
}

int frame_address_key(ZIP4_PARM* parm) {
  if (!zemmitt::engine_is_open()) return kFrameNotOpen;
  if (parm == nullptr) return 1;
  load_inquiry_input(parm);
  ENGINE_REQ* request = &engine_state().request;
  request->operation = REQUEST_KEY_LOOKUP;
  request->mode = REQUEST_MODE_INQUIRY;
  const std::uint8_t code = zip4_engine_dispatch(request);
  // The key is 3 + 4 + 5 raw bytes at offsets 0, 3 and 7, without a terminator. It is copied even
  // when the engine fails; nothing else in parm is written.
  std::memcpy(parm->adrkey, request->finance, 3);
  std::memcpy(parm->adrkey + 3, request->streetkey, 4);
  std::memcpy(parm->adrkey + 7, request->numberkey, 5);
  return code == RESULT_FAILURE ? 1 : 0;
}

}  // namespace zemmitt
