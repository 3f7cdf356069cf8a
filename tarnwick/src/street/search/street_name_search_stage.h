#pragma once
// The street-name search of a street-name candidate: its search key built
// once from the words it covers (with the unit-word and ordinal variants),
// and the directory search over the street-name lists of the current ZIP
// Code or of a list of ZIP Codes, whose matches the candidate keeps. The
// stage keeps nothing of its own.

#include <cstddef>
#include <cstdint>
#include <string>

class AFBUF;
class AmsDatabase;
class BFBUF;
class DirectorySearchStep;
class InputTextTable;
class ZipIndexList;
struct LexiconEntry;
struct LexiconEntryList;
struct StreetMatchWorkspace;
struct StreetNameCandidate;
struct WordAlternative;

// The engine's parts the street-name search reads and fills.
struct StreetNameSearchInputs {
  AmsDatabase& database;
  DirectorySearchStep& searchStep;
  // The search makes the ordinal suffix of a key's number right in the
  // packed text it takes the key from.
  InputTextTable& textTable;
  const LexiconEntryList& lexicon;
  const AFBUF& afbuf;
  const BFBUF& bfbuf;
  StreetMatchWorkspace& streetWorkspace;
};

class StreetNameSearchStage {
 public:
  explicit StreetNameSearchStage(const StreetNameSearchInputs& inputs) : in_(inputs) {}

  // The street-name search of candidate i of the street-match workspace
  // over the street-name lists of the ZIP Codes of zipList (null: the
  // current ZIP Code): builds its key once, may insert one variant after
  // it, and searches. 0, or -10, -11, -1, -6, 126, 106.
  int search_for_street_name(int i, ZipIndexList* zipList, bool ignored, int reserved, bool passThrough);
  int RunStreetNameSearch(StreetNameCandidate& candidate, bool severalZips);
  int NumericNameClass(const StreetNameCandidate& candidate) const;
  // The key with its first p positions replaced by SIDE (second sub-code
  // 13) or FRONT (2) and the separator after them dropped.
  bool MakeUnitWordVariant(int positions, int subcode, const std::string& key, std::string& out, int& length,
                           int& lengthChange) const;
  // The ordinal suffix of a key's number made right, in place: b0 b1 the
  // suffix's letters (last first), b2 the last digit, b3 the digit before.
  static void FixOrdinalSuffix(std::uint8_t* key, std::size_t available);
  bool IsJoinableUnitWord(const WordAlternative& word, const LexiconEntry& entry) const;

 private:
  StreetNameSearchInputs in_;
};
