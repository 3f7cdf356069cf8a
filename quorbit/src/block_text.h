#pragma once
// Reading and writing the fixed text fields of the z4 blocks. A field of
// size N holds at most N - 1 characters and a terminator; a caller may
// leave it without a terminator, so every read stops at the field's end.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorbit {

// The text of a field: up to its first zero byte, never past its size.
std::string_view FieldText(const char* field, std::size_t size);
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

// Stores at most limit characters of text (never more than size - 1) and
// fills the rest of the field with zero bytes.
void StoreText(char* field, std::size_t size, std::string_view text, std::size_t limit);
template <std::size_t N>
void StoreText(char (&field)[N], std::string_view text, std::size_t limit = N - 1) {
  StoreText(field, N, text, limit);
}

// Writes text right-aligned in size - 1 characters, padded on the left
// with '0' (pad '0') or blanks (any other pad), then a terminator. A longer
// text keeps its first characters. An empty text writes nothing: false.
bool WritePaddedField(char* field, std::size_t size, std::string_view text, char pad);
template <std::size_t N>
bool WritePaddedField(char (&field)[N], std::string_view text, char pad = '0') {
  return WritePaddedField(field, N, text, pad);
}

// Copies at most count characters of text into a field of count + 1
// bytes, zero bytes after the text up to and with the terminator.
void CopyChars(char* field, std::string_view text, std::size_t count);

// Makes a field empty: its first byte becomes zero, the rest stays.
inline void EmptyField(char* field) { field[0] = '\0'; }

// The first characters of text, at most limit of them.
inline std::string_view Cut(std::string_view text, std::size_t limit) { return text.substr(0, limit); }

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Numbers in fixed-width fields. The integer the text's leading digits
// form (0 when it does not begin with a digit; a value past the range stops
// growing at its maximum).
std::int64_t LeadingNumber(std::string_view text);
// The same after any white space that pads the field on the left.
std::int64_t LeadingNumberPastBlanks(std::string_view text);
// The decimal number the text begins with after any white space and at
// most one '+' or '-'; 0.0 when it begins with none.
double LeadingDecimal(std::string_view text);

}  // namespace quorbit
