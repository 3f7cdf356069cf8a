#pragma once
// Font objects of the drawing interface: a font is made from a request, read
// back as its description and deleted. Nothing is rendered, so the
// description is the request itself (the face name cut to its longest form).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/font.h"

namespace platform {

constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_BOLD = 700;
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t OUT_DEFAULT_PRECIS = 0;
constexpr std::uint8_t CLIP_DEFAULT_PRECIS = 0;
constexpr std::uint8_t PROOF_QUALITY = 2;
constexpr std::uint8_t DEFAULT_PITCH = 0;
constexpr std::uint8_t FF_SWISS = 0x20;
// Longest face name a description keeps.
constexpr std::size_t kMaxFaceNameLength = 31;

// number * numerator / denominator, rounded half away from zero; -1 for a
// zero denominator.
constexpr int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  const long long rounded = product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
  return static_cast<int>(rounded);
}

class CFont {
 public:
  // False when this object holds a font already.
  bool CreateFont(std::int32_t height, std::int32_t width, std::int32_t escapement, std::int32_t orientation,
                  std::int32_t weight, std::uint8_t italic, std::uint8_t underline, std::uint8_t strikeOut,
                  std::uint8_t charSet, std::uint8_t outPrecision, std::uint8_t clipPrecision, std::uint8_t quality,
                  std::uint8_t pitchAndFamily, const char* faceName) {
    if (created_) return false;
    font_ = LogFont{height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                    outPrecision, clipPrecision, quality, pitchAndFamily,
                    std::string(faceName != nullptr ? faceName : "").substr(0, kMaxFaceNameLength)};
    created_ = true;
    return true;
  }
  // Copies the description; false when no font is held.
  bool GetLogFont(LogFont* out) const {
    if (!created_ || out == nullptr) return false;
    *out = font_;
    return true;
  }
  // False when no font was held.
  bool DeleteObject() { return std::exchange(created_, false); }

 private:
  LogFont font_;
  bool created_ = false;
};

}  // namespace platform
