#include "lookup/lookup_options.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "support/environment_helpers.h"
#include "support/registry_key.h"

LookupOptions lookupOptions;
// One set for the process: InitProfile reads and overwrites it whichever LookupOptions object it
// is called on.
LookupOptionFlags lookupOptionFlags;

namespace {

// When a group of a profile's positions is switched on.
enum class ProfileCondition {
  kAlways,
  // The three conditions that name DPV as enabled need dpvEnabledFlag as well as their own flag.
  kDpvEnabled,
  kDpvEnabledDiskMode,
  kDpvEnabledSplit,
  // The disk and split conditions without DPV in their name test their flag alone. Profiles 4, 5
  // and 12 can use kSplit because their unconditional row already switches on kDpv.
  kDiskMode,
  kSplit,
  kForeign,
};

struct ProfileGroup {
  std::initializer_list<std::uint32_t> profiles;
  ProfileCondition condition;
  // An initializer_list does not own its elements. Rows initialized in place in the
  // namespace-scope table keep them alive for the whole run; a row copied from a temporary would
  // not.
  std::initializer_list<Option> positions;
};

// The positions every profile switches on, known or not.
constexpr std::initializer_list<Option> kCommonPositions = {
    Option::kUnread5,  Option::kUnread7,  Option::kUnread9,  Option::kUnread10,
    Option::kUnread12, Option::kUnread14, Option::kUnread15, Option::kUnread16,
    Option::kUnread19, Option::kUnread20, Option::kUnread21, Option::kSearchSnapshots};

// The positions of the full-service profiles 4, 5 and 12 (12 also keeps an
// unconfirmed add-on).
constexpr std::initializer_list<Option> kFullServicePositions = {
    Option::kUnread1,          Option::kKeepInputAddOn,   Option::kStandardize,   Option::kDirectionalConflicts,
    Option::kZipMove,          Option::kStreetMatchRules, Option::kWideningRules, Option::kWordSpanPenalties,
    Option::kZipChoiceRules,   Option::kEarlyWarning,     Option::kDpv,           Option::kSuffixAndUnitRules,
    Option::kLacsLinkInMemory, Option::kReverseLookup,    Option::kCompactLists,  Option::kSuiteLink,
    Option::kInputAddOnRules,  Option::kCycleNRules,      Option::kKeepInputCity};

const ProfileGroup kProfileGroups[] = {
    {{1},
     ProfileCondition::kAlways,
     {Option::kUnread1, Option::kKeepInputAddOn, Option::kDirectionalConflicts, Option::kZipMove,
      Option::kStreetMatchRules, Option::kWideningRules, Option::kWordSpanPenalties, Option::kZipChoiceRules,
      Option::kEarlyWarning, Option::kSuffixAndUnitRules, Option::kReverseLookup, Option::kCompactLists,
      Option::kDpvTableHsc, Option::kInputAddOnRules, Option::kCycleNRules, Option::kUnread66}},
    {{1}, ProfileCondition::kDpvEnabled, {Option::kDpv}},
    {{1}, ProfileCondition::kDpvEnabledDiskMode, {Option::kDpvFromDisk}},
    {{1}, ProfileCondition::kDpvEnabledSplit, {Option::kDpvSplit}},
    {{2},
     ProfileCondition::kAlways,
     {Option::kPartialDirectory, Option::kStandardize, Option::kPartialProfileRules, Option::kDirectionalConflicts,
      Option::kZipMove, Option::kStreetMatchRules, Option::kWideningRules, Option::kWordSpanPenalties,
      Option::kZipChoiceRules, Option::kSuffixAndUnitRules}},
    {{3},
     ProfileCondition::kAlways,
     {Option::kUnread1, Option::kKeepInputAddOn, Option::kStandardize, Option::kDirectionalConflicts, Option::kZipMove,
      Option::kStreetMatchRules, Option::kWideningRules, Option::kWordSpanPenalties, Option::kZipChoiceRules,
      Option::kEarlyWarning, Option::kSuffixAndUnitRules, Option::kReverseLookup, Option::kCompactLists,
      Option::kCycleNRules, Option::kKeepInputCity}},
    {{4, 5, 12}, ProfileCondition::kAlways, kFullServicePositions},
    {{4, 5, 12}, ProfileCondition::kSplit, {Option::kDpvSplit}},
    {{12}, ProfileCondition::kAlways, {Option::kKeepAddOnUnconfirmed}},
    {{6},
     ProfileCondition::kAlways,
     {Option::kPartialDirectory, Option::kForeignRegions, Option::kForeignRegionFilter, Option::kPartialProfileRules,
      Option::kRoomRanges, Option::kZipMove, Option::kStreetMatchRules, Option::kWideningRules,
      Option::kWordSpanPenalties, Option::kZipChoiceRules}},
    {{7}, ProfileCondition::kAlways, {Option::kUnread1, Option::kFirmNamesStreamed}},
    {{9},
     ProfileCondition::kAlways,
     {Option::kUnread1,           Option::kKeepInputAddOn,   Option::kDirectionalConflicts,
      Option::kZipMove,           Option::kStreetMatchRules, Option::kWideningRules,
      Option::kWordSpanPenalties, Option::kZipChoiceRules,   Option::kSuffixAndUnitRules,
      Option::kProfileNineRules,  Option::kCountyExtension,  Option::kCongressionalDistrictExtension,
      Option::kReverseLookup,     Option::kCompactLists,     Option::kDpvTableHsc,
      Option::kInputAddOnRules,   Option::kCycleNRules,      Option::kUnread65,
      Option::kUnread66,          Option::kNineDigitRules}},
    {{9}, ProfileCondition::kDiskMode, {Option::kDpvFromDisk}},
    {{9}, ProfileCondition::kSplit, {Option::kDpvSplit}},
    {{10},
     ProfileCondition::kAlways,
     {Option::kUnread1, Option::kKeepInputAddOn, Option::kDirectionalConflicts, Option::kZipMove,
      Option::kStreetMatchRules, Option::kWideningRules, Option::kWordSpanPenalties, Option::kZipChoiceRules,
      Option::kEarlyWarning, Option::kSuffixAndUnitRules}},
    {{10}, ProfileCondition::kDpvEnabled, {Option::kDpv}},
    {{10}, ProfileCondition::kDpvEnabledDiskMode, {Option::kDpvFromDisk}},
    {{10}, ProfileCondition::kDpvEnabledSplit, {Option::kDpvSplit}},
    {{10}, ProfileCondition::kForeign, {Option::kForeignRegions, Option::kForeignRegionFilter}},
    {{11},
     ProfileCondition::kAlways,
     {Option::kUnread1, Option::kKeepInputAddOn, Option::kStandardize, Option::kDirectionalConflicts, Option::kZipMove,
      Option::kStreetMatchRules, Option::kWideningRules, Option::kWordSpanPenalties, Option::kZipChoiceRules,
      Option::kEarlyWarning, Option::kSuffixAndUnitRules, Option::kCompactLists, Option::kInputAddOnRules,
      Option::kCycleNRules}},
};

// This profile skips the registry, so its disk and split rows follow the flags as the program last
// set them.
constexpr std::uint32_t kRegistryFreeProfile = 9;

// A new condition needs its own case here; without one it reaches the final return and its rows
// are never switched on.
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
  // Holds the opposite of its name until the last line of this function turns it round, so nothing
  // may read the disk mode in between.
  key->GetOrPut("DPV RAM", &flags.dpvDiskModeFlag, false);
  key->GetOrPut("Foreign", &flags.foreignFlag, false);
  key->GetOrPut("DPVSplitDataBase", &flags.dpvSplitDatabaseFlag, false);
  // A "DPV RAM" value of true gives disk mode false. A value that cannot be read counts as false
  // and so gives disk mode true.
  flags.dpvDiskModeFlag = !flags.dpvDiskModeFlag;
}

// The bound for positions_: Get answers 0 for an option at or past the count, and Set ignores it.
bool IsPosition(Option option) { return static_cast<int>(option) < LookupOptions::kPositionCount; }

}  // namespace

std::uint8_t LookupOptions::Get(Option option) const {
  return IsPosition(option) ? positions_[static_cast<std::size_t>(option)] : 0;
}

// Some options bring others with them: kExtendedSearch switches on kUnread1 and kUnread5, and
// kUnread1 switches on kUnread5. This happens for any value, so setting kUnread1 to 0 still leaves
// kUnread5 at 1.
void LookupOptions::Set(Option option, std::uint8_t value) {
  if (!IsPosition(option)) return;
  if (option == Option::kExtendedSearch) SwitchOn(Option::kUnread1);
  if (option == Option::kUnread1 || option == Option::kExtendedSearch) SwitchOn(Option::kUnread5);
  // Stored last and as given, so Get returns the caller's value and not just 0 or 1.
  positions_[static_cast<std::size_t>(option)] = value;
}

// Has no range test, unlike Set, and does not bring other options with it. Its callers here pass
// named positions; a computed one has to pass IsPosition first.
void LookupOptions::SwitchOn(Option option) { positions_[static_cast<std::size_t>(option)] = 1; }

bool LookupOptions::InitProfile(std::uint32_t number) {
  profile_ = static_cast<std::int32_t>(number);
  if (number != kRegistryFreeProfile) ReadRegistrySwitches(lookupOptionFlags);
  for (const Option option : kCommonPositions) SwitchOn(option);
  bool known = false;
  for (const ProfileGroup& group : kProfileGroups) {
    if (std::find(group.profiles.begin(), group.profiles.end(), number) == group.profiles.end()) continue;
    known = true;
    if (!ConditionHolds(group.condition, lookupOptionFlags)) continue;
    for (const Option option : group.positions) SwitchOn(option);
  }
  if (!known) profile_ = 0;
  return known;
}

// Call this before InitProfile, and only for profile 9: the other numbers read the mode from the
// registry again and overwrite it.
void SetDpvDiskMode(bool flag) { lookupOptionFlags.dpvDiskModeFlag = flag; }
