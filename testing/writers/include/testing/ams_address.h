#pragma once
// Writes the ZIP+4 address file of the AMS data ("zadrfle.dat", split over
// up to three folders, and "zadrfle.ndx") from its byte format. Records are
// described field by field and coded into 2,048-byte blocks, each record as
// its difference from the one before it in its block: a head (add-on code,
// layout byte, primary-number code), new names, then tags for the fields
// that changed, with four 16-slot dictionaries (street names, secondary
// names, ZIP Codes, carrier routes) that restart in every block. Blocks are
// filled with 0xFF after their last record. The index has one entry per
// block: the 12-byte search key of the block's last record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "testing/ams_index.h"

namespace testkit {

// One ZIP+4 record. Texts are written as given; numbers are digit texts
// without leading zeros (a text that is not such a number, or primaryText /
// secondaryText, is written as text).
struct AmsAddressRecord {
  std::uint32_t finance = 0;                // six digits
  std::array<std::uint8_t, 4> streetKey{};  // record key bytes 3-6
  std::uint8_t typeBits = 32;               // one bit: 1 G, 4 P, 8 HC, 16 RR, 32 S, 64 H, 128 F
  std::uint16_t addonHigh = 10000;          // 10000: none
  std::uint16_t addonLow = 0;               // 0: none
  std::string zip;
  std::string primaryLow;
  std::string primaryHigh;  // both empty: no primary number
  bool primaryText = false;
  int primaryParity = 0;  // 0 none, 1 odd, 2 even, 3 both
  bool groupToggle = false;
  std::string streetName;
  int streetNameFlags = 0;  // bits 5-7 of the name's length byte, 0-7
  std::string secondaryName;
  int secondaryNameFlags = 0;
  std::string secondaryLow;
  std::string secondaryHigh;
  bool secondaryText = false;
  int secondaryParity = 0;
  std::string preDir1, preDir2, postDir1, postDir2;  // N E S W NE NW SE SW
  std::string suffix1, suffix2;                      // abbreviations of the suffix table
  std::string unit;                                  // abbreviations of the designator table
  std::string carrierRoute;                          // type letter (B C G H R or blank) and three digits
  std::string county;                                // three characters; digits unless countyAsText
  bool countyAsText = false;                         // flag byte f bit 6
  std::string lastLine;                              // six characters
  std::string urbanization;                          // six characters
  std::string congress;                              // two characters
  int stateCode = 0;
  bool yes = false;  // tag 0xE5
  bool tagEC = false;
  std::string stdPreDir, stdStreetName, stdSuffix, stdPostDir;
  bool leadingZero = false;  // flag byte a bit 1
  std::uint8_t flagsA = 0;   // further data bits 2-3 of flag byte a
  std::uint8_t flagsD = 0;   // data bits of flag byte d (not 2 or 7)
  std::uint8_t flagsE = 0, flagsG = 0, flagsH = 0;
  std::uint8_t flagsF = 0;  // besides bit 6 (countyAsText)
};

// The 12-byte search key of a record: finance number, street key, number key.
std::array<std::uint8_t, 12> AmsAddressSearchKey(const AmsAddressRecord& record);
// The 5-byte number key of a primary-number text.
std::array<std::uint8_t, 5> AmsNumberKey(std::string_view number);

// Codes records into one block at a time.
class AmsAddressBlockEncoder {
 public:
  AmsAddressBlockEncoder();
  ~AmsAddressBlockEncoder();
  AmsAddressBlockEncoder(const AmsAddressBlockEncoder&) = delete;
  AmsAddressBlockEncoder& operator=(const AmsAddressBlockEncoder&) = delete;

  // Codes a record after the ones already in the block; false (nothing
  // added) when it does not fit. Throws for a record that cannot be coded.
  bool Add(const AmsAddressRecord& record);
  std::size_t used() const;
  std::size_t count() const;
  // The block, filled with 0xFF, and a fresh block to code into.
  std::vector<std::uint8_t> Finish();

 private:
  struct State;
  State* state_;
};

// Builds a block byte by byte for cases the encoder does not make.
class AmsRawBlock {
 public:
  AmsRawBlock& Bytes(std::initializer_list<int> bytes);
  AmsRawBlock& Bytes(const std::vector<std::uint8_t>& bytes);
  AmsRawBlock& Name(std::string_view text, int flags = 0, bool plain = false);
  // A number-pair item with the fewest bytes (no difference when low is
  // absent, given as -1).
  AmsRawBlock& NumberPair(std::uint32_t high, std::int64_t low = -1);
  AmsRawBlock& TextPair(std::string_view high, std::string_view low);
  std::size_t size() const { return bytes_.size(); }
  // The 2,048-byte block, 0xFF after the bytes given.
  std::vector<std::uint8_t> Block() const;

 private:
  std::vector<std::uint8_t> bytes_;
};

struct AmsAddressFileSpec {
  std::vector<std::string> partFolders;  // 1-3 folders of "zadrfle.dat", in part order
  std::vector<std::int64_t> partBytes;   // bytes of each part but the last (a cut may split a block)
  std::string indexFolder;               // of "zadrfle.ndx"
  int indexBlockSize = 1024;
  AmsMiddleLevel middle = AmsMiddleLevel::kAuto;
  std::vector<AmsHeaderValue> values = {{"FILECOMPAT", "12/2003"}, {"RELDATE", "202401"}};
};

struct AmsAddressFileStats {
  std::int64_t records = 0;
  std::int64_t blocks = 0;
  std::vector<std::int64_t> firstRecordOfBlock;  // record number that starts each block
};

// Fills record with the next record and returns true, or returns false at
// the end. Records must come in ascending order of search key.
using AmsAddressGenerator = std::function<bool(AmsAddressRecord& record)>;

// Writes the data parts and the index, streaming the records.
AmsAddressFileStats WriteAmsAddressFile(const AmsAddressFileSpec& spec, const AmsAddressGenerator& next);

// The same for a list of records.
AmsAddressFileStats WriteAmsAddressFile(const AmsAddressFileSpec& spec, const std::vector<AmsAddressRecord>& records);

}  // namespace testkit
