#pragma once
// The result of one address: the standardized components and lines, the
// last line, the ZIP+4 code and delivery point, the DPV, DSF2, LACSLink,
// SuiteLink, eLOT, EWS and RDI results, the geographic result, the result
// code and the footnotes. The matching module and the ZIP+4 candidate
// matcher fill it; the tasks copy it into their result fields and delimited
// output records; the address browser derives its answer from it.
//
// Texts are byte strings. A flag is 0 or 1; an indicator holds a letter
// ('Y', 'N' ...) or a blank. Match types are 0-16, 17 for none; they reduce
// to record types and letters as RecordTypeCodes.h says.
//
// Other parts of the engine name some facts differently; they are these
// fields and operations:
//   processed flag, matched flag       MatchAttempted, MatchSucceeded
//   match status                       OutcomeCode
//   result type, secondary result type MatchType, SavedMatchType
//   match snapshot, TakeMatchSnapshot  PreDSFState, CPreDSFState::Capture
//   DPV-confirmed flag                 DPVCoded
//   unique-ZIP flag                    LastLineFlag
//   DPV pass-through flag              MatchedToDefault
//   GetBarcodeDigits                   GetDeliveryPointBarcode
//   GetCorrectionFootnotes             GetAddressCorrectionFootnotes
//   SetEnhancedIndicator               SetDPVEnhancedIndicator
//   AppendFootnoteRules                AppendPBFootnote, AdjustCMRAPMBFootnote
//   MergePlainComponents               CopyStreetComponents
//   the geographic result              GeoRecord
//   change-flag word                   JobFileStatusCode
//   phantom-route flag                 AddOnSuppressed (carrier route R777/R779)
//   return-input-on-unconfirmed-DPV    DPVFallback
// A DPV confirmation of 'X' is never overwritten (SetDPVConfirmation).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "datafiles/DataKeys.h"
#include "geodata/GeoPostalPointsData.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchResultSummary.h"

namespace AddressMatching::MatchingLogic {

class CMatchingPrefs;
class CMatchingOutput;

// The part of the answer saved before the DSF2 step may change it; written
// out as the pre-DSF record type and read by the SuiteLink step.
struct CPreDSFState {
  // Copies the add-on, delivery point, LOT number, match type, match
  // succeeded, last-line flag and matched-to-default of the output.
  void Capture(const CMatchingOutput& output);

  std::string AddOn;
  std::string DeliveryPoint;
  std::string LotNumber;
  std::int32_t MatchType = 17;
  std::uint8_t MatchSucceeded = 0;
  std::uint8_t LastLineFlag = 0;
  std::uint8_t MatchedToDefault = 0;
};

// The fields of an output that Clear sets back to those of a new output.
struct CMatchingOutputFields {
  std::uint8_t MatchAttempted = 0;
  std::uint8_t MatchSucceeded = 0;
  // 0 and 1 the successful outcomes of the answer selection, 11 none yet.
  std::int32_t OutcomeCode = 11;
  std::string PrimaryNumber;
  std::string PreDirectional;
  std::string StreetName;
  std::string Suffix;
  std::string PostDirectional;
  std::int32_t UnitDesignatorCode = -1;
  std::string UnitDesignator;
  std::string UnitNumber;
  std::string PMBDesignator;
  std::string PMBNumber;
  std::string Urbanization;
  std::string RecordName;
  std::string City;
  std::string CityAbbreviated;
  std::string CityZip4;
  std::string CityFullName;
  std::string State;
  std::string ZipCode;
  std::string AddOn;
  std::string CassZipPlus4;
  std::string InputZipPlus4;
  std::uint8_t POBoxDeliveryOnlyZip = 0;
  std::uint8_t LastLineFlag = 0;
  std::uint8_t AddOnSuppressed = 0;
  std::uint8_t PMBAdded = 0;
  // The private mailbox stands on the delivery line's own reading.
  std::uint8_t PMBInLine = 0;
  std::string Country;
  // 1 found in the address lines, 2 the input's country field, 3 none.
  std::int32_t CountrySource = 3;
  std::string MatcherText;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string Business;
  std::string UrbanizationLine;
  std::string LastLine;
  std::string LineSeparator = "\r\n";
  std::string AddressBlock;
  std::string VanityAddressBlock;
  std::string AddressSuggestionList;
  CElementList VanityBlockEntries;
  std::string DeliveryPoint;
  // The delivery point as a number (the hashed delivery point starts from it).
  std::int32_t DeliveryPointNumber = 0;
  std::string CheckDigit;
  std::string CarrierRoute;
  std::string CassOrigDeliveryPoint;
  std::string CountyName;
  std::int32_t CountyNumber = 0;
  std::string FIPSCountyCode;
  std::uint8_t FIPSCodeFixed = 0;
  std::uint8_t RecordKindCode = 0;
  std::string CongressionalDistrict;
  std::string LotNumber;
  std::uint8_t TwoPoundSigns = 0;
  std::uint8_t SecondaryFound = 0;
  std::string DPVEnhancedIndicator;
  std::string DPVNoStatReason;
  std::string DPVNonDeliveryDays;
  std::string DPVFootnotes;
  std::string LACSLinkFootnote;
  std::string SuiteLinkFootnote;
  std::string LACSLinkIndicator;
  std::int32_t LACSLinkResultCode = 0;
  char LACSLinkEngineFlag = 0;
  std::uint8_t ZipPlus4Withdrawn = 0;
  char DPVConfirmation = ' ';
  char DPVCMRA = ' ';
  char DPVVacant = ' ';
  char DPVNonDeliveryDay = ' ';
  char DPVNoStat = ' ';
  char DPVPBSA = ' ';
  char DPVDrop = ' ';
  char DPVThrowback = ' ';
  char DPVDoorNotAccessible = ' ';
  char DPVNoSecureLocation = ' ';
  // The tenth DPV indicator of the lookup, which no output field shows.
  char DPVIndicator10 = ' ';
  std::uint8_t DPVCoded = 0;
  char DSFEducational = ' ';
  char DSFBusiness = ' ';
  char DSFSeasonal = ' ';
  char DSFLACS = ' ';
  std::int32_t DSFDeliveryType = 0;
  std::int32_t DSFDropCount = 0;
  std::uint8_t AddressFlag = 0;
  std::uint8_t Coded = 0;
  std::uint8_t MatchedToDefault = 0;
  // The last line kept the input's city.
  std::uint8_t CityKept = 0;
  // The answer's record has no primary range (a high-rise record: no
  // secondary range).
  std::uint8_t DefaultRecord = 0;
  // DPV left the answer unconfirmed and the input address is given back.
  std::uint8_t DPVFallback = 0;
  // The answer selection ended with outcome 5 (a location hint only).
  std::uint8_t Status5Flag = 0;
  std::uint8_t LACSCoded = 0;
  std::uint8_t Residential = 0;
  std::uint8_t EWSCoded = 0;
  std::shared_ptr<const GeoData::US::GeoPostalPointsData> GeoRecord;
  std::int32_t MatchType = 17;
  std::int32_t SavedMatchType = 17;
  std::string AddressCorrectionFootnotes;
  std::int32_t CassDate = 0;
  std::int32_t JobFileStatusCode = 0;
  // The match code word of the record (FLD_CASSDATE), set by the per-record
  // driver.
  std::uint32_t MatchCodeWord = 0;
  std::uint8_t DPVSecondaryTested = 0;
  std::string MatcherText2;
  std::string MatcherText3;
  std::string LeftoverSecondaryText;
  std::string ExtraInfo;
  std::string RemainderAddress;
  std::string ExtraneousSecondary;
  std::string ExtraneousPMB;
  std::string ZipPlus4RawData;
  std::string PMBInfo;
  std::uint8_t PMBTakenOver = 0;
  std::string SecondaryText;
  std::string DualAddressLine;
  // The dual line kept apart when the input's own lines are written.
  std::string ExtraBlockLine;
  std::string PrimaryAddressLine;
  // The input's firm line of a firm answer, and whether it stood on block
  // line 2 or 3.
  std::string FirmLine;
  std::uint8_t FirmLineFlag = 0;
  // Input lines the parse did not use, kept for the address lines: the
  // first (block line 1) and the second (the secondary line, or block lines
  // 2 and 3).
  std::string AlternateInputLine1;
  std::string AlternateInputLine2;
  // The parser's text left over beside the secondary.
  std::string RemainderLine;
  std::string SecondaryAddressLine;
  std::string MatchedTypeText;
  std::string DeliveryAddressLine;
  std::uint8_t TypeTwoOrThree = 0;
  CPreDSFState PreDSFState;
  std::uint8_t InputLastLineFlag1 = 0;
  std::uint8_t InputLastLineFlag2 = 0;
  DataFiles::CLastLineKeys InputLastLineKeys;
  DataFiles::CLastLineKeys FoundLastLineKeys;
  std::string PreCorrectionParsedElements;
  CElementTextList PreCorrectionElementList;
};

// The fields of an output that Clear leaves for the next address: the
// composed texts' element lists and element texts, the add-on range, the
// record code text, the result code and the output before the SuiteLink step.
struct CMatchingOutputKeptFields {
  std::string AddressBlockElements;
  std::string VanityAddressBlockElements;
  // The element entries of the last line as text.
  std::string LastLineElements;
  CElementList SecondaryEntries;
  CElementList PMBInfoEntries;
  CElementList PrimaryLineEntries;
  CElementList SecondaryLineEntries;
  CElementList Line1Entries;
  CElementList Line2Entries;
  CElementList DeliveryLineEntries;
  CElementList DualLineEntries;
  CElementList LastLineEntries;
  CElementList BlockEntries;
  std::string AddOnLow;
  std::string AddOnHigh;
  std::string RecordCodeText;
  std::int32_t ResultCode = -1;
  // This output as it was before the SuiteLink step changed it.
  std::shared_ptr<const CMatchingOutput> PreSuiteLinkOutput;
};

class CMatchingOutput : public CMatchingOutputFields, public CMatchingOutputKeptFields {
 public:
  // Every field as Clear leaves it; ResultCode -1.
  CMatchingOutput() = default;
  CMatchingOutput(const CMatchingOutput&) = default;
  CMatchingOutput(CMatchingOutput&&) noexcept = default;
  CMatchingOutput& operator=(const CMatchingOutput&) = default;
  CMatchingOutput& operator=(CMatchingOutput&&) noexcept = default;
  virtual ~CMatchingOutput() = default;

  // Resets the fields for the next address: every field of
  // CMatchingOutputFields takes a new output's value (LineSeparator "\r\n"
  // again), those of CMatchingOutputKeptFields stay: ResultCode, the three
  // element texts, every element list but the vanity block's, AddOnLow,
  // AddOnHigh, RecordCodeText and PreSuiteLinkOutput.
  virtual void Clear();
  // "~u:%s~f:%s~1:%s~2:%s~l:%s" of urbanization line, firm, the two address
  // lines and the last line, every "~" then replaced by the separator.
  virtual std::string GetAddressKey(std::string_view separator) const;
  // The same over the components, city, state and ZIP Code.
  virtual std::string GetComponentKey(std::string_view separator) const;

  // Copies of single fields.
  std::string GetPreDirectional() const { return PreDirectional; }
  std::string GetSuffix() const { return Suffix; }
  std::string GetPostDirectional() const { return PostDirectional; }
  std::string GetCity() const { return City; }
  std::string GetState() const { return State; }
  // ZipCode, then "-" and AddOn unless the add-on is missing or suppressed.
  std::string GetZipPlus4Text() const;
  // ":" ZIP Code, add-on, delivery point, check digit ":" once coded; else empty.
  std::string GetDeliveryPointBarcode() const;
  // Recomputes FIPSCountyCode (unless FIPSCodeFixed): the state's two-digit
  // FIPS code and the county number in three digits; empty when the state
  // has no FIPS code or the county number is not above 0.
  void GetFIPSCountyCode();
  const std::string& GetFIPSCode() const { return FIPSCountyCode; }
  // The number's remainder by 1000, then GetFIPSCountyCode.
  void SetCountyNumber(std::int32_t number);
  // DPVFootnotes as written out: a text longer than six characters keeps its
  // first two footnotes and then the first C footnote, "PB", the first R
  // footnote and "TA" where they come later.
  std::string FormatDPVFootnotes() const;
  // AddressCorrectionFootnotes; an empty one first becomes "T0" when the
  // found last line has no marked ZIP Code.
  const std::string& GetAddressCorrectionFootnotes();
  // The record type (0-5) of MatchType with a carrier route, otherwise 6.
  std::int32_t GetRecordType() const;
  static bool IsTypeTwoOrThree(std::int32_t typeCode) { return typeCode == 2 || typeCode == 3; }

  // DPV results.
  void SetDPVConfirmation(char letter);
  void SetDPVFootnotes(std::string footnotes) { DPVFootnotes = std::move(footnotes); }
  // An empty indicator takes the letter; a set one changes only to 'R'.
  void SetDPVEnhancedIndicator(char letter);
  // Two digits when DPVNoStat is 'Y'; otherwise empty.
  void SetNoStatReason(int reason);
  // Seven 'Y'/'N' letters for the bits 64, 32, ... 1 when DPVNonDeliveryDay
  // is 'Y'; otherwise empty.
  void SetNonDeliveryDays(std::uint8_t days);
  void SetLACSLinkResultCode(std::int32_t code) { LACSLinkResultCode = code; }
  // A drop of the secondary: unit fields emptied, "CC" footnotes removed (an
  // 'S' confirmation then becomes 'Y' unless the no-stat reason is "03").
  void DropSecondary();
  // Empties the add-on, delivery point, LOT number and original delivery
  // point and marks the match as attempted but failed.
  void WithdrawZipPlus4();
  // At a commercial mail receiving agency a secondary number is a private
  // mailbox: moved to the PMB fields with the footnotes and confirmation
  // that go with it.
  void ApplyCMRASecondaryAsPMB();
  // At a CMRA: "R1" footnotes become "RR" with a PMB number; without one
  // "RR" becomes "R1" and the PMB designator and information are emptied.
  void AdjustCMRAPMBFootnote();
  // "PB" for a PBSA address on a C77x carrier route.
  void AppendPBFootnote();
  bool HasC77CarrierRoute() const;

  // Private mailbox, remainder and components.
  void SetPMB(const std::string& number);
  void RemovePMBFromExtraneousPMB();
  // Adds a text to RemainderAddress after one blank unless it holds it already.
  void AppendRemainder(const std::string& text);
  void ClearStreetComponents();
  // PrimaryAddressLine, AddressLine1 or AddressLine2 is longer than limit.
  bool HasLineLongerThan(int limit) const;
  // A primary number of digits and one final letter, and no unit or PMB.
  bool IsLetterSuffixedPrimaryOnly() const;
  // The primary number's final letter taken as the predirectional: drops it
  // when it equals PreDirectional and text is empty.
  bool AbsorbPrimaryLetter(const std::string& text);
  bool HasUnabsorbedPrimaryLetter(const std::string& text);
  void ArrangeAddressLines(const std::string& a, const std::string& b);
  void SwapAddressLines() { AddressLine1.swap(AddressLine2); }
  // Street name, directionals and suffix from other (nothing for null); its
  // unit designator too when allowed.
  void CopyStreetComponents(const CMatchingPrefs& prefs, const CMatchingOutput* other);

  // The vanity block's element list takes the given entries, whose list
  // receives the old ones; the element text is formatted anew.
  void SwapVanityElements(CElementList& elements);
  // The same after emptying the vanity list: the caller's list comes back empty.
  void SetVanityElements(CElementList& elements);
  // The last line's element list takes the given entries, whose list
  // receives the old ones; its element text is formatted anew.
  void SwapLastLineElements(CElementList& elements);

  void FillResultSummary(CMatchResultSummary& summary) const;

 private:
  // Empties the unit fields and the secondary text.
  void ClearUnit();
};

}  // namespace AddressMatching::MatchingLogic
