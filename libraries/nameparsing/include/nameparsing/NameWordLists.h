#pragma once
// The built-in name word lists: first names of men, of women and of either
// sex, and business words. A business entry is its class digit followed by
// the word ("5THE"). The lists are constant data compiled into the library.

#include <span>
#include <string_view>

namespace NameParsingModule {

using NameWordList = std::span<const std::string_view>;

extern const NameWordList MaleFirstNameList;
extern const NameWordList FemaleFirstNameList;
extern const NameWordList NeutralFirstNameList;
extern const NameWordList BusinessWordList;

// The four lists a word map is built from.
struct NameWordLists {
  NameWordList male;
  NameWordList female;
  NameWordList neutral;
  NameWordList business;
};

// The built-in lists.
NameWordLists BuiltInNameWordLists();

}  // namespace NameParsingModule
