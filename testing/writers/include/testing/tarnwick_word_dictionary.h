#pragma once
// The word dictionary of a written directory: the word lists of text 0 of
// out.chr's indexed text area and the parallel 3-byte code entries of
// out.bin. Text 0 begins with a mark byte; each word is its names (the
// principal one first, each a length byte and its codes last character
// first) closed by a zero byte; 0x80 after a word ends a list and begins the
// next one, 0xC0 ends the last. Words are numbered from 0 over all lists,
// and entry n of out.bin holds word n's code: class, subclass, value.
// List t (from 1 on) is also text t on its own, the word table t whose
// words are numbered from 0 and whose codes follow those of lists 0 to
// t - 1.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/directory_writer.h"

namespace testkit {

struct TarnwickDictionaryWord {
  std::vector<std::string> names;
  std::uint8_t cls = 0;
  std::uint8_t subclass = 'N';
  std::uint8_t value = 0;
};

struct TarnwickWordDictionary {
  ByteVector text;
  std::vector<std::uint32_t> entries;
  std::vector<ByteVector> tables;  // each list alone
};

// The dictionary of the lists, in order; a list holds at least one word.
TarnwickWordDictionary TarnwickWordLists(const std::vector<std::vector<TarnwickDictionaryWord>>& lists);

// Puts the dictionary into the description as text 0, the lists from 1 on
// as the texts of their numbers, and the code entries.
void AddTarnwickWordDictionary(DirectoryDescription& description, const TarnwickWordDictionary& dictionary);

}  // namespace testkit
