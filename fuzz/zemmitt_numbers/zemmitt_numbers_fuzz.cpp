// Feeds arbitrary address-number texts to the range listing and the range
// test. The first byte chooses the side code, the odd/even code and how the
// texts are passed; the rest holds the number, the low end and the high end
// separated by line feeds. Every list stays within 7,000 entries and every
// text written ends within its field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz_setup.h"
#include "scan/address_number_range.h"
#include "scan/number_pattern.h"

namespace {

using fuzzing::Check;
using fuzzing::Terminated;

struct Texts {
  std::string_view number;
  std::string_view low;
  std::string_view high;
};

Texts Split(std::string_view rest) {
  std::string_view parts[3];
  for (std::string_view& part : parts) part = fuzzing::NextLine(rest);
  return {parts[0], parts[1], parts[2]};
}

// The text as the caller's buffer holds it: exactly its bytes (length
// given) or terminated (length -1).
void Parse(zemmitt::NUMBER_PATTERN* pattern, std::string_view text, bool terminated) {
  std::vector<char> buffer(text.begin(), text.end());
  if (terminated) buffer.push_back('\0');
  const int status =
      zemmitt::parse_number_pattern(pattern, buffer.data(), terminated ? -1 : static_cast<int>(text.size()));
  Check(status == pattern->status);
  char written[zemmitt::NUMBER_FORMATTED_SIZE + 1];
  written[zemmitt::NUMBER_FORMATTED_SIZE] = '#';
  zemmitt::format_number_pattern(pattern, written, zemmitt::NUMBER_FORMATTED_SIZE);
  Check(Terminated(written, zemmitt::NUMBER_FORMATTED_SIZE) && written[zemmitt::NUMBER_FORMATTED_SIZE] == '#');
}

void ListRange(std::string_view low_text, std::string_view high_text, char side, bool terminated) {
  static zemmitt::NUMBER_RANGE_LIST list;
  zemmitt::NUMBER_PATTERN low;
  zemmitt::NUMBER_PATTERN high;
  Parse(&low, low_text, terminated);
  Parse(&high, high_text, terminated);
  zemmitt::expand_number_range(&list, &low, &high, side);
  Check(list.count >= 0 && list.count <= zemmitt::NUMBER_RANGE_MAX);
  for (int i = 0; i < list.count; ++i) {
    Check(Terminated(list.entries[i].shown, sizeof list.entries[i].shown));
    Check(Terminated(list.entries[i].formatted, sizeof list.entries[i].formatted));
  }
}

void CopyField(char (&field)[zemmitt::RANGE_FIELD_SIZE], std::string_view text) {
  std::memset(field, 0, sizeof field);
  if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

void TestInRange(const Texts& texts, char oddeven) {
  zemmitt::RANGE_TEST block;
  std::memset(&block, 0, sizeof block);
  CopyField(block.number, texts.number);
  CopyField(block.low, texts.low);
  CopyField(block.high, texts.high);
  block.oddeven = oddeven;
  const int result = zemmitt::test_number_in_range(&block);
  Check(result >= -2 && result <= 1);
  Check(std::memchr(" IPAT", block.mark, 5) != nullptr && block.mark != '\0');
  Check(block.hyphmix == 'Y' || block.hyphmix == 'N' || block.mark == 'I');
  if (result == 0) Check(Terminated(block.number, sizeof block.number));

  zemmitt::NUMBER_PARTS parts;
  const std::string_view number = texts.number;
  if (zemmitt::parse_address_number(number.data(), static_cast<int>(number.size()), &parts, oddeven & 1) == 0) {
    Check(parts.nparts >= 0 && parts.nparts <= zemmitt::NUMBER_PARTS_MAX);
  } else {
    Check(parts.nparts == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const char sides[] = {'B', 'O', 'E', 'X'};
  const Texts texts = Split(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const bool terminated = (options & 0x10) != 0;
  ListRange(texts.low, texts.high, sides[options & 3], terminated);
  ListRange(texts.number, texts.number, sides[(options >> 2) & 3], !terminated);
  TestInRange(texts, sides[(options >> 5) & 3]);
  return 0;
}
