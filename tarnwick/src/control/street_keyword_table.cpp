// The street keyword table and its once-only fill.
#include "control/street_keyword_table.h"

#include <mutex>

#include "database/access/six_bit_code.h"

namespace {

constexpr const char* kStreetKeywordWords[kStreetKeywordCount] = {
    "AVENUE", "AVE", "VIA", "HIGHWAY", "HWY", "EST", "SHR", "ROAD", "EAST", "FRNT", "PLAZA",
    "FM",     "ROUTE", "PR", "LN", "RD", "ST", "DR", "CIR", "TRL", "WAY", "E", "W", "S", "N",
    "SE",     "SW", "NE", "NW", "FL", "WEST"};

std::once_flag& KeywordTableOnce() {
  static std::once_flag once;
  return once;
}

}  // namespace

void AppendReversedCode(std::string text, std::string& destination) {
  for (std::size_t p = text.size(); p-- > 0;)
    destination.push_back(static_cast<char>(EncodeDirectoryCharacter(static_cast<unsigned char>(text[p]))));
}

std::array<std::string, kStreetKeywordCount>& StreetKeywordTable::Entries() {
  static std::array<std::string, kStreetKeywordCount> entries;
  return entries;
}

void StreetKeywordTable::Initialise() {
  std::array<std::string, kStreetKeywordCount>& entries = Entries();
  for (int i = 0; i < kStreetKeywordCount; ++i) AppendReversedCode(kStreetKeywordWords[i], entries[static_cast<std::size_t>(i)]);
}

int StreetKeywordTable::EnsureInitialised(int value) {
  std::call_once(KeywordTableOnce(), &StreetKeywordTable::Initialise);
  return value;
}

const std::string& StreetKeywordTable::Entry(StreetKeyword word) {
  EnsureInitialised(0);
  return Entries()[static_cast<std::size_t>(word)];
}

const char* StreetKeywordTable::Word(StreetKeyword word) { return kStreetKeywordWords[static_cast<int>(word)]; }
