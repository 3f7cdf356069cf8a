#pragma once
// Font descriptions as the drawing interface keeps them. There is no font
// engine on Linux: a description is the record itself, and the screen is
// taken to have 96 logical pixels per inch.

#include <cstdint>
#include <string>

namespace platform {

// A logical font: the fields of a font request in their usual order. Heights
// are in logical pixels; a negative height asks for that character height.
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // at most 31 characters

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// Logical pixels per inch of the screen.
constexpr int ScreenLogicalPixelsPerInch() { return 96; }

}  // namespace platform
