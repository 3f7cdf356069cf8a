/*
 * Retries the street search with altered wordings of the input, such as joined words, ordinals or
 * swapped words, when the plain wording may not be enough. TryStreetVariants walks the parser's
 * alternatives, RunGenerators tries the rewrites in order, and the TryStreetKeys helpers put
 * substitute keys into the parser, search, and watch the answer stack for a change. Throughout, a
 * returned true means that nothing was found and the search may go on. Two separate operations
 * check the EWS list and build an answer directly from a given ZIP+4. The generators work through
 * pointers stored by SetContext, which therefore has to come first.
 */
#include "matchinglogic/StreetVariants.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "matchinglogic/ParsedInputTerms.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "parsing/PhoneticTokenGroup.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

using DataFiles::CNormStringKey;
using DataFiles::CNormStringKeyList;
using DataTypes::CPhoneticKey;
using Parsing::CAvailableTokenList;
using Parsing::CParseToken;

namespace {

constexpr int kStreetReadingKind = 1;
constexpr int kBoxReadingKind = 5;
// The add-ons a direct ZIP+4 answer may use.
constexpr std::int32_t kLowestUsableAddOn = 1;
// Both bounds are themselves usable: 1 and 9998 pass, 0 and 9999 do not.
constexpr std::int32_t kHighestUsableAddOn = 9998;

// Writes a generator's answer into the running flag and tells whether it
// found answers.
bool VariantFound(bool goOn) { return !goOn; }

}  // namespace

CStreetVariants::CStreetVariants(const Parsing::CSemanticStringTable* table)
    : table_(table),
      usKey_("US"),
      stateKey_("STATE"),
      countKey_("COUNT"),
      interstateKey_("INTERSTATE"),
      hwyKey_("HWY") {}

const Parsing::CSemanticStringTable* CStreetVariants::Table() const {
  return table_ != nullptr ? table_ : Parsing::GetSemanticStringTable();
}

// Only addresses are stored, so parser, last line and stack must outlive the generator calls that
// follow. The drill pointer may be null, in which case SearchStreet does nothing and no variant
// adds an answer.
void CStreetVariants::SetContext(CDrillDownLogic* drill, CParsedAddressInterface& parser,
                                 const DataFiles::CLastLineInterface& lastLine, CAnswerStackInterface& stack) {
  drill_ = drill;
  parser_ = &parser;
  lastLine_ = &lastLine;
  stack_ = &stack;
}

void CStreetVariants::SearchStreet() {
  if (drill_ != nullptr) drill_->SearchCurrentStreet();
}

// ---------------------------------------------------------------------------
// The variant search over the alternatives.

void CStreetVariants::TryStreetVariants(CDrillDownLogic& drill, CParsedAddressInterface& parser,
                                        const CStreetSearchKey* options, const DataFiles::CLastLineInterface& lastLine,
                                        CAnswerStackInterface& stack) {
  SetContext(&drill, parser, lastLine, stack);
  bool more = parser.SelectFirstAlternative();
  // The calling thread's list, its storage kept from address to address:
  // each alternative's keys are read into it just before the one test that
  // reads them.
  thread_local CNormStringKeyList keys;
  while (more) {
    parser.GetStreetKeys(keys);
    if (parser.GetCandidateKind() == kStreetReadingKind && (options == nullptr || !options->SkipsAlternative(parser)) &&
        !keys.IsEmpty()) {
      CAvailableTokenList words;
      parser.GetStreetTokens(words);
      // The generators receive words by non-const reference, so the original wording is copied
      // first. SetVariantFlag has to compare the answer with what was entered, not with a rewrite.
      CAvailableTokenList original;
      words.CopyAllTo(original);
      bool ordinal = false;
      // RunGenerators returns true when nothing was found, so the flag is set just for
      // alternatives where some variant brought an answer.
      if (!RunGenerators(words, ordinal)) SetVariantFlag(original, ordinal);
    }
    more = parser.SelectNextAlternative();
  }
}

// Two results are tracked: flag tells whether the latest step allows going on, and found remembers
// a success from any step. They can differ, because the route step runs even after a success and
// overwrites flag.
bool CStreetVariants::RunGenerators(CAvailableTokenList& words, bool& ordinal) {
  const int n = words.GetCount();
  bool found = false;
  bool flag = true;
  auto run = [&](bool goOn) {
    flag = goOn;
    if (VariantFound(goOn)) found = true;
  };
  if (n == 2) {
    run(TryJoinedForms(words));
    if (flag) run(TryJoinedAllForms(words));
    if (flag) run(TryStreetWord(words));
    if (flag) run(TrySingularPlural(words));
    if (flag) run(TrySuffixWord(words));
  }
  if (flag && LastLine().IsPuertoRico()) run(TryPuertoRicoPrefixes(words));
  if (flag) run(TryLooseStreet(words));
  // This step is not guarded by flag. If a two-word name was found joined, flag is false and found
  // is true; a route step without a result then sets flag back to true and the later steps run,
  // while found stays true.
  if (n > 1) run(TryRouteForms(words));
  if (flag) {
    run(TryOrdinalForms(words));
    // Inside this guard flag was true on entry, so ordinal becomes true exactly when the ordinal
    // step itself found the answer.
    ordinal = !flag;
  }
  if (flag) run(TryLetterEndings(words));
  if (flag) run(TryNumberWords(words));
  if (flag) run(TryOrdinalLastWord(words));
  if (flag) run(TrySwappedWords(words));
  return !found;
}

void CStreetVariants::SetVariantFlag(const CAvailableTokenList& words, bool ordinal) {
  const Parsing::CSemanticStringTable* table = Table();
  if (Stack().IsEmpty() || table == nullptr) return;
  const std::string input = words.ConcatTexts();
  std::string candidate = table->GetKeyListText(Stack().GetAt(0).StreetKeys);
  // Spaces are removed so that word division does not count as a difference: key text BAY VIEW is
  // compared as BAYVIEW.
  std::erase(candidate, ' ');
  if (input == candidate) return;
  // The answer equals the first word alone and the second word carries semantic flag 7, so
  // dropping that second word is not treated as a real change and the flag is switched off.
  if (words.GetCount() == 2 && words.GetAt(0).GetText() == candidate && words.GetAt(1).HasSemanticFlag7()) {
    Stack().SetSecondaryLineFlag(false);
    return;
  }
  std::string line;
  const Parsing::CPhoneticTokenGroup& tokens = Parser().GetLineTokens(Parser().GetSelectedLine());
  for (int i = 0; i < tokens.GetCount(); ++i) {
    if (!tokens.GetAt(i).IsIgnorablePunctuation()) line += tokens.GetAt(i).GetText();
  }
  // Digits against an ordinal need a test of their own. With input 5TH and candidate 5, the line
  // text does contain 5, so the substring search below would pass although the wording changed.
  const bool digitsAndOrdinal = (platform::ascii::AllDigits(candidate) && Parsing::IsOrdinalNumber(input)) ||
                                (platform::ascii::AllDigits(input) && Parsing::IsOrdinalNumber(candidate));
  if (line.find(candidate) == std::string::npos || digitsAndOrdinal) {
    Stack().SetSecondaryLineFlag(true);
  } else {
    Stack().SetSecondaryLineFlag(ordinal);
  }
}

// ---------------------------------------------------------------------------
// The common searches.

bool CStreetVariants::TryStreetKeys(const CPhoneticKey& key, const CNormStringKeyList& keys) {
  // Both counts are taken before the search, because an admitted answer need not change the number
  // held. The result is true only if neither moved.
  const int count = Stack().Count();
  const int admitted = Stack().GetAdmittedCount();
  Parser().SetStreetKeys(keys, key);
  SearchStreet();
  // The substitute keys are taken out again, so they do not stay set for the next search.
  Parser().SetStreetKeys(CNormStringKeyList(), CPhoneticKey());
  return Stack().Count() == count && Stack().GetAdmittedCount() == admitted;
}

bool CStreetVariants::WordKey(const std::string& word, CNormStringKey& key) const {
  // Numbers and ordinals are tried before the table, so they can yield a key even without one.
  if (Parsing::ParseNumberOrOrdinalKey(word, key)) return true;
  const Parsing::CSemanticStringTable* table = Table();
  return table != nullptr && table->LookupWordKey(word, key);
}

bool CStreetVariants::TryWordAsStreet(const std::string& word) {
  CNormStringKey key;
  // A word without a key cannot be searched; true reports this as nothing found, and the next
  // generator gets its turn.
  if (!WordKey(word, key)) return true;
  CNormStringKeyList keys;
  keys.Add(key);
  return TryStreetKeys(CPhoneticKey(word), keys);
}

bool CStreetVariants::TryTextKeys(const std::string& text, const CPhoneticKey& key) {
  const Parsing::CSemanticStringTable* table = Table();
  // The calling thread's list, its storage kept from variant to variant: the
  // parser takes a copy of the keys before the search, and nothing reads
  // them after it.
  thread_local CNormStringKeyList keys;
  if (table == nullptr || !table->NormalizeToKeyList(text, keys) || keys.IsEmpty()) return true;
  return TryStreetKeys(key, keys);
}

// Replaces the first word and keeps the stored keys of the rest: for three words the list is the
// key of text, then those of words 1 and 2. The phonetic key comes from text alone.
bool CStreetVariants::TryConvertedFirstWord(const std::string& text, const CAvailableTokenList& words) {
  CNormStringKey first;
  if (!WordKey(text, first)) return true;
  CNormStringKeyList keys;
  keys.Add(first);
  for (int i = 1; i < words.GetCount(); ++i) keys.Add(words.GetAt(i).GetKey());
  return TryStreetKeys(CPhoneticKey(text), keys);
}

// ---------------------------------------------------------------------------
// EWS and the direct ZIP+4 answer.

void CStreetVariants::CheckEWSStreet(CParsedAddressInterface& parser, const DataFiles::CLastLineInterface& lastLine,
                                     CAnswerStackInterface& stack, const DataFiles::CEWSFileInterface* ews) {
  if (ews == nullptr) return;
  bool more = parser.SelectFirstAlternative();
  while (more) {
    CNormStringKeyList keys;
    parser.GetStreetKeys(keys);
    if (lastLine.HasLocationFlag() && !keys.IsEmpty() &&
        ews->IsListed(parser.GetPreDirectionalId(), keys, parser.GetPostDirectionalId(), parser.GetSuffixId(),
                      lastLine.GetZipValue())) {
      // The first listed alternative ends the walk, and the parser stays on it. The cursor is
      // stored as the hint that CCASSAnswerStack::HasLocationOnlyResult weighs later.
      stack.SetLocationHint(parser.GetCursor());
      return;
    }
    more = parser.SelectNextAlternative();
  }
}

// Returns 3 for a box reading, 2 for a unit whose number has at least one section, and 5
// otherwise. Asking moves the parser's unit selection to the first unit.
int CStreetVariants::GetUnitKind(CParsedAddressInterface& parser) {
  if (parser.GetCandidateKind() == kBoxReadingKind) return 3;
  if (!parser.SelectFirstUnit()) return 5;
  DataTypes::CAddressNumber number;
  parser.GetUnitNumber(number);
  return number.GetSectionCount() > 0 ? 2 : 5;
}

// Replaces the stack's contents with one answer built from the ZIP and add-on of the last line.
// When neither branch below applies, it returns early and the stack is untouched.
void CStreetVariants::BuildZipPlus4Answer(InputPosition cursor, const std::string& primaryText,
                                          CParsedAddressInterface& parser,
                                          const DataFiles::CLastLineInterface& lastLine, CAnswerStackInterface& stack,
                                          DataFiles::CZipPlus4DataInterface* data) {
  CAnswerCandidate answer;
  DataFiles::CPlus4Data record;
  const std::int32_t zip = lastLine.GetZipValue();
  const std::int32_t addOn = lastLine.GetAddOnNumber();
  const bool usable = !lastLine.HasUnsetAddOnKey() && addOn >= kLowestUsableAddOn && addOn <= kHighestUsableAddOn;
  const bool singleConfirmed = stack.Count() == 1 && stack.GetAt(0).DPVConfirmed != 0;
  bool read = false;
  bool found = false;
  if (singleConfirmed && usable) {
    stack.GetAnswerCopy(0, answer);
    // At this point record is still freshly constructed, so this asks whether the confirmed answer
    // holds any record data. If not, no lookup is made, read stays false, and the empty record
    // goes into the answer without the defaults below.
    if (!(answer.Record == record)) {
      read = true;
      found = data != nullptr && data->FindZipPlus4Record(zip, addOn, record, true);
    }
    answer.Reset();
    answer.LocationForms.clear();
  } else if ((stack.IsEmpty() || !singleConfirmed || usable) && lastLine.HasZipInKeySet()) {
    read = true;
    // Without a usable add-on the lookup is made with add-on 1.
    found = data != nullptr && data->FindZipPlus4Record(zip, usable ? addOn : 1, record, true);
  } else {
    return;
  }
  // A lookup that was tried and failed still gives an answer. The record is cleared so that
  // nothing of the failed read remains, then gets a default route and, for a numbered unit, a
  // one-value secondary range.
  if (read && !found) {
    record.Clear();
    record.SetCarrierRoute("C000");
    if (GetUnitKind(parser) == 2) {
      DataTypes::CAddressNumber unit;
      unit.Parse("27");
      record.SetSecondaryRange(unit, unit, DataTypes::CAddressRange::Both);
    }
  }
  answer.number24 = zip;
  answer.number16 = 1;
  answer.Record = record;
  answer.Record.primaryRange.low.Parse(primaryText);
  // The range is narrowed to the entered number, so matching its low end gives the answer a number
  // match: entered 123 becomes the range 123 to 123.
  answer.Record.primaryRange.high = answer.Record.primaryRange.low;
  answer.Record.primaryRange.MatchNumber(answer.Record.primaryRange.low, answer.PrimaryMatch);
  answer.LinePosition = cursor;
  // This must come after every read of the stack above, since it drops the old answers.
  stack.Clear();
  stack.Push(lastLine, answer);
}

}  // namespace AddressMatching::MatchingLogic
