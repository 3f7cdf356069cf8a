/*
 * Resolves a parsed last line against the city-state data and keeps the outcome for later
 * questions. Resolve copies the parts in, looks up the ZIP Code's record, and hands this object as
 * the filter to the city searches; they report candidate names to Filter, which keeps the best
 * score with its city key or marks a tie as ambiguous. The getters then read the parts, the ZIP
 * record and the city's keys, and give empty or neutral values while there are no parts. Where the
 * states disagree, a second object from a per-thread stack resolves the same parts under the ZIP
 * Code's state.
 */
#include "datafiles/LastLineInfo.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace AddressMatching::DataFiles {

using DataTypes::CStreetMatchScore;

namespace {

// Clears the resolution's scorer when the resolution ends, also by an error.
struct ScorerScope {
  ICityNameScorer*& scorer;
  ~ScorerScope() { scorer = nullptr; }
};

bool IsOneOf166To168(std::int32_t id) { return id == 166 || id == 167 || id == 168; }

// The infos the thread keeps, one for each scope in progress.
struct KeptLastLineInfos {
  // Held by pointer, so that an info already handed out keeps its address when a deeper scope
  // makes the vector grow.
  std::vector<std::unique_ptr<CLastLineInfo>> infos;
  // How many infos are in use; those beyond it stay allocated for the next scope.
  std::size_t depth = 0;
};

KeptLastLineInfos& ThreadLastLineInfos() {
  thread_local KeptLastLineInfos kept;
  return kept;
}

}  // namespace

CKeptLastLineInfo::CKeptLastLineInfo() {
  KeptLastLineInfos& kept = ThreadLastLineInfos();
  // An info is made only when the thread first reaches this depth. Later scopes get the same
  // object with whatever its last use left in it; Resolve clears that, but a caller that does not
  // resolve must reset it.
  if (kept.infos.size() <= kept.depth) kept.infos.push_back(std::make_unique<CLastLineInfo>());
  info_ = kept.infos[kept.depth].get();
  // Counted last: if the allocation above raises, the destructor will not run, so the depth must
  // still be unchanged.
  ++kept.depth;
}

// Only the count is lowered, so scopes must end in the reverse order of their making and on the
// thread that made them.
CKeptLastLineInfo::~CKeptLastLineInfo() { --ThreadLastLineInfos().depth; }

CLastLineInfo::CLastLineInfo(const CLastLineInfo& other) { *this = other; }

CLastLineInfo& CLastLineInfo::operator=(const CLastLineInfo& other) {
  if (this == &other) return *this;
  nameEntries_ = other.nameEntries_;
  // The parts are copied into the kept parts object where it is of their
  // kind; without parts the kept object stays, unused, as after a reset.
  const ILastLineParts* otherParts = other.Parts();
  if (otherParts != nullptr && (!parts_ || !otherParts->CopyTo(*parts_, otherParts->GetStateId()))) {
    parts_ = otherParts->Clone(otherParts->GetStateId());
  }
  hasParts_ = otherParts != nullptr;
  keys_ = other.keys_;
  zipRecord_ = other.zipRecord_;
  financeMismatch_ = other.financeMismatch_;
  ambiguous_ = other.ambiguous_;
  chosenFlag_ = other.chosenFlag_;
  ownStateMatch_ = other.ownStateMatch_;
  chosenCityKey_ = other.chosenCityKey_;
  cityKeys_ = other.cityKeys_;
  writtenCityKeys_ = other.writtenCityKeys_;
  bestKeys_ = other.bestKeys_;
  scorer_ = other.scorer_;
  bestScore_ = other.bestScore_;
  text_ = other.text_;
  userFlag_ = other.userFlag_;
  return *this;
}

// The parts object itself is left in place and only hasParts_ is cleared, so that the next Resolve
// can copy into it instead of cloning.
void CLastLineInfo::Reset() {
  hasParts_ = false;
  keys_.Clear();
  zipRecord_ = CityStateZipRecord();
  cityKeys_.Clear();
  writtenCityKeys_.Clear();
  bestKeys_.Clear();
  nameEntries_.clear();
  chosenCityKey_ = -1;
  financeMismatch_ = 0;
  ambiguous_ = 0;
  chosenFlag_ = 0;
  ownStateMatch_ = 0;
  bestScore_ = CStreetMatchScore();
  scorer_ = nullptr;
  text_.clear();
  userFlag_ = 0;
}

void CLastLineInfo::SetNameEntriesFrom(std::int32_t value) {
  nameEntries_.clear();
  nameEntries_.push_back({20, std::string(), value});
}

void CLastLineInfo::ResolveFromParsed(const ILastLineParts& parts, CCityStateDataInterface* cityState,
                                      ICityNameScorer* scorer) {
  Resolve(parts, parts.GetStateId(), cityState, scorer, false);
}

// The copied parts take stateId in place of their own state, which is how the second resolution
// tries another state with the same text. With nested set, no further resolution is started.
void CLastLineInfo::Resolve(const ILastLineParts& parts, std::int32_t stateId, CCityStateDataInterface* cityState,
                            ICityNameScorer* scorer, bool nested) {
  Reset();
  scorer_ = scorer;
  ScorerScope scope{scorer_};
  if (!parts_ || !parts.CopyTo(*parts_, stateId)) parts_ = parts.Clone(stateId);
  hasParts_ = true;
  // Without data the parts alone are kept: the text getters work and all else stays as Reset left
  // it.
  if (cityState == nullptr) return;

  if (!HasUnsetZipKey()) {
    CityStateZipRecord record;
    // Read through a local, so that a failed lookup leaves zipRecord_ at its reset values.
    if (cityState->GetZipRecord(GetZipValue(), record)) zipRecord_ = record;
  }
  parts_->GetGroupKeysInto(ILastLineParts::City, cityKeys_);
  parts_->GetGroupTextKeysInto(ILastLineParts::City, writtenCityKeys_);
  // Equal ids would only repeat the same search. From here on an empty list means that there is no
  // second spelling, and Filter tests for that too.
  if (writtenCityKeys_.EqualIds(cityKeys_)) writtenCityKeys_.Clear();
  const std::int32_t parsedStateId = GetParsedStateId();
  if (!IsCityEmpty() && parsedStateId != -1) {
    const DataTypes::CPhoneticKey key = parts_->GetGroupPhoneticKey(ILastLineParts::City);
    cityState->FindCitiesByName(cityKeys_, key, parsedStateId, *this);
    // "APACHE JCT" names the city filed so before one filed "APACHE JUNCTION".
    if (!writtenCityKeys_.IsEmpty()) cityState->FindCitiesByName(writtenCityKeys_, key, parsedStateId, *this);
    // Runs when no name was chosen, which includes a tie, since Filter then sets the key back to
    // -1.
    if (chosenCityKey_ == -1) cityState->VisitLetterGroup(3000, key, parsedStateId, *this);
  }
  if (chosenCityKey_ != -1 && ambiguous_ == 0) cityState->GetCityKeys(chosenCityKey_, keys_);

  // A city unknown in the parsed state may belong to the ZIP Code's own
  // state. The second resolution uses that state, so it never asks again.
  ownStateMatch_ = 0;
  if (IsStateMismatch() && !nested) {
    CKeptLastLineInfo kept;
    CLastLineInfo& second = kept.Get();
    second.Resolve(*parts_, zipRecord_.stateId, cityState, scorer, true);
    // Only a kind 5 score counts, which Filter gives to a full match, and the city found must also
    // contain this ZIP Code. Nothing else of the second resolution is taken over.
    if (second.ContainsZip(GetZipValue()) && second.bestScore_.kind == 5) ownStateMatch_ = 1;
  }

  financeMismatch_ = 0;
  if (keys_.IsLoaded() && zipRecord_.found != 0) {
    // Taken as a mismatch until one of the city's finance keys has the ZIP Code's finance code. If
    // either the city or the ZIP Code is unknown, nothing is compared and the flag stays 0.
    financeMismatch_ = 1;
    for (const CFinanceKeyEntry& key : keys_.financeKeys) {
      if (key.code == zipRecord_.financeCode) {
        financeMismatch_ = 0;
        break;
      }
    }
  }
}

// The same ids and forms give kind 5, the same ids in other forms kind 4, and the second spelling
// kind 5 by ids alone. Other names are left to the scorer, if there is one.
void CLastLineInfo::Filter(const CNormStringKeyList& name, std::int32_t, std::uint8_t flag, std::int32_t cityId) {
  CStreetMatchScore score;
  if (name.EqualIds(cityKeys_)) {
    if (name == cityKeys_) {
      score.ResetAsKind5();
    } else {
      score.ResetAsKind4();
    }
  } else if (!writtenCityKeys_.IsEmpty() && name.EqualIds(writtenCityKeys_)) {
    score.ResetAsKind5();
  } else if (scorer_ != nullptr && Parts() != nullptr) {
    scorer_->ScoreCityName(name, *Parts(), score);
  }
  // Neither score is better, so this is a tie. The same name again changes nothing; another name
  // withdraws the choice but leaves bestScore_, so only a strictly better score can end the
  // ambiguity.
  if (!CStreetMatchScore::IsBetter(score, bestScore_) && !CStreetMatchScore::IsBetter(bestScore_, score)) {
    if (!name.EqualIds(bestKeys_)) {
      bestKeys_.Clear();
      chosenCityKey_ = -1;
      ambiguous_ = 1;
      chosenFlag_ = 0;
    }
  } else if (score.kind > 0 && CStreetMatchScore::IsBetter(score, bestScore_)) {
    ambiguous_ = 0;
    bestScore_ = score;
    chosenCityKey_ = cityId;
    chosenFlag_ = flag;
    bestKeys_ = name;
  }
}

std::string CLastLineInfo::GetCityText() const {
  return Parts() ? Parts()->GetGroupText(ILastLineParts::City) : std::string();
}

std::string CLastLineInfo::GetStateText() const {
  return Parts() ? Parts()->GetGroupText(ILastLineParts::State) : std::string();
}

std::string CLastLineInfo::GetRemainderText() const {
  return Parts() ? Parts()->GetGroupText(ILastLineParts::Remainder) : std::string();
}

std::int32_t CLastLineInfo::GetParsedStateId() const { return Parts() ? Parts()->GetStateId() : -1; }

bool CLastLineInfo::IsCityEmpty() const { return !Parts() || Parts()->IsGroupEmpty(ILastLineParts::City); }

bool CLastLineInfo::IsStateEmpty() const { return !Parts() || Parts()->IsGroupEmpty(ILastLineParts::State); }

// Gives 0 both for no ZIP Code and for several.
std::int32_t CLastLineInfo::GetSingleZip() const { return keys_.GetZipCount() == 1 ? keys_.GetZipAt(0) : 0; }

std::string CLastLineInfo::GetZipText() const { return Parts() ? Parts()->GetZipText() : std::string(); }

std::int32_t CLastLineInfo::GetZipValue() const { return Parts() ? Parts()->GetZipValue() : 0; }

std::string CLastLineInfo::GetAddOnText() const { return Parts() ? Parts()->GetAddOnText() : std::string(); }

std::int32_t CLastLineInfo::GetAddOnNumber() const { return Parts() ? Parts()->GetAddOnValue() : 0; }

CFinanceKeyEntry CLastLineInfo::GetZipFinanceKey() const {
  return {static_cast<std::int16_t>(zipRecord_.financeCode), zipRecord_.financePosition};
}

bool CLastLineInfo::HasUnsetZipKey() const { return !Parts() || Parts()->GetZipKey().IsEmpty(); }

bool CLastLineInfo::HasUnsetAddOnKey() const { return !Parts() || Parts()->GetAddOnKey().IsEmpty(); }

// Text such as "9021O" gives true; empty text gives false, as it has no character to object to.
bool CLastLineInfo::IsUnfoundNonNumericZip() const {
  if (HasLocationFlag()) return false;
  const std::string text = GetZipText();
  return std::any_of(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; });
}

bool CLastLineInfo::HasNameEntryWithValue(std::int32_t value) const {
  return std::any_of(nameEntries_.begin(), nameEntries_.end(),
                     [value](const CLastLineNameEntry& e) { return e.value == value; });
}

// Appends to out without clearing it first.
void CLastLineInfo::CopyNameEntriesWithValue(std::int32_t value, CLastLineNameEntries& out) const {
  for (const CLastLineNameEntry& e : nameEntries_) {
    if (e.value == value) out.push_back(e);
  }
}

bool CLastLineInfo::HasNameEntryOfKind(std::int32_t kind) const {
  return std::any_of(nameEntries_.begin(), nameEntries_.end(),
                     [kind](const CLastLineNameEntry& e) { return e.kind == kind; });
}

bool CLastLineInfo::IsState166To168() const {
  const std::int32_t parsed = GetParsedStateId();
  // A parsed state of the three is overruled only by a located ZIP Code in some other state: 166
  // with a ZIP state of 167 still gives true.
  if (IsOneOf166To168(parsed)) return !(HasLocationFlag() && !IsOneOf166To168(zipRecord_.stateId));
  return IsStateEmpty() && IsOneOf166To168(zipRecord_.stateId);
}

bool CLastLineInfo::IsStateOrZipState(std::int32_t stateId) const {
  // The ZIP Code's state counts only when no state was written.
  return GetParsedStateId() == stateId || (IsStateEmpty() && zipRecord_.stateId == stateId);
}

}  // namespace AddressMatching::DataFiles
