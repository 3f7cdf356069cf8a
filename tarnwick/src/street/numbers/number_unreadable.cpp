// Whether the primary number of the street search cannot be read: every
// form of it (at most four) unreadable, digit by digit.

#include <algorithm>
#include <cstdint>

#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"

namespace {

constexpr int kMostForms = 4;
constexpr int kMostFormAlternatives = 4;
constexpr int kMostNibbles = 6;
constexpr std::uint8_t kUnreadableNibble = 15;
constexpr std::uint8_t kCompanionMark = 0x80;

// Whether alternative l of the form makes it unreadable; writes the
// form's list of unreadable digits either way.
bool AlternativeUnreadable(NumberForm& form, int l) {
  const int digits = form.digitCount;
  const int base = l * digits;
  const int bytes = (digits + 1) / 2;
  std::uint64_t value = 0;
  for (int k = 0; k < bytes; ++k) value = value << 8 | form.packedDigits[static_cast<std::size_t>(base + k)];
  int u = 0;
  for (int j = 0; j < std::min(digits, kMostNibbles); ++j) {
    if (((value >> (4 * j)) & 0x0F) != kUnreadableNibble) continue;
    form.unreadableDigits[static_cast<std::size_t>(u++)] = j;
  }
  form.unreadableCount = u;
  return u == digits || (digits > 1 && (u == digits - 1 || u == kMostNibbles));
}

bool FormUnreadable(NumberForm& form) {
  if (form.alternativeCount <= 0) return true;
  const int digits = form.digitCount;
  if (digits <= 0) return false;
  const int room = NumberForm::kBytes / digits;
  for (int l = 0; l < std::min({form.alternativeCount, kMostFormAlternatives, room}); ++l) {
    const std::size_t first = static_cast<std::size_t>(l * digits);
    if (form.digitCharacters[first] == '0' && (form.companions[first] & kCompanionMark) != 0) continue;
    if (AlternativeUnreadable(form, l)) return true;
  }
  return false;
}

}  // namespace

bool ZIP5::IsNumberUnreadable(StreetSearchInput& input) {
  const int forms = std::min(static_cast<int>(input.numberForms.size()), kMostForms);
  if (forms == 0) return input.secondTrailingFlag != 1;
  int unreadable = 0;
  for (int f = 0; f < forms; ++f)
    if (FormUnreadable(input.numberForms[static_cast<std::size_t>(f)])) ++unreadable;
  return unreadable == forms;
}
