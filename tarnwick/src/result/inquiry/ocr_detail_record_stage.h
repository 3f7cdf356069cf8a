#pragma once
// The OCR detail record of a finished lookup: the matched address by the
// match's record type, the readings of the input lines above its line with
// the confusion alternatives of the reading modes, and the ZIP Code and
// add-on. The stage keeps nothing of its own; it reads the current result,
// the match and the input words.

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"
#include "tarnwick/ocr.h"

class BFBUF;

// The engine's parts the detail record is written from.
struct OcrDetailRecordStageInputs {
  InputWords words;
  const BFBUF& bfbuf;
  const LookupContext& lookup;
};

class OcrDetailRecordStage {
 public:
  explicit OcrDetailRecordStage(const OcrDetailRecordStageInputs& inputs) : in_(inputs) {}

  // The OCR detail record of the finished lookup (detail_record.h): blank,
  // then the matched address by the match's record type, the readings of
  // the two lines above its line, and the ZIP Code and add-on. mode is the
  // inquiry's reading mode (1 and 2 add confusion alternatives, 3 reorders
  // readings, 1, 2 and 4 mend I/L and O/0 in the secondary number). Every
  // field is written within its width. Answers 0.
  int FormatOutputFields(DetailRecord& record, int mode) const;
  // Primary number to post-directional into the address area (fields is
  // the record from its primary-number field on); answers the delivery
  // line.
  int FormatPrimaryFields(char* fields) const;
  // The secondary number: form 1 into the primary-number field, form 0
  // into the designator, secondary and second-reading fields. Answers the
  // secondary line, 0 when nothing was written.
  int FormatSecondaryFields(char* fields, int form) const;
  // The fraction that follows the number at the input position ("1/2")
  // into out (4 bytes); empty when there is none.
  void FractionAfter(char* out, int position) const;
  // The first, second and third readings of input line `line` and of the
  // line above it, when there is one, into their reading fields.
  void FillLineReadings(DetailRecord& record, int line, int mode) const;
  // Confusion alternatives of reading modes 1 and 2 over the three reading
  // texts of a line (60 places each).
  static void AddReadingAlternativesA(char* first, char* second, char* third);
  static void AddReadingAlternativesB(char* first, char* second, char* third);
  // A numeral read as I's split by blanks ("I II") is joined ("III").
  static void JoinSplitNumeral(char* first, char* second, char* third, int position);
  static bool AnyTextHasChar(const char* first, const char* second, const char* third, int position, char ch);

 private:
  const InputTextTable& TextTable() const { return in_.words.Table(); }
  const LookupResult* CurrentResult() const { return in_.lookup.currentResult; }

  OcrDetailRecordStageInputs in_;
};
