#pragma once
// The output lines of a result that the standardization, the nine-digit
// path and the finishing build: the standardized street parts, the
// delivery, alternate and urbanization lines, and the line chosen for the
// answer.

#include <array>
#include <cstdint>

#include "result/record/result_texts.h"

struct ResultLineFields {
  StreetPartsRecord streetParts;
  std::array<char, 128> deliveryLine{};
  std::array<char, 128> alternateLine{};
  std::array<char, 128> urbanizationOut{};
  std::int32_t lineChoice = -1;
};
