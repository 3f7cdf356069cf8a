/*
 * Decodes the packed entries of the reverse-nine table into detail records. GetRecords reads the
 * key as a number, fetches its entries and gives each to DecodeEntry, which splits three numbers
 * into fields by repeated division. Fields that are entry numbers go through ReadText to flat
 * base-40 text tables; city, state and urbanization then come from keyed tables. A step that fails
 * describes the problem, and GetRecords puts that text into the error it returns. AcquireTables
 * must have supplied the tables first.
 */
#include "NcoaLinkReverse9Lookup.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "Base40Text.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "ncoalinkserver/NcoaLinkTextTables.h"
#include "platform/ascii.h"

namespace MoravexLib {
namespace {

constexpr char kRecordTypeLetters[] = "FGHPRS";
constexpr char kOddEvenCodes[] = "BEO";
// Two characters to a directional, numbered from 1: 1 is "E ", 3 is "NE", 8 is "W ".
constexpr char kDirectionals[] = "E N NENWS SESWW ";

// Each radix is one more than the highest number its field can hold, with 0 for no value: a record
// type runs from 0 to 6 and finds its letter at the number less one. Changing a radix shifts every
// field divided out after it.
constexpr std::uint64_t kRecordTypeRadix = 7;
constexpr std::uint64_t kDirectionalRadix = 9;
constexpr std::uint64_t kDescriptorRadix = 25;
constexpr std::uint64_t kOddEvenRadix = 4;
constexpr std::uint64_t kPrimaryNumberRadix = 420000;
constexpr std::uint64_t kSuffixRadix = 210;
constexpr std::uint64_t kLastLineRadix = 35000;
constexpr std::uint64_t kCarrierRadix = 2000;
constexpr std::int32_t kSecondaryRadixProduct = 649;
// Cuts the four add-on digits off a key number: 981211234 / 10000 = 98121.
constexpr std::int32_t kZipCodeDivisor = 10000;
// An add-on is four digits.
constexpr std::uint64_t kHighestAddon = 9999;

// Where the state and the city lie in a CLN.TXT line and a CZP.DAT record.
constexpr int kLastLineStateAt = 6;
// A last line's text must have 49 characters to hold the city, 21 + 28; a ZIP record, whose city
// starts at 7, needs 35.
constexpr int kLastLineCityAt = 21;
constexpr int kZipStateAt = 5;
constexpr int kZipCityAt = 7;
constexpr int kStateLength = 2;
constexpr int kCityLength = 28;

using NcoaLink::kCarrierCharacters;
using NcoaLink::kDescriptorCharacters;
using NcoaLink::kLastLineCharacters;
using NcoaLink::kPrimaryNumberCharacters;
using NcoaLink::kSecondaryCharacters;
using NcoaLink::kStreetNameCharacters;
using NcoaLink::kSuffixCharacters;

// Keeps what is wrong and answers false.
bool Refuse(std::string& problem, std::string what) {
  problem = std::move(what);
  return false;
}

// Whether the text holds a control character (a text of the data files is
// printable).
bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Without the cast a byte from 0x80 up would be negative where char is signed, and would count
    // as a control character.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// A field of a city line: the line must hold it whole, in printable
// characters.
bool TakeLineField(const platform::CString& line, int at, int length, platform::CString& out) {
  if (line.GetLength() < at + length) return false;
  out = line.Mid(at, length);
  return !HoldsControlCharacter(out.str());
}

// Takes the lowest field of the radix off the value.
std::uint64_t TakeField(std::uint64_t& value, std::uint64_t radix) {
  // Fields come off from the lowest up, since each call leaves the quotient for the next: 27 with
  // radix 7 gives 6 and leaves 3.
  const std::uint64_t field = value % radix;
  value /= radix;
  return field;
}

std::uint64_t SecondaryRadix() {
  // The radix depends on the data files loaded: product number 648 gives 115000, 649 gives 200000.
  // With the wrong one the secondary number and the fields above it would decode as other values.
  return NcoaLink::CNcoaLinkDataMgr::Instance().dataFileVersionInfo.productNumber < kSecondaryRadixProduct ? 115000
                                                                                                           : 200000;
}

// Takes 1 to 8 only: 0 would point before the array, so callers test for it. For 3 the offset is 2
// * 2 = 4, which gives "NE".
platform::CString DirectionalText(std::uint64_t v) { return platform::CString(kDirectionals + 2 * (v - 1), 2); }

template <typename Table>
std::shared_ptr<Table> TableOfMap(NcoaTableMap& map, int id) {
  // A missing identifier and a table of another class both come out as null.
  const auto at = map.find(id);
  return at == map.end() ? nullptr : std::dynamic_pointer_cast<Table>(at->second);
}

}  // namespace

std::int32_t Reverse9KeyNumber(const platform::CString& key) {
  const char* p = key.GetString();
  while (platform::ascii::IsSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  // Holding the value at 2147483648 in each round keeps value * 10 within 64 bits however long the
  // key is. "-99999999999" thus becomes -2147483648, and without the sign the last line lowers it
  // to 2147483647.
  for (; platform::ascii::IsDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), kLimit);
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// Replaces all eleven pointers, whether or not the map has the table, and reports no error itself:
// the load checks the map for empty tables beforehand.
CGenericError CNcoaLinkReverse9Lookup::AcquireTables(NcoaTableMap& map) {
  reverseNine_ = TableOfMap<NcoaLink::CNcoaLinkReverse9Table>(map, NcoaLink::TableId::kReverseNine);
  secondary_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kSecondary);
  primaryNumber_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kPrimaryNumber);
  descriptor_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kDescriptor);
  suffix_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kSuffix);
  lastLine_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kLastLine);
  carrierId_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kCarrierId);
  streetName_ = TableOfMap<NcoaLink::CNcoaLinkFlatTable>(map, NcoaLink::TableId::kStreetName);
  cityStateLastLine_ = TableOfMap<NcoaLink::CNcoaLinkKeyedTable>(map, NcoaLink::TableId::kCityStateLastLine);
  zipToCityState_ = TableOfMap<NcoaLink::CNcoaLinkKeyedTable>(map, NcoaLink::TableId::kZipToCityState);
  urbanization_ = TableOfMap<NcoaLink::CNcoaLinkKeyedTable>(map, NcoaLink::TableId::kUrbanization);
  return CGenericError::NoError();
}

CGenericError CNcoaLinkReverse9Lookup::ReleaseTables() {
  // HasTables goes by this pointer alone, so it turns false here.
  reverseNine_.reset();
  secondary_.reset();
  primaryNumber_.reset();
  descriptor_.reset();
  suffix_.reset();
  lastLine_.reset();
  carrierId_.reset();
  streetName_.reset();
  cityStateLastLine_.reset();
  zipToCityState_.reset();
  urbanization_.reset();
  return CGenericError::NoError();
}

// Reads reverseNine_ without a test, so the caller must ask HasTables first. When an entry fails,
// the records of the entries before it stay in out.
CGenericError CNcoaLinkReverse9Lookup::GetRecords(const platform::CString& key, std::deque<Reverse9Record>& out) const {
  const std::int32_t number = Reverse9KeyNumber(key);
  // A key without digits also reads as 0 and ends here, with no records and no error.
  if (number == 0) return CGenericError::NoError();
  std::deque<NcoaLink::CNcoaLinkReverse9Entry> entries;
  const CGenericError found = reverseNine_->Lookup(static_cast<std::uint32_t>(number), entries);
  if (found.IsError()) return found;
  std::string problem;
  for (const auto& entry : entries) {
    if (!DecodeEntry(entry, key, out, problem)) {
      return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::UnknownValue,
                                                    std::string(kReverse9ParseFailure) + " " + problem +
                                                        " (the record of " + key.str() + " in " +
                                                        NcoaLink::kReverseNineFile + ")");
    }
  }
  return found;
}

bool CNcoaLinkReverse9Lookup::ReadText(NcoaLink::CNcoaLinkFlatTable* table, const char* file, std::uint64_t v,
                                       int characters, platform::CString& out, std::string& problem) {
  if (v == 0) return true;
  const auto width = static_cast<std::uint64_t>(NcoaLink::Base40ByteCount(characters));
  const std::uint64_t size = table != nullptr ? table->GetSize() : 0;
  // Entry v ends at byte v * width: with a width of 8, entry 3 takes bytes 16 to 23 and needs a
  // size of 24. An absent table counts as size 0, so it holds no entry.
  if (v * width > size) {
    return Refuse(problem, "It names entry " + std::to_string(v) + " of " + file + ", which holds " +
                               std::to_string(size / width) + ".");
  }
  // Read is given the width and not the buffer's size, so no text may be wider than 32 bytes.
  std::array<std::uint8_t, 32> buffer{};
  if (!table->Read((v - 1) * width, width, buffer.data()) || !IsWellFormedBase40Text(buffer.data(), characters)) {
    return Refuse(problem, "Entry " + std::to_string(v) + " of " + file + " is not a text of its alphabet.");
  }
  out = DecodeBase40Text(buffer.data(), characters);
  return true;
}

// Fills a local record and appends it last, so that a failed entry leaves out unchanged. The
// TakeField calls must keep their order, which is that of the packing from the lowest field up.
bool CNcoaLinkReverse9Lookup::DecodeEntry(const NcoaLink::CNcoaLinkReverse9Entry& entry, const platform::CString& key,
                                          std::deque<Reverse9Record>& out, std::string& problem) const {
  Reverse9Record r;
  const std::uint64_t secondaryRadix = SecondaryRadix();
  std::uint64_t p1 = entry.first;
  // A value of 27, for example, gives 27 % 7 = 6, the letter S, and leaves 27 / 7 = 3, the
  // directional "NE".
  if (const std::uint64_t v = TakeField(p1, kRecordTypeRadix); v >= 1) {
    r.recordType = kRecordTypeLetters[v - 1];
    r.recordTypeCode = RecordTypeFromLetter(platform::CString(&r.recordType, 1));
  }
  if (const std::uint64_t v = TakeField(p1, kDirectionalRadix); v >= 1) r.preDirectional = DirectionalText(v);
  const std::uint64_t secondaryLow = TakeField(p1, secondaryRadix);
  const std::uint64_t unitDesignator = TakeField(p1, kDescriptorRadix);
  if (const std::uint64_t v = TakeField(p1, kOddEvenRadix); v >= 1) r.primaryOddEven = kOddEvenCodes[v - 1];
  const std::uint64_t primaryLow = TakeField(p1, kPrimaryNumberRadix);
  const std::uint64_t addonLow = p1;

  std::uint64_t p2 = entry.second;
  if (const std::uint64_t v = TakeField(p2, kDirectionalRadix); v >= 1) r.postDirectional = DirectionalText(v);
  const std::uint64_t suffix = TakeField(p2, kSuffixRadix);
  if (const std::uint64_t v = TakeField(p2, kOddEvenRadix); v >= 1) r.secondaryOddEven = kOddEvenCodes[v - 1];
  const std::uint64_t secondaryHigh = TakeField(p2, secondaryRadix);
  const std::uint64_t primaryHigh = TakeField(p2, kPrimaryNumberRadix);
  const std::uint64_t addonHigh = p2;
  // The add-ons are what remains after the last division, with no radix to bound them. The highest
  // 64-bit value would leave about 60,600 in the first number with the radix 115000; 16 bits can
  // hold that, so the narrowing below would not show it.
  if (addonLow > kHighestAddon || addonHigh > kHighestAddon) {
    return Refuse(problem, "Its add-on range " + std::to_string(addonLow) + "-" + std::to_string(addonHigh) +
                               " is not of four digits.");
  }
  r.addonLow = static_cast<std::uint16_t>(addonLow);
  r.addonHigh = static_cast<std::uint16_t>(addonHigh);

  std::uint64_t p3 = entry.third;
  const std::uint64_t lastLine = TakeField(p3, kLastLineRadix);
  const std::uint64_t carrier = TakeField(p3, kCarrierRadix);
  // Each row sends one number to its table, and out refers into r, so reading the rows fills the
  // record. Both ends of a primary or secondary range use the same table.
  const struct {
    NcoaLink::CNcoaLinkFlatTable* table;
    const char* file;
    std::uint64_t v;
    int characters;
    platform::CString& out;
  } texts[] = {
      {secondary_.get(), NcoaLink::kSecondaryFile, secondaryLow, kSecondaryCharacters, r.secondaryLow},
      {descriptor_.get(), NcoaLink::kDescriptorFile, unitDesignator, kDescriptorCharacters, r.unitDesignator},
      {primaryNumber_.get(), NcoaLink::kPrimaryNumberFile, primaryLow, kPrimaryNumberCharacters, r.primaryLow},
      {suffix_.get(), NcoaLink::kSuffixFile, suffix, kSuffixCharacters, r.suffix},
      {secondary_.get(), NcoaLink::kSecondaryFile, secondaryHigh, kSecondaryCharacters, r.secondaryHigh},
      {primaryNumber_.get(), NcoaLink::kPrimaryNumberFile, primaryHigh, kPrimaryNumberCharacters, r.primaryHigh},
      {lastLine_.get(), NcoaLink::kLastLineFile, lastLine, kLastLineCharacters, r.lastLineNumber},
      {carrierId_.get(), NcoaLink::kCarrierIdFile, carrier, kCarrierCharacters, r.carrierRoute},
      {streetName_.get(), NcoaLink::kStreetNameFile, p3, kStreetNameCharacters, r.streetName},
  };
  for (const auto& text : texts) {
    if (!ReadText(text.table, text.file, text.v, text.characters, text.out, problem)) return false;
  }
  // FillCityState looks up lastLineNumber, so it must come after the texts are read.
  if (!FillCityState(r, key, problem) || !FillUrbanization(r, key, problem)) return false;
  out.push_back(std::move(r));
  return true;
}

bool CNcoaLinkReverse9Lookup::FillUrbanization(Reverse9Record& record, const platform::CString& key,
                                               std::string& problem) const {
  if (!urbanization_) return true;
  platform::CString text;
  urbanization_->Find(Reverse9KeyNumber(key), text);
  if (HoldsControlCharacter(text.str())) {
    return Refuse(problem, std::string("The urbanization of its ZIP+4 in ") + NcoaLink::kUrbanizationFile +
                               " holds a control character.");
  }
  if (!text.IsEmpty()) record.urbanization = text;
  return true;
}

bool CNcoaLinkReverse9Lookup::FillCityState(Reverse9Record& record, const platform::CString& key,
                                            std::string& problem) const {
  if (!cityStateLastLine_ || !zipToCityState_) return true;
  platform::CString text;
  // The ZIP Code is asked only when the table lacks this last line.
  const bool byLastLine = cityStateLastLine_->Contains(record.lastLineNumber);
  int stateAt = kLastLineStateAt;
  int cityAt = kLastLineCityAt;
  if (byLastLine) {
    cityStateLastLine_->Find(record.lastLineNumber, text);
  } else {
    // The ZIP-to-city/state table is keyed by five-digit ZIP Codes.
    zipToCityState_->Find(Reverse9KeyNumber(key) / kZipCodeDivisor, text);
    // A ZIP Code without a record is no failure: city and state stay empty. An empty line found by
    // last line is refused below, being too short.
    if (text.IsEmpty()) return true;
    stateAt = kZipStateAt;
    cityAt = kZipCityAt;
  }
  if (!TakeLineField(text, stateAt, kStateLength, record.state) ||
      !TakeLineField(text, cityAt, kCityLength, record.city)) {
    return Refuse(problem, byLastLine
                               ? std::string("The line of its last line ") + record.lastLineNumber.str() + " in " +
                                     NcoaLink::kCityStateLastLineFile + " does not hold a state and a city."
                               : std::string("The record of its ZIP Code in ") + NcoaLink::kZipToCityStateFile +
                                     " does not hold a state and a city.");
  }
  record.city.Trim();
  return true;
}

}  // namespace MoravexLib
