// Answer selection, the alternate location forms of an answer, suggestion
// entries, the DPV lookup answer and component standardization.
//
// Other parts of the engine name these operations otherwise: FinishMatch is
// RunAnswerSelection, BuildAnswerOutput is BuildDPVLookupAnswer,
// FormatSuggestion is BuildSuggestionEntry, SearchCandidates is
// FillUnmatchedOutput.

#include <string>

#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/comerror.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::int32_t kAbbreviatedFormKind = 3;
constexpr std::int32_t kShortFormKind = 4;
constexpr std::int32_t kFormKind5 = 5;
constexpr std::int32_t kFormKind6 = 6;
// The same value as kFormKind5 but on another scale: this one is compared with the parser's parse
// form, that one with the kind of a location form.
constexpr int kUniqueZipForm = 5;
constexpr std::int32_t kBoxSecondaryType = 4;

// Statuses 0 and 1 both count as matched; RunAnswerSelection offers other forms of the answer for
// these alone.
bool IsMatchedStatus(std::int32_t status) { return status == 0 || status == 1; }

int LineLimit(const CMatchingPrefs& prefs) { return prefs.CT_PRIMARY_ADDRESS_LENGTH_LIMIT; }

bool PassesLineLength(const CMatchingPrefs& prefs, const CMatchingOutput& output) {
  return !output.HasLineLongerThan(LineLimit(prefs));
}

// The matcher's arguments of one address, handed from attempt to attempt.
struct CFormAttempt {
  const CMatchingPrefs& prefs;
  const CMatchingInput& input;
  Parsing::CAddressBlockParser& parser;
  const DataFiles::CLastLineInterface& lastLine;
  CCASSAnswerStack& stack;
  const CMatcherServices& services;

  void Resolve(CLocationFormRequest form, CMatchingOutput& output) const {
    CZip4CandidateMatcher::ResolveWithLocationKind(form, prefs, input, parser, lastLine, stack, output, services);
  }
  // An absent form leaves everything as it was. A present one is resolved into output even if it
  // then fails the length test, so output can hold a rejected attempt while result stays unset.
  void TryIfPresent(CLocationFormRequest form, CLocationFormRequest& result, CMatchingOutput& output) const {
    if (!form.present) return;
    Resolve(form, output);
    // The abbreviated form is accepted at any length, which is why nothing listed after it is
    // tried when it is present.
    if (form.kind == kAbbreviatedFormKind || PassesLineLength(prefs, output)) result = form;
  }
  // Settles the choice without a length test: form 0 if the alias address is to be kept, else the
  // form given. As form is passed by value, a caller may hand in the same variable for form and
  // result.
  void TryUnlessKeepAlias(CLocationFormRequest form, CLocationFormRequest& result, CMatchingOutput& output) const {
    result = prefs.KEEP_ALIAS_ADDRESS ? CLocationFormRequest{0, true} : form;
    Resolve(result, output);
  }
};

std::string WordForm3(const Parsing::CSemanticStringTable& table, std::int32_t id) {
  return id == -1 ? std::string() : table.GetWordForm(id, 3);
}

// The space is added only between two parts that are not empty after casing, so missing parts
// leave no double or leading blanks.
void AppendSuggestionPart(std::string part, const CMatchingPrefs& prefs, int kind, std::string& line) {
  ApplyFieldCasing(prefs, kind, part);
  if (part.empty()) return;
  if (!line.empty()) line += ' ';
  line += part;
}

// Builds the street line in the order number, first word, street name, number16 word, second word.
// It throws if the semantic table is absent.
std::string SuggestionLine(const CMatchingPrefs& prefs, const CAnswerCandidate& candidate) {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  // A kind-1 alias turns the alias form off whatever the preference says, and below it takes its
  // number from AliasNumberMatch instead of PrimaryMatch.
  const bool aliasForm = candidate.IsKind1Alias() ? false : prefs.KEEP_ALIAS_ADDRESS;
  const DataFiles::CLocationMinusData& location = candidate.GetEffectiveLocation();
  const DataTypes::CNumberMatch& number = candidate.IsKind1Alias() ? candidate.AliasNumberMatch : candidate.PrimaryMatch;
  std::string line = number.Format();
  if (!prefs.casingOff) line = platform::ToUpperAscii(line);
  AppendSuggestionPart(WordForm3(*table, location.firstWordId), prefs, CasingKinds::Plain, line);
  AppendSuggestionPart(table->GetKeyListText(candidate.SelectStreetKeys(aliasForm)), prefs, CasingKinds::Street,
                       line);
  AppendSuggestionPart(location.number16 == -1 ? std::string()
                                               : CZip4CandidateMatcher::FormatWordWithPeriod(0, location.number16),
                       prefs, CasingKinds::Plain, line);
  AppendSuggestionPart(WordForm3(*table, location.secondWordId), prefs, CasingKinds::Plain, line);
  return line;
}

// The neutral formats of a DPV query.
CMatchingPrefs DPVFormPrefs() {
  CMatchingPrefs prefs;
  prefs.SUFFIX_FORMAT = 0;
  prefs.PREDIRECTIONAL_FORMAT = 0;
  prefs.POSTDIRECTIONAL_FORMAT = 0;
  prefs.UNIT_DESIGNATOR_FORMAT = 0;
  prefs.POBOX_FORMAT = 0;
  prefs.HIGHWAYCONTRACT_FORMAT = 0;
  prefs.RURALROUTE_FORMAT = 0;
  return prefs;
}

// The second search starts one past the first hit: # 4 # 5 gives true, # 4 gives false.
bool HoldsTwoPoundSigns(const std::string& text) {
  const std::size_t first = text.find('#');
  return first != std::string::npos && text.find('#', first + 1) != std::string::npos;
}

// The neutral output of one candidate for a DPV query; without names, the
// output is a fresh one, and the city, state and county are not looked up.
// The components and codes as fill asks (a DPV key's alone also for an
// answer without street location).
void FillDPVAnswer(Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                   const CAnswerCandidate& candidate, CMatchingOutput& output, bool dpvForm,
                   DataFiles::CCityStateDataInterface& cityState, bool names,
                   CStreetFill fill = CStreetFill::AllComponents) {
  using Matcher = CZip4CandidateMatcher;
  if (names) Matcher::ClearOutputKeepSeparator(output);
  const CMatchingPrefs neutral = DPVFormPrefs();
  // The parser must stand on the reading that produced this candidate before the fill and leftover
  // steps, which take their input from it. The cursor is not put back afterwards.
  parser.SetCursor(candidate.LinePosition.first, candidate.LinePosition.second);
  const bool military = LastLineTerms::IsMilitary(lastLine);
  // Without a street location the fill comes from the record and the parser. For a unique ZIP read
  // in parse form 5, the saved match type is then set to the box type.
  if (candidate.HasNoStreetLocation()) {
    Matcher::FillFromRecord(neutral, lastLine, parser, military, candidate, output);
    if (LastLineTerms::IsUniqueZip(lastLine) && ParsedTerms::GetParseForm(parser) == kUniqueZipForm) {
      output.SavedMatchType = kBoxSecondaryType;
    }
  } else {
    Matcher::FillStreetComponents(neutral, parser, candidate, military, &cityState, output, true, fill);
  }
  if (names) {
    // With names the last line is filled through the city and state data; the other branch makes
    // do with the ZIP and passes no such data.
    Matcher::FillLastLine(neutral, lastLine, candidate, cityState, output);
  } else {
    Matcher::FillLastLineZip(lastLine, candidate, output);
  }
  if (fill == CStreetFill::DPVKeyComponents) {
    Matcher::AssignDPVKeyCodes(candidate, output);
  } else {
    Matcher::AssignZip4Codes(neutral, candidate, names ? &cityState : nullptr, output);
  }
  // The leftover secondary text is collected for the DPV form alone. Here it serves just to see
  // whether two pound signs occur, and the text and its elements are then dropped.
  if (!dpvForm) return;
  std::string leftover;
  CElementList elements;
  Matcher::CollectLeftoverSecondary(neutral, candidate, parser, leftover, elements, true, output);
  output.TwoPoundSigns = HoldsTwoPoundSigns(leftover) ? 1 : 0;
}

// Text is left as it stands when casing is off or CASING is 3; under the other settings it becomes
// upper case.
void UpperWhenCasing(const CMatchingPrefs& prefs, std::string& text) {
  if (!prefs.casingOff && prefs.CASING != 3) text = platform::ToUpperAscii(text);
}

// Gives -1 for an empty or unknown word. The lookup uses upper case, so the case of the input does
// not matter. A missing table throws even when the word is empty.
std::int32_t SemanticIdOf(const std::string& word) {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  if (word.empty()) return -1;
  DataFiles::CNormStringKey key;
  return table->LookupWordKey(platform::ToUpperAscii(word), key) ? key.GetId() : -1;
}

}  // namespace

// Makes the front answer, switched to the requested form, the only answer on the stack, then
// resolves the address from it. Other answers are lost, and a further call starts from the answer
// this one left behind.
void CZip4CandidateMatcher::ResolveWithLocationKind(CLocationFormRequest form, const CMatchingPrefs& prefs,
                                                    const CMatchingInput& input, Parsing::CAddressBlockParser& parser,
                                                    const DataFiles::CLastLineInterface& lastLine,
                                                    CCASSAnswerStack& stack, CMatchingOutput& output,
                                                    const CMatcherServices& services) {
  CAnswerCandidate working;
  stack.GetAnswerCopy(0, working);
  working.SelectLocationForm(form.kind, form.present);
  // An empty stack yields a reset copy above; held keeps that blank answer from being pushed as if
  // it were real.
  const bool held = stack.Count() > 0;
  // Clear sets this flag to 0, so it is saved here and restored after the push. Without that, a
  // finding made by the variant search would be lost with each form tried.
  const bool secondaryLine = stack.GetSecondaryLineFlag();
  stack.Clear();
  const bool admitted = held && stack.Push(lastLine, working);
  stack.SetSecondaryLineFlag(secondaryLine);
  // A form the stack refuses leaves no answer: the address is resolved as
  // not found rather than read from an empty stack.
  if (!admitted || stack.Count() == 0) output.OutcomeCode = CCASSAnswerStack::NothingFound;
  ResolveAnswer(prefs, input, parser, lastLine, stack, output, services);
}

// Tries the answer's location forms until one is accepted. A return of true means output has been
// resolved; false means nothing was resolved and the caller has to do it, as RunAnswerSelection
// does.
bool CZip4CandidateMatcher::ChooseLocationForm(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                               Parsing::CAddressBlockParser& parser,
                                               const DataFiles::CLastLineInterface& lastLine, CCASSAnswerStack& stack,
                                               CMatchingOutput& output, const CMatcherServices& services) {
  if (output.MatchSucceeded == 0 || stack.Count() == 0) return false;
  const CAnswerCandidate& best = stack.GetAt(0);
  if (best.LocationForms.empty()) return false;
  // An exact high-rise answer whose record has flag8 set keeps its present form.
  if (best.Record.flag8 != 0 && best.IsHighRiseExact()) return false;
  // What the answer offers is read out before the first attempt. Each attempt clears the stack, so
  // best must not be used after that.
  const CLocationFormRequest k4{kShortFormKind, best.HasLocationForm(kShortFormKind)};
  const CLocationFormRequest k5{kFormKind5, best.HasLocationForm(kFormKind5)};
  const CLocationFormRequest k3{kAbbreviatedFormKind, best.HasLocationForm(kAbbreviatedFormKind)};
  const CLocationFormRequest k0{0, true};
  const CLocationFormRequest k6{kFormKind6, best.AliasLocation.locationType == kFormKind6};
  const CFormAttempt attempt{prefs, input, parser, lastLine, stack, services};
  CLocationFormRequest result{0, false};

  // Unless abbreviation is set to 1, line length is not considered: one resolve with form 4 if
  // present, otherwise with kind 0 marked as not present, or with form 0 when the alias address is
  // kept.
  if (prefs.AbbreviateAddressLine != 1) {
    attempt.TryUnlessKeepAlias(k4.present ? k4 : result, result, output);
    return true;
  }
  if (k4.present) {
    // Order of preference with form 4 present. With a limit of 30, a form 4 line of 34 characters
    // is rejected; if form 0 then gives 28 it is accepted, and form 3 is not tried.
    for (const CLocationFormRequest& form : {k4, k0, k3}) {
      if (!result.present) attempt.TryIfPresent(form, result, output);
    }
    // Reached when form 3 is absent and the others were too long. Output then holds the last
    // rejected attempt, so the final choice has to be resolved again.
    if (!result.present) attempt.TryUnlessKeepAlias(k4, result, output);
    return true;
  }
  if (k6.present) {
    // The alias is tried on a copy, so output stays as it was and the base trial below starts from
    // the same state, free of fields the alias left.
    CMatchingOutput aliasOutput = output;
    attempt.Resolve(k6, aliasOutput);
    if (!PassesLineLength(prefs, aliasOutput)) {
      // The base form is resolved either way, so the stack ends on it.
      CMatchingOutput baseOutput = output;
      attempt.Resolve(k0, baseOutput);
      // Neither result was picked for its length: the alias is already known to be too long, and
      // the base form is taken without a test. The preference alone decides.
      output = prefs.KEEP_ALIAS_ADDRESS ? std::move(aliasOutput) : std::move(baseOutput);
      return true;
    }
  }
  // Form 3 leads here, unlike in the form 4 case. As it is accepted at any length, forms 0 and 5
  // get their turn only when it is absent.
  for (const CLocationFormRequest& form : {k3, k0, k5}) {
    if (!result.present) attempt.TryIfPresent(form, result, output);
  }
  if (!result.present) attempt.TryUnlessKeepAlias(k0, result, output);
  return true;
}

// Turns the finished stack into output: status first, then the form choice or a plain resolve, and
// at the end one more attempt in abbreviated form if a line is still too long.
void CZip4CandidateMatcher::RunAnswerSelection(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                               Parsing::CAddressBlockParser& parser,
                                               const DataFiles::CLastLineInterface& lastLine, CCASSAnswerStack& stack,
                                               CMatchingOutput& output, const CMatcherServices& services) {
  ClearOutputKeepSeparator(output);
  BuildLastLineElements(lastLine, output);
  // The status is taken while the stack still holds every answer found; the form attempts below
  // reduce it to one at most.
  output.OutcomeCode = stack.GetMatchStatus(parser);
  const bool matched = IsMatchedStatus(output.OutcomeCode);
  // ChooseLocationForm reads this field, so it must be set before the call.
  output.MatchSucceeded = matched ? 1 : 0;
  output.MatchAttempted = 1;
  // A plain resolve runs when there was no match or when no form was chosen. In the remaining case
  // the output is already complete, and resolving again would overwrite it.
  if (!matched || !ChooseLocationForm(prefs, input, parser, lastLine, stack, output, services)) {
    ResolveAnswer(prefs, input, parser, lastLine, stack, output, services);
  }
  if (PassesLineLength(prefs, output)) return;
  // The stack is tested anew, because a form that was refused leaves it empty even after a match.
  if (stack.Count() == 0 || !stack.GetAt(0).HasLocationForm(kAbbreviatedFormKind)) return;
  // The setting is changed in a copy, so the caller's preferences are not affected.
  CMatchingPrefs abbreviated = prefs;
  abbreviated.AbbreviateAddressLine = 1;
  ResolveWithLocationKind({kAbbreviatedFormKind, true}, abbreviated, input, parser, lastLine, stack, output,
                          services);
}

// Leaves entry empty when the candidate has no street location or would only repeat the resolved
// address; the caller can use that to tell that there is nothing to suggest.
void CZip4CandidateMatcher::BuildSuggestionEntry(const CMatchingOutput& resolved, const CMatchingPrefs& prefs,
                                                 const DataFiles::CLastLineInterface& lastLine,
                                                 const CAnswerCandidate& candidate,
                                                 DataFiles::CCityStateDataInterface& cityState, std::string& entry) {
  entry.clear();
  if (candidate.HasNoStreetLocation()) return;
  const std::string line = SuggestionLine(prefs, candidate);
  CMatchingOutput scratch;
  FillLastLine(prefs, lastLine, candidate, cityState, scratch);
  // Both output lines are compared, since the street line may stand in either one, and case is
  // ignored because casing may differ between them.
  const bool sameLine =
      platform::EqualsNoCaseAscii(line, resolved.AddressLine1) || platform::EqualsNoCaseAscii(line, resolved.AddressLine2);
  // Line and ZIP must both agree to be a repeat. The same street line in another ZIP is still
  // worth suggesting.
  if (sameLine && scratch.ZipCode == resolved.ZipCode) return;
  const char delimiter = prefs.suggestionSeparators[0];
  entry = line;
  for (const std::string* part : {&scratch.City, &scratch.State}) {
    // The delimiter is written even when the city or state is empty, so the fields keep their
    // places. With a semicolon: 12 OAK ST;SALEM;OR; and then the ZIP text.
    entry += delimiter;
    entry += *part;
  }
  entry += delimiter;
  entry += scratch.GetZipPlus4Text();
}

// The variant with names: it writes into the caller's output, which is cleared first, and looks up
// city and state.
void CZip4CandidateMatcher::BuildDPVLookupAnswer(Parsing::CAddressBlockParser& parser,
                                                 const DataFiles::CLastLineInterface& lastLine,
                                                 const CAnswerCandidate& candidate, CMatchingOutput& output,
                                                 bool dpvForm, DataFiles::CCityStateDataInterface& cityState) {
  FillDPVAnswer(parser, lastLine, candidate, output, dpvForm, cityState, true);
}

// Starts from a new output, so no clearing is needed. The last line gets its ZIP part without
// names, but cityState is still handed to the street fill.
CMatchingOutput CZip4CandidateMatcher::BuildDPVQueryAnswer(Parsing::CAddressBlockParser& parser,
                                                           const DataFiles::CLastLineInterface& lastLine,
                                                           const CAnswerCandidate& candidate, bool dpvForm,
                                                           DataFiles::CCityStateDataInterface& cityState) {
  CMatchingOutput output;
  FillDPVAnswer(parser, lastLine, candidate, output, dpvForm, cityState, false);
  return output;
}

// Like BuildDPVQueryAnswer, but asks the street fill for the key's components alone and has the
// codes assigned by AssignDPVKeyCodes.
CMatchingOutput CZip4CandidateMatcher::BuildDPVKeyAnswer(Parsing::CAddressBlockParser& parser,
                                                         const DataFiles::CLastLineInterface& lastLine,
                                                         const CAnswerCandidate& candidate, bool dpvForm,
                                                         DataFiles::CCityStateDataInterface& cityState) {
  CMatchingOutput output;
  FillDPVAnswer(parser, lastLine, candidate, output, dpvForm, cityState, false, CStreetFill::DPVKeyComponents);
  return output;
}

// Formats components that are already separated: no stack, parser or search takes part. Fields are
// copied and cased first, then a box or route number is put in its place, and lines and block are
// built from the result.
void CZip4CandidateMatcher::Run(const CMatchingInput& components, std::int32_t resultType,
                                const CMatchingPrefs& prefs, CMatchingOutput& output) {
  ClearOutputKeepSeparator(output);
  output.PrimaryNumber = components.PrimaryNumber;
  output.UnitNumber = components.UnitNumber;
  output.PMBInfo = components.ExtraComponent;
  output.ZipCode = components.ZipCode;
  // These four may hold letters as well as digits but are not words, so they are put in upper case
  // and do not go through the word casing used for the fields below.
  for (std::string* text : {&output.PrimaryNumber, &output.UnitNumber, &output.PMBInfo, &output.ZipCode}) {
    UpperWhenCasing(prefs, *text);
  }
  output.PreDirectional = components.PreDirectional;
  output.Suffix = components.Suffix;
  output.PostDirectional = components.PostDirectional;
  output.UnitDesignator = components.UnitDesignator;
  output.City = components.City;
  for (std::string* text : {&output.PreDirectional, &output.Suffix, &output.PostDirectional, &output.UnitDesignator,
                            &output.City}) {
    ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Plain, *text);
  }
  output.StreetName = components.StreetName;
  ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Street, output.StreetName);
  output.UnitDesignatorCode = SemanticIdOf(components.UnitDesignator);
  output.State = components.State;
  // A two-character state is treated as a code, so ny becomes NY unless casing is off or CASING is
  // 3. A longer one is cased like a word.
  if (output.State.size() == 2) {
    UpperWhenCasing(prefs, output.State);
  } else {
    ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Plain, output.State);
  }
  output.GetFIPSCountyCode();
  const std::int32_t stateId = SemanticIdOf(components.State);
  // There is no last line object to ask here, so the military casing is derived from the state
  // word's semantic id: 166, 167 and 168 count, and an unknown state gives -1 and does not.
  const bool military = stateId >= 166 && stateId <= 168;
  output.MatchType = resultType;
  // For a box or route, a number given as the unit is really the primary number: an empty primary
  // with unit BOX 12 becomes primary 12 without a unit. This has to precede BuildLineParts, which
  // would otherwise work from the old fields.
  if (IsBoxOrRouteResultType(resultType) && output.PrimaryNumber.empty()) {
    output.PrimaryNumber = std::move(output.UnitNumber);
    // A moved-from string has no guaranteed contents, so it is cleared explicitly.
    output.UnitNumber.clear();
    output.UnitDesignator.clear();
    output.UnitDesignatorCode = -1;
  }
  BuildLineParts(prefs, military, output);
  BuildAddressLines(prefs, output);
  output.SecondaryAddressLine = output.SecondaryText;
  // The blank goes in only when both parts are present: APT 4 and PMB 12 give APT 4 PMB 12, while
  // either one alone stands without an extra space.
  if (!output.SecondaryAddressLine.empty() && !output.PMBInfo.empty()) output.SecondaryAddressLine += ' ';
  output.SecondaryAddressLine += output.PMBInfo;
  // The block is written over the output's own (no step above reads it).
  output.AddressBlock.clear();
  output.BlockEntries.clear();
  // The address lines must have been built by now, since this copies them and shifts their element
  // offsets to fit the block.
  AppendLastLineElements(prefs, output, output.AddressBlock, output.BlockEntries);
  FormatElementList(output.BlockEntries, output.AddressBlockElements);
}

}  // namespace AddressMatching::MatchingLogic
