#pragma once
// The add-on steps after the match: SuiteLink (a high-rise or street
// default gets a firm's suite), LACSLink (an address converted to its new
// form) and DPV (the delivery point confirmed, with the record type letter
// and the residential indicator). The stage keeps nothing of its own; it
// is given the buffers and workspaces the earlier stages filled; the
// lookup context holds the call's switches.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class CandidateList;
class FormatAnalyzer;
class ResultFinishingStage;
class SecondaryStage;
struct LexiconEntryList;
struct StreetMatchWorkspace;
struct WordAlternative;
namespace dpv {
class Acquisition;
}
namespace lacs {
class Lookup;
}
namespace vqm {
class LookupData;
}

// The engine's parts the add-on steps read and fill.
struct ResultAddonsStageInputs {
  AmsDatabase& database;
  InputWords words;
  const LexiconEntryList& lexicon;
  const FormatAnalyzer& formatAnalyzer;
  const AFBUF& afbuf;
  const BFBUF& bfbuf;
  const StreetMatchWorkspace& streetWorkspace;
  const BinaryMatchWorkspace& binaryWorkspace;
  const CandidateList& candidates;
  SecondaryStage& secondary;
  ResultFinishingStage& finishing;
  // The lookup context: also the address kind the steps read and the
  // LACSLink step sets for a converted address, and whether the nine-digit
  // path answered.
  LookupContext& lookup;
  // The LACSLink query line the standardization builds of the lookup's
  // match (a PO Box whose box flag is set may lose its box prefix).
  std::function<std::string(vqm::LookupData& data, bool poBoxFlag)> lacsQueryLine;
  // The DPV tables the directory opened for the engine, null for a share
  // of the tables opened for the step.
  std::function<dpv::Acquisition*()> dpvTables;
  // A word that is a directional spelled out (its dictionary entry is a
  // directional's).
  std::function<bool(const WordAlternative& w)> isSpelledDirectional;
};

class ResultAddonsStage {
 public:
  explicit ResultAddonsStage(const ResultAddonsStageInputs& inputs) : in_(inputs) {}

  // The LACSLink step of one lookup (timed "LacsProcessing" by its
  // caller): with option kLacsLinkInMemory or kLacsLinkFromDisk and the call's LACSLink switch on, an
  // eligible or listed result is sent to the LACSLink tables; a converted
  // address replaces the match and sets record type, address type and
  // lacsConversionKind, an address not converted gets the return code
  // (unless its PO Box ZIP Code differs from the input's).
  void LacsProcessing(vqm::LookupData* data);
  // The query texts from the current result: the standardized line (else
  // the matched input line), street, primary and secondary number, unit
  // designator, and the ZIP Code ("%05ld"; the input's with
  // poBoxZipDifference). Answers 1.
  int BuildLacsQueryFromResult(vqm::LookupData& data, std::string& line, std::string& street, std::string& primary,
                               std::string& secondary, std::string& unit, std::string& zip, bool poBoxZipDifference);
  // Whether the LACSLink street table holds the query's street; an empty
  // street is taken from the line by its class, or rebuilt from the words
  // of the street line (which may fill primary, secondary and unit).
  bool LacsStreetPrecheck(std::string& street, const std::string& line, const std::string& zip, std::string& primary,
                          std::string& secondary, std::string& unit, const std::shared_ptr<lacs::Lookup>& lookup);
  // The street text from the words of the street line, walked leftwards
  // from the unit designator, the level designator or the match start;
  // empty primary, secondary and unit texts are filled on the way.
  void RebuildLacsStreetName(std::string& street, std::string& primary, std::string& secondary, std::string& unit,
                             bool streetCheck);
  // An empty text becomes the text of a word that covers a position.
  void FillFromWordIfEmpty(const WordAlternative& w, std::string& text) const;
  // The current result's address type after the LACSLink step from the
  // conversion kind (1 PO Box, 2 street, 4 rural route, 0 none).
  void SetAddressTypeAfterLacs(std::int32_t kind);
  // A query without a primary number whose line begins with "RR ", "HC "
  // or "PO " takes what follows "BOX " as its primary number and drops its
  // secondary number.
  static void TakeLacsBoxNumber(const std::string& line, std::string& primary, std::string& secondary);

  // The DPV step of the finishing: the result's DPV ZIP-on-file indicator
  // and ZIP-source word, the DPV lookup of the result, under option kProfileNineRules the
  // record type letter of the directory's record-type table (for a ZIP Code
  // on file that DPV did not deny), and under option kRdi the residential
  // delivery indicator of a result with a delivery point (a blank when
  // footnote R7 was recorded).
  void DpvProcessing();
  // The SuiteLink step of the finishing, timed "SuiteLinkProcessing": with
  // option kSuiteLink or kSuiteLinkFromDisk and the per-call switch on, a high-rise default (record
  // type 33 or 34, delivery point 99, no bare designator) or a street
  // default (record type 17) is looked up in SuiteLink; a suite found
  // becomes the result's secondary with the add-on of its record, and the
  // return code tells the outcome. It always leaves a blank record type
  // letter for the finishing to set again.
  void SuiteLinkProcessing(vqm::LookupData* data);

 private:
  const InputTextTable& TextTable() const { return in_.words.Table(); }
  LookupResult*& CurrentResult() const { return in_.lookup.currentResult; }

  ResultAddonsStageInputs in_;
};
