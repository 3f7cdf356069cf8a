// The match attempts of the matching module: which delivery line is
// searched, with which line preferences and passes, and when the next line
// is tried instead.

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"

namespace AddressMatching::MatchingLogic {

namespace {

// The options of a street search, by number.
namespace SearchOption {
constexpr int FirstPass = 1;
constexpr int SecondPass = 2;
constexpr int Line2Preference = 3;
constexpr int Line1Preference = 4;
constexpr int Fallback = 5;
constexpr int BroadSearch = 6;
constexpr int FirstSubPass = 7;
constexpr int SecondSubPass = 8;
}  // namespace SearchOption

constexpr int kPOBoxRecordType = 3;
constexpr int kFirmRecordType = 0;

// Components the candidate lacks against the input: with swapped
// directionals 1, else each differing directional; plus 1 when the street
// name differs (a grade below 5).
int AttemptMissingCount(const CLocationMatch& match) {
  // An unswapped candidate lacking its predirectional with name grade 3 counts 2, and a swapped
  // one with grade 5 counts 1. The caller asks only whether the count is above 0.
  const int nameDiffers = match.Score.kind < 5 ? 1 : 0;
  if (match.DirectionalsSwapped != 0) return 1 + nameDiffers;
  return (match.PredirMatched == 0 ? 1 : 0) + (match.PostdirMatched == 0 ? 1 : 0) + nameDiffers;
}

// A word of the input was dropped to reach the candidate.
bool AttemptHasDefect(const CLocationMatch& match) { return match.Score.droppedWord != 0; }

// An empty stack that keeps the caller's alias and level settings.
void AttemptResetStack(CCASSAnswerStack& stack) {
  const bool keepAlias = stack.GetKeepAliasAddress();
  const int level = stack.GetSearchMode();
  stack.Clear();
  stack.SetKeepAliasAddress(keepAlias);
  stack.SetSearchMode(level);
}

// Gives a trial stack the caller's alias and level settings, so that a trial run searches under
// the same rules as the real one.
void AttemptCopySettings(const CCASSAnswerStack& from, CCASSAnswerStack& to) {
  to.SetKeepAliasAddress(from.GetKeepAliasAddress());
  to.SetSearchMode(from.GetSearchMode());
}

// A working copy of the parser's last line for one attempt, in an info the
// thread keeps, assigned in place: a copy of the next address reuses the
// storage of the last one's instead of allocating its own.
class CAttemptLastLine {
 public:
  explicit CAttemptLastLine(const DataFiles::CLastLineInfo& from) { kept_.Get() = from; }

  DataFiles::CLastLineInfo& Get() { return kept_.Get(); }

 private:
  DataFiles::CKeptLastLineInfo kept_;
};

bool AttemptHasLinePreference(const CStreetSearchKey& options) {
  return options.Option(SearchOption::Line2Preference) || options.Option(SearchOption::Line1Preference) ||
         options.Option(SearchOption::Fallback);
}

}  // namespace

// Can reduce the stack to one candidate, so callers read Count again afterwards.
void CMatchingModule::SelectAnswer(CCASSAnswerStack& stack, Parsing::CAddressBlockParser& parser) {
  stack.ResolveSeveralAnswers(Parsing::GetSemanticStringTable(), parser.GetLastLineInfo(), parser,
                              dataFiles_.GetCityStateReader(), this);
}

// Not a pure test: several candidates are first resolved, which changes the stack. Without DPV
// data a single candidate is enough, as nothing could confirm it.
bool CMatchingModule::IsSingleConfirmedAnswer(Parsing::CAddressBlockParser& parser, CCASSAnswerStack& stack) {
  if (stack.IsEmpty()) return false;
  if (stack.Count() > 1) SelectAnswer(stack, parser);
  return stack.Count() == 1 && (!IsDPVLoaded() || stack.GetAt(0).DPVConfirmed != 0);
}

// Searches the lines under the input preference, then weighs the result against a run without the
// preference or with the opposite one, and finally against the next delivery line. The stack ends
// up with the candidates of the line that won, and the parser with that line selected.
void CMatchingModule::RunMatchAttempts(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                       Parsing::CAddressBlockParser& parser, CCASSAnswerStack& stack) {
  // Used for the repeat on the chosen line and for the ZIP record checks at the end;
  // AttemptOverLines works on a copy of its own.
  CAttemptLastLine attemptLastLine(parser.GetLastLineInfo());
  DataFiles::CLastLineInfo& lastLine = attemptLastLine.Get();
  CStreetSearchKey options;
  if (prefs.ADDRESS_INPUT_PREFERENCE == 1) options.SetOption(SearchOption::Line1Preference, true);
  if (prefs.ADDRESS_INPUT_PREFERENCE == 2) options.SetOption(SearchOption::Line2Preference, true);
  parser.SetPreferredLine(-1);
  AttemptOverLines(prefs, drill, parser, options, stack);

  if (AttemptHasLinePreference(options)) {
    const int remembered = parser.GetSelectedLine();
    // The preferred search found nothing, so the preference is dropped and the lines are searched
    // again without one. If that run settles on another line, the line selected before it is noted
    // as the preferred one.
    if (stack.IsEmpty()) {
      options.SetOption(SearchOption::Line2Preference, false);
      options.SetOption(SearchOption::Line1Preference, false);
      options.SetOption(SearchOption::Fallback, false);
      AttemptOverLines(prefs, drill, parser, options, stack);
      if (parser.GetSelectedLine() != remembered) parser.SetPreferredLine(remembered);
    } else if (!IsSingleConfirmedAnswer(parser, stack)) {
      // The preferred line gave an answer that is doubtful, being several or unconfirmed. The
      // opposite preference is tried on a local stack and wins only with a single confirmed
      // answer; its options then also apply to the steps that follow.
      CStreetSearchKey opposite;
      opposite.SetOption(
          options.Option(SearchOption::Line1Preference) ? SearchOption::Line2Preference : SearchOption::Line1Preference,
          true);
      CCASSAnswerStack local;
      AttemptCopySettings(stack, local);
      AttemptOverLines(prefs, drill, parser, opposite, local);
      int line = remembered;
      if (IsSingleConfirmedAnswer(parser, local)) {
        parser.SetPreferredLine(remembered);
        options = opposite;
        line = parser.GetSelectedLine();
      }
      // The trial moved the parser and wired the drill-down to the local stack, so the chosen line
      // is searched again into the real one. This brings parser, drill-down and stack back into
      // agreement, whichever line won.
      parser.SelectLine(line);
      AttemptResetStack(stack);
      AttemptOnCurrentLine(prefs, drill, parser, options, lastLine, stack);
    }
  }

  if (stack.IsEmpty()) {
    if (parser.ChooseDeliveryLine()) parser.SelectFirstAlternativeAgain();
  } else if (parser.HasSelectedLine() && parser.FindPrecedingLine(parser.GetSelectedLine()) != -1) {
    if (stack.Count() > 1) SelectAnswer(stack, parser);
    // Settled means one candidate, confirmed where DPV data is loaded, and reached without
    // dropping an input word. If any of these fails the next line gets its chance.
    const bool settled = stack.Count() == 1 && (stack.GetAt(0).DPVConfirmed != 0 || !IsDPVLoaded()) &&
                         !AttemptHasDefect(stack.GetAt(0).LocationMatch);
    if (!settled) TryNextDeliveryLine(prefs, drill, parser, options, stack);
  }

  if (stack.Count() == 1) {
    const int type = stack.GetAt(0).Record.recordType;
    // Type 3 is passed on as not being a street-like kind and type 0 as a firm; with no answer or
    // several the parser is told nothing.
    parser.ApplyAnswerKind(type != kPOBoxRecordType, type == kFirmRecordType, prefs.addressBlock);
  }
  if (lastLine.GetZipRecordFlag() && parser.HasSelectedLine()) parser.SelectFirstAlternativeAgain();
  if (lastLine.IsZipRecordType3() && parser.HasSelectedLine()) {
    parser.SelectFirstAlternativeAgain();
    DataTypes::CAddressNumber primary;
    parser.GetPrimaryNumber(primary);
    variants_.BuildZipPlus4Answer(parser.GetCursor(), primary.GetText(), parser, lastLine, stack,
                                  dataFiles_.GetZipPlus4Reader());
  }
  // The steps above can leave or add several candidates, so the choice is made once more at the
  // end.
  SelectAnswer(stack, parser);
}

// Does nothing if the stack already has candidates. Otherwise it walks the delivery lines and
// stops at the first that yields a candidate, leaving that line selected.
void CMatchingModule::AttemptOverLines(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                       Parsing::CAddressBlockParser& parser, const CStreetSearchKey& options,
                                       CCASSAnswerStack& stack) {
  if (!stack.IsEmpty() || !parser.ChooseDeliveryLine()) return;
  CAttemptLastLine attemptLastLine(parser.GetLastLineInfo());
  DataFiles::CLastLineInfo& lastLine = attemptLastLine.Get();
  bool dualSeen = false;
  do {
    // Sticky: once a line has shown a dual address form, later calls of ChooseNextLine get false,
    // even if the lines after it have no such form.
    dualSeen = parser.HasDualAddressForm() || dualSeen;
    AttemptOnCurrentLine(prefs, drill, parser, options, lastLine, stack);
  } while (stack.IsEmpty() && parser.ChooseNextLine(!dualSeen));
}

// Must run again whenever the stack or last line changes, because the drill-down keeps plain
// pointers to both.
void CMatchingModule::WireDrillDown(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                    Parsing::CAddressBlockParser& parser, DataFiles::CLastLineInterface& lastLine,
                                    CCASSAnswerStack& stack) {
  drill.parsed = &parser;
  drill.answerStack = &stack;
  drill.lastLine = &lastLine;
  drill.stringTable = Parsing::GetSemanticStringTable();
  const bool sparse = !prefs.addressBlock && parser.GetSelectedLine() > 1 &&
                      (parser.IsLineEmpty(4) || parser.IsLineEmpty(2) || parser.IsLineEmpty(3));
  drill.multiLineBlock = sparse ? 1 : 0;
}

// Runs the first and second pass on the selected line and repeats them, by sub-pass or by relaxed
// pass, until the stack has a candidate or no pass is left.
void CMatchingModule::AttemptOnCurrentLine(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                           Parsing::CAddressBlockParser& parser, const CStreetSearchKey& options,
                                           DataFiles::CLastLineInterface& lastLine, CCASSAnswerStack& stack) {
  CStreetSearchKey pass = options;
  bool switchSubPass = false;
  bool relaxing = false;
  if (parser.IsSelectedLineComplete()) {
    if (!pass.Option(SearchOption::Line2Preference) && parser.IsSelectedLineStreetComplete()) {
      pass.SetOption(SearchOption::FirstSubPass, true);
      switchSubPass = true;
    }
    // Tested after the sub-pass option is set, so a line with sub-passes does not get the relaxed
    // passes as well.
    if (!pass.AnyOption()) {
      pass.ResetForRelaxedPasses();
      relaxing = true;
    }
  }
  WireDrillDown(prefs, drill, parser, lastLine, stack);

  for (;;) {
    pass.SetOption(SearchOption::FirstPass, true);
    pass.SetOption(SearchOption::SecondPass, false);
    AttemptStreetPass(parser, drill, pass, lastLine, stack);
    // The second pass normally runs only if the first had no result. For last lines in the 1313
    // state a lone high-rise default is not enough, and the second pass may add to it.
    if (!stack.HasResult() || (lastLine.IsState1313() && stack.IsSingleHighRiseDefault())) {
      pass.SetOption(SearchOption::FirstPass, false);
      pass.SetOption(SearchOption::SecondPass, true);
      AttemptStreetPass(parser, drill, pass, lastLine, stack);
    }
    if (!stack.IsEmpty()) return;
    if (switchSubPass) {
      pass.SetOption(SearchOption::FirstSubPass, false);
      pass.SetOption(SearchOption::SecondSubPass, true);
      switchSubPass = false;
    } else if (!relaxing || !pass.NextPass()) {
      return;
    }
  }
}

// Widens the search step by step: street alternatives, finance areas, name variants, and last a
// broad search. The best candidate so far decides whether the next step is needed.
void CMatchingModule::AttemptStreetPass(Parsing::CAddressBlockParser& parser, CDrillDownLogic& drill,
                                        const CStreetSearchKey& options, DataFiles::CLastLineInterface& lastLine,
                                        CCASSAnswerStack& stack) {
  drill.SearchByAlternatives(options);
  CLocationMatch top = stack.GetTopLocationMatch();
  // The street-stack walk passes over the streets named exactly as the
  // input; when the others gave no good answer, they are looked up by their
  // words ("MAGNOLIA FARM" beside the near "MAGNOLIA PARK").
  if (!top.HasGoodGrade()) {
    drill.SearchByFinanceAreas(options);
    top = stack.GetTopLocationMatch();
  }
  // Even a well-graded candidate leads to the variants if a directional or part of the name is
  // missing, since a variant may fit completely.
  if ((!top.HasGoodGrade() || AttemptMissingCount(top) > 0) && !lastLine.IsZipRecordType3()) {
    // The variants keep the call's drill-down, parser and stack while they
    // run: each call works on a copy of its own, so that records matched on
    // other threads at the same time do not share them.
    CStreetVariants variants = variants_;
    variants.TryStreetVariants(drill, parser, &options, lastLine, stack);
  }
  if (!stack.IsTopStreetMatchClean()) variants_.CheckEWSStreet(parser, lastLine, stack, dataFiles_.GetEWSReader());
  if (stack.HasLocationOnlyResult()) return;

  top = stack.GetTopLocationMatch();
  if (!options.Option(SearchOption::Line2Preference) &&
      (options.Option(SearchOption::Line1Preference) || options.Option(SearchOption::Fallback))) {
    return;
  }
  // When the ZIP Code already agrees, or the last line is ZIP record type 3, the broad search is
  // worth its cost only for several candidates with a name grade below 5 and an input that has
  // street words.
  const bool sameZip = (!lastLine.HasUnsetZipKey() || top.ZipInInputCity != 0) && top.ZipMatchesInput != 0;
  if (sameZip || lastLine.IsZipRecordType3()) {
    const bool nameMatched = top.Score.kind >= 5;
    if (stack.Count() <= 1 || nameMatched || parser.GetStreetWordCount() == 0) return;
  }
  CStreetSearchKey broad = options;
  broad.SetOption(SearchOption::Line1Preference, false);
  broad.SetOption(SearchOption::Line2Preference, true);
  broad.SetOption(SearchOption::BroadSearch, true);
  drill.SearchByAlternatives(broad);
  // The finance areas are searched only if the broad alternatives left the stack empty.
  if (stack.IsEmpty()) drill.SearchByFinanceAreas(broad);
}

// Searches the next line on a local stack and decides which of the two lines to keep. Without a
// next line the caller's stack stays as it is.
void CMatchingModule::TryNextDeliveryLine(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                          Parsing::CAddressBlockParser& parser, const CStreetSearchKey& options,
                                          CCASSAnswerStack& stack) {
  CCASSAnswerStack local;
  AttemptCopySettings(stack, local);
  const int remembered = parser.GetSelectedLine();
  if (!parser.ChooseNextLine(true)) return;
  CAttemptLastLine attemptLastLine(parser.GetLastLineInfo());
  DataFiles::CLastLineInfo& lastLine = attemptLastLine.Get();
  AttemptOnCurrentLine(prefs, drill, parser, options, lastLine, local);
  if (local.Count() > 1) SelectAnswer(local, parser);

  // One candidate here against none or several there keeps the old line. If both have one, DPV
  // decides on the new candidate: unconfirmed, the old line stays. In the remaining cases,
  // including two single answers without DPV data, the new line is taken.
  bool keepRemembered = local.Count() != 1 && stack.Count() == 1;
  if (local.Count() == 1 && stack.Count() == 1 && IsDPVLoaded()) {
    keepRemembered = LookupDPV(drill.input, parser, local.GetAt(0), true).confirmed == 0;
  }
  parser.SelectLine(keepRemembered ? remembered : parser.GetSelectedLine());
  // The drill-down still points to the local stack, so the chosen line is searched again into the
  // caller's stack, even when it is the old line.
  AttemptResetStack(stack);
  AttemptOnCurrentLine(prefs, drill, parser, options, lastLine, stack);
}

}  // namespace AddressMatching::MatchingLogic
