#pragma once
// The finishing of a matched lookup's result record: the checks whose
// answers become flags of the current result, what the end of a pass marks
// for the finishing, and the steps that each turn the engine's buffers into
// a few fields of the result (carrier route, ZIP class, city and
// urbanization keys, county and district, LACS flag, termination code).
// The stage keeps nothing of its own; it is given the buffers and
// workspaces the earlier stages filled.

#include <cstdint>

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class ExtraneousTextStage;
class FormatAnalyzer;
struct LexiconEntryList;
struct LineFormRecord;
struct StreetMatchWorkspace;
namespace vqm {
class LookupData;
}

// The engine's parts the finishing reads and fills.
struct ResultFinishingStageInputs {
  AmsDatabase& database;
  InputWords words;
  const LexiconEntryList& lexicon;
  const FormatAnalyzer& formatAnalyzer;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  StreetMatchWorkspace& streetWorkspace;
  const BinaryMatchWorkspace& binaryWorkspace;
  const LineFormRecord& lineForm;
  const ExtraneousTextStage& extraneousText;
  const LookupContext& lookup;
  // The street name's lowest position (0 none) and the previous lookup's
  // street-name span.
  const std::int32_t& streetNameStart;
  const std::int32_t& previousStreetNameStart;
  const std::int32_t& previousStreetNameLength;
};

class ResultFinishingStage {
 public:
  explicit ResultFinishingStage(const ResultFinishingStageInputs& inputs) : in_(inputs) {}

  // The yes/no checks whose answers become flags of the current result.
  // The AFBUF's matched word (flag set) lies on a known line that is the
  // result's street, PO Box or rural-route line.
  bool IsFirmLineUsed() const;
  // The AFBUF's alternate-state word is set and its alternate state number
  // (not negative) differs from the state of its last-line city.
  bool IsStateChanged() const;
  // City, state and ZIP Code do not hold together: termination code 167
  // without an address line or city confirmation; an unconfirmed ZIP Code
  // (line class below 2) with neither last-line word nor city confirmation
  // and no city; or a military line class whose state is not a military
  // state (above 2) and has no city.
  bool IsCityStateZipInvalid() const;
  // The current street-name candidate of the street-match workspace starts
  // within the previous lookup's street-name span (both ends included).
  bool IsWithinPreviousStreetSpan() const;
  // The street-match workspace's word-group index (-1 after a lookup
  // reset).
  std::int32_t WorkspaceCount() const;
  // The street-match workspace's two search counters back to 0.
  void ResetStreetCounters();

  // The finishing of a matched lookup: each step turns the engine's buffers
  // into a few fields of the current result.
  // What the end of a pass marks for the finishing and for the termination
  // refinement:
  // - the default-route flag (the assigned ZIP Code has no carrier routes,
  //   so every delivery point takes C000) and the ZIP-default flag (a
  //   unique ZIP Code: its add-on is the ZIP Code's own default);
  void MarkZipDefaults();
  // - the alternate ZIP Codes: the other ZIP Codes of the written city,
  //   when a ZIP Code was written;
  void CollectAlternateZips();
  // - the written state as the alternate state, so that a lookup that
  //   settles in another state shows the change;
  void NoteWrittenState();
  // - the class-1 word: the street of a street line was found;
  void NoteClassOneWord();
  // - the ZIP+4 match word: the pass matched a ZIP+4, by a street, a PO
  //   Box or a route line alike (only an answer without a ZIP+4 can be the
  //   unique-ZIP default).
  void NoteZip4Match();
  // The carrier route of a delivery point, or of a non-deliverable address
  // (termination code 53) without one.
  void AssignCarrierRoute();
  // Option kPartialProfileRules: the ZIP-source word into the result; a ZIP Code on file that
  // DPV did not find on file is taken back.
  void ClearZipOnFile();
  // The assigned ZIP+4 differs from the input ZIP Code and is one of the
  // match's alternate ZIP Codes.
  bool CheckAlternateZip();
  // The ZIP class letter of the assigned ZIP Code.
  void AssignZipClass();
  // The city key (decoded) and its flag byte.
  void AssignCityKey();
  // The urbanization key, when the city key is the urbanization's.
  void AssignUrbanizationKey();
  // The line-form flags and texts.
  void CopyLineFormTexts();
  // The city-match flag: the matched city is the decided one.
  void CheckCityMatched();
  // The street-name-found and magnet-street flags.
  void CheckMagnetStreet();
  // The city-resolve-failed mark or the city's flag-0x40 indicator.
  void CheckCityOfZip();
  // The component-change mark of a street answer: the matched street's
  // suffix or a directional was added to the input, dropped from it or
  // differs from the one given; and its directional-mismatch mark: the
  // street matched has directionals other than the ones given.
  void CheckComponentChange();
  // Under option kProfileNineRules: the county code and the congressional district.
  void AssignCountyCode();
  void AssignCongressionalDistrict();
  // The alternate-candidate flag.
  void CheckAlternateCandidate();
  // The unit designator text of the result's designator code.
  void AssignUnitDesignator();
  // The LACS flag of a ZIP+4.
  void AssignLacsIndicator();
  // Under option kProfileNineRules: the unique-ZIP flag.
  void CheckUniqueZipDefault();
  // Under option kProfileNineRules: termination codes 167, 168 and 169.
  void RefineTerminationCode();
  // After the nine-digit path: the second line and the alternate line of
  // the result from the input lines.
  void CopyLinesIntoResult(vqm::LookupData* data);

  // Sets the result's bare-designator flag (it is never cleared here) when
  // its designator is one that stands without a number. Mode false reads
  // the designator of the match (the nine-digit path's text, or the text of
  // the designator code) and asks that the secondary number be absent or
  // the same word and that the street and secondary lines be one; mode true
  // reads the designator a SuiteLink suite gave, or its secondary number
  // when that is all letters.
  void MarkBareDesignator(bool mode);

 private:
  AFBUF& Afbuf() const { return in_.afbuf; }
  BFBUF& Bfbuf() const { return in_.bfbuf; }
  AmsDatabase& Database() const { return in_.database; }
  const InputTextTable& TextTable() const { return in_.words.Table(); }
  StreetMatchWorkspace& StreetWorkspace() const { return in_.streetWorkspace; }
  const BinaryMatchWorkspace& BinaryWorkspace() const { return in_.binaryWorkspace; }
  LookupResult* CurrentResult() const { return in_.lookup.currentResult; }

  ResultFinishingStageInputs in_;
};
