#pragma once
// The street data of one ZIP Code: found through its strref.ndx entry in
// the street data loaded whole or in the sections the street section reader
// hands out, made the database object's current ZIP Code, and read in
// place: the street list, street records, gross ranges, the sub-range and
// holdout table, the holdout data and the firm-name table, and the firm
// names of strfrm.chr. Every address is checked against the section that
// holds it: an offset, index or count leading outside answers null (or 0,
// or false), so damaged data ends a walk instead of reading astray.
//
// On demand, each section used during a lookup is kept in the object's
// section list until ReleaseStreetSections, and the current ZIP Code's
// section until another ZIP Code is selected; pointers into it stay valid
// that long (for data loaded whole, until the directory closes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/access/street_file_reader.h"

// Where the fields of a ZIP Code's street data lie: the offsets in its
// header (from the header's first byte).
inline constexpr std::size_t kStreetListField = 8;
inline constexpr std::size_t kStreetRecordsField = 12;
inline constexpr std::size_t kFirmTableField = 20;  // little-endian
inline constexpr std::size_t kGrossRangesField = 24;
inline constexpr std::size_t kHoldoutDataField = 28;
inline constexpr std::size_t kRangeTableField = 32;
inline constexpr std::size_t kStreetCountField = 88;
inline constexpr std::size_t kFirmCountField = 92;
inline constexpr std::size_t kRecordKindField = 94;  // little-endian

// The flags of a street record's byte 10.
inline constexpr std::uint8_t kAliasRecord = 0x80;
inline constexpr std::uint8_t kAlternateRecord = 0x40;
inline constexpr std::uint8_t kNumberedRecord = 0x20;
inline constexpr std::uint8_t kRangedAlternateRecord = 0x10;
inline constexpr std::size_t kRecordFlags = 10;

// Fields of a street record (the newer format's 17 or 22 bytes: its
// primary name reference and name type; 0 and 'D' for older records).
std::uint32_t GrossRangeOffset(const std::uint8_t* record);  // 25 bits from byte 7
std::int16_t GrossRangeCount(const std::uint8_t* record);
std::uint32_t PrimaryNameReference(const std::uint8_t* record);  // 29 bits from byte 13
// A record with the alias flag, post-directional 15 and suffix 0xF2 only
// holds a place.
bool IsFillerRecord(const std::uint8_t* record);
// 'A', 'P', 'C', 'O' for name types 3 to 6, else 'D'.
char StreetNameTypeLetter(const std::uint8_t* record);

// The 12-bit low and high of a sub-range entry (three BCD digits each).
std::uint16_t ReadPacked12(const std::uint8_t* entry);
std::uint16_t ReadPacked12At2(const std::uint8_t* entry);
// The last three digits, as 12-bit BCD, of a type-2 gross range's low text
// (bytes 6-15) or high text (bytes 16-25); 0 for a range too short for it.
std::uint16_t LowRangeTextDigits12(std::span<const std::uint8_t> grossRange);
std::uint16_t HighRangeTextDigits12(std::span<const std::uint8_t> grossRange);

// The bytes a counted six-bit text takes by its first byte's count; 0 for a
// count of 0 or above 10.
std::size_t CountedTextSize(std::uint8_t first);

// A street-list entry, decoded: the street's first record and its record
// count; cleared (ClearWordPair) before each decoding.
struct StreetListEntry {
  std::int32_t first = 0;
  std::int32_t count = 0;
};
// Both words 0: the first record index and the record count.
void ClearWordPair(StreetListEntry& entry);

// Thrown by a lookup that meets a damaged street-name list in the street
// data it reads: no answer can be taken from it. The text names the
// strbin file and what is wrong.
class DamagedStreetData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What breaks the street-name list of the ZIP Code in the street data
// loaded whole (StreetNameListProblem), with the strbin file's name; empty
// when it is whole or not loaded whole.
std::string LoadedStreetNameListProblem(std::int32_t zip);

// One street related to a matched record, with its score.
struct RelatedStreetItem {
  std::int32_t score = 0;
  std::int32_t street = 0;
  const std::uint8_t* record = nullptr;
};

// What a reader of one ZIP Code's street data is handed: the data from its
// header, the street-name list, each to the end of its section, and the
// section, which the holder keeps alive (none for data loaded whole).
struct StreetDataView {
  std::span<const std::uint8_t> data;
  std::span<const std::uint8_t> names;
  std::shared_ptr<const void> holder;
};

class StreetDataRecords {
 public:
  // Locating a ZIP Code's data (1 to 99999; others answer null or 0).
  // Makes the ZIP Code current with its header (null included); a ZIP Code
  // outside 1-99999 leaves the current one.
  const std::uint8_t* SelectZipStreetHeader(std::int32_t zip);
  // The street-name list, past its 217-byte head with skipHeader; with
  // readAhead and option kDpvSplit, the reader is asked for the section
  // and the next one.
  const std::uint8_t* GetZipStreetNames(std::int32_t zip, bool readAhead, bool skipHeader);
  const std::uint8_t* GetZipFirmNameArea(std::int32_t zip);
  // The ZIP Code's firm-name data from its first byte to the end of its
  // section; empty when it has none.
  std::span<const std::uint8_t> GetZipNameData(std::int32_t zip);
  // The street-data offset; true when the ZIP Code has street data.
  static bool GetZipStreetDataOffset(std::int32_t zip, std::uint32_t& offset);
  std::int32_t ZipHasStreetNames(std::int32_t zip);
  // The ZIP Code made current, with its data and list as the cursor reads
  // them; empty spans when it has no street data.
  StreetDataView ZipStreetData(std::int32_t zip);
  // The list from its first byte to the end of its section.
  std::span<const std::uint8_t> ZipStreetNameList(std::int32_t zip, bool readAhead);
  // The street data at a signed offset from the start of the list to the
  // end of the list's section: the records a header points at lie in the
  // same section, before or after the list. Empty when the offset leaves
  // the section or the ZIP Code has no list.
  std::span<const std::uint8_t> ZipStreetDataAt(std::int32_t zip, std::int64_t offset);

  // What breaks the ZIP Code's street-name list (StreetNameListProblem, cut
  // to the size its header gives); empty when it is whole or absent.
  std::string NameListProblem(std::int32_t zip);

  std::int32_t CurrentZip() const { return currentZip_; }
  const std::uint8_t* CurrentHeader() const { return currentHeader_; }
  // The current data from the header to the end of its section.
  std::span<const std::uint8_t> CurrentStreetData() const { return currentData_; }
  // The current section from the address on; empty when the address lies
  // outside it.
  std::span<const std::uint8_t> StreetDataFrom(const std::uint8_t* at) const;
  // Whether count bytes from the address lie in the current section.
  bool HoldsStreetData(const std::uint8_t* at, std::size_t count) const;

  // Reading the current ZIP Code's data.
  std::int32_t StreetCount() const;
  // The number of entries of the current ZIP Code's firm-name table.
  std::int32_t FirmCount() const;
  // The width of the current records: standard or wide by the header's
  // record kind.
  std::size_t StreetRecordWidth() const;
  // The header's record-kind word (0 standard, 1 wide records).
  std::int32_t StreetDataFormat() const;
  // Record k of street n, with the street's record count.
  const std::uint8_t* GetStreetListRecord(std::int32_t n, std::int32_t& count, std::int32_t k) const;
  // Street-list entry bytes in the format of the open directory.
  static void DecodeStreetListEntry(StreetListEntry& out, const std::uint8_t* entry);
  const std::uint8_t* GetStreetRecordAt(std::int32_t a, std::int32_t b) const;
  // The record's base record.
  const std::uint8_t* GetStreetRecord(const std::uint8_t* record) const;
  const std::uint8_t* GetRecordSecondaryArea(std::int32_t zip, const std::uint8_t* record, bool second) const;
  // The record's first gross range, with their number.
  const std::uint8_t* GetDetailRecord(const std::uint8_t* record, std::int32_t& count) const;
  // The first sub-range or holdout entry of a gross range, with their
  // number, cut to the entries the section holds.
  const std::uint8_t* GetStreetRecordSlot(const std::uint8_t* grossRange, std::int32_t& count) const;
  // The holdout data of entry k of the entry array: its counted texts, the
  // add-on high as a big-endian number and the designator byte.
  const std::uint8_t* GetHoldoutSecondaryLow(const std::uint8_t* table, std::int32_t k) const;
  const std::uint8_t* GetHoldoutSecondaryHigh(const std::uint8_t* table, std::int32_t k) const;
  std::uint16_t GetHoldoutAddonHigh(const std::uint8_t* table, std::int32_t k) const;
  std::uint8_t GetHoldoutDesignator(const std::uint8_t* table, std::int32_t k) const;
  // The high unit number kept with entry k's holdout data (its add-on
  // high), big-endian; 0 when its texts are invalid.
  std::uint16_t GetRecordFieldValue(const std::uint8_t* table, std::int32_t k) const;
  // Whether an entry of the kind (flag 0x20 set exactly when kind is not 0,
  // flag 0x01 set) holds the number: its value equals it, or its value is
  // below it, flag 0x08 is set and the number is at most the entry's own
  // high number.
  bool HasRangeFor(const std::uint8_t* table, std::int32_t count, std::int32_t kind, std::uint16_t number) const;
  // The table entry named by firm-name table entry n.
  const std::uint8_t* GetFirmSlot(std::int32_t n) const;
  // Copies at most length characters of firm n's name, stopping at a zero
  // byte and filling the rest of dst with zero bytes; an empty text in the
  // older format or when strfrm.chr cannot be read there.
  void GetFirmNameText(std::int32_t n, char* dst, std::size_t length) const;
  // The street of the record's base street, following one alias link; -1
  // in the older format.
  std::int32_t GetBaseStreetIndex(const std::uint8_t* record) const;
  // A street whose first record is a filler names the street that holds
  // its records.
  bool GetRedirectedStreet(std::int32_t n, std::int32_t& street) const;
  // The ZIP text after the fixed part of a record of the current ZIP Code
  // (13 or 17 bytes in) in street data of the wide format: the bytes the
  // record holds of it, at most 7; empty for the standard format, another
  // ZIP Code or a record outside the data.
  std::span<const std::uint8_t> GetRecordZipText(const std::uint8_t* record, std::int32_t zip) const;
  // The packed city key of a record of the current ZIP Code: in wide street
  // data (record kind 1) the first five bytes of its ZIP text; all zero (no
  // key) in other formats or when the record does not hold them.
  static constexpr std::size_t kRecordCityKeyBytes = 5;
  std::array<std::uint8_t, kRecordCityKeyBytes> GetRecordCityKey(const std::uint8_t* record, std::int32_t zip) const;

  // The streets related to a matched record of street n (the record is
  // overwritten with each record looked at); -1 when nothing relates, 0
  // when the walk ended.
  std::int32_t CollectRelatedStreets(const std::uint8_t** recordRef, std::int32_t n, const char* text,
                                     std::list<RelatedStreetItem>& results, std::uint32_t number);

  // The object's sections of the current lookup.
  std::shared_ptr<dgu::StreetFile> FindStreetSection(std::int32_t section) const;
  void RememberStreetSection(std::shared_ptr<dgu::StreetFile> section);
  // Ends the lookup: the sections go back to the reader's keeping, all but
  // the current ZIP Code's.
  void ReleaseStreetSections();

 private:
  // The area at the offset of the ZIP Code's strbin file to the end of its
  // section, the section, and on demand the section object that holds the
  // bytes; empty when the section cannot be had or does not hold it.
  struct StreetArea {
    std::span<const std::uint8_t> bytes, section;
    std::shared_ptr<dgu::StreetFile> holder;
  };
  StreetArea AreaOf(std::int32_t zip, std::uint32_t offset, bool readAhead);
  // On demand: the first lookup that reads a ZIP Code's list in a section
  // checks it; a damaged one throws DamagedStreetData.
  void CheckNameListOnce(std::int32_t zip, dgu::StreetFile& section);
  const std::uint8_t* RecordAt(std::int64_t index) const;
  const std::uint8_t* HoldoutData(const std::uint8_t* table, std::int32_t k, std::uint8_t& flags) const;

  std::int32_t currentZip_ = 0;
  const std::uint8_t* currentHeader_ = nullptr;
  std::span<const std::uint8_t> currentData_;
  std::span<const std::uint8_t> currentSection_;
  std::shared_ptr<dgu::StreetFile> currentHolder_;
  std::vector<std::shared_ptr<dgu::StreetFile>> sections_;
};
