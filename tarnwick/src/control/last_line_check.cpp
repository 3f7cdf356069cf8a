// The fast last-line reading: ZIP Code, two-letter code and name, checked
// against the names the street data files under the ZIP Code and code.
#include "control/last_line_check.h"

#include <cstdint>
#include <string>

#include "database/access/directory_lookups.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "lookup/input_text_table.h"

namespace {

// Matches a last line of the plain shape name, two-letter code, ZIP Code against the directory
// without the fuller candidate search. Run takes the words from group 0, where the ZIP Code comes
// first because the line is held from its end. ReadZip must succeed before FindCode, which looks
// up the code under the ZIP prefix, and both values then select the name records that
// FindNameInList searches. The members describe a match only after Run returns true.
constexpr int kLlcZipWordLength = 5;
constexpr int kLlcCodeWordLength = 2;
constexpr int kLlcNameEnd = 33;
constexpr std::int32_t kLlcNoScfCodes = 15;

// The packed text from position p on, the byte that ends it.
struct PackedSpanLlc {
  const std::uint8_t* text = nullptr;
  int length = 0;
};

// Returns an empty span when the position or the length falls outside the table, and
// FindNameInList answers -1 for its null text.
PackedSpanLlc PackedFromLlc(const InputTextTable& table, int p, int length) {
  if (p < 0 || p >= table.positionCount || length <= 0) return {};
  const int k = table.positions[static_cast<std::size_t>(p)].packedIndex;
  if (k < 0 || k + length > kInputTextSize) return {};
  return {&table.packedText[static_cast<std::size_t>(k)], length};
}

const std::uint8_t* ChrEndLlc() { return directoryData.outChr.bytes.get() + directoryData.outChr.size; }

// Run searches up to the end of this block, so an entry outside it would have no valid bound.
bool InChrLlc(const std::uint8_t* p) {
  const std::uint8_t* begin = directoryData.outChr.bytes.get();
  return begin != nullptr && p >= begin && p < ChrEndLlc();
}

}  // namespace

int FindNameInList(const std::uint8_t* names, const std::uint8_t* end, const std::uint8_t* text, int length) {
  if (names == nullptr || text == nullptr || length <= 0) return -1;
  int index = 0;
  for (const std::uint8_t* p = names; p < end; ++index) {
    // Each name is a length byte followed by that many codes, at most 32. In a list of names of 3
    // and 2 codes, the second starts 4 bytes in and has index 1.
    const int n = *p;
    if (n == 0 || n >= kLlcNameEnd || p + 1 + n > end) return -1;
    if (n == length) {
      bool equal = true;
      // Only the bits under kCodeMask are compared, so any other bits in either byte do not
      // prevent a match.
      for (int i = 0; i < n && equal; ++i) equal = (p[1 + i] & kCodeMask) == (text[i] & kCodeMask);
      if (equal) return index;
    }
    p += 1 + n;
  }
  return -1;
}

bool LastLineCheck::ReadZip() {
  const WordAlternative& w = *zipWord;
  std::int32_t value = 0;
  // The leading digit has the highest position, so for 12345 the loop meets 1 at first + 4 and 5
  // at first.
  for (int k = kLlcZipWordLength - 1; k >= 0; --k) {
    const int p = w.first + k;
    if (p < 0 || p >= table_->positionCount) return false;
    const char c = table_->CharacterAt(p, 0, true);
    if (c < '0' || c > '9') {
      value = 0;
      break;
    }
    value = value * 10 + (c - '0');
  }
  zip = value;
  // A word with a non-digit and the ZIP Code 00000 both end up as 0 and are refused.
  return zip != 0;
}

bool LastLineCheck::FindCode() {
  codeIndex = -1;
  // The prefix is the first three digits, so 12345 looks up 123.
  const std::int32_t n = AmsDatabase::GetScfInfoCount(zip / 100);
  if (n == kLlcNoScfCodes) return false;
  const std::int32_t area = AmsDatabase::GetScfInfoOffset(zip / 100);
  const std::string word = table_->PlainText(codeWord->first, codeWord->first + kLlcCodeWordLength - 1);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t d = AmsDatabase::GetScfInfoByte(area, i);
    if (d < 0 || d == 255) continue;
    char code[8] = {};
    if (!AmsDatabase::GetStateAbbreviation(d, code, sizeof code - 1)) continue;
    if (word.size() == kLlcCodeWordLength && code[0] == word[0] && code[1] == word[1]) {
      codeIndex = d;
      return true;
    }
  }
  return false;
}

bool LastLineCheck::Run() {
  checkWord = 0;
  if (table_ == nullptr || database_ == nullptr || table_->groupCount < 1) return false;
  const ::WordGroup& g = table_->groups[0];
  if (table_->WordFlagByte(0) == 1 || g.wordCount < 3 || g.wordCount > kMaxGroupWords) return false;
  zipWord = &g.words[0];
  codeWord = &g.words[1];
  if (zipWord->length != kLlcZipWordLength || zipWord->kind != kWordDigits) return false;
  if (codeWord->length != kLlcCodeWordLength || codeWord->kind != kWordLetters) return false;
  if (!ReadZip() || !FindCode()) return false;
  ZipCityRefs records;
  if (!AmsDatabase::GetStreetDataZips(zip, codeIndex, records) || records.empty()) return false;
  nameWord = &g.words[2];
  int length = nameWord->length;
  int longerStart = -1;
  int longerLength = 0;
  for (int i = 3; i < g.wordCount; ++i) {
    const WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    // One more is added per word for the separator: words of 4 and 3 characters give a length of
    // 8.
    length += 1 + w.length;
    // When word 2 has only two characters, a longer word is remembered as a second text to look
    // for; if there are several, the one with the highest index wins.
    if (nameWord->length == 2 && w.length > 2) {
      longerStart = w.first;
      longerLength = w.length;
    }
  }
  const PackedSpanLlc input = PackedFromLlc(*table_, nameWord->first, length);
  const PackedSpanLlc longer = PackedFromLlc(*table_, longerStart, longerLength);
  bool found = false;
  for (const CityNameEntryRef& record : records) {
    if (!InChrLlc(record.entry)) continue;
    const std::uint8_t* names = record.entry + 1;
    int index = FindNameInList(names, ChrEndLlc(), input.text, input.length);
    if (index < 0 && longer.text != nullptr) index = FindNameInList(names, ChrEndLlc(), longer.text, longer.length);
    if (index < 0) continue;
    // The first match is kept until a record matches with its first name, index 0, which replaces
    // it and ends the search.
    if (!found || index == 0) {
      nameValue = record.position;
      // The length covers all the name words, even when only the longer single word matched.
      nameLength = length;
      nameIndex = index;
      nameText = names;
    }
    found = true;
    if (index == 0) return true;
  }
  return found;
}
