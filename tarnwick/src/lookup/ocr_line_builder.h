#pragma once
// Input lines from the recognition candidates of an OCR inquiry. Each
// position becomes its preferred reading, or a parenthesised group of the
// readings close to it in score ("(O0)", preferred first); look-alike rules
// widen characters that the recogniser confuses, and a few word repairs
// rebuild BOX, AVE, APT and street words that it split. Two block kinds are
// served, 14 and 18, which differ in thresholds, look-alike rules and
// repairs. The lines are appended to the lookup's input lines; each stored
// line then holds its groups turned around, as the scanner reads them from
// the end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/input_lines.h"
#include "lookup/ocr_candidate_block.h"

class OcrLineBuilder {
 public:
  OcrLineBuilder(const OcrCandidateBlock& block, InputLines& lines) : block_(block), lines_(lines) {}

  // By the block's kind; nothing for a kind other than 14 and 18.
  OcrLineBuilder& BuildLines();
  OcrLineBuilder& BuildKind14Lines();
  OcrLineBuilder& BuildKind18Lines();

  // The reading text of a position: its readings in order of preference,
  // "?" when none is acceptable.
  std::string ReadingTextKind14(int line, int position) const;
  std::string ReadingTextKind18(int line, int position) const;

  // A word's pattern after the look-alike rules, under the line's flags.
  static std::string WidenWordKind14(std::string_view pattern, bool hasLower, bool hasAlpha, bool hasDigit);
  static std::string WidenWordKind18(std::string_view pattern, bool hasLower, bool hasAlpha, bool hasDigit);
  // A word after the small-letter rules.
  static std::string LowercaseRulesKind14(std::string_view word);
  static std::string LowercaseRulesKind18(std::string_view word);
  // The indices of the blanks of text, ascending.
  static std::vector<int> SpacePositions(std::string_view text);
  // Removes the blanks inside the first street word of the kind-14 list
  // found split after a blank.
  static void JoinSplitStreetWord(std::string& text);
  // Builds the kind-14 threshold table and street-word list.
  static void InitKind14Tables();

 private:
  struct KindRules;
  struct LineFlags;

  OcrLineBuilder& Build(const KindRules& rules);
  std::string ReadingText(int line, int position, const std::int32_t* thresholds) const;
  std::string BuildLineText(int line, const KindRules& rules, LineFlags& flags, bool& allStrokes) const;

  const OcrCandidateBlock& block_;
  InputLines& lines_;
};
