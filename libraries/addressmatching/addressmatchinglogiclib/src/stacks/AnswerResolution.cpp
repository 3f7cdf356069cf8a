/*
 * Reduces a stack that holds several tied answers, to one where a rule can decide, and names the
 * kind of result. ResolveSeveralAnswers tries its rules in a fixed order. Some keep a single
 * answer through KeepOnly, which clears the stack and pushes the survivor again, so flags and
 * agreement are built anew; others filter with RemoveUnless, which leaves that state alone. Many
 * rules start from agreement_, gathered while the answers were admitted, to make sure that the
 * answers differ only in what the rule judges. GetMatchStatus then turns what is left into a
 * status.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "datafiles/CityStateFile.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"

namespace AddressMatching::MatchingLogic {

namespace {

using DataFiles::CPlus4Data;
using F = CAnswerAgreement;
namespace LT = LastLineTerms;

// Standard abbreviation form of a word.
constexpr int kStandardAbbreviationForm = 3;

bool IsHighRiseRecord(const CAnswerCandidate& c) { return c.Record.recordType == CPlus4Data::TypeH; }

// The index of the only answer the test holds for; -1 when none or several.
template <typename Test>
int FindOnly(const CAnswerList& answers, Test test) {
  int found = -1;
  for (std::size_t i = 0; i < answers.Count(); ++i) {
    if (!test(answers[i])) continue;
    // Stops at the second hit, so the test may not run for the remaining answers; a test must not
    // be relied on for side effects.
    if (found != -1) return -1;
    found = static_cast<int>(i);
  }
  return found;
}

// True for an empty list, as std::all_of is for no elements.
bool AllAnswers(const CAnswerList& answers, bool (*test)(const CAnswerCandidate&)) {
  return std::all_of(answers.begin(), answers.end(), test);
}

bool IsHighRiseExactAnswer(const CAnswerCandidate& c) { return c.IsHighRiseExact(); }

// First character of a text in upper case; a blank for an empty text or one
// holding a blank.
char SuffixInitial(const std::string& text) {
  // The blank stands for "no suffix" and is compared with the answer's own blank in
  // ApplySuffixRule: "ave" gives 'A', an empty text gives ' '.
  if (text.empty() || text.find(' ') != std::string::npos) return ' ';
  const char c = text[0];
  return platform::ascii::IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

template <typename Predicate>
void CCASSAnswerStack::RemoveUnless(Predicate keep) {
  // remove_if moves the kept answers to the front in their old order, and EraseFrom drops the
  // rest. agreement_ and the recorded flags still describe the list before the removal.
  answers_.EraseFrom(
      std::remove_if(answers_.begin(), answers_.end(), [&keep](const CAnswerCandidate& c) { return !keep(c); }));
}

// The candidate is taken by value because callers pass an element of answers_ or a stack member,
// which Clear could destroy before Push reads it. secondaryLine_ is saved around Clear, since it
// belongs to the whole stack and not to one answer.
void CCASSAnswerStack::KeepOnly(const DataFiles::CLastLineInterface& lastLine, CAnswerCandidate candidate) {
  const std::uint8_t secondaryLine = secondaryLine_;
  Clear();
  Push(lastLine, candidate);
  secondaryLine_ = secondaryLine;
}

// Offers the answers again in their old order, so each is compared with the top of that moment and
// the list may come out shorter. By value for the same reason as in KeepOnly.
void CCASSAnswerStack::Reoffer(const DataFiles::CLastLineInterface& lastLine, CAnswerList candidates) {
  const std::uint8_t secondaryLine = secondaryLine_;
  Clear();
  for (const CAnswerCandidate& c : candidates) Push(lastLine, c);
  secondaryLine_ = secondaryLine;
}

// The order matters: a rule that returns early shuts out all later ones. PO box answers are left
// to DPV alone, and answers found through an alias to the alias rule alone, even if several remain
// afterwards.
void CCASSAnswerStack::ResolveSeveralAnswers(const Parsing::CSemanticStringTable* table,
                                             const DataFiles::CLastLineInterface& lastLine,
                                             CParsedAddressInterface& parsed,
                                             DataFiles::CCityStateDataInterface* cityState,
                                             const DataFiles::IDPVLookupInterface* module) {
  if (Count() < 2) return;
  ApplyMilitaryRule(lastLine, table);
  // The military rule's result is not used; the count shows whether it settled the matter.
  if (Count() < 2) return;
  if (ApplyUrbanizationRule(lastLine, parsed, cityState)) return;
  if (ApplyUniqueFeatureRule(lastLine)) return;
  if (poBoxAdmitted_) {
    ResolveWithDPV(lastLine, module);
    return;
  }
  if (std::any_of(answers_.begin(), answers_.end(), [](const CAnswerCandidate& c) { return c.ViaAlias != 0; })) {
    ApplyAliasRule(lastLine);
    return;
  }
  if (DiffersOnlyInAddOn()) {
    bool overlapping = false;
    for (std::size_t i = 0; i < answers_.Count() && !overlapping; ++i) {
      for (std::size_t j = i + 1; j < answers_.Count() && !overlapping; ++j) {
        overlapping = DataTypes::RangesOverlap(answers_[i].Record.primaryRange, answers_[j].Record.primaryRange);
      }
    }
    // Only neighbours are compared; i + 1 < Count() also keeps the index in range.
    bool identicalNeighbours = false;
    for (std::size_t i = 0; i + 1 < answers_.Count(); ++i) {
      if (answers_[i].Record == answers_[i + 1].Record) identicalNeighbours = true;
    }
    // The smallest add-on is taken at once unless ranges overlap, no neighbouring records are
    // equal and an answer is DPV-confirmed. In that case the later steps get the chance to choose
    // by confirmation.
    if (!(overlapping && !identicalNeighbours && HasDPVConfirmedAnswer())) {
      KeepSmallestAddOn(lastLine);
      return;
    }
  }
  // A true result alone is not enough to stop; the stack must really be down to one answer.
  if (ApplyHighRiseRule(lastLine, parsed) && Count() == 1) return;
  ApplySuffixRule(lastLine, parsed, table);
  ApplyPredirectionalRule(lastLine);
  if (ResolveWithDPV(lastLine, module)) return;
  if (DiffersOnlyInAddOn()) {
    KeepSmallestAddOn(lastLine);
    return;
  }
  // The remaining rules check Count() themselves, so a stack already down to one passes through
  // them unchanged.
  ApplyAlternateRecordRule();
  ApplyHighRiseExactRule(lastLine);
  ApplyInputAddonRule(lastLine);
  ApplyHighRiseDefaultRule(lastLine);
  ApplySameHighRiseRule(lastLine);
}

bool CCASSAnswerStack::ApplyMilitaryRule(const DataFiles::CLastLineInterface& lastLine,
                                         const Parsing::CSemanticStringTable* table) {
  if (Count() != 2 || !LT::IsMilitary(lastLine) || table == nullptr) return false;
  // Only the first answer's street text is read, and it decides for both: a text starting with
  // "CPR" keeps the first answer, one starting with "CMR" keeps the second. Any other start leaves
  // both.
  const std::string prefix = table->GetKeyListText(answers_[0].GetEffectiveStreetKeys()).substr(0, 3);
  if (prefix == "CPR" || prefix == "UPR" || prefix == "OPC") {
    KeepOnly(lastLine, std::move(answers_[0]));
    return true;
  }
  if (prefix == "CMR" || prefix == "UMR" || prefix == "OMC") {
    KeepOnly(lastLine, std::move(answers_[1]));
    return true;
  }
  return false;
}

bool CCASSAnswerStack::ApplyUrbanizationRule(const DataFiles::CLastLineInterface& lastLine,
                                             CParsedAddressInterface& parsed,
                                             DataFiles::CCityStateDataInterface* cityState) {
  if (!LT::IsState2066(lastLine) ||
      !agreement_.All({F::PrimaryNumber, F::SameStreetAndZip, F::SecondaryCode, F::SecondaryNumber, F::RecordName})) {
    return false;
  }
  // Each answer's urbanization keys are looked up by its firstKeyNumber and scored against the
  // input. Without city data or with a key of -1 the key list stays empty and is scored as such.
  // Just one answer may reach kind 5, or the rule does not decide.
  const int only = FindOnly(answers_, [&](const CAnswerCandidate& c) {
    DataFiles::CNormStringKeyList keys;
    std::int32_t stateId = -1;
    if (cityState != nullptr && c.Record.firstKeyNumber != -1)
      cityState->GetCityName(c.Record.firstKeyNumber, keys, stateId);
    DataTypes::CStreetMatchScore score;
    parsed.ScoreUrbanization(keys, score);
    return score.kind == 5;
  });
  if (only == -1) return false;
  KeepOnly(lastLine, std::move(answers_[static_cast<std::size_t>(only)]));
  return true;
}

bool CCASSAnswerStack::ApplyUniqueFeatureRule(const DataFiles::CLastLineInterface& lastLine) {
  if (!agreement_.All({F::PrimaryNumber, F::SecondaryCode, F::SecondaryNumber, F::RecordName, F::Urbanization})) {
    return false;
  }
  if (!agreement_.Get(F::SameStreet) && !agreement_.All({F::ZipInCity, F::SameButZip})) return false;
  // Three tests are tried in turn, the next only when the one before found no answer or several:
  // an exact primary number, the record number of the last line's key, and, if the last line has
  // no key, a highBit of 0.
  int only = FindOnly(answers_, [](const CAnswerCandidate& c) { return c.PrimaryMatch.exact; });
  if (only == -1) {
    const std::int32_t keyId = LT::GetLastLineKeyId(lastLine);
    only = FindOnly(answers_, [keyId](const CAnswerCandidate& c) { return c.Location().recordNumber == keyId; });
  }
  if (only == -1 && LT::HasNoLastLineKey(lastLine)) {
    only = FindOnly(answers_, [](const CAnswerCandidate& c) { return c.Location().highBit == 0; });
  }
  if (only == -1) return false;
  KeepOnly(lastLine, std::move(answers_[static_cast<std::size_t>(only)]));
  return true;
}

void CCASSAnswerStack::ApplyAliasRule(const DataFiles::CLastLineInterface& lastLine) {
  for (const CAnswerCandidate& c : answers_) {
    // One alias location of type 2 is enough to leave all answers in place.
    if (c.AliasLocation.locationType == 2) return;
  }
  // If the answers agree in every component, the choice makes no difference to them and the first
  // is kept.
  if (agreement_.AllComponents()) {
    KeepOnly(lastLine, std::move(answers_.Front()));
    return;
  }
  // With add-on, ZIP and secondary number equal, the first answer that came through an alias is
  // preferred.
  if (agreement_.All({F::AddOnLow, F::Zip, F::SecondaryNumber})) {
    for (CAnswerCandidate& c : answers_) {
      if (c.ViaAlias) {
        KeepOnly(lastLine, std::move(c));
        return;
      }
    }
  }
}

// Tests the components that must agree and does not ask whether the add-ons really differ, so
// fully equal answers pass too.
bool CCASSAnswerStack::DiffersOnlyInAddOn() const {
  return Count() > 1 && agreement_.All({F::PrimaryNumber, F::SameStreet, F::SecondaryCode, F::SecondaryNumber,
                                        F::RecordName, F::CarrierRoute, F::Urbanization});
}

bool CCASSAnswerStack::KeepSmallestAddOn(const DataFiles::CLastLineInterface& lastLine) {
  if (answers_.IsEmpty()) return false;
  // min_element returns the first of equal values: with 1203, 1201, 1201 the second answer is
  // kept.
  const auto smallest = std::min_element(
      answers_.begin(), answers_.end(),
      [](const CAnswerCandidate& a, const CAnswerCandidate& b) { return a.Record.addOnLow < b.Record.addOnLow; });
  KeepOnly(lastLine, std::move(*smallest));
  return true;
}

// Applies only to high-rise records of one building. A single exact unit match wins; several exact
// matches with the same add-on are told apart by the input line; otherwise the recorded high-rise
// default is used. False means that no default was there to fall back on or the rule did not
// apply, and the stack is unchanged.
bool CCASSAnswerStack::ApplyHighRiseRule(const DataFiles::CLastLineInterface& lastLine,
                                         const CParsedAddressInterface& parsed) {
  if (!agreement_.All({F::PrimaryNumber, F::SameStreet, F::RecordName, F::Urbanization, F::CarrierRoute}) ||
      !AllAnswers(answers_, IsHighRiseRecord)) {
    return false;
  }
  const auto exactCount = std::count_if(answers_.begin(), answers_.end(), IsHighRiseExactAnswer);
  if (exactCount == 1) {
    KeepOnly(lastLine, std::move(*std::find_if(answers_.begin(), answers_.end(), IsHighRiseExactAnswer)));
    return true;
  }
  if (exactCount > 1 && agreement_.Get(F::AddOnLow)) {
    const auto firstExact = std::find_if(answers_.begin(), answers_.end(), IsHighRiseExactAnswer);
    // When the matched unit number is a directional, the exact match is not relied on and the
    // default is taken instead.
    if (firstExact->UnitMatch.matchedNumber.IsDirectional()) {
      if (!highRiseDefaultRecorded_) return false;
      KeepOnly(lastLine, highRiseDefault_);
      return true;
    }
    if (!ApplyTwoUnitDesignatorRule(lastLine, parsed)) KeepOnly(lastLine, std::move(*firstExact));
    return true;
  }
  if (!highRiseDefaultRecorded_) return false;
  KeepOnly(lastLine, highRiseDefault_);
  return true;
}

// For a line with two "#" units, keeps the answer whose unit stands first. In "12 OAK ST #5 #7"
// with answers for units 7 and 5, the positions are 14 and 11, so the second answer is kept. False
// leaves the choice to the caller.
bool CCASSAnswerStack::ApplyTwoUnitDesignatorRule(const DataFiles::CLastLineInterface& lastLine,
                                                  const CParsedAddressInterface& parsed) {
  if (Count() != 2 || !AllAnswers(answers_, IsHighRiseExactAnswer)) return false;
  int line = parsed.GetUnitLine();
  // Without a separate unit line the selected line is searched.
  if (line == -1) line = parsed.GetSelectedLine();
  if (line == -1) return false;
  std::string text;
  parsed.GetLineText(text, line);
  if (text.empty()) return false;
  const std::size_t firstPound = text.find('#');
  // If the first and the last "#" are the same one, the line names only one unit this way.
  if (firstPound == std::string::npos || firstPound == text.rfind('#')) return false;
  const std::string first = answers_[0].UnitMatch.matchedNumber.Format();
  const std::string second = answers_[1].UnitMatch.matchedNumber.Format();
  if (first.empty() || second.empty()) return false;
  const std::size_t at0 = text.find(first);
  const std::size_t at1 = text.find(second);
  if (at0 == std::string::npos || at1 == std::string::npos) return false;
  KeepOnly(lastLine, std::move(answers_[at0 < at1 ? 0 : 1]));
  return true;
}

void CCASSAnswerStack::ApplySuffixRule(const DataFiles::CLastLineInterface& lastLine, CParsedAddressInterface& parsed,
                                       const Parsing::CSemanticStringTable* table) {
  if (!agreement_.All({F::SameLocation, F::PrimaryNumber})) return;
  const int only = FindOnly(answers_, [&](const CAnswerCandidate& c) {
    // The suffix is read at the cursor, so the cursor must first go to where this answer was read.
    // It stays at the last answer tested when the rule ends.
    parsed.SetCursor(c.LinePosition.first, c.LinePosition.second);
    std::string parsedSuffix;
    parsed.GetSuffixText(parsedSuffix);
    const std::int32_t suffixId = c.GetEffectiveLocation().number16;
    std::string answerSuffix;
    if (suffixId != -1 && table != nullptr) answerSuffix = table->GetWordForm(suffixId, kStandardAbbreviationForm);
    const char answerInitial = answerSuffix.empty() ? ' ' : answerSuffix[0];
    // Only initials are compared, so "Avenue" fits "AVE". An input without a suffix fits an answer
    // without one, as both give a blank.
    return SuffixInitial(parsedSuffix) == answerInitial;
  });
  if (only != -1) KeepOnly(lastLine, std::move(answers_[static_cast<std::size_t>(only)]));
}

void CCASSAnswerStack::ApplyPredirectionalRule(const DataFiles::CLastLineInterface& lastLine) {
  if (Count() < 2 || !agreement_.All({F::SameButPredir, F::PrimaryNumber})) return;
  const int only = FindOnly(answers_, [](const CAnswerCandidate& c) {
    const DataTypes::CAddressNumber& second = c.PrimaryMatch.remainder;
    if (second.GetSectionCount() != 1 || !second.IsSingleLetter()) return false;
    const std::int32_t id = DirectionalIdOfText(second.GetSectionText(0));
    // Without the test for -1, a letter that is no directional would match a street whose
    // firstWordId is also -1.
    return id != -1 && id == c.GetEffectiveLocation().firstWordId;
  });
  if (only == -1) return;
  CAnswerCandidate kept = answers_[static_cast<std::size_t>(only)];
  // The letter behind the house number has now been read as the street's directional, so it must
  // not remain part of the number as well. The change is made on a copy before the stack is
  // cleared.
  kept.PrimaryMatch.remainder.Clear();
  KeepOnly(lastLine, std::move(kept));
}

// Does nothing without a loaded DPV module. Otherwise unconfirmed answers go first, and if none
// was confirmed the list ends up empty and the result is false.
bool CCASSAnswerStack::ResolveWithDPV(const DataFiles::CLastLineInterface& lastLine,
                                      const DataFiles::IDPVLookupInterface* module) {
  if (module == nullptr || !module->IsDPVLoaded()) return false;
  RemoveUnless([](const CAnswerCandidate& c) { return c.DPVConfirmed != 0; });
  if (LT::HasNoLastLineKey(lastLine)) {
    const bool anyUnique = std::any_of(answers_.begin(), answers_.end(),
                                       [](const CAnswerCandidate& c) { return c.Location().highBit != 0; });
    const bool anyOther = std::any_of(answers_.begin(), answers_.end(),
                                      [](const CAnswerCandidate& c) { return c.Location().highBit == 0; });
    // Answers with highBit set are dropped only when others remain, so this step cannot empty the
    // list.
    if (anyUnique && anyOther) RemoveUnless([](const CAnswerCandidate& c) { return c.Location().highBit == 0; });
  }
  if (Count() == 1) {
    // Pushing the lone survivor again rebuilds the flags that RemoveUnless left as they were.
    KeepOnly(lastLine, std::move(answers_.Front()));
  } else if (Count() == 2) {
    // Both were admitted against the top answer of their time, which may since have been removed;
    // offering them again compares them with each other.
    Reoffer(lastLine, std::move(answers_));
  }
  return Count() == 1;
}

void CCASSAnswerStack::ApplyAlternateRecordRule() {
  if (!IsTopStreetMatchClean() || Count() < 2) return;
  const auto flagged =
      std::find_if(answers_.begin(), answers_.end(), [](const CAnswerCandidate& c) { return c.Record.flag8 != 0; });
  // The flagged record needs an answer before it with the same add-on range. As find_if returns
  // the first flagged one, that earlier answer has flag8 at 0, so the removal below always leaves
  // something.
  if (flagged == answers_.end() || flagged == answers_.begin()) return;
  const CAnswerCandidate& before = *(flagged - 1);
  if (before.Record.addOnLow != flagged->Record.addOnLow || before.Record.addOnHigh != flagged->Record.addOnHigh) {
    return;
  }
  RemoveUnless([](const CAnswerCandidate& c) { return c.Record.flag8 == 0; });
}

void CCASSAnswerStack::ApplyHighRiseExactRule(const DataFiles::CLastLineInterface& lastLine) {
  // Meant for mixed lists; lists made up of high-rise records alone are the business of
  // ApplyHighRiseRule.
  if (Count() < 2 || AllAnswers(answers_, IsHighRiseRecord) || !highRiseExactAdmitted_) return;
  RemoveUnless(IsHighRiseExactAnswer);
  if (Count() > 1 && alternateDPVStored_) KeepOnly(lastLine, alternateDPV_);
}

void CCASSAnswerStack::ApplyInputAddonRule(const DataFiles::CLastLineInterface& lastLine) {
  if (Count() != 2 || !LT::HasInputAddOn(lastLine)) return;
  // Equal low add-ons cannot be told apart by the input's add-on, so both answers stay, as they do
  // when neither fits it.
  if (answers_[0].Record.addOnLow == answers_[1].Record.addOnLow) return;
  const std::int32_t addOn = LT::GetAddOn(lastLine);
  if (answers_[0].Record.addOnLow == addOn) {
    KeepOnly(lastLine, std::move(answers_[0]));
  } else if (answers_[1].Record.addOnLow == addOn) {
    KeepOnly(lastLine, std::move(answers_[1]));
  }
}

void CCASSAnswerStack::ApplyHighRiseDefaultRule(const DataFiles::CLastLineInterface& lastLine) {
  (void)lastLine;
  if (Count() < 2) return;
  const CLocationMatch& top = answers_.Front().LocationMatch;
  if (!top.HasGoodGrade() || top.GetMismatchCount() != 0 || streetsOnly_ || highRiseExactAdmitted_ ||
      !highRiseDefaultRecorded_ || !streetOffered_) {
    return;
  }
  // The front answer is saved because the filter may remove everything; it is then put back so
  // that the stack does not end up empty.
  CAnswerCandidate front = answers_.Front();
  RemoveUnless([](const CAnswerCandidate& c) { return c.IsHighRiseDefault(); });
  if (answers_.IsEmpty()) answers_.Add(std::move(front));
}

void CCASSAnswerStack::ApplySameHighRiseRule(const DataFiles::CLastLineInterface& lastLine) {
  if (Count() < 2 || !answers_.Front().IsHighRiseExact()) return;
  // Agreement is worked out anew from the answers still present, because agreement_ may include
  // answers that RemoveUnless has taken out.
  CAnswerAgreement fresh;
  for (std::size_t i = 1; i < answers_.Count(); ++i) {
    if (!answers_[i].IsHighRiseExact()) return;
    fresh.Compare(answers_.Front(), answers_[i]);
  }
  if (fresh.AllComponents()) KeepOnly(lastLine, std::move(answers_.Front()));
}

// The tests run by priority and the first that fits gives the status. An empty stack and several
// answers are dealt with first, so the code after them can rely on exactly one answer.
int CCASSAnswerStack::GetMatchStatus(CParsedAddressInterface& parsed) const {
  const CLocationMatch top = GetTopLocationMatch();
  // Computed early but reported only after NoAddOn and LocationHint, which take precedence.
  const bool aliasZipMove = aliasRecorded_ && aliasLocation_.AliasLocation.locationType == 2 &&
                            aliasLocation_.Match.ZipMatchesInput &&
                            (!top.ZipMatchesInput || top.GetMismatchCount() != 0);
  if (answers_.IsEmpty()) {
    if (IsBaseLocationClose()) return BaseLocationClose;
    return baseRecorded_ ? BaseLocationOnly : NothingFound;
  }
  if (Count() > 1) return SeveralAnswers;
  const CAnswerCandidate& answer = answers_.Front();
  if (answer.Record.addOnLow == -2) return NoAddOn;
  if (hint_.first != -1 && hint_.second != -1 && !IsTopStreetMatchClean()) return LocationHint;
  if (aliasZipMove) return AliasZipMove;
  // The directional ids are read at the cursor, so it is moved to the answer's own place in the
  // line first; this is why parsed is not const.
  parsed.SetCursor(answer.LinePosition.first, answer.LinePosition.second);
  return answer.AreDirectionalsOpposed(parsed.GetPreDirectionalId(), parsed.GetPostDirectionalId(), keepAlias_ != 0)
             ? DirectionalChanged
             : Matched;
}

}  // namespace AddressMatching::MatchingLogic
