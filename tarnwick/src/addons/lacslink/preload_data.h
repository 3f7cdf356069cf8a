#pragma once
// The process-wide set of LACSLink tables, opened once at the LACSLink start
// in a fixed order: the tables that every conversion shares take the
// memory images that this set registers, so each file held in memory is
// read once per process. The preload mode decides how the presence table,
// "llk_lcd" and the six hashed tables are held: in memory (1) or read from
// disk (2); every other file is a memory image when it fits. A file read
// from disk stays open in the set and is shared: the tables that the
// conversions build over it read that open file, so a conversion opens no
// file. The reverse-nine file is held the same way (an image, or a shared
// open file) when it is there; it is not one of the files the set needs.
// The hint file is not opened here.
//
// CheckTables tells whether the set is complete; the path of each file
// that is not open goes onto the process's list of load errors, which
// FirstLoadError and NextLoadError read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "addons/lacslink/header_file.h"
#include "addons/lacslink/record_tables.h"
#include "addons/lacslink/reverse9_esd.h"
#include "database/data_files/file_mapper.h"

namespace lacs {

// What is wrong with a file of that size and records of that width.
std::string RecordLengthProblem(std::uint32_t size, std::uint32_t width);

class PreloadData {
 public:
  static constexpr std::int32_t kInMemory = 1;
  static constexpr std::int32_t kFromDisk = 2;

  explicit PreloadData(std::int32_t preloadMode);
  // Empties the list of load errors; the tables then close in reverse order.
  virtual ~PreloadData();
  PreloadData(const PreloadData&) = delete;
  PreloadData& operator=(const PreloadData&) = delete;

  // Tests every table (a failure does not stop the walk), lists the path of
  // each that is not open or whose length its format does not allow, and
  // answers whether all were whole.
  bool CheckTables();
  // Loads the hint file into memory, where the hashed-table lookups find it.
  void PreloadHints();
  // Once the hints are loaded: the code bytes of the conversion tables held
  // in memory are ones a conversion can use. "llk.hs5" holds the highest
  // digit of an 11-digit code (1 to 25 stored, 0 to 24 meant), "llk.hs6" a
  // hint: 254, or the number of a record of "llk_hint.dat". Lists the path
  // of a table that holds another byte, with the slot; whether none did.
  bool CheckConversionCodes();
  bool AllTablesOpen() const { return allTablesOpen_; }

  // Whether the table is open and its length one its records allow (whole
  // records; at least one unless it may be empty); lists its path (with
  // what is wrong with the length) when it is not.
  template <class Table>
  bool CheckTable(const Table& table, bool mayBeEmpty = true) {
    if (!table.IsOpen()) {
      AppendLoadError(table.GetPath());
      return false;
    }
    const std::int32_t width = table.GetWidth();
    const std::uint32_t size = table.GetFileSize();
    if (width <= 0 || ((size != 0 || mayBeEmpty) && size % static_cast<std::uint32_t>(width) == 0)) return true;
    AppendLoadError(table.GetPath() + ": " + RecordLengthProblem(size, static_cast<std::uint32_t>(width)));
    return false;
  }
  // Whether a table that the conversions search by a key field holds its
  // records in the order of that field (as unsigned bytes), as the search
  // needs; lists its path with the first record out of order when it does
  // not. Only a table held in memory is walked.
  template <class Table>
  bool CheckKeyOrder(Table& table, std::string_view keyName) {
    if (!table.IsOpen() || !table.IsInMemory() || !table.SelectKeyField(std::string(keyName))) return true;
    const std::span<const std::uint8_t> bytes = table.ImageBytes();
    const auto width = static_cast<std::size_t>(table.GetWidth());
    const auto offset = static_cast<std::size_t>(table.GetKeyOffset());
    const auto length = static_cast<std::size_t>(table.GetKeyLength());
    for (std::size_t at = width; width != 0 && at + width <= bytes.size(); at += width) {
      if (std::memcmp(bytes.data() + at + offset, bytes.data() + at - width + offset, length) >= 0) continue;
      AppendLoadError(table.GetPath() + ": Record " + std::to_string(at / width + 1) + " is out of key order");
      return false;
    }
    return true;
  }
  // The same for a table addressed through a mask of its length, which must
  // be a power of two.
  template <class Table>
  bool CheckHashedTable(const Table& table) {
    if (!table.IsOpen()) {
      AppendLoadError(table.GetPath());
      return false;
    }
    const std::uint32_t size = table.GetFileSize();
    if (size != 0 && (size & (size - 1)) == 0) return true;
    AppendLoadError(table.GetPath() + ": Bad file length: " + std::to_string(size) + " bytes is not a power of two");
    return false;
  }

 private:
  void AppendLoadError(const std::string& path);
  // The six conversion tables are one size: the one most of them have. A
  // table of another (power-of-two) length is listed.
  void CheckHashedSizesAgree();
  // Shares the open streams of the tables read from disk.
  void ShareStreams();

  LlkHsl presence_;
  CdData header_;
  StreetName streets_;
  ncla::Lcd lcd_;
  ncla::LeftRight leftRight_;
  ncla::LastLineCityState lastLineCities_;
  ncla::LastLineNumber lastLineNumbers_;
  // No file of its own; its component tables open theirs.
  ncla::Reverse9Esd reverse9_;
  ncla::BinaryPrimary primaries_;
  ncla::BinarySecondaryDescriptor secondaryDescriptors_;
  ncla::BinarySecondary secondaries_;
  ncla::ZipCrossCityState zipCities_;
  ncla::Urbanization urbanizations_;
  ncla::ElevenDigitZipTranslation translations_;
  ncla::FileMapper bitTable_;
  ncla::BinaryStreetName streetNames_;
  ncla::BinaryStreetSuffix streetSuffixes_;
  ncla::BinaryCarrierRoute carrierRoutes_;
  ncla::Clk hashed1_;
  ncla::Clk hashed2_;
  ncla::Clk hashed3_;
  ncla::Clk hashed4_;
  ncla::Clk hashed5_;
  ncla::Clk hashed6_;
  ncla::FileMapper reverse9File_;
  bool allTablesOpen_ = false;
};

}  // namespace lacs

// The load errors of the last CheckTables (or none after the set was
// destroyed). Each returns the shared text buffer: the first entry (and the
// read position moves behind it), or the entry at the read position (which
// moves on); an empty text when no entry is left. Only the LACSLink start
// reads them.
const std::string& FirstLoadError();
const std::string& NextLoadError();
