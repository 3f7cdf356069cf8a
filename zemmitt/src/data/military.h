#pragma once
// Military addresses: the one-byte box-type codes that stand in byte 3 of a
// street key (242 UNIT, 243 PSC, 244 CMR, 245 UMR, 246 OMC). They sort after
// every letter and packed-digit byte of other street keys. The military rule
// of the standardization pass builds the street key of a military box or a
// ship from the words of the delivery line.

#include <cstddef>
#include <cstdint>

#include "zemmitt/zemmitt.h"

namespace zemmitt {

struct TOKEN_REC;
using ::PARSED_ADDR;

constexpr std::uint8_t MILITARY_CODE_UNIT = 242;
constexpr std::uint8_t MILITARY_CODE_PSC = 243;
constexpr std::uint8_t MILITARY_CODE_CMR = 244;
constexpr std::uint8_t MILITARY_CODE_UMR = 245;
constexpr std::uint8_t MILITARY_CODE_OMC = 246;

// 1 for a military box-type code (242 to 246), else 0.
int is_military_code(std::uint8_t code);

// 1 when text is exactly UNIT, PSC, CMR, UMR or OMC (its code stored when
// code is given), else 0.
int military_box_code(const char* text, std::uint8_t* code);

// Writes the box type's prefix text ("PSC " ...) within size bytes for codes
// 242 to 246; other codes leave buffer unchanged.
void military_prefix_text(std::uint8_t code, char* buffer, std::size_t size);

// Every designator word of the list becomes a name word.
void units_to_name_words(TOKEN_REC* list);

// The military rule on line 1's list; sets notmil to 'D' when the line is
// not a military address after all.
void military_rule(TOKEN_REC* list, PARSED_ADDR* parsed);

}  // namespace zemmitt
