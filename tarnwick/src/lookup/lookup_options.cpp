#include "lookup/lookup_options.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "support/environment_helpers.h"
#include "support/registry_key.h"

LookupOptions lookupOptions;
LookupOptionFlags lookupOptionFlags;

namespace {

// When a group of a profile's positions is switched on.
enum class ProfileCondition {
  kAlways,
  kDpvEnabled,
  kDpvEnabledDiskMode,
  kDpvEnabledSplit,
  kDiskMode,
  kSplit,
  kForeign,
};

struct ProfileGroup {
  std::uint32_t profile;
  ProfileCondition condition;
  std::initializer_list<int> positions;
};

// The positions every profile switches on, known or not.
constexpr std::initializer_list<int> kCommonPositions = {5, 7, 9, 10, 12, 14, 15, 16, 19, 20, 21, 74};

// Profiles 4 and 5 are one; 12 is theirs with 71.
const ProfileGroup kProfileGroups[] = {
    {1, ProfileCondition::kAlways, {1, 13, 23, 25, 26, 28, 29, 30, 31, 35, 48, 51, 55, 63, 64, 66}},
    {1, ProfileCondition::kDpvEnabled, {34}},
    {1, ProfileCondition::kDpvEnabledDiskMode, {36}},
    {1, ProfileCondition::kDpvEnabledSplit, {37}},
    {2, ProfileCondition::kAlways, {0, 17, 22, 23, 25, 26, 28, 29, 30, 35}},
    {3, ProfileCondition::kAlways, {1, 13, 17, 23, 25, 26, 28, 29, 30, 31, 35, 48, 51, 64, 69}},
    {4, ProfileCondition::kAlways, {1, 13, 17, 23, 25, 26, 28, 29, 30, 31, 34, 35, 40, 48, 51, 52, 63, 64, 69}},
    {4, ProfileCondition::kSplit, {37}},
    {5, ProfileCondition::kAlways, {1, 13, 17, 23, 25, 26, 28, 29, 30, 31, 34, 35, 40, 48, 51, 52, 63, 64, 69}},
    {5, ProfileCondition::kSplit, {37}},
    {6, ProfileCondition::kAlways, {0, 6, 11, 22, 24, 25, 26, 28, 29, 30}},
    {7, ProfileCondition::kAlways, {1, 2}},
    {9, ProfileCondition::kAlways, {1, 13, 23, 25, 26, 28, 29, 30, 35, 38, 46, 47, 48, 51, 55, 63, 64, 65, 66, 72}},
    {9, ProfileCondition::kDiskMode, {36}},
    {9, ProfileCondition::kSplit, {37}},
    {10, ProfileCondition::kAlways, {1, 13, 23, 25, 26, 28, 29, 30, 31, 35}},
    {10, ProfileCondition::kDpvEnabled, {34}},
    {10, ProfileCondition::kDpvEnabledDiskMode, {36}},
    {10, ProfileCondition::kDpvEnabledSplit, {37}},
    {10, ProfileCondition::kForeign, {6, 11}},
    {11, ProfileCondition::kAlways, {1, 13, 17, 23, 25, 26, 28, 29, 30, 31, 35, 51, 63, 64}},
    {12, ProfileCondition::kAlways, {1, 13, 17, 23, 25, 26, 28, 29, 30, 31, 34, 35, 40, 48, 51, 52, 63, 64, 69, 71}},
    {12, ProfileCondition::kSplit, {37}},
};

constexpr std::uint32_t kRegistryFreeProfile = 9;

bool ConditionHolds(ProfileCondition condition, const LookupOptionFlags& flags) {
  switch (condition) {
    case ProfileCondition::kAlways:
      return true;
    case ProfileCondition::kDpvEnabled:
      return flags.dpvEnabledFlag;
    case ProfileCondition::kDpvEnabledDiskMode:
      return flags.dpvEnabledFlag && flags.dpvDiskModeFlag;
    case ProfileCondition::kDpvEnabledSplit:
      return flags.dpvEnabledFlag && flags.dpvSplitDatabaseFlag;
    case ProfileCondition::kDiskMode:
      return flags.dpvDiskModeFlag;
    case ProfileCondition::kSplit:
      return flags.dpvSplitDatabaseFlag;
    case ProfileCondition::kForeign:
      return flags.foreignFlag;
  }
  return false;
}

// The four switches of the library's key "Lookup"; a value that cannot be
// read is false. "DPV RAM" says the opposite of the disk mode.
void ReadRegistrySwitches(LookupOptionFlags& flags) {
  const std::shared_ptr<w32::RegistryKey> key = OpenCompanyRegistryKey("Lookup");
  key->GetOrPut("DPV Enabled", &flags.dpvEnabledFlag, false);
  key->GetOrPut("DPV RAM", &flags.dpvDiskModeFlag, false);
  key->GetOrPut("Foreign", &flags.foreignFlag, false);
  key->GetOrPut("DPVSplitDataBase", &flags.dpvSplitDatabaseFlag, false);
  flags.dpvDiskModeFlag = !flags.dpvDiskModeFlag;
}

bool IsPosition(int position) { return position >= 0 && position < LookupOptions::kPositionCount; }

}  // namespace

std::uint8_t LookupOptions::Get(int position) const {
  return IsPosition(position) ? positions_[static_cast<std::size_t>(position)] : 0;
}

void LookupOptions::Set(int position, std::uint8_t value) {
  if (!IsPosition(position)) return;
  if (position == 4) SwitchOn(1);
  if (position == 1 || position == 4) SwitchOn(5);
  positions_[static_cast<std::size_t>(position)] = value;
}

void LookupOptions::SwitchOn(int position) { positions_[static_cast<std::size_t>(position)] = 1; }

bool LookupOptions::InitProfile(std::uint32_t number) {
  profile_ = static_cast<std::int32_t>(number);
  if (number != kRegistryFreeProfile) ReadRegistrySwitches(lookupOptionFlags);
  for (const int position : kCommonPositions) SwitchOn(position);
  bool known = false;
  for (const ProfileGroup& group : kProfileGroups) {
    if (group.profile != number) continue;
    known = true;
    if (!ConditionHolds(group.condition, lookupOptionFlags)) continue;
    for (const int position : group.positions) SwitchOn(position);
  }
  if (!known) profile_ = 0;
  return known;
}

void SetDpvDiskMode(bool flag) { lookupOptionFlags.dpvDiskModeFlag = flag; }
