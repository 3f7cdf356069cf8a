#pragma once
// Country names written in an address: the built-in table maps every name,
// two-letter code, three-letter code and other written form it knows to one
// canonical country name. The canonical name "US" marks the United States.
//
// The table is built on first use (safe when two threads ask at once) and is
// read-only afterwards. Keys are held in capitals; when a key occurs twice,
// its first row wins ("NI" is NICARAGUA, "SC" SCOTLAND, "WS" SAMOA).

#include <string>
#include <string_view>

namespace AddressMatching::MatchingLogic {

// The canonical name of the United States.
constexpr const char* kDomesticCountryName = "US";

// Looks the text up in capitals, then without everything that is not a letter
// or a digit ("U.S.A." finds "USA"). key receives the table key, name the
// canonical name.
bool LookupCountry(std::string_view text, std::string& key, std::string& name);

// LookupCountry; when that fails and the text is longer than three
// characters, the first key in key order whose consonant code equals that of
// the text (capitals, letters and digits only), or whose edit distance from
// it is at most 29 percent of the shorter of the two.
bool LookupCountryFuzzy(std::string_view text, std::string& key, std::string& name);

}  // namespace AddressMatching::MatchingLogic
