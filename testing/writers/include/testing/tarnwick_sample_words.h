#pragma once
// The coded words of the tarnwick sample directory: every street suffix of
// the USPS list, the eight directionals, the secondary unit and level
// designators, each with the code the directory files store for it. The
// renderer's own copy: it is written from the format, not read from the
// library.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace testkit {

struct TarnwickSampleWord {
  std::string_view text;     // the standard abbreviation
  std::string_view spelled;  // written out; empty when it is the abbreviation
  std::uint8_t code;
  std::string_view alsoSpelled = {};  // a second written form (PARKWAYS), or empty
};

// A holdout's designator byte marks a unit designator's code with 0x80 and
// a level designator's with 0x40.
inline constexpr std::uint8_t kTarnwickSampleUnitDesignatorMark = 0x80;
inline constexpr std::uint8_t kTarnwickSampleLevelDesignatorMark = 0x40;

std::span<const TarnwickSampleWord> TarnwickSampleSuffixWords();
std::span<const TarnwickSampleWord> TarnwickSampleDirectionalWords();
// The unit designators (code without its mark) and the level designators.
std::span<const TarnwickSampleWord> TarnwickSampleUnitDesignators();
std::span<const TarnwickSampleWord> TarnwickSampleLevelDesignators();
// The designator byte of a holdout for a designator of either list; 0 for
// an empty text. Throws std::invalid_argument for a word of neither.
std::uint8_t TarnwickSampleDesignatorByte(const std::string& text);

}  // namespace testkit
