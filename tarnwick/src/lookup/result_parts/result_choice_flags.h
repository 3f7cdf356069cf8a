/*
 * Keeps small per-result state as plain public bytes and words, with no logic beyond storing and
 * reading. Some flags share two byte arrays and are reached through the named indexes, while the
 * others are members of their own. Accessors neither check nor combine values, so writing one flag
 * leaves the others as they were. A value stays until it is overwritten or the whole struct is
 * assigned anew.
 */
#pragma once
// The flags a result keeps inside its blocks, which the street match, the
// candidate choice and the nine-digit path set and the lookup pipeline
// reads: the candidate kind, the choice flags, the ZIP-restore bytes,
// flags and count, the footnote-L and number-in-line switches, the two
// blank positions and the text-override flag.

#include <array>
#include <cstddef>
#include <cstdint>

struct ResultChoiceFlags {
  // Bytes of choiceFlags.
  static constexpr std::size_t kReportedChoice = 1;
  static constexpr std::size_t kStreetChoiceFlag = 2;
  static constexpr std::size_t kCandidateChoiceFlag = 3;
  static constexpr std::size_t kZipChangedFlag = 4;
  static constexpr std::size_t kNumberAsDesignatorFlag = 5;
  // Byte 6 has no name here, and the array runs to index 10. Indexing is unchecked, so a new index
  // must stay below 11.
  static constexpr std::size_t kSuiteLinkFlag = 7;
  // Bytes of zipRestoreBytes.
  static constexpr std::size_t kZipRestoreFlag1 = 1;
  static constexpr std::size_t kNineDigitZipMatch = 2;
  // The last byte of the five-byte array; a higher index needs a larger array.
  static constexpr std::size_t kZipRestoreEngineFlag = 4;

  std::uint8_t GetStreetChoiceFlag() const { return choiceFlags[kStreetChoiceFlag]; }
  // Can only raise the flag; lowering it takes a write to the array or a fresh struct.
  void SetStreetChoiceFlag() { choiceFlags[kStreetChoiceFlag] = 1; }
  std::uint8_t GetCandidateChoiceFlag() const { return choiceFlags[kCandidateChoiceFlag]; }
  void SetCandidateChoiceFlag(std::uint8_t flag) { choiceFlags[kCandidateChoiceFlag] = flag; }
  std::uint8_t GetZipChangedFlag() const { return choiceFlags[kZipChangedFlag]; }
  // Stores the byte as given, not reduced to 0 or 1. An int argument is narrowed first, so 256
  // would arrive as 0.
  void SetZipChangedFlag(std::uint8_t flag) { choiceFlags[kZipChangedFlag] = flag; }
  void SetZipChanged() { SetZipChangedFlag(1); }
  std::uint8_t GetNumberAsDesignatorFlag() const { return choiceFlags[kNumberAsDesignatorFlag]; }
  std::uint8_t GetSuiteLinkCandidateFlag() const { return choiceFlags[kSuiteLinkFlag]; }
  void SetSuiteLinkCandidateFlag(std::uint8_t flag) { choiceFlags[kSuiteLinkFlag] = flag; }
  std::uint8_t GetZipRestoreFlag1() const { return zipRestoreBytes[kZipRestoreFlag1]; }
  std::uint8_t GetNineDigitMatch() const { return zipRestoreBytes[kNineDigitZipMatch]; }
  void SetNineDigitMatch() { zipRestoreBytes[kNineDigitZipMatch] = 1; }
  // Unlike flag 1, flags 2 and 3 lie outside zipRestoreBytes, so clearing that array leaves them
  // set.
  std::uint8_t GetZipRestoreFlag2() const { return zipRestoreFlag2; }
  std::uint8_t GetZipRestoreFlag3() const { return zipRestoreFlag3; }
  void SetZipRestoreFlag3(std::uint8_t flag) { zipRestoreFlag3 = flag; }
  std::int32_t GetZipRestoreCount() const { return zipRestoreCount; }
  std::uint8_t GetZipRestoreBlockFlag() const { return zipRestoreBlockFlag; }
  std::uint8_t GetSuppressFootnoteL() const { return suppressFootnoteL; }
  void SetSuppressFootnoteL(std::uint8_t flag) { suppressFootnoteL = flag; }
  std::uint8_t GetCheckNumberInLineFlag() const { return checkNumberInLineFlag; }
  void SetCheckNumberInLineFlag(std::uint8_t flag) { checkNumberInLineFlag = flag; }
  std::int32_t GetBlankPosition1() const { return blankPosition1; }
  void SetBlankPosition1(std::int32_t position) { blankPosition1 = position; }
  std::int32_t GetBlankPosition2() const { return blankPosition2; }
  void SetBlankPosition2(std::int32_t position) { blankPosition2 = position; }
  std::uint8_t GetTextOverrideFlag() const { return textOverrideFlag; }
  std::int32_t GetCandidateKind() const { return candidateKind; }

  // Starts at -1, which keeps an unset kind distinct from kind 0.
  std::int32_t candidateKind = -1;
  std::array<std::uint8_t, 11> choiceFlags{};
  std::array<std::uint8_t, 5> zipRestoreBytes{};
  std::uint8_t zipRestoreFlag2 = 0;
  std::uint8_t zipRestoreFlag3 = 0;
  std::int32_t zipRestoreCount = 0;
  std::uint8_t zipRestoreBlockFlag = 0;
  std::uint8_t suppressFootnoteL = 0;
  std::uint8_t checkNumberInLineFlag = 0;
  // Both positions start at -1 because 0 can be a real position.
  std::int32_t blankPosition1 = -1;
  std::int32_t blankPosition2 = -1;
  std::uint8_t textOverrideFlag = 0;
};
