#pragma once
// The characters of a box or route number copied out of the parsed input
// for the box and route steps: the classes of its positions, its codes and
// a few counts. Both areas live in the binary-match workspace.

#include <array>
#include <cstdint>

// The box number of a PO Box line.
struct BoxNumberCapture {
  static constexpr int kClasses = 8;
  static constexpr int kCodes = 32;

  void Clear() { *this = BoxNumberCapture{}; }

  std::array<std::uint8_t, kClasses> classes{};
  std::array<std::uint8_t, kCodes> codes{};
  std::array<std::uint8_t, kCodes> spareCodes{};
  std::int32_t unreadable = 0;
  std::int32_t blanks = 0;
  // Codes copied (not a field of the area's layout; kept for the readers).
  std::int32_t codeCount = 0;
};

// The route (or box) number of a rural-route line.
struct RouteNumberCapture {
  static constexpr int kClasses = 10;
  static constexpr int kCodes = 40;

  void Clear() { *this = RouteNumberCapture{}; }

  std::int32_t hyphens = 0;
  std::int32_t blanks = 0;
  std::int32_t unreadable = 0;
  std::array<std::uint8_t, kClasses> classes{};
  std::array<std::uint8_t, kCodes> secondCodes{};
  std::array<std::uint8_t, kCodes> packedCodes{};
};
