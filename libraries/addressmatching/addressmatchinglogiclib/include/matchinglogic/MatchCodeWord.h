#pragma once
// The match code word a batch record keeps with its output (FLD_CASSDATE): a
// 32-bit packing of the record's last match that lets a later run take the
// result over without matching again.
//
//   bits  0-8   result code (0-511; a larger or unset code is stored as 0)
//   bits  9-11  coding level: 0 nothing coded, 1 coded, 2 with carrier route,
//               3 with ZIP+4, 4 with DPV, 5 with eLOT, 6 with DPV and eLOT
//   bits 12-14  record detail: 1 and 4 rural route (with and without the
//               default-record flag), 2 and 3 high-rise (with and without it),
//               7 the summary's detail-7 flag (EWS coded)
//   bit  15     the extra flag (LACS coded)
//   bits 16-22  check value of the standardized address
//   bits 23-27  data release code (0-31)
//   bits 28-31  always 0; a stored word with any of them set is foreign

#include <cstdint>

#include "matchinglogic/MatchResultSummary.h"

namespace AddressMatching::MatchingLogic {

// What the matching driver fills to build a code word.
struct CMatchCodeWordSource {
  bool flagA = false;  // the last line was coded
  bool flagB = false;  // a carrier route is present
  bool flagC = false;  // the ZIP+4 add-on is present and not suppressed
  bool flagD = false;  // an eLOT number is present
  bool flagE = false;  // DPV coded
  bool detail7 = false;
  bool extraFlag = false;
  bool defaultRecord = false;
  char recordTypeLetter = ' ';
  std::int32_t resultCode = -1;
  std::uint32_t checkValue = 0;  // ComputeUpperTextChecksum of the standardized address
};

std::uint32_t EncodeMatchCodeWord(const CMatchCodeWordSource& source, int releaseCode);
// The word of a summary: level, result code, record detail and bit 15; no
// check value and no release code.
std::uint32_t EncodeSummaryCodeWord(const CMatchResultSummary& summary);
// The same word as an int; returns it as well.
std::int32_t EncodeMatchCodeWord(const CMatchResultSummary& summary, std::int32_t& out);
// Resets the summary and fills it from the word.
void DecodeMatchCodeWord(std::uint32_t word, CMatchResultSummary& summary);

// A 7-bit sum over the texts joined (null texts skipped): for each byte at
// position i, sum = (sum + i + the byte upper-cased) & 0x7F; bytes from 0x80
// enter with their signed value.
std::uint32_t ComputeUpperTextChecksum(const char* line1, const char* line2, const char* city, const char* state,
                                       const char* zipPlus4);
// Single fields.
inline std::uint32_t CodeWordLowBits(std::uint32_t word) { return word & 0x1FFu; }
inline std::uint32_t CodeWordLevel(std::uint32_t word) { return (word >> 9) & 7u; }
inline std::uint32_t CodeWordDetail(std::uint32_t word) { return (word >> 12) & 7u; }
inline bool CodeWordHasLevel(std::uint32_t word) { return CodeWordLevel(word) >= 1 && CodeWordLevel(word) <= 6; }
inline bool CodeWordHasLevel2(std::uint32_t word) { return CodeWordLevel(word) >= 2 && CodeWordLevel(word) <= 6; }
inline bool CodeWordHasLevel3(std::uint32_t word) { return CodeWordLevel(word) >= 3 && CodeWordLevel(word) <= 6; }
inline bool CodeWordHasLevel4Bit(std::uint32_t word) { return CodeWordLevel(word) == 4 || CodeWordLevel(word) == 6; }
inline bool CodeWordHasLevel5(std::uint32_t word) { return CodeWordLevel(word) == 5 || CodeWordLevel(word) == 6; }
inline bool CodeWordDetailIs1(std::uint32_t word) { return CodeWordDetail(word) == 1; }
inline bool CodeWordDetailIs2(std::uint32_t word) { return CodeWordDetail(word) == 2; }
inline bool CodeWordDetailIs3(std::uint32_t word) { return CodeWordDetail(word) == 3; }
inline bool CodeWordDetailIs4(std::uint32_t word) { return CodeWordDetail(word) == 4; }
inline bool CodeWordDetailIs7(std::uint32_t word) { return CodeWordDetail(word) == 7; }
inline bool CodeWordBit15(std::uint32_t word) { return (word & 0x8000u) != 0; }
inline std::uint32_t CodeWordCheckValue(std::uint32_t word) { return (word >> 16) & 0x7Fu; }
inline std::uint32_t CodeWordReleaseCode(std::uint32_t word) { return (word >> 23) & 0x1Fu; }
inline bool CodeWordHasReservedBits(std::uint32_t word) { return (word >> 28) != 0; }

// ORs a value of at most 511 into bits 0-8; false, word unchanged, otherwise.
bool CodeWordSetLowBits(std::uint32_t value, std::uint32_t* word);
// Write one field, leaving every other bit as it is.
void CodeWordSetLevel1(std::uint32_t* word);
void CodeWordSetLevel2(std::uint32_t* word);
void CodeWordSetLevel3(std::uint32_t* word);
void CodeWordSetLevel4(std::uint32_t* word);
void CodeWordSetLevel5(std::uint32_t* word);
void CodeWordSetLevel6(std::uint32_t* word);
void CodeWordClearTypeBits(std::uint32_t* word);
void CodeWordSetDetail1(std::uint32_t* word);
void CodeWordSetDetail2(std::uint32_t* word);
void CodeWordSetDetail3(std::uint32_t* word);
void CodeWordSetDetail4(std::uint32_t* word);
void CodeWordSetDetail7(std::uint32_t* word);
void CodeWordSetBit15(int flag, std::uint32_t* word);

}  // namespace AddressMatching::MatchingLogic
