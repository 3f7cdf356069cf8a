#pragma once
// The input scanner: reads the input lines of a lookup into the parsed input
// table, each line from its last character to its first. Every character is
// classified and becomes a position; positions become words, each closed by
// a blank separator, and each line becomes a word group. While reading it
// derives word kinds, line shapes and readable percentages, and records the
// spans that look like ZIP Codes and six-character postal codes; after the
// last line it judges whether the input was readable enough.
//
// With bracket substitution (option kProfileNineRules or kBracketSubstitution) brackets and a few other
// characters are replaced in the line by control characters before they are
// classified, and remembered per line so that output texts can have them
// back. Without it a parenthesised group of one to four characters is one
// position with several readings.
//
// The scanner is owned by one engine and reused for every lookup; it holds
// no heap storage.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "lookup/candidate_scan_state.h"
#include "lookup/input_text_table.h"
#include "lookup/position_readings.h"

class InputLines;

// The counts of the word, the line and the position being read are its
// private parts.
class CandidateList : private CandidateWordScan, private CandidateLineScan, private CandidatePositionScan {
 public:
  // What ScanLine answers.
  static constexpr int kLineScanned = 0;
  static constexpr int kNoFurtherLine = 1;
  static constexpr int kUnreadable = 2;
  static constexpr int kRefused = 5;
  static constexpr int kUnmatchedParenthesis = -2;

  explicit CandidateList(InputTextTable* table);

  // Scans every line; false when a line was refused or the input was judged
  // unreadable. The lines' texts may be rewritten by bracket substitution.
  bool ScanLines(InputLines& lines);
  // Scans line lineIndex and moves on.
  int ScanLine(InputLines& lines);
  // Called at the start of every lookup.
  void ResetScan();

  // Substitutes the special character at p, remembering it for the line
  // being scanned; false for an opening bracket without its closing one.
  // open tells, per closing character, whether its pair is open.
  bool SubstituteBracket(char* p, std::array<bool, 256>& open);
  void RecordSpecialCharacter(char ch, int line);
  // Puts ch back into text in place of its substitute when ch was met in
  // the line during the current lookup.
  void RestoreSpecialCharacters(char ch, int line, std::string& text) const;

  InputTextTable* table;
  int lineIndex = 0;
  int positionsFull = 0;
  int wordsFull = 0;
  int decimalPointPosition = -1;
  bool decimalPointSeen = false;

 private:
  static constexpr int kMaxLines = 12;

  int TakeCharacter(PositionReadings& character, int cls);
  void AppendReadings(const PositionReadings& character, int cls);
  void AppendPosition();
  void AppendSeparator();
  int CloseWord();
  void CloseLine();
  int PunctuationWord(const PositionReadings& character, int cls);
  int StopAtWordLimit();
  void StartLookup();
  void OpenGroup();
  void StepShape(int cls);
  bool FitsReadings(const PositionReadings& character) const;
  void RecordCodeSpans(int atLineEnd);
  void RecordWordSpans();
  void RecordLineEndSpans();
  bool RecordLineEndPostalSpan(::WordGroup& group, int i);
  void AddSpan(CodeSpanList& list, const CodeSpan& span, ::WordGroup& owner, int spanWordIndex);
  int FinishScan();
  void MoveSevenPositionSpans();
  ::WordGroup& Group() { return table->groups[static_cast<std::size_t>(table->groupCount)]; }
  bool GroupOpen() const { return table->groupCount < kMaxWordGroups; }

  // The line being scanned.
  const char* lineBegin_ = nullptr;
  const char* lineEnd_ = nullptr;
  // Special characters met per line in the current lookup.
  std::array<std::bitset<256>, kMaxLines> specialCharacters{};

  // Scan state.
  int scanStopped = 0;
  int lineClosed = 0;
  int packedIndex = 0;
  int digitIndex = 0;
  int positionOrdinal = 0;
  int shapeRow = 0;
  int shapeColumn = 0;
  int mixedKind = 2;
  int midWordSpan = 0;
  int wordIndex = 0;
  int previousKind = 4;
  int previousPositions = 0;
  int wordState = 0;
  int totalUnrecognised = 0;
  int totalSeparators = 0;
  PositionReadings character_;
};
