#pragma once
// Writers of the NCOALink product files, built from the formats (each keeps
// its own copy of the layouts): big-endian fields and fixed-width records,
// line files, the reverse-nine file (also streamed from a generator, so that
// a million records are written without holding them), flat-table bytes,
// return code rows, rules lines, the two version headers, files of 48-byte
// keyed name records and numbered segment series.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/bytes.h"
#include "testing/tempdir.h"

namespace testkit {

// An unsigned 48-bit value, most significant byte first.
void NcoaU48BE(ByteWriter& out, std::uint64_t value);
// A fixed-width text field: the text, then zero bytes up to the width (cut
// at the width).
void NcoaFixedText(ByteWriter& out, const std::string& text, std::size_t width);

// A text file of lines.
struct NcoaLineFile {
  std::vector<std::string> lines;
  bool crlf = false;            // "\r\n" instead of "\n"
  bool finalLineFeed = true;    // a line end after the last line too
};
std::string WriteNcoaLineFile(const NcoaLineFile& file);

// One reverse-nine record (26 bytes: key, two 64-bit values, one 48-bit
// value, all most significant byte first).
struct Reverse9Record {
  std::uint32_t key = 0;
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  std::uint64_t third = 0;  // below 2^48
};
inline constexpr std::size_t kReverse9RecordLength = 26;

void WriteReverse9Record(ByteWriter& out, const Reverse9Record& record);
// The records sorted by key (records of one key keep their order).
std::vector<std::uint8_t> WriteReverse9Bytes(std::vector<Reverse9Record> records);
// Streams the records that next yields (it returns false after the last),
// which must come in ascending key order, into a file; returns the record
// count. Throws std::invalid_argument on a record out of order or a third
// value of more than 48 bits.
std::uint64_t WriteReverse9File(const std::string& path, const std::function<bool(Reverse9Record&)>& next);

// A declarative reverse-nine data set: recordCount records, perKey records
// for each key, keys firstKey, firstKey + keyStep, ... The record of ordinal
// i (0 first) under key k holds
//   first = k * 16 + i, second = ~first, third = (k * 7 + i) mod 2^48.
struct Reverse9Spread {
  std::uint32_t recordCount = 0;
  std::uint32_t perKey = 3;
  std::uint32_t firstKey = 0;
  std::uint32_t keyStep = 1;
};
// The generator of a spread, for WriteReverse9File.
std::function<bool(Reverse9Record&)> Reverse9SpreadGenerator(const Reverse9Spread& spread);
// The record of ordinal i under key k in a spread.
Reverse9Record Reverse9SpreadRecord(std::uint32_t key, std::uint32_t ordinal);

// Flat-table bytes: size bytes of fill with the listed bits set (bit 0 the
// most significant bit of its byte).
struct FlatTableBits {
  std::size_t size = 0;
  std::uint8_t fill = 0;
  std::vector<std::pair<std::uint64_t, int>> setBits;  // (byte offset, bit)
};
std::vector<std::uint8_t> WriteFlatTable(const FlatTableBits& table);

// One 299-byte return code row: the code in columns 0-1, the 19 flag
// columns 2-20, 31 blanks, the short text padded with blanks to 50, the long
// text padded to 196, the line end.
struct ReturnCodeRow {
  std::string code;  // up to two characters, blank-padded
  std::string columns = "NNNNNNNNNNNNNNNNNNN";
  std::string shortText;
  std::string longText;
  char lineEnd = '\n';
};
inline constexpr std::size_t kReturnCodeRowLength = 299;
std::string WriteReturnCodeRow(const ReturnCodeRow& row);
std::string WriteReturnCodeFile(const std::vector<ReturnCodeRow>& rows);

// One rules line (without its line end): the three placement letters, the
// two length digits, the from text at column 5 and the to text at column 13,
// blank-padded to 21 characters. from holds at most 8 characters, to at most
// 9.
struct RewriteRule {
  bool atStart = false;
  bool inMiddle = false;
  bool atEnd = false;
  std::string from;
  std::string to;
};
std::string WriteRuleLine(const RewriteRule& rule);

// DVDHDR01.DAT: six lines of 80 characters and a line feed, labels in
// columns 0-17, values from column 18. Dates are YYYYMMDD texts, the product
// number a 4-character text.
struct ProductHeader {
  std::string description = "NCOALINK TEST PRODUCT";
  char firstHeaderCharacter = 'N';
  char secondHeaderCharacter = 'L';
  std::string firstDate = "20240101";
  std::string productNumber = "0001";
  std::string secondDate = "20240201";
  std::string thirdDate = "20240301";
};
inline constexpr std::size_t kProductHeaderLength = 486;
std::string WriteProductHeader(const ProductHeader& header);

// DHDR.TXT: a YYYYMMDD date, a 4-character number, 63 filler bytes.
struct DailyDeleteHeader {
  std::string date = "20240102";
  std::string number = "0001";
};
inline constexpr std::size_t kDailyDeleteHeaderLength = 75;
std::string WriteDailyDeleteHeader(const DailyDeleteHeader& header);

// A file of 48-byte keyed records (8-byte key, most significant byte first,
// then a 40-byte name padded with zero bytes), in the order given.
struct KeyedNameRecord {
  std::uint64_t key = 0;
  std::string name;
};
inline constexpr std::size_t kKeyedNameRecordLength = 48;
std::vector<std::uint8_t> WriteKeyedNameRecords(const std::vector<KeyedNameRecord>& records);

// Writes segment i (1 first) of a series into dir under pattern with "%d"
// replaced by i; returns the paths.
std::vector<std::string> WriteSegmentSeries(const TempDir& dir, const std::string& pattern,
                                            const std::vector<std::vector<std::uint8_t>>& segments);

// URBX.LST: 38-byte records of a nine-character key, a 28-character name
// padded with blanks and a line feed.
struct UrbanizationEntry {
  std::string key;   // nine characters, e.g. "000012345"
  std::string name;  // up to 28 characters, leading blanks kept
};
inline constexpr std::size_t kUrbanizationRecordLength = 38;
std::string WriteUrbanizationList(const std::vector<UrbanizationEntry>& entries);

// CZP.DAT: 48-byte records, each the given text padded with blanks (cut at 48).
inline constexpr std::size_t kZipToCityStateRecordLength = 48;
std::string WriteZipToCityStateRecords(const std::vector<std::string>& records);

// GENDER.TXT: 12-byte records of a 10-byte name field (the text as given,
// padded with blanks), a one-character code and a line-feed separator.
struct GenderEntry {
  std::string name;
  char code = 'M';
};
inline constexpr std::size_t kGenderRecordLength = 12;
std::string WriteGenderFile(const std::vector<GenderEntry>& entries);

// HINT.DAT: 8-byte records, each text padded with blanks.
inline constexpr std::size_t kHintRecordLength = 8;
std::string WriteHintFile(const std::vector<std::string>& texts);

// Fixed-length records of blank-padded fields: each row gives one text per
// width (cut at the width). NICK.DAT is widths {15, 15}, NORMALF.DAT
// {15, 1, 15}, NORMALL.DAT {20, 1, 20}, NONOF.LST {15, 1} with "\n" as the
// second field, NONOL.LST {20, 1}.
std::string WriteBlankPaddedRecords(const std::vector<std::size_t>& widths,
                                    const std::vector<std::vector<std::string>>& rows);

// LCD: 6-byte records of a 32-bit key and a 16-bit value, most significant
// byte first, in the order given.
struct NcoaLcdRecord {
  std::int32_t key = 0;
  std::uint16_t value = 0;
};
std::vector<std::uint8_t> WriteLcdRecords(const std::vector<NcoaLcdRecord>& records);

// X11: 24-byte records of an 11-byte key text, a zero byte, an 11-byte value
// text and a zero byte (texts zero-padded).
std::vector<std::uint8_t> WriteAlternateElevenRecords(const std::vector<std::pair<std::string, std::string>>& records);

// leftrite.txt: 11-byte records of a nine-character key, a one-character
// value and a line feed.
std::string WriteLeftRightRecords(const std::vector<std::pair<std::string, char>>& records);

// DailyDel*.Dat: 12-byte records of 8 raw key bytes and a four-digit number.
struct DailyDeleteRecord {
  std::vector<std::uint8_t> key;  // 8 bytes
  int number = 0;
};
std::vector<std::uint8_t> WriteDailyDeleteRecords(const std::vector<DailyDeleteRecord>& records);

// A settings file: sections of key=value lines, in the order given.
struct IniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> keys;
};
std::string WriteIniFile(const std::vector<IniSection>& sections);

// Reverse-nine entries as numbers: the codes (record type 1-6 of "FGHPRS",
// directional 1-8 of "E N NENWS SESWW ", odd/even 1-3 of "BEO") and the
// 1-based entry numbers of the flat text tables; 0 leaves a field absent.
struct Reverse9Fields {
  std::uint64_t recordType = 0, preDirectional = 0, secondaryLow = 0, unitDesignator = 0, primaryOddEven = 0,
                primaryLow = 0, addonLow = 0;
  std::uint64_t postDirectional = 0, suffix = 0, secondaryOddEven = 0, secondaryHigh = 0, primaryHigh = 0,
                addonHigh = 0;
  std::uint64_t lastLine = 0, carrierRoute = 0, streetName = 0;
};
// The radix of the secondary-number fields: 115,000 below product number
// 649, else 200,000.
std::uint64_t NcoaSecondaryRadix(int productNumber);
// The three packed values in mixed radix, least significant field first.
// Throws std::invalid_argument for a field at or above its radix or a value
// that does not fit.
Reverse9Record PackReverse9Entry(std::uint32_t key, const Reverse9Fields& fields, int productNumber);

// Base-40 text of count characters (3 counts as 4): the text padded with
// blanks, three characters per 16-bit word (most significant byte first),
// then one byte per character left. Characters outside
// " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" throw std::invalid_argument.
std::vector<std::uint8_t> EncodeBase40Text(const std::string& text, int count);

// One decoded ZIP+4 detail record as a lookup returns it. Empty texts and
// blank letters are absent fields.
struct NcoaDetailRecord {
  std::uint32_t key = 0;  // the nine-digit ZIP+4 as a number
  char recordType = ' ';
  std::string preDirectional;  // "E ", "NE" ...
  std::string primaryLow, primaryHigh;
  char primaryOddEven = ' ';
  std::string unitDesignator, secondaryLow, secondaryHigh;
  char secondaryOddEven = ' ';
  std::string streetName, postDirectional, suffix, carrierRoute, lastLineNumber;
  std::uint16_t addonLow = 0, addonHigh = 0;
};
struct NcoaCityStateLine {  // CLN.TXT
  std::string lastLineNumber, state, city;
};
struct NcoaZipCity {  // CZP.DAT
  std::string zip, state, city;
};
// Everything a load of the lookup tables reads. The records come from a
// generator in ascending key order (records of one key in lookup order), so
// a million are written without holding them; the texts of each flat table
// are numbered in the order they first appear.
struct NcoaDataSet {
  int productNumber = 1;
  std::function<bool(NcoaDetailRecord&)> records;
  std::vector<NcoaCityStateLine> cityStateLines;
  std::vector<NcoaZipCity> zipCities;
  std::vector<UrbanizationEntry> urbanizations;
};
// The generator over a list of records (sorted by key, stable).
std::function<bool(NcoaDetailRecord&)> NcoaRecordsFrom(std::vector<NcoaDetailRecord> records);
// Writes DVDHDR01.DAT, DHDR.TXT, SNO.DAT, DSC.DAT, PNO.DAT, SUF.DAT, LLN.DAT,
// CRD.DAT, NAM.DAT, rv9.esd, CLN.TXT, CZP.DAT and URBX.LST into the folder;
// returns the record count.
std::uint64_t WriteNcoaDataSet(const std::string& folder, const NcoaDataSet& set);

}  // namespace testkit
