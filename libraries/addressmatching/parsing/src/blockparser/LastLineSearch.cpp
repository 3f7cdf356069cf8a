// The search for the last line (city, state, ZIP Code) among the lines of an
// address, and its resolution against the City-State data. The line search
// tries whole lines from the bottom up; the component search also finds a
// last line spread over two or three lines (a city line above a state and ZIP
// Code line, say). The lines used become last-line components, which makes
// them taken for every later step.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "blockparser/ParserWordTests.h"
#include "generalcode/RecordFieldNames.h"
#include "generalcode/StringUtilities.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"

namespace AddressMatching::Parsing {

using namespace linetests;

namespace {

// The ZIP Code token of the parts holds a value.
bool HasZip(const CLastLineParts& parts) {
  return !parts.GetZipToken().GetKey().IsEmpty() || !parts.GetTokenText().empty();
}

// A city of one to three words none of which looks like part of a street
// (at most two characters, a digit, a route word).
bool IsPlausibleCity(const CPhoneticTokenGroup& city) {
  const int n = city.GetCount();
  if (n < 1 || n > 3) return false;
  for (const CParseToken& word : city.GetTokens()) {
    if (word.GetText().size() <= 2 || word.ContainsDigit() || IsRouteTypeWord(word)) return false;
  }
  return true;
}

bool HasRouteWord(const CPhoneticTokenGroup& words) {
  for (const CParseToken& word : words.GetTokens()) {
    if (IsRouteTypeWord(word)) return true;
  }
  return false;
}

// The entries of the components, written into entries (whose storage serves
// again).
void FillNameEntries(const std::deque<CLastLineComponent>& components, DataFiles::CLastLineNameEntries& entries) {
  entries.clear();
  for (const CLastLineComponent& c : components) entries.push_back({c.kind, c.text, c.line});
}

}  // namespace

void CAddressBlockParser::PrepareLastLine(int value, bool search, bool acceptLowest, bool byComponents,
                                          DataFiles::CCityStateDataInterface* cityState,
                                          const CSemanticStringTable* table) {
  if (processor_ == nullptr) return;
  lastLineInfoWritten_ = true;
  if (!search) {
    if (value != 0) lastLineInfo_.SetUserFlag();
    return;
  }
  if (byComponents && cityState != nullptr && table != nullptr) {
    SearchLastLineByComponents(cityState, *table);
  }
  if (byComponents && HasLastLineComponents()) return;
  SearchLastLineByLines(acceptLowest, cityState);
}

void CAddressBlockParser::ParseLastLineOf(int line, CLastLineParts& parts) {
  // The parse clears the parts first.
  processor_->ParseLastLine(GetLineTokens(line), parts);
}

namespace {

// City, state and ZIP Code written as one last line.
// The text's storage serves the next composition (none of the words lies
// inside it).
void WriteComposedText(const std::string& city, const std::string& state, const std::string& zip, std::string& text) {
  text.assign(city);
  GeneralCode::AppendWordWithSpace(text, state);
  GeneralCode::AppendWordWithSpace(text, zip);
}

}  // namespace

void CAddressBlockParser::ComposeLastLine(const std::string& city, const std::string& state, const std::string& zip,
                                          DataFiles::CCityStateDataInterface* cityState,
                                          DataFiles::CLastLineInfo& info) {
  WriteComposedText(city, state, zip, composingText_);
  ResolveComposingText(cityState, info);
}

CLastLineParts& CAddressBlockParser::PartsToResolveIn(DataFiles::CLastLineInfo& info, CLastLineParts& fallback) {
  if (info.GetKeptParts() == nullptr) info.KeepParts(std::make_unique<CLastLineParts>());
  auto* kept = dynamic_cast<CLastLineParts*>(info.GetKeptParts());
  return kept != nullptr ? *kept : fallback;
}

void CAddressBlockParser::ResolveComposingText(DataFiles::CCityStateDataInterface* cityState,
                                               DataFiles::CLastLineInfo& info) {
  CPhoneticTokenGroup& group = composedTokens_;
  processor_->Tokenize(composingText_, group);
  CLastLineParts& parts = PartsToResolveIn(info, composedParts_);
  processor_->ParseLastLine(group, parts);
  info.ResolveFromParsed(parts, cityState, cityScorer_.get());
}

DataFiles::CLastLineInfo& CAddressBlockParser::ComposedLastLine(const std::string& city, const std::string& state,
                                                               const std::string& zip,
                                                               DataFiles::CCityStateDataInterface* cityState) {
  WriteComposedText(city, state, zip, composingText_);
  if (composedValid_ && composingText_ == composedText_) return composedInfo_;
  ResolveComposingText(cityState, composedInfo_);
  composedText_ = composingText_;
  composedValid_ = true;
  return composedInfo_;
}

void CAddressBlockParser::SearchLastLineByLines(bool acceptLowest, DataFiles::CCityStateDataInterface* cityState) {
  const int count = GetLineCount();
  int lowest = -1;
  int reached = -1;
  CLastLineParts own;
  CLastLineParts& parts = PartsToResolveIn(lastLineInfo_, own);
  for (int line = count - 1; line >= 0; --line) {
    if (WordCount(line) == 0) continue;
    if (lowest == -1) lowest = line;
    ParseLastLineOf(line, parts);
    lastLineInfo_.ResolveFromParsed(parts, cityState, cityScorer_.get());
    lastLineInfo_.SetNameEntriesFrom(line);
    if (acceptLowest || lastLineInfo_.IsCityFound() || (line == lowest && lastLineInfo_.HasLocationFlag())) {
      reached = line;
      break;
    }
    lastLineInfo_.Reset();
  }
  if (reached == -1) {
    const int bottom = count - 1;
    if (count == 0 || WordCount(bottom) == 0 || layoutMap_.HasNoLastLine()) {
      lastLineInfo_.Reset();
      return;
    }
    ParseLastLineOf(bottom, parts);
    lastLineInfo_.ResolveFromParsed(parts, cityState, cityScorer_.get());
    lastLineInfo_.SetNameEntriesFrom(bottom);
    reached = bottom;
  }
  components_.push_back({FLD_LASTLINE, std::string(), reached});
}

void CAddressBlockParser::SearchLastLineByComponents(DataFiles::CCityStateDataInterface* cityState,
                                                     const CSemanticStringTable& table) {
  CLastLineComponent city{FLD_CITY, std::string(), -1};
  CLastLineComponent state{FLD_STATE, std::string(), -1};
  CLastLineComponent zip{FLD_ZIPCODE, std::string(), -1};
  std::vector<CLastLineComponent> cityCandidates;

  // Recording a line keeps the components found on it.
  auto record = [&](int line) {
    if (line < 0) return;
    for (const CLastLineComponent* c : {&zip, &state, &city}) {
      if (c->line == line) components_.push_back(*c);
    }
  };
  auto appendFound = [&]() {
    for (const CLastLineComponent* c : {&city, &state, &zip}) {
      if (c->line >= 0) components_.push_back(*c);
    }
  };
  auto appendUnrecorded = [&]() {
    for (const CLastLineComponent* c : {&city, &state, &zip}) {
      const auto same = [c](const CLastLineComponent& k) { return k.kind == c->kind && k.line == c->line; };
      if (c->line >= 0 && std::none_of(components_.begin(), components_.end(), same)) components_.push_back(*c);
    }
  };

  bool resolved = false;
  bool completeBelow = false;
  int examined = 0;
  composedValid_ = false;
  for (int line = GetLineCount() - 1; line >= 0 && !resolved; --line) {
    if (blockInput_ == 0 && line <= 1) break;
    // A line above a complete last line (city, state and ZIP Code) is an
    // address line, whatever state name it ends in.
    if (completeBelow) break;
    if (WordCount(line) == 0) continue;
    ++examined;
    DataFiles::CLastLineInfo& info = lineInfo_;
    CLastLineParts& parts = PartsToResolveIn(info, searchParts_);
    ParseLastLineOf(line, parts);
    // A city is searched only for city words with a state: without both the
    // resolution finds no city and no ZIP Code of one, so it is left out and
    // the line reads as unresolved.
    const bool searched = parts.GetStateId() != -1 && !parts.GetCity().IsEmpty();
    if (searched) info.ResolveFromParsed(parts, cityState, cityScorer_.get());
    const bool cityFound = searched && info.IsCityFound();
    const int bestKind = searched ? info.GetBestScoreKind() : 0;
    const bool zipOfCity = searched && info.HasZipInKeySet();
    const int cityCount = parts.GetCity().GetCount();
    const int stateCount = parts.GetState().GetCount();
    const bool zipSet = HasZip(parts);
    if (cityCount == 0 && stateCount == 0 && !zipSet) continue;
    completeBelow = cityCount != 0 && stateCount != 0 && zipSet;

    if (examined >= 2) {
      if (zipSet && parts.GetTokenText().size() < 5) continue;
      if (stateCount != 0) {
        if (!zipSet && !parts.GetRemainder().IsEmpty()) continue;
        if (cityCount != 0 && (!cityFound || bestKind < 3)) continue;
      }
    }

    if (zipOfCity || (cityFound && zipSet)) {
      std::swap(lastLineInfo_, info);
      components_.push_back({FLD_LASTLINE, std::string(), line});
      resolved = true;
      break;
    }

    // The number after a box or route word is the box or route number, not
    // a ZIP Code of the last line (BOX 63137 above BROOKLYN NY).
    bool conflict = false;
    if (zipSet && !HasRouteWord(parts.GetCity())) {
      if (zip.line == -1) {
        zip = {FLD_ZIPCODE, parts.GetRemainderText(), line};
      } else {
        conflict = true;
      }
    }
    if (stateCount != 0) {
      if (state.line == -1) {
        state = {FLD_STATE, parts.GetStateText(), line};
      } else {
        conflict = true;
      }
    }
    if (conflict || (cityCount != 0 && city.line != -1)) {
      record(line);
      continue;
    }

    if (cityCount != 0) {
      if (cityFound && line == state.line) {
        city = {FLD_CITY, parts.GetCityText(), line};
      } else if (IsPlausibleCity(parts.GetCity())) {
        cityCandidates.push_back({FLD_CITY, parts.GetCityText(), line});
      } else {
        record(line);
        if (cityCount >= 1 && cityCount <= 3) break;  // a city word looked like part of a street
      }
    }

    // Pairing a candidate city line with the state and ZIP Code found below.
    if (zip.text.empty() && state.text.empty()) continue;
    while (!cityCandidates.empty()) {
      const CLastLineComponent candidate = cityCandidates.front();
      cityCandidates.erase(cityCandidates.begin());
      const DataFiles::CLastLineInfo& composed = ComposedLastLine(candidate.text, state.text, zip.text, cityState);
      bool accepted = composed.IsCityFound();
      if (!accepted && composed.IsStateEmpty() && composed.GetStateId() != -1) {
        const std::string stateWord = table.GetWordForm(composed.GetStateId(), 1);
        accepted = ComposedLastLine(candidate.text, stateWord, zip.text, cityState).IsCityFound();
      }
      if (!accepted) {
        if (unplacedCity_.empty()) unplacedCity_ = candidate.text;
        record(candidate.line);
        continue;
      }
      record(city.line);
      city = candidate;
      cityCandidates.clear();
    }

    DataFiles::CLastLineInfo& joined = ComposedLastLine(city.text, state.text, zip.text, cityState);
    if (joined.HasZipInKeySet()) {
      std::swap(lastLineInfo_, joined);
      composedValid_ = false;
      appendFound();
      resolved = true;
      break;
    }
    if (!joined.IsStateEmpty() && !joined.IsCityFound()) record(city.line);
    if (joined.GetParsedStateId() != joined.GetStateId() && zip.line < state.line) record(zip.line);
  }

  // Without a resolved line the ZIP Code and state found make the last line,
  // also where the city words beside them were not recognised and their line
  // was recorded: unknown city words never erase the ZIP Code and state.
  if (!resolved && (!zip.text.empty() || !state.text.empty())) {
    ComposeLastLine(city.text, state.text, zip.text, cityState, lastLineInfo_);
    appendUnrecorded();
  }
  if (resolved || !city.text.empty()) unplacedCity_.clear();
  FillNameEntries(components_, nameEntries_);
  lastLineInfo_.SetNameEntries(nameEntries_);
}

}  // namespace AddressMatching::Parsing
