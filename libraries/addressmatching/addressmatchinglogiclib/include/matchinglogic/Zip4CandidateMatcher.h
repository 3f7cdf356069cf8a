#pragma once
// The ZIP+4 candidate matcher: the steps that turn the chosen answer into
// the finished output record. Its operations keep no state between records;
// each takes what it works on.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/ElementList.h"

namespace AddressMatching::DataFiles {
class CCityStateDataInterface;
class CELotDataInterface;
class CLastLineInterface;
class CLocationMinusData;
class CPlus4Data;
class CRDIDataInterface;
}  // namespace AddressMatching::DataFiles

namespace AddressMatching::Parsing {
class CAddressBlockParser;
}  // namespace AddressMatching::Parsing

namespace AddressMatching::MatchingLogic {

class CAnswerCandidate;
class CAnswerStackInterface;
class CCASSAnswerStack;
class CMatchingInput;
class CMatchingOutput;
class CMatchingPrefs;
class CParsedAddressInterface;
struct CDPVLookups;

// Enabled and with a non-blank text: the trimmed text's first character, a
// ".", its second character and a "." (when it has two), then the rest as it
// is (RR gives R.R., HWY gives H.W.Y); otherwise the text unchanged.
std::string AbbreviateWithDots(bool enabled, std::string_view text);
// 0 for an empty text, 1 when it holds a ".", else 2 from 3 characters on, 0
// below.
int ClassifyDotRule(std::string_view text);
// All digits, or digits followed by one letter.
bool LooksLikeHouseNumber(std::string_view token);

// The answer's ZIP+4 record as "prim_low=", "prim_high=", "prim_code=",
// "sec_low=", "sec_high=", "sec_code=", "addon_low=", "addon_high=",
// "lacs_status=" and "finance=" values, each after the first set off by the
// first suggestion-list delimiter, into the output's raw-data field.
void WriteZip4RawData(const CMatchingPrefs& prefs, const CAnswerCandidate& answer, CMatchingOutput& output);

// The result code of a match with one answer whose ZIP+4 stays: 7 unique
// ZIP, 8 general-delivery ZIP, 15 trailing letter dropped (TA footnote after
// the first), 14 phantom route, 422 no add-on (the last of these that holds
// wins); otherwise 13, 12 or 11 by the answer's alias kind; otherwise the
// change table's code over what the answer changed (setting the output's
// change bits 0x01 city, 0x02 street name, 0x04 suffix, 0x08 state, 0x10
// ZIP, 0x20 and 0x40 directionals); with no change the DPV rule: 93 for
// confirmation D, 92 or 96 for S (CC after the first footnote or not), else 0.
// Raises E_FAIL while no string table is loaded.
void AssignResultCode(const DataFiles::CLastLineInterface& lastLine, const CAnswerStackInterface& stack,
                      const CMatchingInput& input, CMatchingOutput& output);

// The names of one city id.
struct CCityNames {
  std::string city;          // the name the output shows
  std::string fullName;      // the city's name
  std::string abbreviation;  // its second (abbreviated) name, may be empty
  std::string state;         // the two-letter text of the city's state
};

// Block helpers: one piece tagged with a field id after the separator
// (none before the first element); a piece with its own elements moved to
// where it starts (nothing for an empty piece).
void AppendElement(std::string_view separator, std::string_view piece, std::string& block, CElementList& elements,
                   int id);
void AppendTextWithElements(std::string_view separator, std::string_view piece, const CElementList& pieceElements,
                            std::string& block, CElementList& elements);
// The text of the first non-empty line from line from down to line 0; empty
// when none.
std::string FirstNonEmptyLine(const CParsedAddressInterface& parser, int from);
bool IsLineTextEmpty(const CParsedAddressInterface& parser, int line);

// How much of a street answer FillStreetComponents writes: every component,
// or only those a DPV key reads (primary number, pre-directional, PMB, unit,
// result type and default-record flag), the parser taking the same steps.
enum class CStreetFill { AllComponents, DPVKeyComponents };

// A location form of an answer: its kind, and whether one is selected at
// all (not present: the answer keeps its own location).
struct CLocationFormRequest {
  std::int32_t kind = 0;
  bool present = false;
};

// The services an answer's resolution reads beside its arguments.
struct CMatcherServices {
  DataFiles::CCityStateDataInterface& cityState;
  CDPVLookups dpv;
};

class CZip4CandidateMatcher {
 public:
  // Words of box-style addresses and address components, from the forms of
  // the semantic string table: 1 state text, 2 unit designator abbreviation,
  // 3 standard abbreviation, 4 the short form of a PMB designator, 5 box
  // designator abbreviation, 6 full word. Each raises E_FAIL while no table
  // is loaded.
  //
  // Kind 2 the rural-route word (RURALROUTE_FORMAT) and kind 3 the
  // highway-contract word (HIGHWAYCONTRACT_FORMAT), each with the number
  // after a blank; kind 5 the PO box word (POBOX_FORMAT); kind 6 "GENERAL
  // DELIVERY", cased; any other kind an empty text. Words are cased by CASING.
  static std::string FormatBoxDesignator(int kind, const CMatchingPrefs& prefs, std::string_view number);
  // Format 2: the full word, cased. Otherwise "PO" and BoxWord for the PO box
  // id, the box-designator abbreviation for any other; format 1 dots it
  // (except the word BOX, id 375); cased only for casing 1 or the word BOX.
  static std::string FormatBoxWord(const CMatchingPrefs& prefs, int casing, int format, std::int32_t id);
  // "BOX", cased by the casing value.
  static std::string BoxWord(const CMatchingPrefs& prefs, int casing);
  // Id -1 gives an empty text. Format 2 the full word, other formats the
  // standard abbreviation, which format 1 dots when dotsEnabled.
  static std::string FormatWordStandard(int format, std::int32_t id, bool dotsEnabled);
  // The PMB designator's short form; format 1 with casing on puts a "." after
  // every character.
  static std::string FormatPmbDesignatorWord(const CMatchingPrefs& prefs, int format, std::int32_t id);
  // Format 2 the full word; other formats the box-designator abbreviation,
  // to which format 1 adds "." when the full word has another length.
  static std::string FormatWordWithPeriod(int format, std::int32_t id);
  // Format 2 the full word; 42 "#"; other formats the unit designator
  // abbreviation, to which format 1 adds "." when the full word has another
  // length.
  static std::string FormatUnitDesignatorWord(int format, std::int32_t id);

  // The designators that need no number (ids 253, 1190, 1590, 1609, 1847,
  // 1935, 2099, 2242, 2485) lack it when their text is empty; every other
  // designator when the number text is empty.
  static bool IsUnitDesignatorWithoutNumber(std::int32_t designatorId, std::string_view designatorText,
                                            std::string_view numberText);
  // The first of "\r\n", "\n\r", "\n", "\r" and a tab in the input's address
  // block; "\r\n" for an empty block, an empty text when none occurs.
  static std::string LineSeparator(const CMatchingInput& input);

  // The codes of the answer's ZIP+4 record: without add-on the check digit
  // of the ZIP Code alone; with one the four-digit add-on, the two
  // delivery-point digits (99 for general delivery, from the unit for a
  // high-rise record, else from the primary number; a unique-ZIP answer
  // without unit counts as a PO box, a high-rise default one is passed
  // through as high-rise) and the check digit over ZIP, add-on and delivery
  // point. Change bit 0x100 when the input's ZIP+4 is not the record's; the
  // carrier route (R777 and R779 suppress the add-on), the LACS flag, the
  // congressional district and the county (named through cityState, none
  // when null).
  static void AssignZip4Codes(const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                              DataFiles::CCityStateDataInterface* cityState, CMatchingOutput& output);
  // Of AssignZip4Codes, what a DPV key reads: the add-on (a high-rise
  // default at a unique ZIP Code passed through as high-rise), the carrier
  // route and its phantom flag.
  static void AssignDPVKeyCodes(const CAnswerCandidate& answer, CMatchingOutput& output);
  // The record's congressional district and, for a record with a county,
  // the county's name (cased by CASING) and number.
  static void FillCountyAndDistrict(const CMatchingPrefs& prefs, const DataFiles::CPlus4Data& record,
                                    DataFiles::CCityStateDataInterface* cityState, CMatchingOutput& output);
  // For an output with an add-on that is neither suppressed nor withdrawn:
  // the LOT number when asked for and lot is given (the ZIP Code passed only
  // once the output is coded, else 0), and the RDI flag (not listed gives 1)
  // when asked for and rdi is given.
  static void AssignLotAndRDI(const CMatchingPrefs& prefs, DataFiles::CELotDataInterface* lot,
                              DataFiles::CRDIDataInterface* rdi, CMatchingOutput& output);

  // DPV confirmation of the answer copied into the output, given the
  // secondary text the answer left over. Two '#' in that text set the
  // two-'#' flag; a high-rise answer without PMB queries a single '#' and
  // what follows it as the PMB. With DPV or DSF2 on (USE_DSF picks the DSF2
  // lookup) and the lookup present: the confirmation and footnotes; unless
  // the confirmation is 'X' the DPV-confirmed flag (never for a suppressed
  // add-on), the indicators, the DSF2 values (blank and 0 without USE_DSF),
  // the pass-through flag cleared by an F1 footnote, the fallback decision
  // and the ZIP+4 withdrawal: kept for D, P, R, S, T and Y without fallback
  // unless DPVFailurePref withdraws a high-rise answer confirmed other than
  // Y; a blank confirmation withdraws it too.
  static void ConfirmDPVWithSecondary(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                      const CAnswerCandidate& answer, const Parsing::CAddressBlockParser& parser,
                                      const DataFiles::CLastLineInterface& lastLine, const CMatchingOutput& plain,
                                      CMatchingOutput& output, bool secondaryLineFlag, const CDPVLookups& lookups,
                                      const std::string& leftoverSecondary);
  // Whether the input address is to be given back instead of the answer:
  // never for a unique-ZIP output; by MATCHING_LOGIC_LEVEL 0 a doubtful
  // match, 2 a weak one, 1 a doubtful one or the level-one rules over the
  // location match's mismatch and missing counts and its street score.
  static bool ShouldReturnInput(const CMatchingPrefs& prefs, const CMatchingOutput& output,
                                const CAnswerCandidate& answer, const DataFiles::CLastLineInterface& lastLine,
                                const Parsing::CAddressBlockParser& parser);
  static bool LocationMatchIsDoubtful(const CMatchingOutput& output, const CAnswerCandidate& answer,
                                      const DataFiles::CLastLineInterface& lastLine,
                                      const Parsing::CAddressBlockParser& parser);
  static bool LocationMatchIsWeak(const CMatchingOutput& output, const CAnswerCandidate& answer,
                                  const DataFiles::CLastLineInterface& lastLine,
                                  const Parsing::CAddressBlockParser& parser);

  // The street components of a street answer: primary number, street name
  // (box words by the reading's form), directionals and suffix of the
  // answer's location in their formats (change bits 0x400 street text and
  // 0x004 suffix where they differ from the input), the urbanization of the
  // record (named through cityState; the input's without one, 0x200 when it
  // differs), the extra words, the PMB, the result type and default-record
  // flag and, with secondaryFlag, the unit: the matched one, or the first
  // one the answer left over unless a rule drops it. The DPV key's fill
  // leaves the street name, suffix, post-directional, urbanization and
  // extra words out; the parser takes the same steps.
  static void FillStreetComponents(const CMatchingPrefs& prefs, CParsedAddressInterface& parser,
                                   const CAnswerCandidate& answer, bool military,
                                   DataFiles::CCityStateDataInterface* cityState, CMatchingOutput& output,
                                   bool secondaryFlag, CStreetFill fill = CStreetFill::AllComponents);
  // The components as the input gave them, for an answer without street
  // location (or none): primary number, street or box words, directionals,
  // suffix, extra words, PMB, the result type of the record (of the
  // reading's form when the record has no type) and, with secondaryFlag,
  // the input's unit.
  static void FillRecordComponents(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                   CParsedAddressInterface& parser, bool military,
                                   const DataFiles::CPlus4Data& record, CMatchingOutput& output,
                                   bool secondaryFlag);
  // FillRecordComponents on a copy of the answer's ZIP+4 record, with the
  // unit.
  static void FillFromRecord(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                             CParsedAddressInterface& parser, bool military, const CAnswerCandidate& answer,
                             CMatchingOutput& output);

  // Full name and abbreviation of the city (cased by CASING) and its
  // state's two-letter text; the city shown is the abbreviation when there
  // is one and CITY_FORMAT is 1, or 2 with the long-name flag, else the full
  // name. All empty for the id -1. Raises E_FAIL while no string table is
  // loaded.
  static CCityNames NameCity(const CMatchingPrefs& prefs, bool longNameFlag, std::int32_t cityId,
                             DataFiles::CCityStateDataInterface& cityState);
  // The last line of an answer at the location: the input's city when it is
  // valid for the answer's ZIP Code (or kept as a non-mailing city, never
  // under CT_FORCE_ZIP4_CITY; the city-kept flag), else the answer's city or
  // the ZIP Code's preferred one, with its full and abbreviated names, state,
  // county code and City-State keys; the city of the ZIP+4 record; the ZIP
  // Code in five digits; the unique-ZIP and PO-box-only flags; coded. An
  // extra-info text equal to the city is emptied.
  static void FillLastLine(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                           const DataFiles::CLocationMinusData& location, DataFiles::CCityStateDataInterface& cityState,
                           CMatchingOutput& output);
  // The last line of an address without answer, from the parsed last line
  // or (without a resolved last line, the input-lines option clear and no
  // LastLine field) the input's City, State and Zip fields: the city and
  // state as given or, with UPDATE_UNCORRECTED_CITYSTZIP, as the data names
  // them; the ZIP Code when it lies in the city (coded), the city's only ZIP
  // Code when asked for, else as given (five digits of a ZIP+4 text); none
  // for a unique ZIP Code outside a given city. The last line's key set and
  // flags are copied.
  static void FillUnmatchedLastLine(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                    const DataFiles::CLastLineInterface& lastLine,
                                    DataFiles::CCityStateDataInterface& cityState, CMatchingOutput& output);

  // The ZIP Code elements of the parsed last line, before an answer is
  // resolved: the line is its city, state and ZIP part (ZIP Code and add-on)
  // joined by one blank, empty parts left out; the list holds the ZIP Code
  // (element 348), the add-on (343) and the whole ZIP part (19), each with
  // its place in that line (an empty one as a zero-length element at the
  // line's end). The list and its text become the output's last-line
  // elements.
  static void BuildLastLineElements(const DataFiles::CLastLineInterface& lastLine, CMatchingOutput& output);

  // The unit's designator (element 9) and number (element 8) appended to
  // text, the number first for an ordinal after the designator FLOOR (1125);
  // nothing for a designator that lacks what it needs.
  static void AppendUnitElements(std::int32_t designatorId, const std::string& designator,
                                 const std::string& number, std::string& text, CElementList& elements);
  // The units on one block line that the answer did not use (with a
  // designator id unless flag is set), not repeated inside the delivery
  // line and not a CMRA's PMB number, each appended to text once; at a CMRA
  // without PMB the last one's number becomes the PMB.
  static void CollectLineSecondary(const CMatchingPrefs& prefs, int line, const CAnswerCandidate& answer,
                                   CParsedAddressInterface& parser, std::string& text, CElementList& elements,
                                   bool flag, CMatchingOutput& output);
  // CollectLineSecondary over the delivery line and then the unit line (the
  // unit line first at a CMRA without PMB).
  static void CollectLeftoverSecondary(const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                                       CParsedAddressInterface& parser, std::string& text, CElementList& elements,
                                       bool flag, CMatchingOutput& output);
  // ConfirmDPVWithSecondary with the secondary text the answer left over.
  static void ConfirmDPV(const CMatchingInput& input, const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                         Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                         const CMatchingOutput& plain, CMatchingOutput& output, bool secondaryLineFlag,
                         const CDPVLookups& lookups);
  // The output's primary address line and its elements from its components:
  // box and route forms as their words and number, streets as number,
  // directionals, name and suffix.
  static void ComposePrimaryLine(const CMatchingPrefs& prefs, CMatchingOutput& output);
  // The second address of a dual address among the readings of the delivery
  // line, written as the output's dual address line with its elements.
  static void BuildDualAddressLine(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                   bool qualifierFlag, CParsedAddressInterface& parser, bool military,
                                   CMatchingOutput& output);
  // A non-empty text equal, ignoring case, to the output's address line 1 or
  // 2, urbanization line, firm or extra block line.
  static bool IsOutputLine(const std::string& text, const CMatchingOutput& output);
  // Whether the answer stands for an input line: the line has a role in the
  // parse other than that of the alternate line, or is the firm line. The
  // alternate line (the nearest free line above the delivery line) is only
  // remembered by the parser; no match reads it, so its text has to stay in
  // the output.
  static bool IsInputLineUsed(const CParsedAddressInterface& parser, int line);
  // Outside the input-lines option: the text holds both key texts of the
  // record, the second after its start.
  static bool TextHoldsBothKeys(const CMatchingPrefs& prefs, const std::string& text,
                                const DataFiles::CPlus4Data& record);

  // City (element 17), state (18) and ZIP+4 text (19) joined by one blank,
  // and the whole line as element 20.
  static void BuildLastLineText(const std::string& city, const std::string& state, const std::string& zipPlus4,
                                std::string& text, CElementList& elements);
  // The output's primary address line, its unit as the secondary text and
  // its last line, each with its elements.
  static void BuildLineParts(const CMatchingPrefs& prefs, bool military, CMatchingOutput& output);
  // The texts an answer's address lines are made of: the line parts; a
  // CMRA's PMB recovered from the extraneous text; the secondary text (the
  // answer's unit and what it left over of the input's units, cased as a
  // composed line); the delivery line (primary 495, secondary 496, the PMB
  // 232 under PMB_OUTPUT 2, the extraneous PMB 558) and the secondary line
  // (with the PMB under PMB_OUTPUT 0); the firm line of a firm answer; the
  // alternate input lines the parse did not use; the remainder; the dual
  // line. Element tags are record field ids.
  static void AssembleOutputAddress(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                    CParsedAddressInterface& parser, bool military, const CAnswerCandidate& answer,
                                    CMatchingOutput& output);

  // The output's line separator (from the input's block); under the
  // address-block option the block of the lines to print with its elements:
  // a matched (or, with INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS, any)
  // address shows its standardized part, an unmatched one its input parts;
  // under the input-lines option the input's other lines stay around it,
  // each tagged with the field id of its line (112 without one).
  static void BuildStandardAddressBlock(const CParsedAddressInterface& parser, bool matched,
                                        const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                        const CMatchingInput& input, CMatchingOutput& output);
  // Urbanization (12), firm (13), extra block line (112), the two address
  // lines in the line order with their elements, the last line with its
  // elements.
  static void AppendLastLineElements(const CMatchingPrefs& prefs, const CMatchingOutput& output, std::string& block,
                                     CElementList& elements);
  // The input's firm (13), urbanization (12), address lines (15, 16) and
  // last line (20), cased; with UPDATE_UNCORRECTED_5DIGIT_ZIP and a ZIP Code
  // the output's last line instead of the input's.
  static void AppendInputParts(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                               const CMatchingInput& input, const CMatchingOutput& output, std::string& block,
                               CElementList& elements);

  // The input's urbanization, address lines and firm, cased, as the output's
  // (lines the last line uses stay empty); each address line one element
  // 112.
  static void CopyInputLines(const CParsedAddressInterface& parser, const DataFiles::CLastLineInterface& lastLine,
                             const CMatchingPrefs& prefs, CMatchingOutput& output, bool uniqueZip);
  // The same from the parser's roles (delivery line, secondary line, firm
  // line, urbanization), with the delivery line as the delivery address line.
  static void CopyInputLinesReordered(CParsedAddressInterface& parser, const DataFiles::CLastLineInterface& lastLine,
                                      const CMatchingPrefs& prefs, CMatchingOutput& output, bool uniqueZip);
  // The nearest non-empty line above the first line the parse uses goes
  // into address line 1 (line 1 moving down to an empty line 2).
  static void PlaceLeadingLines(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser, bool military,
                                CMatchingOutput& output);
  // The output of a parsed input that no search ran for: the input's
  // components, its unmatched last line and its own lines. The line
  // separator stays.
  static void FillUnmatchedOutput(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                  CParsedAddressInterface& parser, const DataFiles::CLastLineInterface& lastLine,
                                  DataFiles::CCityStateDataInterface& cityState, CMatchingOutput& output);

  // The answer selection of one address (other parts of the engine call it
  // FinishMatch): the output cleared (its line separator kept), the parsed
  // last line's ZIP elements, the stack's outcome as OutcomeCode with
  // MatchSucceeded (outcome 0 or 1) and MatchAttempted; a matched answer
  // resolved through its location forms, any other through ResolveAnswer.
  // A line longer than CT_PRIMARY_ADDRESS_LENGTH_LIMIT is resolved again in
  // the kind-3 form with abbreviated preferences when the answer has one;
  // otherwise it stays long.
  static void RunAnswerSelection(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                 Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                                 CCASSAnswerStack& stack, CMatchingOutput& output, const CMatcherServices& services);
  // Which location form of a matched answer is output (AbbreviateAddressLine,
  // KEEP_ALIAS_ADDRESS and the line-length limit decide); false, with nothing
  // resolved, for an answer without forms or an exact high-rise record with
  // flag bit 8. The stack ends holding the last form resolved.
  static bool ChooseLocationForm(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                 Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                                 CCASSAnswerStack& stack, CMatchingOutput& output, const CMatcherServices& services);
  // The stack's first answer switched to the form, made the stack's only
  // answer (its secondary-line flag kept) and resolved into output.
  static void ResolveWithLocationKind(CLocationFormRequest form, const CMatchingPrefs& prefs,
                                      const CMatchingInput& input, Parsing::CAddressBlockParser& parser,
                                      const DataFiles::CLastLineInterface& lastLine, CCASSAnswerStack& stack,
                                      CMatchingOutput& output, const CMatcherServices& services);
  // One entry of the address-suggestion list (other parts of the engine call
  // it FormatSuggestion): line, city, state and ZIP+4 of a street candidate,
  // set off by the suggestion list's field delimiter; empty for a candidate
  // without street location or equal to the resolved address (its line equal
  // to address line 1 or 2 ignoring case, and the same ZIP Code).
  static void BuildSuggestionEntry(const CMatchingOutput& resolved, const CMatchingPrefs& prefs,
                                   const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate,
                                   DataFiles::CCityStateDataInterface& cityState, std::string& entry);
  // A neutral output of one candidate for a DPV query (other parts of the
  // engine call it BuildAnswerOutput); in the DPV form the two-'#' flag of
  // the leftover secondary.
  static void BuildDPVLookupAnswer(Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                                   const CAnswerCandidate& candidate, CMatchingOutput& output, bool dpvForm,
                                   DataFiles::CCityStateDataInterface& cityState);
  // Component standardization: the component input's Primary, PreDir,
  // Street, Suffix, PostDir, UnitDes, UnitNum, PMB text (ExtraComponent),
  // City, State and Zip cased into the output, the result type given, a box
  // or route without primary number taking the unit number; line parts,
  // address lines, secondary line and the block of the standardized part.
  static void Run(const CMatchingInput& components, std::int32_t resultType, const CMatchingPrefs& prefs,
                  CMatchingOutput& output);

  // Resolves the answer the stack holds (or, without a match, the input
  // alone) into the output: components of the caller's and of the neutral
  // formats, last line, ZIP+4 codes, DPV confirmation, delivery point; a DPV
  // fallback or a weak unconfirmed one-word street name more than two edits
  // (two with a directional or suffix mismatch) from the input's gives the
  // input back (outcome 2); then the assembled texts, result or error code,
  // directional change bits, address lines (the input's own lines for an
  // address not standardized), address block and vanity block.
  static void ResolveAnswer(const CMatchingPrefs& prefs, const CMatchingInput& input,
                            Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                            const CAnswerStackInterface& stack, CMatchingOutput& output,
                            const CMatcherServices& services);
  static void ClearOutputKeepSeparator(CMatchingOutput& output);
  // For a unique-ZIP address given back as its lines: which of address
  // lines 1 and 2 is the delivery address line (a line of digits only or
  // one beginning "C/O" is not; a line holding the primary number and
  // street, or a house number and more words, is).
  static void ChooseUniqueZipDeliveryLine(CParsedAddressInterface& parser, CMatchingOutput& output);
  // Under the address-block option the vanity block: a copy of the address
  // block, or under the input-lines option the input's lines in their own
  // order, the last line's lines (one, or city, state and ZIP lines), the
  // delivery and secondary lines standardized as the CT_* vanity
  // preferences ask when the address matched (or
  // INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS); a PMB line only under
  // PMB_OUTPUT 1. Empty lines are left out; no other input line is dropped.
  static void BuildVanityAddressBlock(const CParsedAddressInterface& parser, bool matched,
                                      const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                      const CMatchingInput& input, CMatchingOutput& output);
  // The vanity block's element values by field id (firm, city, state, ZIP
  // Code, add-on, ZIP+4, last line, lines, PMB, extraneous PMB, extra
  // information, urbanization, dual line) and its primary and secondary
  // lines with their elements; pmbOwnLine when the input's PMB stands on a
  // line of its own.
  static void CollectAddressBlockLines(const CParsedAddressInterface& parser, const CMatchingPrefs& prefs,
                                       const DataFiles::CLastLineInterface& lastLine, bool military,
                                       std::map<int, std::string>& values, const CMatchingOutput& output,
                                       std::string& primary, CElementList& primaryElements, std::string& secondary,
                                       CElementList& secondaryElements, bool& pmbOwnLine);
  // The block lines of the last line: all three its one line, or its first,
  // middle and last line (-1 without a last line).
  static void FindLastLineRoles(const CParsedAddressInterface& parser, const CMatchingPrefs& prefs,
                                const DataFiles::CLastLineInterface& lastLine, int& first, int& second, int& third);

  // One composition of address lines 1 and 2 (with their elements) and the
  // firm field from the texts the assembly left in the output: the unit in
  // the delivery line (UnitOutput 0, or when a firm or alternate line forces
  // it) or on a line of its own (1, 2); the PMB by PMB_OUTPUT (a box answer's
  // always beside the box line); the firm apart by FIRM_OUTPUT; the dual
  // line under the dual-line option, the extra words under
  // KEEP_EXTRA_PRIMARY_DATA; lines swapped under the line-order option,
  // else an empty line 1 takes line 2 under PRIMARY_ADDRESS_OUTPUT 0.
  static void ComposeAddressLines(const CMatchingPrefs& prefs, CMatchingOutput& output);
  // ComposeAddressLines; under the short-line option a measured line longer
  // than the short-line limit composes again with UnitOutput 2.
  static void BuildAddressLines(const CMatchingPrefs& prefs, CMatchingOutput& output);

  // target := source; then, when other is not empty and differs from
  // source, a blank and other, each with its elements.
  static void CopyLineWithExtra(const std::string& source, const CElementList& sourceElements,
                                const std::string& other, const CElementList& otherElements, std::string& target,
                                CElementList& targetElements);

  // Designator and number of the parser's current unit: without a
  // designator id "#" (when flag is set or the input wrote a designator) or
  // nothing; else the full word under UNIT_DESIGNATOR_FORMAT 2, otherwise the
  // unit abbreviation (with "." under format 1 when the full word is
  // longer), cased as a designator. The number formatted and cased; after
  // the designator FLOOR (1125) an ordinal loses its ending.
  static void FormatCurrentUnit(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser, bool flag,
                                std::string& designator, std::string& number);
  // The designator of the matched unit: the word form of the format, or for
  // format 3 the input's designator of the unit the answer used when it is
  // the standard abbreviation or the full word or too far from both to
  // correct, the abbreviation when one edit away, the full word when one or
  // two edits away from it.
  static std::string FormatMatchedUnitDesignator(int format, std::int32_t id, const CAnswerCandidate& answer,
                                                 CParsedAddressInterface& parser);
  // The first unit candidate (from the first, or from the next) whose
  // position the answer did not use, formatted; both texts empty and false
  // when there is none.
  static bool FirstLeftoverUnit(bool fromFirst, const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                                CParsedAddressInterface& parser, bool flag, std::string& designator,
                                std::string& number);

  // A block line that belongs to the last line (one of its name entries
  // names the line), or whose words are at most two that may be
  // directionals and one that may be a suffix, nothing else.
  static bool IsLastLineLike(CParsedAddressInterface& parser, const DataFiles::CLastLineInterface& lastLine, int line);

  // The hashed delivery point of the output's primary number and, when its
  // DPV footnotes begin with AABB and hold no C, its unit (not a unit "0"
  // after an all-digit primary); a primary confirmed only without its
  // trailing letter (TA after the first footnote) loses that letter.
  static std::int32_t ComputeDeliveryPoint(const CMatchingOutput& output);
  // With DPV or DSF2 processing on: "A1", then for an output primary number
  // that is empty or only letters "M1" on a street reading, "P1" (empty) or
  // "P3" on a box reading; stored as the output's DPV footnotes.
  static void SetNoMatchDPVFootnotes(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser,
                                     CMatchingOutput& output);

  // The error code of an address not coded: a DPV failure of a withdrawn
  // ZIP+4 (491-496); 422 for an answer without add-on unless the input is
  // given back; 113 foreign (the preparation resolved another country than
  // US) or 216 unique ZIP, else the last-line table over the statuses of
  // city, state and ZIP (113 instead when the ZIP token is not numeric and
  // was not found); the code of several or invalid answers; 311 no primary
  // number, 312 no street name, 313 no delivery line (the last that holds);
  // else 500.
  static void AssignErrorCode(const CMatchingPrefs& prefs, const CMatchingInput& input,
                              const Parsing::CAddressBlockParser& parser, const DataFiles::CLastLineInterface& lastLine,
                              const CAnswerStackInterface& stack, CMatchingOutput& output);

  // Only for a withdrawn ZIP+4: the error code of the DPV failure that the
  // output's footnotes name (491-494, 496), else -1, stored as the output's
  // result code. True when a code was set.
  static bool AssignDPVFailureCode(const CMatchingPrefs& prefs, CMatchingOutput& output);

  // The error code of several, ambiguous or invalid answers by the output's
  // match status (311, 313, 411-413, 423, an ambiguity code 413-421), else
  // -1, stored as the output's result code. True when a code was set.
  static bool AssignMultipleMatchCode(const CAnswerStackInterface& stack, const Parsing::CAddressBlockParser& parser,
                                      CMatchingOutput& output);

  // Of the neutral output BuildDPVLookupAnswer fills, only what a DPV query
  // reads, equal to it: street parts, primary number, units and PMB, the
  // result type, ZIP Code and its flags, add-on, carrier route and its
  // phantom flag, the default flag, the two-'#' flag in the DPV form. City,
  // state and county are not looked up and stay empty. The answer starts
  // from a fresh output.
  static CMatchingOutput BuildDPVQueryAnswer(Parsing::CAddressBlockParser& parser,
                                             const DataFiles::CLastLineInterface& lastLine,
                                             const CAnswerCandidate& candidate, bool dpvForm,
                                             DataFiles::CCityStateDataInterface& cityState);
  // Of BuildDPVQueryAnswer's answer, only what the DPV key of a query reads,
  // equal to it: ZIP Code and its flags, add-on, carrier route and its
  // phantom flag, primary number, pre-directional, units and PMB, the result
  // type and the default flag, the two-'#' flag in the DPV form. The street
  // name, suffix, post-directional, urbanization, extra words, delivery
  // point, check digit and congressional district stay empty. The parser
  // takes the same steps.
  static CMatchingOutput BuildDPVKeyAnswer(Parsing::CAddressBlockParser& parser,
                                           const DataFiles::CLastLineInterface& lastLine,
                                           const CAnswerCandidate& candidate, bool dpvForm,
                                           DataFiles::CCityStateDataInterface& cityState);
  // The ZIP Code part of FillLastLine: the ZIP Code in five digits, the
  // unique-ZIP and PO-box-only flags, coded.
  static void FillLastLineZip(const DataFiles::CLastLineInterface& lastLine,
                              const DataFiles::CLocationMinusData& location, CMatchingOutput& output);
};

}  // namespace AddressMatching::MatchingLogic
