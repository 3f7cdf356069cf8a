// The directory search, one core, over a street-name list of 300 names and
// a city list of 2,000 groups (a name and a variant each), written as the
// directory holds them. The names are the street and city words of
// testkit::GenerateAddressBlocks; each key is one of them with one edit
// (a substitution, a dropped or an added character, or two characters
// swapped), in stored order.
//
//   BM_OptimizedComparisons: the optimized comparator scans the city list
//   for one key after the other; reports the names compared per second
//   (those passing the length filter); goal at least 5 million/s.
//   BM_WordListStreetSearches: the word-list comparator searches the street
//   list with an early exit and word rules, as the directory-search step
//   asks; reports searches per second; goal at least 50,000/s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "addons/dirsearch/directory_search.h"
#include "testing/address_corpus.h"
#include "testing/tarnwick_name_lists.h"

namespace {

constexpr std::size_t kStreetNames = 300;
constexpr std::size_t kCityGroups = 2000;
constexpr std::size_t kKeys = 512;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Upper case, only letters, digits and single spaces, at most 32 characters.
std::string Clean(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
      out.push_back(u);
    } else if (u == ' ' && !out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.substr(0, 32);
}

struct Words {
  std::vector<std::string> streets;
  std::vector<std::string> cities;
};

// Distinct names from the generated blocks, completed with numbered ones.
const Words& Corpus() {
  static const Words words = [] {
    std::set<std::string> streets, cities;
    for (const testkit::AddressBlock& block : testkit::GenerateAddressBlocks(20000, 81)) {
      const std::string street = Clean(block.expected.street);
      const std::string city = Clean(block.city);
      if (street.size() >= 3) streets.insert(street);
      if (city.size() >= 3) cities.insert(city);
    }
    Words w;
    w.streets.assign(streets.begin(), streets.end());
    w.cities.assign(cities.begin(), cities.end());
    for (std::size_t i = 0; w.streets.size() < kStreetNames; ++i) w.streets.push_back("STREET " + std::to_string(i));
    for (std::size_t i = 0; w.cities.size() < kCityGroups; ++i) w.cities.push_back(Clean(w.cities[i % 200].substr(0, 24) + " " + std::to_string(i)));
    w.streets.resize(kStreetNames);
    w.cities.resize(kCityGroups);
    return w;
  }();
  return words;
}

std::string OneEdit(std::string word, std::size_t n) {
  const std::size_t at = (n * 7) % word.size();
  const char letter = kLetters[n % kLetters.size()];
  switch (n % 4) {
    case 0: word[at] = letter; break;
    case 1: if (word.size() > 1) word.erase(at, 1); break;
    case 2: word.insert(at, 1, letter); break;
    default: if (at + 1 < word.size()) std::swap(word[at], word[at + 1]); break;
  }
  return word;
}

// Keys in stored order: the codes turned around, as the names are.
std::vector<std::vector<std::uint8_t>> Keys(const std::vector<std::string>& words) {
  std::vector<std::vector<std::uint8_t>> keys;
  for (std::size_t n = 0; n < kKeys; ++n) keys.push_back(testkit::TarnwickReversedCodes(OneEdit(words[(n * 37) % words.size()], n)));
  return keys;
}

const std::vector<std::uint8_t>& StreetList() {
  static const std::vector<std::uint8_t> list = [] {
    std::vector<testkit::TarnwickStreetGroup> groups;
    for (const std::string& name : Corpus().streets) groups.push_back({{name}});
    return testkit::TarnwickStreetNameList(groups);
  }();
  return list;
}

const std::vector<std::uint8_t>& CityList() {
  static const std::vector<std::uint8_t> list = [] {
    std::vector<testkit::TarnwickDirectoryGroup> groups;
    for (const std::string& name : Corpus().cities)
      groups.push_back(testkit::TarnwickDirectoryGroup::Names({name, name.substr(0, std::max<std::size_t>(3, name.size() / 2))}));
    return testkit::TarnwickGroupDirectory(groups);
  }();
  return list;
}

// The names of a group directory that a key of the span count compares.
std::uint64_t ComparedNames(const std::vector<std::uint8_t>& list, std::int32_t spans) {
  std::uint64_t compared = 0;
  for (std::size_t at = 1; at < list.size();) {
    const std::uint8_t length = list[at];
    if (length == 0) {
      ++at;
      continue;
    }
    if (length > 32) break;
    if (length - spans <= 2) ++compared;
    at += 1u + length;
  }
  return compared;
}

struct PreparedKey {
  dse::DirectorySearchControl control;
  std::uint64_t compared = 0;
};

std::vector<PreparedKey> Prepare(const std::vector<std::string>& words, const std::vector<std::uint8_t>& list,
                                 bool countCompared) {
  std::vector<PreparedKey> prepared(kKeys);
  const auto keys = Keys(words);
  for (std::size_t i = 0; i < kKeys; ++i) {
    PreparedKey& p = prepared[i];
    const std::int32_t spans =
        DirectorySearch::ParseKey(p.control, keys[i].data(), static_cast<std::int32_t>(keys[i].size()));
    p.control.SetFirstSpan(0);
    p.control.SetEndSpan(spans);
    p.control.SetDirectory(list);
    p.control.SetKind(102);
    if (countCompared) p.compared = ComparedNames(list, spans);
  }
  return prepared;
}

void BM_OptimizedComparisons(benchmark::State& state) {
  std::vector<PreparedKey> keys = Prepare(Corpus().cities, CityList(), true);
  DirectorySearch search(nullptr, 1, dse::kComparatorOptimized);
  DirectorySearchResultList results(32);
  std::uint64_t compared = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    PreparedKey& key = keys[i];
    search.SearchDirectory(key.control, results, 32, nullptr, false, false, false, false);
    benchmark::DoNotOptimize(results.count);
    compared += key.compared;
    i = (i + 1) % kKeys;
  }
  state.counters["comparisons_per_second"] = benchmark::Counter(static_cast<double>(compared), benchmark::Counter::kIsRate);
}

void BM_WordListStreetSearches(benchmark::State& state) {
  std::vector<PreparedKey> keys = Prepare(Corpus().streets, StreetList(), false);
  std::vector<dse::DirectorySearchEarlyExit> exits;
  exits.reserve(kKeys);
  for (const PreparedKey& key : keys) exits.emplace_back(key.control);
  DirectorySearch search(nullptr, 1, dse::kComparatorWordList);
  DirectorySearchResultList results(32);
  std::size_t i = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    search.SearchDirectory(keys[i].control, results, 32, &exits[i], true, false, false, true);
    found += results.count > 0 ? 1 : 0;
    i = (i + 1) % kKeys;
  }
  state.counters["searches_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_OptimizedComparisons);
BENCHMARK(BM_WordListStreetSearches);

}  // namespace

BENCHMARK_MAIN();
