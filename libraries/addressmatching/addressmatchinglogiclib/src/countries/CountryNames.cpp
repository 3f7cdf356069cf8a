#include "matchinglogic/CountryNames.h"

#include <algorithm>
#include <vector>

#include "countries/CountryTable.h"
#include "datatypes/WordSimilarity.h"
#include "generalcode/ConsonantCode.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

struct CountryKeyEntry {
  std::string key;  // in capitals
  std::string name;
  std::string consonantCode;  // of the key
};

// The table: one entry per key (its first row), in byte order of the keys.
class CountryKeyTable {
 public:
  CountryKeyTable() {
    for (const CountryRowGroup& group : CountryRowGroups()) {
      for (const char* key : group.keys) {
        if (key == nullptr) break;
        Add(*key == '\0' ? group.name : key, group.name);
      }
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const CountryKeyEntry& a, const CountryKeyEntry& b) { return a.key < b.key; });
    // Of equal keys the first row comes first after the stable sort.
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const CountryKeyEntry& a, const CountryKeyEntry& b) { return a.key == b.key; }),
                   entries_.end());
  }

  const CountryKeyEntry* Find(std::string_view key) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const CountryKeyEntry& e, std::string_view k) { return e.key < k; });
    return it != entries_.end() && it->key == key ? &*it : nullptr;
  }

  const std::vector<CountryKeyEntry>& Entries() const { return entries_; }

 private:
  void Add(std::string_view key, const char* name) {
    std::string capitals = platform::ToUpperAscii(key);
    std::string code = GeneralCode::ConsonantCode(capitals);
    entries_.push_back({std::move(capitals), name, std::move(code)});
  }

  std::vector<CountryKeyEntry> entries_;
};

const CountryKeyTable& CountryKeys() {
  static const CountryKeyTable table;
  return table;
}

std::string CountryLettersAndDigits(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (platform::ascii::IsAlnum(c)) kept += c;
  }
  return kept;
}

bool CountryAnswer(const CountryKeyEntry& entry, std::string& key, std::string& name) {
  key = entry.key;
  name = entry.name;
  return true;
}

// Two texts are spelled alike when their consonant codes agree; a text
// without consonants has no code to agree on.
bool SpelledAlike(const std::string& a, const std::string& b) { return !a.empty() && a != "!ERROR!" && a == b; }

}  // namespace

bool LookupCountry(std::string_view text, std::string& key, std::string& name) {
  const std::string capitals = platform::ToUpperAscii(text);
  const CountryKeyTable& table = CountryKeys();
  const CountryKeyEntry* found = table.Find(capitals);
  if (found == nullptr) found = table.Find(CountryLettersAndDigits(capitals));
  return found != nullptr && CountryAnswer(*found, key, name);
}

bool LookupCountryFuzzy(std::string_view text, std::string& key, std::string& name) {
  if (LookupCountry(text, key, name)) return true;
  if (text.size() <= 3) return false;
  const std::string word = CountryLettersAndDigits(platform::ToUpperAscii(text));
  const std::string code = GeneralCode::ConsonantCode(word);
  DataTypes::CEditDistance distance;
  for (const CountryKeyEntry& entry : CountryKeys().Entries()) {
    if (SpelledAlike(code, entry.consonantCode)) return CountryAnswer(entry, key, name);
    const long long shorter = static_cast<long long>(std::min(word.size(), entry.key.size()));
    if (shorter == 0) continue;
    // The distance is at least the difference of the lengths: a pair that
    // fails on that alone is not measured (an over-long text costs nothing).
    const long long longer = static_cast<long long>(std::max(word.size(), entry.key.size()));
    if ((longer - shorter) * 100 / shorter > 29) continue;
    const long long edits = distance.Compute(word, entry.key, true).distance;
    if (edits * 100 / shorter <= 29) return CountryAnswer(entry, key, name);
  }
  return false;
}

}  // namespace AddressMatching::MatchingLogic
