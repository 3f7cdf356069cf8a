// The states a ZIP Code prefix stands for, and the pseudo ZIP+4 of a
// foreign region.
#include <algorithm>
#include <array>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "control/last_line_records.h"
#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"

namespace {

// Derives candidate states from the three-digit ZIP readings in the AFBUF, and separately writes
// the assigned codes of a foreign region into the current result. ZipPrefixStates expands each
// reading into prefix numbers, looks up the state codes filed for each, and merges them into the
// caller's array, which needs room for 30 entries. ApplyRegionCodes uses none of that and works
// from a region number alone.
constexpr int kMostPrefixStates = 30;
constexpr int kPrefixTableFailed = 5;
constexpr std::int32_t kNoScfKind = 15;

// The number of state codes filed for the prefix; -1 when the table marks
// it as failed.
std::int32_t ScfKind(std::int32_t prefix) {
  const std::int32_t kind = DirectoryImageAccessors::GetScfInfoCount(prefix);
  return kind == kNoScfKind ? -1 : kind;
}

// Every prefix number a reading stands for: an unreadable digit counts as
// 0 and steps through its ten values.
void AddPrefixNumbers(const char* reading, std::vector<std::int32_t>& out) {
  // Each '/' multiplies the list by ten: 1/2 has base 102 and step 10, giving 102, 112 and so on
  // to 192.
  constexpr std::array<std::int32_t, 3> kWeights = {100, 10, 1};
  std::int32_t base = 0;
  std::vector<std::int32_t> steps;
  for (std::size_t i = 0; i < kWeights.size(); ++i) {
    if (reading[i] == '/') {
      steps.push_back(kWeights[i]);
    } else {
      base += (reading[i] - '0') * kWeights[i];
    }
  }
  std::vector<std::int32_t> numbers = {base};
  for (const std::int32_t step : steps) {
    std::vector<std::int32_t> next;
    for (const std::int32_t n : numbers) {
      for (int digit = 0; digit < 10; ++digit) next.push_back(n + digit * step);
    }
    numbers.swap(next);
  }
  out.insert(out.end(), numbers.begin(), numbers.end());
}

}  // namespace

int LastLineStage::ZipPrefixStates(ZipPrefixState* out) {
  AFBUF& a = Afbuf();
  const int readings = std::clamp(a.zip3_count, 0, 12);
  if (readings == 0) return 0;
  const char* first = a.zip3_readings[0];
  const auto unreadable = std::count(first, first + 3, '/');
  // Judged on the first reading only. One unreadable digit is accepted with at most two readings,
  // which limits how many prefixes are looked up.
  if (unreadable >= 2 || (unreadable == 1 && readings > 2)) return 0;
  std::vector<std::int32_t> prefixes;
  for (int r = 0; r < readings; ++r) {
    const char* reading = a.zip3_readings[r];
    // A reading with any other character is skipped, because its digit arithmetic would give a
    // meaningless prefix.
    if (!std::all_of(reading, reading + 3, [](char c) { return c == '/' || (c >= '0' && c <= '9'); })) continue;
    AddPrefixNumbers(reading, prefixes);
  }
  int count = 0;
  for (const std::int32_t prefix : prefixes) {
    const std::int32_t kind = ScfKind(prefix);
    if (kind < 0) {
      a.last_line_reject = kPrefixTableFailed;
      // The array may already hold entries here, but they must not be used, as no count is
      // returned for them.
      return -1;
    }
    const std::int32_t offset = DirectoryImageAccessors::GetScfInfoOffset(prefix);
    for (std::int32_t i = 0; i < kind; ++i) {
      const std::int32_t code = DirectoryImageAccessors::GetScfInfoByte(offset, i);
      if (code < 0 || code == 255) continue;
      ZipPrefixState* const end = out + count;
      ZipPrefixState* const known =
          std::find_if(out, end, [code](const ZipPrefixState& s) { return s.stateCode == code; });
      if (known != end) {
        // A state found again no longer belongs to one prefix, so its number becomes -1. This also
        // happens when two readings yield the same prefix, as 1/2 and 112 both yield 112.
        known->prefixNumber = -1;
        continue;
      }
      // A 31st different state makes the whole answer 0, the same as having no reading, rather
      // than a cut-off list.
      if (count == kMostPrefixStates) return 0;
      out[count++] = {code, prefix};
    }
  }
  return count;
}

void LastLineStage::ApplyRegionCodes(std::int32_t code, std::int32_t firstForeignCode) {
  const std::int32_t region = code - firstForeignCode;
  const std::int32_t zipPart = DirectoryImageAccessors::GetRegionZipOffset(region);
  const std::int32_t addOn = DirectoryImageAccessors::GetRegionAddon(region);
  // Both parts and a current result are required before anything is written, so the codes are
  // never half filled.
  if (zipPart == -1 || addOn == -1 || CurrentResult() == nullptr) return;
  ZipCodeTriple& codes = CurrentResult()->assignedCodes;
  // A region's stored part of 7 gives ZIP Code 107.
  codes.zip = 100 + zipPart;
  codes.Normalize();
  codes.zip4 = addOn;
  codes.Normalize();
  codes.deliveryPoint = 0;
  codes.Normalize();
  CurrentResult()->hasDeliveryPoint = 1;
}
