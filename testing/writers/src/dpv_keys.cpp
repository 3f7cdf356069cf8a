/*
 * Turns a delivery address into one 64-bit number. DeliveryPointKey normalises the fields, joins
 * them, keeps the last seven digits and the last two letters, and combines these with the ZIP Code
 * and its add-on. The order of the rewrites matters, since the later ones expect fields already
 * stripped of leading zeros and blanks.
 */
#include "testing/dpv_keys.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/ascii.h"

namespace testkit {

namespace {

constexpr const char* kDpvPositionWords[] = {"EAST", "WEST", "NORTH", "SOUTH", "UPPER", "LOWER"};
constexpr const char* kDpvRepeatedDigits[] = {"1111", "2222", "3333", "4444", "5555",
                                              "6666", "7777", "8888", "9999"};
constexpr const char* kDpvRepeatedReplacements[] = {"2345", "3456", "4567", "5678", "6789",
                                                    "2345", "3456", "4567", "5678"};

// The text upper-cased, cut or blank-padded to the width.
std::string DpvPadded(const std::string& text, std::size_t width) {
  std::string out(width, ' ');
  for (std::size_t i = 0; i < width && i < text.size(); ++i) {
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  }
  return out;
}

bool DpvAllBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Anything but nine digits gives 0000; nine digits fit in 32 bits. Without a map entry the last
// four digits stand as they are.
std::string DpvAddOn(const std::string& zip4, const std::map<std::uint32_t, std::uint32_t>& zip4Map) {
  if (zip4.size() != 9) return "0000";
  for (char c : zip4) {
    if (!platform::ascii::IsDigit(c)) return "0000";
  }
  const auto found = zip4Map.find(static_cast<std::uint32_t>(std::stoul(zip4)));
  if (found == zip4Map.end()) return zip4.substr(5);
  char text[16];
  std::snprintf(text, sizeof text, "%04u", found->second);
  return text;
}

void DpvShiftLeading(std::string& field, bool stopWhenBlank) {
  // The bound on n ends the loop for a blank field, whose first character is still a blank after
  // each shift.
  for (std::size_t n = 0; n < field.size() && (field[0] == '0' || field[0] == ' '); ++n) {
    if (stopWhenBlank && DpvAllBlank(field)) break;
    field = field.substr(1) + ' ';
  }
}

}  // namespace

std::uint64_t DeliveryPointKey(const DeliveryPointFields& fields,
                               const std::map<std::uint32_t, std::uint32_t>& zip4Map) {
  std::string zip = fields.zip4.substr(0, 9);
  zip.insert(0, 9 - zip.size(), '0');
  std::string p = DpvPadded(fields.primary, 10);
  std::string d = DpvPadded(fields.designator, 4);
  std::string s = DpvPadded(fields.secondary, 8);
  const std::string addOn = DpvAddOn(zip, zip4Map);

  DpvShiftLeading(s, false);
  for (const char* word : kDpvPositionWords) {
    if (s == DpvPadded(word, 8)) s = std::string(1, word[0]) + std::string(7, ' ');
  }
  if (!DpvAllBlank(p)) DpvShiftLeading(p, true);
  for (std::size_t i = 0; i < std::size(kDpvRepeatedDigits); ++i) {
    if (p.compare(0, 4, kDpvRepeatedDigits[i]) == 0) p.replace(0, 4, kDpvRepeatedReplacements[i]);
  }
  // A lone digit gains two zeros: 5 becomes 500, and so does 05, because the shift has already
  // run.
  if (platform::ascii::IsDigit(p[0]) && p.find_first_not_of(' ', 1) == std::string::npos) p.replace(1, 2, "00");
  if (!DpvAllBlank(s)) d = "    ";
  bool odd = false;
  for (char c : p) odd = odd || !(platform::ascii::IsDigit(c) || c == ' ');
  if (odd) {
    for (int i = 6; i >= 1; --i) {
      // Matches a blank, 1, a separator and 2, so 12 1/2 becomes 12 9/9.
      if (p[i] == ' ' && p[i + 1] == '1' && !platform::ascii::IsUpper(p[i + 2]) &&
          !platform::ascii::IsDigit(p[i + 2]) && p[i + 3] == '2') {
        p[i + 1] = '9';
        p[i + 3] = '9';
      }
    }
  }
  if (s[0] == '1' && !platform::ascii::IsUpper(s[1]) && !platform::ascii::IsDigit(s[1]) && s[2] == '2' &&
      s.compare(3, 5, "     ") == 0) {
    s[0] = '9';
    s[2] = '9';
  }

  const std::string all = p + d + s;
  std::string digits(7, '0');
  int filled = 0;
  char letters[2] = {' ', ' '};
  int found = 0;
  // Runs from the right, so letters[0] is the last letter and the digits end up right-aligned
  // behind zeros.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (platform::ascii::IsDigit(*it)) {
      if (filled < 7) digits[6 - filled++] = *it;
    } else if (platform::ascii::IsUpper(*it) && found < 2) {
      letters[found++] = *it;
    }
  }
  // Sixteen digits times 1000 fit in 64 bits, and the letters add at most 26 * 27 + 26 = 728, so
  // they never carry into the number. ZIP+4 123456789 without a map entry, primary 12 and
  // secondary 3B give 1234567890000123002.
  const std::uint64_t number = std::stoull(zip.substr(0, 5) + addOn + digits);
  const auto code = [](char c) { return c == ' ' ? 0u : static_cast<unsigned>(c - 'A' + 1); };
  return number * 1000 + code(letters[1]) * 27 + code(letters[0]);
}

}  // namespace testkit
