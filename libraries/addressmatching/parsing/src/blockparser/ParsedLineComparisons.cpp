// The comparisons of what the parser read with candidate names of the data
// files: the street of the current reading, the whole alternate line (a firm
// or building name above the delivery line) and the urbanization. The word
// comparison is the token-list processor's; the parser chooses the words,
// takes the shortcuts and lends its joined-name caches.

#include "parsing/AddressBlockParser.h"
#include "parsing/KeptGroupSifts.h"
#include "parsing/NameComparison.h"
#include "parsing/PreparedName.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/StreetGroupNames.h"
#include "parsing/TokenListProcessor.h"
#include "datatypes/WordSimilarity.h"
#include "common/EditDistanceWorkArea.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AddressMatching::Parsing {

using DataTypes::CStreetMatchScore;

namespace {


bool IsNoiseWord(const CParseToken& t) { return t.IsNameFillerWord(); }

// The input holds one word more than the candidate, and every candidate word
// equals the input word at its index as a word, or differs from it as a
// plural differs from its singular.
bool ExtraWordMatch(const CAvailableTokenList& candidate, const CAvailableTokenList& input) {
  // This keeps GetAt(i) in range for both lists. With two candidate words and three input words,
  // indexes 0 and 1 are compared and the third input word is never looked at, so the extra word is
  // accepted only at the end.
  if (input.GetCount() != candidate.GetCount() + 1) return false;
  for (int i = 0; i < candidate.GetCount(); ++i) {
    const CParseToken& c = candidate.GetAt(i);
    const CParseToken& w = input.GetAt(i);
    if (TokenKeysEqual(c, w)) continue;
    // The plural test reads the normalized texts, the distance the texts as input. Requiring a
    // distance of exactly 1 lets FLOWER and FLOWERS pass but not CHURCH and CHURCHES.
    if (CTokenListProcessor::IsPluralPair(c.GetText(), w.GetText()) &&
        EditDistance(c.GetInputText(), w.GetInputText(), true).distance == 1) {
      continue;
    }
    return false;
  }
  return true;
}

// Letters and digits only.
std::string AlphanumericOnly(const std::string& text) {
  std::string out;
  for (char ch : text) {
    // The ranges are plain ASCII and case is kept: ST. LOUIS becomes STLOUIS, while St. Louis
    // would give StLouis and not equal it.
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) out += ch;
  }
  return out;
}

// What a sift of the group under compareType is kept by, besides the input.
CKeptGroupSifts::Key SiftKey(const DataFiles::CStreetGroup& group, int compareType) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  // The table's serial is part of the key, so marks made under one semantic table are not found
  // under another. Without a table it is 0.
  return CKeptGroupSifts::Key{group.serial, compareType, table != nullptr ? table->GetSerial() : 0};
}

}  // namespace

// Finds the prepared form of the selected reading's street words by their serial, or prepares it
// in the next slot. Callers must have checked selectedParts_ first. The reference is for immediate
// use, since a later call may start over and refill the same slot.
CAddressBlockParser::CStreetInput& CAddressBlockParser::SelectedStreetInput() {
  const CAvailableTokenList& words = selectedParts_->streetGroup.AvailableTokens();
  const std::uint64_t serial = selectedParts_->streetGroup.AvailableTokensSerial();
  // The newest slot is tried first. The test comes before the decrement, so three slots are
  // visited as 2, 1, 0 and a count of zero skips the loop despite the unsigned index.
  for (std::size_t i = streetInputCount_; i-- > 0;) {
    if (streetInputs_[i].wordsSerial == serial) return streetInputs_[i];
  }
  // An address whose compared readings outgrow the kept ones starts over.
  if (streetInputCount_ == kKeptStreetInputs) streetInputCount_ = 0;
  // Slots past streetInputCount_ stay in the container after a restart and are refilled; it grows
  // only when none is left.
  if (streetInputCount_ == streetInputs_.size()) streetInputs_.emplace_back();
  CStreetInput& input = streetInputs_[streetInputCount_++];
  input.wordsSerial = serial;
  input.prepared.Prepare(words);
  // A reused slot still holds joined names of its former words, which would be wrong for the new
  // ones.
  input.joinedTexts.clear();
  input.joinedCodes.clear();
  return input;
}

// Holds on to the group asked for last, so scoring its streets one after another needs a single
// lookup. A change of group or of semantic table fetches the names again.
const CPreparedGroup& CAddressBlockParser::PreparedGroup(const DataFiles::CStreetGroup& group) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  const std::uint64_t tableSerial = table != nullptr ? table->GetSerial() : 0;
  if (preparedGroup_ == nullptr || preparedGroupSerial_ != group.serial || preparedTableSerial_ != tableSerial) {
    preparedGroup_ = processor_->GetStreetGroupNames().Get(group);
    preparedGroupSerial_ = group.serial;
    preparedTableSerial_ = tableSerial;
  }
  return *preparedGroup_;
}

// Compares in full, without the quick test that ScoreStreetForSearch runs first, so the score is
// filled in for weak matches too.
void CAddressBlockParser::ScoreStreet(const DataFiles::CNormStringKeyList& candidate, CStreetMatchScore& score,
                                      int compareType) {
  if (selectedParts_ == nullptr || processor_ == nullptr) {
    score.Reset();
    return;
  }
  const CAvailableTokenList& input = selectedParts_->streetGroup.AvailableTokens();
  CStreetInput& street = SelectedStreetInput();
  processor_->CompareNamesExtended(CNameCompareOptions::ForStreet(compareType), candidateNames_.Get(candidate), input,
                                   street.prepared.digitOrFinalLetter, street.joinedTexts, street.joinedCodes, score);
}

bool CAddressBlockParser::ScoreStreetForSearch(const DataFiles::CNormStringKeyList& candidate,
                                               CStreetMatchScore& score, int compareType) {
  if (selectedParts_ == nullptr || processor_ == nullptr) {
    score.Reset();
    return false;
  }
  const CPreparedName& name = candidateNames_.Get(candidate);
  const CAvailableTokenList& input = selectedParts_->streetGroup.AvailableTokens();
  const CNameCompareOptions options = CNameCompareOptions::ForStreet(compareType);
  CStreetInput& street = SelectedStreetInput();
  // The quick test rules out names that cannot reach kind 2 before the full comparison is paid
  // for. The score is reset so that nothing from an earlier candidate remains in it.
  if (!processor_->MayReachKind2(options, name, input, street.prepared)) {
    score.Reset();
    return false;
  }
  processor_->CompareNamesExtended(options, name, input, street.prepared.digitOrFinalLetter, street.joinedTexts,
                                   street.joinedCodes, score);
  // A kind of 1 answers false, yet the score keeps what the comparison found.
  return score.kind >= 2;
}

// Fills marks for the streets of the group, from the kept sifts where possible. ScoreSiftedStreet
// then scores single streets, and must be given the same group and compareType to reach the same
// key.
void CAddressBlockParser::SiftStreetGroup(const DataFiles::CStreetGroup& group, int compareType,
                                          std::vector<std::uint8_t>& marks) {
  if (selectedParts_ == nullptr || processor_ == nullptr) {
    // Without a selected reading each street gets a zero mark, and this result is not kept.
    marks.assign(group.streets->size(), 0);
    return;
  }
  const CAvailableTokenList& input = selectedParts_->streetGroup.AvailableTokens();
  const std::uint64_t inputSerial = selectedParts_->streetGroup.AvailableTokensSerial();
  const CKeptGroupSifts::Key key = SiftKey(group, compareType);
  CKeptGroupSifts& kept = keptSifts_;
  if (const std::vector<std::uint8_t>* keptMarks = kept.Find(key, input, inputSerial)) {
    marks = *keptMarks;
    return;
  }
  const CNameCompareOptions options = CNameCompareOptions::ForStreet(compareType);
  // The group names and the street input are prepared only here, after the lookup has failed.
  processor_->SiftGroup(options, PreparedGroup(group), input, SelectedStreetInput().prepared, marks);
  kept.Keep(key, input, marks, inputSerial);
}

// The sift ran the quick test on the group's prepared name of the street,
// so only the comparison is left.
bool CAddressBlockParser::ScoreSiftedStreet(const DataFiles::CStreetGroup& group, std::size_t index,
                                            CStreetMatchScore& score, int compareType) {
  if (selectedParts_ == nullptr || processor_ == nullptr) {
    score.Reset();
    return false;
  }
  const std::vector<CPreparedName>& names = PreparedGroup(group).names;
  // A street without a prepared name in the group is compared from its own words. No sift mark can
  // be relied on for it, so this path includes the quick test.
  if (index >= names.size()) return ScoreStreetForSearch((*group.streets)[index].words, score, compareType);
  const CAvailableTokenList& input = selectedParts_->streetGroup.AvailableTokens();
  const CKeptGroupSifts::Key key = SiftKey(group, compareType);
  // The comparison is passed as a function, so it runs only if the kept sifts call for it. The
  // street input is looked up inside it for the same reason.
  keptSifts_.ScoreStreet(
      key, input, index, score,
      [&](CStreetMatchScore& compared) {
        CStreetInput& street = SelectedStreetInput();
        processor_->CompareNamesExtended(CNameCompareOptions::ForStreet(compareType), names[index], input,
                                         street.prepared.digitOrFinalLetter, street.joinedTexts, street.joinedCodes,
                                         compared);
      },
      selectedParts_->streetGroup.AvailableTokensSerial());
  return score.kind >= 2;
}

// Tries the shortcuts first and compares word by word only when none of them settles the score.
// The order matters: equal texts must give kind 5 before the looser token test can give kind 4.
void CAddressBlockParser::ScoreAlternateLine(const DataFiles::CNormStringKeyList& candidate, CStreetMatchScore& score,
                                             int compareType) {
  if (alternateLine_ < 0 || processor_ == nullptr) {
    score.Reset();
    return;
  }
  const CPhoneticTokenGroup& line = GetLineTokens(alternateLine_);
  CAvailableTokenList input;
  input.AssignFrom(line, IsNoiseWord);
  CAvailableTokenList words;
  CTokenListProcessor::KeyListToTokens(candidate, words, [](const CParseToken& t) { return !IsNoiseWord(t); });
  const CNameCompareOptions options = CNameCompareOptions::ForStreetKeyList(compareType);

  if (words.GetCount() != input.GetCount()) {
    // The same name may be split differently, as SUN RISE and SUNRISE. Equal joined texts give
    // kind 4, since the words themselves are not equal.
    if (words.ConcatInputTexts() == input.ConcatInputTexts()) {
      score.ResetAsKind4();
      return;
    }
  } else if (words.TextsEqual(input)) {
    score.ResetAsKind5();
    return;
  } else if (words.TokensEqual(input)) {
    score.ResetAsKind4();
    return;
  }

  if (compareType == 0 || compareType == 2) {
    // The first count is of the raw line and candidate, noise words included; ExtraWordMatch asks
    // for the same difference of one in the filtered lists. Both must hold.
    if (line.GetCount() == candidate.GetCount() + 1 && ExtraWordMatch(words, input)) {
      score.ResetAsKind4();
      return;
    }
    if (input.GetCount() == words.GetCount() + 1 && !lastLineCity_.empty()) {
      const int last = input.GetCount() - 1;
      // A city name closing the line is no part of the firm or building name. With DAYTON as the
      // city, ACMEE TOWERS DAYTON against ACME TOWERS fails the extra-word match at the first
      // word, then loses DAYTON and is compared two words to two.
      if (AlphanumericOnly(input.GetAt(last).GetText()) == lastLineCity_) input.RemoveRange(last, last);
    }
  }
  processor_->CompareNames(options, words, input, alternateTextCache_, alternateCodeCache_, score);
}

// Gives kind 5 or a reset score and nothing between, so a nearly equal urbanization counts as
// none. The selected reading's own urbanization goes before the urbanization line.
void CAddressBlockParser::ScoreUrbanization(const DataFiles::CNormStringKeyList& candidate, CStreetMatchScore& score) {
  const CPhoneticTokenGroup& input = selectedParts_ != nullptr && selectedParts_->HasUrbanization()
                                         ? selectedParts_->urbanizationGroup
                                         : GetLineTokens(urbanizationLine_);
  const bool inputEmpty = input.IsEmpty();
  const bool candidateEmpty = candidate.IsEmpty();
  // Neither side naming an urbanization is full agreement; one side alone naming it is a mismatch.
  if (inputEmpty && candidateEmpty) {
    score.ResetAsKind5();
    return;
  }
  if (inputEmpty || candidateEmpty) {
    score.Reset();
    return;
  }
  CPhoneticTokenGroup rebuilt;
  rebuilt.RebuildFromKeys(candidate);
  // Words with the Class10 bit are passed over, so their presence on one side does not spoil the
  // match.
  if (SameTokensSkipping(input.GetAvailableTokens(), rebuilt,
                         [](const CParseToken& t) { return t.HasClassBit(WordClass::Class10); })) {
    score.ResetAsKind5();
  } else {
    score.Reset();
  }
}

}  // namespace AddressMatching::Parsing
