// The delivery point of the input's house number, read from the packed
// readings of its last characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/access/six_bit_code.h"
#include "street/assignment/street_selection.h"
#include "street/binary/street_search_input.h"

namespace {

constexpr std::uint8_t kHouseDigitClass = 1;
constexpr std::uint8_t kHouseFirstDigit = 48, kHouseLastDigit = 57;
constexpr std::int32_t kHouseNoNumberPoint = 99, kHouseUnknownPoint = -1;

bool IsHouseDigitCode(std::uint8_t code) { return code >= kHouseFirstDigit && code <= kHouseLastDigit; }

// The runs of readings of the packed text, one per character.
std::vector<std::vector<std::uint8_t>> HouseReadingRuns(const std::vector<std::uint8_t>& packed) {
  std::vector<std::vector<std::uint8_t>> runs;
  bool open = false;
  for (const std::uint8_t byte : packed) {
    if (!open) runs.emplace_back();
    runs.back().push_back(byte & kCodeMask);
    if ((byte & kGroupFirst) != 0 && (byte & kGroupLast) == 0) open = true;
    if ((byte & kGroupLast) != 0) open = false;
  }
  return runs;
}

// The digit a character taken as a digit stands for; -1 for none.
std::int32_t HouseDigitOfRun(const std::vector<std::uint8_t>& run) {
  for (std::size_t i = 0; i + 1 < run.size(); ++i) {
    if (IsHouseDigitCode(run[i])) return run[i] - kHouseFirstDigit;
  }
  return IsHouseDigitCode(run.back()) ? run.back() - kHouseFirstDigit : -1;
}

// The delivery point of a number held in its number forms alone: the last
// two digits of the first reading's first alternative (packed from the
// units up); -1 when one of them is unknown, 99 without a digit.
std::int32_t FormDeliveryPoint(const StreetSearchInput& input) {
  if (input.readings.empty() || input.readings.front().alternatives.empty()) return kHouseNoNumberPoint;
  const NumberReading& reading = input.readings.front();
  const std::vector<std::uint8_t>& bcd = reading.alternatives.front().bcd;
  const std::int32_t digits = std::min<std::int32_t>(reading.digitCount, 2 * static_cast<std::int32_t>(bcd.size()));
  std::int32_t value = 0, scale = 1;
  for (std::int32_t k = 0; k < std::min(digits, 2); ++k) {
    const std::uint8_t byte = bcd[bcd.size() - 1 - static_cast<std::size_t>(k / 2)];
    const std::int32_t nibble = k % 2 == 0 ? byte & 0x0F : byte >> 4;
    if (nibble > 9) return kHouseUnknownPoint;
    value += nibble * scale;
    scale *= 10;
  }
  return digits <= 0 ? kHouseNoNumberPoint : value;
}

}  // namespace

std::int32_t HouseNumberLength(const StreetSearchInput& input) {
  if (input.numberLength > 0) return input.numberLength;
  if (input.textLength > 0) return input.textLength;
  return input.readings.empty() ? input.numberLength : input.readings.front().digitCount;
}

bool HasHouseNumber(const StreetSearchInput& input) {
  return HouseNumberLength(input) != 0 || input.formCount != 0 || input.thirdCountWord != 0;
}

std::int32_t HouseNumberDeliveryPoint(const StreetSearchInput& input) {
  std::vector<std::uint8_t> packed = input.packedNumberText;
  if (packed.empty() && input.textLength > 0) {
    const auto end = std::find(input.textReadings.begin(), input.textReadings.end(), std::uint8_t{0});
    packed.assign(input.textReadings.begin(), end);
  }
  if (packed.empty() && !input.readings.empty()) return FormDeliveryPoint(input);
  const std::vector<std::vector<std::uint8_t>> runs = HouseReadingRuns(packed);
  std::size_t positions = runs.size();
  const std::int32_t length = HouseNumberLength(input);
  if (length >= 0) positions = std::min(positions, static_cast<std::size_t>(length));
  positions = std::min(positions, input.textClasses.size());
  std::int32_t k = 0, value = 0;
  for (std::size_t p = positions; p > 0 && k < 2; --p) {
    if (input.textClasses[p - 1] != kHouseDigitClass) {
      if (k > 0) ++k;
      continue;
    }
    const std::int32_t digit = HouseDigitOfRun(runs[p - 1]);
    if (digit < 0) return kHouseUnknownPoint;
    value += k == 0 ? digit : 10 * digit;
    ++k;
  }
  return k == 0 ? kHouseNoNumberPoint : value;
}
