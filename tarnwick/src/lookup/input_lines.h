#pragma once
// The input lines of one mailpiece: up to 12 lines packed one after another
// into a fixed block of 800 bytes, each with its length. Lines are admitted
// through a filter that refuses empty lines and badly bracketed ones, are
// numbered from 0 in the order added, and are worked on in place: upper-cased
// with runs of blanks reduced, run through the input filters, and, for
// lines built from recognition candidates, with the characters of each
// group of readings turned around.

#include <array>
#include <cstdint>
#include <string>

class InputLineFilter;

class InputLines {
 public:
  static constexpr int kMaxLines = 12;
  static constexpr int kTextSize = 800;

  InputLines() { Clear(); }

  void Clear();
  // Filters and stores a line; answers the stored length, 0 when the line
  // was refused or does not fit. text must be writable and zero-ended at
  // length: the filter may edit it.
  int AddLine(char* text, int length);
  // Copies the bytes after the last line without counting them as a line;
  // 0 when 12 lines are stored, length is 0 or the text would pass 800.
  int AppendText(const char* text, int length);
  // Whether the line may be stored; may remove characters (lowering length)
  // or blank them. Reads option kProfileNineRules.
  bool FilterLine(char* text, int& length) const;

  // The first byte of line index (below count); not zero-ended.
  char* LineAt(int index) { return text.data() + LineStart(index); }
  const char* LineAt(int index) const { return text.data() + LineStart(index); }
  // The line's text; empty for an index not below count.
  std::string LineText(int index) const;

  // Upper-cases the text and reduces runs of blanks, across line ends too.
  void Normalize();
  // The three filters: the hyphen filter over the whole text at once, the
  // slash filter line by line, both keeping the lengths; the look-alike
  // filter rewrites each line within limit bytes and keeps the lines that
  // fit the block.
  void ApplyHyphenFilter(const InputLineFilter& filter);
  void ApplySlashFilter(const InputLineFilter& filter);
  void ApplyLookAlikeFilter(const InputLineFilter& filter, int limit);
  // Turns around the characters inside each group of the last line.
  void ReverseGroupsOfLastLine();

  int TotalLength() const { return LineStart(count); }

  std::int16_t count = 0;
  std::array<std::int16_t, kMaxLines> lengths{};
  // The lines and room for a terminator after a full block.
  std::array<char, kTextSize + 1> text{};

 private:
  int LineStart(int index) const;
};
