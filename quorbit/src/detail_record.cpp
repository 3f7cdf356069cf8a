/*
 * Builds the detail record in entry 0 of the response stack in two passes. The first pass fills or
 * empties fields from the inquiry block; the second splits the engine's detail text into
 * name=value items, turns each name into a code and overwrites the matching field. The order
 * matters: run the other way round, the block's values would wipe out the ranges and codes taken
 * from the text.
 */
#include "detail_record.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "block_text.h"

namespace quorbit {
namespace {

constexpr std::string_view kDetailFieldNames[] = {
    "detail_code", "zip_code",  "update_key", "action_code", "rec_type",     "carr_rt",      "pre_dir",
    "str_name",    "suffix",    "post_dir",   "prim_low",    "prim_high",    "prim_code",    "sec_name",
    "unit",        "sec_low",   "sec_high",   "sec_code",    "addon_low",    "addon_high",   "base_alt",
    "lacs_status", "finance",   "state_abbrev", "county_no", "congress_dist", "has_default", "urbanization",
    "last_key"};
// A name's position is its code, and the count doubles as the code for an unknown name. A name
// inserted in the middle shifts the DetailCode values below, which this check does not notice.
static_assert(std::size(kDetailFieldNames) == kUnknownDetailField);

// The codes of the names the detail text may change.
enum DetailCode {
  kPrimLow = 10,
  kPrimHigh = 11,
  kPrimCode = 12,
  kSecLow = 15,
  kSecHigh = 16,
  kSecCode = 17,
  kAddonLow = 18,
  kAddonHigh = 19,
  kLacsStatus = 21,
  kFinance = 22,
};

constexpr std::size_t kPrimaryWidth = 10;
constexpr std::size_t kSecondaryWidth = 8;

// True when the whole value reads as one base-10 integer (leading white
// space and a sign allowed).
bool IsWholeNumber(const std::string& value) {
  if (value.empty()) return false;
  // The number itself is dropped; only where the parse stops counts. "120" stops at the terminator
  // and passes, "12A" stops at the A and fails, and a digit string too long for the type still
  // passes.
  char* end = nullptr;
  std::strtoll(value.c_str(), &end, 10);
  return end != value.c_str() && *end == '\0';
}

// A range item: the field emptied, then the number padded to its width or
// the value as it stands.
template <std::size_t N>
void ApplyRange(char (&field)[N], std::string_view value) {
  // Emptied first so that nothing of the block's number remains; an item with an empty value
  // therefore clears the range.
  EmptyField(field);
  if (value.empty()) return;
  if (IsWholeNumber(std::string(value))) {
    WritePaddedField(field, value);
  } else {
    // A value such as "12A" is copied unpadded, at most N - 1 characters of it.
    CopyChars(field, value, N - 1);
  }
}

void ApplyItem(ADDR_REC& entry, int code, std::string_view value) {
  switch (code) {
    case kPrimLow: return ApplyRange(entry.prim_low, value);
    case kPrimHigh: return ApplyRange(entry.prim_high, value);
    case kSecLow: return ApplyRange(entry.sec_low, value);
    case kSecHigh: return ApplyRange(entry.sec_high, value);
    case kPrimCode: entry.prim_code = value.empty() ? '\0' : value[0]; return;
    case kSecCode: entry.sec_code = value.empty() ? '\0' : value[0]; return;
    case kAddonLow: WritePaddedField(entry.addon_low, value); return;
    case kAddonHigh: WritePaddedField(entry.addon_high, value); return;
    case kFinance: WritePaddedField(entry.finance, value); return;
    // Only a leading '0' gives a blank; other values, an empty one included, give 'L'.
    case kLacsStatus: entry.lacs_status = !value.empty() && value[0] == '0' ? ' ' : 'L'; return;
    // Names that are known but not handled here, and unknown names, leave the entry as the block
    // filled it.
    default: return;
  }
}

// Entry 0 from the fields of the block.
void FillFromBlock(const ZIP4_PARM& parm, ADDR_REC& entry) {
  entry.detail_code = 'D';
  CopyChars(entry.zip_code, FieldText(parm.zipc), 5);
  EmptyField(entry.update_key);
  entry.action_code = '\0';
  CopyChars(entry.carr_rt, FieldText(parm.cris), 4);
  CopyChars(entry.pre_dir, FieldText(parm.ppre1), 2);
  CopyChars(entry.suffix, FieldText(parm.psuf2), 4);
  CopyChars(entry.post_dir, FieldText(parm.ppst2), 2);
  CopyChars(entry.prim_low, FieldText(parm.mpnum), kPrimaryWidth);
  // Low and high start from the same number, a range of one, until the detail text supplies its
  // own limits.
  CopyChars(entry.prim_high, FieldText(parm.mpnum), kPrimaryWidth);
  entry.prim_code = '\0';
  EmptyField(entry.sec_name);
  CopyChars(entry.unit, FieldText(parm.punit), 4);
  CopyChars(entry.sec_low, FieldText(parm.msnum), kSecondaryWidth);
  CopyChars(entry.sec_high, FieldText(parm.msnum), kSecondaryWidth);
  entry.sec_code = '\0';
  EmptyField(entry.addon_low);
  EmptyField(entry.addon_high);
  entry.base_alt_code = '\0';
  entry.lacs_status = '\0';
  EmptyField(entry.finance);
  WritePaddedField(entry.state_abbrev, FieldText(parm.dstas));
  WritePaddedField(entry.county_no, FieldText(parm.county));
  WritePaddedField(entry.urbanization, FieldText(parm.dprurb));
  EmptyField(entry.last_line);
}

}  // namespace

int LookupDetailFieldCode(std::string_view name, int from) {
  // A start outside 0 to 28 becomes 0. The caller relies on this: after the last name it passes
  // 29, after an unknown name 30.
  const int start = from >= 0 && from < kUnknownDetailField ? from : 0;
  for (int step = 0; step < kUnknownDetailField; ++step) {
    const int code = (start + step) % kUnknownDetailField;
    if (name == kDetailFieldNames[code]) return code;
  }
  return kUnknownDetailField;
}

void ApplyDetailData(ZIP4_PARM& parm, std::string_view detail) {
  ADDR_REC& entry = parm.stack[0];
  FillFromBlock(parm, entry);
  // The items mostly come in the order of the names: each search starts
  // after the name found last.
  int next = 0;
  // Each pass cuts off one item, and the last needs no separator after it. For prim_low=100
  // followed by prim_high=198, the first search finds code 10 and the second starts at 11,
  // matching at once.
  while (!detail.empty()) {
    std::size_t end = detail.find(kDetailItemSeparator);
    std::string_view item = detail.substr(0, end);
    detail = end == std::string_view::npos ? std::string_view() : detail.substr(end + 1);
    std::size_t equals = item.find('=');
    // An item without '=' is skipped and leaves the search position unchanged.
    if (equals == std::string_view::npos) continue;
    const int code = LookupDetailFieldCode(item.substr(0, equals), next);
    ApplyItem(entry, code, item.substr(equals + 1));
    next = code + 1;
  }
}

}  // namespace quorbit
