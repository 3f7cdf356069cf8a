/*
 * Looks up the semantic string table afresh on each call, so callers get empty text while none is
 * loaded; words are classified through a parse token instead.
 */
#include "BrowseWords.h"

#include "parsing/ParseToken.h"
#include "parsing/SemanticStringTable.h"

namespace AddressBrowsing {

platform::CString KeyListText(const AddressMatching::DataFiles::CNormStringKeyList& keys) {
  const auto* table = AddressMatching::Parsing::GetSemanticStringTable();
  return table != nullptr ? platform::CString(table->GetKeyListText(keys)) : platform::CString();
}

platform::CString WordForm(std::int32_t id, int form) {
  const auto* table = AddressMatching::Parsing::GetSemanticStringTable();
  return table != nullptr ? platform::CString(table->GetWordForm(id, form)) : platform::CString();
}

// An empty word has no class bits, so a bit test on it fails.
std::uint32_t WordClassBits(const platform::CString& word) {
  if (word.IsEmpty()) return 0;
  return AddressMatching::Parsing::CParseToken(word.str()).GetClassBits();
}

}  // namespace AddressBrowsing
