#pragma once
// The ZIP+4 reverse lookup: the address records that carry one ZIP+4. The
// reverse index entries of the ZIP+4 name street-name groups (walked down
// the street headers, their gross ranges and the bins of range records and
// holdouts behind them), PO Box positions or route positions of the ZIP
// Code; every range that covers the add-on becomes one Zip4DetailRecord.
//
// One walker belongs to one lookup interface and is used by one thread at a
// time; it keeps its own status code. Everything read from the directory is
// outside input: every offset, count and text is checked against the ZIP
// Code's street data, its copied PO Box or route data, or its image, and
// what leads outside ends that entry's walk without records.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "database/reverse/zip4_detail_record.h"

class DirectoryLookups;
class LacsTable;

// The option position that lets a lookup run unless it is forced.

// The status codes of a lookup.
inline constexpr std::uint8_t kReverseLookupCleared = 0;
inline constexpr std::uint8_t kReverseLookupNoEntry = 21;
inline constexpr std::uint8_t kReverseLookupSeveral = 22;
inline constexpr std::uint8_t kReverseLookupOne = 31;
inline constexpr std::uint8_t kReverseLookupBareHighrise = 32;

class Zip4ReverseLookup {
 public:
  // Copies the directory path the open keeps and loads the state-of-prefix
  // table unless it is loaded. The walks read the street data and carrier
  // routes through lookups and the LACS indicator through lacs.
  Zip4ReverseLookup(DirectoryLookups& lookups, LacsTable& lacs);
  ~Zip4ReverseLookup();
  Zip4ReverseLookup(const Zip4ReverseLookup&) = delete;
  Zip4ReverseLookup& operator=(const Zip4ReverseLookup&) = delete;

  // Z = ZIP Code × 10,000 + add-on. Without force the lookup is skipped
  // (list and status kept) when option kReverseLookup is off.
  void Lookup(std::uint32_t zip4, bool force);
  // The list sorted, without consecutive equal records, with the range
  // ends moved to their parity and the LACS indicator set.
  std::vector<Zip4DetailRecord>& GetResults();
  const std::vector<Zip4DetailRecord>& GetResultList() const { return results_; }
  // 0, 21, 22, 31 or 32 for this walker's last lookup.
  std::uint8_t StatusCode() const { return status_; }

  void ApplyPreferredLastLine(std::int32_t city);
  static void ReverseText(std::string& text);

  // The walks' pieces that stand alone.
  // The text of a gross range's low and high (each at most ten
  // characters) by its gross type; the record holds 6 + twice the gross
  // size bytes. Types above 3 give empty texts.
  static void DecodeGrossRange(std::span<const std::uint8_t> record, std::string& low, std::string& high,
                               int grossType, bool zeroPad);
  // Steps from the start segment towards the wanted one (all BCD); parity,
  // low and high are moved along.
  static bool StepToSegment(std::uint8_t wanted, std::uint8_t start, char& parity, char algorithm, std::uint32_t& low,
                            std::uint32_t& high);
  static std::uint32_t BcdToBinary(std::uint32_t value);
  static std::uint32_t DecimalAdjust(std::uint32_t value);
  // A counted six-bit text of at most ten characters; the bytes it takes
  // (0 for an empty one), at most the bytes available.
  static std::size_t DecodeNibbleText(std::span<const std::uint8_t> text, std::string& out);

 private:
  struct BinHeader {
    std::uint32_t headerIndex = 0, headers = 0, firmIndex = 0, grossRanges = 0, holdoutDetail = 0, binRecords = 0;
    std::uint32_t nameListSize = 0, firmDataSize = 0;
    std::uint16_t firmEntries = 0;
    std::uint8_t lastLine = 0;
  };
  struct WorkItem {
    std::uint32_t key = 0;
    std::uint32_t ordinal = 0;
    std::uint8_t district = 0;
    std::uint8_t kind = 0;
    bool operator==(const WorkItem&) const = default;
  };

  // Lookup's steps.
  bool CollectWorkList(std::vector<WorkItem>& work) const;
  void SelectStreetData();
  void StartEntry();
  void WalkEntry(const WorkItem& item, std::vector<WorkItem>& work);
  void WalkEntryKind(const WorkItem& item, std::vector<WorkItem>& work);
  void WalkGeneralDelivery(std::uint8_t district);
  void CompleteRecord(std::uint8_t district, int steps);
  void SetFinalStatus();

  // The street walks.
  std::optional<std::string> FindGroupName(std::uint32_t group) const;
  void WalkStreetHeaders(std::uint32_t group, std::uint8_t district, bool lastLine, std::set<std::uint32_t>& references);
  void WalkPrimaryHeader(std::uint8_t district, std::int64_t position, bool lastLine);
  void WalkGrossRanges(std::uint8_t district, std::uint32_t index, std::int32_t count, int size, int type);
  void ForgetHoldoutType();
  void WalkOwnAddOn(std::uint8_t district, std::span<const std::uint8_t> range, bool holdout, char& parity,
                    const std::string& low, const std::string& high);
  void SetHeaderTexts(const std::uint8_t* header, bool alternate);
  void DecodeAliasRange(const std::uint8_t* header);
  static std::int64_t PrimaryPosition(const std::uint8_t* header);
  void ApplyZipLastLine();
  void ApplyKeyLastLine(const std::uint8_t* packed);

  // The bins.
  void WalkRangeRecords(std::uint8_t district, std::uint32_t bin, std::uint32_t count, std::uint8_t sector);
  void WalkHoldouts(std::uint8_t district, std::uint32_t bin, std::uint32_t count);
  // Fills the room texts and the designator of a holdout's detail and
  // answers its add-on high (0 when it has none).
  std::uint16_t DecodeHoldout(std::uint32_t offset, std::uint8_t flags);
  void FindFirmName(std::uint32_t holdoutOffset);
  bool FirmEntryNames(std::uint32_t entry, std::uint32_t holdoutOffset, int fd);

  // PO Boxes and routes.
  void WalkPoBoxes(std::uint8_t district);
  void WalkPoBoxBlocks(std::span<const std::uint8_t> data, std::uint8_t district, std::int32_t records);
  void WalkRuralRoutes(std::uint8_t district);
  void WalkRouteRecords(std::span<const std::uint8_t> data, std::uint8_t district);
  void WalkRouteBoxes(std::span<const std::uint8_t> data, std::uint8_t district, std::uint32_t offset,
                      std::uint32_t count);

  // Ends the current entry's walk: it yields no records.
  void Fail() { failed_ = true; }

  // count bytes of the ZIP Code's street data at the offset; null when
  // they do not lie whole inside it.
  const std::uint8_t* BlockAt(std::int64_t offset, std::size_t count) const;
  std::span<const std::uint8_t> BlockFrom(std::int64_t offset) const;
  std::uint32_t AddOnNumber() const { return zip4_ % 10000; }
  std::int32_t Zip() const { return static_cast<std::int32_t>(zip4_ / 10000); }

  DirectoryLookups& lookups_;
  LacsTable& lacs_;
  std::string directoryPath_;
  std::string lookupPath_;
  std::vector<Zip4DetailRecord> results_;
  Zip4DetailRecord current_;
  std::uint8_t status_ = kReverseLookupCleared;

  std::array<std::uint8_t, 298> referenceHead_{};
  bool format7_ = false;
  std::uint32_t zip4_ = 0;
  std::uint16_t addOn_ = 0;  // BCD
  std::uint8_t sector_ = 0, segment_ = 0;
  std::uint32_t ordinal_ = 0;

  // The street data of the ZIP Code, its bin header and name list.
  std::span<const std::uint8_t> data_;
  std::span<const std::uint8_t> names_;
  std::span<const std::uint8_t> firmData_;
  std::shared_ptr<const void> holder_;
  std::optional<BinHeader> bin_;

  // The walk state.
  std::int32_t group_ = 0;
  std::int32_t headerOrdinal_ = 0;
  bool alias_ = false, rangedAlternate_ = false;
  std::string aliasLow_, aliasHigh_;
  char rangeParity_ = ' ';
  std::string roomLow_, roomHigh_, roomDesignator_;
  std::int32_t firmCounter_ = 0;
  std::string cityText_;
  bool failed_ = false;
};
