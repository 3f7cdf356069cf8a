#pragma once
// The ZIP+4 assignment of a street match: the add-on and delivery point a
// house number selects in a street record's ranges (numeric, grid and text
// ranges, room lists, records whose data lies with a base record, two-slot
// records), the choice among the street records a firm search selected, the
// street selected for the current street's assignment and the range
// information the caller asked for. The stage keeps the street selected;
// everything else it works on is handed to it.

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <utility>

#include "lookup/lookup_context.h"
#include "street/assignment/street_record_choice.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment.h"
#include "street/ranges/range_entries.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class SecondaryStage;
class StreetCandidateMatcher;
class StreetRecordCandidate;
class TextRangeStage;
struct NumberReading;
struct StreetCandidatePool;
struct StreetMatchWorkspace;
struct StreetSearchInput;

// Whether the house number's trailing letter is the street's directional
// (pre or post); allowLonger accepts a number longer than its saved length.
using SuffixLetterTest =
    std::function<bool(const StreetSearchInput& input, std::int32_t pre, std::int32_t post, bool allowLonger)>;

// The engine's parts the ZIP+4 assignment reads and fills.
struct Zip4AssignmentInputs {
  AmsDatabase& database;
  const AFBUF& afbuf;
  const BFBUF& bfbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetCandidatePool& candidatePool;
  StreetCandidateMatcher& candidateMatcher;
  StreetMatchWorkspace& streetWorkspace;
  LookupContext& lookup;
  TextRangeStage& textRanges;
  SecondaryStage& secondary;
  SuffixLetterTest suffixLetterIsDirectional;
};

class Zip4AssignmentStage {
 public:
  explicit Zip4AssignmentStage(Zip4AssignmentInputs inputs) : in_(std::move(inputs)) {}

  // The add-on of house number a in a range entry (the free
  // ComputeRangeAddon); a marker code's value goes to the current result.
  RangeAddon ComputeRangeAddon(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                               std::uint16_t a, RangeEntryKind kind, std::uint8_t addOnHigh);

  // Appends a record of the street the candidate stands for, in ZIP Code
  // zip, with a copy of the candidate's primary record locator, the ZIP
  // Code's street-name list and whether the street record (the located one
  // when none is given) is a two-slot record. In wide street data the
  // record's city key goes to the candidate's key text (six characters),
  // and the record takes the state and finance number of the ZIP Code's
  // city with that key.
  void RecordStreetForRangeInfo(std::int32_t zip, StreetRecordCandidate& candidate,
                                const std::uint8_t* record = nullptr);
  // Appends a range with the kind (the matched entry's parity bits, 0 for a
  // room record), the detail's add-on span and the range's high-end and
  // low-end texts to the last street recorded; dropped when none is.
  void RecordRangeInformation(std::uint8_t kind, const StreetRecordDetail& detail, const std::string& highText,
                              const std::string& lowText);

  // The ZIP+4 assignment of a street record of the current ZIP Code (the
  // candidate pool header's): the add-on and delivery point the house
  // number selects, into the detail. Answers 0, 17, 33, 49 or 57, with bit
  // 7 when the input's add-on confirmed it. A record type byte of 64 or
  // more leaves status -4 in the binary-match workspace, a record, detail
  // entry or list reaching outside the street data status -7; both answer
  // 0 and read nothing more. moreForms is set to 1 when the caller should
  // try the next reading; candidateIndex (the candidate's 1-based index in
  // the pool), cursor and candidate may be null.
  int AssignZip4(const std::uint8_t* record, StreetRecordDetail& detail, StreetSearchInput& input,
                 std::uint8_t& moreForms, std::int32_t* candidateIndex, NumberFormCursor* cursor,
                 StreetRecordCandidate* candidate);
  // The next form to try: the current one + 1, after form 2 form 0.
  // Nothing without a cursor or forms.
  static void AdvanceNumberForm(NumberFormCursor* cursor, std::int32_t formCount);
  // The assignments by record type (entries already known to lie in the
  // street data): numeric ranges of types 0 and 3 (fraction marks for 3),
  // grid numbers of type 1, text ranges of type 2.
  int AssignZip4FromNumericRanges(const std::uint8_t* record, bool fractionMarks, StreetRecordDetail& detail,
                                  StreetSearchInput& input, std::uint8_t& moreForms, std::int32_t* candidateIndex,
                                  NumberFormCursor* cursor, StreetRecordCandidate* candidate);
  int AssignZip4FromGridRanges(const std::uint8_t* record, StreetRecordDetail& detail, StreetSearchInput& input,
                               std::int32_t* candidateIndex, StreetRecordCandidate* candidate);
  int AssignZip4FromTextRanges(const std::uint8_t* record, StreetRecordDetail& detail, StreetSearchInput& input,
                               std::int32_t* candidateIndex, NumberFormCursor* cursor,
                               StreetRecordCandidate* candidate);
  // 1 when the add-on agrees with an add-on read from the input (an
  // unreadable digit on either side agrees) while the workspace's check is
  // on, and the input add-on's unreadable digits, if any, plus the
  // reading's do not exceed 2; the workspace's confirmation is then set.
  int CheckAddonAgainstInput(std::int32_t unreadable, std::int32_t addOn);
  // The texts of a matched range: the flags and the input's word into the
  // workspace, both ends printed there (the list ends replacing their last
  // three digits with replace), house number n (and its fraction or
  // suffix letter) into the input's number text, and the delivery point
  // into the detail and the reading; answers the delivery point.
  std::int32_t FillMatchedRangeTexts(std::uint32_t detailLow, std::uint32_t detailHigh, std::uint16_t listLow,
                                     std::uint16_t listHigh, std::uint32_t n, std::uint8_t flags, bool replace,
                                     std::uint8_t lowMark, std::uint8_t highMark, bool lowDigitsUnknown,
                                     StreetRecordDetail& detail, StreetSearchInput& input, NumberReading& reading);
  // The firms of a building: when the room list of the range that holds
  // the house number names firms (entries with the firm flag), the chosen
  // candidate is marked for the firm-name search (its copy-to-secondary
  // word) and the binary-match workspace goes into firm mode, bounded to
  // the firm-name table entries whose holdout lies in this list. Answers
  // whether the list names a firm.
  bool MarkFirmHoldouts(const std::uint8_t* list, std::int32_t count);
  // The room step of a default (high-rise) record with room list `list` of
  // count entries: the add-on from the input's add-on, the secondary
  // ranges, the unit designator or the default entry (0 none, 10000 only
  // the default mark left). confirmed is set when the walk confirmed it.
  std::int32_t AssignZip4FromRoomList(const std::uint8_t* list, std::int32_t count, std::int32_t zip,
                                      std::uint8_t& confirmed, StreetRecordDetail& detail, StreetSearchInput& input,
                                      bool extension, std::int32_t extensionLow, std::int32_t extensionHigh);
  // The add-on span of room entry `index` (-1 none): to its range end
  // when it carries one.
  void SetRoomAddonRange(const std::uint8_t* list, StreetRecordDetail& detail, std::int32_t addOn, std::int32_t index);
  // The one add-on code the list's entries agreeing with the input's
  // add-ons share, or 0.
  std::uint16_t CommonInputAddonOfRooms(const std::uint8_t* list, std::int32_t count);

  // The choice among the street records the firm search selected (the
  // binary-match workspace's selected record numbers, in the pool's ZIP
  // Code): 58 with the chosen record, its add-on and range written to the
  // workspace, 0 for no choice, -1 when the ZIP Code has no street data
  // (or the only selected record cannot be read).
  std::int32_t ChooseStreetRecord(StreetCandidatePool& pool);
  // The same for several selected records: 58, 0, or -1 when one cannot
  // be read.
  std::int32_t ChooseAmongStreetRecords(StreetCandidatePool& pool);
  // The selected records as choices: into a those among the pool's
  // accepted record numbers (all, when it has none), the others into b.
  // False when a record cannot be read.
  bool PartitionStreetRecords(std::list<StreetRecordChoice>& a, std::list<StreetRecordChoice>& b,
                              StreetCandidatePool& pool);
  // Writes the choice as the workspace's answer; its room kind bits.
  std::uint8_t RecordStreetRecordChoice(const StreetRecordChoice& choice);
  // A selected record's add-on high as a number; 0 without one (or when
  // the data does not hold the record).
  std::int32_t StreetRecordAddOnHigh(const std::uint8_t* record);
  // A selected record's room kind bits (its flags & 0xC0); 0 when the data
  // does not hold the record.
  std::uint8_t StreetRecordFlagBits(const std::uint8_t* record);

  // The street record of the binary-match workspace's street index in its
  // ZIP Code, kept in streetSelection, whose type sets the number's
  // record-type flag: 0, or -2 (no street data), -4 (no record), -3 (a
  // record count outside 1-1264), -7 (a type byte of 64 or more); also
  // left in the workspace's status when not 0.
  std::int32_t SelectStreetRecord(StreetSearchInput& input);
  // The number's three record-type flags kept in the street-match
  // workspace; answers the type 1 flag.
  std::int32_t SaveRecordTypeFlags(const StreetSearchInput& input);
  // 1 when one of the number's record-type flags differs from the kept
  // ones, else 0.
  std::int32_t RecordTypeFlagsChanged(const StreetSearchInput& input);
  // The ZIP+4 assignment for the street selected in the binary-match
  // workspace's ZIP Code: the dispatcher's answer in the workspace's
  // chosen candidate, else the add-on of the street's header detail record
  // with the house number's delivery point (the result's street-default
  // flag set). 0, 104 (nothing found), -5 (no street data), -7 (more than
  // 512 detail records, or one outside the street data), -8 (no detail
  // records); also left in the workspace's status. Without a house number
  // only a lone detail record or a header is assigned.
  std::int32_t AssignZip4ForCurrentStreet(StreetSearchInput& input);
  // Whether the selected street's first detail record is its header (it
  // names no numbers; its add-on is the street's default).
  bool CurrentStreetOpensWithHeader();

  // A record whose ZIP+4 data lies with its base record: its single detail
  // record names a primary number (into numberText, at most 11
  // characters), whose flagged detail among the base record's gives the
  // add-on: 33 directly (or a room list's default), 34 the default of the
  // room step, 49 the room step's add-on; -1 when nothing matches.
  std::int32_t MatchBaseRecordDetail(const std::uint8_t* record, std::int32_t zip, std::string& numberText,
                                     StreetRecordDetail& working, StreetSearchInput& input);
  // The match taken into the workspace's chosen candidate when it is not
  // below the chosen candidate's result: 0 taken, 1 not.
  std::int32_t ResolveCrossReferencedRecord(const std::uint8_t* record, std::int32_t zip, std::string& numberText,
                                            StreetRecordDetail& working, StreetSearchInput& input);
  // The high-rise confirmation flag of an add-on taken through a second
  // slot: 1 in directories of format version below 6; otherwise 0 when an
  // alias record of the ZIP+4 (ZIP Code, the detail's add-on) confirms the
  // street name, the packed house number and the detail's secondary text
  // (its value, when positive, becomes the workspace's alias record
  // number), else 1.
  std::uint8_t HighRiseConfirmation(std::int32_t zip, const StreetRecordDetail& detail, std::uint32_t number,
                                    std::int32_t nameIndex);
  // The same for the second slot of a two-slot record, which also becomes
  // a pool entry (the candidate count, when given, is updated): 0 taken,
  // 1 not. number goes to the entry as its hexadecimal secondary text and
  // as the mode of its related ranges.
  std::int32_t ResolveSecondSlot(const std::uint8_t* record, StreetRecordDetail& working, StreetSearchInput& input,
                                 std::int32_t* candidateCount, StreetRecordCandidate* candidate, std::uint32_t number);
  // The results of an accepted text range: the parity and the input's
  // word, the matched low and high texts into the binary-match workspace,
  // the output number text into the input (patterns 1 and 2) and the
  // delivery point and hyphen-skipped flag into the detail. Mode 1 takes
  // the ends of the secondary-list entry listEntry; the steps are the
  // hundreds the add-on computation counted below and above the number.
  void FinishRangeAssignment(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                             std::uint32_t value, std::uint8_t parity, int mode, int pattern,
                             StreetRecordDetail& detail, StreetSearchInput& input, std::uint8_t lowSteps,
                             std::uint8_t highSteps);

  // The street record the current street's assignment works on.
  StreetSelection streetSelection;

  // The inputs the stage was given, for the steps that work for it.
  AmsDatabase& Database() { return in_.database; }
  const AFBUF& Afbuf() const { return in_.afbuf; }
  const BFBUF& Bfbuf() const { return in_.bfbuf; }
  BinaryMatchWorkspace& BinaryWorkspace() { return in_.binaryWorkspace; }
  StreetCandidatePool& CandidatePool() { return in_.candidatePool; }
  StreetCandidateMatcher& CandidateMatcher() { return in_.candidateMatcher; }
  StreetMatchWorkspace& StreetWorkspace() { return in_.streetWorkspace; }
  LookupContext& Lookup() { return in_.lookup; }
  TextRangeStage& TextRanges() { return in_.textRanges; }
  SecondaryStage& Secondary() { return in_.secondary; }
  std::uint8_t DpvThisCall() const { return in_.lookup.dpvThisCall; }
  bool SuffixLetterIsDirectional(const StreetSearchInput& input, std::int32_t pre, std::int32_t post,
                                 bool allowLonger) const {
    return in_.suffixLetterIsDirectional(input, pre, post, allowLonger);
  }

 private:
  std::int32_t TakeBaseRecordDetail(std::span<const std::uint8_t> detail, int baseType, const std::uint8_t* record,
                                    std::int32_t zip, const std::string& numberText, StreetRecordDetail& working,
                                    StreetSearchInput& input);
  std::int32_t TakeBaseRoomDefault(const std::uint8_t* record, const std::uint8_t* list, const std::string& numberText,
                                   StreetRecordDetail& working);
  std::int32_t AddSecondSlotEntry(const std::uint8_t* slot, const std::string& text, bool listMode, std::int32_t n,
                                  StreetRecordCandidate& candidate, const StreetRecordDetail& working,
                                  std::uint32_t number);

  Zip4AssignmentInputs in_;
};
