// The street keyword table and its once-only fill.
#include "control/street_keyword_table.h"

#include "database/access/six_bit_code.h"

namespace {

constexpr const char* kStreetKeywordWords[kStreetKeywordCount] = {
    "AVENUE", "AVE", "VIA", "HIGHWAY", "HWY", "EST", "SHR", "ROAD", "EAST", "FRNT", "PLAZA",
    "FM",     "ROUTE", "PR", "LN", "RD", "ST", "DR", "CIR", "TRL", "WAY", "E", "W", "S", "N",
    "SE",     "SW", "NE", "NW", "FL", "WEST"};

}  // namespace

void AppendReversedCode(std::string text, std::string& destination) {
  for (std::size_t p = text.size(); p-- > 0;)
    destination.push_back(static_cast<char>(EncodeDirectoryCharacter(static_cast<unsigned char>(text[p]))));
}

// Filled by the first caller, from any thread, before any reader sees it;
// read afterwards without a lock.
const std::array<std::string, kStreetKeywordCount>& StreetKeywordTable::Entries() {
  static const std::array<std::string, kStreetKeywordCount> entries = [] {
    std::array<std::string, kStreetKeywordCount> filled;
    for (int i = 0; i < kStreetKeywordCount; ++i) AppendReversedCode(kStreetKeywordWords[i], filled[static_cast<std::size_t>(i)]);
    return filled;
  }();
  return entries;
}

int StreetKeywordTable::EnsureInitialised(int value) {
  Entries();
  return value;
}

const std::string& StreetKeywordTable::Entry(StreetKeyword word) { return Entries()[static_cast<std::size_t>(word)]; }

const char* StreetKeywordTable::Word(StreetKeyword word) { return kStreetKeywordWords[static_cast<int>(word)]; }
