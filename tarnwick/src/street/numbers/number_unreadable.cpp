// Whether the primary number of the street search cannot be read: every
// form of it (at most four) unreadable, digit by digit.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "street/binary/street_search_input.h"
#include "street/numbers/house_number_stage.h"

namespace {

constexpr int kMostForms = 4;
constexpr int kMostFormAlternatives = 4;
constexpr int kMostNibbles = 6;
constexpr std::uint8_t kUnreadableNibble = 15;
constexpr std::uint8_t kPassedOverMark = 0x80;

// Whether the alternative makes the form unreadable; writes the form's
// list of unreadable digits (nibble indexes from the units) either way.
bool AlternativeUnreadable(NumberReading& form, const NumberAlternative& alternative) {
  const int digits = form.digitCount;
  const std::uint64_t value = PackedDigitsKey(alternative.bcd, digits);
  int u = 0;
  for (int j = 0; j < std::min(digits, kMostNibbles); ++j) {
    if (((value >> (4 * j)) & 0x0F) != kUnreadableNibble) continue;
    form.unknownPositions[static_cast<std::size_t>(u++)] = j;
  }
  form.unknownCount = u;
  return u == digits || (digits > 1 && (u == digits - 1 || u == kMostNibbles));
}

bool FormUnreadable(NumberReading& form) {
  if (form.alternatives.empty()) return true;
  if (form.digitCount <= 0) return false;
  const int tried = std::min(static_cast<int>(form.alternatives.size()), kMostFormAlternatives);
  for (int l = 0; l < tried; ++l) {
    const NumberAlternative& alternative = form.alternatives[static_cast<std::size_t>(l)];
    if (alternative.firstCharacter == '0' && (alternative.flags & kPassedOverMark) != 0) continue;
    if (AlternativeUnreadable(form, alternative)) return true;
  }
  return false;
}

}  // namespace

bool HouseNumberStage::IsNumberUnreadable(StreetSearchInput& input) {
  const int forms = std::clamp(std::min(input.formCount, static_cast<std::int32_t>(input.readings.size())), 0, kMostForms);
  if (forms == 0) return input.secondTrailingFlag != 1;
  int unreadable = 0;
  for (int f = 0; f < forms; ++f)
    if (FormUnreadable(input.readings[static_cast<std::size_t>(f)])) ++unreadable;
  return unreadable == forms;
}
