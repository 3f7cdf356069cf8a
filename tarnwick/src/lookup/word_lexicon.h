#pragma once
// The dictionary matches the format analysis accepts for the words of the
// parsed input. Each word refers to a contiguous run of entries of the
// lookup's one list; the questions asked of a word about its matches are
// members of WordAlternative (input_text_table.h).

#include <array>
#include <cstdint>
#include <string_view>

// The directory's code of a dictionary word: class (0-19), subclass ('N'
// for the ordinary search, 'I' for the reading-order search) and value.
struct LexiconCode {
  std::uint8_t cls = 0;
  std::uint8_t subclass = 0;
  std::uint8_t value = 0;
};

// Flag bits of a match.
inline constexpr int kLexiconFlagFour = 4;
inline constexpr int kLexiconFlagEight = 8;
inline constexpr int kLexiconFlagExact = 0x80;

// One accepted match of a word.
struct LexiconEntry {
  int offset = 0;  // where the match starts within the word
  int score = 0;   // 100 and above for a match without errors
  int length = 0;  // positions the match covers
  int flags = 0;
  const LexiconCode* code = nullptr;
  int entryNumber = 0;
  int quality = 0;
  int qualityBound = 0;
};

struct LexiconEntryList {
  static constexpr int kCapacity = 240;
  int count = 0;
  std::array<LexiconEntry, kCapacity> entries{};
  // The codes the entries point to, entry n's at n; the list is never
  // copied while entries point here.
  std::array<LexiconCode, kCapacity> codes{};

  // Appends the entry with its own copy of the code; false, adding
  // nothing, when the list is full.
  bool Append(const LexiconEntry& entry, const LexiconCode& code);
};

// The index of the first '/' of a word's text when the text splits there
// into a left part of two or more characters without digits and a right
// part (at most wordLength - index - 1 characters) without capital letters;
// -1 otherwise.
int AlternativeSplitAtSlash(std::string_view text, int wordLength);
