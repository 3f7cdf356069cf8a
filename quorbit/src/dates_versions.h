#pragma once
// Dates of the data and versions of the software, as the date and version
// exports write them into caller buffers of fixed sizes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorbit {

// What each export writes at most (the buffers the callers must pass).
inline constexpr std::size_t kHeaderDateLength = 10;       // z4date: MM/DD/YYYY
inline constexpr std::size_t kRearrangedDateLength = 8;    // YYYYMMDD
inline constexpr std::size_t kCertifiedVersionLength = 7;  // z4Tolvanever
inline constexpr std::size_t kProductVersionSize = 10;     // z4ver, with its terminator

// The engine's MM/DD/YYYY as YYYYMMDD: the year from position 6 on, the
// month from 0 and the day from 3. Nothing for a text shorter than six
// characters.
std::optional<std::string> RearrangeDate(std::string_view text);

// Copies at most limit characters of text into out, without a terminator;
// returns how many.
std::size_t CopyCapped(char* out, std::string_view text, std::size_t limit);

// Reads a date property of the current batch task: 0 with the text, -3 when
// there is no batch task, or the engine's code.
int ReadBatchDateProperty(int id, std::string& text);

// The engine's certified version: 0 with the text, -3 when the entry point
// is not bound, or the engine's code.
int ReadCertifiedVersion(std::string& text);

// The product version of the bridge's own version record, or null.
const char* ReadOwnProductVersion();

}  // namespace quorbit
