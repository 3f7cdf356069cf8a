#pragma once
// Looks at a delivery line after its format analysis for a second element
// besides the street: a unit designator with its number, a PO Box part after
// a street, or a general-delivery word. Records what it found as marks, a
// position and texts in reading order.

#include <string>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

class FormatAnalyzer;

class LineDesignatorAnalyzer {
 public:
  LineDesignatorAnalyzer(InputTextTable* table, LexiconEntryList* lexicon, FormatAnalyzer* analyzer);

  void Reset();
  // The line pass over word group g.
  void AnalyzeLine(int g);
  // The second pass: a line 1 of format 8 over a street line 2.
  void AnalyzeSecondLine(int g);
  bool HasMixedFormats(int g) const;
  bool IsPoPair(int g, const WordAlternative& w) const;
  bool IsSingleO(int g, const WordAlternative& w) const;

  unsigned char found = 0;
  unsigned char unitFound = 0;
  unsigned char foundElsewhere = 0;
  unsigned char secondPassMatched = 0;
  std::string streetText;
  std::string boxText;
  std::string unitText;
  std::string generalDeliveryText;
  int position = 0;
  InputTextTable* table = nullptr;
  FormatAnalyzer* analyzer = nullptr;
  LexiconEntryList* lexicon = nullptr;

 private:
  const WordAlternative* WordOf(int g, int index) const;
  const LexiconCode* CodeOf(const WordAlternative* w) const;
  bool Reads(int p, char ch) const;
  bool ReadsLetter(const WordAlternative* w, char ch) const;
  std::string TextBetween(int low, int high) const;
  bool PoBoxAfterStreet(int g, const WordAlternative& w1, const WordAlternative* w2);
  bool UnitDesignator(int g, const WordAlternative& w, const LexiconCode& k);
  void GeneralDelivery(int g, int e, const WordAlternative* w2);
};
