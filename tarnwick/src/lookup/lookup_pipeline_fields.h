#pragma once
// What the lookup pipeline keeps in a result besides the members the steps
// of the match fill: the termination text, the inquiry's sequence number
// and caller word, the pass byte, the directory facts of the assigned ZIP Code, the flags the
// finishing stores and the time stamp of the finished lookup.

#include <array>
#include <cstdint>

struct LookupPipelineFields {
  // The text of the termination code (TermcodeText), at most 127
  // characters.
  std::array<char, 128> terminationText{};
  std::int32_t inquirySequence = 0;
  std::int32_t callerWord = 0;
  // 1 while the second pass runs (the match made again after DPV left a
  // default's key blank and unconfirmed): room records then always go
  // through their room lists and default entries are not taken; else 0.
  std::uint8_t secondPass = 0;
  // The match is on file (the BFBUF's on-file flag after the pass).
  std::uint8_t onFileIndicator = 0;
  // The carrier-route flag of the assigned ZIP Code.
  std::int32_t zipCarrierRouteFlag = 0;
  // Flags of the finishing: the binary match, the city, state and ZIP
  // Code do not agree; and the class of the line the match was made on.
  std::uint8_t binaryMatchFlag = 0;
  std::uint8_t cityStateZipInvalid = 0;
  std::int32_t lineClass = 0;
  // Wall-clock milliseconds (low 32 bits) when the lookup finished; 0 for
  // a lookup that ended early.
  std::uint32_t finishedAt = 0;
};
