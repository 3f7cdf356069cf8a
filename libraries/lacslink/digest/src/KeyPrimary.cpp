/*
 * Brings a primary number into its key form and turns letters into small numbers. The steps build
 * on each other: zeros go first, so "05" becomes "5" and then "500", and "01111" becomes "1111"
 * and then "2345". Text made of zeros only ends up empty.
 */
#include "lacslink/KeyPrimary.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/ascii.h"

namespace LACSLink {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kRepeatedKeyPrimaries = {{
    {"1111", "2345"},
    {"2222", "3456"},
    {"3333", "4567"},
    {"4444", "5678"},
    {"5555", "6789"},
    {"6666", "2345"},
    {"7777", "3456"},
    {"8888", "4567"},
    {"9999", "5678"},
}};

constexpr std::string_view kKeyLetterPlaces = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool IsKeyFractionSeparator(char c) { return !platform::ascii::IsAlnum(c) && c != ' '; }

}  // namespace

std::string NormaliseKeyPrimary(std::string primary) {
  const std::size_t first = primary.find_first_not_of('0');
  primary.erase(0, first == std::string::npos ? primary.size() : first);
  if (primary.size() == 1 && platform::ascii::IsDigit(primary[0])) primary += "00";
  for (const auto& [from, to] : kRepeatedKeyPrimaries) {
    if (primary == from) {
      primary = std::string(to);
      break;
    }
  }
  if (platform::ascii::AllDigits(primary)) return primary;
  // The body last runs with i at 2, so i - 2 stays inside the text, and anything shorter than
  // three characters skips the loop.
  for (std::size_t i = primary.size(); i-- > 2;) {
    if (primary[i] == '2' && IsKeyFractionSeparator(primary[i - 1]) && primary[i - 2] == '1') {
      primary[i] = '9';
      primary[i - 2] = '9';
      break;
    }
  }
  return primary;
}

std::uint64_t KeyLetterValue(char letter) {
  const std::size_t place = kKeyLetterPlaces.find(letter);
  return place == std::string_view::npos ? 0 : place;
}

}  // namespace LACSLink
