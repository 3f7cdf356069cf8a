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
  // The DPV detail record's third result switch.
  std::uint8_t resultSwitch3 = 0;
  // The result's secondary number text is empty.
  bool secondaryEmpty = false;
  // The DPV detail record's "dph.hsx" answer.
  char secondIndicator = ' ';
};

// True when every condition holds: not in the second pass already,
// classification 3, a blank key, switch 3 clear, no secondary number and
// the second indicator 'N'.
bool SecondPassCalledFor(const SecondPassFacts& facts);
