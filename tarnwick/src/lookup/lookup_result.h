#pragma once
// Everything the engine knows about the outcome of one lookup: termination
// code and record type, the assigned ZIP, add-on and delivery point, the
// standardized address and its parts, the parsed input they are compared
// with, city, state, urbanization, carrier route, the DPV, LACSLink and
// SuiteLink outcomes, footnote flags and the header records of the match.
// Members stand in their fixed order; copy assignment saves and restores a
// whole result. Every fixed text is written with a bound and keeps its
// terminating zero.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/nine_digit_fields.h"
#include "database/access/packed_code.h"
#include "lookup/lookup_pipeline_fields.h"
#include "lookup/lookup_result_inputs.h"
#include "lookup/pre_parsed_components.h"
#include "lookup/zip_code_triple.h"
#include "result/addons/dpv_detail_record.h"
#include "result/addons/dpv_footnotes.h"
#include "result/addons/lacs_lookup_output.h"
#include "result/addons/suitelink_detail.h"
#include "result/inquiry/address_record.h"
#include "result/record/result_footnote_conditions.h"
#include "result/record/result_texts.h"
#include "result/standardization/standardization_fields.h"
#include "street/binary/header_info.h"
#include "support/fixed_text.h"

class AmsDatabase;
class InputTextTable;
class LookupOptions;

// The delivery point a listed high-rise ZIP+4 on file is given.
inline constexpr std::int32_t kHighriseDeliveryPoint = 99;

class LookupResult {
 public:
  // Bytes of statusBytes, counted from 0.
  static constexpr std::size_t kHighriseLetterFlag = 17;
  static constexpr std::size_t kAltCarrierRouteFlag = 18;
  static constexpr std::size_t kZip4MatchFlag = 25;
  static constexpr std::size_t kCandidateStatusByte = 27;
  static constexpr std::size_t kBaseAlternateFlag = 28;
  static constexpr std::size_t kStreetNameChanged = 29;
  static constexpr std::size_t kResetMarkByte = 31;
  // Bytes of cityFlags.
  static constexpr std::size_t kNoZipCorrectedFootnote = 0;
  static constexpr std::size_t kCityNameValue = 2;
  static constexpr std::size_t kCityNameAltChanged = 3;
  static constexpr std::size_t kHighriseTypeLetter = 4;
  // Bytes of unitDesignatorText.
  static constexpr std::size_t kBoxLineFlag = 6;
  static constexpr std::size_t kUnitFlagByte = 7;
  // Bytes of suiteLinkCodes.
  static constexpr std::size_t kSuiteLinkReturnCode = 4;
  static constexpr std::size_t kSuiteLinkIndicator = 6;
  // Bytes of choiceFlags.
  static constexpr std::size_t kReportedChoice = 1;
  static constexpr std::size_t kStreetChoiceFlag = 2;
  static constexpr std::size_t kCandidateChoiceFlag = 3;
  static constexpr std::size_t kZipChangedFlag = 4;
  static constexpr std::size_t kNumberAsDesignatorFlag = 5;
  static constexpr std::size_t kSuiteLinkFlag = 7;
  // Bytes of zipRestoreBytes.
  static constexpr std::size_t kZipRestoreFlag1 = 1;
  static constexpr std::size_t kNineDigitZipMatch = 2;
  static constexpr std::size_t kZipRestoreEngineFlag = 4;
  // Byte of kindFlags and of parsedFlags.
  static constexpr std::size_t kSecondaryFromTextFlag = 2;
  static constexpr std::size_t kSecondaryTextFlag = 0;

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
  void SaveCityNameFlags();
  void RestoreCityNameFlags();
  void ReverseWorkText();

  // Header records.
  void ClearHeaders();
  void ReleaseHeaders();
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
  std::shared_ptr<vqm::HeaderInfo> GetSharedList() const { return headers[0]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader1() const { return headers[1]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader2() const { return headers[2]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader3() const { return headers[3]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader4() const { return headers[4]; }
  void SetHeader0(std::shared_ptr<vqm::HeaderInfo> header) { headers[0] = std::move(header); }
  void SetHeader1(std::shared_ptr<vqm::HeaderInfo> header) { headers[1] = std::move(header); }
  void SetHeader2(std::shared_ptr<vqm::HeaderInfo> header) { headers[2] = std::move(header); }
  void SetHeader3(std::shared_ptr<vqm::HeaderInfo> header) { headers[3] = std::move(header); }
  void SetHeader4(std::shared_ptr<vqm::HeaderInfo> header) { headers[4] = std::move(header); }

  // DPV footnotes.
  std::string SetDpvFootnoteFlag(std::string_view code);
  std::uint8_t GetDpvFootnoteFlag(std::string_view code) const;
  void ClearDpvFootnoteFlag(std::string_view code);
  void AddDpvFootnote(std::string_view code);
  void ReplaceDpvFootnote(std::string_view oldCode, std::string_view newCode);
  void BuildDpvFootnotes();
  void SetNoDpvFootnotes();
  std::string_view LastDpvFootnoteCode() const { return FixedText(lastDpvFootnoteCode); }

  // Texts and numbers.
  void SetLacsStatus(std::string_view status, std::string detail);
  void SetUnitDesignator(std::string_view text);
  void GetUnitDesignator(char* out) const;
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
  std::string_view SuiteLinkReturnCode() const { return FixedText(&suiteLinkCodes[kSuiteLinkReturnCode], 2); }
  std::string_view SuiteLinkSecondaryDesignator() const { return FixedText(suiteLinkSecondary.data(), 5); }
  std::string_view SuiteLinkSecondaryNumber() const { return FixedText(suiteLinkSecondary.data() + 5, 9); }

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

  // Flags kept inside blocks.
  std::uint8_t GetStreetChoiceFlag() const { return choiceFlags[kStreetChoiceFlag]; }
  void SetStreetChoiceFlag() { choiceFlags[kStreetChoiceFlag] = 1; }
  std::uint8_t GetCandidateChoiceFlag() const { return choiceFlags[kCandidateChoiceFlag]; }
  void SetCandidateChoiceFlag(std::uint8_t flag) { choiceFlags[kCandidateChoiceFlag] = flag; }
  std::uint8_t GetZipChangedFlag() const { return choiceFlags[kZipChangedFlag]; }
  void SetZipChangedFlag(std::uint8_t flag) { choiceFlags[kZipChangedFlag] = flag; }
  std::uint8_t GetNumberAsDesignatorFlag() const { return choiceFlags[kNumberAsDesignatorFlag]; }
  std::uint8_t GetSuiteLinkCandidateFlag() const { return choiceFlags[kSuiteLinkFlag]; }
  void SetSuiteLinkCandidateFlag(std::uint8_t flag) { choiceFlags[kSuiteLinkFlag] = flag; }
  std::uint8_t GetZipRestoreFlag1() const { return zipRestoreBytes[kZipRestoreFlag1]; }
  std::uint8_t GetZipRestoreFlag2() const { return zipRestoreFlag2; }
  std::uint8_t GetZipRestoreFlag3() const { return zipRestoreFlag3; }
  void SetZipRestoreFlag3(std::uint8_t flag) { zipRestoreFlag3 = flag; }
  std::int32_t GetZipRestoreCount() const { return zipRestoreCount; }
  std::uint8_t GetZipRestoreBlockFlag() const { return zipRestoreBlockFlag; }
  std::uint8_t GetSuppressFootnoteL() const { return suppressFootnoteL; }
  void SetSuppressFootnoteL(std::uint8_t flag) { suppressFootnoteL = flag; }
  std::uint8_t GetCheckNumberInLineFlag() const { return checkNumberInLineFlag; }
  void SetCheckNumberInLineFlag(std::uint8_t flag) { checkNumberInLineFlag = flag; }
  std::int32_t GetBlankPosition1() const { return blankPosition1; }
  void SetBlankPosition1(std::int32_t position) { blankPosition1 = position; }
  std::int32_t GetBlankPosition2() const { return blankPosition2; }
  void SetBlankPosition2(std::int32_t position) { blankPosition2 = position; }
  std::uint8_t GetTextOverrideFlag() const { return textOverrideFlag; }
  std::int32_t GetCandidateKind() const { return candidateKind; }
  std::uint8_t GetSecondaryFromTextFlag() const { return kindFlags[kSecondaryFromTextFlag]; }
  std::uint8_t GetSecondaryTextFlag() const { return parsedFlags[kSecondaryTextFlag]; }
  std::uint8_t GetDpvStepFlag() const { return dpvStepFlag; }
  void SetDpvStepFlag(int flag) { dpvStepFlag = flag != 0 ? 1 : 0; }
  void SetRdiIndicator(std::uint8_t indicator) { rdiIndicator = static_cast<char>(indicator); }
  std::int32_t ForeignDestination() const { return sortFlags[5]; }
  void SetForeignDestination(std::int32_t flag) { sortFlags[5] = flag; }

  // The members, in order.
  std::int32_t candidateTag = 0;
  // The line-match flag: the BFBUF's line flag after the pass (the city
  // came from another state of the SCF); a result with it set keeps its
  // last line from the next inquiry.
  std::uint8_t matchFlag = 0;
  std::uint8_t auxFlag = 0;
  lacs::LookupOutput lacsOutput;
  StreetPartsRecord streetParts;
  std::vector<std::array<char, 11>> alternateZipTexts;
  SuiteLinkDetail suiteLinkDetail;
  std::int32_t engineValue1 = 0;
  std::int32_t terminationCode = 0;
  std::int32_t recordTypeCode = 0;
  std::int32_t engineValue2 = 0;
  std::int32_t carrierRouteCode = 0;
  std::array<char, 5> carrierRoute{};
  std::array<std::int32_t, 13> workValues{};
  std::array<char, 12> engineText1{};
  std::array<char, 12> engineText2{};
  std::array<char, 16> lacsStatusText{};
  std::array<std::int32_t, 6> sortFlags{};
  std::array<char, 32> cityName{};
  std::array<char, 32> cityNameAlt{};
  std::array<char, 32> cityNameCopy{};
  std::array<char, 32> cityNameAltCopy{};
  std::array<char, 32> stateName{};
  std::array<char, 32> urbanization{};
  std::array<char, 32> streetName{};
  std::array<char, 32> joinedNames{};
  std::array<char, 32> preferredStreetName{};
  std::int32_t stateIndex = -1;
  std::int32_t nameIndex = -1;
  std::int32_t matchQuality = 0;
  std::int32_t preDirectionalCode = 0;
  std::int32_t postDirectionalCode = 0;
  std::int32_t suffixCode = 0;
  std::int32_t deliveryPointCheck = 0;
  NameCodeRecord matchedStreet;
  NameCodeRecord preferredStreet;
  std::uint8_t engineFlag1 = 0;
  std::uint8_t primaryParityCode = 0;
  std::array<char, 11> primaryLow{};
  std::array<char, 11> primaryHigh{};
  std::uint8_t secondaryParityCode = 0;
  std::array<char, 11> secondaryLow{};
  std::array<char, 11> secondaryHigh{};
  std::int32_t engineValue3 = 0;
  std::array<char, 11> primaryNumber{};
  std::array<char, 11> numberText{};
  std::array<char, 11> pmbNumber{};
  std::array<char, 11> numberAsRead{};
  std::int32_t candidateValueA = 0;
  std::int32_t hasDeliveryPoint = 0;
  std::array<char, 12> inputZip{};
  std::int32_t engineValue4 = 0;
  std::int32_t uniqueZip = 0;
  std::int32_t engineValue5 = 0;
  std::int32_t engineValue6 = 0;
  std::int32_t poBoxValue = 0;
  std::int32_t routeValue = 0;
  std::int32_t chosenLineIndex = 0;
  std::int32_t engineValue7 = 0;
  std::int32_t engineValue8 = 0;
  std::int32_t rangeValue = 0;
  std::int32_t engineValue9 = 0;
  std::array<std::uint8_t, 33> statusBytes{};
  std::int32_t engineValue10 = 0;
  std::array<std::uint8_t, 5> cityFlags{};
  std::int32_t streetMatchKind = 0;
  std::uint8_t hasPunctuation = 0;
  std::uint8_t hasDoubleBlank = 0;
  std::uint8_t hasTwoPoundSigns = 0;
  std::uint8_t addressChangedFlag = 0;
  std::uint8_t noStreetChangeFootnote = 0;
  std::int32_t engineValue11 = 0;
  std::array<char, 128> workLine{};
  std::array<char, 128> lacsLastLine{};
  std::array<char, 128> deliveryLine{};
  std::array<char, 128> alternateLine{};
  std::array<char, 128> urbanizationOut{};
  std::array<char, 128> streetNameText{};
  std::array<char, 12> lacsIndicatorText{};
  char recordTypeLetter = 0;
  std::int32_t financeNumber = 0;
  std::int32_t countyCode = 0;
  std::int16_t congressionalDistrict = -1;
  ParsedParts parsed;
  std::array<std::uint8_t, 4> parsedFlags{};
  std::array<char, 128> workLine2{};
  std::array<std::array<char, 128>, 3> workLines{};
  std::array<char, 11> lacsUnitDesignator{};
  std::int32_t recordKind = 0;
  std::array<std::uint8_t, 4> kindFlags{};
  PackedCode lastLineKey{};
  PackedCode urbanizationKey{};
  DpvDetailRecord dpv;
  std::array<std::uint8_t, 25> dpvFootnoteFlags{};
  std::int32_t candidateOwnFlag = 0;
  std::int32_t candidateValueCopy = 0;
  std::int32_t candidateFirstWord = 0;
  std::array<char, 16> workText{};
  std::int32_t pmbKind = 0;
  std::int32_t workTextValue = -1;
  std::int32_t engineValue12 = -1;
  std::int32_t engineValue13 = 0;
  std::array<char, 16> engineText3{};
  char rdiIndicator = ' ';
  std::array<char, 6> unitDesignator{};
  ZipCodeTriple assignedCodes{0, 0, -1, 32};
  std::int32_t scfCode = -1;
  std::int32_t zipMatchLevel = 0;
  std::int32_t zip5Level = 0;
  std::int32_t zip4Level = 0;
  std::int32_t reservedLevel = 0;
  std::int32_t levelMode = 2;
  std::int32_t engineValue14 = 0;
  std::int32_t engineValue15 = 0;
  std::int32_t engineValue16 = 0;
  std::int32_t engineValue17 = 0;
  std::uint8_t namesWanted = 0;
  std::array<std::uint8_t, 3> lacsFlags{};
  std::int32_t engineValue18 = -1;
  std::array<char, 5> lacsCarrierRoute{};
  std::array<char, 11> lacsText11{};
  std::array<char, 32> lacsText32{};
  std::array<char, 8> unitDesignatorText{};
  std::int32_t engineValue19 = 0;
  std::array<std::uint8_t, 4> cityCheckFlags{};
  std::int32_t addonLow = 0;
  std::int32_t addonHigh = 0;
  std::array<char, 8> suiteLinkCodes{};
  std::array<char, 2> blankPair{' ', ' '};
  dpv::Footnotes dpvFootnotes;
  std::list<std::shared_ptr<vqm::AddressRecord>> addressRecords;
  // Set when the result's candidate records make its response stack.
  std::uint8_t rangeListFlag = 0;
  std::uint8_t changedFlag = 0;
  std::uint8_t engineFlag2 = 0;
  std::int32_t aliasTypeCode = 'D';
  std::array<std::uint8_t, 2> engineFlagPair{};
  std::int32_t candidateValueB = 0;
  std::int32_t engineValue20 = 0;
  std::int32_t engineValue21 = 0;
  std::uint8_t footnoteSFlag = 0;
  std::array<std::uint8_t, 4> lineFlags{};
  std::int32_t lineChoice = -1;
  std::uint8_t engineFlag3 = 0;
  std::array<char, 14> suiteLinkSecondary{};
  std::int32_t candidateValueC = 0;
  std::int32_t candidateKind = -1;
  std::uint8_t candidateFlag1 = 0;
  std::uint8_t candidateFlag2 = 0;
  std::uint8_t dpvStepFlag = 0;
  std::int16_t engineValue22 = 0;
  std::array<std::shared_ptr<vqm::HeaderInfo>, 5> headers;
  std::array<std::uint8_t, 11> choiceFlags{};
  std::int32_t engineValue23 = -1;
  std::int32_t engineValue24 = 0;
  std::array<std::uint8_t, 5> zipRestoreBytes{};
  std::vector<std::array<std::uint8_t, 12>> rangeEntries;
  std::int32_t engineValue25 = 0;
  std::uint8_t zipRestoreFlag2 = 0;
  std::uint8_t zipRestoreFlag3 = 0;
  std::int32_t zipRestoreCount = 0;
  std::uint8_t zipRestoreBlockFlag = 0;
  std::uint8_t suppressFootnoteL = 0;
  std::uint8_t checkNumberInLineFlag = 0;
  std::int32_t blankPosition1 = -1;
  std::int32_t blankPosition2 = -1;
  std::uint8_t textOverrideFlag = 0;
  // Kept with the footnote flags: the code most recently set, and the saved
  // copies of the two city-name flags.
  std::array<char, 3> lastDpvFootnoteCode{};
  std::array<std::uint8_t, 2> savedCityNameFlags{};
  // Beside the address line (chosenLineIndex), the word group of the city
  // line (the last line the first control step decided) and, when the
  // inquiry gave a third line, the input line after it (the delivery
  // line); the SuiteLink step finds the firm line by them. -1: none.
  std::int32_t cityLineIndex = -1;
  std::int32_t thirdLineIndex = -1;
  // What an answer from the input's nine-digit ZIP Code leaves.
  NineDigitResultFields nineDigit;
  // The conditions only the inquiry block's footnotes and fields read.
  ResultFootnoteConditions footnoteConditions;

  // The assigned codes: the ZIP (a ZIP of 0 also clears the add-on and the
  // delivery point), and a delivery point with its indicator (1 for a value
  // of 0 or more, else 0).
  void SetZip(std::int32_t zip);
  void SetDeliveryPoint(std::int32_t point);
  // At most 16 characters into nineDigit.pmbNumber, the rest zero-filled.
  void SetPmbNumber(std::string_view text);
  // nineDigit.pmbNumber up to its first zero byte or its sixteenth character.
  std::string GetPmbNumber() const;
  std::uint8_t GetNineDigitMatch() const { return zipRestoreBytes[kNineDigitZipMatch]; }
  void SetNineDigitMatch() { zipRestoreBytes[kNineDigitZipMatch] = 1; }
  // Copies of the two primary range texts.
  std::string GetRangeLowText() const { return std::string(FixedText(primaryLow)); }
  std::string GetRangeHighText() const { return std::string(FixedText(primaryHigh)); }
  // How the chosen city agrees with the ZIP Code: 1 all five digits, 2 a
  // weak city one prefix digit off.
  std::int32_t cityZipAgreement = 0;
  // The quick path decided the last line; the directory lists the ZIP
  // Code (flag and its letter 'O').
  std::uint8_t quickPathMark = 0;
  std::uint8_t listedZipFlag = 0;
  char listedZipLetter = 0;
  // The DPV inquiry's inputs that a full lookup's matching sets: the
  // address is military (footnote F1), gets no add-on (A1 instead of AA),
  // or is to get no DPV lookup (A1 without a lookup).
  std::int32_t militaryAddress = 0;
  std::uint8_t nonDeliverable = 0;
  std::uint8_t noDpvLookup = 0;
  // The two-digit value of the marker code a matched range carried in
  // place of an add-on.
  std::int32_t markerValue = 0;
  // The room lists that gave no add-on or a default one, to be walked
  // later: the list, its entry count and the ZIP Code.
  struct PendingRoomList {
    const std::uint8_t* list = nullptr;
    std::int32_t count = 0;
    std::int32_t zip = 0;
  };
  std::vector<PendingRoomList> pendingRoomLists;
  void AddRoomList(const std::uint8_t* list, std::int32_t count, std::int32_t zip) {
    pendingRoomLists.push_back({list, count, zip});
  }
  // Set when DPV decided among several secondary candidates.
  std::uint8_t dpvChoiceFlag = 0;
  // The unit designator code of the assigned secondary.
  std::int32_t secondaryDesignatorCode = 0;
  // The five ZIP Code characters of the ZIP Code text become the first five
  // of text (blanks past a shorter text).
  void SetZipText(const char* text);
  // The state name decoded from the counted text at index of the area.
  void SetNameFromText(std::span<const std::uint8_t> area, std::int32_t index);
  // Set when the add-on came from the street's header record, not from a
  // range of its records.
  std::uint8_t streetDefault = 0;
  void SetStreetDefaultFlag() { streetDefault = 1; }
  // What the control steps leave besides the assigned codes: the
  // delivery-point code, the ZIP+4-assigned and input-ZIP+4 bytes, the two
  // no-carrier-route marks (no route for the ZIP and add-on), the add-on
  // decision mark, the ZIP-move byte, the kind-try and control-step bytes.
  std::int32_t deliveryPointCode = -1;
  std::uint8_t zip4Assigned = 0;
  std::uint8_t inputZip4 = 0;
  std::uint8_t noCarrierRoute = 0;
  std::uint8_t noCarrierRoute2 = 0;
  std::uint8_t addonDecided = 0;
  std::uint8_t zipMoveMark = 0;
  std::uint8_t kindTry = 0;
  std::uint8_t controlStep = 0;
  // The word group of the recorded urbanization, -1 without one.
  std::int32_t urbanizationLine = -1;
  // The work text's line-count byte (2 for a line of more than three
  // words) and the position of the word that gave it.
  std::uint8_t workLineCount = 0;
  std::int32_t workPosition = 0;
  // A new match's start: add-on 0, no delivery point, record type 0, the
  // DPV letters blank, the status texts cleared, the first list reset.
  void ResetMatchPart();
  // The five shared lists dropped, or their contents reset with the DPV
  // state.
  void ReleaseSharedLists();
  void ResetSharedLists();
  void SetZipChanged() { SetZipChangedFlag(1); }
  // The rural-route line: the route word was not written "RR" or "HC" (or
  // its line is long), the chosen route result's flag byte, and the route
  // entry's seven characters.
  std::uint8_t routeSpellingFlag = 0;
  std::uint8_t routeFlag = 0;
  std::array<char, 7> routeText{};
  // The code of a result decided without a street, PO Box or route line
  // (50: from the ZIP Code alone); 0 while none is set.
  std::int32_t resultCode = 0;
  // Set when the lookup is to stop (its time is up): the line steps under
  // way give up.
  std::int32_t stopWord = 0;
  // Whether the assigned delivery point is one (0 or more), and its copy
  // (-1 none).
  std::uint8_t deliveryPointValid = 0;
  std::int32_t deliveryPointCopy = -1;
  // The PO Box keyword was not written "PO BOX" (or stood far from the
  // line's end).
  std::uint8_t keywordVariantFlag = 0;
  // Set when the number's suffix text was taken from the street-candidate
  // matcher's choice, and when a firm record replaced the street record's
  // answer.
  std::uint8_t suffixTextFlag = 0;
  std::uint8_t firmReplacementFlag = 0;
  // The position that goes with the private-mailbox state (pmbKind), and
  // the hyphenated unit text the unit collection met with its position.
  std::int32_t pmbPosition = 0;
  std::int32_t hyphenPosition = 0;
  std::array<char, 16> hyphenText{};
  // Set when the street step chose among tied candidate ZIPs by DPV.
  std::uint8_t zipConfirmed = 0;
  // The words of the input the firm-name search matched, as the firm-name
  // data spells them. AppendFirmWordText decodes the name whose length
  // byte lies at offset in the data (the number is the name's number in
  // its group) and copies it (append false) or appends it after a blank.
  // Nothing for an offset outside the data or a name running past it.
  std::string firmWordText;
  void AppendFirmWordText(bool append, std::span<const std::uint8_t> data, std::int64_t offset, std::int32_t number);
  // What the street step stores with a street result besides the street
  // match: the record's ZIP text with its trailing byte, whether the
  // record was matched below the exact level (partial record), the
  // record's two flag bytes, the add-on pair, a further flag byte of the
  // record, whether the record was matched at the exact level; the byte
  // set during the plain pass of the street step and the byte of a kept
  // secondary part.
  std::array<char, 8> streetRecordText{};
  std::uint8_t partialRecord = 0;
  std::uint8_t recordFlagA = 0;
  std::uint8_t recordFlagB = 0;
  std::array<std::uint8_t, 2> unitFlags{};
  std::array<std::int32_t, 2> streetAddOnPair{};
  std::uint8_t recordFlagByte = 0;
  std::uint8_t exactRecord = 0;
  std::uint8_t plainPass = 0;
  std::uint8_t secondaryKept = 0;
  // Option kPartialProfileRules: the ZIP Code the caller found for the address (0 none) and
  // the add-on it expects; a military line is stored only with that add-on.
  std::int32_t zipFound = 0;
  std::int32_t expectedAddOn = 0;
  // What the OCR detail record reads besides the texts above: the input
  // position of the house number's fraction (-1 for none), the line of the
  // secondary number, and the components of an address that came parsed
  // already with the flag that says so.
  std::int32_t fractionPosition = -1;
  std::int32_t secondaryLineIndex = 0;
  std::uint8_t componentFlag = 0;
  PreParsedComponents components;
  // What the match leaves for the parsed input and its extraneous text
  // (the address type is recordKind: 1 PO Box, 2 street, 4 rural route or
  // highway contract, 8 street from a ZIP line; the secondary footnote flag
  // is footnoteSFlag): the mark of a result settled without the delivery
  // line; the position of the primary-number word; the flags of a primary
  // number taken from the candidate and of a secondary matched by the
  // record; the matched
  // record's suffix and postdirectional codes and a saved postdirectional
  // code; the second unit number; the flag
  // word of the matched secondary designator (0x40 a level designator);
  // the PMB scan position and text; and the mark that the primary number
  // was split (its unit part is extraneous).
  std::uint8_t noExtraneousText = 0;
  std::int32_t primaryNumberPosition = 0;
  std::uint8_t candidatePrimaryFlag = 0;
  std::uint8_t matchSecondaryFlag = 0;
  std::int32_t recordSuffixCode = 0;
  std::int32_t recordPostdirectionalCode = 0;
  std::int32_t savedPostdirectionalCode = 0;
  std::array<char, 11> secondUnitNumber{};
  std::int32_t pmbScanPosition = 0;
  std::array<char, 16> pmbScanText{};
  std::uint8_t splitPrimaryFlag = 0;
  // pmbScanText up to its first zero byte or its sixteenth character.
  std::string GetPmbScanText() const;
  // The third spelling the suffix table gives for the code (its
  // abbreviation), and the directional table's abbreviation of a
  // directional code (1 to 8); empty for 0 or a code without a row.
  static std::string SuffixTextOfCode(int code);
  static std::string DirectionalTextOfCode(int code);
  // The fields of the standardized output (texts, lines, names, codes, line
  // indices and steering bytes) besides the members above.
  StandardizationFields standardization;
  // What the parsed-input step reads besides the fields above: the
  // secondary number came from a candidate; the result has no last-line
  // fields.
  std::uint8_t candidateSecondaryFlag = 0;
  std::uint8_t noLastLineFields = 0;
  // What the lookup pipeline keeps besides the members above.
  LookupPipelineFields pipeline;
  // The LACSLink step: set once its query ran; set when the street text of
  // its query was rebuilt from a line whose urbanization words trail the
  // street (the line to convert then loses them).
  std::uint8_t lacsAttempted = 0;
  std::uint8_t urbanizationTrailsStreetLine = 0;
  // The input carried two addresses; an unmatched result then keeps its
  // address type after the LACSLink step.
  std::uint8_t dualAddress = 0;
  // The converted delivery line is a PO Box form (it begins with "PO" and
  // holds "BOX" after its first character), or a rural form (it begins
  // with "HC " or "RR ").
  bool IsPoBoxConversion() const;
  bool IsRuralConversion() const;
  // The result is to be standardized: set by an inquiry from the caller's
  // block (and by a reset for the nine-digit path), taken by the engine as
  // its standardize byte unless the options force it, and given back as
  // that byte.
  std::uint8_t standardizedFlag = 0;
  // What the result finishing reads and writes besides the fields above.
  // Input presence: an urbanization line and a third address line given;
  // the first address line given (set by the inquiry).
  std::uint8_t urbanizationGiven = 0;
  std::uint8_t thirdLineGiven = 0;
  std::uint8_t lineOneGiven = 0;
  // The route is the ZIP Code's default route (C000 for any delivery
  // point); the add-on is the ZIP Code's default one (a route of 0 becomes
  // C000, the county comes from the city and state).
  std::uint8_t defaultRouteFlag = 0;
  std::uint8_t zipDefaultFlag = 0;
  // The DPV step's ZIP-on-file indicator, and the ZIP-source word of the
  // input side.
  std::uint8_t dpvZipOnFile = 0;
  std::int32_t zipSourceWord = 0;
  // The ZIP class letter (O, Y, I, S, R, H, G, M, P, A or C; 0 unset) and
  // the alternate-ZIP flag.
  char zipClass = 0;
  std::uint8_t alternateZipFlag = 0;
  // The decoded city key (six characters and a terminator in code) with
  // its flag byte.
  PackedCode cityKey{};
  // The line-form flags: the binary match's phrase-line byte, then the
  // four flag bytes of the line-form record; and its four texts.
  std::array<std::uint8_t, 5> lineFormFlags{};
  std::array<std::array<char, 128>, 4> lineFormTexts{};
  // Flags of the finishing checks.
  std::uint8_t stateChanged = 0;
  std::uint8_t cityMatch = 0;
  std::uint8_t streetNameFound = 0;
  std::uint8_t magnetStreet = 0;
  std::int32_t cityFlag40 = 0;
  std::uint8_t alternateCandidate = 0;
  // Stores the 16-bit route code (type in the top four bits, number in
  // the low twelve) and its text: the type letter (B C R P D H G for 1 to
  // 7) and the number with at least three digits, cut to 4 characters; a
  // type without a letter gives four zero bytes.
  void SetCarrierRoute(std::uint16_t code);
  // No ZIP Code: ZIP 0, add-on 0, no delivery point, and every
  // delivery-point indicator and copy cleared.
  void ClearAssignedZip();
  // What the DPV and SuiteLink steps of the finishing leave besides the
  // DPV ZIP-on-file indicator and the ZIP-source word: whether SuiteLink
  // was tried and how many milliseconds it took.
  std::uint8_t suiteLinkAttempted = 0;
  std::int64_t suiteLinkMilliseconds = 0;
  // Takes a record type letter of the directory's record-type table: the
  // letter, and the record type code it stands for (F, G, M, P, R, S; any
  // other letter keeps the code).
  void ApplyRecordTypeLetter(char letter);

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
