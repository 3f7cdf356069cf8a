#pragma once
// The match entry of a line whose house number lies apart from its street
// name (the box of a military line): the number items of the line and
// whether a further reading of the number is pending. A street line's match
// keeps its house number in the street search input instead.

#include <array>
#include <cstdint>

class StreetNameMatchEntry {
 public:
  // A new street: a further reading is pending.
  void ResetForStreet() { pendingFlag = 1; }

  std::int32_t pendingFlag = 0;
  // The number items: where each lies, its length in positions, and the
  // numbers its readings give (at most four, with their digit counts); a
  // count of 0 leaves the item empty.
  struct NumberItem {
    static constexpr int kAlternatives = 4;
    std::int32_t position = -1;
    std::int32_t length = 0;
    std::int32_t count = 0;
    std::array<std::int64_t, kAlternatives> numbers{};
    std::array<std::int32_t, kAlternatives> digits{};
  };
  static constexpr int kNumberItems = 3;
  std::array<NumberItem, kNumberItems> numberItems{};
};
