// The engine's formatting of secondary numbers into their directory range's
// form, and the unpacking of a record's secondary texts before it.

#include "street/secondary/secondary_stage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "street/binary/binary_match_workspace.h"
#include "street/secondary/secondary_number_format.h"

namespace {

constexpr std::uint8_t kChoiceSlash = 33;
constexpr std::uint8_t kChoiceHyphen = 32;
constexpr std::int32_t kCharacterMode = 3;

std::vector<std::uint8_t> CodesOf(const std::string& text) { return {text.begin(), text.end()}; }
// The string holds raw codes byte for byte, not readable characters; DecodeSecondaryCodes makes
// those.
std::string TextOf(const std::vector<std::uint8_t>& codes) { return {codes.begin(), codes.end()}; }

// The mode-3 characters as codes of the input character code.
std::vector<std::uint8_t> EncodeSecondaryCharacters(const std::uint8_t* text, std::int32_t count) {
  std::vector<std::uint8_t> codes;
  for (std::int32_t i = 0; i < count; ++i) codes.push_back(EncodeInputCharacter(text[i]) & kCodeMask);
  return codes;
}

std::string DecodeSecondaryCodes(const std::vector<std::uint8_t>& codes) {
  std::string text;
  for (const std::uint8_t code : codes) text.push_back(InputCodeChar(code));
  return text;
}

// The low and high texts of the range as codes, at most ten each.
void FillRange(RangeTemplate& range, const std::vector<std::uint8_t>& low, const std::vector<std::uint8_t>& high) {
  // The template's arrays hold ten codes, so the copies below must not run past that.
  range.lowCount = static_cast<std::int32_t>(std::min<std::size_t>(low.size(), kSecondaryCharacters));
  range.highCount = static_cast<std::int32_t>(std::min<std::size_t>(high.size(), kSecondaryCharacters));
  std::copy_n(low.begin(), range.lowCount, range.low.begin());
  std::copy_n(high.begin(), range.highCount, range.high.begin());
}

}  // namespace

void SecondaryStage::FormatSecondaryNumber(std::int32_t mode, std::int32_t lowCount, std::int32_t highCount,
                                           const std::uint8_t* low, const std::uint8_t* high, bool replace, bool strip,
                                           bool write, StreetChoice* choice, SecondaryOutputRecord* record,
                                           std::uint8_t workspaceByte) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  // A null text counts as empty, which keeps the pointer ranges built from it below valid.
  lowCount = low == nullptr ? 0 : std::clamp(lowCount, 0, kSecondaryCharacters);
  highCount = high == nullptr ? 0 : std::clamp(highCount, 0, kSecondaryCharacters);
  std::vector<std::uint8_t> choiceText;
  if (choice != nullptr) {
    choiceText = CodesOf(choice->text.substr(0, static_cast<std::size_t>(std::max(choice->length, 0))));
    const auto slash = std::find(choiceText.begin(), choiceText.end(), kChoiceSlash);
    // Just the first slash changes, and in the local copy; the choice's own text keeps it.
    if (replace && slash != choiceText.end()) *slash = kChoiceHyphen;
  }
  // Mode 3 hands this on in place of its result, so it is taken after the slash has been replaced.
  const std::vector<std::uint8_t> provisional(
      choiceText.begin(),
      choiceText.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(choiceText.size(), 10)));
  workspace.headArea[kWorkspaceCallerByte] = workspaceByte;
  const bool toChoice = write && choice != nullptr;
  if (mode != kCharacterMode) {
    if (toChoice)
      choice->spareText.clear();
    else
      workspace.headArea[kWorkspaceOutputSecondary] = 0;
  }
  std::vector<std::uint8_t> lowCodes(low, low + lowCount);
  std::vector<std::uint8_t> highCodes(high, high + highCount);
  std::vector<std::uint8_t> output;
  // Without a real range the low text is the answer and the input is not consulted. In mode 3 the
  // low text is still in characters here, so it goes to the record without decoding.
  if (highCount == 0 || lowCodes == highCodes) {
    output = lowCodes;
    if (mode == kCharacterMode && record != nullptr) record->secondary = TextOf(lowCodes);
  } else {
    std::vector<std::uint8_t> input;
    if (mode == 0) {
      input = choiceText;
      // Modes 1 and 2 read this length, so after a mode 0 call that gets here they see an empty
      // input until it is set again.
      workspace.tailArea[kWorkspaceInputSecondaryLength] = 0;
    } else if (mode == kCharacterMode) {
      std::string text = record == nullptr ? std::string() : record->inputSecondary;
      // The zeros go in front before encoding: with a padding count of 2, 45 becomes 0045. A
      // negative count adds none.
      if (in_.lookup.secondaryPaddingFlag != 0)
        text.insert(0, static_cast<std::size_t>(std::max(in_.lookup.secondaryPaddingCount, 0)), '0');
      input = EncodeSecondaryCharacters(reinterpret_cast<const std::uint8_t*>(text.data()),
                                        static_cast<std::int32_t>(text.size()));
      // The equality test above compared characters; from here on the template needs codes, so
      // both ends are encoded again from the arguments.
      lowCodes = EncodeSecondaryCharacters(low, lowCount);
      highCodes = EncodeSecondaryCharacters(high, highCount);
    } else {
      // The stored length is held to the room of the field so that the copy stays inside it.
      const std::size_t length =
          std::min<std::size_t>(workspace.tailArea[kWorkspaceInputSecondaryLength], kWorkspaceInputSecondaryRoom);
      const auto* first = workspace.tailArea.data() + kWorkspaceInputSecondary;
      input.assign(first, first + length);
    }
    RangeTemplate range;
    FillRange(range, lowCodes, highCodes);
    // Modes other than 3 end in a field of ten codes, while the record's string in mode 3 has no
    // such width.
    const std::size_t limit =
        mode == kCharacterMode ? std::numeric_limits<std::size_t>::max() : std::size_t{kSecondaryCharacters};
    output = RewriteSecondaryNumber(range, input, strip, limit);
    if (mode == kCharacterMode && record != nullptr) record->secondary = DecodeSecondaryCodes(output);
  }
  // In mode 3 the rewritten number goes to the record alone, and the choice or workspace receives
  // the choice's own text.
  const std::vector<std::uint8_t>& handedOn = mode == kCharacterMode ? provisional : output;
  if (toChoice) {
    choice->spareText = TextOf(handedOn);
    // The workspace's output field is not filled when the choice took the text.
    return;
  }
  auto* field = workspace.headArea.data() + kWorkspaceOutputSecondary;
  // Cleared first so that a shorter text leaves zeros behind it and not the tail of an earlier
  // one. A text of ten codes fills the field with no zero after it.
  std::memset(field, 0, kSecondaryCharacters);
  std::copy_n(handedOn.begin(), std::min<std::size_t>(handedOn.size(), kSecondaryCharacters), field);
}

void SecondaryStage::DecodeRecordSecondary(const std::uint8_t* packedLow, const std::uint8_t* packedHigh,
                                           std::int32_t mode, bool strip, bool replace, bool write,
                                           std::uint8_t workspaceByte, StreetChoice* choice,
                                           SecondaryOutputRecord* record) {
  if (packedLow == nullptr) return;
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  // Copies a value still packed, its size worked out from its own character count.
  const auto keepRaw = [&workspace](const std::uint8_t* packed, int offset) {
    const std::int32_t bytes = PackedSecondaryBytes(PackedCharacterCount(packed));
    std::copy_n(packed, bytes, workspace.headArea.data() + offset);
  };
  keepRaw(packedLow, kWorkspaceRawLow);
  // Without a high value the low one fills both places, so the raw high bytes do not stay behind
  // from an earlier record.
  keepRaw(packedHigh == nullptr ? packedLow : packedHigh, kWorkspaceRawHigh);
  const std::vector<std::uint8_t> lowCodes = PackedSecondaryCodes(packedLow);
  const std::vector<std::uint8_t> highCodes = packedHigh == nullptr ? lowCodes : PackedSecondaryCodes(packedHigh);
  // The count of 0 is what tells FormatSecondaryNumber that there is no high end; highCodes then
  // merely repeats the low codes.
  const std::int32_t highCount = packedHigh == nullptr ? 0 : static_cast<std::int32_t>(highCodes.size());
  // FormatSecondaryNumber takes replace before strip, the reverse of this method's own order. Both
  // are bool, so a mix-up would compile without complaint.
  FormatSecondaryNumber(mode, static_cast<std::int32_t>(lowCodes.size()), highCount, lowCodes.data(), highCodes.data(),
                        replace, strip, write, choice, record, workspaceByte);
}
