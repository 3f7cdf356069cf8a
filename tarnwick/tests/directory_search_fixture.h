#pragma once
// Keys and name lists for the directory-search tests. A key text is read
// character by character into six-bit codes; "[AEI]" is one key position
// with the alternatives A, E and I.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addons/dirsearch/comparators.h"
#include "addons/dirsearch/search_key.h"
#include "testing/tarnwick_directory.h"

namespace dirsearch_test {

inline std::vector<std::uint8_t> KeyBytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '[') {
      bytes.push_back(testkit::TarnwickCode(text[i]));
      continue;
    }
    const std::size_t close = text.find(']', i);
    for (std::size_t j = i + 1; j < close; ++j) {
      std::uint8_t byte = testkit::TarnwickCode(text[j]);
      if (j == i + 1) byte |= 0x40;
      if (j + 1 == close) byte |= 0x80;
      bytes.push_back(byte);
    }
    i = close;
  }
  return bytes;
}

// Parses the key into the control and sets its spans for a search.
inline std::int32_t SetKey(dse::DirectorySearchControl& control, std::string_view text) {
  const std::vector<std::uint8_t> bytes = KeyBytes(text);
  const std::int32_t n = dse::ParseSearchKey(control, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  control.SetFirstSpan(0);
  control.SetEndSpan(n);
  return n;
}

// One comparison of an entry against a key, with the caller's part of the
// contract: the skip counters and the cleared fields.
template <typename Comparator>
struct Comparison {
  DirectorySearchMatchState state{};
  Comparator comparator{state};
  dse::DirectorySearchControl control{};
  std::vector<std::uint8_t> entry{};
  bool result = false;

  Comparison(std::string_view key, std::string_view name, std::int32_t hint, std::int32_t skips,
             bool wordRules = false) {
    const std::int32_t n = SetKey(control, key);
    state.firstSpan = &control.spans[0];
    comparator.Prepare(n);
    comparator.wordRules = wordRules ? 1 : 0;
    entry = testkit::TarnwickCodes(name);
    Run(hint, skips);
  }
  void Run(std::int32_t hint, std::int32_t skips) {
    state.entryLength = static_cast<std::int32_t>(entry.size());
    state.text = entry.data();
    state.textLast = entry.data() + entry.size() - 1;
    state.span = state.firstSpan;
    state.edits = state.score = state.idealScore = state.keyIndex = state.substitutions = 0;
    state.transpositions = state.digitSubstitutions = state.entrySpaceSubstitutions = state.spaceShifted = 0;
    state.entrySkips = state.keySkips = skips;
    result = comparator.Compare(hint);
  }
};

}  // namespace dirsearch_test
