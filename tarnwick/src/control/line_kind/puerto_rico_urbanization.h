#pragma once
// The urbanization of a Puerto Rico address: the lines above the last line
// that may name one, their words searched among the urbanization names of
// the last line's state, the one chosen stored in the AFBUF and the lookup
// result, and the street start moved past it. The step keeps nothing of its
// own; the engine's parts it works on are handed to it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lookup/lookup_context.h"

class AFBUF;
class DirectorySearchStep;
class InputTextTable;
class ZipIndexList;
struct LexiconEntryList;
struct WordGroup;

// The engine's parts the urbanization step reads and fills.
struct PuertoRicoUrbanizationInputs {
  DirectorySearchStep& searchStep;
  InputTextTable& textTable;
  LexiconEntryList& lexicon;
  AFBUF& afbuf;
  LookupContext& lookup;
};

class PuertoRicoUrbanization {
 public:
  explicit PuertoRicoUrbanization(const PuertoRicoUrbanizationInputs& inputs) : in_(inputs) {}

  // The urbanization of a Puerto Rico address (the AFBUF's urbanization
  // words, code and flag, the result's urbanization name and line), and
  // the street start moved past it.
  void HandlePuertoRicoUrbanization();
  // Adds the line when a word has an urbanization entry; adds it again,
  // with the positions before a CALLE or '-' word and at the line's end,
  // when its first word has one.
  void CollectUrbanizationLine(int lineIndex, std::vector<int>& lines, int& beforeCallePosition,
                               int& lineEndPosition);
  bool IsUrbanizationCandidate(const std::vector<int>& lines, int group) const;
  void StoreUrbanization(int position, int length, std::int32_t entry, std::int32_t stateCode,
                         const std::string& name);
  // What carries over from line to line of the urbanization search.
  struct UrbanizationSearchState {
    int recordedScore = 0;
    int recordedQuality = 0;
    int bestScore = 0;
    int bestLength = 0;
  };
  enum class UrbanizationLineOutcome { kNextLine, kChosen, kEndStep };
  void SearchUrbanizationLines(const std::vector<int>& lines, int beforeCalle, int calleEnd,
                               std::span<const std::uint8_t> names, ZipIndexList& cityZips);
  UrbanizationLineOutcome EvaluateUrbanizationMatches(const ::WordGroup& g, int m, int found,
                                                      std::span<const std::uint8_t> names, ZipIndexList& cityZips,
                                                      UrbanizationSearchState& s);
  bool UrbanizationEndsStreetStart(const ::WordGroup& g, int m, int length) const;

 private:
  AFBUF& Afbuf() const { return in_.afbuf; }
  LexiconEntryList& Lexicon() const { return in_.lexicon; }
  DirectorySearchStep& SearchStep() const { return in_.searchStep; }

  PuertoRicoUrbanizationInputs in_;
};
