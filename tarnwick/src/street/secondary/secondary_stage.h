#pragma once
// The secondary numbers and units of a street match: the formatting of a
// secondary number into its directory range's form, the scans and the walk
// of a street record's secondary records, the pickers that choose among the
// units a walk collected, the SuiteLink suite's walk and the unit texts of
// the input line. The stage keeps the secondary text held from earlier
// candidates; everything else it works on is handed to it.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"
#include "street/assignment/street_record_detail.h"
#include "street/secondary/secondary_groups.h"
#include "street/secondary/text_pair_table.h"

class AFBUF;
class AmsDatabase;
class BinaryMatchWorkspace;
class DirectorySearchStep;
class InputTextTable;
class SecondaryTextCollector;
class StreetCandidateMatcher;
struct SecondaryOutputRecord;
struct StreetCandidatePool;
struct StreetChoice;
struct StreetMatchDetail;
struct StreetMatchWorkspace;

// The engine's parts the secondary stage reads and fills.
struct SecondaryStageInputs {
  AmsDatabase& database;
  DirectorySearchStep& searchStep;
  InputWords words;
  const AFBUF& afbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetCandidatePool& candidatePool;
  StreetCandidateMatcher& candidateMatcher;
  const StreetMatchWorkspace& streetWorkspace;
  const LookupContext& lookup;
  DpvConfirmation dpvConfirms;
};

class SecondaryStage {
 public:
  explicit SecondaryStage(SecondaryStageInputs inputs) : in_(std::move(inputs)) {}

  // Secondary numbers in the form of their directory range. Mode 0 reads the
  // choice's text, modes 1 and 2 the workspace's input secondary, mode 3 the
  // output record's input secondary (characters, after the padding zeros).
  // The low and high texts are codes (characters in mode 3); a high count
  // of 0 means the record has no high end. The text handed on goes to the
  // choice's spareText with the write flag, else to the workspace's output
  // secondary; mode 3 writes its result into the record's secondary.
  void FormatSecondaryNumber(std::int32_t mode, std::int32_t lowCount, std::int32_t highCount, const std::uint8_t* low,
                             const std::uint8_t* high, bool replace, bool strip, bool write, StreetChoice* choice,
                             SecondaryOutputRecord* record, std::uint8_t workspaceByte);
  // Unpacks a record's packed low and high secondary texts (nothing without
  // a low text), keeps their raw bytes in the workspace and formats.
  void DecodeRecordSecondary(const std::uint8_t* packedLow, const std::uint8_t* packedHigh, std::int32_t mode,
                             bool strip, bool replace, bool write, std::uint8_t workspaceByte, StreetChoice* choice,
                             SecondaryOutputRecord* record);

  // Scans of a group of secondary records (the holdout entries of one range
  // of the current street data, count of them). Raw add-ons are the stored
  // four BCD digits read big-endian.
  // 1 when a record carries a secondary range (flag 0x02), else 0.
  std::int32_t HasSecondaryRecords(const std::uint8_t* group, std::int32_t count);
  // The raw add-on of the first record with flags 0x01 and 0x02 clear and
  // 0x10 set whose designator code is code; its index into index. 0 when
  // none does, the index left alone.
  std::uint16_t FindDesignatorOnlyRecord(const std::uint8_t* group, std::int32_t count, std::int32_t code,
                                         std::int32_t& index);
  // The raw add-on of the first record with none of 0x01, 0x02 and 0x10;
  // its index into index. 0 when none does, the index left alone.
  std::uint16_t FindPlainRecord(const std::uint8_t* group, std::int32_t count, std::int32_t& index);

  // The directory's code of a secondary designator word: 0x40 with the
  // level table's code for the exact words LBBY, UPPR, LOWR, BSMT, PH and
  // FL, 0x80 with the unit table's code for any other word; 0 when the
  // table has no entry of the word's whole length.
  std::int32_t EvaluateDesignator(const char* word);

  // Secondary candidates: the check of one against the input's secondary
  // number, the detail made of one, and the pickers that choose one among
  // those a walk collected. Candidate vectors hold at most 32 snapshots;
  // count is the number of them to look at.
  // Builds the candidate's secondary text from the input (from the match's
  // first byte on) and keeps the better of it and the held one; the
  // delivery digits go to remainderScore (-1 for none) and the text to
  // remainderText. True when the digits lie in 0-99.
  bool CheckSecondaryCandidate(StreetCandidate& candidate, const std::string& input, const std::string& work,
                               std::int32_t length);
  // A detail of the candidate: integer add-on, delivery digits and text,
  // the range texts; its designator code becomes the chosen one.
  StreetRecordDetail DetailFromCandidate(const StreetCandidate& candidate);
  // Converts a collected detail's raw add-ons and marks whether its record's
  // designator agrees with the expected one (0 or 200: with the input's).
  void PrepareSecondaryDetail(StreetRecordDetail& detail, std::int32_t recordCode, std::int32_t expectedCode);
  StreetRecordDetail PickDesignatorMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                         const std::vector<StreetCandidate>& candidates, StreetCandidate& out);
  StreetRecordDetail PickFirstPassMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                        const std::vector<StreetCandidate>& candidates, StreetCandidate& out);
  StreetRecordDetail PickZeroCodeMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                       const std::vector<StreetCandidate>& candidates, StreetCandidate& out);
  StreetRecordDetail PickUnbridgedMatch(const std::list<StreetRecordDetail>& details, std::int32_t count,
                                        const std::vector<StreetCandidate>& candidates, StreetCandidate& out);
  StreetRecordDetail PickSoleCandidate(std::int32_t count, const std::vector<StreetCandidate>& candidates,
                                       StreetCandidate& out);
  // The one candidate DPV confirms (at once one whose text is to be
  // converted); several confirmed and no tie-break: empty and ambiguous.
  StreetRecordDetail PickDpvConfirmed(std::int32_t zip, std::int32_t count,
                                      const std::vector<StreetCandidate>& candidates, StreetCandidate& out,
                                      const std::string& primary);
  // The index of the candidate that fits the input's secondary best among
  // equally confirmed ones; index untouched when none does.
  void ChooseAmongEqualCandidates(std::int32_t& index, std::int32_t count,
                                  const std::vector<StreetCandidate>& candidates);
  // Copies the reading of the first detail with the add-on into target.
  static void CopyStreetChoiceByAddOn(const std::list<StreetRecordDetail>& details, StreetRecordDetail& target,
                                      std::uint32_t addOn);
  // Appends the candidate's secondary range under the last primary range
  // recorded, when range information was asked for.
  void ReportSecondaryRange(const StreetCandidate& candidate, const std::uint8_t* group, std::uint8_t closing);
  // The secondary walk of a street record's block of secondary records:
  // the detail whose add-on answers the input's secondary number (add-on 0
  // when none does). foundOut is set to 1 when the input's own add-on
  // confirmed a record, defaultOut when a default record matched;
  // bestCandidate receives the best snapshot when exactly one default unit
  // record matched.
  StreetRecordDetail process_room_binary(const std::uint8_t* block, std::int32_t count, std::int32_t zip,
                                         std::int32_t& foundOut, std::int32_t& defaultOut,
                                         const std::string& primaryNumber, StreetCandidate& bestCandidate);
  // The packed low and high values of a matched secondary record into the
  // workspace, and the input's secondary in the record's form.
  void RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::uint8_t pass, bool slash,
                             const StreetChoice& reading);
  // The same in a formatting mode of FormatSecondaryNumber (mode 2 reads
  // the workspace's input secondary), with the comparison pass or, for a
  // box range, whether it matched as kind 7.
  void RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode,
                             std::uint8_t passOrKind7, bool slash, const StreetChoice& reading);
  // The SuiteLink suite (its number, which may be emptied, and designator
  // word) walked through the groups as the input's secondary would be: a
  // record that holds it makes the result a high-rise exact match with the
  // record's add-on and delivery digits; failing that, a record of the
  // suite's designator without a range gives its add-on with point 99.
  void AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                const std::string& suiteDesignator);

  // The unit text from a located span of the line: type 0 the designator
  // span, 1 the street-name span, 2 the street-name span as second unit;
  // second fills the second unit, replace overwrites a unit text present.
  void FillUnitText(StreetMatchDetail& detail, int type, bool second, bool replace);
  // The unit and the second unit exchanged: texts, lengths, and the unit
  // kind with the second designator code.
  static void SwapUnitTexts(StreetMatchDetail& detail);
  // The secondary text held from earlier candidates; null when none is.
  TextPairTable* PairTable() { return pairTable_.get(); }
  // Forgets the secondary text held from earlier candidates.
  void DropSecondaryMatcher() { pairTable_.reset(); }

  // The inputs the stage was given, for the walks that work for it.
  AmsDatabase& Database() { return in_.database; }
  const AFBUF& Afbuf() const { return in_.afbuf; }
  BinaryMatchWorkspace& BinaryWorkspace() { return in_.binaryWorkspace; }
  StreetCandidatePool& CandidatePool() { return in_.candidatePool; }
  StreetCandidateMatcher& CandidateMatcher() { return in_.candidateMatcher; }
  const LookupContext& Lookup() const { return in_.lookup; }

 private:
  // At most 8 codes of a span with their second readings: from end - 1
  // down to start, or (end 0 or not above start) the word from start on.
  // codes and second hold kUnitTextRoom bytes; second may be null.
  void CollectSpanCodes(std::int32_t end, std::int32_t start, std::uint8_t* codes, std::uint8_t* second,
                        std::int32_t& count, const InputTextTable& table, SecondaryTextCollector& collector);
  // The private-mailbox flag is set and option kStreetMatchRules is on.
  bool PrivateMailboxCollection() const;

  SecondaryStageInputs in_;
  std::unique_ptr<TextPairTable> pairTable_;
};
