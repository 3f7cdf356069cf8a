#pragma once
// The nibble text of the AMS data files: names packed four bits a
// character over two alphabets, with an escape for any byte, or given as
// plain characters with a length byte of their own.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

// Decodes one text at *cursor into out (out_size bytes, always terminated
// when out_size > 0; a longer text is cut to the field). With n = 0 the next
// byte is a length m and m plain characters follow; otherwise n bytes hold
// 2n nibbles. Reads nothing at or after end. Returns the full length of the
// text (which may exceed out_size - 1) and leaves *cursor after it; -1 when
// the text runs past end (*cursor is then unchanged).
int unpack_nibble_text(const std::uint8_t** cursor, const std::uint8_t* end, char* out, std::size_t out_size, int n);

}  // namespace zemmitt
