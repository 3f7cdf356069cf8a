#pragma once
// DPV.cas (delivery point validation) and DSF.cas (DSF2 delivery sequence
// data): one format, one reader. Each file holds one fixed-size record per
// known delivery point, stored under the first eight bytes of the SHA-256
// digest of a 64-bit delivery-point key, sorted by those bytes within one
// block per 5-digit ZIP Code. A lookup builds the key, hashes it, finds the
// ZIP Code's block through the ZIP index, searches a page-aligned window
// around the digest's expected place, and turns the record into DPV letters
// and footnotes.
//
// File layout (integers little-endian unless stated; offsets absolute):
//   head: the 20-byte data-file head; its kind says where the data area lies:
//         "DPVC" from offset 36, its length the 32-bit number at offset 20;
//         "SDPV" and "SDSF" the whole file;
//   header block: the last 1,249 bytes of the data area (DPVFileHeader);
//   ZIP index: a byte K, then entries of a 24-bit big-endian ZIP Code and a
//         K-byte big-endian record number, ascending by ZIP Code;
//   record area: 12-byte (version code 2566) or 13-byte (3566) records, the
//         first eight bytes the digest's, then the payload;
//   ZIP+4 map: a 32-bit byte count S, S / 6 entries {32-bit ZIP+4 number,
//         16-bit add-on}, then buckets {32-bit byte offset into the
//         entries, 16-bit entry count};
//   extra tables (when the code table's size is not 0): code cells of one
//         byte (255 empty), value cells of two bytes (255 255 empty), and a
//         byte list.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "filehandling/FilePreRead.h"
#include "filehandling/OstrelFile.h"

namespace AddressMatching::DataFiles {

using DPVDigest = std::array<std::uint8_t, 32>;

// The 1,249-byte header block, the file it was read through, and where the
// data area lies.
class DPVFileHeader {
 public:
  static constexpr std::uint32_t kBlockSize = 1249;

  DPVFileHeader();

  // Opens the file and reads the head and the header block. Raises the
  // open error, "Invalid version number" for a short head or an unknown
  // kind, and the corrupt-file error for a data area the file cannot hold.
  void Read(const FileHandling::CFileLocation& location, const std::string& fileName);

  std::uint32_t Field(std::uint32_t position) const;
  std::uint32_t VersionCode() const { return Field(0); }
  std::uint32_t MapOffset() const { return Field(4); }
  std::uint32_t MapLength() const { return Field(8); }
  std::uint32_t RecordAreaOffset() const { return Field(28); }
  std::uint32_t IndexOffset() const { return Field(32); }
  std::uint32_t ExtraCodeOffset() const { return Field(200); }
  std::uint32_t ExtraValueOffset() const { return Field(204); }
  std::uint32_t ByteListOffset() const { return Field(208); }
  std::uint32_t RecordAreaLength() const { return Field(428); }
  std::uint32_t IndexLength() const { return Field(432); }
  std::uint32_t ExtraCodeSize() const { return Field(600); }
  std::uint32_t ExtraValueSize() const { return Field(604); }
  std::uint32_t ByteListSize() const { return Field(608); }
  CDataFileDate DataDate() const;
  std::uint32_t DataFileType() const { return Field(1244); }
  char Flag() const { return static_cast<char>(block_[1248]); }

  FileHandling::COstrelFile& File() { return file_; }
  std::uint64_t FileSize() { return file_.GetSize(); }
  std::uint64_t DataStart() const { return dataStart_; }
  std::uint64_t DataLength() const { return dataLength_; }

 private:
  std::array<std::uint8_t, kBlockSize> block_{};
  FileHandling::COstrelFile file_;
  std::uint64_t dataStart_ = 0;
  std::uint64_t dataLength_ = 0;
};

// The ZIP+4 map: which add-on a delivery-point key uses for a ZIP+4. The
// buckets stay in memory, the entries in the file.
class DPVZip4Map {
 public:
  // Reads the byte count and the buckets; raises the corrupt-file error
  // (naming fileName) when the section or a bucket leaves its bounds.
  void Load(DPVFileHeader& header, const std::string& fileName);
  // The add-on of a nine-digit ZIP+4 text; its last four characters when it
  // is not in the map; "0000" for a text that is not nine digits.
  std::string MapZip4(const std::string& text, FileHandling::COstrelFile& file) const;

  static std::uint32_t BucketOf(std::uint32_t zip4, std::uint32_t bucketCount);

 private:
  struct Bucket {
    std::uint32_t start = 0;  // bytes from the first entry
    std::uint16_t count = 0;
  };
  std::uint64_t entriesStart_ = 0;
  std::uint32_t entryCount_ = 0;
  std::vector<Bucket> buckets_;
};

// The decoded content of one record; all zero when no record was found.
struct DPVRecordFields {
  std::uint8_t flags0 = 0;
  std::uint8_t flags1 = 0;
  std::uint8_t code = 0;  // 0 to 7
  std::uint8_t extraCode = 0;
  std::uint16_t count = 0;
  std::uint32_t value = 0;

  bool Flags0Bit(int bit) const { return ((flags0 >> bit) & 1) != 0; }
  bool Flags1Bit(int bit) const { return ((flags1 >> bit) & 1) != 0; }
};

// The record table of a file and its search.
class TDPVTable {
 public:
  // The result of one search, shared between a lookup and the key cache.
  class Lookup {
   public:
    virtual ~Lookup() = default;
    virtual const DPVRecordFields& Fields() const = 0;

    // The roles the lookup gives the bits; the matching core reads the
    // others by position.
    bool IsConfirmed() const { return Fields().Flags0Bit(0); }
    bool IsCmra() const { return Fields().Flags0Bit(1); }
    bool ListFlag() const { return Fields().Flags1Bit(1); }
  };

  virtual ~TDPVTable() = default;
  // zip4: the nine digits as one number; its ZIP Code is zip4 / 10,000.
  virtual std::shared_ptr<Lookup> CreateLookup(std::uint64_t zip4, const DPVDigest& digest) = 0;
  virtual bool HasLongRecords() const = 0;
  virtual bool HasExtraTables() const = 0;
};

class TDPVTableFlat : public TDPVTable {
 public:
  class Lookup : public TDPVTable::Lookup {
   public:
    const DPVRecordFields& Fields() const override { return fields; }
    DPVRecordFields fields;
  };

  // Reads and checks the ZIP index and the bounds of the record area and the
  // extra tables; raises the corrupt-file error (naming fileName).
  TDPVTableFlat(DPVFileHeader& header, const std::string& fileName);

  std::shared_ptr<TDPVTable::Lookup> CreateLookup(std::uint64_t zip4, const DPVDigest& digest) override;
  bool HasLongRecords() const override { return longRecords_; }
  bool HasExtraTables() const override { return extraTables_; }

  // The extra tables, each read in full on first use.
  std::uint8_t LookupExtraCode(const DPVDigest& digest);
  std::uint16_t LookupExtraValue(const DPVDigest& digest);
  bool IsInByteList(const DPVDigest& digest);

  std::uint32_t RecordSize() const { return recordSize_; }

 private:
  struct IndexEntry {
    std::uint64_t zip = 0;
    std::uint64_t recordNumber = 0;
  };
  struct Outcome {
    bool found = false;
    std::uint64_t index = 0;  // the record found, or where the digest belongs
    std::array<std::uint8_t, 13> record{};
  };
  template <typename RecordAt>
  Outcome Interpolate(std::uint64_t first, std::uint64_t end, std::uint64_t value, RecordAt recordAt) const;
  Outcome SearchInFile(std::uint64_t blockStart, std::uint64_t first, std::uint64_t end, std::uint64_t value);
  Outcome SearchBlock(std::uint64_t blockStart, std::uint64_t first, std::uint64_t end, std::uint64_t value);
  void Decode(const Outcome& found, const DPVDigest& digest, DPVRecordFields& fields);
  const std::vector<std::uint8_t>& ExtraTable(std::once_flag& once, std::vector<std::uint8_t>& table,
                                              std::uint32_t offset, std::uint32_t size);

  DPVFileHeader& header_;
  bool longRecords_ = false;
  bool extraTables_ = false;
  std::uint32_t recordSize_ = 12;
  std::uint64_t recordAreaOffset_ = 0;
  std::uint64_t recordAreaLength_ = 0;
  std::vector<IndexEntry> index_;
  std::once_flag codeOnce_, valueOnce_, byteListOnce_;
  std::vector<std::uint8_t> extraCodes_, extraValues_, byteList_;
};

// What the matching core knows of one coded address.
struct DPVLookupInput {
  std::string zip;         // five digits
  std::string addon;       // four digits
  std::string primary;     // house or box number
  std::string secondary;   // secondary number
  std::string designator;  // secondary unit designator
  std::string pmb;         // private mailbox number
  char recordType = 'S';   // of the matched ZIP+4 record: F, G, H, P, R or S
  bool matched = false;
  bool uniqueZip = false;
  bool military = false;
  bool phantomRoute = false;
  bool allowTrailingAlpha = false;
};

struct DPVLookupResult {
  void Reset() { *this = DPVLookupResult(); }

  char confirmation = ' ';     // ' ', 'Y', 'N', 'S', 'D' or 'E'
  char secondIndicator = ' ';  // ' ', 'Y', 'N', 'S', 'D' or 'R'
  char cmra = ' ';             // 'Y' or 'N' once a record was read
  // 'Y' or 'N': bit 4 of flags1, bits 2, 4, 5, 6, 7 of flags0, bits 0, 2, 3,
  // 5, 6, 7 of flags1.
  std::array<char, 12> flags{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::uint8_t extraCode = 0;
  std::uint8_t code = 0;
  std::uint16_t count = 0;
  std::uint32_t value = 0;
  std::string footnotes;  // two-character codes, one after another
  std::uint8_t listFlag = 0;
};

// The key fields of one lookup, each padded to its width.
struct DPVKeyRecord {
  DPVKeyRecord();
  bool operator==(const DPVKeyRecord&) const = default;

  std::array<char, 10> primary;    // blank-padded
  std::array<char, 9> zip4;        // zero-padded on the left
  std::array<char, 4> designator;  // blank-padded
  std::array<char, 8> secondary;   // blank-padded
};

class IDPVDataInterface {
 public:
  virtual void Lookup(const DPVLookupInput& input, DPVLookupResult& result) = 0;
  virtual ~IDPVDataInterface() = default;
};

class CDPVFileInterface : public IDPVDataInterface {
 public:
  CDPVFileInterface();
  ~CDPVFileInterface() override;
  CDPVFileInterface(const CDPVFileInterface&) = delete;
  CDPVFileInterface& operator=(const CDPVFileInterface&) = delete;

  // Opens the file and builds the map and the table. Every failure comes
  // back as the error; nothing is raised.
  ErrorHandling::CGenericError Open(const FileHandling::CFileLocation& location);
  bool IsOpen() const { return table_ != nullptr; }

  void Lookup(const DPVLookupInput& input, DPVLookupResult& result) override;

  // The data date of the header block; zeros when nothing is loaded.
  CDataFileDate GetDataDate() const;
  // The header's flag character ('t' or 'f'); 'f' when nothing is loaded.
  char GetHeaderFlag() const;
  std::string MapZip4(const std::string& text) const;
  std::uint64_t BuildKey(const DPVKeyRecord& key) const;
  const std::string& GetDefaultFileName() const { return defaultFileName_; }
  TDPVTable* GetTable() const { return table_.get(); }

 protected:
  explicit CDPVFileInterface(std::string defaultFileName);

 private:
  void Close();
  std::shared_ptr<TDPVTable::Lookup> CachedLookup(const DPVKeyRecord& key, std::uint64_t zip4);

  std::string defaultFileName_;
  std::unique_ptr<DPVFileHeader> header_;
  DPVZip4Map map_;
  std::unique_ptr<TDPVTableFlat> table_;
  // Identity in the threads' key caches: a new one for every open, so no
  // lookup ever picks up another file's (or another reader's) record.
  std::uint64_t cacheId_ = 0;
  std::shared_ptr<const bool> alive_;
  FileHandling::CFilePreReadThread preRead_;
};

// DSF.cas: the same reader under another file name.
class CDSFFileInterface : public CDPVFileInterface {
 public:
  CDSFFileInterface();
};

}  // namespace AddressMatching::DataFiles
