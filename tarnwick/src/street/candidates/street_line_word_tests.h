#pragma once
// Questions about single words and positions of the street line: whether a
// position is in use, what its digit readings can be, whether a fraction
// such as 1/2 stands at a word. A fraction's denominator reads 2 or 4, its
// numerator 1, 2 or 3. The tests read the input words only.

#include "lookup/input_words.h"

struct WordAlternative;

class StreetLineWordTests {
 public:
  explicit StreetLineWordTests(InputWords words) : words_(words) {}

  // The position lies inside the input text table.
  bool PositionInUse(int p) const;
  // The digit text's byte at the index; -1 outside the table.
  int DigitTextByte(int index) const;
  // One of the digit readings of position p passes the test.
  bool DigitReadingsHold(int p, bool (*test)(int)) const;
  bool CanReadTwoOrFour(int p) const;
  bool CanReadOneToThree(int p) const;
  // p + 1 when position p reads as a blank, else p; -1 outside the table.
  int NextPastBlank(int p) const;
  // A fraction (denominator, then a blank, slash or unrecognised separator,
  // then the numerator, in scan order) ends at p.
  bool IsFractionAt(int p) const;
  // The three-letter word is a fraction, p its first position.
  bool IsFractionWord(const WordAlternative& w, int p, int wordLimit) const;
  // A one-letter word followed by another begins a fraction written apart.
  bool IsSpacedFraction(const WordAlternative& w, int wordLimit) const;

 private:
  InputWords words_;
};
