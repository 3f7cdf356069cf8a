/*
 * Replaces the semantic string table with three small fixed maps, one each for words, directionals
 * and suffixes. The maps are separate: "N" has a directional id, yet it is unknown to
 * NormalizeToKeyList, which looks only at words. Lookups ignore spaces around the text but match
 * case exactly.
 */
#pragma once
// A stand-in for the parser's semantic string table that knows a few words,
// directionals and street suffixes.

#include <algorithm>
#include <map>
#include <string>

#include "datafiles/NormStringKey.h"

namespace semantictest {

namespace DF = AddressMatching::DataFiles;
using DF::CNormStringKeyList;

constexpr std::int32_t kNorth = 1000700, kSouth = 1000701, kWest = 1000702;
constexpr std::int32_t kStreet = 1000800, kAvenue = 1000801;

// Strips spaces only, not tabs. For "  MAIN " the first letter is at 2 and the last at 5, so
// substr(2, 4) remains.
inline std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class WordTable : public DF::ISemanticKeyNormalizer {
 public:
  bool NormalizeToKeyList(const std::string& text, CNormStringKeyList& keys) const override {
    keys.Clear();
    std::string rest = Trim(text);
    while (!rest.empty()) {
      // For the last word find gives npos, which min turns into the rest of the text. As rest is
      // trimmed, end is at least 1 and the loop always moves on.
      const std::size_t end = std::min(rest.find(' '), rest.size());
      const auto it = words.find(rest.substr(0, end));
      if (it == words.end()) {
        // All or nothing: "MAIN ELM" drops the id already found for MAIN. Empty text, by contrast,
        // succeeds with an empty list.
        keys.Clear();
        return false;
      }
      keys.AddId(it->second);
      rest = Trim(rest.substr(end));
    }
    return true;
  }
  std::int32_t GetDirectionalId(std::string_view text) const override { return Find(directionals, std::string(text)); }
  std::int32_t GetSuffixId(std::string_view text) const override { return Find(suffixes, std::string(text)); }

  // Drops the result, so an unknown word and empty text both come back as an empty list.
  CNormStringKeyList Keys(const std::string& text) const {
    CNormStringKeyList keys;
    NormalizeToKeyList(text, keys);
    return keys;
  }

 private:
  static std::int32_t Find(const std::map<std::string, std::int32_t>& map, const std::string& text) {
    const auto it = map.find(Trim(text));
    return it == map.end() ? -1 : it->second;
  }
  std::map<std::string, std::int32_t> words{{"MAIN", 1000600}, {"OAK", 1000601}, {"HILL", 1000602}};
  std::map<std::string, std::int32_t> directionals{{"N", kNorth}, {"S", kSouth}, {"W", kWest}};
  std::map<std::string, std::int32_t> suffixes{{"ST", kStreet}, {"AVE", kAvenue}};
};

}  // namespace semantictest
