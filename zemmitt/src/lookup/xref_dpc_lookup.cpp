// The candidates of a delivery point code.
#include "lookup/xref_dpc_lookup.h"

#include <cstring>
#include <memory>

#include "data/address_file.h"
#include "data/xref_file.h"
#include "lookup/engine_dispatch.h"
#include "result/delivery_point_digits.h"
#include "scan/number_pattern.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::size_t kDpcCodeLength = 11;
constexpr std::size_t kDpcKeyLength = 9;
constexpr std::size_t kDpcAddonAt = 5;
constexpr std::size_t kDpcAddonLength = 4;
constexpr std::size_t kDpcDigitsAt = 9;
constexpr std::size_t kDpcRangeEndMax = 127;
constexpr std::uint8_t kDpcSecondaryLeadingZero = 0x02;  // flags_f

// The code as 11 characters and a terminator (shorter codes padded with NULs).
struct DpcCode {
  char text[kDpcCodeLength + 2] = {};
  char addon[kDpcAddonLength + 1] = {};
  explicit DpcCode(const char* code) {
    if (code != nullptr) std::memcpy(text, code, strnlen(code, kDpcCodeLength));
    std::memcpy(addon, text + kDpcAddonAt, kDpcAddonLength);
  }
};

// The request and match context the barcode digits are computed against:
// the engine's current ones, or blank ones outside a request.
struct DpcContext {
  const ENGINE_REQ* request;
  const MATCH_CTX* match;
};

DpcContext dpc_context() {
  static const auto blankRequest = std::make_unique<ENGINE_REQ>();
  static const auto blankMatch = std::make_unique<MATCH_CTX>();
  const EngineRecords r = engine_records();
  if (r.request == nullptr || r.match == nullptr) return {blankRequest.get(), blankMatch.get()};
  return {r.request, r.match};
}

// The two delivery point digits and check digit of a number of record c.
void dpc_digits(const CANDIDATE_REC& c, const char* number, const char* addon, char* out) {
  const DpcContext context = dpc_context();
  compute_dpbc(context.request, context.match, &c, number, number, addon, out);
}

// The value of the digits that begin text, within width bytes: a primary
// number has up to ten, past what 32 bits hold.
long long dpc_leading_value(const char* text, std::size_t width) {
  long long value = 0;
  for (std::size_t i = 0; i < width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool dpc_is_box_range(const ADDR_DETAIL& d) {
  return d.rec_type_bits == REC_PO_BOX && d.addon_low != 0 && d.addon_low != d.addon_high;
}

bool dpc_is_unit_record(const ADDR_DETAIL& d) {
  return d.rec_type_bits == REC_HIGH_RISE && d.unit[0] != '\0' &&
         (d.sec_high[0] != '\0' || (d.flags_f & kDpcSecondaryLeadingZero) != 0);
}

// A PO Box range names its boxes through the add-on: the box of the code's
// add-on becomes the slot's candidate when its parity fits the range and
// its delivery point digits are the code's. 1 when it does, else 0 with
// the slot cleared.
int dpc_box_candidate(CANDIDATE_REC* slot, const ADDR_DETAIL& d, const DpcCode& code) {
  *slot = CANDIDATE_REC{};
  slot->detail = d;
  slot->slotstate = SLOT_EMPTY;
  slot->resaddon = static_cast<std::uint16_t>(leading_digits_value(code.addon, kDpcAddonLength));
  bool acceptable = true;
  if (d.prim_low[0] == '\0') {
    bounded_copy(slot->mpnum, d.prim_high, sizeof slot->mpnum);
  } else {
    const long long high = dpc_leading_value(d.prim_high, sizeof d.prim_high - 1);
    const long long box = high - (static_cast<long long>(d.addon_high) - static_cast<long long>(slot->resaddon));
    print_message(slot->mpnum, sizeof slot->mpnum, "%lld", box);
    const int parity = d.flags_b & 0x03;
    if ((parity == 1 && box % 2 == 0) || (parity == 2 && box % 2 != 0)) acceptable = false;
  }
  if (acceptable) {
    char digits[4] = {};
    dpc_digits(*slot, slot->mpnum, code.addon, digits);
    if (std::strncmp(digits, code.text + kDpcDigitsAt, 2) == 0) return 1;
  }
  *slot = CANDIDATE_REC{};
  return 0;
}

}  // namespace

char odd_even_letter(std::uint8_t code) {
  switch (code & 0x03) {
    case 1:
      return 'O';
    case 2:
      return 'E';
    default:
      return 'B';
  }
}

const char* range_end_text(const ADDR_DETAIL& record, bool secondary, bool high) {
  const char* low_text = secondary ? record.sec_low : record.prim_low;
  const char* high_text = secondary ? record.sec_high : record.prim_high;
  if (high) return high_text[0] != '\0' ? high_text : low_text;
  return low_text[0] != '\0' ? low_text : high_text;
}

int expand_range_matches(CANDIDATE_REC* out, const ADDR_DETAIL& record, bool secondary, const char* code_text) {
  static NUMBER_RANGE_LIST list;  // 168 KB: the engine serves one request at a time
  char low_text[kDpcRangeEndMax + 1];
  char high_text[kDpcRangeEndMax + 1];
  bounded_copy(low_text, range_end_text(record, secondary, false), sizeof low_text);
  bounded_copy(high_text, range_end_text(record, secondary, true), sizeof high_text);
  NUMBER_PATTERN low;
  NUMBER_PATTERN high;
  parse_number_pattern(&low, low_text, -1);
  parse_number_pattern(&high, high_text, -1);
  expand_number_range(&list, &low, &high, odd_even_letter(secondary ? record.flags_c : record.flags_b));

  const DpcCode code(code_text);
  char trial[kDpcCodeLength + 2];
  std::memcpy(trial, code.text, sizeof trial);
  CANDIDATE_REC probe{};
  probe.detail = record;
  std::size_t zeros = 0;
  while (record.prim_high[zeros] == '0') ++zeros;
  bool leadingZero = false;
  int j = 0;
  for (int k = 0; k < list.count; ++k) {
    const char* n = list.entries[k].shown;
    dpc_digits(probe, n, code.addon, trial + kDpcDigitsAt);
    if (std::strncmp(trial, code.text, kDpcCodeLength) != 0) continue;
    if (j == DPC_RECORD_CANDIDATES_MAX) break;
    CANDIDATE_REC& c = out[j];
    c = CANDIDATE_REC{};
    c.detail = record;
    c.slotstate = SLOT_EMPTY;
    bounded_copy(c.msnum, secondary ? n : record.sec_high, sizeof c.msnum);
    if (!secondary && n[0] != '\0') {
      const char* at = std::strstr(record.prim_high, n);
      if (at != nullptr && at > record.prim_high && static_cast<std::size_t>(at - record.prim_high) == zeros) {
        leadingZero = true;
      }
    }
    bounded_copy(c.mpnum, !secondary && !leadingZero ? n : record.prim_high, sizeof c.mpnum);
    c.resaddon = static_cast<std::uint16_t>(leading_digits_value(code.addon, kDpcAddonLength));
    ++j;
  }
  return j;
}

int xref_dpc_lookup(const char* code_text, CANDIDATE_REC* slots, ADDR_DETAIL* result, STACK_ENTRY* stack,
                    std::int16_t* count, bool* listed) {
  if (listed != nullptr) *listed = false;
  if (slots == nullptr || stack == nullptr || count == nullptr) return 0;
  const DpcCode code(code_text);
  char key[kDpcKeyLength + 1] = {};
  std::memcpy(key, code.text, kDpcKeyLength);
  ADDR_DETAIL record{};
  if (xref_file_op('R', key, &record, stack, count) != 0) return 0;
  if (listed != nullptr) *listed = true;
  const int entries = *count < RESPONSE_STACK_SIZE ? *count : RESPONSE_STACK_SIZE;
  int found = 0;
  for (int i = 0; i < entries; ++i) {
    if (found >= DPC_RECORDS_OPEN_MAX) break;  // later records add nothing
    if (i > 0) {
      const ADDRESS_POSITION position{stack[i].block, stack[i].offset};
      if (address_file_op('E', &position, &record) != 0) continue;  // an unreadable record gives no candidate
    }
    if (dpc_is_box_range(record)) {
      found += dpc_box_candidate(&slots[found], record, code);
    } else {
      found += expand_range_matches(&slots[found], record, dpc_is_unit_record(record), code.text);
    }
  }
  if (found != 0 && result != nullptr && result != &slots[0].detail) *result = slots[0].detail;
  *count = static_cast<std::int16_t>(found < CANDIDATE_SLOTS ? found : CANDIDATE_SLOTS);
  for (int i = 0; i < *count; ++i) {
    stack[i] = STACK_ENTRY{};
    stack[i].block = slots[i].detail.block;
    stack[i].offset = slots[i].detail.offset;
  }
  return found;
}

}  // namespace zemmitt
