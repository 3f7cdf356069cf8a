#pragma once
// The heads shared by the engine's own data files: the 20-byte file head, the
// prefix in front of files built from sections, the "QV42" section header,
// and the two date forms. Everything is decoded from little-endian bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "filehandling/OstrelFile.h"

namespace AddressMatching::DataFiles {

// A date as the data files store it. All zero means no date.
struct CPackedDate {
  CPackedDate() = default;
  CPackedDate(std::uint16_t y, std::uint8_t m, std::uint8_t d) : year(y), month(m), day(d) {}

  static CPackedDate FromBytes(const std::uint8_t* bytes);
  void ToBytes(std::uint8_t* bytes) const;
  bool IsZero() const { return year == 0 && month == 0 && day == 0; }

  // The date written with a Boost.Date_Time format ("%Y/%m/%d"); empty for
  // the zero date. A day, month or year outside the calendar raises the date
  // library's range error.
  std::string Format(const std::string& format) const;

  friend bool operator==(const CPackedDate&, const CPackedDate&) = default;

  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
};

// A date written as text ("12/31/2010", "Dec 31, 2010", "2010-12-31" ...), or
// the zero date when no known form fits.
CPackedDate ParseDateText(const std::string& text);

// The unpacked date used in memory; {0, 0, 0} when unset.
struct CDataFileDate {
  void Unpack(const CPackedDate& packed);
  // Earlier by year, then month, then day.
  bool IsBefore(const CDataFileDate& other) const;
  // The calendar time of local midnight of the date. A year before 1970 or a
  // month or day out of range raises platform::ComError(E_FAIL); a date the
  // calendar cannot convert raises platform::ComError(E_INVALIDARG).
  std::int64_t ToTime() const;
  CPackedDate ToCalendarDate() const;

  friend bool operator==(const CDataFileDate&, const CDataFileDate&) = default;

  std::int32_t day = 0;
  std::int32_t month = 0;
  std::int32_t year = 0;
};

// The 20-byte head at offset 0 of a data file.
struct CDataFileHeader {
  static constexpr std::uint32_t kSize = 20;
  static constexpr std::uint32_t kShortSize = 16;

  void Clear() { *this = CDataFileHeader(); }
  // Decodes the first 16 bytes, and the release date when withReleaseDate.
  void Decode(const std::uint8_t* bytes, bool withReleaseDate);
  // Read at the file's position: 16 bytes (ReadShort) or all 20 (Read). A
  // file that ends first raises the corrupt-data-file error.
  void ReadShort(FileHandling::IOstrelFile& file);
  void Read(FileHandling::IOstrelFile& file);
  bool HasKind(std::string_view kindText) const;

  std::int32_t version = 0;
  std::array<char, 4> kind{};
  CPackedDate dataDate;
  std::uint32_t length = 0;  // of the whole file
  CPackedDate releaseDate;
};

// The prefix of Address.cas and the string-table file: the head followed by
// three file offsets (32 bytes; 28 in version 1, which has no release date).
struct CDataFilePrefix {
  static constexpr std::uint32_t kSize = 32;
  static constexpr std::uint32_t kVersion1Size = 28;

  CDataFileHeader head;
  std::int32_t stringTableOffset = 0;  // the "STBL" directory
  std::int32_t zip4Offset = 0;         // the "ZIP4" area
  std::int32_t stringTableEnd = 0;     // where the string-table area must end
};

// Reads the prefix from offset 0 of the file. A file too short for its
// prefix raises the corrupt-data-file error; the caller checks kind, version
// and length.
void ReadDataFilePrefix(FileHandling::IOstrelFile& file, CDataFilePrefix& prefix);

// The header of a section: 16 bytes, or 20 with the entry count of a section
// that holds a table.
struct CDataSectionHeader {
  static constexpr std::uint32_t kSize = 16;
  static constexpr std::uint32_t kCountedSize = 20;

  // Signature "QV42", everything else zero.
  void Init();
  bool HasSignature() const;
  bool HasName(std::string_view nameText) const;
  void Decode(const std::uint8_t* bytes, bool withCount);
  // Read at the file's position; a file that ends first raises the
  // corrupt-data-file error.
  void Read(FileHandling::IOstrelFile& file);
  void ReadCounted(FileHandling::IOstrelFile& file);

  std::array<char, 4> signature{};
  std::int32_t version = 0;
  std::array<char, 4> name{};
  std::uint32_t length = 0;  // counted from the header's first byte
  std::uint32_t count = 0;   // entries, in the 20-byte form
};

}  // namespace AddressMatching::DataFiles
