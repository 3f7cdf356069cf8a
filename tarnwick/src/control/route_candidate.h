#pragma once
// One candidate of the rural-route and highway-contract matching: a route
// record of the directory for one ZIP Code, with what the evaluation found.
// Candidates are kept in a list, sorted with Less and made unique with
// Equal.

#include <cstdint>
#include <string>

#include "database/access/packed_code.h"

class RouteCandidate {
 public:
  // Everything 0 or empty, also the fields Reset keeps.
  RouteCandidate();
  RouteCandidate(const RouteCandidate& other);
  RouteCandidate& operator=(const RouteCandidate& other) { return Assign(other); }
  ~RouteCandidate() = default;

  // The reset values; tieByte and the four data fields keep theirs.
  void Reset();
  // Copies every field; of the code only its key text and flag.
  RouteCandidate& Assign(const RouteCandidate& other);

  // -1 when a orders before b, 1 when after, 0 when neither.
  static int Compare(const RouteCandidate& a, const RouteCandidate& b);
  static bool Less(const RouteCandidate& a, const RouteCandidate& b) { return Compare(a, b) == -1; }
  static bool Equal(const RouteCandidate& a, const RouteCandidate& b) { return Compare(a, b) == 0; }

  std::uint32_t routeNumber = 0;
  std::int32_t numbered = 0;
  std::int32_t unnumbered = 0;
  PackedCode code;
  std::uint32_t size = 0;
  std::uint32_t matchWord = 0;
  std::uint32_t zip = 0;
  std::uint32_t recordNumber = 0;
  std::uint8_t keyByte = 0;
  std::uint8_t tieByte = 0;
  std::int32_t keyWord = 0;
  std::uint8_t flagByte = 0;
  std::uint8_t extraFlag = 0;
  std::string text;
  std::uint64_t dataA = 0;
  std::int16_t dataB = 0;
  char dataC[8] = {};
  std::int16_t dataD = 0;
  std::uint8_t foundFlag = 0;
};
