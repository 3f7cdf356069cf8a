#pragma once
// What the nine-digit path leaves of the input: its nine-digit ZIP Code text
// and where it starts, where the matched address line starts, and the ZIP
// Code's directory flag 0x40 taken for a street answer.

#include <cstdint>
#include <string>
#include <string_view>

struct AddressLineFields {
  // Every field to its per-lookup value.
  void ClearAddressLine();
  // Takes the ZIP+4 read on the decided last line (the ZIP Code's five
  // digits and the add-on's four at the head of digits) as the nine-digit
  // text, with start the position of the ZIP Code in that line. Anything
  // but nine digits there leaves the text empty and the start 0.
  void NoteNineDigitText(std::string_view digits, std::int32_t start);

  std::string nine_digit_text;
  std::int32_t nine_digit_start = 0;
  std::int32_t address_line_position = 0;
  std::int32_t zip_flag40 = 0;
  // The address-line word the engine core reads: the same word as
  // address_line_position.
  std::int32_t& address_line_word = address_line_position;
};
