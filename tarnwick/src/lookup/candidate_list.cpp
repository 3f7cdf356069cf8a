// The input scanner's set-up, its loop over the lines and the special
// characters it substitutes.
#include "lookup/candidate_list.h"

#include <array>
#include <cstdint>
#include <string>

#include "lookup/input_lines.h"

namespace {

struct Substitute {
  char character;
  char substitute;
};

// The special characters and the control characters written in their place.
constexpr Substitute kSubstitutes[] = {
    {')', 17}, {'(', 16}, {']', 19}, {'[', 18}, {'}', 21}, {'{', 20}, {'>', 23},
    {'<', 22}, {'*', 20}, {'"', 24}, {'?', 14}, {19, 13},
};

// The closing partner of an opening bracket, or 0.
char ClosingPartner(char c) {
  switch (c) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    default:
      return 0;
  }
}

bool IsClosingBracket(char c) { return c == ')' || c == ']' || c == '}' || c == '>'; }

bool IsSingleSpecial(char c) { return c == '*' || c == '"' || c == '?' || c == 19; }

// A character without an entry comes back unchanged: ')' gives 17, 'A' stays 'A'.
char SubstituteOf(char c) {
  for (const Substitute& entry : kSubstitutes) {
    if (entry.character == c) return entry.substitute;
  }
  return c;
}

// Plain char may be signed; without the cast a byte above 127 would become a huge index.
std::size_t Index(char c) { return static_cast<unsigned char>(c); }

void ReplaceFirst(std::string& text, char from, char to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text[at] = to;
}

void ReplaceEvery(std::string& text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
}

}  // namespace

CandidateList::CandidateList(InputTextTable* textTable) : table(textTable) {}

// Writes through table, so the pointer given to the constructor must not be null by now.
void CandidateList::ResetScan() {
  lineIndex = 0;
  positionsFull = 0;
  wordsFull = 0;
  scanStopped = 0;
  table->groupCount = 0;
  decimalPointSeen = false;
  for (auto& line : specialCharacters) line.reset();
}

// A refused line ends the scan at once, while an unreadable one fails it only when it is the last
// result. With no lines the answer is true.
bool CandidateList::ScanLines(InputLines& lines) {
  ResetScan();
  int result = kLineScanned;
  for (int i = 0; i < lines.count; ++i) {
    result = ScanLine(lines);
    if (result == kRefused) return false;
    if (result == kNoFurtherLine) break;
  }
  return result != kUnreadable;
}

// Pairing relies on meeting the closing bracket first, as in a right-to-left walk: in "(A)" the
// ')' sets its mark and becomes 17, then '(' finds the mark and becomes 16. The mark is a flag,
// not a count.
bool CandidateList::SubstituteBracket(char* p, std::array<bool, 256>& open) {
  const char c = *p;
  // Expects lineIndex to be one past the current line already; at 0 the line is -1 and nothing is
  // recorded.
  const int line = lineIndex - 1;
  if (IsClosingBracket(c)) {
    open[Index(c)] = true;
    RecordSpecialCharacter(c, line);
    *p = SubstituteOf(c);
    return true;
  }
  const char partner = ClosingPartner(c);
  if (partner != 0) {
    if (open[Index(partner)]) {
      RecordSpecialCharacter(c, line);
      *p = SubstituteOf(c);
      open[Index(partner)] = false;
      return true;
    }
    // A '[' read for the P of APT.
    if (c == '[' && p > lineBegin_ && p + 1 < lineEnd_ && p[-1] == 'A' && p[1] == 'T') {
      *p = 'P';
      // Not recorded, so RestoreSpecialCharacters will not turn this P back into '['.
      return true;
    }
    // An opening bracket without a partner is left in place, and false tells the caller so.
    return false;
  }
  if (IsSingleSpecial(c)) {
    RecordSpecialCharacter(c, line);
    *p = SubstituteOf(c);
    return true;
  }
  // The apostrophe is only noted; its byte is not changed here.
  if (c == '\'') RecordSpecialCharacter(c, line);
  return true;
}

void CandidateList::RecordSpecialCharacter(char ch, int line) {
  if (line < 0 || line >= kMaxLines) return;
  specialCharacters[static_cast<std::size_t>(line)].set(Index(ch));
}

// Text changes only if the character was recorded for that line.
void CandidateList::RestoreSpecialCharacters(char ch, int line, std::string& text) const {
  if (line < 0 || line >= kMaxLines || !specialCharacters[static_cast<std::size_t>(line)].test(Index(ch))) return;
  if (ch == ')') {
    // One call with ')' restores both halves of a pair, the first 16 and the first 17 only; the
    // other branches replace every occurrence.
    ReplaceFirst(text, 16, '(');
    ReplaceFirst(text, 17, ')');
  } else if (ch == '\'') {
    ReplaceEvery(text, 19, '\'');
  } else if (ch == 19) {
    ReplaceEvery(text, 13, 19);
  } else {
    ReplaceEvery(text, SubstituteOf(ch), ch);
  }
}
