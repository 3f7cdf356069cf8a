#pragma once
// The readings and dictionary entries of single words the street-name rules
// ask for: what a word's first entries are, whether its positions read as a
// text or as given letters, whether a span holds a position read several
// ways. They read the input words and their entries only.

#include <string>

#include "lookup/input_words.h"

struct LexiconEntryList;
struct WordAlternative;

class StreetNameWordReadings {
 public:
  StreetNameWordReadings(InputWords words, const LexiconEntryList& lexicon) : words_(words), lexicon_(lexicon) {}

  // The suffix class of the word's first suffix entry, -1 without one; the
  // class byte of its very first entry, -1 without entries.
  int SuffixClassOf(const WordAlternative& w) const;
  int FirstEntryClass(const WordAlternative& w) const;
  // The word's positions from its first read as the text (unreadable
  // positions match with wildcard).
  bool WordReads(const WordAlternative& w, const std::string& text, bool wildcard) const;
  // The word's first written letters (or its last ones) read as the
  // letters in written order, unreadable positions matching.
  bool FirstLettersRead(const WordAlternative& w, const char* letters) const;
  bool LastLettersRead(const WordAlternative& w, const char* letters) const;
  // The word has an entry of the code (HasLexiconCode's mode); an empty
  // word has none.
  bool HasReading(const WordAlternative& w, int code, int mode) const;
  // The code byte of the word's first entry, -1 without entries.
  int FirstEntryCode(const WordAlternative& w) const;
  // A position among count from p holds several readings.
  bool SpanHasSeveralReadings(int p, int count) const;

 private:
  InputWords words_;
  const LexiconEntryList& lexicon_;
};
