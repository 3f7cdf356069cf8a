#pragma once
// The ZIP+4 translation table: 6-byte entries, a ZIP+4 as a 32-bit
// big-endian number (ZIP x 10,000 + add-on) and the add-on to use instead
// as a 16-bit big-endian number, sorted by the first four bytes.

#include <cstdint>
#include <string>

namespace dpv {

inline constexpr std::uint32_t kTranslationEntryLength = 6;

// Looks the 9 characters up among count entries: true when found, with the
// entry's add-on as four zero-filled digits; otherwise false, with the
// input's own add-on, or "0000" when the input holds a non-digit.
bool TranslateZip4AddOn(const std::uint8_t* image, std::uint32_t count, const char zip9[9], char addOn[4]);

// What breaks a translation table of length bytes: a length that is no
// whole number of entries, an entry whose key is no ZIP+4 or whose add-on
// is above 9999, or keys out of order. Empty for a whole table.
std::string TranslationTableProblem(const std::uint8_t* image, std::uint32_t length);

}  // namespace dpv
