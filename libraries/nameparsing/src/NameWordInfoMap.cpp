/*
 * Builds and searches the vocabulary that gives a name word its kinds, entry id and business
 * class. The Add methods hand their words to AddWord, which joins up to three of them with blanks
 * into one key and merges repeated adds into one entry. BuildFromLists feeds lists and tables in a
 * fixed order, and that order decides which id and class survive a merge. Lookups find entries
 * only after a build; from then on an unknown key gives AbsentWord, while an unbuilt map gives
 * cleared info.
 */
#include "nameparsing/NameWordInfoMap.h"

#include "nameparsing/NameTables.h"

namespace NameParsingModule {

namespace {

void DropTrailingCarriageReturns(std::string& word) {
  while (!word.empty() && word.back() == '\r') word.pop_back();
}

// The four care-of and attention keys.
struct AttentionKeyRow {
  std::string_view word1;
  std::string_view word2;
  std::string_view word3;
};
// The slash is a word of its own because the tokenizer splits there, while the colon stays on
// "O:".
constexpr AttentionKeyRow kAttentionKeyRows[] = {
    {"C", "/", "O"},
    {"C", "/", "O:"},
    {"ATTN", "", ""},
    {"ATTN:", "", ""},
};

}  // namespace

void CNameWordInfoMap::AddWord(std::uint32_t kinds, std::int32_t businessClass, std::int32_t entryId,
                               bool abbreviated, std::string word1, std::string word2, std::string word3) {
  DropTrailingCarriageReturns(word1);
  DropTrailingCarriageReturns(word2);
  DropTrailingCarriageReturns(word3);
  // word3 counts only together with word2; without word2 it is dropped.
  const bool multiWord = !word2.empty();
  std::string key = word1;
  if (multiWord) {
    // The first word needs an entry of its own, since its continuesEntry makes the tokenizer hold
    // it. If the word is new, the entry is a placeholder of kind AbsentWord.
    auto [first, inserted] = entries_.try_emplace(word1);
    if (inserted) first->second.kinds = AbsentWord;
    first->second.continuesEntry = true;
    key += ' ';
    key += word2;
    if (!word3.empty()) {
      key += ' ';
      key += word3;
    }
  }
  auto [entry, inserted] = entries_.try_emplace(std::move(key));
  CNameWordInfo& info = entry->second;
  if (inserted) {
    info.kinds = kinds;
    info.entryId = entryId;
    info.abbreviated = abbreviated;
    info.businessClass = businessClass;
    info.multiWordKey = multiWord;
    return;
  }
  // Any repeated key gets this flag, even if no longer key starts with it; the tokenizer then just
  // holds the word a little longer.
  info.continuesEntry = true;
  info.AddKinds(kinds);
  // The latest add sets the class, so a title added after a business word puts it back to 0.
  info.businessClass = businessClass;
  // A former placeholder keeps AbsentWord, so later adds still replace its id. FIRST thus gets
  // suffix id 3, while JR, added first as a male name, keeps id 0.
  if (info.HasKinds(AbsentWord)) {
    info.entryId = entryId;
    info.abbreviated = abbreviated;
  }
}

void CNameWordInfoMap::AddMaleFirstName(std::string_view word) {
  AddWord(MaleFirstName, 0, 0, false, std::string(word), "", "");
}

void CNameWordInfoMap::AddFemaleFirstName(std::string_view word) {
  AddWord(FemaleFirstName, 0, 0, false, std::string(word), "", "");
}

void CNameWordInfoMap::AddNeutralFirstName(std::string_view word) {
  AddWord(NeutralFirstName, 0, 0, false, std::string(word), "", "");
}

void CNameWordInfoMap::AddBusinessWord(std::string_view literal) {
  // front() needs at least one byte.
  if (literal.empty()) return;
  // The class is the first byte's distance from '0', whatever that byte is.
  const auto businessClass = static_cast<std::int32_t>(static_cast<signed char>(literal.front() - '0'));
  // "3XJO" gives class 3 and the word XJO.
  AddWord(BusinessWord, businessClass, 0, false, std::string(literal.substr(1)), "", "");
}

void CNameWordInfoMap::AddTitle(std::int32_t entryId, bool abbreviated, std::string_view word1,
                                std::string_view word2, std::string_view word3) {
  AddWord(TitleWord, 0, entryId, abbreviated, std::string(word1), std::string(word2), std::string(word3));
}

void CNameWordInfoMap::AddSuffix(std::int32_t entryId, bool abbreviated, std::string_view word1,
                                 std::string_view word2, std::string_view word3) {
  AddWord(SuffixWord, 0, entryId, abbreviated, std::string(word1), std::string(word2), std::string(word3));
}

void CNameWordInfoMap::AddParticle(std::string_view word1, std::string_view word2) {
  AddWord(ParticleWord, 0, 0, false, std::string(word1), std::string(word2), "");
}

void CNameWordInfoMap::AddTitles() {
  for (const NameTableRow& row : TitleTable()) AddTitle(row.entryId, row.abbreviated, row.word1, row.word2, row.word3);
}

void CNameWordInfoMap::AddSuffixes() {
  for (const NameTableRow& row : SuffixTable()) {
    AddSuffix(row.entryId, row.abbreviated, row.word1, row.word2, row.word3);
  }
}

void CNameWordInfoMap::AddParticles() {
  for (const ParticleRow& row : ParticleTable()) AddParticle(row.word1, row.word2);
}

int CNameWordInfoMap::Build(int option) { return BuildFromLists(option, BuiltInNameWordLists()); }

int CNameWordInfoMap::BuildFromLists(int /*option*/, const NameWordLists& lists) {
  // Keys added before the first build stay and merge with the vocabulary.
  if (isBuilt_) entries_.clear();
  // Lookups are refused until the refill is complete.
  isBuilt_ = false;
  for (std::string_view word : lists.male) AddMaleFirstName(word);
  for (std::string_view word : lists.female) AddFemaleFirstName(word);
  for (std::string_view word : lists.neutral) AddNeutralFirstName(word);
  for (std::string_view literal : lists.business) AddBusinessWord(literal);
  AddTitles();
  AddSuffixes();
  AddParticles();
  for (const AttentionKeyRow& row : kAttentionKeyRows) {
    AddWord(AttentionWord, 0, 0, false, std::string(row.word1), std::string(row.word2), std::string(row.word3));
  }
  isBuilt_ = true;
  return 0;
}

void CNameWordInfoMap::FindInto(std::string_view key, CNameWordInfo& info) const {
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    info = found->second;
    return;
  }
  // AbsentWord tells a real miss from the cleared info of an unbuilt map.
  info.Clear();
  info.kinds = AbsentWord;
}

int CNameWordInfoMap::LookupWord(std::string_view key, CNameWordInfo& info) const {
  if (!isBuilt_) {
    info.Clear();
    return kNotBuilt;
  }
  FindInto(key, info);
  return 0;
}

int CNameWordInfoMap::LookupJoined(std::string_view word1, std::string_view word2, std::string_view word3,
                                   CNameWordInfo& info) const {
  std::string key(word1);
  for (std::string_view word : {word2, word3}) {
    // Empty words are skipped wherever they stand, so no stray blank enters the key.
    if (word.empty()) continue;
    if (!key.empty()) key += ' ';
    key += word;
  }
  if (!isBuilt_) {
    info.Clear();
    // Returns 0 even when unbuilt; only the cleared kinds show it. Tokenize has already stopped at
    // LookupWord in that case.
    return 0;
  }
  FindInto(key, info);
  return 0;
}

}  // namespace NameParsingModule
