/*
 * Renders memory as text, up to 16 bytes to a line. Format cuts the data into lines, has DumpLine
 * lay out the address, hexadecimal bytes and characters of each, then adds the offset and joins
 * them with newlines.
 */
#include "support/dump.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t kBytesPerLine = 16;

bool Printable(unsigned char byte) { return byte >= 32 && byte <= 126; }

}  // namespace

std::string DumpLine(const void* data, std::size_t count) {
  if (count > kBytesPerLine) count = kBytesPerLine;
  const auto* bytes = static_cast<const unsigned char*>(data);
  char piece[32];
  std::snprintf(piece, sizeof piece, "%016" PRIXPTR ":", reinterpret_cast<std::uintptr_t>(data));
  std::string line = piece;
  for (std::size_t i = 0; i < kBytesPerLine; ++i) {
    if (i % 4 == 0) line += ' ';
    if (i < count) {
      std::snprintf(piece, sizeof piece, "%02x", bytes[i]);
      line += piece;
    } else {
      // Missing bytes still take two columns, so the character part of a short line stays aligned.
      line += "  ";
    }
  }
  line += "  |";
  for (std::size_t i = 0; i < count; ++i) line += Printable(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
  // With 3 bytes, 13 blanks bring the closing bar to its usual column.
  line.append(kBytesPerLine - count, ' ');
  line += '|';
  return line;
}

namespace dx {

const String& Dump::Format(const void* data, std::size_t count) {
  text_ = String();
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t offset = 0; offset < count; offset += kBytesPerLine) {
    const std::size_t onLine = count - offset < kBytesPerLine ? count - offset : kBytesPerLine;
    char suffix[32];
    // The offset is hexadecimal, so the second line ends in " +0010".
    std::snprintf(suffix, sizeof suffix, " +%04zx", offset);
    const std::string line = DumpLine(bytes + offset, onLine) + suffix;
    if (text_.Length() != 0) text_ += "\n";
    text_.Insert(line.data(), static_cast<std::uint32_t>(line.size()));
  }
  return text_;
}

}  // namespace dx
