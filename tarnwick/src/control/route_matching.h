#pragma once
// Rural-route and highway-contract matching: the route request taken from
// the input, the route entries of a ZIP Code that fit it, and the results
// collected from their box ranges.
//
// A route entry is 13 bytes: the route's add-on (four packed-decimal
// digits; a second byte 0xE4 marks a route without add-on, read as 10001),
// the route number (in data of format 5 and later 15 bits big-endian whose
// top bit marks a highway contract, type 11; else one byte and type 12),
// the box-record count (big-endian), the box records' offset in the ZIP
// Code's record (little-endian) and the route's packed code.

#include <array>
#include <cstdint>
#include <vector>

#include "database/access/packed_decimal.h"

inline constexpr int kHighwayContractType = 11;
inline constexpr int kRuralRouteType = 12;
inline constexpr int kAnyRouteKind = 4;
inline constexpr std::int32_t kRouteWithoutAddOn = 10001;
inline constexpr int kMostRouteEntries = 30;
// Record kinds of a route result: route and box matched (the add-on of a
// box range or box), the route alone (its own add-on).
inline constexpr std::int32_t kRouteAndBoxKind = 36;
inline constexpr std::int32_t kRouteOnlyKind = 20;

// What the input asks for.
struct RouteRequest {
  static constexpr int kTextBytes = 40;
  std::int32_t kindCode = -1;  // the route word's sub-code; 4 any type
  std::int32_t type = 0;       // 11 highway contract, 12 rural route
  // The route number and the box number as packed input patterns (a plain
  // byte, or a run of bytes with bit 7 set, the last also with bit 6).
  std::array<std::uint8_t, kTextBytes> number{};
  std::int32_t numberLength = 0;
  std::array<std::uint8_t, kTextBytes> boxDigits{};
  std::array<std::uint8_t, kTextBytes> boxLetters{};
  std::int32_t boxLength = 0;
  std::int32_t separator = 0;   // the box number is written with a separator
  std::int32_t recordKind = 0;  // compared with bit 3 of box records
  std::array<char, 5> inputZipText{};
  // The input's add-on readings.
  std::uint8_t addOnGiven = 0;
  InputZipReadings addOns;
};

// A route entry that fits the request.
struct RouteEntryMatch {
  std::int32_t index = 0;
  std::int32_t addOn = 0;
  std::uint8_t sameZip = 0;
  std::array<char, 7> text{};
  std::uint8_t textByte = 0;
  std::int32_t number = 0;
  std::int32_t type = 0;
};

// One collected route match.
struct RouteResult {
  std::uint8_t fromInputZip = 0;
  std::uint8_t notFromInputZip = 1;
  std::array<char, 7> text{};
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  std::uint8_t recordFlag = 0;
  std::uint8_t secondFlag = 0;
  std::array<char, 10> boxText{};
  std::uint8_t boxMatched = 0;     // a box range or box matched
  std::uint8_t singleMatched = 0;  // a single box after a range
  std::uint8_t collected = 0;
  std::uint8_t hyphen = 0;
  std::uint8_t loosePass = 0;
  std::uint8_t status = 0;
  std::uint8_t multiSegment = 0;
  std::int32_t boxCode = -1;
  // The two-digit code of the matched box (99 when its text gives none):
  // the delivery point of a box match.
  std::int32_t twoDigitCode = 99;
  // The low and high texts of the box record that matched (counted
  // six-bit texts as the record holds them; zero when none).
  std::array<std::uint8_t, 10> rawLow{};
  std::array<std::uint8_t, 10> rawHigh{};

  // Results from the input's ZIP Code first, box matches before route-only
  // ones; Equal when neither orders before the other.
  static bool Less(const RouteResult& a, const RouteResult& b);
  static bool Equal(const RouteResult& a, const RouteResult& b) { return !Less(a, b) && !Less(b, a); }
};

// What the route walk leaves for the line.
struct RouteWorkspace {
  RouteRequest request;
  std::vector<RouteResult> results;
  std::int32_t resultWord = 0;
  std::int32_t resultKind = 0;  // 36 route and box, 20 route only
  std::int32_t foundZip = 0;
  std::int32_t foundAddOn = 0;
  // The delivery point of the chosen result: its box's two-digit code
  // when a box matched, -1 for the route alone.
  std::int32_t foundDeliveryPoint = -1;
  std::int32_t secondaryRangeWord = 0;
  std::uint8_t secondaryUnconfirmed = 0;
  std::array<char, 10> outputBoxText{};
  std::array<char, 7> text{};
  std::uint8_t flagByte = 255;
  std::int32_t matchCount = 0;
  std::int32_t visitedZips = 0;
  std::int32_t matchedEntries = 0;
  // The chosen result's box-record texts (its record flag is the current
  // record's); the number and type of the last route entry that fitted the
  // request.
  std::array<std::uint8_t, 10> rawLow{};
  std::array<std::uint8_t, 10> rawHigh{};
  std::int32_t routeNumber = 0;
  std::int32_t routeType = 0;
  // The word group of the route word.
  std::int32_t lineGroup = -1;
};

// Where a route line's words were found: the route word (its group, index,
// and the sub-code, value and flags of its route reading, with the
// reading's length) and the box word.
struct RouteLineWords {
  int routeGroup = -1;
  int routeWord = -1;
  int subCode = 0;
  int value = 0;
  int flags = 0;
  int readingLength = 0;
  int boxGroup = -1;
  int boxWord = -1;
};

// What a route line leaves in the result-side buffer: the chosen ZIP
// Code, add-on, flag byte and seven characters, the result code, the record
// kind (36 route and box, 20 route only), the secondary and box-present
// flags, the secondary range word; and the route-only result kept while
// the city's ZIP Codes are searched.
struct RouteResultBlock {
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  std::uint8_t flagByte = 0;
  std::array<char, 7> text{};
  std::int32_t code = 0;
  std::int32_t recordKind = 0;
  std::uint8_t secondaryFlag = 0;
  std::uint8_t boxPresent = 0;
  std::int32_t secondaryRangeWord = 0;
  std::uint8_t remembered = 0;
  std::int32_t rememberedZip = 0;
  std::int32_t rememberedAddOn = 0;
  std::uint8_t rememberedFlagByte = 0;
  // What the walk for the alternate ZIP Code stores beside: the delivery
  // point byte, the byte after the seven characters, the route type byte
  // (1 for a box match) and whether a word was passed.
  std::uint8_t deliveryPoint = 0;
  std::uint8_t textByte = 0;
  std::uint8_t routeTypeByte = 0;
  std::uint8_t wordGiven = 0;
  // Bit 4 of the flags of the last box record matched, kept with option
  // 25 on.
  std::uint8_t boxRecordFlag = 0;
};

// Position `position` of a packed pattern against a character code: 1
// equal, 47 the wildcard (or nothing to compare), 3 or 2 when the
// position's readings of the type's class (1 digits, 2 letters) lie only
// above or below the character.
int ComparePatternPosition(std::uint8_t character, const std::uint8_t* pattern, int size, int flag, int type,
                           int position);

// The entries of a ZIP Code (count of them, 13 bytes each) that fit the
// request, at most 30; none when a 31st fits. newFormat: data of format 5
// and later.
std::vector<RouteEntryMatch> FilterRouteEntries(const std::uint8_t* entries, std::int32_t count,
                                                const RouteRequest& request, bool newFormat);
