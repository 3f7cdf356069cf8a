#pragma once
// Texts joined from constant parts while the program is compiled, and sets of
// characters with a membership table, so that the library's shared texts are
// ready before any of its code runs and each is stated once.

#include <array>
#include <cstddef>
#include <string_view>

namespace constant_text {

// The parts, one after the other, as one array with a terminating NUL.
template <const std::string_view&... parts>
inline constexpr auto kJoinedChars = [] {
  std::array<char, (parts.size() + ... + 0) + 1> chars{};
  std::size_t at = 0;
  ((parts.copy(chars.data() + at, parts.size()), at += parts.size()), ...);
  return chars;
}();

// The parts, one after the other.
template <const std::string_view&... parts>
inline constexpr std::string_view Joined{kJoinedChars<parts...>.data(), (parts.size() + ... + 0)};

// A membership table of 256 entries built from the characters of a text.
class CharacterSet {
 public:
  constexpr explicit CharacterSet(std::string_view members) {
    for (const char c : members) table_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Holds(char c) const { return table_[static_cast<unsigned char>(c)]; }
  // True when every character of the text is a member (so for an empty text).
  constexpr bool HoldsAll(std::string_view text) const {
    for (const char c : text) {
      if (!Holds(c)) return false;
    }
    return true;
  }
  // True when some character of the text is a member.
  constexpr bool HoldsAny(std::string_view text) const {
    for (const char c : text) {
      if (Holds(c)) return true;
    }
    return false;
  }

 private:
  std::array<bool, 256> table_{};
};

}  // namespace constant_text
