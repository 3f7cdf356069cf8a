// The option set: single positions and their side effects, and the profiles
// with and without each registry switch, checked against this file's own
// table of who switches each position on.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "log_server_port.h"
#include "lookup/lookup_options.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "test_texts.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;

using tarnwicktest::kLookupPath;

// What switches a position on, as the positions are listed for the option
// set: a position, the profiles that switch it on, and what they need of the
// registry switches.
enum class Needs { kNothing, kDpv, kDpvDisk, kDpvSplit, kDisk, kSplit, kForeign };
// Checks which option positions a profile switches on by comparing the real set with one worked
// out from a separate table. A row applies when it lists the profile and its registry need is met,
// and the applicable rows are joined with the positions common to all profiles. For profiles other
// than 9, InitProfile first loads the registry switches into the shared lookupOptionFlags, and the
// expected set is then computed from those flags. The fixture therefore restores the flags after
// each test, and switches must be stored before InitProfile is called.
struct PositionRow {
  int position;
  std::set<std::uint32_t> profiles;
  Needs needs;
};
// A position may have several rows, and any one that applies is enough. Position 34, for example,
// is unconditional for profiles 4, 5 and 12 but needs the DPV switch for 1 and 10. Keep such cases
// in separate rows, because a row has one need for all its profiles.
const std::vector<PositionRow> kPositionRows = {
    {0, {2, 6}, Needs::kNothing},
    {1, {1, 3, 4, 5, 7, 9, 10, 11, 12}, Needs::kNothing},
    {2, {7}, Needs::kNothing},
    {6, {6}, Needs::kNothing},
    {6, {10}, Needs::kForeign},
    {11, {6}, Needs::kNothing},
    {11, {10}, Needs::kForeign},
    {13, {1, 3, 4, 5, 9, 10, 11, 12}, Needs::kNothing},
    {17, {2, 3, 4, 5, 11, 12}, Needs::kNothing},
    {22, {2, 6}, Needs::kNothing},
    {23, {1, 2, 3, 4, 5, 9, 10, 11, 12}, Needs::kNothing},
    {24, {6}, Needs::kNothing},
    {25, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}, Needs::kNothing},
    {26, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}, Needs::kNothing},
    {28, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}, Needs::kNothing},
    {29, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}, Needs::kNothing},
    {30, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}, Needs::kNothing},
    {31, {1, 3, 4, 5, 10, 11, 12}, Needs::kNothing},
    {34, {4, 5, 12}, Needs::kNothing},
    {34, {1, 10}, Needs::kDpv},
    {35, {1, 2, 3, 4, 5, 9, 10, 11, 12}, Needs::kNothing},
    {36, {1, 10}, Needs::kDpvDisk},
    {36, {9}, Needs::kDisk},
    {37, {1, 10}, Needs::kDpvSplit},
    {37, {4, 5, 9, 12}, Needs::kSplit},
    {38, {9}, Needs::kNothing},
    {40, {4, 5, 12}, Needs::kNothing},
    {46, {9}, Needs::kNothing},
    {47, {9}, Needs::kNothing},
    {48, {1, 3, 4, 5, 9, 12}, Needs::kNothing},
    {51, {1, 3, 4, 5, 9, 11, 12}, Needs::kNothing},
    {52, {4, 5, 12}, Needs::kNothing},
    {55, {1, 9}, Needs::kNothing},
    {63, {1, 4, 5, 9, 11, 12}, Needs::kNothing},
    {64, {1, 3, 4, 5, 9, 11, 12}, Needs::kNothing},
    {65, {9}, Needs::kNothing},
    {66, {1, 9}, Needs::kNothing},
    {69, {3, 4, 5, 12}, Needs::kNothing},
    {71, {12}, Needs::kNothing},
    {72, {9}, Needs::kNothing},
};
// Switched on by every profile, known or not.
const std::set<int> kEveryProfile = {5, 7, 9, 10, 12, 14, 15, 16, 19, 20, 21, 74};

// The disk and split needs come in two strengths. kDpvDisk and kDpvSplit also require DPV to be
// enabled, whereas kDisk and kSplit ignore that flag, so profile 9 gets position 36 from disk mode
// alone.
bool Met(Needs needs, const LookupOptionFlags& flags) {
  switch (needs) {
    case Needs::kNothing:
      return true;
    case Needs::kDpv:
      return flags.dpvEnabledFlag;
    case Needs::kDpvDisk:
      return flags.dpvEnabledFlag && flags.dpvDiskModeFlag;
    case Needs::kDpvSplit:
      return flags.dpvEnabledFlag && flags.dpvSplitDatabaseFlag;
    case Needs::kDisk:
      return flags.dpvDiskModeFlag;
    case Needs::kSplit:
      return flags.dpvSplitDatabaseFlag;
    case Needs::kForeign:
      return flags.foreignFlag;
  }
  return false;
}

// Starting from the common positions means that a profile found in no row, such as 8, still yields
// those twelve. Inserting into a set makes overlapping rows harmless.
std::set<int> ExpectedPositions(std::uint32_t profile, const LookupOptionFlags& flags) {
  std::set<int> on = kEveryProfile;
  for (const PositionRow& row : kPositionRows) {
    if (row.profiles.count(profile) != 0 && Met(row.needs, flags)) on.insert(row.position);
  }
  return on;
}

// Any nonzero value counts as on, so a position holding 7 is listed just like one holding 1.
std::set<int> PositionsOn(const LookupOptions& options) {
  std::set<int> on;
  for (int position = 0; position < LookupOptions::kPositionCount; ++position) {
    if (options.Get(static_cast<Option>(position)) != 0) on.insert(position);
  }
  return on;
}

class LookupOptionsTest : public ::testing::Test {
 protected:
  // The flags and the write refusal are shared state that outlives a test object. Resetting them
  // here also covers tests that stop early on a failed assertion, and it runs before the members
  // are destroyed.
  ~LookupOptionsTest() override {
    lookupOptionFlags = savedFlags_;
    reg::SetWriteRefusal(nullptr);
  }

  static void Store(const std::string& name, const std::string& value) {
    reg::Key key = nullptr;
    ASSERT_EQ(reg::CreateKey(reg::LocalMachine(), kLookupPath, reg::KEY_ALL_ACCESS, &key), platform::ERROR_SUCCESS);
    ASSERT_EQ(reg::SetStringValue(key, name, value), platform::ERROR_SUCCESS);
    reg::CloseKey(key);
  }
  // The two markers keep a missing key apart from a missing value, which lets a test tell whether
  // InitProfile touched the registry at all. The key is opened and not created, so that asking
  // does not change the answer.
  static std::string Stored(const std::string& name) {
    reg::Key key = nullptr;
    if (reg::OpenKey(reg::LocalMachine(), kLookupPath, reg::KEY_READ, &key) != platform::ERROR_SUCCESS) {
      return "<no key>";
    }
    std::string value;
    const auto result = reg::QueryStringValue(key, name, &value, 64);
    reg::CloseKey(key);
    return result == platform::ERROR_SUCCESS ? value : "<none>";
  }
  // Stores the four switches as the registry holds them.
  static void StoreSwitches(bool dpvEnabled, bool dpvRam, bool foreign, bool split) {
    Store("DPV Enabled", dpvEnabled ? "TRUE" : "FALSE");
    Store("DPV RAM", dpvRam ? "TRUE" : "FALSE");
    Store("Foreign", foreign ? "TRUE" : "FALSE");
    Store("DPVSplitDataBase", split ? "TRUE" : "FALSE");
  }

  tarnwicktest::RefusingLogServer server_;
  testkit::IsolatedSystem system_;
  // Copied while the fixture is being built, before the test body can change the shared flags.
  LookupOptionFlags savedFlags_ = lookupOptionFlags;
};

TEST_F(LookupOptionsTest, ANewSetHasEveryPositionOff) {
  const LookupOptions options;
  EXPECT_EQ(options.Profile(), 0);
  EXPECT_TRUE(PositionsOn(options).empty());
}

TEST_F(LookupOptionsTest, SettingOneAndFourSwitchesOthersOn) {
  // Setting position 1 switches on 5, and setting 4 switches on 1 and thereby 5, even when the
  // value given is 0: {4, 0} leaves {1, 5}. The last case shows that a value is stored as given,
  // not reduced to 1.
  const struct {
    int position;
    std::uint8_t value;
    std::set<int> on;
  } cases[] = {
      {1, 0, {5}}, {1, 1, {1, 5}}, {4, 0, {1, 5}}, {4, 1, {1, 4, 5}},
      {5, 0, {}},  {0, 1, {0}},    {75, 1, {75}},  {34, 7, {34}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " := " + std::to_string(c.value));
    LookupOptions options;
    options.Set(static_cast<Option>(c.position), c.value);
    EXPECT_EQ(PositionsOn(options), c.on);
    EXPECT_EQ(options.Get(static_cast<Option>(c.position)), c.value);
  }
  // A set position goes off again only when set to 0.
  LookupOptions options;
  options.Set(Option::kUnread1, 1);
  options.Set(Option::kUnread1, 0);
  // Position 5 came on as a side effect and stays on; clearing the position that caused it does
  // not undo it.
  EXPECT_EQ(PositionsOn(options), std::set<int>{5});
}

// Positions outside 0 to 75 are neither stored nor read.
TEST_F(LookupOptionsTest, PositionsOutsideTheSetAreIgnored) {
  LookupOptions options;
  for (const int position : {76, 77, 128, 255}) {
    SCOPED_TRACE(position);
    options.Set(static_cast<Option>(position), 1);
    EXPECT_EQ(options.Get(static_cast<Option>(position)), 0);
  }
  // An empty set shows that no out-of-range write landed on a valid position.
  EXPECT_TRUE(PositionsOn(options).empty());
}

TEST_F(LookupOptionsTest, EveryProfileSwitchesOnItsPositionsForEveryRegistryState) {
  // Each bit stands for one stored switch, so 16 values cover every combination. With bits 9, DPV
  // and split are TRUE and DPV RAM is FALSE, so profile 1 gets 34, 36 and 37.
  for (int bits = 0; bits < 16; ++bits) {
    const bool dpvEnabled = (bits & 1) != 0, dpvRam = (bits & 2) != 0, foreign = (bits & 4) != 0,
               split = (bits & 8) != 0;
    StoreSwitches(dpvEnabled, dpvRam, foreign, split);
    for (std::uint32_t profile = 1; profile <= 12; ++profile) {
      // Profile 8 is unknown and makes InitProfile return false, and profile 9 does not load the
      // registry, so neither fits the expectations below.
      if (profile == 8 || profile == 9) continue;
      SCOPED_TRACE("profile " + std::to_string(profile) + ", registry state " + std::to_string(bits));
      LookupOptions options;
      EXPECT_TRUE(options.InitProfile(profile));
      EXPECT_EQ(options.Profile(), static_cast<std::int32_t>(profile));
      EXPECT_EQ(lookupOptionFlags.dpvEnabledFlag, dpvEnabled);
      // The flag is the inverse of the stored value: "DPV RAM" TRUE means that disk mode is off.
      EXPECT_EQ(lookupOptionFlags.dpvDiskModeFlag, !dpvRam);
      EXPECT_EQ(lookupOptionFlags.foreignFlag, foreign);
      EXPECT_EQ(lookupOptionFlags.dpvSplitDatabaseFlag, split);
      EXPECT_EQ(PositionsOn(options), ExpectedPositions(profile, lookupOptionFlags));
    }
  }
}

// Profile 9 leaves the registry alone and uses the switches as they are.
TEST_F(LookupOptionsTest, ProfileNineUsesTheSwitchesAsTheyStand) {
  // Loading these values would turn all four flags on, so a profile 9 that read the registry would
  // give wrong positions in the states where disk mode or split is off.
  StoreSwitches(true, false, true, true);
  for (int bits = 0; bits < 16; ++bits) {
    const LookupOptionFlags flags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    SCOPED_TRACE("switch state " + std::to_string(bits));
    lookupOptionFlags = flags;
    LookupOptions options;
    EXPECT_TRUE(options.InitProfile(9));
    EXPECT_EQ(options.Profile(), 9);
    EXPECT_EQ(PositionsOn(options), ExpectedPositions(9, flags));
    EXPECT_EQ(lookupOptionFlags.dpvEnabledFlag, flags.dpvEnabledFlag);
  }
}

TEST_F(LookupOptionsTest, ProfileNineNeverOpensTheRegistry) {
  LookupOptions options;
  EXPECT_TRUE(options.InitProfile(9));
  // Loading the switches creates the key and stores the missing values, as the test with profile
  // 11 shows, so the absent key proves that no load took place.
  EXPECT_EQ(Stored("DPV Enabled"), "<no key>");
  // In a fresh process neither 36 nor 37 is on.
  lookupOptionFlags = LookupOptionFlags{};
  LookupOptions fresh;
  fresh.InitProfile(9);
  EXPECT_EQ(fresh.Get(Option::kDpvFromDisk), 0);
  EXPECT_EQ(fresh.Get(Option::kDpvSplit), 0);
  // Changes the shared flag, not the option set, so position 36 appears only after InitProfile
  // runs again.
  SetDpvDiskMode(true);
  fresh.InitProfile(9);
  EXPECT_EQ(fresh.Get(Option::kDpvFromDisk), 1);
}

TEST_F(LookupOptionsTest, MissingSwitchesAreStoredAsFalse) {
  LookupOptions options;
  EXPECT_TRUE(options.InitProfile(11));
  for (const char* name : {"DPV Enabled", "DPV RAM", "Foreign", "DPVSplitDataBase"}) {
    EXPECT_EQ(Stored(name), "FALSE") << name;
  }
  // A missing "DPV RAM" reads as false, so the tables are read from disk.
  EXPECT_TRUE(lookupOptionFlags.dpvDiskModeFlag);
  EXPECT_FALSE(lookupOptionFlags.dpvEnabledFlag);
  EXPECT_FALSE(lookupOptionFlags.foreignFlag);
  EXPECT_FALSE(lookupOptionFlags.dpvSplitDatabaseFlag);
  EXPECT_EQ(options.Get(Option::kDpv), 0);
  EXPECT_EQ(options.Get(Option::kDpvFromDisk), 0);
  EXPECT_EQ(options.Get(Option::kDpvSplit), 0);
}

TEST_F(LookupOptionsTest, SwitchesThatCannotBeStoredReadAsFalse) {
  StoreSwitches(true, true, true, true);
  reg::Key key = nullptr;
  ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), kLookupPath, reg::KEY_ALL_ACCESS, &key), platform::ERROR_SUCCESS);
  reg::DeleteValue(key, "DPV Enabled");
  reg::CloseKey(key);
  // A callback that returns true refuses the write. It must come after the switches are stored and
  // one is deleted, since that setup itself writes to the registry.
  reg::SetWriteRefusal([](std::string_view) { return true; });
  LookupOptions options;
  EXPECT_TRUE(options.InitProfile(1));
  EXPECT_FALSE(lookupOptionFlags.dpvEnabledFlag);
  EXPECT_FALSE(lookupOptionFlags.dpvDiskModeFlag);
  // One switch that can be neither read nor stored does not stop the load: the others still take
  // their stored TRUE.
  EXPECT_TRUE(lookupOptionFlags.foreignFlag);
  EXPECT_TRUE(lookupOptionFlags.dpvSplitDatabaseFlag);
  EXPECT_EQ(options.Get(Option::kDpv), 0);
  reg::SetWriteRefusal(nullptr);
  // The key is still there with the other three values, so the marker is the one for a missing
  // value.
  EXPECT_EQ(Stored("DPV Enabled"), "<none>");
}

TEST_F(LookupOptionsTest, DpvRamKeepsTheTablesInMemory) {
  StoreSwitches(true, true, false, false);
  LookupOptions options;
  options.InitProfile(1);
  EXPECT_EQ(options.Get(Option::kDpv), 1);
  // Position 36 needs both DPV and disk mode for profile 1; DPV is on here, but the RAM switch
  // turns disk mode off.
  EXPECT_EQ(options.Get(Option::kDpvFromDisk), 0);
}

TEST_F(LookupOptionsTest, UnknownProfilesStillSwitchOnTheCommonPositions) {
  // 0 and 13 lie just outside the range 1 to 12, 8 is the gap within it, and the last is the
  // largest 32-bit value.
  for (const std::uint32_t profile : {0u, 8u, 13u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(profile);
    LookupOptions options;
    EXPECT_FALSE(options.InitProfile(profile));
    EXPECT_EQ(options.Profile(), 0);
    EXPECT_EQ(PositionsOn(options), kEveryProfile);
  }
  // The registry was read all the same.
  EXPECT_EQ(Stored("Foreign"), "FALSE");
}

TEST_F(LookupOptionsTest, AProfileOnlySwitchesPositionsOn) {
  LookupOptions options;
  options.InitProfile(11);
  options.InitProfile(9);
  EXPECT_EQ(options.Profile(), 9);
  EXPECT_EQ(options.Get(Option::kStandardize), 1);
  EXPECT_EQ(options.Get(Option::kEarlyWarning), 1);
  options.Set(Option::kSearchSnapshots, 0);
  options.Set(Option::kEarlyWarning, 0);
  // Profile 8 is unknown and adds only the common positions. The first cleared option is one of
  // them and comes back, while the second is not and stays off. The profile number drops to 0
  // although positions from the earlier profiles remain.
  options.InitProfile(8);
  EXPECT_EQ(options.Get(Option::kSearchSnapshots), 1);
  EXPECT_EQ(options.Get(Option::kEarlyWarning), 0);
  EXPECT_EQ(options.Profile(), 0);
}

TEST_F(LookupOptionsTest, ProfileTenWithoutForeignLeavesForeignRegionsOff) {
  // The FALSE for DPV RAM turns disk mode on, so all the DPV needs of profile 10 are met and
  // Foreign is the only one lacking.
  StoreSwitches(true, false, false, true);
  LookupOptions options;
  options.InitProfile(10);
  EXPECT_EQ(options.Get(Option::kForeignRegions), 0);
  EXPECT_EQ(options.Get(Option::kForeignRegionFilter), 0);
  EXPECT_EQ(options.Get(Option::kDpv), 1);
  EXPECT_EQ(options.Get(Option::kDpvFromDisk), 1);
  EXPECT_EQ(options.Get(Option::kDpvSplit), 1);
}

// The other tests here work on local LookupOptions objects; one that changed the shared
// lookupOptions without restoring it could make this test fail, depending on the order of the run.
TEST_F(LookupOptionsTest, TheLibrarysSetStartsEmpty) {
  // Nothing in this program configures the library's own set.
  EXPECT_EQ(lookupOptions.Profile(), 0);
  EXPECT_TRUE(PositionsOn(lookupOptions).empty());
}

}  // namespace
