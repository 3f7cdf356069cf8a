// Arbitrary text read as an address block with a layout descriptor. The
// first byte picks the block's line separator; the rest is the block, to
// which the descriptor marker is put in front when the second byte is even.

#include <cstddef>
#include <cstdint>
#include <string>

#include "parsing/LineLayoutMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const separators[] = {"\r\n", "\n\r", "\n", "\r", "\t", ""};
  const std::string separator = separators[data[0] % 6];
  std::string block(reinterpret_cast<const char*>(data + 1), size - 1);
  if (size > 1 && data[1] % 2 == 0) block = AddressMatching::Parsing::CLineLayoutMap::kMarker + block.substr(1);

  AddressMatching::Parsing::CLineLayoutMap map;
  map.Load(block, separator);
  int lines = 0;
  for (int kind = -1; kind <= 25; ++kind) {
    const int line = map.GetLineOfKind(kind);
    if (line < -1) __builtin_trap();
    if (line >= 0) {
      if (map.GetKindOfLine(line) == -1) __builtin_trap();
      ++lines;
    }
  }
  (void)map.GetFlagCharacter();
  (void)map.HasNoLastLine();
  return lines >= 0 ? 0 : 1;
}
