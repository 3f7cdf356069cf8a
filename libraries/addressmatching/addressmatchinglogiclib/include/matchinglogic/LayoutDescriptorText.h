#pragma once
// Address blocks that carry a layout descriptor. When the matching module
// matches an address again with changed lines, an address that arrived as
// one block is handed over again as a block that starts with "X-X-X-X", an
// optional flag character, an index of kind:offset:length entries, the line
// separator and the block's element texts. This is the writer and the reader
// of such texts, and the removal of a repeated trailing unit from a line.

#include <string>
#include <string_view>
#include <vector>

#include "matchinglogic/ElementList.h"

namespace AddressMatching::MatchingLogic {

// One element of an address block.
struct LayoutElement {
  // Field id of the element: 12 urbanization, 13 firm, 17 city, 18 state,
  // 19 ZIP Code, 20 last line; 112 a block line of no more specific kind.
  int kind = 0;
  // Copied along with the element; empty in elements read from a block.
  CElementList subEntries;
  std::string text;
};
using LayoutElementList = std::vector<LayoutElement>;

// "X-X-X-X", then 'A' when flag is 'A', then the index (one entry per element
// with its kind, offset and length), the separator and the element texts,
// each followed by the separator. An element text equal to find1 is written
// as replace1, else one equal to find2 as replace2 (exact comparisons).
std::string BuildLayoutDescriptorText(std::string_view separator, std::string_view find1, std::string_view replace1,
                                      std::string_view find2, std::string_view replace2, char flag,
                                      const LayoutElementList& elements);

// One element per piece of the block text between separators (a text ending
// in the separator gives a last, empty element). A piece takes the kind of
// the next unread index entry that has three parts (112 otherwise); entries
// that end within the piece are passed over. An entry that points outside
// the block text raises the invalid-argument error (E_INVALIDARG).
LayoutElementList ParseLayoutElements(std::string_view blockText, std::string_view separator,
                                      std::string_view indexText);

// The line without every trailing occurrence of first and second joined by a
// blank (each occurrence standing at the start of the line or after white
// space, and taken away with that white space). The words are compared with
// the line in capitals, so they are expected in capitals.
std::string StripTrailingWords(std::string_view line, std::string_view first, std::string_view second);

}  // namespace AddressMatching::MatchingLogic
