// The input urbanization of a Puerto Rico address reconciled with the
// street match: the urbanization the matched street lies in replaces it, or
// the input's own words decide whether it stays, goes, or is read from the
// words in front of the street name.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/access/directory_accessors.h"
#include "database/access/directory_text.h"
#include "database/access/loaded_directory.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "support/fixed_text.h"

namespace {

// The dictionary class of urbanization words (URB, URBANIZACION, ...).
constexpr int kUrbanizationClass = 17;
// The subclass that marks a dictionary word as standing for an
// urbanization by itself.
constexpr std::uint8_t kUrbanizationWordType = 'y';
// An urbanization on the street's own line may reach at most this many
// positions past the street's first word.
constexpr int kSameLineReach = 5;
// The room an urbanization line leaves for more than the urbanization.
constexpr int kLineSlack = 3;

const LexiconEntryList& NoLexicon() {
  static const LexiconEntryList empty;
  return empty;
}

bool OnTable(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

bool InMatchedWords(int p, const vqm::StreetMatchRecord& match) {
  return p >= match.firstWord && p <= match.firstWord + match.wordCount;
}

// Where a word group ends: its first position plus its length.
int GroupEnd(const InputTextTable& table, int g) { return table.GroupStart(g) + table.GroupLength(g); }

// The word's first dictionary match has the urbanization word's type.
bool IsUrbanizationWord(const WordAlternative& w, const LexiconEntryList& lexicon) {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= lexicon.count) return false;
  const LexiconCode* code = lexicon.entries[static_cast<std::size_t>(w.lexiconFirst)].code;
  return code != nullptr && code->subclass == kUrbanizationWordType;
}

bool CarriesMatches(const WordAlternative& w) { return w.lexiconCount > 0; }

}  // namespace

void LookupResult::ReconcileStreetUrbanization(const vqm::StreetMatchRecord& match, std::int32_t zip,
                                               vqm::ParseValues& parse, vqm::InputWords words) {
  std::int32_t city = -1;
  std::int32_t state = -1;
  if (DirectoryImageAccessors::FindZipCityByKey(zip, match.urbanizationKey.code, &city, &state) < 0 || city < 0) {
    return;
  }
  if (DirectoryImageAccessors::GetTrailerMark(city) == 1) {
    TakeUrbanizationEntry(city, state, parse);
    return;
  }
  if (words.table == nullptr) return;
  ReconcileInputUrbanization(match, parse, *words.table, words.lexicon != nullptr ? *words.lexicon : NoLexicon());
}

// The matched street lies in an urbanization of the directory: its name
// (second form) becomes the result's, and the input's urbanization key
// becomes the entry's. An input urbanization of another name is given up.
void LookupResult::TakeUrbanizationEntry(std::int32_t city, std::int32_t state, vqm::ParseValues& parse) {
  std::array<char, kDirectoryNameLength + 1> name{};
  DecodeCityNameAlt(city, state, name.data());
  const std::string_view entryName = FixedText(name);
  const std::string_view current = FixedText(urbanization);
  const std::string taken(entryName);
  if (!current.empty() && current.substr(0, kDirectoryNameLength) != entryName.substr(0, kDirectoryNameLength)) {
    parse.urbanizationPosition = -1;
    parse.urbanizationLength = 0;
  }
  SetFixedText(urbanization, taken);
  parse.urbanizationKey.Load(&LoadedDirectory(), city, state);
}

void LookupResult::ReconcileInputUrbanization(const vqm::StreetMatchRecord& match, vqm::ParseValues& parse,
                                              const InputTextTable& table, const LexiconEntryList& lexicon) {
  const int u = parse.urbanizationPosition;
  if (!OnTable(table, u) || !OnTable(table, match.firstWord)) return;
  if (InMatchedWords(u, match)) {
    DropUrbanization(parse);
    return;
  }
  const int g = table.WordAt(u);
  const int m = table.WordAt(match.firstWord);
  const auto textLength = static_cast<int>(FixedText(urbanization).size());
  const WordAlternative& atStreet = *table.AlternativeAt(match.firstWord);
  const WordAlternative& before = table.StepWord(atStreet, 1);
  if (g == m) {
    if (u - match.firstWord + textLength > kSameLineReach) {
      DropUrbanization(parse);
      return;
    }
  } else if (parse.urbanizationLength + kLineSlack < GroupEnd(table, g)) {
    const WordAlternative& twoBefore = table.StepWord(atStreet, 2);
    if (atStreet.lexiconCount <= 1 || before.length == 0 || CarriesMatches(before) || CarriesMatches(twoBefore) ||
        parse.urbanizationLength != 0) {
      DropUrbanization(parse);
    } else {
      SetUrbanizationFromInput(before.first, before.LastPosition(), table);
    }
    return;
  }
  if (g != m) {
    if (u == match.firstWord) return;
    const WordAlternative& last = *table.LastAlternative(g);
    if (IsUrbanizationWord(last, lexicon)) return;
    if (last.HasLexiconCode(lexicon, kUrbanizationClass, 0) == 0) DropUrbanization(parse);
    return;
  }
  if (u != 0 && textLength != parse.urbanizationLength && before.length > 0 &&
      before.HasLexiconCode(lexicon, kUrbanizationClass, 0) == 0) {
    SetUrbanizationFromInput(before.first, before.LastPosition(), table);
  }
}

void LookupResult::DropUrbanization(vqm::ParseValues& parse) {
  urbanization.fill('\0');
  parse.urbanizationKey.Init(nullptr, 0);
}
