#pragma once
// What the match evaluation and the candidate steps keep in the
// street-match workspace over the line: the evaluation's pass state and
// the order of the accepted candidates, the number spans of the street
// evaluation, the street-name end's marks and the line's format state, and
// the record-type flags the ZIP+4 assignment keeps between candidates.

#include <array>
#include <cstdint>
#include <vector>

struct StreetMatchEvaluationFields {
  // The match evaluation's state over the line: the second pass, only exact
  // matches wanted, the best candidate exact, candidates processed, the
  // best matched length, the candidates accepted, an east-west reading
  // taken, and the order in which accepted candidates are processed.
  std::uint8_t secondPass = 0;
  std::uint8_t exactOnly = 0;
  std::uint8_t bestExact = 0;
  std::int32_t processedCount = 0;
  std::int32_t bestLength = 0;
  std::int32_t candidateCount = 0;
  std::uint8_t eastWest = 0;
  std::vector<std::int32_t> orderList;
  // Set when the line's first word is to be searched for name matches as
  // well (it is 1 while a street record asks for it).
  std::uint8_t recordFlag = 0;
  // Set when the street evaluation must collect name matches; the start
  // position of each number span of the evaluation.
  std::uint8_t forcedNameMatches = 0;
  std::array<std::int32_t, 4> numberSpanStarts{};
  // The street-name end's marks: the matcher located the street-name span
  // or the designator span; a designator word (code value 2, 3, 11 or 13)
  // is noted by its first position and index; the one-position word before
  // a suffix is tested as a designator. The line's format state: the line
  // continues on the next (and where the continued street name ends), and
  // the street part spans several lines.
  std::uint8_t streetNameSpanFlag = 0;
  std::uint8_t designatorSpanFlag = 0;
  std::int32_t designatorPairPosition = 0;
  std::int32_t designatorPairWord = 0;
  std::uint8_t designatorTestFlag = 0;
  std::uint8_t lineContinues = 0;
  std::int32_t continuedNameEnd = 0;
  std::uint8_t multiLineStreet = 0;
  // The record-type flags of the number kept between candidates: the
  // street/highrise flag, the type 2 flag and the type 1 flag.
  std::array<std::int32_t, 3> savedRecordTypeFlags{};
};
