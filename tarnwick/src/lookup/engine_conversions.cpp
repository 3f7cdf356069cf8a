// Conversions the engine's steps share: a packed six-bit code decoded in
// place, the wall-clock time as a file-time value and in milliseconds, and
// the option-4 input hints applied to the input lines.
#include "lookup/engine_conversions.h"

#include <chrono>
#include <cstdint>
#include <cstring>

#include "database/access/six_bit_code.h"
#include "lookup/input_line_filter.h"
#include "lookup/input_lines.h"
#include "lookup/zip5.h"

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kFileTimeOfUnixEpoch = 116444736000000000ULL;

}  // namespace

char* UnpackPackedCode(const AmsDatabase*, char* code) {
  if (code == nullptr || code[0] == '\0') return code;
  std::uint8_t packed[6] = {};
  std::memcpy(packed, code, 5);
  char decoded[7] = {};
  UnpackSixBitCodes(decoded, packed);
  std::memcpy(code, decoded, sizeof decoded);
  return code;
}

std::uint64_t CurrentTimeValue(std::uint64_t& value) {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  value = kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
  return value;
}

std::uint32_t CurrentTimeMsec() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void ZIP5::ApplyOptionFourHints(InputLines& lines, int limit) {
  lines.Normalize();
  if (!optionFour_) return;
  const std::array<std::int32_t, 3>& values = optionFour_->values;
  if (values[0] != 0) lines.ApplyHyphenFilter(InputLineFilter(values[0]));
  if (values[1] != 0) lines.ApplySlashFilter(InputLineFilter(values[1]));
  if (values[2] != 0) lines.ApplyLookAlikeFilter(InputLineFilter(values[2]), limit);
}
