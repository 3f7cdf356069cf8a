#pragma once
// The work area of the binary street-file matching: the pass under way, the
// unit designator the street-candidate comparison decided for the pass,
// four decoded street records and the areas the matching keeps between its
// steps. Built once with the engine and cleared, not rebuilt, per lookup.

#include <array>
#include <cstdint>
#include <vector>
#include <string>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "control/box_number_capture.h"
#include "control/po_box_workspace.h"
#include "control/route_matching.h"
#include "control/zip_block_table.h"
#include "database/access/packed_code.h"
#include "database/access/packed_decimal.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_choice.h"

class BinaryMatchWorkspace {
 public:
  static constexpr int kHeadArea = 114;
  static constexpr int kTailArea = 341;
  static constexpr int kClearedTail = 324;
  static constexpr int kWorkArea = 4486;
  static constexpr int kCandidates = 4;
  static constexpr int kStartCandidate = 2;

  BinaryMatchWorkspace();
  BinaryMatchWorkspace(const BinaryMatchWorkspace&) = delete;
  BinaryMatchWorkspace& operator=(const BinaryMatchWorkspace&) = delete;

  // The pass, the designators, the head and the first 324 bytes of the tail
  // to zero; the third candidate's range key to 0; the pointer list emptied
  // and the code cleared.
  void Clear();
  // Pass 0, the third candidate's record words cleared, the designator
  // byte cleared, the first candidate Reset.
  void Reset();
  // Starts the pass; answers it.
  std::int32_t Start(std::int32_t passNumber);
  // Starts the current pass again; answers it.
  std::int32_t Restart();

  std::int32_t headWord = 0;
  std::int32_t pass = 0;
  std::array<std::uint8_t, kHeadArea> headArea{};
  std::int32_t designatorCode = 0;
  std::int32_t designatorPosition = 0;
  std::int32_t secondDesignatorCode = 0;
  std::int32_t secondDesignatorPosition = 0;
  std::array<std::uint8_t, kTailArea> tailArea{};
  std::uint8_t designatorCodeByte = 0;
  std::int32_t resetWord = 0;
  std::array<std::uint8_t, kWorkArea> workArea{};
  std::int32_t passMark = 0;
  std::array<std::uint8_t, 6> spareBytes{};
  std::array<StreetRecordCandidate, kCandidates> candidates;
  std::list<std::array<std::uint8_t, 16>> pointerList;
  std::int32_t spareWord = 0;
  PackedCode code1;
  std::int32_t clearedWord = 0;
  // The accepted ZIP+4 record is on the LACS conversion list.
  std::uint8_t lacsByte = 0;
  // Where the street name starts in the input, and whether the line was
  // split there (0 not looked at, 1 a start noted, 2 split).
  std::int32_t streetStart = 0;
  std::int32_t splitState = 0;
  // Set when a street-name test found a suffix among a word's first
  // entries.
  std::uint8_t suffixSeen = 0;
  // The binary street match's result code.
  std::int32_t resultCode = 0;
  // Set when a one-position word after the street name is no reason to
  // look at the neighbouring line for its designator.
  std::uint8_t keepDesignatorLine = 0;
  // The status the binary match and the ZIP+4 assignment leave (0 none;
  // -4 an invalid record type, -7 street data out of reach).
  std::int32_t status = 0;
  // The ZIP+4 assignment's fields: the flags and end texts of the matched
  // range and a saved copy of the texts; the input word that matched; the
  // key of the room record met; the alias record number; the status of
  // the second slot's resolution; whether the input's add-on is checked
  // against the assigned one, the input add-on's unreadable digits and
  // whether it confirmed; the room step's default and range marks and the
  // extension values of the room record.
  std::uint8_t matchedFlags = 0;
  std::array<char, 11> matchedLow{};
  std::array<char, 11> matchedHigh{};
  std::array<char, 11> savedLow{};
  std::array<char, 11> savedHigh{};
  std::uint32_t inputWord = 0;
  std::uint16_t roomRecordKey = 0;
  std::int32_t aliasRecordNumber = 0;
  std::int32_t secondSlotStatus = 0;
  std::uint8_t inputAddonCheck = 0;
  std::uint8_t inputConfirmed = 0;
  std::uint8_t roomDefaultMark = 0;
  std::uint8_t roomRangeMark = 0;
  std::array<std::int32_t, 2> roomExtension{-1, -1};
  // The secondary walk's words: the input's add-on (read, and its number
  // of readings), the designator code of the chosen secondary record, the
  // mark of a secondary left unconfirmed, the secondary range word and two
  // status bytes.
  std::int32_t inputAddOnWord = 0;
  std::int32_t inputAddOnReadings = 0;
  std::int32_t chosenDesignatorCode = 0;
  std::uint8_t secondaryUnconfirmed = 0;
  std::int32_t secondaryRangeWord = 0;
  std::array<std::uint8_t, 2> secondaryStatusBytes{};

  // The binary street match and the ZIP+4 assignment: the ZIP Code and
  // street-name index of the run, the walk-active and
  // assignment-taken flags, and the ZIP entries of the run (a text whose
  // first 5 characters are a ZIP Code, and a flag byte).
  struct ZipEntry {
    std::string text;
    std::uint8_t flag = 0;
  };
  std::int32_t zip = 0;
  std::int32_t streetIndex = 0;
  std::uint8_t walkActive = 0;
  std::uint8_t assignmentTaken = 0;
  std::list<ZipEntry> zipList;
  // A ZIP Code text stored for the street steps (its first seven
  // characters become a key of the ZIP list); empty for none.
  std::string storedZipText;
  // Sets the status, clears the chosen candidate's add-on and assignment
  // result, its delivery point to -1, and the walk-active flag; answers
  // the status.
  std::int32_t SetStatus(std::int32_t code);
  // The four candidates by their roles.
  StreetRecordCandidate& BestEffortCandidate() { return candidates[0]; }
  StreetRecordCandidate& SecondaryCandidate() { return candidates[1]; }
  StreetRecordCandidate& ChosenCandidate() { return candidates[2]; }
  const StreetRecordCandidate& ChosenCandidate() const { return candidates[2]; }
  StreetRecordCandidate& ReferenceCandidate() { return candidates[3]; }

  // The street record choice: the selected record numbers (at most 1024,
  // best first) and the two firm counts of the binary street table, whose
  // difference is the expected firm name length; what the choice writes
  // besides the chosen candidate's add-on and range: the status detail,
  // the chosen record number, the room kind bits, the choice flag, and the
  // no-choice field. The designator code is compared with the unit kind.
  static constexpr std::size_t kMostSelectedRecords = 1024;
  std::vector<std::uint32_t> selectedRecords;
  std::array<std::int32_t, 2> firmCounts{};
  // The expected firm name length exists only once the table holds counts.
  bool HasFirmCounts() const { return firmCounts[0] != 0; }
  std::int32_t statusDetail = 0;
  std::int32_t chosenRecord = -1;
  std::uint8_t roomKindBits = 0;
  std::uint8_t choiceFlag = 0;
  std::int32_t unitKind = 0;
  std::int32_t noChoice = 0;
  // The street choice of the chosen candidate.
  void SetChosenStreetChoice(StreetChoice choice) { ChosenCandidate().detail.reading = std::move(choice); }

  // The ZIP Codes a route, PO Box or military step searches.
  ZipBlockTable zipBlocks;
  // The box and route numbers taken from the input.
  BoxNumberCapture boxCapture;
  RouteNumberCapture routeCapture;
  // The PO Box line under way.
  PoBoxWorkspace poBox;
  // The rural-route line under way.
  RouteWorkspace route;
  // The last line's code text for the kind under way, and the codes of
  // every kind tried in the lookup (at most kMostKindCodes).
  static constexpr std::size_t kMostKindCodes = 64;
  PackedCode kindCode;
  std::list<PackedCode> kindCodes;

  // The position at which the unit begins (0 none).
  std::int32_t unitPosition = 0;
  // The binary street match: set when a level-18 record settled the match;
  // the alternative flag byte read by the result selection; the unit word
  // position (the input word position the street-candidate comparison
  // located for the unit; -1 none) and the word after the walk-active
  // flag, both reset when a record of suffix code 6 is met.
  std::uint8_t level18Settled = 0;
  std::uint8_t alternativeFlag = 0;
  std::int32_t unitWordPosition = -1;
  std::int32_t walkWord = 0;
  // Answers the present status; clears the chosen candidate's assignment
  // fields as SetStatus does.
  std::int32_t KeepStatus() { return SetStatus(status); }
  // The primary range texts of a pass (up to 10 characters and a
  // terminator), the one-street word of the pass, the input's secondary
  // numbers (present flag, value and four bytes an entry, one int a byte)
  // and the firm search: the firm mode (1 on), the first and last
  // acceptable firm record numbers.
  std::array<char, 11> primaryLowText{};
  std::array<char, 11> primaryHighText{};
  std::int32_t oneStreet = 0;
  struct SecondaryNumberList {
    std::int32_t present = 0;
    std::int32_t value = 0;
    std::int32_t count = 0;
    std::vector<std::int32_t> bytes;
  };
  SecondaryNumberList secondaryNumbers;
  std::int32_t firmMode = 0;
  std::int32_t firstFirmRecord = 0;
  std::int32_t lastFirmRecord = 0;
  // Set when the bounds came from a building's firms: they then hold also
  // for a first record of 0.
  std::uint8_t firmRecordsBounded = 0;
  // Leaves firm mode and drops the bounds.
  void ClearFirmMode() {
    firmMode = 0;
    firstFirmRecord = lastFirmRecord = 0;
    firmRecordsBounded = 0;
  }
  // The secondary range of the chosen firm record (packed range texts, as
  // the lookup result decodes them) and its code.
  std::array<std::uint8_t, 11> secondaryLowText{};
  std::array<std::uint8_t, 11> secondaryHighText{};
  std::uint8_t secondaryCode = 0;
  // The box or route line the match settled on, as the route and PO Box
  // steps read it and the parsed input and the standardization take it:
  // its route kind (12 highway contract, 11 rural route, 0 none: the
  // lookup result's numbering), route text (the route number as read),
  // packed number (the box number: six-bit codes, groups of readings opened
  // by a byte with bit 7) and the position where its route number ends;
  // the record's flag (a PO Box line whose line result is 18 counts as taken
  // when it is set) and its box flag (the box numbers of the ZIP Code begin
  // with its fourth and fifth digits). The designator code of the match is
  // the result's unitDesignatorCode. Cleared for each lookup.
  struct CurrentRecord {
    std::int32_t routeKind = 0;
    std::array<char, 32> routeText{};
    std::array<std::uint8_t, 40> packedNumber{};
    std::int32_t routeEndPosition = 0;
    std::uint8_t recordFlag = 0;
    std::uint8_t boxFlag = 0;
  };
  CurrentRecord currentRecord;
  // The PO Box or route box number word (its first position) and the
  // route number word, the box number's number of characters, and the
  // flag of a line-form phrase on the matched line.
  std::int32_t boxNumberPosition = 0;
  std::int32_t routeNumberPosition = 0;
  std::int32_t boxNumberLength = 0;
  std::uint8_t phraseLineFlag = 0;
  // Set when the candidate whose answer was taken had a redirected street
  // id; the id before the redirect.
  std::uint8_t redirectByte = 0;
  std::int32_t previousStreetId = 0;
  // The range word of a candidate's binary match, and the line's range
  // block copied for a single accepted candidate (flag word; value word,
  // entry count and four bytes an entry when the flag is set).
  std::int32_t rangeWord = 0;
  std::int32_t rangeFlag = 0;
  std::int32_t rangeValue = 0;
  std::int32_t rangeCount = 0;
  std::vector<std::uint8_t> rangeEntries;
  // The two-digit code of the last box matched as text (99 none).
  std::int32_t boxTwoDigitCode = 99;
  // What the lookup pipeline reads and clears: the match word (cleared
  // for a ZIP Code without a carrier route under option kPartialDirectory) and the
  // binary-match flag the result takes.
  std::int32_t matchWord = 0;
  std::uint8_t matchFlag = 0;

 private:
  void StartCandidate();
};
