#pragma once
// The reverse-nine file: which ZIP+4 address ranges carry a nine-digit
// ZIP+4. Fixed 26-byte records sorted by their first four bytes, the ZIP+4
// as an unsigned 32-bit number (most significant byte first); then the
// packed numbers A (8 bytes), B (8) and S (6), mixed-radix numbers of code
// values and record numbers into seven component files of packed texts
// (three characters in two bytes over a 40-symbol alphabet). Each record
// found is unpacked into a Reverse9ExpandedRecord.
//
// A record number 0 names no text. A reference outside its open component
// file is damage: the record counts as not found. A component file that is not open leaves its texts
// blank. One thread uses an object; its file position belongs to it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "addons/lacslink/file_by_number.h"
#include "addons/lacslink/record_tables.h"
#include "addons/lacslink/reverse9_expanded_record.h"

namespace ncla {

// The file numbers of the reverse-nine file and its component files.
inline constexpr std::uint32_t kReverse9FileNumber = 24;
inline constexpr std::uint32_t kStreetNameFileNumber = 1;
inline constexpr std::uint32_t kStreetSuffixFileNumber = 2;
inline constexpr std::uint32_t kCarrierRouteFileNumber = 4;
inline constexpr std::uint32_t kLastLineNumberFileNumber = 14;
inline constexpr std::uint32_t kPrimaryFileNumber = 23;
inline constexpr std::uint32_t kSecondaryDescriptorFileNumber = 25;
inline constexpr std::uint32_t kSecondaryFileNumber = 26;

// The 40 symbols of packed texts; an index past them gives the NUL after
// the last.
inline constexpr std::string_view kPackedTextAlphabet = " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Unpacks a text of width characters from its words (most significant byte
// first) and single bytes; a single byte above 39 gives a blank.
void UnpackText(const std::uint8_t* bytes, std::size_t width, char* text);

class Reverse9Esd : public FileByNumber<Reverse9EsdRecord> {
 public:
  // File number 0 opens nothing; the component files are opened with the
  // same access mode.
  Reverse9Esd(const std::uint32_t& fileNumber, std::int32_t accessMode);
  ~Reverse9Esd() override;

  // The first record of the nine-digit ZIP+4 at the start of the key (11
  // characters) into out; whether one was found. out's Key gets the key.
  bool FindFirst(const char* key, const std::shared_ptr<Reverse9ExpandedRecord>& out);
  // The record after the last one read, when it carries the same ZIP+4.
  bool FindNext(const char* key, const std::shared_ptr<Reverse9ExpandedRecord>& out);

 private:
  void TakeOutput(const char* key, const std::shared_ptr<Reverse9ExpandedRecord>& out);
  // Unpacks A, B and S of the record read; false when a reference is bad.
  bool Decode();
  bool DecodeA(Reverse9ExpandedRecord& out);
  bool DecodeB(Reverse9ExpandedRecord& out);
  bool DecodeS(Reverse9ExpandedRecord& out);

  std::array<std::uint8_t, 4> storedKey_{};
  std::array<char, 3> oddEvenTable_{};
  BinaryCarrierRoute carrierRoutes_;
  std::uint64_t valueA_ = 0;
  std::uint64_t valueB_ = 0;
  std::uint64_t valueS_ = 0;
  std::array<std::array<char, 2>, 8> directionalTable_{};
  std::shared_ptr<Reverse9ExpandedRecord> output_;
  LastLineNumber lastLines_;
  BinaryPrimary primaries_;
  bool found_ = false;
  std::array<char, 6> recordTypeTable_{};
  BinarySecondaryDescriptor descriptors_;
  BinarySecondary secondaries_;
  BinaryStreetName streetNames_;
  BinaryStreetSuffix suffixes_;
};

}  // namespace ncla
