// An assigned add-on confirmed by an add-on read from the input.
#include <cstdint>

#include "lookup/afbuf.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"

namespace {

// Compares an add-on found by the range search with the add-ons read from the input, digit by
// digit. Nothing is checked unless workspace.inputAddonCheck is set and the add-on lies in 0 to
// 9999. The first agreeing reading ends the search, and success sets workspace.inputConfirmed.
constexpr std::uint8_t kUnreadableAddonDigit = 0x0F;
constexpr std::int32_t kMostUnreadableInBoth = 2;
constexpr int kAddonReadingSlots = 8;

// Digit by digit, thousands first; an unreadable digit agrees.
bool AddonReadingAgrees(const std::uint8_t (&reading)[2], std::int32_t addOn) {
  const std::int32_t digits[4] = {addOn / 1000 % 10, addOn / 100 % 10, addOn / 10 % 10, addOn % 10};
  // Readings hold two digits per byte: bytes 0x12 0x3F agree with 1234 and with 1230, since the
  // last nibble 0xF matches anything.
  const std::uint8_t nibbles[4] = {static_cast<std::uint8_t>(reading[0] >> 4),
                                   static_cast<std::uint8_t>(reading[0] & 0x0F),
                                   static_cast<std::uint8_t>(reading[1] >> 4),
                                   static_cast<std::uint8_t>(reading[1] & 0x0F)};
  for (int i = 0; i < 4; ++i)
    if (nibbles[i] != kUnreadableAddonDigit && nibbles[i] != digits[i]) return false;
  return true;
}

}  // namespace

int Zip4AssignmentStage::CheckAddonAgainstInput(std::int32_t unreadable, std::int32_t addOn) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  if (workspace.inputAddonCheck == 0 || addOn < 0 || addOn > 9999) return 0;
  const AFBUF& input = Afbuf();
  bool agrees = false;
  for (int i = 0; i < input.addon_count && i < kAddonReadingSlots && !agrees; ++i)
    agrees = AddonReadingAgrees(input.addon_packed[i], addOn);
  if (!agrees) return 0;
  // Without slashes the limit is not applied; with 1 slash, unreadable 1 passes and 2 fails.
  if (input.addon_slashes != 0 && input.addon_slashes + unreadable > kMostUnreadableInBoth) return 0;
  workspace.inputConfirmed = 1;
  return 1;
}
