// The lookup exports' work.
#include "exports/lookup_frame.h"

#include <cstring>

#include "exports/inquiry_transfer.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Answers two lookups through the request block in engine_state(). A delivery point code takes the
// same load, dispatch and store path as an address inquiry and then has its stack entries
// completed. A city fills the block directly and reads its record from the raw bytes of the reply.
// Both overwrite the block, so candidates of an earlier inquiry can no longer be scrolled or
// standardized.
constexpr int kLookupNotOpen = 2;
constexpr int kLookupStackPage = 10;
constexpr char kLookupZipRangeMode = '6';
constexpr std::uint8_t kLookupZipOnFile = 0x01;  // the match context's class flags

}  // namespace

int frame_dpc_inquiry(ZIP4_PARM* parm) {
  if (!zemmitt::engine_is_open()) return kLookupNotOpen;
  if (parm == nullptr) return 1;
  load_inquiry_input(parm);
  ENGINE_REQ* request = &engine_state().request;
  request->operation = REQUEST_DPC_INQUIRY;
  const std::uint8_t code = zip4_engine_dispatch(request);
  store_inquiry_result(parm, REQUEST_DPC_INQUIRY);
  char addon[5] = {};
  const std::size_t length = strnlen(parm->iadl1, sizeof parm->iadl1 - 1);
  // The add-on is characters six to nine of the code: "12345678901" gives "6789". Five characters
  // or fewer leave it empty.
  if (length > 5) bounded_copy_prefix(addon, parm->iadl1 + 5, 4, sizeof addon);
  const int entries = parm->respn < kLookupStackPage ? parm->respn : kLookupStackPage;
  for (int i = 0; i < entries; ++i) {
    bounded_copy(parm->stack[i].addon_low, addon, sizeof parm->stack[i].addon_low);
    bounded_copy(parm->stack[i].addon_high, addon, sizeof parm->stack[i].addon_high);
  }
  // Only a result above RESULT_MULTIPLE names one record, so otherwise the store's ZIP and route
  // stand.
  if (request->retcc > RESULT_MULTIPLE) {
    const ADDR_DETAIL& result = candidate_slot(request, 0)->detail;
    bounded_copy(parm->zipc, result.zip_code, sizeof parm->zipc);
    bounded_copy(parm->cris, result.carr_rt, sizeof parm->cris);
  }
  return code == RESULT_FAILURE ? 1 : 0;
}

int frame_city_zip_range(GET_ZIPCODE_STRUCT* block) {
  if (!zemmitt::engine_is_open()) return kLookupNotOpen;
  if (block == nullptr) return 1;
  ENGINE_REQ* request = &engine_state().request;
  std::memset(request, 0, sizeof *request);
  bounded_copy_prefix(request->ictyi, block->input_cityst, sizeof request->ictyi - 1, sizeof request->ictyi);
  request->operation = REQUEST_KEY_LOOKUP;
  request->mode = kLookupZipRangeMode;
  request->iadl1_max = request->iadl2_max = request->iadl3_max = static_cast<std::int8_t>(INPUT_LINE_MAX);
  const std::uint8_t code = zip4_engine_dispatch(request);
  // Leaves before any output field is touched, also when the last line is valid but the ZIP flag
  // is set.
  if (code != RESULT_LAST_LINE_VALID || (engine_records().match->ctlflags & kLookupZipOnFile) != 0) return 1;
  // Works on a copy, so the terminators forced below do not alter the reply.
  CITY_NAME_REC city{};
  std::memcpy(&city, request->recs, sizeof city);
  city.city_name[sizeof city.city_name - 1] = '\0';
  city.state_abbrev[sizeof city.state_abbrev - 1] = '\0';
  bounded_copy_append_two(block->output_cityst, city.city_name, " ", city.state_abbrev, sizeof block->output_cityst);
  bounded_copy_prefix(block->low_zipcode, city.zip_low, 5, sizeof block->low_zipcode);
  bounded_copy_prefix(block->high_zipcode, city.zip_high, 5, sizeof block->high_zipcode);
  // Three packed bytes give six digits: 0x12 0x34 0x56 becomes "123456".
  unpack_bcd(city.finances[0], 3, block->finance_num, 6);
  block->finance_num[6] = '\0';
  return 0;
}

}  // namespace zemmitt
