// Name lists of directory records and the fixed-width text copies.

#include <string>

#include "lookup/lookup_result.h"

namespace {

constexpr std::uint8_t kNameListMarkerA = 0xC0;
constexpr std::uint8_t kNameListMarkerB = 0x80;

bool IsNameListMarker(std::uint8_t byte) { return byte == kNameListMarkerA || byte == kNameListMarkerB; }

}  // namespace

namespace {

// A name starts at the offset: it lies in the list and is no end marker.
std::int32_t NameStartOrNone(std::span<const std::uint8_t> list, std::size_t at) {
  return at < list.size() && !IsNameListMarker(list[at]) ? static_cast<std::int32_t>(at) : -1;
}

}  // namespace

// The list's end marker right after the last name is no name: a number
// past the last name has none.
std::int32_t GetNameOffset(std::span<const std::uint8_t> list, std::int32_t n) {
  if (list.empty() || !IsNameListMarker(list[0])) return -1;
  if (n == 0) return NameStartOrNone(list, 1);
  if (n < 0) return -1;
  std::int32_t names = 0;
  for (std::size_t at = 1; at < list.size();) {
    const std::uint8_t byte = list[at];
    if (IsNameListMarker(byte)) return -1;
    if (byte == 0) {
      ++at;
      if (++names == n) return NameStartOrNone(list, at);
    } else {
      at += 1 + byte;
    }
  }
  return -1;
}

std::string StringFromChars4(const char* field) { return std::string(field, 4); }
std::string StringFromChars8(const char* field) { return std::string(field, 8); }
std::string StringFromChars10(const char* field) { return std::string(field, 10); }
std::string StringFromChars28(const char* field) { return std::string(field, 28); }
std::string StringFromChars50(const char* field) { return std::string(field, 50); }
