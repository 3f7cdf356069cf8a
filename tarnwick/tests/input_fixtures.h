#pragma once
// What the tests of the input lines and the parsed input share: a block of
// input lines from texts, and a scan of such a block into a table of its own.

#include <memory>
#include <string>
#include <vector>

#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"

namespace tarnwicktest {

// Each text added as a line; the stored lengths in order.
inline std::vector<int> AddLines(InputLines& lines, const std::vector<std::string>& texts) {
  std::vector<int> stored;
  for (std::string text : texts) stored.push_back(lines.AddLine(text.data(), static_cast<int>(text.size())));
  return stored;
}

inline std::vector<std::string> LineTexts(const InputLines& lines) {
  std::vector<std::string> texts;
  for (int i = 0; i < lines.count; ++i) texts.push_back(lines.LineText(i));
  return texts;
}

// A block scanned into its own table, with the scanner kept for its record
// of special characters.
struct ScannedInput {
  explicit ScannedInput(const std::vector<std::string>& texts)
      : table(std::make_unique<InputTextTable>()), scanner(table.get()) {
    AddLines(lines, texts);
    scanned = scanner.ScanLines(lines);
  }

  InputLines lines;
  std::unique_ptr<InputTextTable> table;
  CandidateList scanner;
  bool scanned = false;
};

// The plain characters of the positions from first on, in scan order.
inline std::string ScanOrderText(const InputTextTable& table, int first, int count) {
  std::string text;
  for (int p = first; p < first + count; ++p) text += table.CharacterAt(p, 0, false);
  return text;
}

}  // namespace tarnwicktest
