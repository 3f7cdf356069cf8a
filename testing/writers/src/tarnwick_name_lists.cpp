/*
 * Writes name groups as directory bytes and picks the checkpoints that index a street-name list.
 * The factory methods of TarnwickDirectoryGroup make the four kinds of group, and
 * TarnwickGroupDirectory turns a sequence of them into one byte string between an opening mark and
 * an optional end mark. TarnwickCharacterIndex works on street groups instead; its result fits the
 * checkpoints argument of TarnwickStreetNameList when both get the same groups in the same order.
 */
#include "testing/tarnwick_name_lists.h"

#include <cstddef>
#include <stdexcept>

namespace testkit {

namespace {

// The marks stand where a name's length byte could, and names have at most 32 characters, so no
// length reaches 0x40.
constexpr std::uint8_t kGroupReferenceMark = 0x40;
constexpr std::uint8_t kGroupSectionMark = 0x80;
constexpr std::uint8_t kGroupDirectoryEnd = 0xC0;

void AppendListBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendGroupNames(std::vector<std::uint8_t>& out, const std::vector<std::string>& names) {
  // Without a name the group would be a lone zero, the same byte as the kEmpty kind.
  if (names.empty()) throw std::invalid_argument("a group has at least one name");
  for (const std::string& name : names) {
    if (name.empty() || name.size() > 32) throw std::invalid_argument("a name has 1 to 32 characters");
    AppendListBytes(out, TarnwickStoredName(name));
  }
  // A name's length is at least 1, so a zero in its place ends the group.
  out.push_back(0);
}

// Index slot of a code: the digits, then A-I, J-R, S-Z.
int IndexSlotOf(std::uint8_t code) {
  if (code >= 48 && code <= 57) return code - 48;
  if (code >= 1 && code <= 9) return 10 + code - 1;
  if (code >= 17 && code <= 25) return 19 + code - 17;
  if (code >= 34 && code <= 41) return 28 + code - 34;
  return -1;
}

}  // namespace

TarnwickDirectoryGroup TarnwickDirectoryGroup::Names(std::vector<std::string> names) {
  return {Kind::kNames, std::move(names), 0};
}
TarnwickDirectoryGroup TarnwickDirectoryGroup::Shared(std::uint16_t number) { return {Kind::kShared, {}, number}; }
TarnwickDirectoryGroup TarnwickDirectoryGroup::SectionMark() { return {Kind::kSectionMark, {}, 0}; }
TarnwickDirectoryGroup TarnwickDirectoryGroup::Empty() { return {Kind::kEmpty, {}, 0}; }

std::vector<std::uint8_t> TarnwickGroupDirectory(const std::vector<TarnwickDirectoryGroup>& groups,
                                                 std::uint8_t firstMark, bool endMark) {
  std::vector<std::uint8_t> out = {firstMark};
  for (const TarnwickDirectoryGroup& group : groups) {
    switch (group.kind) {
      case TarnwickDirectoryGroup::Kind::kNames:
        AppendGroupNames(out, group.names);
        break;
      case TarnwickDirectoryGroup::Kind::kShared:
        // The shared number goes low byte first: 300 gives 0x40, 0x2C, 0x01, 0.
        AppendListBytes(out, {kGroupReferenceMark, static_cast<std::uint8_t>(group.shared & 0xFF),
                     static_cast<std::uint8_t>(group.shared >> 8), 0});
        break;
      case TarnwickDirectoryGroup::Kind::kSectionMark:
        out.push_back(kGroupSectionMark);
        break;
      case TarnwickDirectoryGroup::Kind::kEmpty:
        out.push_back(0);
        break;
    }
  }
  if (endMark) out.push_back(kGroupDirectoryEnd);
  return out;
}

TarnwickFirmNames TarnwickCommonFirmNames(const std::vector<std::vector<std::string>>& groups) {
  TarnwickFirmNames firms;
  for (const auto& names : groups) {
    AppendGroupNames(firms.names, names);
    // An end is taken after the closing zero, so it is also the start of the next group. The
    // groups {"AB"} and {"C"} take 4 and 3 bytes and give the ends 4 and 7.
    firms.groupEnds.push_back(static_cast<std::uint32_t>(firms.names.size()));
  }
  return firms;
}

std::vector<TarnwickCheckpoint> TarnwickCharacterIndex(const std::vector<TarnwickStreetGroup>& groups) {
  std::vector<TarnwickCheckpoint> checkpoints;
  int lastSlot = -1;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const TarnwickStreetGroup& group = groups[i];
    // Such a group has no first character to index, but i still counts it, which keeps the
    // checkpoint numbers equal to positions in the whole list.
    if (group.common || group.names.empty() || group.names.front().empty()) continue;
    const int slot = IndexSlotOf(TarnwickCode(group.names.front().front()));
    // Only the first group of a slot gets a checkpoint; the later ones follow it in the list.
    if (slot < 0 || slot == lastSlot) continue;
    if (slot < lastSlot) throw std::invalid_argument("groups are not ordered by the first character of their first name");
    checkpoints.push_back({slot, static_cast<int>(i)});
    lastSlot = slot;
  }
  return checkpoints;
}

std::vector<std::uint8_t> TarnwickReversedCodes(const std::string& text) {
  std::vector<std::uint8_t> codes = TarnwickCodes(text);
  return {codes.rbegin(), codes.rend()};
}

}  // namespace testkit
