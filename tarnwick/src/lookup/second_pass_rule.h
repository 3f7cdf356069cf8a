#pragma once
// When a lookup makes its one second pass: the DPV answer of the first
// pass leaves a street match unconfirmed in a way a fresh pass may mend.

#include <cstdint>

struct SecondPassFacts {
  // The result's second-pass byte (1 while the second pass runs).
  std::uint8_t secondPass = 0;
  // ClassifyLookupResult's answer (0 to 4).
  int classification = 0;
  // The secondary designator and number of the DPV query are blank.
  bool keyBlank = false;
  // The result's secondary number text is empty.
  bool secondaryEmpty = false;
  // The DPV detail record's "dph.hsx" answer.
  char secondIndicator = ' ';
};

// True when every condition holds: not in the second pass already,
// classification 3, a blank key, no secondary number and the second
// indicator 'N'. (The DPV tables of this library answer no third result
// switch, so a pass is never held back by one.)
bool SecondPassCalledFor(const SecondPassFacts& facts);
