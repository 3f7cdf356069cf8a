#pragma once
// The optional clean-ups of the input lines before they are scanned: hyphens
// between words become blanks, slashes that are no simple fraction become
// blanks, and the look-alike characters I, 1, i and o, O, 0 are written as
// groups of alternative readings. Each filter acts by its mode; a mode that
// does not act leaves the text alone. InputLines runs them over its lines.

class InputLineFilter {
 public:
  InputLineFilter() = default;
  explicit InputLineFilter(int filterMode) : mode(filterMode) {}

  // Mode 1: every '-' becomes a blank. Modes 2 and 3: a hyphen between two
  // words of at least 5 characters each, in mode 3 only letters.
  void ReplaceHyphens(char* text) const;
  // hyphen points into a text with charactersBefore characters before it.
  void MeasureWordsAroundHyphen(const char* hyphen, int charactersBefore, int& before, int& after,
                                bool& allLetters) const;
  // Mode 1: a '/' stays only in a fraction N/D of a single digit (or I)
  // over a single digit of at least 2, each standing apart.
  void ReplaceSlashes(char* text) const;
  // Any mode but 0: rewrites the zero-ended text, whose buffer holds limit
  // bytes, with "(I1)" for I, 1 and i and "(O0)" for o, O and 0. The output
  // and its terminator stay within limit bytes; a group that does not fit
  // ends the output before it.
  void ExpandLookAlikes(char* text, int limit) const;

  int mode = 1;
};
