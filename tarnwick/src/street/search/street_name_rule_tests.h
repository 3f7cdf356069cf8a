#pragma once
// The yes/no tests and counts the street-name match evaluation asks of a
// match: of the directory name under test, of the current match of the
// street-match workspace and of the words of the street line around it. The
// tests keep nothing of their own.

#include <array>
#include <cstdint>
#include <string>

#include "lookup/input_words.h"

class AFBUF;
class BinaryMatchWorkspace;
class DirectoryNameComparison;
class StreetNameWordReadings;
struct LexiconEntryList;
struct StreetMatchWorkspace;
struct StreetNameCandidate;
struct WordAlternative;
struct WordGroup;

// The engine's parts the street-name rule tests read (and the suffix-seen
// flag of the binary-match workspace they set).
struct StreetNameRuleTestInputs {
  InputWords words;
  const LexiconEntryList& lexicon;
  const AFBUF& afbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  const StreetMatchWorkspace& streetWorkspace;
  const DirectoryNameComparison& directoryName;
  const StreetNameWordReadings& wordReadings;
  // The street-analysis byte the long-name and strong-evidence tests read.
  const std::uint8_t& streetAnalysisByte;
};

class StreetNameRuleTests {
 public:
  explicit StreetNameRuleTests(const StreetNameRuleTestInputs& inputs) : in_(inputs) {}

  // The positions start to start + count - 1 of the class; 0 for a count
  // above 32 or not positive.
  int CountPositionsOfClass(int start, int count, int cls) const;
  // Yes/no tests of the street-name match evaluation on the directory name
  // under test (DirectoryName()) and the current match of
  // the street-match workspace. Words are those of the parsed input; a word
  // outside its group reads as an empty word.
  // The name has a blank and its last word is the text.
  bool LastNameWordIs(const std::string& text) const;
  // The input's first reading at p and the name's last character are an
  // OCR confusion of each other (equal characters are not).
  bool LastLetterAgrees(int p) const;
  bool ScoreMarginTest(int percent, int threshold, int n, int d) const;
  // The name's last word reads as the word (mode 0) or as the word's text
  // from its first digit (mode 1); the first blank's index goes to index.
  bool CountRouteWords(const WordAlternative& w, int& index, int mode) const;
  bool WordsBeforeName(const WordAlternative& w, const ::WordGroup& g, const StreetNameCandidate& k, int a) const;
  bool WordSpanFits(const WordAlternative& w, const ::WordGroup& g, const StreetNameCandidate& k, int a) const;
  bool CountyRoadNumberAgrees(int p, const std::array<const char*, 5>& prefixes) const;
  bool IsRejectedCountyRoadOrOne(const WordAlternative& x, int p) const;
  bool AcceptWeakMatch(const WordAlternative& w, int length, int flags, std::int32_t matchZip,
                       const StreetNameCandidate& k) const;
  bool StrongEvidence(const WordAlternative& q, bool change, std::int32_t matchZip, std::int32_t inputZip, int flags,
                      int length, int start, int percent, int threshold) const;
  bool AreaWordRejects(const WordAlternative& w) const;
  bool CheckNameSpan(const WordAlternative& w, int length, int flags, int score, int maxScore, int& weak,
                     int delta) const;
  bool RecordConfirmsSuffix(const WordAlternative& w, int cls) const;
  bool WordAfterRejects(const WordAlternative& w, bool compareText) const;
  bool NextWordRejects(const WordAlternative* x, const WordAlternative& w) const;
  bool IsOneWordVariant(int start, int delta) const;
  bool IsEightPointVariant(int start, int delta) const;
  bool SuffixWordDiffers(const WordAlternative& x, int flags, int p) const;
  // Sets the binary-match workspace's suffix-seen flag when a suffix entry
  // is among the word's first three.
  bool HasQualifyingSuffix(const WordAlternative& w);
  // 0, 1 (reject the match for good) or 2.
  int ClassifyStreetWords(const StreetNameCandidate& k, const WordAlternative& w, int length);
  // The word k places from w in its group (k < 0: written after it); an
  // empty word (no entries, kind 0, length 0) outside the group.
  const WordAlternative& WordBeside(const WordAlternative& w, int k) const;

 private:
  StreetNameRuleTestInputs in_;
};
