#pragma once
// Small functions over the fixed-size text fields of the z4 blocks and the
// data records: bounded copies and appends, formatted text, packed decimal
// digits, decimal formatting, character tests, trims and word splitting.
// They work on caller-owned buffers and keep no state between calls.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

// ---------------------------------------------------------------------------
// Bounded copies. Sizes are whole buffer sizes including the terminator. A
// null destination or source makes each of them return 0 without writing.
// A result of size or more tells the caller that the text was cut.

// Copies src, at most size - 1 characters; terminated when size > 0.
// Returns the length of src.
std::size_t bounded_copy(char* dst, const char* src, std::size_t size);

// Appends src to the text in dst within size bytes. The existing text is
// measured within the first size bytes only; when dst holds no terminator
// there, nothing is written. Returns the existing length (at most size) plus
// the length of src.
std::size_t bounded_append(char* dst, const char* src, std::size_t size);

// bounded_append of first, then of second; the result of the second.
std::size_t bounded_append_two(char* dst, const char* first, const char* second, std::size_t size);

// bounded_copy of first, then bounded_append of second; the append's result.
std::size_t bounded_copy_append(char* dst, const char* first, const char* second, std::size_t size);

// bounded_copy of first, then bounded_append of second and third; the last
// append's result.
std::size_t bounded_copy_append_two(char* dst, const char* first, const char* second, const char* third,
                                    std::size_t size);

// Copies at most n characters of src and at most size - 1; terminated when
// size > 0. Returns n when n characters were copied with room to spare,
// otherwise the length of src.
std::size_t bounded_copy_prefix(char* dst, const char* src, std::size_t n, std::size_t size);

// Appends at most n characters of src within size, as bounded_append.
// Returns the existing length plus n when n characters were appended,
// otherwise plus the length of src.
std::size_t bounded_append_prefix(char* dst, const char* src, std::size_t n, std::size_t size);

// ---------------------------------------------------------------------------
// Formatted text.

// Formats like snprintf into buffer of size bytes. Returns the number of
// characters written (without the terminator). A text that does not fit is
// an error: the buffer holds the terminated part that fit, the error is
// recorded for z4geterror (memory error, file "AMS LIBRARY") and the result
// is -1; a formatting error also gives -1.
int print_message(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The same, written to standard output.
int print_to_stdout(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------------------
// Digits and numbers.

// Clears size bytes of dst, then packs the count digit characters two to a
// byte, right-aligned, the later digit in the low four bits; each nibble is
// the low four bits of its character. Digits that do not fit are dropped
// from the front.
void pack_bcd(std::uint8_t* dst, std::uint16_t size, const char* digits, std::uint16_t count);

// Expands count bytes into 2 x count digit characters (high nibble first,
// each 0x30 + nibble), then brings the text to width characters: leading
// '0's are removed one at a time (each removal shifts left and puts a NUL
// in the freed last place), or '0's are put in front. Returns -1 when a
// non-zero digit would have to go (the text is left as far as it got), else
// 0. Nothing else terminates the text. dst needs room for the larger of
// 2 x count and width characters.
int unpack_bcd(const std::uint8_t* src, std::uint16_t count, char* dst, std::uint16_t width);

// Writes the decimal digits of value into dst, without terminator; with pad,
// zeros in front bring them to width characters. Returns 1 when the digits
// fit in width characters and were written, else 0 (nothing written; also
// for a null dst). The value 0 has no digits.
int format_unsigned(char* dst, std::uint64_t value, int width, bool pad);

// The value of the decimal digits that begin text, reading at most count
// characters and stopping at the first other one (0 when there is none).
// Fields of at most nine digits fit.
unsigned leading_digits_value(const char* text, std::size_t count);

// ---------------------------------------------------------------------------
// Character tests. A null text gives 0; n < 0 means up to the terminator.

// n (or the length for n < 0) when all of the first n characters are
// letters, else 0.
int all_alpha_length(const char* text, int n);
// The same for decimal digits.
int all_digits_length(const char* text, int n);
// 1 when ch equals one of the first n characters of set.
int char_in_set(char ch, const char* set, int n);
// Whether the character at pos is white space (blank, tab, line feed,
// vertical tab, form feed, carriage return).
int is_space_at(const char* text, std::size_t pos);

// ---------------------------------------------------------------------------
// Trims, in place.

// Removes leading white space, moving the rest with its terminator to the
// front; returns the new length.
std::size_t trim_leading_space(char* text);
// Removes trailing blanks, tabs and line feeds; returns the new length.
std::size_t trim_trailing_space(char* text);
// Trims a field of width n (n < 0: the text up to its terminator): side < 0
// the front, side > 0 the back, 0 both. Places freed at the end of the field
// and trailing white space (NUL counts as white space there) take the
// character that follows the field. Returns text.
char* trim_space(char* text, int n, int side);

// ---------------------------------------------------------------------------
// Word splitting.

// A word slot (callers pass arrays of WORD_ENTRY_COUNT).
struct WORD_ENTRY {
  char code;            // word code, '8' for a word the word table lacks
  char more_codes[3];   // not touched here
  char second_code;
  char word[51];        // the word as written, terminated
  char standard[51];    // standard (abbreviated) form
  char long_form[51];   // written-out form
};
constexpr int WORD_ENTRY_COUNT = 15;
constexpr std::size_t WORD_TEXT_MAX = 50;

// Splits text at the delimiters of a class (separator_table) into the word
// fields of up to 15 entries; a word longer than 50 characters is cut to 50.
// Text after the 15th word is ignored. Returns the number of words, -1 when
// entries or text is null.
int split_words(WORD_ENTRY* entries, const char* text, int cls);

// Splits text at any of the first set_length characters of set into
// consecutive slots of slot characters in buffer (words are not terminated;
// a longer word fills its slot and the rest of it is skipped). At most
// buffer_size / slot words are stored. Returns the number stored, or -1 when
// text or set is null or empty, set_length, slot or buffer_size is below 1,
// or buffer is null.
int split_fixed_words(const char* text, const char* set, int set_length, char* buffer, int slot, int buffer_size);

// ---------------------------------------------------------------------------
// Others.

// Number of set bits of a 32-bit value.
int bit_count(std::uint32_t value);
// Frees the block the slot holds (malloc family), if any, and clears it.
void free_and_clear(void** slot);

}  // namespace zemmitt
