#pragma once
// The ZIP+4 area of Address.cas: the reader that opens the file, checks its
// prefix and directory sections, keeps the finance-area and ZIP Code
// directories in memory and reads everything else on demand for the walks of
// CZipPlus4DataInterface.
//
// Layout (little-endian; offsets relative to the area's start B, the prefix's
// ZIP+4 offset, unless stated otherwise):
//   B: 40-byte header "ZIP4": section header, offsets of "FINC" and "UZIP",
//      largest street block (bytes), largest run of location records
//      (records), largest ZIP+4 block (bytes), largest alias block (bytes).
//   "FINC": 20-byte counted section header, then one 12-byte entry per
//      finance area {finance block offset F or -1, street block length or -1,
//      phonetic index start inside the street block}.
//   "UZIP": 20-byte counted section header (count: the most ZIP entries of
//      one ZIP Code), 100,000 entries {list offset relative to the section,
//      16-bit count}, then the lists of 6-byte ZIP entries {finance code, ZIP
//      directory index, records to read, first record of the ZIP Code}.
//   F: 34-byte finance header {16 bits, then offsets relative to F of the ZIP
//      directory, street block, location area, ZIP+4 area, alias area, street
//      index start, street index end (= base-to-alias start), base-to-alias
//      end}, and the parts they name.
//
// Every count and length read from the file is checked against the header's
// largest values and every read against the area, so damaged data gives the
// corrupt-file error (type 8, code 0x8004040E) and never a read outside its
// place.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "datafiles/BaseToAliasData.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/OstrelFile.h"

namespace AddressMatching::DataFiles {

// The 40-byte header of the ZIP+4 area.
struct CZip4AreaHeader {
  static constexpr std::uint32_t kSize = 40;

  void Decode(const std::uint8_t* bytes);

  CDataSectionHeader section;  // "ZIP4"; its length is the area's length
  std::int32_t fincOffset = 0;
  std::int32_t uzipOffset = 0;
  std::int32_t largestStreetBlock = 0;
  std::int32_t largestLocationRun = 0;
  std::int32_t largestZip4Block = 0;
  std::int32_t largestAliasBlock = 0;
};

// One "FINC" entry.
struct CFinanceEntry {
  std::int32_t offset = 0;  // F, or -1 when the area has no data
  std::int32_t streetBlockLength = 0;
  std::int32_t phoneticIndexStart = 0;
};

// The 34-byte finance header; offsets relative to F.
struct CFinanceHeader {
  static constexpr std::uint32_t kSize = 34;

  void Decode(const std::uint8_t* bytes);

  std::uint16_t reserved = 0;
  std::int32_t zipDirectory = 0;
  std::int32_t streetBlock = 0;
  std::int32_t locationArea = 0;
  std::int32_t zip4Area = 0;
  std::int32_t aliasArea = 0;
  std::int32_t streetIndexStart = 0;
  std::int32_t streetIndexEnd = 0;  // also the start of the base-to-alias table
  std::int32_t baseToAliasEnd = 0;
};

// What the reader knows about one finance area.
struct CFinanceInfo {
  // False for an area without data (its entry's offset is -1).
  bool HasData() const { return entry.offset >= 0; }

  CFinanceKeyEntry key;  // the key it was asked for
  CFinanceEntry entry;
  CFinanceHeader header;
};

// Bytes of a block read into one of the calling thread's scratch buffers; the
// holder keeps them alive.
struct CScratchBlock {
  const std::uint8_t* data() const { return buffer->data(); }

  std::shared_ptr<std::vector<std::uint8_t>> buffer;
  std::size_t size = 0;
};

class CPlus4FileInterface : public CZipPlus4DataInterface {
 public:
  CPlus4FileInterface();
  ~CPlus4FileInterface() override;
  CPlus4FileInterface(const CPlus4FileInterface&) = delete;
  CPlus4FileInterface& operator=(const CPlus4FileInterface&) = delete;

  // Opens the file at the location ("Address.cas" when it names no file),
  // checks its prefix (version 4 unless any version is accepted) and loads
  // the directories. Returns error. Nothing is raised.
  ErrorHandling::CGenericError& Open(ErrorHandling::CGenericError& error, const FileHandling::CFileLocation& location,
                                     bool acceptAnyVersion);
  // Reads and checks the area header and the two directory sections from the
  // file's position (B). A version below 2 raises "Initializing invalid file
  // version." (type 2); other failures are returned.
  virtual ErrorHandling::CGenericError& Load(ErrorHandling::CGenericError& error, std::int32_t version,
                                             const FileHandling::CFileLocation& location);
  // Reads the prefix at offset 0 and checks kind, version and length.
  ErrorHandling::CGenericError& CheckPrefix(ErrorHandling::CGenericError& error, FileHandling::IOstrelFile& file,
                                            CDataFilePrefix& prefix, bool acceptAnyVersion);

  bool IsLoaded() const { return loaded_; }
  const CDataFilePrefix& GetPrefix() const { return prefix_; }
  const CZip4AreaHeader& GetAreaHeader() const { return header_; }
  std::int32_t GetFinanceAreaCount() const { return static_cast<std::int32_t>(finance_.size()); }

  // The walks.
  void VisitStreetByName(const CNormStringKeyList& words, const DataTypes::CPhoneticKey& key,
                         const CFinanceKeyEntry& financeKey, CFinPlusStreetFilterInterface& filter) override;
  bool VisitStreetsByPhonetic(const DataTypes::CPhoneticKey& key, const CFinanceKeyEntry& financeKey,
                              CFinPlusStreetFilterInterface& filter, bool flag) override;
  void VisitStreetLocations(CFinPlusStreetKey street, CLocationFilterInterface& filter) override;
  void VisitZipPlus4Records(CLocationMinusKey location, CPlus4FilterInterface& filter) override;
  bool FindZipPlus4Record(std::int32_t zip, std::int32_t addOn, CPlus4Data& out, bool matchAddOn) override;
  void VisitAliases(const CLocationMinusData& owner, CAliasFilterInterface& filter) override;
  void VisitLocationsByKey(const CLocationMinusKey& key, CBaseLocationFilterInterface& filter) override;
  void VisitAliasLocations(const CLocationMinusData& base, CAliasLocationFilterInterface& filter) override;
  CNormStringKeyList GetStreetWords(const CAliasData& alias) override;
  CDataFileDate GetDataDate() const override;
  CDataFileDate GetReleaseDate() const override;

  // The finance area of the key's code, from the cache or the file (the
  // cache keeps an area for about a minute). A code without a "FINC" entry
  // raises the corrupt-file error.
  CFinanceInfo FindFinanceInfo(const CFinanceKeyEntry& key);
  // The base-to-alias table of a location's finance area, through the cache;
  // empty for a location of a type other than 0.
  CBaseLocationToAliasLocationTable GetAliasTable(const CLocationMinusData& location, CFinanceInfo& info);

  // Block reads into the calling thread's scratch buffers.
  // The ZIP entries of one "UZIP" table entry.
  CScratchBlock ReadZipEntries(std::int32_t offset, std::uint32_t count);
  // The 6-byte ZIP directory entry of a reference (finance code in the low 16
  // bits, index in the high 16); info becomes the code's finance area with
  // finance position 0.
  CScratchBlock ReadZipDirectoryEntry(std::int32_t reference, CFinanceInfo& info);
  // count location records at an offset from B; count 0 reads nothing.
  CScratchBlock ReadLocationRecords(std::int64_t offset, std::int32_t count);
  CScratchBlock ReadStreetBlock(const CFinanceInfo& info);
  CScratchBlock ReadAliasBlock(const CFinanceInfo& info, std::int32_t offset, std::int32_t length);

 private:
  struct CachedFinance {
    std::int64_t time = 0;
    CFinanceInfo info;
  };
  struct CachedAliasTable {
    std::int64_t time = 0;
    CBaseLocationToAliasLocationTable table;
  };
  // The time of the last purge of one cache, set at its first miss after the
  // reader opened.
  struct PurgeClock {
    std::int64_t last = 0;
    bool started = false;
    // True when entries should be purged now; the purge time is then now.
    bool Due(std::int64_t now);
  };
  struct ZipTableEntry {
    std::int32_t offset = 0;
    std::uint16_t count = 0;
  };
  // One street entry of a street block.
  struct StreetEntry {
    std::int32_t streetId = 0;
    std::int32_t locationCount = 0;
    std::size_t size = 0;  // bytes of the entry
  };

  void Close();
  ErrorHandling::CGenericError LoadArea(std::int32_t version);
  // Reads length bytes at an offset from B; they must lie in the ZIP+4 area.
  void ReadInArea(std::int64_t offset, std::int64_t length, std::uint8_t* out);
  CScratchBlock ReadIntoScratch(int kind, std::int64_t offset, std::int64_t length);
  // Whether the code has a "FINC" entry.
  bool IsKnownFinanceCode(std::uint16_t code) const { return code < finance_.size(); }
  // Decodes the street entry at pos of a street block whose entries end at
  // limit; the words go to words.
  static StreetEntry DecodeStreetEntry(const std::uint8_t* block, std::int64_t limit, std::int64_t pos,
                                       CNormStringKeyList& words);
  // Visits the streets of the key's phonetic group in the finance area: a
  // group this thread keeps decoded whole (visitGroup), or else each street
  // as it is decoded from the file (visit).
  template <typename VisitGroup, typename Visit>
  void WalkPhoneticGroup(const DataTypes::CPhoneticKey& key, const CFinanceKeyEntry& financeKey, VisitGroup visitGroup,
                         Visit visit);
  template <typename Visit>
  void DecodeStreetGroup(const DataTypes::CPhoneticKey& key, const CFinanceKeyEntry& financeKey, Visit visit);
  // Decodes count records and calls filter with each.
  template <typename Filter>
  void VisitRecords(const CFinanceInfo& info, const CScratchBlock& records, std::int32_t first, std::int32_t count,
                    std::int64_t sourceBase, Filter& filter);

  bool loaded_ = false;
  // A number no other opening of a reader has had; the street groups a
  // thread keeps decoded belong to the opening they were read from.
  std::uint64_t opening_ = 0;
  FileHandling::COstrelFile file_;
  CDataFilePrefix prefix_;
  std::int64_t areaStart_ = 0;  // B
  CZip4AreaHeader header_;
  CDataSectionHeader fincHeader_;
  CDataSectionHeader uzipHeader_;
  std::vector<CFinanceEntry> finance_;
  std::vector<ZipTableEntry> zipTable_;

  std::mutex financeLock_;  // the finance cache and its purge clock
  std::map<std::uint16_t, CachedFinance> financeCache_;
  PurgeClock financePurge_;
  std::mutex aliasLock_;  // the alias cache and its purge clock
  std::unordered_map<std::uint16_t, CachedAliasTable> aliasCache_;
  PurgeClock aliasPurge_;
};

}  // namespace AddressMatching::DataFiles

// Keeps the first ZIP+4 record a FindZipPlus4Record walk offers whose add-on
// range holds the add-on (any record when matchAddOn is clear).
class CUniqueZipPlus4Filter : public AddressMatching::DataFiles::CPlus4FilterInterface {
 public:
  CUniqueZipPlus4Filter(std::int32_t addOn, bool matchAddOn) : addOn_(addOn), matchAddOn_(matchAddOn ? 1 : 0) {}
  ~CUniqueZipPlus4Filter() override = default;

  void Filter(const AddressMatching::DataFiles::CPlus4Data& record) override;

  bool IsFound() const { return found_ != 0; }
  const AddressMatching::DataFiles::CPlus4Data& GetRecord() const { return record_; }

 private:
  std::int32_t addOn_;
  AddressMatching::DataFiles::CPlus4Data record_;
  std::uint8_t found_ = 0;
  std::uint8_t matchAddOn_;
};
