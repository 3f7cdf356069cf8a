#pragma once
// The extraneous text of a matched lookup: the words of its address line
// that no address component used, the measure of the text after a word,
// the small unit, PMB and box patterns that tell which words belong to the
// address, and the cleaning that drops what merely repeats the match. The
// stage keeps nothing of its own; it reads the match where the earlier
// stages left it and writes the current result (and the suffix span it
// settles).

#include <cstdint>
#include <string>

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"

class AFBUF;
class BinaryMatchWorkspace;
class FormatAnalyzer;
class StreetCandidateMatcher;
struct LexiconEntryList;
struct LineFormRecord;
struct StreetMatchWorkspace;
struct WordAlternative;

// The engine's parts the extraneous-text stage reads, and the suffix span
// it may move.
struct ExtraneousTextStageInputs {
  InputWords words;
  const LexiconEntryList& lexicon;
  const FormatAnalyzer& formatAnalyzer;
  const AFBUF& afbuf;
  const StreetMatchWorkspace& streetWorkspace;
  const BinaryMatchWorkspace& binaryWorkspace;
  const StreetCandidateMatcher& candidateMatcher;
  const LineFormRecord& lineForm;
  const LookupContext& lookup;
  // The street-span words the stage reads (the street name's number of
  // positions) and the suffix position it may move.
  const std::int32_t& streetNameLength;
  std::int32_t& suffixPosition;
};

class ExtraneousTextStage {
 public:
  explicit ExtraneousTextStage(const ExtraneousTextStageInputs& inputs) : in_(inputs) {}

  // The extraneous text of the current result: the words of its address
  // line that no address component used, in reading order. firstFlag is
  // set when the text is a whole segment of the line needing no cleaning;
  // secondFlag when a measure passed the unit number. Both are only ever
  // set. May set the result's split-primary flag and suffixPosition.
  std::string BuildExtraneousText(std::uint8_t& firstFlag, std::uint8_t& secondFlag);
  // The number of positions of extraneous text after word x on its line:
  // counted words, with one separator between two when countSeparators is
  // set. pending (0 on entry) comes back as the step to a word that belongs
  // to the address and from which the caller measures instead of x. With
  // trailingCheck set, a text that is only the street's own suffix or
  // directional gives 0.
  int TrailingExtraneousLength(const WordAlternative& x, std::uint8_t& firstFlag, std::uint8_t& secondFlag,
                               int& pending, bool countSeparators, bool trailingCheck);
  // The unit and box pattern tests; out arguments are written only when
  // the answer is true (PmbScanStart always writes s, 0 first).
  // A unit designation between the line's leading word l and the primary
  // word w: k (2 to 4) words left of w.
  bool UnitBeforePrimaryWordCount(const WordAlternative& l, const WordAlternative& w, int& k) const;
  // h and the k words right of it spell the matched unit number.
  bool UnitNumberWordCount(const WordAlternative& h, int& k) const;
  // w is the PMB designator or number the result recorded.
  bool IsAtPmbNumber(const WordAlternative& w) const;
  // Where the recorded PMB scan text starts.
  bool PmbScanStart(const WordAlternative& w, int& s) const;
  // w and the words right of it make up the box number.
  bool SpansBoxNumber(const WordAlternative& w) const;
  // w is the word after the level designator.
  bool FollowsLevelDesignator(const WordAlternative& w) const;
  // p is the first suffix candidate or the postdirectional.
  bool IsNotedStreetWord(int p) const;
  bool HasUnitDesignatorEntry(const WordAlternative& w) const;
  bool HasLevelDesignatorEntry(const WordAlternative& w) const;
  bool HasSuffixEntry(const WordAlternative& w, int mode) const;

  // Drops from the extraneous text what merely repeats the match: the
  // matched primary or secondary number, the city, state and ZIP Code, the
  // matched suffix and directional. When removing city, state or ZIP Code
  // text leaves something over, the text comes back as it came in.
  void CleanExtraneousText(std::string& text);

  // What the stage is given.
  const InputTextTable& Table() const { return in_.words.Table(); }
  const LexiconEntryList& Lexicon() const { return in_.lexicon; }
  const FormatAnalyzer& FormatAnalysis() const { return in_.formatAnalyzer; }
  const AFBUF& Afbuf() const { return in_.afbuf; }
  const StreetMatchWorkspace& StreetWorkspace() const { return in_.streetWorkspace; }
  const BinaryMatchWorkspace& BinaryWorkspace() const { return in_.binaryWorkspace; }
  const StreetCandidateMatcher& CandidateMatcher() const { return in_.candidateMatcher; }
  const LineFormRecord& LineForm() const { return in_.lineForm; }
  LookupResult* CurrentResult() const { return in_.lookup.currentResult; }
  std::int32_t StreetNameLength() const { return in_.streetNameLength; }
  std::int32_t& SuffixPosition() { return in_.suffixPosition; }

 private:
  ExtraneousTextStageInputs in_;
};
