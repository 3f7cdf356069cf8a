#pragma once
// What the ZIP+4 assignment, the secondary walk and the street record
// choice leave in the binary-match work area: the matched range's flags and
// end texts, the room record met, the secondary walk's words, the selected
// record numbers and the choice's results, the firm search's bounds and the
// chosen firm record's secondary range.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Zip4AssignmentFields {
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

  // The firm search: the firm mode (1 on), the first and last acceptable
  // firm record numbers.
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
};
