/*
 * Fills, clears and copies the blank-padded fields of the SuiteLink block. SetSecondary takes a
 * designator and number either as text or packed, depending on its argument and the format version
 * in the shared directoryData, and both ways end in the same padded fields. Packed values go
 * through the designator and character tables before that. Copying carries over the search texts
 * and the matched mark, but not the designator and number found.
 */
#include "result/addons/suitelink_detail.h"

#include <algorithm>
#include <cstring>

#include "database/open/directory_data.h"
#include "platform/ascii.h"

namespace {

constexpr int kPackedFormat = 5;
constexpr std::string_view kNoDesignator = "    ";
// The position is the code: code 1 is the first entry and code 25 the last, so an entry inserted
// in the middle would shift the codes after it.
constexpr std::string_view kDesignators[] = {
    "#   ", "APT ", "BLDG", "BSMT", "DEPT", "FL  ", "FRNT", "HNGR", "KEY ", "LBBY", "LOT ", "LOWR", "OFC ",
    "PH  ", "PIER", "REAR", "RM  ", "SIDE", "SLIP", "SPC ", "STE ", "STOP", "TRLR", "UNIT", "UPPR"};
// Codes 0-63; the six-bit table of directory texts with other characters
// where that table has none.
constexpr std::string_view kSuiteLinkCharacters =
    "*ABCDEFGHI|~~r~~&JKLMNOPQR=$ ~~~-/STUVWXYZ~.%~f?0123456789~#@~<>";

template <std::size_t N>
void Blank(std::array<char, N>& field) {
  field.fill(' ');
}

// The first places of a zero-terminated text, blank-padded.
template <std::size_t N>
void CopyPadded(std::array<char, N>& field, std::string_view text) {
  Blank(field);
  std::copy_n(text.begin(), std::min(N, text.size()), field.begin());
}

// Returns a view into the caller's text. A field filled to its last place needs no ending zero,
// and null gives an empty text.
std::string_view BoundedText(const char* text, std::size_t most) {
  if (text == nullptr) return {};
  std::size_t n = 0;
  while (n < most && text[n] != '\0') ++n;
  return {text, n};
}

}  // namespace

std::string_view SuiteLinkDesignatorText(int code) {
  if (code < 1 || code > static_cast<int>(std::size(kDesignators))) return kNoDesignator;
  return kDesignators[code - 1];
}

// The mask keeps the index inside the 64 characters for any code, and DecodeSuiteLinkNumber relies
// on it to drop the higher bits.
char SuiteLinkCharacter(int code) { return kSuiteLinkCharacters[static_cast<std::size_t>(code) & 0x3F]; }

std::string DecodeSuiteLinkNumber(const std::uint8_t* packed) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < kSuiteLinkPackedNumberBytes && packed[i] != 0; ++i)
    value |= static_cast<std::uint64_t>(packed[i]) << (8 * i);
  std::string number(kSuiteLinkNumberPlaces, ' ');
  // The shift runs from 42 for the first character down to 0 for the eighth, six bits at a time.
  for (std::size_t k = 0; k < kSuiteLinkNumberPlaces; ++k)
    number[k] = SuiteLinkCharacter(static_cast<int>(value >> (42 - 6 * k)));
  return number;
}

// Reads exactly eight characters without looking for a zero byte. "  12    " passes; "1 2     "
// and eight blanks do not.
bool IsNumberField8(const char* field) {
  const std::string_view text(field, kSuiteLinkNumberPlaces);
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || platform::ascii::IsDigit(c); })) return false;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1).find(' ') == std::string_view::npos;
}

// Clear does not touch the key area, result area, designator and unit number, so they are blanked
// here in place of their initial zero bytes.
SuiteLinkDetail::SuiteLinkDetail() {
  Blank(keyArea);
  Blank(firmText);
  Blank(code10);
  Blank(code8);
  Blank(resultArea);
  Blank(designator);
  Blank(unitNumber);
  Clear();
}

// Starts from a blank block, so whatever the assignment leaves out is blank or empty in the copy.
SuiteLinkDetail::SuiteLinkDetail(const SuiteLinkDetail& other) : SuiteLinkDetail() { *this = other; }

SuiteLinkDetail& SuiteLinkDetail::operator=(const SuiteLinkDetail& other) {
  // Needed because Clear would wipe the source of a self-assignment before it is copied.
  if (this == &other) return *this;
  Clear();
  code8 = other.code8;
  flag1 = other.flag1;
  code10 = other.code10;
  keyArea = other.keyArea;
  firmText = other.firmText;
  matched = other.matched;
  return *this;
}

void SuiteLinkDetail::Clear() {
  Blank(code8);
  flag1 = ' ';
  Blank(code10);
  Blank(firmText);
  matched = 0;
  words.clear();
}

void SuiteLinkDetail::SetSecondary(const char* designatorArgument, const char* number, bool packed) {
  Blank(designator);
  Blank(unitNumber);
  std::string designatorText, numberText;
  if (!packed || directoryData.formatVersion < kPackedFormat) {
    designatorText = BoundedText(designatorArgument, designator.size());
    numberText = BoundedText(number, unitNumber.size());
  } else {
    designatorText = SuiteLinkDesignatorText(designatorArgument == nullptr ? 0 : static_cast<std::uint8_t>(designatorArgument[0]));
    if (number != nullptr) numberText = DecodeSuiteLinkNumber(reinterpret_cast<const std::uint8_t*>(number));
  }
  CopyPadded(designator, designatorText);
  CopyPadded(unitNumber, numberText);
  // A number with letters keeps its leading zeros: "0012A" stays as it is.
  if (!IsNumberField8(unitNumber.data())) return;
  // Shifts the rest to the left and blanks the freed places: "0012    " has lead 2 and becomes "12
  // ". A field of zeros only becomes blank.
  std::size_t lead = 0;
  while (lead < unitNumber.size() && (unitNumber[lead] == ' ' || unitNumber[lead] == '0')) ++lead;
  std::copy(unitNumber.begin() + static_cast<std::ptrdiff_t>(lead), unitNumber.end(), unitNumber.begin());
  std::fill(unitNumber.end() - static_cast<std::ptrdiff_t>(lead), unitNumber.end(), ' ');
}
