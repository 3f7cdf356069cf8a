#pragma once
// The lookup library's switches: one process-wide option set holding a
// profile number and 76 one-byte positions addressed by number (1 on, 0 off).
// Configuration chooses a profile, which switches on the positions of a kind
// of use, and then sets single positions; from then on every part of the
// library only reads them. Four switches kept in the registry under the
// library's key "Lookup" feed some profiles: whether DPV is wanted, whether
// its tables stay in memory, whether foreign regions are handled and whether
// the DPV database is split.
//
// Nothing is locked: the set and the switches are written only while the
// library is configured, before any lookup runs.

#include <array>
#include <cstdint>

// The switches the profiles read, false at load and kept between profiles.
struct LookupOptionFlags {
  bool dpvEnabledFlag = false;        // "DPV Enabled"
  bool dpvDiskModeFlag = false;       // not "DPV RAM"; also SetDpvDiskMode
  bool foreignFlag = false;           // "Foreign"
  bool dpvSplitDatabaseFlag = false;  // "DPVSplitDataBase"
};

class LookupOptions {
 public:
  static constexpr int kPositionCount = 76;

  // Profile 0, every position off.
  LookupOptions() = default;

  // The position's byte; 0 for a position outside 0 to 75.
  std::uint8_t Get(int position) const;
  // Stores the byte; position 1 also switches 5 on, and position 4 switches
  // 1 and 5 on. A position outside 0 to 75 changes nothing.
  void Set(int position, std::uint8_t value);
  // Switches on the positions every profile shares and those of the profile;
  // false for an unknown number, which leaves the profile 0. Every profile
  // but 9 first reads the four registry switches (storing "FALSE" for a
  // missing one where the key may be written).
  bool InitProfile(std::uint32_t number);
  // The number given to the last InitProfile when it was known, else 0.
  std::int32_t Profile() const { return profile_; }

 private:
  void SwitchOn(int position);

  std::int32_t profile_ = 0;
  std::array<std::uint8_t, kPositionCount> positions_{};
};

// The library's one option set and its registry switches.
extern LookupOptions lookupOptions;
extern LookupOptionFlags lookupOptionFlags;

// Whether the DPV tables are read from disk instead of memory.
void SetDpvDiskMode(bool flag);
