/*
 * Pins the bit layout of a 32-bit match code word and the rules that fill it. Bits 0-8 hold a
 * result code, bits 9-11 a level, bits 12-14 a detail number, bit 15 a flag, bits 16-22 a checksum
 * and the bits from 23 up a release number. The tests go from encoding a source struct, through
 * the in-place setters and the testers, to decoding into a CMatchResultSummary and encoding a
 * summary again. Expected words are built from shifts, so moving a field means changing the
 * encoder, the decoder, the setters and these literals together.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "matchinglogic/MatchCodeWord.h"
#include "matchinglogic/MatchResultSummary.h"

namespace {

using namespace AddressMatching::MatchingLogic;

// Takes bits 9-11. The shift is spelled out here, so a field that moves in the encoder shows up as
// a failure.
std::uint32_t CodeWordLevelOf(std::uint32_t word) { return (word >> 9) & 7u; }
// Takes bits 12-14; the mask drops bit 15, so 0x8000 gives 0.
std::uint32_t CodeWordDetailOf(std::uint32_t word) { return (word >> 12) & 7u; }

// The rules run from the top of the ladder down: D with E gives 6, D without E 5, E 4, C 3, A with
// B 2, A 1, and otherwise 0. A higher flag needs none of the lower ones, so E alone is already 4,
// but B without A stays 0.
TEST(MatchCodeWordTest, LevelFollowsTheFirstRuleThatApplies) {
  struct Case {
    bool a, b, c, d, e;
    std::uint32_t level;
  };
  const Case cases[] = {
      {false, false, false, false, false, 0}, {true, false, false, false, false, 1},
      {true, true, false, false, false, 2},   {false, true, false, false, false, 0},
      {true, true, true, false, false, 3},    {false, false, true, false, false, 3},
      {true, true, true, false, true, 4},     {false, false, false, false, true, 4},
      {true, true, true, true, false, 5},     {false, false, false, true, false, 5},
      {true, true, true, true, true, 6},      {false, false, false, true, true, 6},
  };
  for (const Case& c : cases) {
    CMatchCodeWordSource source;
    source.flagA = c.a;
    source.flagB = c.b;
    source.flagC = c.c;
    source.flagD = c.d;
    source.flagE = c.e;
    EXPECT_EQ(CodeWordLevelOf(EncodeMatchCodeWord(source, 5)), c.level) << c.a << c.b << c.c << c.d << c.e;
  }
}

TEST(MatchCodeWordTest, FieldsLandInTheirBits) {
  CMatchCodeWordSource source;
  source.flagA = source.flagB = source.flagC = source.flagE = true;
  source.recordTypeLetter = 'H';
  // A default record with letter 'H' gives detail 2; without the default mark it would be 3.
  source.defaultRecord = true;
  source.extraFlag = true;
  source.resultCode = 31;
  source.checkValue = 73;
  const std::uint32_t word = EncodeMatchCodeWord(source, 21);
  // No two parts overlap: 73 fits the seven bits 16-22 and 31 the nine low bits, so the word can
  // be ORed together from its fields.
  EXPECT_EQ(word, (21u << 23) | (73u << 16) | 0x8000u | (2u << 12) | (4u << 9) | 31u);

  struct Case {
    char letter;
    bool defaultRecord, detail7;
    std::uint32_t detail;
  };
  for (const Case& c : {Case{'H', false, false, 3}, Case{'R', true, false, 1}, Case{'R', false, false, 4},
                        Case{'S', true, false, 0}, Case{'S', false, true, 7}, Case{'H', true, true, 7}}) {
    CMatchCodeWordSource s;
    s.recordTypeLetter = c.letter;
    s.defaultRecord = c.defaultRecord;
    s.detail7 = c.detail7;
    // detail7 wins over the letter and the default mark: a default 'H' would give 2 but gives 7
    // here.
    EXPECT_EQ(CodeWordDetailOf(EncodeMatchCodeWord(s, 0)), c.detail) << c.letter << c.defaultRecord << c.detail7;
  }

  // Result codes: unset and 512 add nothing, 511 is kept; release 32 and -1 are stored as 0.
  for (const auto& [code, low] : {std::pair{-1, 0u}, {0, 0u}, {511, 511u}, {512, 0u}, {600, 0u}}) {
    CMatchCodeWordSource s;
    s.resultCode = code;
    // 511 is the largest value nine bits hold, and 512 would run into the level at bit 9. Larger
    // codes are dropped whole, not masked: 600 & 511 would leave 88.
    EXPECT_EQ(CodeWordLowBits(EncodeMatchCodeWord(s, 1)), low) << code;
  }
  for (int release : {32, 40, -1}) {
    CMatchCodeWordSource s;
    // The release is dropped whole as well: masking to five bits would turn 40 into 8 and -1 into
    // 31.
    EXPECT_EQ(EncodeMatchCodeWord(s, release) >> 23, 0u) << release;
  }
  EXPECT_EQ(EncodeMatchCodeWord(CMatchCodeWordSource(), 31) >> 23, 31u);
}

// The same word passes through the detail setters and then the level setters, so a call must clear
// the old value before it writes the new one. Detail 1 after 3 would still read 3 if the bits were
// just ORed in.
TEST(MatchCodeWordTest, SettersChangeOnlyTheirField) {
  // The bits outside level, detail and bit 15 start as ones, so a setter that clears too much is
  // caught.
  std::uint32_t word = 0xFFFF01FFu & ~(7u << 12);
  const std::uint32_t before = word;
  CodeWordSetDetail3(&word);
  EXPECT_EQ(word, before | (3u << 12));
  CodeWordSetDetail1(&word);
  EXPECT_EQ(CodeWordDetailOf(word), 1u);
  CodeWordSetDetail7(&word);
  EXPECT_EQ(CodeWordDetailOf(word), 7u);
  CodeWordSetDetail2(&word);
  EXPECT_EQ(CodeWordDetailOf(word), 2u);
  CodeWordSetDetail4(&word);
  EXPECT_EQ(CodeWordDetailOf(word), 4u);
  EXPECT_EQ(CodeWordLowBits(word), 0x1FFu);
  // The index is the level the function leaves behind; CodeWordClearTypeBits stands at 0 because
  // it takes the level back to 0.
  void (*levels[])(std::uint32_t*) = {CodeWordClearTypeBits, CodeWordSetLevel1, CodeWordSetLevel2, CodeWordSetLevel3,
                                      CodeWordSetLevel4,     CodeWordSetLevel5, CodeWordSetLevel6};
  for (std::uint32_t level = 0; level < 7; ++level) {
    levels[level](&word);
    EXPECT_EQ(CodeWordLevelOf(word), level);
    // Apart from the level the word must stay as it was, with detail 4 left from the last detail
    // setter.
    EXPECT_EQ(word & ~(7u << 9), (before | (4u << 12)) & ~(7u << 9));
  }
  CodeWordSetBit15(0, &word);
  EXPECT_FALSE(CodeWordBit15(word));
  CodeWordSetBit15(5, &word);
  EXPECT_TRUE(CodeWordBit15(word));

  std::uint32_t low = 0x10u;
  EXPECT_FALSE(CodeWordSetLowBits(512, &low));
  EXPECT_EQ(low, 0x10u);
  // The old low bits are kept, 0x10 | 0x101 = 0x111, so a caller that wants to replace a code has
  // to clear the nine bits first.
  EXPECT_TRUE(CodeWordSetLowBits(0x101, &low));
  EXPECT_EQ(low, 0x111u);  // ORed in
}

// Levels 4 and 5 are not nested, so the level-4 tester takes 4 and 6 but not 5, while the level-5
// tester takes 5 and 6. The value 7 fits the three bits but belongs to no step, and the level
// testers reject it.
TEST(MatchCodeWordTest, TestersReadTheLadder) {
  for (std::uint32_t level = 0; level < 8; ++level) {
    const std::uint32_t word = level << 9;
    EXPECT_EQ(CodeWordHasLevel(word), level >= 1 && level <= 6) << level;
    EXPECT_EQ(CodeWordHasLevel2(word), level >= 2 && level <= 6) << level;
    EXPECT_EQ(CodeWordHasLevel3(word), level >= 3 && level <= 6) << level;
    EXPECT_EQ(CodeWordHasLevel4Bit(word), level == 4 || level == 6) << level;
    EXPECT_EQ(CodeWordHasLevel5(word), level == 5 || level == 6) << level;
  }
  for (std::uint32_t detail = 0; detail < 8; ++detail) {
    const std::uint32_t word = detail << 12;
    EXPECT_EQ(CodeWordDetailIs1(word), detail == 1);
    EXPECT_EQ(CodeWordDetailIs2(word), detail == 2);
    EXPECT_EQ(CodeWordDetailIs3(word), detail == 3);
    EXPECT_EQ(CodeWordDetailIs4(word), detail == 4);
    EXPECT_EQ(CodeWordDetailIs7(word), detail == 7);
  }
}

// Level 4 stands for DPV without a lot number, 5 for a lot number without DPV and 6 for both; all
// three imply coded, route and ZIP+4.
TEST(MatchCodeWordTest, DecodingGivesTheLadderBack) {
  struct Case {
    std::uint32_t level;
    int coded, route, zip4, lot, dpv;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 0, 0}, Case{1, 1, 0, 0, 0, 0}, Case{2, 1, 1, 0, 0, 0}, Case{3, 1, 1, 1, 0, 0},
                        Case{4, 1, 1, 1, 0, 1}, Case{5, 1, 1, 1, 1, 0}, Case{6, 1, 1, 1, 1, 1}}) {
    CMatchResultSummary s;
    s.SetDPVConfirmation('Y');
    s.SetResidential(1);
    DecodeMatchCodeWord((c.level << 9) | 42u, s);
    EXPECT_EQ(s.GetCoded(), c.coded) << c.level;
    EXPECT_EQ(s.GetHasCarrierRoute(), c.route) << c.level;
    EXPECT_EQ(s.GetHasZipPlus4(), c.zip4) << c.level;
    EXPECT_EQ(s.GetHasLotNumber(), c.lot) << c.level;
    EXPECT_EQ(s.GetDPVCoded(), c.dpv) << c.level;
    EXPECT_EQ(s.GetResultCode(), 42);
    EXPECT_EQ(s.GetDPVConfirmation(), ' ');  // reset first
    EXPECT_EQ(s.GetResidential(), 0);
  }
  // Decoding does not give back the exact type a summary had. Detail 1 comes back as type 6 and 4
  // as type 7, though the next test gets those details from types 8 and 9. Details 5 and 7 give
  // 17, as 0 does; 7 sets the EWS flag instead.
  const std::pair<std::uint32_t, int> types[] = {{0, 17}, {1, 6}, {2, 2}, {3, 3}, {4, 7}, {5, 17}, {7, 17}};
  for (const auto& [detail, type] : types) {
    CMatchResultSummary s;
    DecodeMatchCodeWord(detail << 12, s);
    EXPECT_EQ(s.GetResultType(), type) << detail;
    EXPECT_EQ(s.GetEWSCoded(), detail == 7 ? 1 : 0) << detail;
  }
  CMatchResultSummary s;
  DecodeMatchCodeWord(0x8000u, s);
  EXPECT_EQ(s.GetLACSCoded(), 1);
}

// Here the level comes from the summary's flags. A lot number counts only together with ZIP+4 or
// DPV: alone it gives 0, with ZIP+4 5 and with DPV 6. The release and checksum bits stay 0 in
// these words.
TEST(MatchCodeWordTest, SummaryWordCarriesLevelCodeDetailAndExtraFlag) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain function pointer, so a row can carry its
    // own set-up code.
    void (*fill)(CMatchResultSummary&);
    std::uint32_t word;
  };
  const Case cases[] = {
      {"empty", [](CMatchResultSummary&) {}, 0},
      {"coded", [](CMatchResultSummary& s) { s.SetCoded(1); }, 1u << 9},
      {"route",
       [](CMatchResultSummary& s) {
         s.SetCoded(1);
         s.SetHasCarrierRoute(1);
       },
       2u << 9},
      {"ZIP+4 without coded", [](CMatchResultSummary& s) { s.SetHasZipPlus4(1); }, 3u << 9},
      {"ZIP+4 and LOT",
       [](CMatchResultSummary& s) {
         s.SetHasZipPlus4(1);
         s.SetHasLotNumber(1);
       },
       5u << 9},
      {"LOT alone", [](CMatchResultSummary& s) { s.SetHasLotNumber(1); }, 0},
      {"DPV", [](CMatchResultSummary& s) { s.SetDPVCoded(1); }, 4u << 9},
      {"DPV and LOT",
       [](CMatchResultSummary& s) {
         s.SetDPVCoded(1);
         s.SetHasLotNumber(1);
         s.SetResultCode(22);
       },
       (6u << 9) | 22u},
      {"code 600", [](CMatchResultSummary& s) { s.SetResultCode(600); }, 0},
      {"rural default", [](CMatchResultSummary& s) { s.SetResultType(8); }, 1u << 12},
      {"rural", [](CMatchResultSummary& s) { s.SetResultType(9); }, 4u << 12},
      {"high-rise", [](CMatchResultSummary& s) { s.SetResultType(3); }, 3u << 12},
      {"EWS",
       [](CMatchResultSummary& s) {
         s.SetResultType(2);
         s.SetEWSCoded(1);
       },
       7u << 12},
      {"LACS", [](CMatchResultSummary& s) { s.SetLACSCoded(1); }, 0x8000u},
  };
  for (const Case& c : cases) {
    CMatchResultSummary s;
    c.fill(s);
    EXPECT_EQ(EncodeSummaryCodeWord(s), c.word) << c.what;
    // The overload that takes a summary hands the same word back twice, as its return value and
    // through the second argument, both signed.
    std::int32_t out = 0;
    EXPECT_EQ(EncodeMatchCodeWord(s, out), static_cast<std::int32_t>(c.word)) << c.what;
    EXPECT_EQ(out, static_cast<std::int32_t>(c.word)) << c.what;
  }
}

TEST(MatchCodeWordTest, ChecksumOfUpperCasedBytes) {
  // 73 agrees with adding byte and position, modulo 128: (65 + 0) + (66 + 1) + (67 + 2) = 201, and
  // 201 - 128 = 73.
  EXPECT_EQ(ComputeUpperTextChecksum("abc", nullptr, nullptr, nullptr, nullptr), 73u);
  EXPECT_EQ(ComputeUpperTextChecksum("ABC", nullptr, nullptr, nullptr, nullptr), 73u);
  // Null and empty texts take up no position, so "c" still stands at 2.
  EXPECT_EQ(ComputeUpperTextChecksum("a", "", "b", nullptr, "c"), 73u);
  EXPECT_EQ(ComputeUpperTextChecksum(nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
  // A byte from 0x80 enters with its signed value: 0 + 0 + (0xFF - 256) = -1.
  EXPECT_EQ(ComputeUpperTextChecksum("\xff", nullptr, nullptr, nullptr, nullptr), 127u);
  // Positions count across the joined texts.
  EXPECT_EQ(ComputeUpperTextChecksum("1 MAIN ST", "", "SPRINGFIELD", "IL", "62701-1234"),
            ComputeUpperTextChecksum("1 Main St", nullptr, "Springfield", "il", "62701-1234"));
}

}  // namespace
