#pragma once
// The result of the match processing for one street-name entry, and the
// chain of rules by which the street step compares an entry's result with
// the best so far: the entry's candidate ZIPs are kept, dropped, or the
// result becomes the new best.

#include <array>
#include <cstdint>

#include "street/binary/street_record_facts.h"

struct StreetSearchResult {
  // Every field cleared, both records reset.
  void Reset() { *this = StreetSearchResult(); }

  std::int32_t score = 0;
  std::int32_t matchedLength = 0;
  std::int32_t firstScore = 0;
  std::int32_t secondScore = 0;
  std::int32_t recordValue = 0;
  std::int32_t flagWord = 0;
  StreetRecordFacts record1;
  StreetRecordFacts record2;
  std::array<std::uint8_t, 2> flagBytes{};
  std::int32_t reference1 = 0;
  std::int32_t reference2 = 0;
  std::int32_t reference3 = 0;
  std::uint8_t flagByte = 0;
  std::uint32_t candidateFlags = 0;
};

enum class ResultVerdict { kKeep, kReject, kReplace };

// What the chain reads besides the two results: the input ZIP, the ZIP
// text read as a number, the last-line ZIP flag, the workspace's moved-to
// ZIP and ZIP-list flag, the entry's candidate-ZIP count, whether the best
// was taken from this entry's A result, and the engine's strict byte.
struct ResultChainContext {
  std::int32_t inputZip = 0;
  std::int32_t zipText = 0;
  bool lastLineZip = false;
  std::int32_t movedToZip = 0;
  bool zipList = false;
  std::int32_t entryCandidates = 0;
  bool bestTakenFromA = false;
  bool strict = false;
};

// Compares the current result y with the best z: kReplace makes y the new
// best, kReject clears the entry's candidate ZIPs, kKeep keeps them.
ResultVerdict CompareStreetResults(const StreetSearchResult& y, const StreetSearchResult& z,
                                   const ResultChainContext& context);
