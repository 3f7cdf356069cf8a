#pragma once
// The OCR inquiry's detail record (DetailRecord of tarnwick/ocr.h): 512
// bytes of fixed-width text fields that the caller owns and the lookup
// fills after its match. The fields are stated once, below; every field is
// written within its width.

#include <array>
#include <cstddef>

#include "tarnwick/ocr.h"

struct DetailField {
  std::size_t position;
  std::size_t width;
};

// Positions count from 0. Bytes 0-67 and 503-511 are never written.
namespace detail_fields {
inline constexpr DetailField kPrimaryNumber{68, 10};  // with the fraction appended
inline constexpr DetailField kPreDirectional{78, 2};
inline constexpr DetailField kStreetName{80, 28};  // or GENERAL DELIVERY / POSTMASTER
inline constexpr DetailField kSuffix{108, 4};
inline constexpr DetailField kPostDirectional{112, 2};
inline constexpr DetailField kDesignator{114, 4};  // "#" when a secondary number is written
inline constexpr DetailField kSecondaryNumber{118, 8};
inline constexpr DetailField kSecondReading{126, 8};  // the alternative where it differs
inline constexpr DetailField kZip{134, 5};
inline constexpr DetailField kAddon{139, 4};
// The readings of the first and second line above the delivery line: the
// first, second and third reading of each place.
inline constexpr std::size_t kReadingWidth = 60;
inline constexpr std::array<std::array<DetailField, 3>, 2> kLineReadings{{
    {{{143, kReadingWidth}, {263, kReadingWidth}, {383, kReadingWidth}}},
    {{{203, kReadingWidth}, {323, kReadingWidth}, {443, kReadingWidth}}},
}};
// The address fields from the primary number to the second reading form
// one area; the address steps write relative to its start.
inline constexpr std::size_t kAddressArea = kPrimaryNumber.position;
inline constexpr std::size_t kAddressAreaWidth = kZip.position - kAddressArea;
inline constexpr DetailField Relative(DetailField field) { return {field.position - kAddressArea, field.width}; }
}  // namespace detail_fields

// Reading modes of the OCR inquiry.
inline constexpr int kReadingModeAlternativesA = 1;
inline constexpr int kReadingModeAlternativesB = 2;
inline constexpr int kReadingModeReordered = 3;
inline constexpr int kReadingModeSecondaryOnly = 4;
