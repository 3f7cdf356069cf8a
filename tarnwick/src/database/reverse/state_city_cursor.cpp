/*
 * Lists the cities of a state found by its spelling. Start uppercases the text, looks the state up
 * and sets the count; Next then reads the name and key at index_ and steps on, while
 * StateAbbreviation reads by the same state_. A failed Start leaves state_ at -1 and the count at
 * 0, so both then give nothing.
 */
#include "database/reverse/state_city_cursor.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"

namespace state_city_layout {

constexpr std::size_t kPackedKeyBytes = 5;
constexpr std::size_t kKeyCharacters = 6;
constexpr std::size_t kAbbreviationLength = 2;

}  // namespace state_city_layout

std::int32_t StateCityCursor::Start(const std::string& text) {
  count_ = index_ = 0;
  state_ = -1;
  // The pointer is only tested here; the lookups below do not go through it.
  if (database_ == nullptr) return -1;
  std::string upper = text;
  // toupper is undefined for negative values, hence the unsigned char parameter.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::int32_t state = FindStateBySpelling(upper);
  if (state < 0) return state;
  state_ = state;
  count_ = std::max(GetCityCount(state), 0);
  return state;
}

std::int32_t StateCityCursor::Next(std::string& name, std::string& key) {
  if (index_ >= count_) return -1;
  DirectoryLookups::GetStateCityName(index_, state_, name);
  std::uint8_t packed[state_city_layout::kPackedKeyBytes] = {};
  DirectoryImageAccessors::GetEntryKey(index_, state_, packed);
  char characters[state_city_layout::kKeyCharacters];
  UnpackSixBitCodes(characters, packed);
  key.assign(characters, state_city_layout::kKeyCharacters);
  ++index_;
  return 0;
}

void StateCityCursor::StateAbbreviation(std::string& out) const {
  out.clear();
  char text[state_city_layout::kAbbreviationLength + 1] = {};
  if (state_ >= 0 && DirectoryLookups::GetStateAbbreviation(state_, text, state_city_layout::kAbbreviationLength))
    out.assign(text, std::char_traits<char>::length(text));
}
