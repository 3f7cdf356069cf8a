#pragma once
// The parts of the standardization record a lookup result keeps, by the
// steps that leave them: the texts, lines, names and numbers the builder
// writes; the codes and input-line indices the matching and the control
// steps record for it; the bytes that steer the output. The fixed texts
// keep their terminating zero.

#include <array>
#include <cstdint>
#include <string>

// The output's texts and lines, and the names and numbers of the match the
// composition writes.
struct StandardizedTextFields {
  // Texts of the output.
  std::string zipText;
  std::string cityText;
  std::string stateText;
  std::string urbanizationText;
  std::array<char, 128> secondLine{};
  std::array<char, 128> thirdLine{};
  std::array<char, 128> lastLine{};
  std::array<char, 32> outputCity{};
  std::array<char, 32> outputState{};
  // The ZIP Code's own city, which replaces a city the standard-cities
  // list does not give for the ZIP Code. The city and state the lookup
  // settled on are the result's cityName and stateName.
  std::array<char, 32> preferredCity{};
  // The primary text of the match: for a box or route match its designator
  // text ("PO BOX", or a route text such as "RR 2"); a street name is
  // written only when it is set. The builder takes it from the result's
  // streetName, where the matching keeps it.
  std::string routeText;
  // Numbers and names of the match. The alternate street's name, number and
  // codes are the result's preferred street (preferredStreetName and
  // preferredStreet); the two copies are those the street form writes.
  std::array<char, 11> alternatePrimaryNumberCopy1{};
  std::array<char, 11> alternatePrimaryNumberCopy2{};
  std::array<char, 12> secondaryNumber{};
  std::string secondaryExtension;
  std::uint8_t secondaryExtensionFlag = 0;
  // A parenthesised remainder of the input, and the text that trailed it.
  std::array<char, 64> extraText{};
  std::string trailingText;
  std::array<char, 6> unitDesignatorOut{};
};

// The codes of the match and the input-line indices the control steps
// record.
struct StandardizationLineFields {
  // The matched unit designator: 200 "#", bit 0x40 a level designator in
  // the low six bits, else a unit designator; 0 none.
  std::int32_t unitDesignatorCode = 0;
  std::int32_t pmbDesignatorCode = 0;
  std::int32_t resultSubCode = 0;
  std::int32_t addressKind = 0;  // 1 PO Box, 4 rural route or highway contract
  // Input-line indices the control steps record (-1 none).
  std::int32_t poBoxLineIndex = -1;
  std::int32_t ruralRouteLineIndex = -1;
  std::int32_t streetLineIndex = -1;
  std::int32_t secondLineIndex = -1;
  std::int32_t urbanizationLineIndex = -1;
  std::int32_t secondaryLineIndex = -1;
  std::int32_t pmbLineIndex = -1;
  std::int32_t breakPositionA = -1;
  std::int32_t breakPositionB = -1;
};

// The bytes that steer the output.
struct StandardizationByteFields {
  char pmbConfirmedIndicator = ' ';
  std::uint8_t lacsConverted = 0;
  std::uint8_t zipWithdrawn = 0;
  std::uint8_t cityChangedToPreferred = 0;
  std::uint8_t dualLineFlagA = 0;
  std::uint8_t dualLineFlagB = 0;
  std::uint8_t dualLineFlagC = 0;
  std::uint8_t lineRebuiltFromInput = 0;
  std::uint8_t lineEmptyFlag = 0;
  std::uint8_t overLengthFlag = 0;
  std::uint8_t pmbFromExtraText = 0;
  std::uint8_t generalDeliveryFlag = 0;
  std::uint8_t noRouteText = 0;
  std::uint8_t alternateNameFlag = 0;
  std::uint8_t aliasNameFlag = 0;
  std::uint8_t aliasCityFlag = 0;
  std::uint8_t primaryNameFlag = 0;
  std::uint8_t firstLineFlag = 0;
  std::uint8_t streetStepByte = 0;
  std::uint8_t officialNameByte = 0;
  std::array<std::uint8_t, 2> keepSecondaryBytes{};
  std::uint8_t secondaryOverlapByte = 0;
  std::uint8_t suppressStandardization = 0;
};
