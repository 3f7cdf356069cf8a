/*
 * Matches the five military box-type words to their one-byte codes and turns a code back into
 * prefix text. Both directions search one table, while the range test relies on the codes being
 * consecutive from UNIT to OMC.
 */
#include "data/military.h"

#include <cstring>

#include "support/strutil.h"

namespace zemmitt {

namespace {

struct MilitaryBoxType {
  const char* word;
  const char* prefix;
  std::uint8_t code;
};

constexpr MilitaryBoxType kMilitaryBoxTypes[] = {
    {"UNIT", "UNIT ", MILITARY_CODE_UNIT}, {"PSC", "PSC ", MILITARY_CODE_PSC}, {"CMR", "CMR ", MILITARY_CODE_CMR},
    {"UMR", "UMR ", MILITARY_CODE_UMR},   {"OMC", "OMC ", MILITARY_CODE_OMC},
};

}  // namespace

int is_military_code(std::uint8_t code) { return code >= MILITARY_CODE_UNIT && code <= MILITARY_CODE_OMC ? 1 : 0; }

// The comparison is exact: lower case, surrounding blanks or further words make it fail, and code
// is then left unchanged.
int military_box_code(const char* text, std::uint8_t* code) {
  if (text == nullptr) return 0;
  for (const MilitaryBoxType& type : kMilitaryBoxTypes) {
    if (std::strcmp(text, type.word) != 0) continue;
    if (code != nullptr) *code = type.code;
    return 1;
  }
  return 0;
}

void military_prefix_text(std::uint8_t code, char* buffer, std::size_t size) {
  for (const MilitaryBoxType& type : kMilitaryBoxTypes) {
    if (type.code == code) bounded_copy(buffer, type.prefix, size);
  }
}

}  // namespace zemmitt
