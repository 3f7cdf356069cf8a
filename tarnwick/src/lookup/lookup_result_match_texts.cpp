// The texts of a lookup result that the steps after the match read: the
// PMB scan text and the spellings of the matched street's codes.
#include <string>

#include "database/access/coded_words.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

std::string ResultParsedOutputFields::GetPmbScanText() const { return std::string(FixedText(pmbScanText.data(), 16)); }

std::string LookupResult::SuffixTextOfCode(int code) {
  const char* text = code != 0 ? GetSuffixAbbreviation(code) : nullptr;
  return text != nullptr ? std::string(text) : std::string();
}

std::string LookupResult::DirectionalTextOfCode(int code) {
  const char* text = code >= 1 && code <= 8 ? GetDirectionalText(code) : nullptr;
  return text != nullptr ? std::string(text) : std::string();
}
