/*
 * Sets up, empties and orders the candidate records of the street matching. The constructor takes
 * every text by value and moves it in, and Reset brings a used record back to the default state so
 * that it can be filled again. SortsBefore compares the composite flag, then the rank
 * DesignatorRank gives the designator code, then the start position. It reads no text, so the
 * order depends on flags and numbers alone.
 */
#include "street/candidates/street_choice.h"

#include <utility>

namespace {

constexpr std::int32_t kFirstDesignatorCode = 2;
constexpr std::int32_t kNumberSignCode = 200;

// The rank of a designator code in the order of the choices.
int DesignatorRank(std::int32_t code) {
  // The lower rank sorts first: code 200 gets 1 and code 5 gets 2, so the choice with 200 comes
  // earlier; code 0 gets 3 and comes last.
  if (code == kFirstDesignatorCode) return 0;
  if (code == kNumberSignCode) return 1;
  return code != 0 ? 2 : 3;
}

}  // namespace

// A member added to the struct needs a line here too, or a reused choice keeps its old value.
void StreetChoice::Reset() {
  spareText.clear();
  text.clear();
  secondText.clear();
  thirdText.clear();
  start = length = leadingZeros = unrecognisedCount = spareNumber = matched = 0;
  pairedSigns = exactOnly = composite = fromRecord = 0;
  wordGroup = 0;
  preferable = 1;
  designatorMark = 0;
  designatorCode = textLength = 0;
  spareFlag = 0;
  extraText1.clear();
  extraText2.clear();
  extraText3.clear();
  spareByte = inputFlag = removalMark = 0;
}

// removalMark is no parameter and keeps its default 0, so a new choice is not due for removal.
StreetChoice::StreetChoice(std::string text, std::string secondText, std::string thirdText, std::int32_t start,
                           std::int32_t length, std::int32_t leadingZeros, std::int32_t unrecognisedCount,
                           std::int32_t spareNumber, std::int32_t wordGroup, std::uint8_t pairedSigns,
                           std::uint8_t composite, std::uint8_t preferable, std::uint8_t designatorMark,
                           std::uint8_t exactOnly, std::uint8_t fromRecord, std::int32_t matched,
                           std::string spareText, std::string extraText1, std::string extraText2,
                           std::string extraText3, std::int32_t designatorCode, std::int32_t textLength,
                           std::uint8_t spareFlag, std::uint8_t spareByte, std::uint8_t inputFlag)
    : spareText(std::move(spareText)),
      text(std::move(text)),
      secondText(std::move(secondText)),
      thirdText(std::move(thirdText)),
      start(start),
      length(length),
      leadingZeros(leadingZeros),
      unrecognisedCount(unrecognisedCount),
      spareNumber(spareNumber),
      matched(matched),
      pairedSigns(pairedSigns),
      exactOnly(exactOnly),
      composite(composite),
      fromRecord(fromRecord),
      wordGroup(wordGroup),
      preferable(preferable),
      designatorMark(designatorMark),
      designatorCode(designatorCode),
      textLength(textLength),
      spareFlag(spareFlag),
      extraText1(std::move(extraText1)),
      extraText2(std::move(extraText2)),
      extraText3(std::move(extraText3)),
      spareByte(spareByte),
      inputFlag(inputFlag) {}

// Choices equal in all three keys give false both ways, which lets a stable sort keep their order.
bool StreetChoice::SortsBefore(const StreetChoice& other) const {
  if ((composite != 0) != (other.composite != 0)) return composite != 0;
  const int rank = DesignatorRank(designatorCode);
  const int otherRank = DesignatorRank(other.designatorCode);
  if (rank != otherRank) return rank < otherRank;
  return start > other.start;
}
