/*
 * Turns packed bytes of the LACSLink container into address records. CReverse9Table finds the
 * entries for a 32-bit key by binary search and returns each as three large numbers;
 * DecodeAddressRecord then peels those numbers apart, and some of the digits point to base-40
 * texts in other tables of the engine. The street-name table is instead read whole into memory and
 * searched by ZIP Code. Damage met while decoding or loading street names is thrown as one shared
 * CGenericError, whereas opening a reverse-nine segment returns its error to the caller.
 */
#include "lacslink/LookupRecords.h"

#include <limits>

#include "errorhandling/ResultCodes.h"
#include "filehandling/FileLocation.h"
#include "lacslink/LACSLinkEngine.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/byteorder.h"
#include "platform/text.h"

namespace LACSLink {

using ErrorHandling::CGenericError;

CGenericError CorruptContainerError() {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorHandling::ErrorType::DataFileCorrupt,
                                                     "LACSLink.cas has been corrupted.",
                                                     ErrorHandling::ResultCode::DatafileCorrupt);
}

void ThrowCorruptContainer() { throw CorruptContainerError(); }

// ---- records

void CLACSLinkAddressRecord::Clear() { *this = CLACSLinkAddressRecord(); }

// Only an 'H' record gets as far as the trim, which changes the stored designator itself. An empty
// text parses as 0, so a record without a secondary range passes just like one with 0 at both
// ends.
bool CLACSLinkAddressRecord::IsHighriseDefault() {
  if (recordTypeLetter != 'H') return false;
  secondaryDesignator = TrimmedText(secondaryDesignator);
  return secondaryDesignator.empty() && secondaryLow == secondaryHigh && ParseLeadingInt32(secondaryLow) == 0;
}

// Members are reset one by one, so a new field of the result needs its own line here or it carries
// over into the next lookup.
void CLACSLinkLookupResult::Reset() {
  value = 0;
  zip4Value = 0;
  deliveryDigits = 0;
  plus4 = 0;
  zip5 = 0;
  zip4Text.clear();
  hintIndex = 0;
  candidates.clear();
  hintText.clear();
  converted.Clear();
  status = 1;
}

// Must run after each change of value, because the other fields are only derived from it. For
// 612000145 the last two digits give deliveryDigits 45 and the rest gives zip4Value 6120001;
// padding to nine digits makes "006120001", hence zip5 6120 and plus4 1. Without the padding the
// ZIP Code would be cut at the wrong place.
void CLACSLinkLookupResult::SplitValue() {
  zip4Value = static_cast<std::uint32_t>(value / 100);
  deliveryDigits = static_cast<std::uint32_t>(value % 100);
  zip4Text = std::to_string(zip4Value);
  if (zip4Text.size() < 9) zip4Text.insert(0, 9 - zip4Text.size(), '0');
  plus4 = ParseLeadingInt32(zip4Text.substr(zip4Text.size() - 4));
  zip5 = ParseLeadingInt32(zip4Text.substr(0, 5));
}

std::string CLACSLinkLookupResult::GetValueText() const { return std::to_string(value); }

void CLACSLinkLookupResult::SetValueFromText(const std::string& text) {
  value = ParseUInt64OrZero(text);
  SplitValue();
}

// ---- reverse-nine table

CReverse9Table::~CReverse9Table() {
  if (segment_.IsOpen()) segment_.Close();
}

// May be called on a table that was never opened. size_ keeps its value, so no search may follow
// until a segment is opened again.
CGenericError CReverse9Table::Close() {
  if (segment_.IsOpen()) segment_.Close();
  return CGenericError();
}

CGenericError CReverse9Table::OpenTableSegment(const std::string& path, std::uint32_t offset, std::uint32_t length) {
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  const CGenericError error = segment_.OpenAt(location, FileHandling::kReadAccess, offset, length);
  // The size is taken even when OpenAt failed, so the caller has to look at the returned error
  // before searching.
  size_ = static_cast<std::uint32_t>(segment_.GetSize());
  return error;
}

namespace {

std::uint64_t Reverse9BigEndian(const std::uint8_t* p, int count) {
  std::uint64_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// Fills entry and returns the record's key, its first four bytes. The key is followed by two
// 8-byte numbers and one of 6 bytes, all with the high byte first. A failed seek is thrown, since
// the return value has no room for an error.
std::uint32_t CReverse9Table::ReadRecord(std::uint32_t index, CReverse9Entry& entry) {
  std::uint8_t bytes[kRecordSize];
  const CGenericError seek = segment_.Seek(static_cast<FileHandling::FilePosition>(index) * kRecordSize);
  if (seek.IsError()) throw seek;
  segment_.Read(bytes, kRecordSize);
  entry.lowSide = platform::LoadU64BE(bytes + 4);
  entry.highSide = platform::LoadU64BE(bytes + 12);
  entry.street = Reverse9BigEndian(bytes + 20, 6);
  return platform::LoadU32BE(bytes);
}

// The records must be sorted by key, and equal keys then stand side by side. With keys 3, 5, 5, 9
// and key 5 the search narrows from 0..4 to lo = 1; the second loop collects records 1 and 2 and
// stops at the 9. An unknown key gives an empty list.
std::vector<CReverse9Entry> CReverse9Table::FindRecords(std::uint32_t key) {
  std::vector<CReverse9Entry> found;
  const std::uint32_t n = size_ / kRecordSize;
  std::uint32_t lo = 0;
  std::uint32_t hi = n;  // the first record whose key is not below key
  CReverse9Entry entry;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (ReadRecord(mid, entry) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (std::uint32_t i = lo; i < n; ++i) {
    if (ReadRecord(i, entry) != key) break;
    found.push_back(entry);
  }
  return found;
}

// ---- street-name table

CGenericError CLACSStreetNameLookup::Load(const std::string& path, std::uint32_t offset, std::uint32_t length) {
  if (length % kLineSize != 0) ThrowCorruptContainer();
  FileHandling::COstrelFileSegment segment;
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  if (segment.OpenAt(location, FileHandling::kReadAccess, offset, length).IsError()) ThrowCorruptContainer();
  // A whole number of lines per chunk, so no line is split between two reads. The length check
  // above does the same for the last, shorter chunk.
  constexpr std::uint32_t kChunk = 1560 * kLineSize;
  std::vector<char> chunk(kChunk);
  for (std::uint32_t done = 0; done < length;) {
    const std::uint32_t count = std::min(kChunk, length - done);
    if (segment.Seek(done).IsError()) ThrowCorruptContainer();
    segment.Read(chunk.data(), count);
    for (std::uint32_t at = 0; at + kLineSize <= count; at += kLineSize) {
      const char* line = chunk.data() + at;
      CStreetNameRecord record;
      record.zipCode = TrimmedText(std::string(line, 5));
      record.preDirectional = TrimmedText(std::string(line + 5, 2));
      record.streetName = TrimmedText(std::string(line + 7, 28));
      record.suffix = TrimmedText(std::string(line + 35, 4));
      record.postDirectional = TrimmedText(std::string(line + 39, 2));
      records_.emplace(record.zipCode, std::move(record));
    }
    done += count;
  }
  segment.Close();
  size_ = length;
  return CGenericError();
}

// The texts are compared exactly with fields that Load has trimmed, so a caller must pass them
// trimmed too: "AVE " would not match "AVE".
bool CLACSStreetNameLookup::Contains(const std::string& zipCode, const std::string& preDirectional,
                                     const std::string& streetName, const std::string& suffix,
                                     const std::string& postDirectional) const {
  if (zipCode.empty()) return false;
  const auto [first, last] = records_.equal_range(zipCode);
  for (auto it = first; it != last; ++it) {
    const CStreetNameRecord& r = it->second;
    if (r.streetName == streetName && r.suffix == suffix && r.preDirectional == preDirectional &&
        r.postDirectional == postDirectional) {
      return true;
    }
  }
  return false;
}

// ---- decoding

namespace {

// The position of a character is its digit value: blank is 0, '0' is 4 and 'A' is 14.
constexpr char kBase40Alphabet[] = " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Every text is two characters wide, so a decoded single-letter directional keeps its trailing
// blank.
constexpr const char* kDirectionalTexts[] = {"E ", "N ", "NE", "NW", "S ", "SE", "SW", "W "};
constexpr char kRecordLetters[] = "FGHPRS";
constexpr char kOddEvenCodes[] = "BEO";

// Three characters take two bytes and each left-over character takes one, so 28 characters need 9
// * 2 + 1 = 19 bytes. The two sizes of a shape must agree in this way.
struct TextTableShape {
  int table;
  std::uint32_t entrySize;
  std::size_t characters;
};

constexpr TextTableShape kDpvQualifierShape{ContainerTable::kDpvQualifiers, 3, 4};
constexpr TextTableShape kDesignatorShape{ContainerTable::kDesignators, 3, 4};
constexpr TextTableShape kLastLineKeyShape{ContainerTable::kLastLineKeys, 4, 6};
constexpr TextTableShape kStreetNameShape{ContainerTable::kStreetNames, 19, 28};
constexpr TextTableShape kPrimaryShape{ContainerTable::kPrimaryNumbers, 7, 10};
constexpr TextTableShape kSecondaryShape{ContainerTable::kSecondaryNumbers, 6, 8};
constexpr TextTableShape kSuffixShape{ContainerTable::kSuffixes, 3, 4};

// Takes the next digit of a mixed-radix number.
std::uint64_t NextRadixDigit(std::uint64_t& number, std::uint64_t radix) {
  const std::uint64_t digit = number % radix;
  number /= radix;
  return digit;
}

// Entry k (from 1) of a base-40 text table; 0 leaves the text empty. An
// entry past the table's end or outside the alphabet is damage.
std::string DecodeTableEntry(CLACSLinkEngine& engine, const TextTableShape& shape, std::uint64_t k) {
  if (k == 0) return std::string();
  // The cast gives null for a missing table and for one of another kind, and both count as damage.
  auto* table = dynamic_cast<CGenericFlatTable*>(engine.GetTable(shape.table));
  if (table == nullptr) ThrowCorruptContainer();
  if (k > table->GetSize() / shape.entrySize) ThrowCorruptContainer();
  // Sized for the largest shape, the street names. A shape with longer entries needs a bigger
  // buffer.
  std::uint8_t bytes[19] = {};
  if (!table->ReadBytes(static_cast<std::uint32_t>((k - 1) * shape.entrySize), shape.entrySize, bytes)) {
    ThrowCorruptContainer();
  }
  std::string text;
  if (!DecodeBase40Text(bytes, shape.characters, text)) ThrowCorruptContainer();
  return text;
}

// The radixes and their order are the storage format, lowest digit first. A list of six letters
// has radix 7 because digit 0 means "not given". For n = 20, 20 % 7 = 6 gives 'S' with recordType
// 5, and the remaining 2 gives "N ".
void DecodeLowSide(std::uint64_t n, CLACSLinkEngine& engine, CLACSLinkAddressRecord& r) {
  if (const std::uint64_t k = NextRadixDigit(n, 7); k != 0) {
    r.recordTypeLetter = kRecordLetters[k - 1];
    r.recordType = static_cast<std::int32_t>(k - 1);
  }
  if (const std::uint64_t k = NextRadixDigit(n, 9); k != 0) r.preDirectional = kDirectionalTexts[k - 1];
  r.secondaryLow = DecodeTableEntry(engine, kSecondaryShape, NextRadixDigit(n, 200000));
  r.secondaryDesignator = DecodeTableEntry(engine, kDesignatorShape, NextRadixDigit(n, 25));
  if (const std::uint64_t k = NextRadixDigit(n, 4); k != 0) r.primaryOddEven = kOddEvenCodes[k - 1];
  r.primaryLow = DecodeTableEntry(engine, kPrimaryShape, NextRadixDigit(n, 420000));
  // What is left fits in 16 bits: the radixes multiply to about 5.3e14, and a 64-bit number
  // divided by that stays below 34,900.
  r.lowSideNumber = static_cast<std::uint16_t>(n);
}

void DecodeHighSide(std::uint64_t n, CLACSLinkEngine& engine, CLACSLinkAddressRecord& r) {
  if (const std::uint64_t k = NextRadixDigit(n, 9); k != 0) r.postDirectional = kDirectionalTexts[k - 1];
  r.suffix = DecodeTableEntry(engine, kSuffixShape, NextRadixDigit(n, 210));
  if (const std::uint64_t k = NextRadixDigit(n, 4); k != 0) r.secondaryOddEven = kOddEvenCodes[k - 1];
  r.secondaryHigh = DecodeTableEntry(engine, kSecondaryShape, NextRadixDigit(n, 200000));
  r.primaryHigh = DecodeTableEntry(engine, kPrimaryShape, NextRadixDigit(n, 420000));
  r.highSideNumber = static_cast<std::uint16_t>(n);
}

void DecodeStreetSide(std::uint64_t n, CLACSLinkEngine& engine, CLACSLinkAddressRecord& r) {
  r.lastLineKey = DecodeTableEntry(engine, kLastLineKeyShape, NextRadixDigit(n, 35000));
  r.dpvQualifier = DecodeTableEntry(engine, kDpvQualifierShape, NextRadixDigit(n, 2000));
  r.streetName = DecodeTableEntry(engine, kStreetNameShape, n);
}

}  // namespace

void DecodeAddressRecord(const CReverse9Entry& entry, CLACSLinkEngine& engine, CLACSLinkAddressRecord& record) {
  // The decoders leave a field alone when its digit is 0, so a reused record would otherwise keep
  // old directionals or odd/even codes.
  record.Clear();
  DecodeLowSide(entry.lowSide, engine, record);
  DecodeHighSide(entry.highSide, engine, record);
  DecodeStreetSide(entry.street, engine, record);
}

// The bytes 59 E8 (hex) make 23016 = 14 * 1600 + 15 * 40 + 16, which is "ABC". Trailing blanks are
// kept. On a false return the text may already hold the characters decoded so far.
bool DecodeBase40Text(const std::uint8_t* bytes, std::size_t count, std::string& text) {
  text.clear();
  std::size_t at = 0;
  for (std::size_t i = 0; i < count / 3; ++i, at += 2) {
    const unsigned v = (unsigned{bytes[at]} << 8) | bytes[at + 1];
    if (v >= 40 * 40 * 40) return false;
    text += kBase40Alphabet[v / 1600];
    text += kBase40Alphabet[(v / 40) % 40];
    text += kBase40Alphabet[v % 40];
  }
  for (std::size_t i = 0; i < count % 3; ++i, ++at) {
    if (bytes[at] >= 40) return false;
    text += kBase40Alphabet[bytes[at]];
  }
  return true;
}

// ---- helpers

std::uint64_t ParseUInt64OrZero(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t i = 0;
  while (i < text.size() && platform::ascii::IsSpace(text[i])) ++i;
  if (i == text.size() || !platform::ascii::IsDigit(text[i])) return 0;
  std::uint64_t v = 0;
  for (; i < text.size() && platform::ascii::IsDigit(text[i]); ++i) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
    // Tests before multiplying, so v cannot wrap. 18446744073709551615 still passes; with a last
    // digit of 6 the result is 0.
    if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return 0;
    v = v * 10 + digit;
  }
  return v;
}

std::int32_t ParseLeadingInt32(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && platform::ascii::IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t v = 0;
  for (; i < text.size() && platform::ascii::IsDigit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    // Clamping at every digit keeps v small however long the text is. "9999999999" gives
    // 2147483647, and with a minus sign -2147483647.
    if (v > std::numeric_limits<std::int32_t>::max()) v = std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(negative ? -v : v);
}

// The size must be a power of two for the mask to reach every slot. Bytes A0 00 00 13 (hex) with
// size 16 give slot 3 and, from the top three bits of the first byte, 5.
std::pair<std::uint32_t, std::int32_t> ProbeOf(const std::uint8_t* p, std::uint32_t size) {
  const std::uint32_t word = platform::LoadU32BE(p);
  return {word & (size - 1), p[0] >> 5};
}

std::string IntToText(std::int32_t value) { return std::to_string(value); }

bool IsAllDigits(const std::string& text) { return platform::ascii::AllDigits(text); }

std::string FixedFieldText(const char* bytes, std::size_t width) {
  if (bytes == nullptr || width == 0) return std::string();
  for (std::size_t i = width; i-- > 0;) {
    if (bytes[i] == '\0') return std::string(bytes, i);
  }
  return std::string(bytes, width);
}

std::string TrimmedText(const std::string& text) { return AddressMatching::Parsing::TrimmedCopy(text); }

void TrimLeftChar(std::string& text, char c) {
  std::size_t n = 0;
  while (n < text.size() && text[n] == c) ++n;
  text.erase(0, n);
}

}  // namespace LACSLink
