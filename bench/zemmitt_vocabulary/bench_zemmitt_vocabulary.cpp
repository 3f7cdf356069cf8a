// Zemmitt's word tables, recognisers, similarity score and range test, as
// the scanner and the record evaluation call them: once per token and once
// per record. Each benchmark cycles through a mix of known and unknown
// texts and reports calls per second (items_per_second). Goals on one core:
// every lookup and recogniser 10 million calls per second, the similarity of
// two 20-character names and the range test 1 million.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "rules/directional_firm_words.h"
#include "rules/firm_abbreviations.h"
#include "rules/suffix_unit_words.h"
#include "rules/word_tables.h"
#include "scan/address_number_range.h"
#include "scan/similarity_score.h"
#include "support/strutil.h"

namespace {

// Words of address lines: table words, spellings and words no table holds.
const std::vector<const char*> kTokens = {
    "MAIN",  "ST",      "AVENUE",    "N",        "APT",          "SPRINGFIELD", "PO BOX",     "RR",
    "SUITE", "BLVD",    "NORTHEAST", "12TH",     "TWENTY FIRST", "CALIF",       "APO NY",     "HTS",
    "OAK",   "PARKWAY", "COMPANY",   "INC",      "FL",           "KC MO",       "WASHINGTON", "ELM",
    "E",     "STE",     "HIGHWAY",   "PHARMACY", "DEPT",         "LN",          "CIRCLE",     "SW",
};

template <class Call>
void CycleTokens(benchmark::State& state, Call call) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(kTokens[i]));
    i = i + 1 == kTokens.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void WordLookup(benchmark::State& state) { CycleTokens(state, zemmitt::word_lookup); }
BENCHMARK(WordLookup);
void SuffixAbbrevLookup(benchmark::State& state) { CycleTokens(state, zemmitt::suffix_abbrev_lookup); }
BENCHMARK(SuffixAbbrevLookup);
void NumberWordLookup(benchmark::State& state) { CycleTokens(state, zemmitt::number_word_lookup); }
BENCHMARK(NumberWordLookup);
void StateNameLookup(benchmark::State& state) { CycleTokens(state, zemmitt::state_name_lookup); }
BENCHMARK(StateNameLookup);
void LastLineAbbrevLookup(benchmark::State& state) { CycleTokens(state, zemmitt::last_line_abbrev_lookup); }
BENCHMARK(LastLineAbbrevLookup);
void NumberToWords(benchmark::State& state) { CycleTokens(state, zemmitt::number_to_words); }
BENCHMARK(NumberToWords);
void CityWordLookup(benchmark::State& state) { CycleTokens(state, zemmitt::city_word_lookup); }
BENCHMARK(CityWordLookup);
void FirmWordAbbrev(benchmark::State& state) { CycleTokens(state, zemmitt::firm_word_abbrev); }
BENCHMARK(FirmWordAbbrev);

template <int (*kMatch)(const char*, int, int, int*)>
void Recogniser(benchmark::State& state) {
  CycleTokens(state, [](const char* token) {
    int length = 0;
    return kMatch(token, -1, 0, &length) + length;
  });
}
BENCHMARK(Recogniser<zemmitt::suffix_match>)->Name("SuffixMatch");
BENCHMARK(Recogniser<zemmitt::unit_designator_match>)->Name("UnitDesignatorMatch");
BENCHMARK(Recogniser<zemmitt::directional_match>)->Name("DirectionalMatch");
BENCHMARK(Recogniser<zemmitt::firm_word_match>)->Name("FirmWordMatch");

// A word list of an address line, classified as the word splitter leaves it.
void LookupWordForms(benchmark::State& state) {
  zemmitt::WORD_ENTRY entries[zemmitt::WORD_ENTRY_COUNT];
  for (auto _ : state) {
    std::memset(entries, 0, sizeof entries);
    for (int i = 0; i < 5; ++i) std::strcpy(entries[i].word, kTokens[static_cast<std::size_t>(i)]);
    benchmark::DoNotOptimize(zemmitt::lookup_word_forms(entries));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LookupWordForms);

void SimilarityScore(benchmark::State& state) {
  const char* pairs[][2] = {
      {"SPRINGFIELD GARDENS N", "SPRINGFEILD GARDENS N"},
      {"MARTIN LUTHER KING JR", "MARTIN LUTHR KING JNR"},
      {"NORTHWEST HIGHLANDS A", "SOUTHEAST LOWLANDS BB"},
  };
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zemmitt::similarity_score(pairs[i][0], pairs[i][1]));
    i = (i + 1) % std::size(pairs);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SimilarityScore);

void TestNumberInRange(benchmark::State& state) {
  const char* cases[][3] = {
      {"1234", "1200", "1298"}, {"12A", "10", "20"},    {"1234", "12-30", "12-40"},
      {"A12", "12A", "12Z"},    {"12 1/2", "12", "14"}, {"0123", "0100", "0200"},
  };
  std::size_t i = 0;
  zemmitt::RANGE_TEST block;
  for (auto _ : state) {
    std::memset(&block, 0, sizeof block);
    std::strcpy(block.number, cases[i][0]);
    std::strcpy(block.low, cases[i][1]);
    std::strcpy(block.high, cases[i][2]);
    block.oddeven = 'B';
    benchmark::DoNotOptimize(zemmitt::test_number_in_range(&block));
    i = (i + 1) % std::size(cases);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TestNumberInRange);

}  // namespace

BENCHMARK_MAIN();
