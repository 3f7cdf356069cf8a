#pragma once
// The sections of Geocode.cas in memory: the root (level 0), first ZIP
// digits (1), three-digit prefixes (2), ZIP Codes (3) and ZIP Code sectors
// (4). A section of level L keys its children and its data by the chunk of
// the code read at L: (0,1), (1,2), (3,2), (5,2), (7,2). The data under key
// k of the section of prefix P are those of the code P followed by k.
//
// The lookup walks down by chunks, loading pages on demand (a file being
// read keeps one path of sections in memory), and falls back to shallower
// data when deeper data do not answer. The builder inserts lines into
// sections that it keeps in memory until a packing pass writes them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errorhandling/GenericError.h"
#include "geodata/GeoPacking.h"
#include "geodata/GeoPostalPointsData.h"

namespace GeoData {

// The section interface the packer drives.
class IndexSection : public Packing::Packable {
 public:
  // Reports the ZIP Code of a line the builder rejects.
  class IReport {
   public:
    virtual ~IReport() = default;
    virtual void Report(const std::string& zipCode) = 0;
  };

  // Stores a builder line under the section where its code belongs. A code
  // whose chunks are not digits, or a line under a section that a partial
  // pass has written already, is refused with an error naming the code.
  virtual ErrorHandling::CGenericError InsertLine(std::string_view line, std::string_view code,
                                                  IReport& report) = 0;
  // Whether a partial pass writes the section.
  virtual bool IsArchivable() const = 0;
  // Writes the section's children and then the section when the pass
  // writes it; its child entry, or null when it is not written.
  virtual std::shared_ptr<Packing::ChildEntry> Archive(Packing::IndexPacker& packer) = 0;
};

}  // namespace GeoData

namespace GeoData::US {

// Keys low to high (low < high), or the single key low (low >= high).
struct KeyRange {
  std::uint8_t Low = 0;
  std::uint8_t High = 0;

  bool Holds(int key) const { return Low < High ? (Low <= key && key <= High) : key == Low; }
  // Grows the range by a neighbouring key; whether the key is held after.
  bool Extend(int key);
  // Takes in a range that touches or overlaps this one; whether it did.
  bool Absorb(const KeyRange& other);
};

// Ranges ascending by low, without overlaps.
class KeyRangeSet {
 public:
  void AddKey(std::uint8_t key);
  // Whether a range holds the key; the walk stops at a range above it.
  bool Holds(int key) const;
  std::vector<KeyRange> Ranges;
};

// Values with the keys that have them, in order of first appearance; the
// first entry holding a key gives its value.
template <typename T>
class ValueRangeTable {
 public:
  struct Entry {
    T Value{};
    KeyRangeSet Keys;
  };

  void Add(std::uint8_t key, T value) {
    for (Entry& entry : Entries) {
      if (entry.Value == value) {
        entry.Keys.AddKey(key);
        return;
      }
    }
    Entries.push_back(Entry{value, {}});
    Entries.back().Keys.Ranges.push_back(KeyRange{key, 0});
  }

  bool Find(int key, T& value) const {
    for (const Entry& entry : Entries) {
      if (entry.Keys.Holds(key)) {
        value = entry.Value;
        return true;
      }
    }
    return false;
  }

  bool empty() const { return Entries.empty(); }
  void Pack(Packing::PageWriter& writer) const;
  void Unpack(Packing::PageReader& reader);

  std::vector<Entry> Entries;
};

// The data of one section: add-on ranges and twelve value tables.
class ZipCodeData : public IndexSection {
 public:
  // The record of one data key, or null. Strict: a key outside every add-on
  // range has no record.
  std::shared_ptr<GeoPostalPointsData> ComputePointData(int key, bool strict) const;

  // Whether a table or the add-on list holds more than a page can state.
  bool Overflows() const { return LargestCount() > Packing::kMaxCompactCount; }
  // Whether one more line could make it overflow.
  bool IsNearlyFull() const { return LargestCount() + kMaxAddOnEntryBytes > Packing::kMaxCompactCount; }
  // The add-on list and the tables of another section.
  void CopyDataFrom(const ZipCodeData& other);
  // The most bytes an add-on range takes.
  static constexpr int kMaxAddOnEntryBytes = 3;

  int RecordCount = 0;
  std::int16_t PresenceMask = 0;
  std::vector<std::uint8_t> AddOnRanges;
  ValueRangeTable<std::int16_t> MsaCodes;
  ValueRangeTable<char> LocationCodes;
  ValueRangeTable<char> RouteLetters;
  ValueRangeTable<std::int16_t> RouteNumbers;
  ValueRangeTable<float> Latitudes;
  ValueRangeTable<float> Longitudes;
  ValueRangeTable<std::uint8_t> StateCodes;
  ValueRangeTable<std::int16_t> CountyCodes;
  ValueRangeTable<std::int16_t> TractCountyCodes;
  ValueRangeTable<std::int32_t> Tracts;
  ValueRangeTable<std::int16_t> BlockNumbers;
  ValueRangeTable<std::int32_t> BlockTracts;

 protected:
  // The size of the add-on list or the largest table, whichever is larger.
  int LargestCount() const;
  // The data block of a page: presence mask, add-on ranges, tables.
  void PackData(Packing::PageWriter& writer);
  void UnpackData(Packing::PageReader& reader);
};

class ZipCodeSection final : public ZipCodeData, public std::enable_shared_from_this<ZipCodeSection> {
 public:
  static constexpr int kNoLevel = 10;
  static constexpr int kSectorLevel = 4;

  explicit ZipCodeSection(int level) : Level(level) {}

  void Pack(Packing::PageWriter& writer) override;
  void Unpack(Packing::PageReader& reader) override;
  ErrorHandling::CGenericError InsertLine(std::string_view line, std::string_view code, IReport& report) override;
  bool IsArchivable() const override;
  std::shared_ptr<Packing::ChildEntry> Archive(Packing::IndexPacker& packer) override;

  static int GetChildLevel(int level);
  // The chunk of a code read at a level; false for no valid level.
  static bool GetKeyChunk(int level, std::size_t& start, std::size_t& length);
  static int KeyWidthOfLevel(int level);

  void SetKey(std::string_view text);
  std::string GetKeyPrefix() const;

  // The deepest section holding data for the code (which starts with this
  // section's chunk), or null.
  std::shared_ptr<ZipCodeSection> LookupSection(std::string_view code, Packing::IndexPacker& packer);
  // The record of the code's chunk of this level.
  std::shared_ptr<GeoPostalPointsData> GetData(std::string_view code);
  std::shared_ptr<GeoPostalPointsData> GetDataForKey(std::int16_t key);
  bool HasDataFor(std::string_view text) { return GetDataForKey(static_cast<std::int16_t>(ParseKey(text))) != nullptr; }
  std::shared_ptr<ZipCodeSection> FindLoadedChild(std::string_view text) const;
  std::shared_ptr<ZipCodeSection> FindOrLoadChild(std::string_view text, Packing::IndexPacker& packer);

  // Builder: stores one parsed record under a key of this section.
  void AddRecord(const GeoPostalPointsData& record, std::uint8_t key, IReport& report);

  std::string KeyText;
  USIDType<unsigned char> KeyId;
  ZipCodeSection* Parent = nullptr;
  int Level = kNoLevel;
  std::vector<std::shared_ptr<ZipCodeSection>> LoadedChildren;
  std::vector<std::shared_ptr<Packing::ChildEntry>> ChildKeys;
  std::vector<std::shared_ptr<GeoPostalPointsData>> RecordCache;
  std::shared_ptr<GeoPostalPointsData> LastRecord;

 private:
  static std::int32_t ParseKey(std::string_view text);
  bool AddLineHere(std::string_view line, std::string_view code, std::size_t start, std::size_t length,
                   IReport& report, bool& refused);
  const Packing::ChildEntry* FindChildEntry(std::uint8_t key) const;
  std::shared_ptr<ZipCodeSection> LookupLowerSector(std::string_view head, std::string_view rest,
                                                    Packing::IndexPacker& packer);
  void AddStateCounty(std::uint8_t key, std::string_view text);
  void AddBlock(std::uint8_t key, std::string_view text);
  void AddTract(std::uint8_t key, std::string_view text, std::string_view prefix);
  void AddCarrierRoute(std::uint8_t key, std::string_view text);
  void AddAddOnRange(const GeoPostalPointsData& record);
};

}  // namespace GeoData::US
