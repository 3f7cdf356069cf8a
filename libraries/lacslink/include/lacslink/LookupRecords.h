#pragma once
// The result of one LACSLink lookup and its address records; the
// reverse-nine table of candidate records by ZIP+4 and their decoding from
// mixed-radix numbers into texts of the base-40 tables; the street-name
// table of ZIP Codes whose streets may have conversions; and the small
// number and text helpers the lookup and the address builder share.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "errorhandling/GenericError.h"
#include "filehandling/OstrelFile.h"
#include "lacslink/ContainerTables.h"

namespace LACSLink {

class CLACSLinkEngine;

struct CLACSLinkAddressRecord {
  CLACSLinkAddressRecord() = default;
  void Clear();
  // An 'H' record without designator whose secondary range is the single
  // number 0. Trims the designator in place.
  bool IsHighriseDefault();

  std::uint8_t hintApplied = 0;
  std::uint16_t highSideNumber = 0;
  std::uint16_t lowSideNumber = 0;
  std::string primaryLow;
  std::string primaryHigh;
  char primaryOddEven = ' ';
  std::string secondaryDesignator;
  std::string secondaryHigh;
  std::string secondaryLow;
  char secondaryOddEven = ' ';
  std::string preDirectional;
  std::string streetName;
  std::string postDirectional;
  std::string dpvQualifier;
  std::string lastLineKey;
  std::string suffix;
  char recordTypeLetter = ' ';
  std::string urbanization;
  std::string city;
  std::string state;
  std::string deliveryPoint;
  std::string primaryNumber;
  std::string secondaryNumber;
  std::int32_t recordType = 6;
};

struct CLACSLinkLookupResult {
  // Every member starts as Reset leaves it.
  CLACSLinkLookupResult() = default;
  void Reset();
  // zip4Value, deliveryDigits, zip4Text, plus4 and zip5 from value.
  void SplitValue();
  // value in decimal, without leading zeros.
  std::string GetValueText() const;
  void SetValueFromText(const std::string& text);

  std::uint64_t value = 0;
  std::uint32_t zip4Value = 0;
  std::uint32_t deliveryDigits = 0;
  std::int32_t plus4 = 0;
  std::int32_t zip5 = 0;
  std::string zip4Text;
  std::uint8_t hintIndex = 0;
  std::vector<CLACSLinkAddressRecord> candidates;
  std::string hintText;
  CLACSLinkAddressRecord converted;
  std::int32_t status = 1;
};

// One reverse-nine record's three numbers in the machine's byte order.
struct CReverse9Entry {
  std::uint64_t lowSide = 0;
  std::uint64_t highSide = 0;
  std::uint64_t street = 0;
};

// Table 17: 26-byte records {key, low side, high side, street number}
// sorted by key, all big-endian.
class CReverse9Table final : public CGenericDataAccessor {
 public:
  static constexpr std::uint32_t kRecordSize = 26;
  ~CReverse9Table() override;
  ErrorHandling::CGenericError Close() override;
  ErrorHandling::CGenericError OpenTableSegment(const std::string& path, std::uint32_t offset, std::uint32_t length);
  // The entries of every record of the key, in file order.
  std::vector<CReverse9Entry> FindRecords(std::uint32_t key);

 private:
  std::uint32_t ReadRecord(std::uint32_t index, CReverse9Entry& entry);
  FileHandling::COstrelFileSegment segment_;
};

// One line of the street-name table, each field trimmed.
struct CStreetNameRecord {
  std::string zipCode;
  std::string preDirectional;
  std::string streetName;
  std::string suffix;
  std::string postDirectional;
};

// Table 19: 42-byte lines {ZIP Code 5, pre-directional 2, street 28,
// suffix 4, post-directional 2, line end}, read whole when loaded.
class CLACSStreetNameLookup final : public CGenericDataAccessor {
 public:
  static constexpr std::uint32_t kLineSize = 42;
  // Raises the corrupt-container error when the stretch is not a whole
  // number of lines or cannot be read.
  ErrorHandling::CGenericError Load(const std::string& path, std::uint32_t offset, std::uint32_t length);
  bool Contains(const std::string& zipCode, const std::string& preDirectional, const std::string& streetName,
                const std::string& suffix, const std::string& postDirectional) const;

 private:
  std::multimap<std::string, CStreetNameRecord> records_;
};

// Fills a cleared record from one reverse-nine entry, reading the text
// tables through the engine. A radix digit past a table's entries, or a
// byte outside the base-40 alphabet, raises the corrupt-container error.
void DecodeAddressRecord(const CReverse9Entry& entry, CLACSLinkEngine& engine, CLACSLinkAddressRecord& record);

// n characters of base-40 text: three per big-endian byte pair, then one
// per byte. False for a value outside the alphabet.
bool DecodeBase40Text(const std::uint8_t* bytes, std::size_t count, std::string& text);

// The decimal value of a text as the standard unsigned conversion reads it;
// 0 for an empty or invalid text or one out of range.
std::uint64_t ParseUInt64OrZero(const std::string& text);
// The value of a leading signed decimal number (white space skipped); 0
// when there is none.
std::int32_t ParseLeadingInt32(const std::string& text);

// The byte and bit a four-byte probe tests in a bit table of size bytes (a
// power of two).
std::pair<std::uint32_t, std::int32_t> ProbeOf(const std::uint8_t* p, std::uint32_t size);

std::string IntToText(std::int32_t value);
bool IsAllDigits(const std::string& text);
// The field up to its last NUL byte, or the whole field without one.
std::string FixedFieldText(const char* bytes, std::size_t width);
std::string TrimmedText(const std::string& text);
void TrimLeftChar(std::string& text, char c);

// The error of a damaged container: type 8, code 0x8004040E.
ErrorHandling::CGenericError CorruptContainerError();
[[noreturn]] void ThrowCorruptContainer();

}  // namespace LACSLink
