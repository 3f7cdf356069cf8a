#pragma once
// The second control step: the line formats of the delivery lines tried
// kind by kind (street, PO Box, rural route, military, general delivery)
// until one matches, the searches each kind hands its line to, and the
// finishing of the kind (the doubtful last line, the ZIP moves, the city of
// the result, a ZIP-only answer). The step keeps the kind searches; the
// engine's parts it works on are handed to it, and the engine serves the
// street step it runs; the result setters after that step are its own.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "control/line_kind/military_line_search.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_context.h"

class AddressComponentBuilder;
class AFBUF;
class AmsDatabase;
class BinaryMatchWorkspace;
class InputTextTable;
class LastLineStage;
class LineDesignatorAnalyzer;
class LineKindStage;
class LookupResult;
class StreetCandidateMatcher;
class WordSpanMatchTable;
class ZIP5;
class ZipIndexList;
struct LexiconEntryList;
struct StreetMatchWorkspace;
struct ControlWalk;
struct WordAlternative;

// The engine's parts the second control step reads and fills, and the
// per-lookup values it decides: the secondary-number mark of the street
// line, the address kind the LACSLink step converts, the nine-digit path's
// mark (with the path's completion of a ZIP+4, which the engine runs).
struct SecondControlStepInputs {
  AmsDatabase& database;
  InputTextTable& textTable;
  LexiconEntryList& lexicon;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetMatchWorkspace& streetWorkspace;
  StreetCandidateMatcher& candidateMatcher;
  LineDesignatorAnalyzer& lineDesignators;
  WordSpanMatchTable& wordSpanTable;
  AddressComponentBuilder& componentBuilder;
  LookupContext& lookup;
  LastLineStage& lastLine;
  LineKindStage& lineKind;
  std::uint8_t& secondarySeen;
  std::function<bool(vqm::LookupData* data)> completeNineDigitZip;
  // The street step (street_analysis and its ZIP list).
  ZIP5& engine;
};

class SecondControlStep {
 public:
  // The step owns the military line's search, made from its own inputs.
  SecondControlStep(SecondControlStepInputs inputs, const MilitaryLineSearchInputs& militaryLine)
      : in_(std::move(inputs)), militaryLine_(militaryLine) {}

  // The military line's search of the military kind.
  MilitaryLineSearch& MilitaryLine() { return militaryLine_; }

  // The checks of the decided last line and the street line, and the ZIP
  // moves. The word lies inside a pair of the open and close characters (the same
  // character for quotes) on its line.
  bool IsInsideBrackets(const WordAlternative& word, char open, char close) const;
  // Words are printed before the city on its line.
  bool WordsBeforeCity();
  // The last line is doubtful enough to count as unconfirmed; a ZIP Code
  // decided alone that begins a later line is dropped (zip_present 0).
  bool LastLineIsDoubtful();
  // The state word is the ZIP Code's own word.
  bool StateWordIsZipWord();
  // The ZIP move of the directory's move index that holds the ZIP Code and
  // add-on, applied to the current result.
  void ApplyZipMove(std::int32_t zip, std::uint16_t addOn);

  // The second control step: the line formats of the delivery lines tried
  // kind by kind until one matches, then the finishing of the kind.
  void b_control_processor(vqm::LookupData* data);
  int CollectFormatCandidates(IntQuad* candidates, int skip);
  void OrderFormatCandidates(IntQuad* candidates, int* order, int count);
  // 0 finished, 1 skip the candidate, 2 stop the walk, 3 try kind.
  int FormatToControlKind(int format, int& kind, int& history, int line, int position);
  int LineHasClass4Word(int line);
  // A general-delivery (9999) or postmaster (9998) line: 0 matched, 1 not.
  int ProcessGeneralDelivery(int line);

  // The ZIP Code a general-delivery line of the last line's city goes to:
  // its general-delivery ZIP Code (the lower of two), or the one of the
  // city's ZIP Codes; 0 when none or several.
  std::int32_t ChooseGeneralDeliveryZip();
  // The work text of a format-15 line (the word after a class-19 word)
  // into the result, with that word's first position, length and index.
  void TakeWorkTextOfLine(int line);
  // Whether a street candidate's line above the first may be tried: 1
  // usable, 2 rejected, by the shape of its first word.
  int DecideLineMemo(int line);
  // The steps of the second control step; walk positions are indexes of
  // the walk order, kWalkFinished when a line finished the step.
  static constexpr int kWalkFinished = -2;
  void NoteSecondaryDesignators(int line);
  int WalkFormatCandidates(ControlWalk& walk);
  void FinishGeneralDeliveryLine(int format, int kind);
  int RetryWithInputTextZip(int kind, int line, int position, int& streetLine, int r);
  void FinishAfterWalk(ControlWalk& walk);
  void DecideAfterLeavingWalk(ControlWalk& walk, int i);
  bool LineHasRouteNumberWord(int line);

  // The control kinds, their searches and finishing.
  // The add-on and delivery point a match gives the result (options kInputAddOnRules
  // and kCycleNRules take an add-on printed on the input, option kKeepInputAddOn keeps a listed
  // one); line and kind go to DeliveryPointFromLine.
  void DecideAddonAndDeliveryPoint(int line, int kind);
  void DecideAddonWithoutInputOptions(int line, int kind);
  // The result's record type letter from the kind of the best format.
  void SetResultRecordTypeFromKind();
  // The delivery point (0-99) the last two digits of a number on the line
  // give, the units digit being the word's first position; 99 without
  // one. Kinds 1 and 4 read the line's last word, others its first.
  int DeliveryPointFromLine(int line, int kind);
  // The word DeliveryPointFromLine reads; null for a line not in use.
  const WordAlternative* DeliveryPointWord(int line, int kind);

  // The searches kindSearches is filled with when the engine is made
  // (WireKindSearches): the street step, the PO Box step and the
  // rural-route line step with their outcome copied into the BFBUF's
  // match, the military line step, and the route walk of one ZIP Code for
  // a moved route.
  void WireKindSearches();
  int PoBoxSearch(int position);
  // The matched PO Box line and its box-number word, for the extraneous
  // text of the line.
  void RecordBoxNumberAnchors();
  int RuralRouteSearch(int position);
  int MilitarySearch(int position);
  std::int32_t RuralRouteRematch(std::int32_t zip);

  // One control kind's try on the line from position: 0 matched, 1 and 3
  // not matched (3: no candidate ZIP Code), 2 stop, -2 refused.
  int ProcessControlKind(int kind, int line, int position, int& streetLine);
  int PrepareKindZips(int kind);
  int ZipHasKindData(int kind, int zip);
  int AnalyzeStreetLine(int kind, int line, int position, int& streetLine);
  // Appends every ZIP Code whose bit (0-99) is set in the prefixes'
  // 13-byte bitmaps; the number appended.
  static int AppendZipsFromBitmaps(ZipIndexList& list, const std::int32_t* prefixes,
                                   const std::array<std::uint8_t, 13>* bitmaps, int count);
  // Closes the control step: a doubtful last line, the ZIP-move retries,
  // the city of the result, the default ZIP+4 of a ZIP-only answer and the
  // termination code.
  void FinishControlKind(int kind);
  // The street retry in a moved ZIP Code: prepared (its start position
  // answered), or given up with the saved ZIP Code put back; its match is
  // kept by RestoreResultWithCandidate.
  std::int32_t PrepareMovedZipRetry();
  void RestoreMovedZip(std::int32_t zip);
  // The result setters after the street step: a result of the ZIP Code
  // alone (result code 50, no record type, no add-on or delivery point); the
  // saved result restored around the chosen candidate (the BFBUF's match).
  // The answer's city is chosen once, by ChooseResultCity.
  void SetZipOnlyResult(std::int32_t zip);
  void RestoreResultWithCandidate(const LookupResult& saved);

  // The steps of FinishControlKind.
  struct CityKeyChoice {
    std::int32_t city = -1;
    std::int32_t state = -1;
  };
  void RetryInMovedZip(int kind);
  // The street retry after a move: a match in keptZip becomes the result
  // (saved with it); otherwise the result answers restoredZip alone.
  bool RunMovedStreetRetry(std::int32_t keptZip, LookupResult& saved, std::int32_t restoredZip);
  void ChooseResultCity();
  void StoreDefaultCity(std::int32_t zip, std::int32_t state);
  void ChooseCityOfZipKindOne(std::int32_t zip);
  void ChooseCityOfOtherZipKind(std::int32_t zip);
  void LookForCityInOtherStates(std::int32_t zip, CityKeyChoice& key);
  void NoteCityTakenFromZip(std::int32_t zip);
  void FinishWithoutDeliveryMatch(int kind);
  void FinishZipOnlyAnswer(int kind);
  void RetryMovedAddons();
  void FinishUnusableLastLine();
  // The steps of the control kind processing.
  int PrepareStreetZips();
  // The position of the box number after the line's PO Box word; 0 none.
  int PoBoxPositionOnLine(int line);
  // The early-warning check of a street match on the line: true when the
  // match was dropped (termination code 128).
  bool RunEwsCheck(int line);

  // The searches the control kinds hand their line to: the street
  // analysis, the PO Box, rural-route and military searches (position in,
  // 0 matched, 1 not, 2 stop; the match in the BFBUF), and the rural-route
  // match in a moved ZIP Code (-1 none, else the record type code). A
  // search not set answers 1 (-1 for the rematch).
  struct KindSearches {
    std::function<int(int position)> street;
    std::function<int(int position)> poBox;
    std::function<int(int position)> route;
    std::function<int(int position)> military;
    std::function<int(std::int32_t zip)> routeRematch;
  };
  KindSearches kindSearches;

 private:
  AmsDatabase& Database() const { return in_.database; }
  InputTextTable& TextTable() const { return in_.textTable; }
  LexiconEntryList& Lexicon() const { return in_.lexicon; }
  AFBUF& Afbuf() const { return in_.afbuf; }
  BFBUF& Bfbuf() const { return in_.bfbuf; }
  BinaryMatchWorkspace& BinaryWorkspace() const { return in_.binaryWorkspace; }
  StreetMatchWorkspace& StreetWorkspace() const { return in_.streetWorkspace; }
  StreetCandidateMatcher& CandidateMatcher() const { return in_.candidateMatcher; }
  LineDesignatorAnalyzer& LineDesignators() const { return in_.lineDesignators; }
  WordSpanMatchTable& WordSpanTable() const { return in_.wordSpanTable; }
  AddressComponentBuilder& ComponentBuilder() const { return in_.componentBuilder; }

  SecondControlStepInputs in_;
  MilitaryLineSearch militaryLine_;
};
