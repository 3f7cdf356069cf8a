// The cleaning of the extraneous text: what merely repeats the match (its
// numbers, city, state, ZIP Code, suffix and directional) is dropped. A
// text that is nothing but known components becomes empty; when dropping
// the city, state or ZIP Code leaves something over, the text comes back
// as it came in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/coded_words.h"
#include "lookup/lookup_result.h"
#include "lookup/parsed_input_words.h"
#include "result/standardization/extraneous_text_stage.h"
#include "result/standardization/extraneous_words.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"
#include "support/text_helpers.h"

namespace {

constexpr std::int32_t kCleaningNoMatch = 0;
constexpr std::int32_t kCleaningPoBoxMatch = 48;
constexpr std::int32_t kCleaningRecordKind18 = 18;
constexpr std::size_t kZipDigits = 5;
constexpr std::size_t kStateLetters = 2;
constexpr int kCityDecisionMinimum = 4;

// A text is found only when it is not empty: an empty city, state or ZIP
// Code repeats nothing.
std::size_t FindKnown(const std::string& x, std::string_view known) {
  return known.empty() ? std::string::npos : x.find(known);
}

void DropLeadingBlank(std::string& x) {
  if (!x.empty() && x.front() == ' ') x.erase(0, 1);
}

// The word at p stands alone: a blank before it and a blank or the end
// after it.
bool StandsAlone(const std::string& x, std::size_t p, std::size_t n) {
  return p > 0 && x[p - 1] == ' ' && (p + n == x.size() || x[p + n] == ' ');
}

// The words of the text compared with the parsed city from their starts.
// Decided on a first word: that word is removed. Decided on a later word:
// nothing is removed. Undecided: a close enough count removes that many
// characters from the start.
bool CleanCityWordByWord(std::string& x, const std::string& city) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < x.size();) {
    const std::size_t blank = std::min(x.find(' ', at), x.size());
    if (blank > at) words.push_back(x.substr(at, blank - at));
    at = blank + 1;
  }
  const int cityLength = static_cast<int>(city.size());
  int m = 0;
  bool firstLetter = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    for (std::size_t k = 0; k < std::min(word.size(), city.size()); ++k) m += word[k] == city[k] ? 1 : 0;
    if (i == 0 && word.front() == city.front()) firstLetter = true;
    if (firstLetter && m >= kCityDecisionMinimum && m >= cityLength - 1) {
      if (i != 0) return false;
      x.erase(0, std::min(word.size(), x.size()));
      return true;
    }
  }
  if (firstLetter && m >= kCityDecisionMinimum && m >= cityLength / 2 - 1) {
    x.erase(0, std::min(static_cast<std::size_t>(m), x.size()));
    return true;
  }
  return false;
}

// The city step; true when it ends the cleaning.
bool CleanCity(std::string& x, const LookupResult& r, bool& changed) {
  const std::string_view cityName = FixedText(r.cityName);
  const std::string parsedCity(FixedText(r.parsed.parsedCity));
  if (const std::size_t p = FindKnown(x, cityName); p != std::string::npos) {
    x.erase(p, cityName.size());
    changed = true;
    if (x.empty()) return true;
    CollapseBlanks(x);
  } else if (const std::size_t q = FindKnown(x, parsedCity); q != std::string::npos) {
    x.erase(q, parsedCity.size());
    changed = true;
  } else if (!parsedCity.empty()) {
    changed = CleanCityWordByWord(x, parsedCity) || changed;
  }
  return false;
}

void CleanState(std::string& x, const LookupResult& r, bool& changed) {
  DropLeadingBlank(x);
  const std::string state(FixedText(r.parsed.parsedName32));
  if (changed && x.size() == 1 && !state.empty() && x.front() == state.front()) x.clear();
  const std::size_t p = FindKnown(x, state);
  const std::size_t n = state.size();
  if (p == std::string::npos) {
    const std::string_view abbreviation = FixedText(r.stateName).substr(0, kStateLetters);
    if (changed && x.size() == kStateLetters && x == abbreviation) x.clear();
  } else if (p == 0) {
    if (2 * n <= x.size() && x.size() > n && x[n] == ' ') {
      x.erase(0, n);
      changed = true;
    } else if (x == state) {
      x.clear();
    }
  } else {
    const long rest = static_cast<long>(x.size()) - static_cast<long>(n) - static_cast<long>(p) + 1;
    if (x[p - 1] == ' ' && static_cast<long>(n) < rest && p + n < x.size() && x[p + n] == ' ') {
      x.erase(p, n);
      changed = true;
    }
  }
}

void CleanZip(std::string& x, const LookupResult& r, bool& changed) {
  DropLeadingBlank(x);
  const std::string_view zip = FixedText(r.inputZip).substr(0, kZipDigits);
  if (changed && x.size() == 1 && !zip.empty() && zip.front() == x.front()) x.clear();
  if (zip.empty()) return;
  if (const std::size_t p = FindKnown(x, zip); p != std::string::npos) {
    x.erase(p, zip.size());
    changed = true;
  } else if (x.size() > 1 && zip.find(x) != std::string_view::npos) {
    x.clear();
  }
}

// The matched suffix, a misspelling of it or its full name; true when the
// text became empty.
bool CleanSuffix(std::string& x, std::int32_t code) {
  const std::string t = CodedWord(code, kSuffixWord).GetText();
  if (t.empty()) return x.empty();
  const std::size_t p = x.find(t);
  if (p == std::string::npos) {
    const bool sameEnds = t.front() == x.front() && t.back() == x.back();
    if (sameEnds || StartsWithSuffixName(x, code) || (x.size() == 4 && t == "BLVD" && x == "BLDV")) x.clear();
  } else if (p == 0) {
    const std::size_t blank = x.find(' ');
    if (blank == std::string::npos) {
      x.clear();
    } else {
      x.erase(0, blank);
    }
  } else if (StandsAlone(x, p, t.size())) {
    x.erase(p, t.size());
  }
  return x.empty();
}

void CleanDirectional(std::string& x, std::int32_t code) {
  const std::string d = CodedWord(code, kDirectionalWord).GetText();
  const std::size_t p = FindKnown(x, d);
  if (p == 0 || (p != std::string::npos && StandsAlone(x, p, d.size()))) x.erase(p, d.size());
}

}  // namespace

void ExtraneousTextStage::CleanExtraneousText(std::string& x) {
  if (CurrentResult() == nullptr || x.empty()) return;
  const LookupResult& r = *CurrentResult();
  if (x == "- BOX") {
    x.clear();
    return;
  }
  const std::string copy = x;
  const std::string secondary = extraneous::MatchedSecondary(r);
  if ((r.footnoteSFlag != 0 && !secondary.empty() && x == secondary) || x == FixedText(r.nineDigit.matchedPrimaryNumber)) {
    x.clear();
    return;
  }
  bool changed = false;
  if (CleanCity(x, r, changed)) return;
  if (!x.empty()) CleanState(x, r, changed);
  if (!x.empty()) CleanZip(x, r, changed);
  const std::int32_t type = ParsedRecordType(r);
  const StreetMatchWorkspace::MatchedStreetRecord& record = StreetWorkspace().matchedStreetRecord;
  if (!x.empty() && type != kCleaningNoMatch && type != kCleaningPoBoxMatch &&
      StreetWorkspace().selected.candidateRecordKind != kCleaningRecordKind18) {
    DropLeadingBlank(x);
    if (!x.empty() && record.suffixCode != 0 && record.suffixFlag != 0 && CleanSuffix(x, record.suffixCode)) return;
    if (!x.empty() && record.directionalCode != 0) CleanDirectional(x, record.directionalCode);
  }
  if (!x.empty() && changed) x = copy;
}
