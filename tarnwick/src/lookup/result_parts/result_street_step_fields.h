#pragma once
// What the street step stores with a street result besides the street
// match: the header-record add-on mark, the suffix-text and firm marks,
// the private-mailbox state and position, the hyphenated unit's position
// and text, the DPV choice among tied ZIPs, the firm-name words, and the
// matched record's texts and flags.

#include <array>
#include <cstdint>
#include <string>

struct ResultStreetStepFields {
  void SetStreetDefaultFlag() { streetDefault = 1; }

  // Set when the add-on came from the street's header record, not from a
  // range of its records.
  std::uint8_t streetDefault = 0;
  // Set when the number's suffix text was taken from the street-candidate
  // matcher's choice, and when a firm record replaced the street record's
  // answer.
  std::uint8_t suffixTextFlag = 0;
  std::uint8_t firmReplacementFlag = 0;
  // The private-mailbox state the unit collection and the street-name
  // start leave, the position that goes with it, and the hyphenated unit
  // text the unit collection met with its position.
  std::int32_t pmbKind = 0;
  std::int32_t pmbPosition = 0;
  std::int32_t hyphenPosition = 0;
  std::array<char, 16> hyphenText{};
  // Set when the street step chose among tied candidate ZIPs by DPV.
  std::uint8_t zipConfirmed = 0;
  // The words of the input the firm-name search matched, as the firm-name
  // data spells them (LookupResult::AppendFirmWordText).
  std::string firmWordText;
  // The record's ZIP text with its trailing byte, whether the record was
  // matched below the exact level (partial record), the record's two flag
  // bytes, the add-on pair, a further flag byte of the record, whether the
  // record was matched at the exact level; the byte set during the plain
  // pass of the street step and the byte of a kept secondary part.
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
};
