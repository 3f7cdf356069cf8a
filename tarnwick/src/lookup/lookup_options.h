#pragma once
// The lookup library's switches: one process-wide option set holding a
// profile number and 76 one-byte positions (1 on, 0 off), each named by
// Option. Configuration chooses a profile, which switches on the positions
// of a kind of use, and then sets single positions; from then on every part
// of the library only reads them. Four switches kept in the registry under
// the library's key "Lookup" feed some profiles: whether DPV is wanted,
// whether its tables stay in memory, whether foreign regions are handled and
// whether the DPV database is split.
//
// Nothing is locked: the set and the switches are written only while the
// library is configured, before any lookup runs.

#include <array>
#include <cstdint>

// The positions of the option set. Positions 8, 27, 32, 44 and 50 are
// neither set nor read and have no name; kUnread positions are switched on
// by profiles and read by nothing.
enum class Option : std::uint8_t {
  kPartialDirectory = 0,         // codir.cfg use counters, zipdat.out, no lacs.bin; the partial-directory engine rules
  kUnread1 = 1,                  // set by most profiles and with kExtendedSearch
  kFirmNamesStreamed = 2,        // strfrm.chr read through a stream, zipdat.out loaded; engine rules of profile 7
  kLittleEndianWords = 3,        // directory words in the machine's byte order instead of most significant first
  kExtendedSearch = 4,           // wider search limits, group alternatives, engine counters, long kind-0 name levels
  kUnread5 = 5,                  // every profile; also with kUnread1 and kExtendedSearch
  kForeignRegions = 6,           // foreign regions in the city and state step
  kUnread7 = 7,                  // every profile
  kUnread9 = 9,                  // every profile
  kUnread10 = 10,                // every profile
  kForeignRegionFilter = 11,     // foreign regions in ForeignRegionFilter and the city step
  kUnread12 = 12,                // every profile
  kKeepInputAddOn = 13,          // candidate evaluation keeps the input's add-on
  kUnread14 = 14,                // every profile
  kUnread15 = 15,                // every profile
  kUnread16 = 16,                // every profile
  kStandardize = 17,             // the main lookup runs its "eStandardization" step
  kSixStateCandidates = 18,      // the city and state step keeps up to six candidates
  kUnread19 = 19,                // every profile
  kUnread20 = 20,                // every profile
  kUnread21 = 21,                // every profile
  kPartialProfileRules = 22,     // rules of profiles 2 and 6 in the main lookup, control and room processing
  kDirectionalConflicts = 23,    // street range evaluation weighs directional conflicts
  kRoomRanges = 24,              // room processing clears the room-range mark of ranged room lists
  kZipMove = 25,                 // zipmove.zpm and zipmove.ndx loaded and applied
  kStreetMatchRules = 26,        // street candidate matching rules; LookupResult::SetFromStreetMatch
  kWideningRules = 28,           // widening, span and extra-word rules of street candidate evaluation
  kWordSpanPenalties = 29,       // word-span penalties and the listed-ZIP choice of street evaluation
  kZipChoiceRules = 30,          // the ZIP candidate choice of street evaluation
  kEarlyWarning = 31,            // early warning (EWS) data loaded and checked
  kOpenSegmentLimit = 33,        // the open segment of a text pair takes the remaining input as its limit
  kDpv = 34,                     // DPV wanted
  kSuffixAndUnitRules = 35,      // suffix, unit and ZIP-entry rules of PO Box and street evaluation
  kDpvFromDisk = 36,             // DPV single table set read from disk
  kDpvSplit = 37,                // DPV database split: the split file set and lcd.dnx; street sections read ahead
  kProfileNineRules = 38,        // the rule set of profile 9 across loading, engine and result
  kUnread39 = 39,                // no caller sets it
  kLacsLinkInMemory = 40,        // LACSLink with tables in memory
  kLacsLinkFromDisk = 41,        // LACSLink with tables read from disk
  kDpvQuietWhenMissing = 42,     // DPV switched off quietly when its files are missing
  kLacsLinkQuietOnFailure = 43,  // LACSLink given up quietly when its tables fail to load
  kDropUnconfirmedAddOn = 45,    // an address DPV does not confirm loses its add-on and delivery point
  kCountyExtension = 46,         // county extension files loaded
  kCongressionalDistrictExtension = 47,  // congressional district extension files loaded
  kReverseLookup = 48,                   // ZIP+4 reverse lookup and location tables
  kLocationTablesFromDisk = 49,          // the location table files must exist and are read from disk
  kCompactLists = 51,                    // in-memory city index and compact street-name lists
  kSuiteLink = 52,                       // SuiteLink wanted
  kDpvTableHsx = 53,                     // DPV table dph.hsx wanted
  kDpvTableHsv = 54,                     // DPV table dph.hsv wanted
  kDpvTableHsc = 55,                     // DPV table dph.hsc wanted
  kDpvTableHsp = 56,                     // DPV table dph.hsp wanted
  kDpvTableHsu = 57,                     // DPV table dph.hsu wanted
  kDpvTableHsn = 58,                     // DPV table dph.hsn wanted
  kDpvTableHst = 59,                     // DPV table dph.hst wanted
  kDpvTableHsy = 60,                     // DPV table dph.hsy wanted
  kDpvTableHsr = 61,                     // DPV table dph.hsr wanted, set with kDpvTableHsx
  kDpvTableHsd = 62,                     // DPV table dph.hsd wanted
  kInputAddOnRules = 63,       // street analysis and PO Box handling take add-ons and alternate names from the input
  kCycleNRules = 64,           // with kInputAddOnRules; the directory must be of cycle 'N' or later
  kUnread65 = 65,              // profile 9
  kUnread66 = 66,              // profiles 1 and 9
  kSuiteLinkFromDisk = 67,     // SuiteLink tables read from disk
  kLacsReverseNine = 68,       // LACSLink preload argument and the address-change tables
  kKeepInputCity = 69,         // a branch of the main lookup keeping the input's city and PO Box line
  kBracketSubstitution = 70,   // input text handling substitutes brackets
  kKeepAddOnUnconfirmed = 71,  // the DPV footnote step keeps the add-on DPV does not confirm
  kNineDigitRules = 72,        // the nine-digit rules of address processing and the second control step
  kRdi = 73,                   // residential delivery indicator: rts.hs9 and rts.hs11 and the DPV step
  kSearchSnapshots = 74,       // the directory search step keeps snapshots of its own
};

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

  // The option's byte; 0 for a value outside 0 to 75.
  std::uint8_t Get(Option option) const;
  // Stores the byte; kUnread1 also switches kUnread5 on, and kExtendedSearch
  // switches kUnread1 and kUnread5 on. A value outside 0 to 75 changes
  // nothing.
  void Set(Option option, std::uint8_t value);
  // Switches on the positions every profile shares and those of the profile;
  // false for an unknown number, which leaves the profile 0. Every profile
  // but 9 first reads the four registry switches (storing "FALSE" for a
  // missing one where the key may be written).
  bool InitProfile(std::uint32_t number);
  // The number given to the last InitProfile when it was known, else 0.
  std::int32_t Profile() const { return profile_; }

 private:
  void SwitchOn(Option option);

  std::int32_t profile_ = 0;
  std::array<std::uint8_t, kPositionCount> positions_{};
};

// The library's one option set and its registry switches.
extern LookupOptions lookupOptions;
extern LookupOptionFlags lookupOptionFlags;

// Whether the DPV tables are read from disk instead of memory.
void SetDpvDiskMode(bool flag);
