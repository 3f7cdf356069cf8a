#pragma once
// The military (APO/FPO/DPO) line the second control step tries: its unit
// or box word, the unit name searched among the street names of the input
// ZIP Code and of its three-digit prefix, the exact matches walked with the
// box number by the binary street match, and the one that survives stored
// as the lookup's result. The search keeps nothing of its own; the engine's
// parts it works on are handed to it.

#include <cstdint>

#include "lookup/lookup_context.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class DirectorySearchStep;
class InputTextTable;
struct StreetCandidatePool;
struct StreetMatchWorkspace;
class StreetNameMatchEntry;
class ZIP5;
struct LexiconEntryList;
struct WordAlternative;

// The engine's parts the military line's search reads and fills. The
// engine itself serves the street matching's steps the search runs (the
// binary street match and the record result).
struct MilitaryLineSearchInputs {
  AmsDatabase& database;
  DirectorySearchStep& searchStep;
  InputTextTable& textTable;
  LexiconEntryList& lexicon;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetCandidatePool& candidatePool;
  StreetMatchWorkspace& streetWorkspace;
  LookupContext& lookup;
  ZIP5& engine;
};

class MilitaryLineSearch {
 public:
  explicit MilitaryLineSearch(const MilitaryLineSearchInputs& inputs) : in_(inputs) {}

  // The military line's words: the value of the word's first unit entry
  // (class 6) among its first three, -1 without one or when it carries
  // flag 4 or 8; walking from the
  // workspace's start word up the line, where the unit name's search key
  // begins: the first position of the unit's number word (kind: the unit
  // value that chose it) or of the word printed before the box word
  // (found), else of the start word (kind 0); -1 when the line offers no
  // usable unit name.
  int Code6Value(const WordAlternative& word);
  int FindMilitaryBoxWord(StreetMatchWorkspace& ws, int& position, int& foundFlag, const WordAlternative*& found,
                          int& kind);
  // The military (APO/FPO/DPO) line from start: its unit name (from where
  // FindMilitaryBoxWord puts its key to the line's first printed word)
  // searched in the input ZIP Code's names list, then over the ZIP Codes of
  // the input's three-digit prefix, the exact matches walked with the box
  // number (the word printed after the box word) by the binary street
  // match, and the one that survives stored.
  // 0 when a result was stored; 2 otherwise, the BFBUF's return code
  // telling why (24 no single candidate, 101 a bad start).
  int MilitaryLineStep(int start);
  // The directory search of the line's span from start over the input ZIP
  // Code (prefix false) or the ZIP Codes of its prefix (true): 0, -1, -6
  // (search limit), -10 (empty span), -11 (no street list resolved), -13
  // (the input ZIP Code has no names list).
  std::int8_t SearchMilitaryStreetNames(StreetMatchWorkspace& ws, int start, bool prefix);
  // The exact matches of the search as candidate ZIP slots, each walked by
  // the binary street match with the box number at boxPosition: 1 when
  // exactly one survived; 103 no match, 106 too many, 109 nothing filled,
  // 105, 124, or the binary match's negative codes otherwise.
  int BuildMilitaryCandidates(StreetMatchWorkspace& ws, int boxPosition, int foundFlag, const WordAlternative* found,
                              StreetNameMatchEntry& entry);
  // The match entry's number items from the word (with the word before it
  // when before is set): the digit readings of its positions, at most four.
  // Answers the number of items loaded.
  int LoadNumberAlternatives(StreetMatchWorkspace& ws, StreetNameMatchEntry& entry, const WordAlternative& word,
                             bool before);
  // The workspace's result into the BFBUF and the lookup result; 0.
  int StoreMilitaryResult();

 private:
  AmsDatabase& Database() const { return in_.database; }
  DirectorySearchStep& SearchStep() const { return in_.searchStep; }
  InputTextTable& TextTable() const { return in_.textTable; }
  LexiconEntryList& Lexicon() const { return in_.lexicon; }
  AFBUF& Afbuf() const { return in_.afbuf; }
  BFBUF& Bfbuf() const { return in_.bfbuf; }
  BinaryMatchWorkspace& BinaryWorkspace() const { return in_.binaryWorkspace; }
  StreetCandidatePool& CandidatePool() const { return in_.candidatePool; }
  StreetMatchWorkspace& StreetWorkspace() const { return in_.streetWorkspace; }

  MilitaryLineSearchInputs in_;
};
