#pragma once
// One candidate street-name text of the street matching: the packed
// readings of the input positions it covers (or of a street record's name
// it was extended with), the parallel digit readings and position classes,
// where it is anchored in the input, and the flags the builders and the text
// filter set. Lists of choices are sorted with SortsBefore (stably).

#include <cstdint>
#include <string>

struct StreetChoice {
  // Every text empty, every number and flag 0 but preferable, which is 1.
  StreetChoice() = default;
  // The members in the order the builders give them.
  StreetChoice(std::string text, std::string secondText, std::string thirdText, std::int32_t start,
               std::int32_t length, std::int32_t leadingZeros, std::int32_t unrecognisedCount,
               std::int32_t spareNumber, std::int32_t wordGroup, std::uint8_t pairedSigns, std::uint8_t composite,
               std::uint8_t preferable, std::uint8_t designatorMark, std::uint8_t exactOnly, std::uint8_t fromRecord,
               std::int32_t matched, std::string spareText, std::string extraText1, std::string extraText2,
               std::string extraText3, std::int32_t designatorCode, std::int32_t textLength, std::uint8_t spareFlag,
               std::uint8_t spareByte, std::uint8_t inputFlag);

  // Makes the choice a default choice, member by member: the texts keep
  // their room.
  void Reset();
  // Composite choices first, then by designator code (2, 200, any other,
  // none), then the higher start.
  bool SortsBefore(const StreetChoice& other) const;

  std::string spareText;
  std::string text;
  std::string secondText;
  std::string thirdText;
  std::int32_t start = 0;
  std::int32_t length = 0;
  std::int32_t leadingZeros = 0;
  std::int32_t unrecognisedCount = 0;
  std::int32_t spareNumber = 0;
  std::int32_t matched = 0;
  std::uint8_t pairedSigns = 0;
  std::uint8_t exactOnly = 0;
  std::uint8_t composite = 0;
  std::uint8_t fromRecord = 0;
  std::int32_t wordGroup = 0;
  std::uint8_t preferable = 1;
  std::uint8_t designatorMark = 0;
  std::int32_t designatorCode = 0;
  std::int32_t textLength = 0;
  std::uint8_t spareFlag = 0;
  std::string extraText1;
  std::string extraText2;
  std::string extraText3;
  std::uint8_t spareByte = 0;
  std::uint8_t inputFlag = 0;
  // Set when the choice is to be removed at the next removal.
  std::uint8_t removalMark = 0;
};
