/*
 * Recognises military box-type codes with one closed range check.
 */
#include "app/military.h"

namespace zemmitt {

int is_military_code(std::uint8_t code) { return code >= MILITARY_CODE_UNIT && code <= MILITARY_CODE_OMC ? 1 : 0; }

}  // namespace zemmitt
