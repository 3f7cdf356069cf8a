#pragma once
// The kinds of line the second control step tries besides the street line:
// a PO Box line (its keyword, box number and directory search) and a rural
// route or highway contract line (its words, the route walks and the box
// ranges of a route), with the ZIP-block table both search. The stage keeps
// the PO Box search's stop switches; everything else it works on is handed
// to it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "control/po_box_workspace.h"
#include "control/route_matching.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_context.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
struct LexiconEntry;
struct LexiconEntryList;
struct PoBoxSearchCounts;
struct StreetChoice;

// The secondary values of a collected box range recorded in the work area.
using SecondaryValuesRecorder = std::function<void(const std::uint8_t* low, const std::uint8_t* high,
                                                   std::int32_t mode, std::uint8_t passOrKind7, bool slash,
                                                   const StreetChoice& reading)>;

// The engine's parts the line-kind stage reads and fills.
struct LineKindStageInputs {
  AmsDatabase& database;
  InputTextTable& textTable;
  LexiconEntryList& lexicon;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  LookupContext& lookup;
  DpvConfirmation dpvConfirms;
  // A fraction word at the input position.
  std::function<bool(int position)> isFractionAt;
  SecondaryValuesRecorder recordSecondaryValues;
};

class LineKindStage {
 public:
  explicit LineKindStage(LineKindStageInputs inputs) : in_(std::move(inputs)) {}

  // The PO Box line.
  // The box two-digit code of a box matched as text (the input's box
  // number against the record's low field and the comparison's match
  // kind) into the work area; answers it (99 when none can be formed).
  std::int32_t SetBoxTwoDigitCodeFromText(const PoBoxNumberText& input, const std::uint8_t* low,
                                          std::int32_t matchKind);

  // The box number ending the input at position a (its first character in
  // reading order), n positions, into the workspace's box area; blanks are
  // left out and lower n, and so do leading zeros.
  void CaptureBoxNumber(int a, int& n);
  // The same for a route number into the route area: the classes of its
  // positions, its digit readings and its packed readings (blanks left out
  // and counted unless keep), with the number of bytes of each copied.
  void CaptureBoxNumberText(int a, int& n, std::uint8_t& packedCount, std::uint8_t& secondCount, bool keep);

  // The PO Box directory search over the ZIP-block table with the box
  // number of the PO Box workspace: 48 when one match was taken (the
  // workspace holds it), 0 when none or several (the workspace's result
  // code says which: 72 or 73), -1 when a PO Box block cannot be loaded.
  int SearchPoBoxDirectory(bool retry, int endPosition);
  // The group's code (five packed bytes) names the last line's city or one
  // of the input's city codes.
  bool GroupCodeMatchesInput(const std::uint8_t* packedCode);
  void SearchPoBoxZip(std::int32_t zip, PoBoxSearchCounts& counts, const BoxNumberReadings& numbers,
                      BoxBcdReadings& bcd, bool& matched);
  void CountPoBoxMatch(PoBoxSearchCounts& counts, const BoxMatchRecord& match, int result, bool cityGroup, bool loose,
                       bool confirmed);
  int SettlePoBoxSearch(const PoBoxSearchCounts& counts, const BoxNumberReadings& numbers);

  // The PO Box step for the keyword at position: 0 when a PO Box result
  // was written (BinaryWorkspace().poBox.result and the lookup result), 2
  // otherwise, the result's code saying why: 71 no ZIP Code searched, 72 no
  // box or a refused one, 73 several boxes, 74 the ZIP Code's SCF has no
  // PO Box block, 75 the candidates could not be built.
  int MatchPoBox(int position);
  int MatchPoBoxFromLastLine();
  // The number whose first character (reading order) is at first, count
  // positions, into box; blanks are left out and lower count. Answers the
  // positions kept.
  int LoadBoxNumberInto(PoBoxNumberText& box, int first, int& count);
  // The box number's words after the keyword: the positions of the words
  // from the number word (index n of the group) on, one blank between two,
  // up to a word of kind 0, 4 or 5; and the length of the number joined
  // with the words after it while exactly one of the facing characters of
  // two words is a hyphen (the number's own length when none joins or the
  // measure exceeds ten positions).
  int MeasureNumberWords(const ::WordGroup& group, int n) const;
  int JoinNumberWords(const ::WordGroup& group, int n) const;
  // Whether the ZIP Code (its PO Box index flags and shortest box number)
  // can hold the box number.
  bool PoBoxZipAcceptable(std::int32_t zip, std::int32_t flags, std::int32_t shortest);
  // The ZIP Code's fourth and fifth digits over the box number's first two
  // positions (numbers of three positions or more).
  void ApplyZipPrefixToBoxNumber(std::int32_t zip);
  // The ZIP Codes of the last line that the PO Box index lists; 1, or 0 on
  // a directory failure. FilterPoBoxZips drops those that cannot hold the
  // box or lie in another city; 1.
  int CollectPoBoxZips();
  int FilterPoBoxZips();
  void WritePoBoxResult();
  // The matched box as the binary-match workspace's current record: its
  // number and its ZIP Code's box-prefix flag.
  void NotePoBoxRecord(std::int32_t zip);
  // The PO Box line's pieces: the guard of a line the ZIP Code settles;
  // the no-PO-Box mark and the input's city codes; the keyword from word
  // from on (its class 3 or 4 entry into entry; -1 none); the box number
  // after or inside it; the search in the last line's PO Box ZIP Code (0
  // a result written, 2 none); the stop word.
  bool PoBoxGuardRefuses(int g);
  void PreparePoBoxLine(int g, int keywordIndex);
  int FindPoBoxKeyword(int g, int from, const LexiconEntry*& entry);
  void LoadPoBoxNumberAfterKeyword(int g, int keywordIndex, const LexiconEntry& entry);
  int MatchPoBoxForInputZip(int wordGroup);
  int MatchPoBoxInInputZip(int position);
  // 1 when the input's ZIP Code (or, not on file, the candidates of the
  // result-side buffer) went into the table, -1 when none can hold the
  // box, 2 a refusal written (74).
  int AddInputPoBoxZips();
  bool InputZipAdjacentToBox(int g);
  void TakePoBoxAddOns();
  int StopPoBox();
  // Reads the box number again from position (its word's positions) when
  // the ZIP Code's longest box number is more than two shorter; true when
  // it did.
  bool ReloadLongBoxNumber(std::int32_t zip, int position);
  bool PoBoxStopSet() const;
  int RefusePoBox(std::int32_t code);

  // Rural routes and highway contracts.
  // A collected box range's low and high values recorded in the work area
  // (mode 2), its flag byte kept.
  void RecordRouteBoxValues(const std::uint8_t* low, const std::uint8_t* high, bool kindSeven);

  // The ZIP-block table of the binary-match workspace (zip_block_table.h).
  // 1, or 0 when the table is full.
  int AddZipBlockKey(std::int32_t zip);
  int MergeZipBlocks(std::span<const std::uint8_t> list);
  // The ZIP Codes of the input's last line (its city's ZIP blocks, or the
  // segment lists of its cities) that the rural-route index lists; 1, or 0
  // on a directory failure or a full table.
  int CollectRouteZipBlocks();

  // The last line's ZIP Codes into the ZIP-block table; 1, or 0 on a
  // directory failure or a full table.
  int CollectLastLineZipBlocks(bool poBoxRules);

  // Rural routes and highway contracts (route_matching.h), with the request
  // in BinaryWorkspace().route. The box ranges of one route entry (count
  // records from records, none read at or past end) against the box
  // number: results appended to the route list; 3 when none was, else 0.
  // stopOut becomes 1 when the input's add-on confirmed a box.
  int WalkRouteBoxRanges(const std::uint8_t* records, std::int32_t count, const std::uint8_t* end, int& stopOut,
                         const RouteResult& result);
  // The route entries of the ZIP Code positioned on: results appended;
  // the number of entries whose box walk gave a result.
  int WalkRouteEntriesOfZip(std::int32_t zip, bool fromInputZip, bool& stop);
  // Every ZIP Code of the ZIP-block table: 36 (route and box) or 20 (route
  // only) with the result in the route workspace, 0 with the result word
  // (160 ambiguous, 162 no ZIP Code, 164 no route), -1 when a block cannot
  // be read.
  int WalkRuralRouteBlocks();
  int ChooseRouteResult();
  // The walk for one ZIP Code: 36 when exactly one route entry gave a box
  // match, else -1.
  int MatchRuralRouteForZip(std::int32_t zip);
  // Keeps of the collected route results only the one DPV confirms with
  // its box, when exactly one is confirmed.
  void NarrowRouteResultsByText();
  // The rural-route or highway-contract line of the word group: 1 when it
  // holds no route word (nothing written), 2 when matching failed (the
  // code in Bfbuf().route_block), 0 when a result was written.
  int MatchRuralRouteLine(int group);
  // The pieces of the route line: its words, the request read from them,
  // the ZIP Codes searched and the outcome written.
  const WordAlternative* RouteLineWord(int group, int index);
  bool ScanRouteLineGroup(int group, RouteLineWords& words);
  void FindShortBoxWord(RouteLineWords& words);
  bool FindRouteLineWords(int group, RouteLineWords& words);
  void FindRouteBoxWordNearby(RouteLineWords& words);
  bool ReadRouteNumber(int first, int length);
  void ReadRouteBoxNumber(const RouteLineWords& words);
  void ReadRouteNumberFromNeighbour(const RouteLineWords& words);
  bool TakeRouteRequest(RouteLineWords& words);
  // The route line as the binary-match workspace's current record: its
  // route kind (the result's numbering), route number as read, where the
  // number ends, and its box number.
  void NoteRouteLineRecord(const RouteRequest& request);
  void ResetRouteLine();
  // 1 when ZIP Codes of the input were added, 0 when none has routes, 2
  // when the input ZIP Code's SCF has no route block (code 163).
  int CollectInputRouteZips();
  int RunRouteWalk();
  int SearchRouteCity(bool hasBox);
  int WriteRememberedRoute(bool hasBox);
  int WriteRouteOutcome(int walked, bool citySearch, bool hasBox);
  void WriteRouteResult(std::int32_t zip, std::int32_t addOn, std::int32_t kind, const char* boxText);
  // The route walk for the AFBUF's alternate ZIP Code alone, with the
  // line's route request: 0 when a result was stored in the result-side
  // buffer, 2 otherwise (163: the ZIP Code's SCF has no route entry; 165:
  // the lookup is to stop).
  int MatchRouteForAlternateZip(int word, int a, int b);
  // Widens a route-number span of length positions over the words printed
  // before word: a sign word, a first word, a fraction.
  void ExtendRouteSpan(int& length, const WordAlternative& word, std::uint8_t& fraction);

  // The parts the stage was given, for the steps' helpers.
  AFBUF& Afbuf() const { return in_.afbuf; }
  BFBUF& Bfbuf() const { return in_.bfbuf; }
  AmsDatabase& Database() const { return in_.database; }
  InputTextTable& TextTable() const { return in_.textTable; }
  LexiconEntryList& Lexicon() const { return in_.lexicon; }
  BinaryMatchWorkspace& BinaryWorkspace() const { return in_.binaryWorkspace; }

  // The text record flags that make the ZIP Code of a PO Box match be
  // confirmed by the last line (the first set, the second clear), and the
  // abort flag that ends a PO Box directory search.
  struct ZipConfirmationText {
    std::uint8_t firstFlag = 0;
    std::uint8_t secondFlag = 0;
    bool Active() const { return firstFlag != 0 && secondFlag == 0; }
  };
  ZipConfirmationText zipConfirmationText;
  std::uint8_t abortFlag = 0;

 private:
  bool DpvConfirms(std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
                   std::int32_t designatorCode) const {
    return in_.dpvConfirms(zip, addOn, primary, secondary, designatorCode);
  }

  LineKindStageInputs in_;
};
