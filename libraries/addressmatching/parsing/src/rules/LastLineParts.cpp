/*
 * Keeps the pieces of a city, state and ZIP line as token groups and single tokens, next to the
 * state id and the numbers derived from them. The ZIP and add-on setters refresh their number in
 * the same step, so text and value stay in agreement. Clone and CopyTo duplicate the whole object
 * and then replace its state id.
 */
#include "parsing/LastLineParts.h"

#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

namespace {

// The number a text of 1 to limit digits writes; 0 for anything else.
std::int32_t DigitsValue(const std::string& text, std::size_t limit) {
  // The length limit also bounds the sum: with the limits 5 and 4 used below the value stays under
  // 100,000 and cannot overflow. "02134" gives 2134.
  if (text.size() > limit || !ascii::IsDigitWord(text)) return 0;
  std::int32_t value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

void CLastLineParts::GetGroupTextKeysInto(Group group, DataFiles::CNormStringKeyList& keys) const {
  GetGroupKeysInto(group, keys);
  const CSemanticStringTable* table = GetSemanticStringTable();
  if (table == nullptr) return;
  DataFiles::CNormStringKeyList written;
  written.Reserve(keys.GetCount());
  for (const DataFiles::CNormStringKey& key : keys.GetKeys()) {
    const std::int32_t id = table->GetFormTextId(key);
    // One key without a form text id gives up the whole replacement: keys keeps the plain group
    // keys and does not mix the two sorts of id.
    if (id == DataFiles::NormStringIds::None) return;
    written.AddId(id);
  }
  keys = std::move(written);
}

void CLastLineParts::Clear() {
  city_.Clear();
  state_.Clear();
  remainder_.Clear();
  stateId_ = -1;
  zip_.Reset();
  addOn_.Reset();
  zipValue_ = 0;
  addOnValue_ = 0;
}

void CLastLineParts::SetCity(const CAvailableTokenList& tokens, int first, int last) {
  tokens.CopyRangeTo(city_, first, last);
}

void CLastLineParts::SetState(const CAvailableTokenList& tokens, std::int32_t stateId, int first, int last) {
  tokens.CopyRangeTo(state_, first, last);
  stateId_ = stateId;
}

void CLastLineParts::SetStateFromGroup(const CPhoneticTokenGroup& group, std::int32_t stateId) {
  state_ = group;
  stateId_ = stateId;
}

void CLastLineParts::SetRemainder(const CAvailableTokenList& tokens, int first, int last) {
  tokens.CopyRangeTo(remainder_, first, last);
}

void CLastLineParts::SetZip(const CParseToken& token) {
  zip_ = token;
  zipValue_ = DigitsValue(token.GetInputText(), 5);
}

void CLastLineParts::SetAddOn(const CParseToken& token) {
  addOn_ = token;
  addOnValue_ = DigitsValue(token.GetInputText(), 4);
}

std::unique_ptr<DataFiles::ILastLineParts> CLastLineParts::Clone(std::int32_t stateId) const {
  auto copy = std::make_unique<CLastLineParts>(*this);
  copy->stateId_ = stateId;
  return copy;
}

bool CLastLineParts::CopyTo(DataFiles::ILastLineParts& target, std::int32_t stateId) const {
  auto* same = dynamic_cast<CLastLineParts*>(&target);
  // A target of another class is left untouched. When the target is this object itself, just its
  // state id changes.
  if (same == nullptr) return false;
  if (same != this) *same = *this;
  same->stateId_ = stateId;
  return true;
}

const CPhoneticTokenGroup& CLastLineParts::GroupOf(Group group) const {
  switch (group) {
    case State: return state_;
    case Remainder: return remainder_;
    case City:
    default: return city_;
  }
}

}  // namespace AddressMatching::Parsing
