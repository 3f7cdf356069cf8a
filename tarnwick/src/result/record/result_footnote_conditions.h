#pragma once
// Conditions of a lookup result that only the footnote flags and the main
// fields of the inquiry block read: how the delivery line came about, the
// multiple-candidate marks, which parts of the address and of
// the last line were changed, and the marks of footnotes K and X. (The
// firm-line mark of footnote G is nineDigit.firmLineUsed, the ZIP-move mark
// of footnote Z is zipMoveMark, and a highrise answered by its default,
// without a unit or with one it does not hold, footnote O's, is
// nineDigit.highriseWithoutUnit.) The engine steps that decide them set
// them; a result starts with all clear.

#include <cstdint>

struct ResultFootnoteConditions {
  // The engine built the delivery line itself.
  std::uint8_t deliveryLineBuilt = 0;
  // Several candidates remained (retcc 22): the street step found more
  // than one candidate ZIP for a street name (A), and chose none of them
  // (C). The mark between them, footnote T's, is the finishing's
  // magnet-street mark (LookupResult::magnetStreet).
  std::uint8_t multiCandidateFlagA = 0;
  std::uint8_t multiCandidateFlagC = 0;
  // Address parts changed (footnotes I, L, N).
  std::uint8_t componentChangeFlag = 0;
  std::uint8_t unitChanged = 0;
  std::uint8_t secondAddressFlag = 0;
  // The last line (footnotes U, V, B). The ZIP Code's city could not be
  // resolved in the directory (the finishing's check of the ZIP's city).
  std::uint8_t cityResolveFailed = 0;
  std::uint8_t cityFromRecord = 0;
  std::uint8_t zipCityMarked = 0;
  std::uint8_t cityCorrected = 0;
  std::uint8_t inputCityKept = 0;
  // Footnotes K and X.
  std::uint8_t footnoteKFlag = 0;
  std::uint8_t footnoteXFlagA = 0;
  std::uint8_t footnoteXFlagB = 0;
};
