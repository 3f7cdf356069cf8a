#pragma once
// What the result finishing writes besides the assigned codes: the ZIP
// default marks, the ZIP class and alternate-ZIP flag, the city key, the
// line-form flags and texts, and the flags of its checks.

#include <array>
#include <cstdint>

#include "database/access/packed_code.h"

struct ResultFinishingFields {
  // The route is the ZIP Code's default route (C000 for any delivery
  // point); the add-on is the ZIP Code's default one (a route of 0 becomes
  // C000, the county comes from the city and state).
  std::uint8_t defaultRouteFlag = 0;
  std::uint8_t zipDefaultFlag = 0;
  // The ZIP class letter (O, Y, I, S, R, H, G, M, P, A or C; 0 unset) and
  // the alternate-ZIP flag.
  char zipClass = 0;
  std::uint8_t alternateZipFlag = 0;
  // The decoded city key (six characters and a terminator in code) with
  // its flag byte.
  PackedCode cityKey{};
  // The line-form flags: the binary match's phrase-line byte, then the
  // four flag bytes of the line-form record; and its four texts.
  std::array<std::uint8_t, 5> lineFormFlags{};
  std::array<std::array<char, 128>, 4> lineFormTexts{};
  // Flags of the finishing checks.
  std::uint8_t stateChanged = 0;
  std::uint8_t cityMatch = 0;
  std::uint8_t streetNameFound = 0;
  std::uint8_t magnetStreet = 0;
  std::int32_t cityFlag40 = 0;
  std::uint8_t alternateCandidate = 0;
};
