#pragma once
// The form a secondary range gives its numbers. A range's low and high texts
// (0100 to 0199, A to F, 12A to 12F) become a template of fixed characters
// and one varying part, a letter ('p') or a number ('q'), and the input's
// secondary number is read against it character by character.
//
// Texts are six-bit codes, one a byte. In an input text a character read
// with doubt is a run of alternative codes: its first byte has 0x80 set and
// the run ends with the byte that has 0x40 set (a run of one has both).
// Blanks (code 28) are passed over when reading.

#include <array>
#include <cstdint>
#include <vector>

// The template markers of the varying part; both lie above every six-bit
// code, so they never stand for a fixed character.
inline constexpr std::uint8_t kVaryingLetter = 'p';
inline constexpr std::uint8_t kVaryingNumber = 'q';
// The most characters a secondary text, and so a template, holds.
inline constexpr int kSecondaryCharacters = 10;

struct RangeTemplate {
  // What the template is built from.
  std::array<std::uint8_t, kSecondaryCharacters> low{};
  std::array<std::uint8_t, kSecondaryCharacters> high{};
  std::int32_t lowCount = 0;
  std::int32_t highCount = 0;
  // What BuildRangeTemplate writes: the template, most significant first,
  // and the varying part's low and high values (letter codes for 'p',
  // numbers for 'q').
  std::array<std::uint8_t, kSecondaryCharacters> codes{};
  std::int32_t length = 0;
  std::int32_t lowValue = 0;
  std::int32_t highValue = 0;
};

// Builds the template from the record's low and high texts, read from their
// last characters backwards; it is never longer than the low text.
void BuildRangeTemplate(RangeTemplate& range);

// A reading cursor over an input text that wraps from its end to its start.
struct SecondaryCursor {
  const std::uint8_t* text = nullptr;
  std::int32_t length = 0;
  std::int32_t position = 0;
  // The letter range NextRangeLetter picks from.
  std::uint8_t lowLetter = 0;
  std::uint8_t highLetter = 0;
};

// The readings (codes without flag bits, blanks left out) of the cursor's
// next character; blank characters before it are passed over. The cursor
// moves past the character. Empty when the text holds no character.
std::vector<std::uint8_t> ReadSecondaryCharacter(SecondaryCursor& cursor);
// The readings of the next character without moving the cursor.
std::vector<std::uint8_t> PeekSecondaryCharacter(const SecondaryCursor& cursor);
// The characters from the cursor to the end of the text (no wrapping).
std::int32_t RemainingSecondaryCharacters(const SecondaryCursor& cursor);
// The last reading of the next character that lies between the cursor's low
// and high letters, 0 when none does; the character counts as read.
std::uint8_t NextRangeLetter(SecondaryCursor& cursor);
