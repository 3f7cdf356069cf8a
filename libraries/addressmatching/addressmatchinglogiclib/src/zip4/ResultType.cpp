/*
 * Turns a matched record's type, two flags and street word key into a small result type number.
 * Types 4 and 5 also depend on the street word, which is compared by word ids with a fixed list
 * normalized through the loaded semantic table. That list is cached and shared between threads,
 * and is rebuilt when the table's serial changes.
 */
#include "matchinglogic/ResultType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "parsing/SemanticStringTable.h"

namespace AddressMatching::MatchingLogic {

namespace {

// The words the result type looks for, in the order of kResultTypeWords.
enum ResultTypeWord { kWordRR, kWordHC, kWordUNIT, kWordCMR, kWordCPR, kWordPSC, kWordUMR, kWordOMC, kWordUPR, kWordOPC };
// The enum values index this array and the key array built from it, so all three must keep the
// same order.
constexpr const char* kResultTypeWords[] = {"RR", "HC", "UNIT", "CMR", "CPR", "PSC", "UMR", "OMC", "UPR", "OPC"};

struct ResultTypeWordKeys {
  std::uint64_t tableSerial = 0;  // a table loaded later may stand at the same address
  std::array<DataFiles::CNormStringKeyList, std::size(kResultTypeWords)> keys;
};

// Built once per loaded table; matches run on several threads at once, so the
// keys are built and published under a lock and read from a shared copy.
std::shared_ptr<const ResultTypeWordKeys> CurrentResultTypeWordKeys() {
  static std::mutex guard;
  static std::shared_ptr<const ResultTypeWordKeys> built;
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  std::lock_guard<std::mutex> lock(guard);
  if (table == nullptr) return nullptr;
  if (built == nullptr || built->tableSerial != table->GetSerial()) {
    auto keys = std::make_shared<ResultTypeWordKeys>();
    keys->tableSerial = table->GetSerial();
    for (std::size_t i = 0; i < std::size(kResultTypeWords); ++i) {
      table->NormalizeToKeyList(kResultTypeWords[i], keys->keys[i]);
    }
    // The old set is replaced, not altered: a thread still holding the earlier pointer goes on
    // reading valid keys.
    built = std::move(keys);
  }
  return built;
}

// Two empty lists do not count as equal, so a word that yielded no keys cannot match a street
// without keys.
bool SameWordIds(const DataFiles::CNormStringKeyList& a, const DataFiles::CNormStringKeyList& b) {
  if (a.GetCount() == 0 || a.GetCount() != b.GetCount()) return false;
  for (int i = 0; i < a.GetCount(); ++i) {
    if (a.GetAt(i).GetId() != b.GetAt(i).GetId()) return false;
  }
  return true;
}

// Without a word set no comparison succeeds and the result is 11, the same as for an unlisted
// word.
std::int32_t StreetResultType(const ResultTypeWordKeys* words, const DataFiles::CNormStringKeyList& key) {
  const auto is = [words, &key](ResultTypeWord word) {
    return words != nullptr && SameWordIds(words->keys[word], key);
  };
  if (is(kWordUNIT)) return 12;
  if (is(kWordCMR) || is(kWordCPR)) return 13;
  if (is(kWordPSC)) return 14;
  if (is(kWordUMR) || is(kWordUPR)) return 15;
  if (is(kWordOMC) || is(kWordOPC)) return 16;
  return 11;
}

}  // namespace

// With no table loaded the key stays empty, which matches none of the listed words.
DataFiles::CNormStringKeyList MakeWordKey(std::string_view text) {
  DataFiles::CNormStringKeyList keys;
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table != nullptr) table->NormalizeToKeyList(std::string(text), keys);
  return keys;
}

std::int32_t ResultTypeFromRecord(std::int32_t recordType, bool firstFlag, bool secondFlag,
                                  const DataFiles::CNormStringKeyList& streetWordKey) {
  switch (recordType) {
    case 0: return 0;
    case 1: return 1;
    case 2: return firstFlag ? 2 : 3;
    case 3: return secondFlag ? 5 : 4;
    case 4: {
      const auto words = CurrentResultTypeWordKeys();
      // Anything but RR, a missing word set included, takes the second pair: with firstFlag set,
      // RR gives 6 and another word 8.
      const bool rural = words != nullptr && SameWordIds(words->keys[kWordRR], streetWordKey);
      return rural ? (firstFlag ? 6 : 7) : (firstFlag ? 8 : 9);
    }
    case 5: {
      if (!secondFlag) return 10;
      const auto words = CurrentResultTypeWordKeys();
      return StreetResultType(words.get(), streetWordKey);
    }
    default: return 17;
  }
}

}  // namespace AddressMatching::MatchingLogic
