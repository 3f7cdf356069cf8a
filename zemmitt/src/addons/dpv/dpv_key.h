#pragma once
// The delivery-point key: one 64-bit value built from a ZIP+4, a primary
// number, a unit designator and a secondary number, normalised the way the
// DPV tables were keyed. The object remembers whether an input changed since
// the last build, so callers hash only when needed. A null object is the
// process-wide default object.

#include <cstdint>

namespace zemmitt {

inline constexpr int kDpKeyFieldSize = 16;  // at most 15 characters and a terminator

struct dp_key {
  std::uint8_t value[8];  // the key, most significant byte first
  std::uint32_t flags;    // kDpKeyChanged, kDpKeyDesignatorConsumed
  char primary[kDpKeyFieldSize];
  char unit[kDpKeyFieldSize];
  char secondary[kDpKeyFieldSize];
  char zip4[kDpKeyFieldSize];  // 9 digits once set
};

inline constexpr std::uint32_t kDpKeyChanged = 0x1;
inline constexpr std::uint32_t kDpKeyDesignatorConsumed = 0x2;

dp_key* dp_key_create();  // zeroed; null when memory is short
void dp_key_destroy(dp_key* key);  // the default object is cleared instead

// Copy text (null is empty) without leading white space, at most 15
// characters, upper-cased; trailing white space is then removed.
dp_key* dp_key_set_primary(dp_key* key, const char* text);
dp_key* dp_key_set_unit(dp_key* key, const char* text);
dp_key* dp_key_set_secondary(dp_key* key, const char* text);
// Reads at most the first 9 character positions as a number.
dp_key* dp_key_set_zip4(dp_key* key, const char* text);

const char* dp_key_primary(const dp_key* key);
const char* dp_key_unit(const dp_key* key);
const char* dp_key_secondary(const dp_key* key);
bool dp_key_changed(const dp_key* key);

// Builds the key value and clears the changed flag.
dp_key* dp_key_build(dp_key* key);
// The object, whose first 8 bytes are the key value.
const dp_key* dp_key_bytes(const dp_key* key);
// The key value as a number.
std::uint64_t dp_key_value(const dp_key* key);

// Recognisers: the code of the longest accepted prefix of text (digit 1-9
// for a four-fold repeated digit; word 1-6 for "EAST", "WEST", "NORTH",
// "SOUTH", "UPPER", "LOWER" in any case), 0 for none; with whole set, 0
// unless the match reaches the end of the text. The matched length is
// stored when asked for.
int repeated_digits_match(const char* text, int whole, int* matched_length);
int secondary_word_match(const char* text, int whole, int* matched_length);
// For digit 1-9 its repeated form (column 0) or replacement (column 1); an
// empty text for 0; null for any other digit or column.
const char* repeated_digits_replacement(int digit, int column);

}  // namespace zemmitt
