/*
 * Assignment, clearing and suffix spelling for the small records of a lookup result. Both
 * written-out assignments return early for the record itself; the texts depend on that, because
 * their assignment clears the target before copying and would empty its own source.
 */
#include "result/record/result_texts.h"

#include <algorithm>

#include "database/access/coded_words.h"

LookupResultTexts& LookupResultTexts::operator=(const LookupResultTexts& other) {
  if (this == &other) return *this;
  Clear();
  std::copy(other.texts.begin(), other.texts.end(), texts.begin());
  marker = other.marker;
  return *this;
}

LookupResultTexts::~LookupResultTexts() {
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) text->clear();
}

void LookupResultTexts::Clear() {
  for (auto& text : texts) text.clear();
  marker = ' ';
}

SuffixField& SuffixField::Clear() {
  suffixCode = 0;
  preDirectionalCode = 0;
  postDirectionalCode = 0;
  name.fill('\0');
  number.fill('\0');
  return *this;
}

std::string& SuffixField::FirstSpelling(std::string& out) const {
  out.clear();
  if (suffixCode == 0) return out;
  // The spelling may be null, which must not be assigned to a string.
  if (const char* spelling = GetSuffixFirstSpelling(suffixCode)) out = spelling;
  return out;
}

MatchedRecordRef& MatchedRecordRef::CopyThreeWords(const MatchedRecordRef& other) {
  if (this == &other) return *this;
  pointer = other.pointer;
  number = other.number;
  text = other.text;
  return *this;
}
