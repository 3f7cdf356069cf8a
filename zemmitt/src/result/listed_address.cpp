// The early-warning and out-of-range-alias checks.
#include "result/listed_address.h"

#include <cctype>
#include <cstring>

#include "data/special_lists.h"
#include "lookup/engine_dispatch.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::size_t kListedLineSize = 51;
constexpr std::size_t kListedUnitTextSize = 32;

// The input line is the standardized line already: an exact street match in
// the validated ZIP Code whose output line 1 equals it.
bool InputIsStandardized(const ENGINE_REQ* q, const CANDIDATE_REC* result) {
  // Cheap tests come first; the two lines are built only when street and ZIP Code already agree.
  if (result->wstreet.weight != 100 || result->wstreet.penalty != 0) return false;
  if (std::strcmp(q->zip5, result->detail.zip_code) != 0) return false;
  // Both buffers start zeroed because the helpers leave the text untouched when their source field
  // is empty.
  char output[kListedLineSize] = {};
  char input[kListedLineSize] = {};
  copy_output_line1(output, q, 50);
  build_input_delivery_line(input, q, 50);
  return std::strcmp(output, input) == 0;
}

}  // namespace

int check_listed_address(int kind) {
  const EngineRecords r = engine_records();
  const ENGINE_REQ* q = r.request;
  if (q == nullptr || q->retcc < RESULT_MULTIPLE) return 0;
  // An input that is already standardized returns before either list is consulted.
  if (InputIsStandardized(q, r.result)) return 0;
  // The list operation reports a hit as 0, which is turned into 1 here.
  if (kind == LISTED_EARLY_WARNING) return ews_file_op('L', q->zip5, q->iadl1) == 0 ? 1 : 0;
  if (kind == LISTED_OUT_OF_RANGE_ALIAS) {
    return ora_file_op('L', q->zip5, q->iadl1, r.result->detail.zip_code, q->dadl1) == 0 ? 1 : 0;
  }
  return -1;
}

int build_input_delivery_line(char* text, const ENGINE_REQ* request, std::size_t size) {
  if (text == nullptr || request == nullptr || size < 1) return -1;
  // With an empty input line the text stays as the caller passed it and is still searched below,
  // so it must be a terminated string.
  if (request->iadl1[0] != '\0') bounded_copy(text, request->iadl1, size);
  if (request->punit[0] != '\0') {
    // The designator is searched with blanks on both sides, so "APT" is not found inside "APTOS".
    // "5 MAIN ST" with unit "APT" and number "3" becomes "5 MAIN ST APT 3".
    char unit[kListedUnitTextSize] = {};
    bounded_copy_append_two(unit, " ", request->punit, " ", sizeof unit);
    if (std::strstr(text, unit) == nullptr) bounded_append_two(text, unit, request->psnum, size);
  }
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char* c = text; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return 0;
}

int copy_output_line1(char* text, const ENGINE_REQ* request, std::size_t size) {
  if (text == nullptr || request == nullptr || size < 2) return -1;
  if (request->dadl1[0] != '\0') bounded_copy_prefix(text, request->dadl1, size - 1, size);
  return 0;
}

}  // namespace zemmitt
