#include "parsing/PreparedName.h"

#include <cstring>
#include <utility>

#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"

namespace AddressMatching::Parsing {

void CPreparedName::Prepare() {
  tokens.JoinInputTextsInto(joined, ' ');
  joinedCounts = DataTypes::CLetterCounts(joined);
  digitOrFinalLetter = CTokenListProcessor::HasDigitOrFinalLetter(tokens);
  wordLetters.clear();
  wordLetters.reserve(static_cast<std::size_t>(tokens.GetCount()));
  for (int i = 0; i < tokens.GetCount(); ++i) wordLetters.emplace_back(tokens.GetAt(i).GetText());
}

const CPreparedName& CCandidateNameCache::Get(const DataFiles::CNormStringKeyList& keys) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  if (table == nullptr) return empty_;
  if (table->GetSerial() != tableSerial_) {
    names_.clear();
    tableSerial_ = table->GetSerial();
  }
  // Each key as its id's four bytes and its form byte.
  constexpr std::size_t kKeyBytes = sizeof(std::int32_t) + 1;
  lookup_.resize(keys.GetKeys().size() * kKeyBytes);
  char* out = lookup_.data();
  for (const DataFiles::CNormStringKey& key : keys.GetKeys()) {
    const std::int32_t id = key.GetId();
    std::memcpy(out, &id, sizeof id);
    out[sizeof id] = static_cast<char>(key.GetForm().GetByte());
    out += kKeyBytes;
  }
  const auto found = names_.find(lookup_);
  if (found != names_.end()) return found->second;
  CPreparedName name;
  CTokenListProcessor::KeyListToTokens(keys, name.tokens, [](const CParseToken& t) { return t.GetText() != "#"; });
  name.Prepare();
  if (names_.size() >= limit_) names_.clear();
  return names_.emplace(lookup_, std::move(name)).first->second;
}

}  // namespace AddressMatching::Parsing
