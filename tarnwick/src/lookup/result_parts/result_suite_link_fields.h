#pragma once
// What the SuiteLink step leaves in a result: its detail, its codes
// (indicator and return code), the secondary it gave, and whether it was
// tried and how many milliseconds it took.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "result/addons/suitelink_detail.h"
#include "support/fixed_text.h"

struct ResultSuiteLinkFields {
  // Bytes of suiteLinkCodes.
  static constexpr std::size_t kSuiteLinkReturnCode = 4;
  static constexpr std::size_t kSuiteLinkIndicator = 6;

  std::string_view SuiteLinkReturnCode() const { return FixedText(&suiteLinkCodes[kSuiteLinkReturnCode], 2); }
  std::string_view SuiteLinkSecondaryDesignator() const { return FixedText(suiteLinkSecondary.data(), 5); }
  std::string_view SuiteLinkSecondaryNumber() const { return FixedText(suiteLinkSecondary.data() + 5, 9); }

  SuiteLinkDetail suiteLinkDetail;
  std::array<char, 8> suiteLinkCodes{};
  std::array<char, 14> suiteLinkSecondary{};
  std::uint8_t suiteLinkAttempted = 0;
  std::int64_t suiteLinkMilliseconds = 0;
};
