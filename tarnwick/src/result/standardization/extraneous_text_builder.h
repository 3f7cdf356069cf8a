#pragma once
// The work of ExtraneousTextStage::BuildExtraneousText over one lookup
// result: the text before, around and after the primary number of the
// matched line (extraneous_text_builder.cpp) and the words after the street
// (extraneous_text_after_street.cpp). Reads the match where the stage is
// given it: the input text table, lexicon, workspaces, candidate matcher and
// AFBUF, and the current result.

#include <cstdint>
#include <string>

#include "result/standardization/extraneous_words.h"

class AFBUF;
class BinaryMatchWorkspace;
class LookupResult;
class ExtraneousTextStage;
class StreetCandidateMatcher;
struct StreetMatchWorkspace;

namespace extraneous {

class ExtraneousTextBuilder {
 public:
  ExtraneousTextBuilder(ExtraneousTextStage& stage, std::uint8_t& firstFlag, std::uint8_t& secondFlag);
  std::string Build();

 private:
  enum class Next { kGoOn, kReturn, kFallback };

  int RecordType() const;
  const WordAlternative& Beside(const WordAlternative& w, int k) const;
  // Appends t after a single blank when the text is not empty.
  void AppendWithBlank(const std::string& t);
  bool IsLeading(const WordAlternative& w) const;
  bool IsSecondaryMatched() const;
  std::string PrimaryText() const;

  // Around the primary number.
  void AroundPrimaryNumber();
  const WordAlternative& PrimaryWordSpan(const WordAlternative& w, int& k) const;
  bool LeavesTextBefore(const WordAlternative& w) const;
  void TakeTextBefore(const WordAlternative& w, const WordAlternative& x);
  void TakeUnitPartOfNumber(const WordAlternative& w);
  // Route and PO Box lines.
  Next RouteOrBoxLine();
  Next BoxLine();
  void TakeTextBeforeBoxPhrase(const WordAlternative& x);
  std::string Fallback();
  // After the street (extraneous_text_after_street.cpp). Each step
  // answers whether the text is final.
  std::string AfterStreet();
  bool IsDirectional(const WordAlternative& w) const;
  int WordEnd(int p) const;
  bool SetLimit();
  bool StreetTail();
  bool SuffixCheck(const WordAlternative& p);
  bool PostdirectionalCheck();
  bool WordsBeforeUnit();
  int StreetSideBound() const;
  int UnitSideBound(int& b);
  bool PlaceCursor();
  bool CursorOnDesignator();
  void StepToStreetEnd();
  enum class Adjust { kNone, kDone, kReturn, kRule3, kRule4 };
  bool AdjustCursor();
  Adjust AdjustStreetRecord();
  Adjust AdjustInnerWord();
  Adjust AdjustByUnitMarks(bool fromRule3);
  Adjust AdjustTail();
  void MeasureAndTake();
  int UnitStart() const;

  // The limit position on the unit side (0 none) and the cursor word.
  int limit_ = 0;
  const WordAlternative* cursor_ = nullptr;

  ExtraneousTextStage& stage_;
  std::uint8_t& firstFlag_;
  std::uint8_t& secondFlag_;
  const InputTextTable& table_;
  const LexiconEntryList& lexicon_;
  LookupResult& result_;
  const StreetMatchWorkspace& workspace_;
  const BinaryMatchWorkspace& binary_;
  const StreetCandidateMatcher& matcher_;
  const AFBUF& afbuf_;
  const WordAlternative* leading_ = &NoWord();
  const WordAlternative* trailing_ = &NoWord();
  // The primary word stage 2 settled on; null when that stage did not run.
  const WordAlternative* primary_ = nullptr;
  std::string text_;
  bool taken_ = false;
};

}  // namespace extraneous
