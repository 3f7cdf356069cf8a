// One secondary candidate at a time: the text its range makes of the
// input's secondary number with the delivery digits of that text, the
// detail a chosen candidate becomes, and the range report.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "database/access/packed_decimal.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "result/inquiry/address_record.h"
#include "street/binary/binary_match_workspace.h"
#include "street/ranges/range_information.h"
#include "street/secondary/secondary_number_format.h"
#include "street/secondary/secondary_record.h"
#include "street/secondary/secondary_stage.h"

namespace {

// This bounds the text builder's output, the digits buffer and the clamp on the returned length;
// the three must agree, or the copy into remainderText could run past the buffer.
constexpr std::int32_t kSecondaryTextCapacity = 10;
constexpr std::int32_t kHeldShorterLevel = 2;
constexpr std::int32_t kSettledLevel = 3;

// Room for the 40 input bytes the text builder reads and their end.
constexpr std::size_t kCandidateInputRoom = 48;

// True when the new text replaces the held one.
bool NewTextWins(const TextPairTable& held, const TextPairTable& made) {
  // The higher rank wins unless it is kSettledLevel; then rank decides nothing and the leftovers
  // are compared. Held 0 against new 2 replaces the text, while held 2 against new 3 goes on to
  // the test below.
  if (held.rank != made.rank) {
    if (held.rank != kSettledLevel && made.rank < held.rank) return false;
    if (made.rank != kSettledLevel && held.rank < made.rank) return true;
  }
  // When both or neither have a leftover, the lower mode wins and a tie goes to the new text;
  // otherwise the side without a leftover wins.
  if ((held.leftover != 0) == (made.leftover != 0)) return made.mode <= held.mode;
  return made.leftover == 0;
}

std::string DecodedSide(const CandidateRangeSide& side) {
  if (side.packedField == nullptr || side.characterCount == 0) return {};
  // DecodePackedSecondary writes at most 10 characters and the end, so 16 bytes are enough
  // whatever count the field claims.
  std::array<char, 16> text{};
  DecodePackedSecondary(side.packedField, text.data());
  return text.data();
}

}  // namespace

// Builds a text table for this candidate, lets it contest the one in pairTable_, and takes score
// and text from whichever is held afterwards. Since pairTable_ outlives the call, the order of the
// candidates matters: one whose own table loses gets the text of an earlier table. True means a
// score from 0 to 99; remainderScore and remainderText are written either way.
bool SecondaryStage::CheckSecondaryCandidate(StreetCandidate& candidate, const std::string& input, const std::string&,
                                             std::int32_t length) {
  // At most 47 bytes go into this zeroed buffer of 48, so a zero end remains however long the
  // input is. A negative bytesSkipped counts as 0, and one at or past the input's end leaves the
  // text empty.
  std::array<std::uint8_t, kCandidateInputRoom> text{};
  const std::size_t from = static_cast<std::size_t>(std::max(candidate.bytesSkipped, 0));
  if (from < input.size()) {
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(from), std::min(input.size() - from, text.size() - 1),
                text.begin());
  }
  const bool hasHigh = candidate.high.characterCount != 0 && candidate.high.packedField != nullptr;
  const RangeEnd low{candidate.low.packedField, &candidate.low};
  const RangeEnd high = hasHigh ? RangeEnd{candidate.high.packedField, &candidate.high} : RangeEnd{};
  const std::int32_t used = hasHigh ? candidate.high.characterCount : candidate.low.characterCount;
  // A held text shorter than this range's count gives the new table level 2, for example held
  // length 2 against 3 characters; with no held text, or one at least as long, the level is 0.
  const std::int32_t level = pairTable_ != nullptr && pairTable_->length < used ? kHeldShorterLevel : 0;
  auto made = std::make_unique<TextPairTable>(text.data(), length - candidate.zerosSkipped, kSecondaryTextCapacity,
                                              low, high, used, candidate.matchPass, level);
  // The first table is taken without a contest, so pairTable_ is set by the time the digits are
  // asked for.
  if (pairTable_ == nullptr || NewTextWins(*pairTable_, *made)) pairTable_ = std::move(made);
  std::int32_t textLength = 0;
  std::array<char, kSecondaryTextCapacity> digitsText{};
  const auto digits = static_cast<std::int8_t>(pairTable_->DeliveryDigits(candidate.recordFlags, textLength,
                                                                          digitsText.data()));
  candidate.remainderScore = digits;
  // The length is clamped before it serves as a size, and the text is cut at its first zero byte.
  const auto copied = static_cast<std::size_t>(std::clamp(textLength, 0, kSecondaryTextCapacity));
  candidate.remainderText.assign(digitsText.data(), std::find(digitsText.data(), digitsText.data() + copied, '\0'));
  return candidate.remainderScore >= 0 && candidate.remainderScore <= 99;
}

// Besides filling the detail, this writes the candidate's designator code to the shared workspace
// as the chosen one, so call it for a final choice and not to try a candidate out.
StreetRecordDetail SecondaryStage::DetailFromCandidate(const StreetCandidate& candidate) {
  StreetRecordDetail detail;
  detail.addOn = static_cast<std::uint32_t>(BcdToInt(static_cast<std::uint16_t>(candidate.addOnCode)));
  detail.remainderScore = candidate.remainderScore;
  detail.remainderText = candidate.remainderText;
  detail.highText = DecodedSide(candidate.high);
  detail.lowText = DecodedSide(candidate.low);
  // With translateText set, the text is encoded again, one code per character, so a text of three
  // characters gives a readingLength of 3.
  if (candidate.translateText != 0) {
    detail.reading.spareText.clear();
    for (const char c : candidate.remainderText) {
      detail.reading.spareText.push_back(static_cast<char>(EncodeInputCharacter(static_cast<unsigned char>(c))));
    }
  }
  detail.readingLength = static_cast<std::uint32_t>(detail.reading.spareText.size());
  detail.defaultAddOn = candidate.isDefault != 0 ? 1 : 0;
  detail.topFlags = candidate.recordHighFlags;
  detail.loosePass = candidate.matchPass != 0 ? 1 : 0;
  detail.directorySeparatorSkipped = candidate.directorySeparatorSkipped != 0 ? 1 : 0;
  detail.matchStatus = candidate.matchStatus;
  detail.separatorSkipped = candidate.separatorSkipped;
  detail.readingFlag = candidate.readingFlag;
  detail.designatorCode = candidate.designatorCode;
  detail.candidate = candidate;
  BinaryWorkspace().chosenDesignatorCode = candidate.designatorCode;
  return detail;
}

// Converts the packed add-ons in place, so it must run once per detail: a second run, or a run on
// a detail from DetailFromCandidate, would read a plain integer as packed decimal. The copies of
// the add-ons depend on the conversion coming first.
void SecondaryStage::PrepareSecondaryDetail(StreetRecordDetail& detail, std::int32_t recordCode,
                                            std::int32_t expectedCode) {
  detail.addOn = static_cast<std::uint32_t>(BcdToInt(static_cast<std::uint16_t>(detail.addOn)));
  detail.secondAddOn = static_cast<std::uint32_t>(BcdToInt(static_cast<std::uint16_t>(detail.secondAddOn)));
  detail.addOnValue = detail.addOn;
  detail.addOnLow = static_cast<std::int32_t>(detail.addOn);
  detail.addOnHigh = static_cast<std::int32_t>(detail.secondAddOn);
  // Without a single expected code, the record is compared with the designator code in the
  // workspace instead.
  const bool noExpected = expectedCode == 0 || expectedCode == kNoSingleDesignatorCode;
  const std::int32_t compared = noExpected ? BinaryWorkspace().designatorCode : expectedCode;
  detail.designatorAgrees = recordCode == compared ? 1 : 0;
}

void SecondaryStage::CopyStreetChoiceByAddOn(const std::list<StreetRecordDetail>& details, StreetRecordDetail& target,
                                             std::uint32_t addOn) {
  // The first detail with this add-on supplies the reading; when none has it, target keeps its
  // own.
  const auto found = std::find_if(details.begin(), details.end(),
                                  [addOn](const StreetRecordDetail& d) { return d.addOn == addOn; });
  if (found != details.end()) target.reading = found->reading;
}

void SecondaryStage::ReportSecondaryRange(const StreetCandidate& candidate, const std::uint8_t* group,
                                          std::uint8_t closing) {
  if (!in_.lookup.rangeRecords || in_.lookup.rangeRecords->empty() || !in_.lookup.rangeRecords->back()) return;
  vqm::AddressRecord& report = *in_.lookup.rangeRecords->back();
  vqm::RangeInformation range;
  range.rangeKind = candidate.recordHighFlags;
  range.value1 = BcdToInt(static_cast<std::uint16_t>(candidate.addOnCode));
  // value2 keeps its initial value unless the record flags an alternate add-on and there is a
  // group to read it from.
  if ((candidate.recordFlags & kSecondaryAltAddOnFlag) != 0 && group != nullptr) {
    range.value2 = BcdToInt(Database().GetHoldoutAddonHigh(group, candidate.entryIndex));
  }
  range.highText = DecodedSide(candidate.high);
  range.lowText = DecodedSide(candidate.low);
  range.value3 = candidate.recordFlags & kSecondaryDefaultFlag;
  range.designatorCode = candidate.designatorCode;
  // The range is hung below the last range already in the report; with none there it is dropped,
  // though the closing value is still stored.
  if (!report.ranges.empty()) report.ranges.back().subRanges.push_back(std::move(range));
  report.rangeClosingValue = closing;
}
