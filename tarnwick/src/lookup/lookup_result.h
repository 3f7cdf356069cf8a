#pragma once
// Everything the engine knows about the outcome of one lookup: termination
// code and record type, the assigned ZIP, add-on and delivery point, the
// standardized address and its parts, the parsed input they are compared
// with, city, state, urbanization, carrier route, the DPV, LACSLink and
// SuiteLink outcomes, footnote flags and the header records of the match.
// Its fields stand in parts (lookup/result_parts/), one for what each stage
// leaves, and in four member groups; copy assignment saves and restores a
// whole result. Every fixed text is written with a bound and keeps its
// terminating zero.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "control/nine_digit_fields.h"
#include "lookup/lookup_pipeline_fields.h"
#include "lookup/lookup_result_inputs.h"
#include "lookup/result_parts/result_candidate_fields.h"
#include "lookup/result_parts/result_choice_flags.h"
#include "lookup/result_parts/result_code_fields.h"
#include "lookup/result_parts/result_control_fields.h"
#include "lookup/result_parts/result_dpv_fields.h"
#include "lookup/result_parts/result_engine_values.h"
#include "lookup/result_parts/result_finishing_fields.h"
#include "lookup/result_parts/result_header_fields.h"
#include "lookup/result_parts/result_input_fields.h"
#include "lookup/result_parts/result_lacs_link_fields.h"
#include "lookup/result_parts/result_last_line_fields.h"
#include "lookup/result_parts/result_line_fields.h"
#include "lookup/result_parts/result_number_fields.h"
#include "lookup/result_parts/result_parsed_output_fields.h"
#include "lookup/result_parts/result_street_fields.h"
#include "lookup/result_parts/result_street_step_fields.h"
#include "lookup/result_parts/result_suite_link_fields.h"
#include "result/record/result_footnote_conditions.h"
#include "result/standardization/standardization_fields.h"
#include "support/fixed_text.h"

class AmsDatabase;
class InputTextTable;
class LookupOptions;

// The delivery point a listed high-rise ZIP+4 on file is given.
inline constexpr std::int32_t kHighriseDeliveryPoint = 99;

class LookupResult : public ResultCandidateFields,
                     public ResultLastLineFields,
                     public ResultEngineValues,
                     public ResultLacsLinkFields,
                     public ResultLineFields,
                     public ResultSuiteLinkFields,
                     public ResultCodeFields,
                     public ResultStreetFields,
                     public ResultNumberFields,
                     public ResultInputFields,
                     public ResultDpvFields,
                     public ResultControlFields,
                     public ResultHeaderFields,
                     public ResultChoiceFlags,
                     public ResultStreetStepFields,
                     public ResultParsedOutputFields,
                     public ResultFinishingFields {
 public:
  // Builds the members, clears the names, resets, and wants names under
  // profiles 3 and 12 of the option set.
  explicit LookupResult(const LookupOptions& options);
  LookupResult();
  LookupResult(const LookupResult& other) = default;
  LookupResult& operator=(const LookupResult& other) = default;
  ~LookupResult() = default;

  // Clearing and state.
  void ClearNames();
  void Reset();
  void ResetForPass(bool keepNames);
  std::uint8_t Restart(const LookupOptions& options);

  // Header records.
  void ClearHeaders();
  void ResetAssignment();
  // Address records built again from the present headers (0, 4, 3, 2, 1)
  // over the assigned ZIP's street data.
  void ReloadHeaderRecords(AmsDatabase& database);
  // Points the header at its record (the street data at the header's
  // signed offset from the ZIP's street-name list), reads its first byte
  // and two low nibbles, and appends its address record over the list. A
  // header whose record does not lie within the list's section is left out.
  void AddHeaderRecord(const std::shared_ptr<vqm::HeaderInfo>& header, std::span<const std::uint8_t> streetData,
                       AmsDatabase& database);

  // DPV footnotes.
  std::string SetDpvFootnoteFlag(std::string_view code);
  std::uint8_t GetDpvFootnoteFlag(std::string_view code) const;
  void ClearDpvFootnoteFlag(std::string_view code);
  void AddDpvFootnote(std::string_view code);
  void ReplaceDpvFootnote(std::string_view oldCode, std::string_view newCode);
  void BuildDpvFootnotes();
  void SetNoDpvFootnotes();

  // Texts and numbers.
  void SetLacsStatus(std::string_view status, std::string detail);
  void SetWorkText(std::string_view text, std::int32_t value);
  void SetDecodedText(const std::uint8_t* coded, int length, std::int32_t value);
  int DecodeCodedText(char* out, const std::uint8_t* in) const;
  void SetPrimaryNumberTexts(const std::uint8_t* text, const std::uint8_t* reading, int length);
  void SetPoBoxMatch(const std::uint8_t* box, const std::uint8_t* low, const std::uint8_t* high, std::int32_t value);
  void SetRouteMatch(int type, int number, const std::uint8_t* box, const std::uint8_t* low, const std::uint8_t* high,
                     std::int32_t routeGroup, std::int32_t value, const vqm::ParseValues& parse,
                     const InputTextTable& table);
  void SetSecondaryRange(const std::uint8_t* low, const std::uint8_t* high, std::uint8_t parity, bool storeParity);
  void SetScf(const vqm::ParseValues& parse);
  void SetGeneralDeliveryName(int kind);
  void FillMissingAddressTexts(std::string_view street, std::string_view primary, std::string_view number,
                               std::string_view designator);
  void AppendDecodedName(bool append, std::span<const std::uint8_t> coded, std::int32_t offset, int length);
  // The plain text of the input positions first to last.
  void SetUrbanizationFromInput(int first, int last, const InputTextTable& table);

  // What the inquiry block reports: the twelve DPV letters (confirmation,
  // CMRA, reserved, vacant, no-stat, PBSA, NSL, DNA, throwback, no-delivery
  // days, confirmation copy, drop) in that order; the SuiteLink indicator
  // and its two-character return code.
  void GetDpvIndicators(std::array<char, 12>& letters) const;
  void GetSuiteLinkCodes(char& indicator, std::array<char, 2>& code) const;
  // Tests of the matched record's kind (the whole record-type word): a
  // highrise or rural record (33, 34, 49, 50) without a matched secondary
  // number, or 20; a record 20, 33 or 34 with one.
  bool SecondaryMissingOnKind() const;
  bool SecondaryMatchedOnKind() const;
  // A parsed component ("#" designator, suffix, directionals, unit)
  // differs from the standard form of the matched one, or the address was
  // marked changed; false for a PO Box or rural-route address.
  bool ComponentsDiffer() const;

  // SuiteLink and record type.
  void SetSuiteLinkCodes();
  void SetSuiteLinkSecondary();
  void SetRecordTypeCode();
  void SetRecordTypeLetter(const LookupOptions& options);

  // Tests of the result.
  bool IsRuralRouteLine() const;
  bool IsPoBoxLine() const;
  bool IsSecondaryGiven() const;
  bool IsSecondaryMissing() const;
  bool IsZipChanged() const;
  bool DiffersByOneBlank() const;
  bool IsAddressChanged() const;
  // A highrise record of the read ZIP whose add-on the directory's highrise
  // list holds (directory formats 3 to 63).
  bool IsHighriseZip4Listed() const;
  // The first spelling of suffixCode; empty for 0 or an unknown code.
  std::string CodeText() const;

  // City names from the directory's city-name blocks.
  void SetCityNames(std::span<const std::uint8_t> list, std::int32_t offset, std::uint8_t value);
  // Decodes the name at the offset of the state's block into out (32 bytes).
  void GetCityName(std::int32_t offset, char* out, std::int32_t state) const;
  // 1 when the names were stored; 0 without a block or index entry, or the
  // negative name offset.
  std::int32_t SetCityFromRecord(std::int32_t city, std::int32_t state, bool copy);
  // The names of the ZIP's city (SetCityFromRecord's answer); "APO" and the
  // directory's answer when the ZIP has no city.
  std::int32_t SetCityFromZip(std::int32_t zip);
  // The city names of name index of a list of length-byte names in out.chr
  // (SetCityNames with the byte); nothing for a list outside out.chr or an
  // index past its end.
  void SetCityFromText(const std::uint8_t* text, std::int32_t index, std::uint8_t nameDiffers);
  // With names wanted, the second form of a state's name into out (32 bytes).
  void DecodeCityNameAlt(std::int32_t nameIndex, std::int32_t state, char* out) const;

  // The state name at the index of a name record (second form with names
  // wanted), cut to its field.
  void SetStateFromRecord(std::span<const std::uint8_t> record, std::int32_t index);
  // The state abbreviation at the index of the directory's list of state
  // codes, cut to its field, and the index with it; nothing for -1 or an
  // index the list lacks.
  void SetNameFromCodeIndex(std::int32_t index);
  // Street names from the street-name list of a ZIP's street data: with
  // names wanted or a LACSLink or SuiteLink answer, name number of the
  // list (its compact form under option kCompactLists) into out (32 bytes);
  // otherwise, or without it, an empty text.
  void GetZipStreetName(std::int32_t number, std::int32_t zip, AmsDatabase& database, char* out) const;
  // With names wanted, the name of firm record n of the current ZIP's street
  // data into streetNameText, cut to the field with its terminator.
  void SetFirmNameText(std::int32_t firm, AmsDatabase& database);
  // The preferred street name of the assigned ZIP by its name number;
  // empty for a negative number.
  void SetPreferredStreetName(std::int32_t code, std::int32_t index, AmsDatabase& database);

  // Ratings and conversions.
  // Fills the result from the chosen street candidate and its match record
  // (null when there is none); value is the candidate's line value and
  // recordIndex the ZIP Code whose street data hold the match. With names
  // wanted, the input's urbanization (parse's position, length and key) is
  // reconciled with the urbanization of the match over the input words.
  void SetFromStreetMatch(const vqm::StreetCandidate& candidate, std::int32_t lineIndex, std::int32_t value,
                          const vqm::StreetMatchRecord* match, std::int32_t recordIndex, vqm::ParseValues& parse,
                          AmsDatabase& database, const vqm::MatchContext& context, vqm::InputWords words = {});
  void RateZipAgainstInput(const vqm::ParseValues& parse, const vqm::EngineValues& engine);
  void ApplyLacsLinkOutput(const lacs::LookupOutput& output);
  // The letter of the override record (10-byte records sorted by ZIP, size
  // in bytes) covering the assigned ZIP and add-on; a blank for none.
  char LookupRecordTypeLetter(const std::uint8_t* table, std::size_t size) const;

  // The assigned codes: the ZIP (a ZIP of 0 also clears the add-on and the
  // delivery point), and a delivery point with its indicator (1 for a value
  // of 0 or more, else 0).
  void SetZip(std::int32_t zip);
  void SetDeliveryPoint(std::int32_t point);
  // At most 16 characters into nineDigit.pmbNumber, the rest zero-filled.
  void SetPmbNumber(std::string_view text);
  // nineDigit.pmbNumber up to its first zero byte or its sixteenth character.
  std::string GetPmbNumber() const;
  // The five ZIP Code characters of the ZIP Code text become the first five
  // of text (blanks past a shorter text).
  void SetZipText(const char* text);
  // The state name decoded from the counted text at index of the area.
  void SetNameFromText(std::span<const std::uint8_t> area, std::int32_t index);
  // A new match's start: add-on 0, no delivery point, record type 0, the
  // DPV letters blank, the status texts cleared, the first list reset.
  void ResetMatchPart();
  // The five shared lists dropped, or their contents reset with the DPV
  // state.
  void ReleaseSharedLists();
  void ResetSharedLists();
  // Decodes the firm name whose length byte lies at offset in the data
  // (the number is the name's number in its group) and copies it to
  // firmWordText (append false) or appends it after a blank. Nothing for an
  // offset outside the data or a name running past it.
  void AppendFirmWordText(bool append, std::span<const std::uint8_t> data, std::int64_t offset, std::int32_t number);
  // The third spelling the suffix table gives for the code (its
  // abbreviation), and the directional table's abbreviation of a
  // directional code (1 to 8); empty for 0 or a code without a row.
  static std::string SuffixTextOfCode(int code);
  static std::string DirectionalTextOfCode(int code);
  // The converted delivery line is a PO Box form (it begins with "PO" and
  // holds "BOX" after its first character), or a rural form (it begins
  // with "HC " or "RR ").
  bool IsPoBoxConversion() const;
  bool IsRuralConversion() const;
  // Stores the 16-bit route code (type in the top four bits, number in
  // the low twelve) and its text: the type letter (B C R P D H G for 1 to
  // 7) and the number with at least three digits, cut to 4 characters; a
  // type without a letter gives four zero bytes.
  void SetCarrierRoute(std::uint16_t code);
  // No ZIP Code: ZIP 0, add-on 0, no delivery point, and every
  // delivery-point indicator and copy cleared.
  void ClearAssignedZip();
  // Takes a record type letter of the directory's record-type table: the
  // letter, and the record type code it stands for (F, G, M, P, R, S; any
  // other letter keeps the code).
  void ApplyRecordTypeLetter(char letter);

  // The groups of fields that stand as members beside the parts: what an
  // answer from the input's nine-digit ZIP Code leaves, the conditions only
  // the inquiry block's footnotes and fields read, the fields of the
  // standardized output (texts, lines, names, codes, line indices and
  // steering bytes), and what the lookup pipeline keeps.
  NineDigitResultFields nineDigit;
  ResultFootnoteConditions footnoteConditions;
  StandardizationFields standardization;
  LookupPipelineFields pipeline;

 private:
  // Whether the candidate's first and last words lie in the matched words.
  struct Coverage {
    bool startInside = false;
    bool endInside = false;
  };
  void ReconcileStreetUrbanization(const vqm::StreetMatchRecord& match, std::int32_t zip, vqm::ParseValues& parse,
                                   vqm::InputWords words);
  void TakeUrbanizationEntry(std::int32_t city, std::int32_t state, vqm::ParseValues& parse);
  void ReconcileInputUrbanization(const vqm::StreetMatchRecord& match, vqm::ParseValues& parse,
                                  const InputTextTable& table, const LexiconEntryList& lexicon);
  void DropUrbanization(vqm::ParseValues& parse);
  Coverage StreetMatchCoverage(const vqm::StreetCandidate& candidate, const vqm::StreetMatchRecord* match,
                               const vqm::ParseValues& parse) const;
  void TakeMatchRecord(const vqm::StreetMatchRecord& match);
  std::int32_t CandidateMatchQuality(const vqm::StreetCandidate& candidate, const vqm::StreetMatchRecord* match,
                                     bool endInside) const;
  void SetPrimaryNumberFromCandidate(const vqm::StreetCandidate& candidate);
  void TakeCandidateValues(const vqm::StreetCandidate& candidate);
  void TakeAlternateZipTexts(const vqm::StreetCandidate& candidate);
  void TakeCandidateNumbers(const vqm::StreetCandidate& candidate, bool startInside);
  void MarkStreetChanges(const vqm::StreetCandidate& candidate, const vqm::StreetMatchRecord& match,
                         const vqm::MatchContext& context);
  // Only the members' own initial values; neither ClearNames nor Reset run.
  struct Unreset {};
  explicit LookupResult(Unreset) {}
  // A result of only the members' own initial values, built when the
  // library loads and never changed: Reset copies it instead of building a
  // fresh result each time. It outlives whatever the close at unload does.
  static const LookupResult initial_;
  // The values Reset gives beyond the members' own initial ones.
  void MarkReset();
  void ApplyLacsLinkCodes(const lacs::LookupOutput& output);
  bool WantsStreetNames() const;
  void StoreCityNames(std::span<const std::uint8_t> list, std::int32_t offset, bool copy);
  std::int32_t Zip4Level(const vqm::ParseValues& parse, const vqm::EngineValues& engine, std::int32_t type) const;
};

// The text of a termination code; "[Undefined Termcode]" for a code
// outside 0 to 255 or one without a text.
const char* TermcodeText(std::int32_t code);
// Fills the process-wide table of termination-code texts; every call writes
// the same texts.
void FillTermcodeTexts();

// The record-type code of a letter with its qualifier (31 or a blank).
std::int32_t RecordTypeCodeOf(std::uint8_t qualifier, char letter);
// 1 for 'P', 4 for 'R', 2 for 'F', 'G', 'H' and 'S'; any other byte itself.
std::int32_t RecordKindOf(std::uint8_t letter);
// The suffix table's abbreviation of a code, and the first spelling of a
// directional code; empty for 0 or a code the table does not know.
std::string SuffixAbbreviation(int code);
std::string DirectionalSpelling(int code);
// Decodes a length-nibble text of 8 bytes into out (11 bytes); answers the
// packed bytes the text takes, 0 for an empty text.
int DecodeLengthNibbleText(const std::uint8_t* packed, char* out);

// The offset of name n in a name list (1 for n 0); -1 when the list does
// not start with a marker or ends, at a marker or at its end, before name n.
std::int32_t GetNameOffset(std::span<const std::uint8_t> list, std::int32_t n);

// Exactly 4, 8, 10, 28 or 50 bytes of a fixed text field, zero bytes kept.
std::string StringFromChars4(const char* field);
std::string StringFromChars8(const char* field);
std::string StringFromChars10(const char* field);
std::string StringFromChars28(const char* field);
std::string StringFromChars50(const char* field);

// The 16-bit code of a carrier-route text: the number after its first
// character, plus 4096 times the type of that letter (B 1, C 2, R 3, P 4,
// D 5, H 6, G 7; any other letter adds nothing).
std::int32_t ParseCarrierRouteText(std::string_view text);
