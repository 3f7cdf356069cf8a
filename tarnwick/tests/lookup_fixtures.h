#pragma once
// What the tests of the lookup engine's small types share: a directory
// double over bytes the tests write, the word tables loaded for the life of
// an object, and the option set restored when an object goes.

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "database/access/coded_words.h"
#include "database/access/directory_access.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace tarnwicktest {

class FakeDirectory : public DirectoryAccess {
 public:
  void GetEntryKey(std::int32_t cityEntry, std::int32_t stateIndex, std::uint8_t* key) const override {
    const auto found = keys.find({cityEntry, stateIndex});
    if (found != keys.end()) std::memcpy(key, found->second.data(), found->second.size());
  }
  std::span<const std::uint8_t> StreetReferenceIndex() const override { return streetReference; }
  std::span<const std::uint8_t> GetCommonStreetName(std::uint32_t index) const override {
    const auto found = commonStreets.find(index);
    if (found == commonStreets.end()) return {};
    return found->second;
  }

  std::map<std::pair<std::int32_t, std::int32_t>, std::array<std::uint8_t, 5>> keys;
  std::vector<std::uint8_t> streetReference;
  std::map<std::uint32_t, std::vector<std::uint8_t>> commonStreets;
};

// The four word tables, loaded as the directory load loads them.
class LoadedWordTables {
 public:
  LoadedWordTables() {
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    LoadDirectionalTable();
    LoadSuffixTable();
  }
  ~LoadedWordTables() {
    ClearSuffixAndDirectionalTables();
    ClearDesignatorTables();
  }
  LoadedWordTables(const LoadedWordTables&) = delete;
  LoadedWordTables& operator=(const LoadedWordTables&) = delete;
};

// Puts the library's option set back as it was.
class SavedOptions {
 public:
  SavedOptions() : saved_(lookupOptions) {}
  ~SavedOptions() { lookupOptions = saved_; }
  SavedOptions(const SavedOptions&) = delete;
  SavedOptions& operator=(const SavedOptions&) = delete;

 private:
  LookupOptions saved_;
};

// Sets an option position for one test and puts it back.
class OptionScope {
 public:
  OptionScope(Option position, std::uint8_t value) : position_(position), saved_(lookupOptions.Get(position)) {
    lookupOptions.Set(position, value);
  }
  ~OptionScope() { lookupOptions.Set(position_, saved_); }
  OptionScope(const OptionScope&) = delete;
  OptionScope& operator=(const OptionScope&) = delete;

 private:
  Option position_;
  std::uint8_t saved_;
};

// A street match as the standardization reads it: 100 MAIN ST in 15201,
// add-on 1234, delivery point 5.
inline void SetMainStreetMatch(LookupResult& r) {
  r.assignedCodes = ZipCodeTriple(15201, 1234, 5, 32);
  SetFixedText(r.primaryNumber, "100");
  SetFixedText(r.streetName, "MAIN");
  r.suffixCode = GetSuffixCode("ST");
}

}  // namespace tarnwicktest
