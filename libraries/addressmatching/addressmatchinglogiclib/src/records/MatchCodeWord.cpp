/*
 * Packs the outcome of an address match into one 32-bit word and reads it back. Bits 0 to 8 hold
 * the result code, 9 to 11 a level, 12 to 14 a detail and 15 a flag; a word built from a
 * CMatchCodeWordSource also carries a check value from bit 16 and a release code from bit 23. The
 * encoders start from zero and fill one field at a time through the small setters. The text
 * checksum at the end has seven bits, the width of the check field.
 */
#include "matchinglogic/MatchCodeWord.h"

#include <cstddef>
#include <initializer_list>

#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::uint32_t kCodeWordLevelMask = 7u << 9;
constexpr std::uint32_t kCodeWordDetailMask = 7u << 12;
constexpr std::uint32_t kCodeWordReleaseShift = 23;
constexpr std::uint32_t kCodeWordCheckShift = 16;

// The old level is cleared first, so calls may follow one another. The new one is not masked: it
// must stay within 0 to 7, as 8 would set bit 12 of the detail.
void SetCodeWordLevel(std::uint32_t* word, std::uint32_t level) {
  *word = (*word & ~kCodeWordLevelMask) | (level << 9);
}
void SetCodeWordDetail(std::uint32_t* word, std::uint32_t detail) {
  *word = (*word & ~kCodeWordDetailMask) | (detail << 12);
}

void WriteCodeWordLevel(std::uint32_t* word, int level) {
  switch (level) {
    case 1:
      CodeWordSetLevel1(word);
      break;
    case 2:
      CodeWordSetLevel2(word);
      break;
    case 3:
      CodeWordSetLevel3(word);
      break;
    case 4:
      CodeWordSetLevel4(word);
      break;
    case 5:
      CodeWordSetLevel5(word);
      break;
    case 6:
      CodeWordSetLevel6(word);
      break;
    default:
      CodeWordClearTypeBits(word);
      break;
  }
}

}  // namespace

// A value above 511 leaves the word as it was. A negative result code, cast to unsigned, is far
// above that, so the encoders then leave these bits at 0. The value is or-ed in, so the bits must
// be clear beforehand.
bool CodeWordSetLowBits(std::uint32_t value, std::uint32_t* word) {
  if (value > 511) return false;
  *word |= value;
  return true;
}

void CodeWordSetLevel1(std::uint32_t* word) { SetCodeWordLevel(word, 1); }
void CodeWordSetLevel2(std::uint32_t* word) { SetCodeWordLevel(word, 2); }
void CodeWordSetLevel3(std::uint32_t* word) { SetCodeWordLevel(word, 3); }
void CodeWordSetLevel4(std::uint32_t* word) { SetCodeWordLevel(word, 4); }
void CodeWordSetLevel5(std::uint32_t* word) { SetCodeWordLevel(word, 5); }
void CodeWordSetLevel6(std::uint32_t* word) { SetCodeWordLevel(word, 6); }
void CodeWordClearTypeBits(std::uint32_t* word) { SetCodeWordLevel(word, 0); }
void CodeWordSetDetail1(std::uint32_t* word) { SetCodeWordDetail(word, 1); }
void CodeWordSetDetail2(std::uint32_t* word) { SetCodeWordDetail(word, 2); }
void CodeWordSetDetail3(std::uint32_t* word) { SetCodeWordDetail(word, 3); }
void CodeWordSetDetail4(std::uint32_t* word) { SetCodeWordDetail(word, 4); }
// Sets all three bits, so it wins over any detail written before and needs no clearing.
void CodeWordSetDetail7(std::uint32_t* word) { *word |= kCodeWordDetailMask; }

void CodeWordSetBit15(int flag, std::uint32_t* word) {
  if (flag != 0) {
    *word |= 0x8000u;
  } else {
    *word &= ~0x8000u;
  }
}

// Release 5, check value 3, result code 10, flags A and B alone and a default 'H' record give
// 0x02800000 + 0x30000 + 0xA + 0x400 + 0x2000 = 0x0283240A. A release outside 0 to 31 is written
// as 0.
std::uint32_t EncodeMatchCodeWord(const CMatchCodeWordSource& source, int releaseCode) {
  std::uint32_t word =
      releaseCode >= 0 && releaseCode < 32 ? static_cast<std::uint32_t>(releaseCode) << kCodeWordReleaseShift : 0u;
  word |= (source.checkValue & 0x7Fu) << kCodeWordCheckShift;
  CodeWordSetLowBits(static_cast<std::uint32_t>(source.resultCode), &word);

  int level = 0;
  // The order ranks the flags: E before D, D before C, C before A. B counts only when A alone is
  // left.
  if (source.flagE) {
    level = source.flagD ? 6 : 4;
  } else if (source.flagD) {
    level = 5;
  } else if (source.flagC) {
    level = 3;
  } else if (source.flagA) {
    level = source.flagB ? 2 : 1;
  }
  WriteCodeWordLevel(&word, level);

  if (source.detail7) {
    CodeWordSetDetail7(&word);
  } else if (source.recordTypeLetter == 'H') {
    if (source.defaultRecord) {
      CodeWordSetDetail2(&word);
    } else {
      CodeWordSetDetail3(&word);
    }
  } else if (source.recordTypeLetter == 'R') {
    if (source.defaultRecord) {
      CodeWordSetDetail1(&word);
    } else {
      CodeWordSetDetail4(&word);
    }
  }
  CodeWordSetBit15(source.extraFlag ? 1 : 0, &word);
  return word;
}

std::uint32_t EncodeSummaryCodeWord(const CMatchResultSummary& summary) {
  std::uint32_t word = 0;
  int level = 0;
  if (summary.GetDPVCoded() != 0) {
    level = summary.GetHasLotNumber() != 0 ? 6 : 4;
  } else if (summary.GetHasZipPlus4() != 0) {
    level = summary.GetHasLotNumber() != 0 ? 5 : 3;
  } else if (summary.GetCoded() != 0) {
    level = summary.GetHasCarrierRoute() != 0 ? 2 : 1;
  }
  WriteCodeWordLevel(&word, level);
  CodeWordSetLowBits(static_cast<std::uint32_t>(summary.GetResultCode()), &word);
  switch (summary.GetResultType()) {
    case 2:
      CodeWordSetDetail2(&word);
      break;
    case 3:
      CodeWordSetDetail3(&word);
      break;
    // Types 6 and 8 share a detail, as do 7 and 9, so decoding gives back 6 or 7.
    case 6:
    case 8:
      CodeWordSetDetail1(&word);
      break;
    case 7:
    case 9:
      CodeWordSetDetail4(&word);
      break;
    default:
      break;
  }
  // Comes after the switch because it overwrites the detail; the result type can then no longer be
  // read from the word.
  if (summary.GetEWSCoded() != 0) CodeWordSetDetail7(&word);
  CodeWordSetBit15(summary.GetLACSCoded(), &word);
  return word;
}

// The summary word uses no bit above 15, so the signed value is never negative.
std::int32_t EncodeMatchCodeWord(const CMatchResultSummary& summary, std::int32_t& out) {
  out = static_cast<std::int32_t>(EncodeSummaryCodeWord(summary));
  return out;
}

void DecodeMatchCodeWord(std::uint32_t word, CMatchResultSummary& summary) {
  // Needed because the result type is set only for details 1 to 4; otherwise an old type would
  // remain.
  summary.Reset();
  summary.SetCoded(CodeWordHasLevel(word) ? 1 : 0);
  summary.SetHasCarrierRoute(CodeWordHasLevel2(word) ? 1 : 0);
  summary.SetHasZipPlus4(CodeWordHasLevel3(word) ? 1 : 0);
  summary.SetHasLotNumber(CodeWordHasLevel5(word) ? 1 : 0);
  summary.SetDPVCoded(CodeWordHasLevel4Bit(word) ? 1 : 0);
  summary.SetResultCode(static_cast<std::int32_t>(CodeWordLowBits(word)));
  if (CodeWordDetailIs2(word)) summary.SetResultType(2);
  if (CodeWordDetailIs3(word)) summary.SetResultType(3);
  if (CodeWordDetailIs1(word)) summary.SetResultType(6);
  if (CodeWordDetailIs4(word)) summary.SetResultType(7);
  summary.SetLACSCoded(CodeWordBit15(word) ? 1 : 0);
  summary.SetEWSCoded(CodeWordDetailIs7(word) ? 1 : 0);
}

std::uint32_t ComputeUpperTextChecksum(const char* line1, const char* line2, const char* city, const char* state,
                                       const char* zipPlus4) {
  // The texts are summed as one joined text: i runs on from text to text.
  std::int32_t sum = 0;
  // The position counts too: "AB" gives 65, then 65 + 1 + 66 = 132, which the mask turns into 4.
  // "A" and "B" in two texts give the same. A null text counts like an empty one.
  std::size_t i = 0;
  for (const char* text : {line1, line2, city, state, zipPlus4}) {
    if (text == nullptr) continue;
    for (; *text != '\0'; ++text, ++i) {
      // A byte above 127 is negative here, but the mask still brings the sum into 0 to 127.
      const std::int32_t byte = static_cast<signed char>(platform::ToUpperAscii(*text));
      sum = (sum + static_cast<std::int32_t>(i & 0x7F) + byte) & 0x7F;
    }
  }
  return static_cast<std::uint32_t>(sum);
}

}  // namespace AddressMatching::MatchingLogic
