// Decoding of a directory name's packed text.
#include "street/search/directory_name_text.h"

#include <algorithm>
#include <map>

#include "database/access/six_bit_code.h"

// Unpacks a name's counted text within the bounds of its record, and keeps the letter-for-digit
// pairs the pair test looks up.
const std::map<char, char>& OcrSubstitutionMap() {
  static const std::map<char, char> map = {{'S', '5'}, {'I', '1'}, {'l', '1'}, {'O', '0'},
                                           {'B', '8'}, {'Z', '2'}, {'D', '0'}};
  return map;
}

std::string& DecodePackedText(std::string& out, std::span<const std::uint8_t> record, std::size_t offset,
                              std::string& codes, std::int32_t& count, std::uint8_t reverse) {
  out.clear();
  codes.clear();
  count = 0;
  if (offset >= record.size()) return out;
  // The count byte is not a code, hence the - 1. A count of 40 with ten bytes behind it gives ten
  // codes.
  const std::size_t available = record.size() - offset - 1;
  const std::size_t n = std::min<std::size_t>({record[offset], kMostDirectoryNameCodes, available});
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t code = record[offset + 1 + i];
    codes.push_back(static_cast<char>(code));
    out.push_back(SixBitCharacterCode[code]);
  }
  count = static_cast<std::int32_t>(n);
  // Only the text is turned; codes keeps the stored order.
  if (reverse != 0) std::reverse(out.begin(), out.end());
  return out;
}

bool IsOcrSubstitutionPair(char a, char b) {
  const std::map<char, char>& map = OcrSubstitutionMap();
  const auto it = map.find(a);
  // The test runs one way: S with 5 holds, 5 with S does not.
  return it != map.end() && it->second == b;
}
