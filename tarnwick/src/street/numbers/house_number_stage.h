#pragma once
// The house numbers of a street match: the number read beside a street-name
// candidate in the forms the street's records hold (numeric spans with
// their digit readings, grid numbers, text numbers), the directionals a word
// in front of it may stand for, and the completion of a number read with
// unreadable digits. The stage keeps nothing of its own; everything it works
// on is handed to it.

#include <cstdint>
#include <utility>

class AFBUF;
class InputTextTable;
class StreetCandidateMatcher;
class StreetLineWordTests;
class ZIP5;
struct DecodedStreetRecord;
struct HouseNumberCompletion;
struct LexiconEntryList;
struct StreetEvaluation;
struct StreetMatchWorkspace;
struct StreetNameCandidate;
struct StreetSearchInput;
struct WordAlternative;
struct WordGroup;
struct ZipCandidate;

// Notes the grid letter of the code: N or S sets the first two flags, E or
// W the last two; other codes change nothing.
void NoteGridLetter(int code, int& nsTaken, int& nsSeen, int& ewTaken, int& ewSeen);

// The engine's parts the house numbers read and fill.
struct HouseNumberStageInputs {
  // The engine, for the street start, the unreadable predirectionals and
  // the fraction text, which other stages hold.
  ZIP5& engine;
  const InputTextTable& textTable;
  const LexiconEntryList& lexicon;
  const AFBUF& afbuf;
  StreetMatchWorkspace& streetWorkspace;
  StreetCandidateMatcher& candidateMatcher;
  const StreetLineWordTests& wordTests;
};

class HouseNumberStage {
 public:
  explicit HouseNumberStage(HouseNumberStageInputs inputs) : in_(std::move(inputs)) {}

  // The readings around a street-name candidate.
  // Completes a number read with unreadable digits from the hundred-block
  // bitmaps of the request's two keys and the AFBUF's ZIP Code readings
  // (hundreds: the first three digits, tails: the last two): 0, or -1 when
  // the lowest or highest number cannot be read or they disagree.
  int CompleteHouseNumber(HouseNumberCompletion& request);

  // The grid form of the house number whose first character is position a
  // (the highest) and which covers n positions: its readings (at most four)
  // into the search input; their number, or 2 (more than four readings), 3
  // (a character no grid number holds, or more than one blank) or 4 (a
  // length outside 2-10), the readings cleared.
  int EncodeGridHouseNumber(int a, int n, StreetSearchInput& input) const;
  // The text form of the house number whose first character is position a
  // and which covers n positions: each character with its readings into
  // the search input. 1, or 0 when more than four positions are trimmed
  // away or more than 10 characters remain.
  int CopyTextHouseNumber(int a, int n, StreetSearchInput& input);
  // The house number of a street with grid (type-1) records, read from the
  // positions in front of the street-name candidate's match (past a
  // directional word when the street has directionals): the grid readings'
  // count, their failure code (2, 3 or 4), or 0 when no number lies there
  // or the street-start rule rejects it (the number then marked missing).
  int FindGridHouseNumber(const ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The same for text (type-2) records: the characters are copied with
  // their readings, a fraction after the number and a unit designator with
  // its number written in front of it left out; a spelled-out number on the
  // line's first word is taken as its length. 1 when a number was taken,
  // else 0.
  int FindTextHouseNumber(const ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The directionals the word at p may stand for, as predirectional
  // alternatives with their slots (at most 8): its directional (class-1)
  // matches that start where its first does and score at least as well,
  // or, for an unrecognised one-character word, the directionals its
  // readings suggest. Words of digits or punctuation give none. The count.
  int CollectAlternativeMatches(const ZipCandidate& zip, int p, const ::WordGroup& group, StreetSearchInput& input);
  // The directional matches of the word at p as predirectional
  // alternatives, for a word that is not digits, unrecognised or
  // punctuation: their count.
  int CollectDirectionalMatchesAt(int p, const ::WordGroup& group, StreetSearchInput& input);
  // A one-character word whose next word has one character, with a word
  // before that, and whose character reads as a denominator (2 or 4).
  bool IsSplitFractionAt(const WordAlternative& w, int wordCount) const;
  // A spelled-out house number (the word's first match is an unflagged
  // number word of value 1-19 or 91-100) becomes the single reading of the
  // input. 1 when taken, else 0.
  int ReadNumberWord(const WordAlternative& w, StreetSearchInput& input);
  // Hands the street-candidate matcher the input span that may hold the
  // primary number and unit beside the street-name candidate (the words
  // up to a unit designator, at most 10 positions), or lets it compare its
  // candidates. A number sharing the street name's word with more than 10
  // positions left in it is marked missing instead.
  void EvaluateNumberForms(const ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The number spans beside a street-name candidate (at most four, each with
  // its digit readings) into the evaluation's first decoded records, plus
  // (the further evaluations of a street record are not part of it): the
  // span count, 0 when
  // the candidate has no usable number, 1 with a placeholder span when the
  // walk gives up. The candidate's offset moves past a skipped word.
  int EvaluateNumberSpans(ZipCandidate& zip, const StreetNameCandidate& name, StreetEvaluation& evaluation);
  int FindPrimaryNumberSpans(ZipCandidate& zip, const StreetNameCandidate& name, StreetEvaluation& evaluation);

  // The digit readings of a number span: every combination of its
  // positions' digit readings (at most 4) into its reading characters, its
  // positions' packed text in print order and each reading packed two
  // digits a byte, kDecodedReadingStride bytes apart. Answers the reading
  // count; a CollectFailure when the span cannot be read (more than 9
  // positions, too many readings, past the table); 0, without readings,
  // for a span of more than 10 positions or none.
  int ReadNumberSpan(DecodedStreetRecord& span) const;
  // With a single number span: a letter at its lowest position (the
  // number's last printed character) is split off as a second span of one
  // position, which becomes the hyphen position; otherwise, under option kPartialDirectory,
  // a '/' at its highest position is dropped. Answers the span count.
  int CorrectSingleNumberSpan(StreetEvaluation& evaluation) const;

  // Every form of the primary number (the first four) is unreadable; no
  // forms: whether the second trailing flag is not 1. Writes each tested
  // form's unreadable digits.
  bool IsNumberUnreadable(StreetSearchInput& input);

  // The numeric forms of the house number: the number spans beside the
  // street-name candidate, with their digit readings, as the input's forms.
  // Answers the number of spans.
  int ReadNumericForms(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The fraction the number spans found beside the number (its numerator's
  // position, 0 none) as the search input's fraction and its text; none
  // when no fraction reads there.
  void TakeNumberFraction(std::int32_t position, StreetSearchInput& input);

 private:
  int AddDirectionalAlternatives(const WordAlternative& w, StreetSearchInput& input);
  const ::WordGroup* StreetLineGroup() const;
  int TextNumberEnd(int s, int e, const ::WordGroup& g, StreetSearchInput& input);
  int TextNumberLast(const WordAlternative& w0, int s, int n, bool numberSide, StreetSearchInput& input);
  int CopyTextNumberAround(const WordAlternative& x, int h, int d, StreetSearchInput& input);
  void HandTwoWordSpan(const WordAlternative& s, const WordAlternative& s1, int r, int p, int c);
  void HandSpanBeforeDesignator(const ::WordGroup& g, const WordAlternative& s, int r, int p, int group, int start);

  ZIP5& Engine() const { return in_.engine; }
  const InputTextTable& TextTable() const { return in_.textTable; }
  const LexiconEntryList& Lexicon() const { return in_.lexicon; }
  const AFBUF& Afbuf() const { return in_.afbuf; }
  StreetMatchWorkspace& StreetWorkspace() const { return in_.streetWorkspace; }
  StreetCandidateMatcher& CandidateMatcher() const { return in_.candidateMatcher; }
  const StreetLineWordTests& WordTests() const { return in_.wordTests; }

  HouseNumberStageInputs in_;
};
