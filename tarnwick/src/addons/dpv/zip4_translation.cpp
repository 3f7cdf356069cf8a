/*
 * Finds the replacement add-on for a ZIP+4 in a sorted table image and checks that such an image
 * is well formed. A lookup turns the nine digits into a number, bisects the entries by their
 * big-endian key and writes the stored add-on as text. The bisection relies on ascending keys,
 * which TranslationTableProblem tests entry by entry; the lookup itself does not test them.
 */
#include "addons/dpv/zip4_translation.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/byteorder.h"
#include "support/decimal_text.h"

namespace dpv {
namespace {

constexpr int kZip9Length = 9;
constexpr int kAddOnLength = 4;
constexpr std::uint32_t kHighestZip4 = 999999999;
constexpr std::uint32_t kHighestTranslatedAddOn = 9999;

bool AllDigits(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The characters must be digits, since '0' is subtracted unchecked. The highest result,
// 999,999,999, fits in 32 bits.
std::uint32_t Zip9Number(const char* zip9) {
  std::uint32_t value = 0;
  for (int i = 0; i < kZip9Length; ++i) value = value * 10 + static_cast<std::uint32_t>(zip9[i] - '0');
  return value;
}

// The entry whose key equals key, or none.
const std::uint8_t* FindTranslationEntry(const std::uint8_t* image, std::uint32_t count, std::uint32_t key) {
  // The range searched runs from low up to but not including high, so a count of 0 reads no entry
  // and high may drop to middle itself.
  std::uint32_t low = 0;
  std::uint32_t high = count;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::uint8_t* entry = image + static_cast<std::size_t>(middle) * kTranslationEntryLength;
    const std::uint32_t entryKey = platform::LoadU32BE(entry);
    if (entryKey == key) return entry;
    if (entryKey < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

// Pads to four digits: 42 becomes "0042".
void WriteAddOnDigits(std::uint32_t value, char addOn[4]) {
  char digits[24];
  const auto written = static_cast<int>(ZeroFilledDecimalText(value, static_cast<std::size_t>(kAddOnLength), digits));
  // Values above 9999 do not occur; the four last digits are kept then.
  const int start = written > kAddOnLength ? written - kAddOnLength : 0;
  std::memcpy(addOn, digits + start, kAddOnLength);
}

}  // namespace

bool TranslateZip4AddOn(const std::uint8_t* image, std::uint32_t count, const char zip9[9], char addOn[4]) {
  if (!AllDigits(zip9, kZip9Length)) {
    std::memcpy(addOn, "0000", kAddOnLength);
    return false;
  }
  // A null image counts as a miss. For "123456789" a miss gives "6789", the last four input
  // characters.
  const std::uint8_t* entry = image == nullptr ? nullptr : FindTranslationEntry(image, count, Zip9Number(zip9));
  if (entry == nullptr) {
    std::memcpy(addOn, zip9 + 5, kAddOnLength);
    return false;
  }
  WriteAddOnDigits(platform::LoadU16BE(entry + 4), addOn);
  return true;
}

std::string TranslationTableProblem(const std::uint8_t* image, std::uint32_t length) {
  if (length % kTranslationEntryLength != 0) {
    return "Bad file length: " + std::to_string(length) + " bytes is not a whole number of " +
           std::to_string(kTranslationEntryLength) + "-byte entries";
  }
  std::uint32_t previous = 0;
  for (std::uint32_t n = 0; n < length / kTranslationEntryLength; ++n) {
    const std::uint8_t* entry = image + std::size_t{n} * kTranslationEntryLength;
    const std::uint32_t key = platform::LoadU32BE(entry);
    const std::string which = "Entry " + std::to_string(n + 1);
    if (key > kHighestZip4) return which + " holds no ZIP+4";
    if (platform::LoadU16BE(entry + 4) > kHighestTranslatedAddOn) return which + " holds an add-on above 9999";
    // Equal neighbouring keys pass, as only a falling key is refused.
    if (key < previous) return which + " is out of key order";
    previous = key;
  }
  return {};
}

}  // namespace dpv
