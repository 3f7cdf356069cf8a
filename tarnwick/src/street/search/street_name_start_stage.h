#pragma once
// Where on the street line a street name may begin: the walk over the words
// of the street-match workspace's current group, the rules of the entries
// that open or close a street name (unit designators, private mailboxes,
// categories 0, 1, 8, 9 and 10) and the fallback when the walk found no
// start. The starts become street-name candidates of the workspace. The
// stage keeps the auxiliary word record's flags; everything else it works on
// is handed to it.

#include <array>
#include <cstdint>
#include <functional>

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"

class AFBUF;
class StreetCandidateMatcher;
struct LexiconEntry;
struct LexiconEntryList;
struct StreetMatchWorkspace;
struct StreetSearchInput;

// The engine's parts the street-name starts read and fill.
struct StreetNameStartInputs {
  InputWords words;
  const LexiconEntryList& lexicon;
  const AFBUF& afbuf;
  StreetMatchWorkspace& streetWorkspace;
  StreetCandidateMatcher& candidateMatcher;
  // The result the mailbox rule writes its private-mailbox text into.
  const LookupContext& lookup;
  // The span locators the rules call at a position (none while unset).
  const std::function<void(int)>& locateDesignatorSpan;
  const std::function<void(int)>& locateStreetNameSpan;
};

class StreetNameStartStage {
 public:
  explicit StreetNameStartStage(const StreetNameStartInputs& inputs) : in_(inputs) {}

  // Street-name starts: the words of the street line at which a street
  // name may begin become street-name candidates of the street-match
  // workspace. Words are indexes in the workspace's current group, entries
  // those of the engine's lexicon list. Answers the candidate count.
  int SelectStreetNameStarts(StreetSearchInput& input);
  // The fallback on word w0 with count words from it.
  void ApplyStartFallback(int w0, int count);
  void FallbackGeneral(int w0, const LexiconEntry* entry, int count);
  void FallbackDesignatorPair(int w0, const LexiconEntry& entry, int count);
  void FallbackDesignator(int w0, const LexiconEntry& entry, int count);
  void FallbackCategory10(int w0, const LexiconEntry& entry, int count);
  void FallbackCategory1(int w0, const LexiconEntry& entry, int count);
  int FallbackStartOffset(int word, int count) const;
  void FallbackShortFirstWord(int w0);
  void FallbackFiveOrMore(int w0, int count);
  void FallbackDesignatorWords(int w0, int count);
  int StartsForCategory0(const LexiconEntry& entry, int lastWord, int fromStart, int current, StreetSearchInput& input);
  int StartsForCategory1(const LexiconEntry& entry, int lastWord, int letterPosition, int current);
  int StartsAroundWord(int word, const LexiconEntry& entry);
  int StartsFromWord(int current, int word, const LexiconEntry& entry, StreetSearchInput& input);
  int StartsAtDirectionalPrefix(int word);
  bool IsPlainWordAt(int word, int m) const;
  bool FollowsHouseNumber(int word, StreetSearchInput& input);
  // The rules of one entry of a word of several positions; true when the
  // selection ends.
  bool StartsForEntry(int word, const LexiconEntry& entry, int letterPosition, StreetSearchInput& input);
  void StartsForDesignator(int word, const LexiconEntry& entry);
  bool StartsForCategory9(int word, const LexiconEntry& entry, StreetSearchInput& input);
  void StartsForMailbox(int word, const LexiconEntry& entry);
  void StartsForCategory8(int word);

  // The auxiliary word record's three leading flags, read by the fallback.
  std::array<std::uint8_t, 3> auxiliaryWordFlags{};

 private:
  StreetNameStartInputs in_;
};
