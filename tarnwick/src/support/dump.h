#pragma once
// Memory shown as hex dump lines: each line gives the address of its first
// byte at pointer width, up to 16 bytes in four groups of hexadecimal digits,
// the same bytes as characters between bars (non-printable ones as "."), and
// the offset of the line in the block.

#include <cstddef>
#include <string>

#include "support/dx_string.h"

namespace dx {

class Dump {
 public:
  Dump() = default;
  virtual ~Dump() = default;
  // Replaces the dump text by the dump of count bytes at data (which must be
  // readable); no line end follows the last line, and 0 bytes give the empty
  // text.
  const String& Format(const void* data, std::size_t count);
  const String& Text() const { return text_; }

 private:
  String text_;
};

}  // namespace dx

// One dump line of count bytes (at most 16; more are cut to 16) at data,
// without the offset part.
std::string DumpLine(const void* data, std::size_t count);
