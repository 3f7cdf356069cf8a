// The firm words the firm-name search matched, decoded from the firm-name
// data into the lookup result.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "database/access/six_bit_code.h"
#include "lookup/lookup_result.h"

void LookupResult::AppendFirmWordText(bool append, std::span<const std::uint8_t> data, std::int64_t offset,
                                      std::int32_t /*number*/) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) >= data.size()) return;
  const auto at = static_cast<std::size_t>(offset);
  const std::size_t length = data[at];
  if (length == 0 || length >= kGroupFirst || at + 1 + length > data.size()) return;
  std::string word;
  // Names are stored last character first.
  for (std::size_t k = length; k > 0; --k) word.push_back(SixBitCharacterCode[data[at + k] & kCodeMask]);
  if (!append) {
    firmWordText = word;
  } else {
    firmWordText += ' ';
    firmWordText += word;
  }
}
