#include "NcoaLinkReverse9Lookup.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "Base40Text.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "platform/ascii.h"

namespace MoravexLib {
namespace {

constexpr char kRecordTypeLetters[] = "FGHPRS";
constexpr char kOddEvenCodes[] = "BEO";
constexpr char kDirectionals[] = "E N NENWS SESWW ";

constexpr std::uint64_t kRecordTypeRadix = 7;
constexpr std::uint64_t kDirectionalRadix = 9;
constexpr std::uint64_t kDescriptorRadix = 25;
constexpr std::uint64_t kOddEvenRadix = 4;
constexpr std::uint64_t kPrimaryNumberRadix = 420000;
constexpr std::uint64_t kSuffixRadix = 210;
constexpr std::uint64_t kLastLineRadix = 35000;
constexpr std::uint64_t kCarrierRadix = 2000;
constexpr std::int32_t kSecondaryRadixProduct = 649;
constexpr std::int32_t kZipCodeDivisor = 10000;

// Text lengths of the flat tables' entries.
constexpr int kSecondaryCharacters = 8;
constexpr int kDescriptorCharacters = 4;
constexpr int kPrimaryNumberCharacters = 10;
constexpr int kSuffixCharacters = 4;
constexpr int kLastLineCharacters = 6;
constexpr int kCarrierCharacters = 4;
constexpr int kStreetNameCharacters = 28;

// Takes the lowest field of the radix off the value.
std::uint64_t TakeField(std::uint64_t& value, std::uint64_t radix) {
  const std::uint64_t field = value % radix;
  value /= radix;
  return field;
}

std::uint64_t SecondaryRadix() {
  return NcoaLink::CNcoaLinkDataMgr::Instance().dataFileVersionInfo.productNumber < kSecondaryRadixProduct ? 115000
                                                                                                           : 200000;
}

platform::CString DirectionalText(std::uint64_t v) { return platform::CString(kDirectionals + 2 * (v - 1), 2); }

template <typename Table>
std::shared_ptr<Table> TableOfMap(NcoaTableMap& map, int id) {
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
  for (; platform::ascii::IsDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), kLimit);
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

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

CGenericError CNcoaLinkReverse9Lookup::GetRecords(const platform::CString& key, std::deque<Reverse9Record>& out) const {
  const std::int32_t number = Reverse9KeyNumber(key);
  if (number == 0) return CGenericError::NoError();
  std::deque<NcoaLink::CNcoaLinkReverse9Entry> entries;
  const CGenericError found = reverseNine_->Lookup(static_cast<std::uint32_t>(number), entries);
  for (const auto& entry : entries) {
    if (!DecodeEntry(entry, key, out)) {
      return CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::UnknownValue, kReverse9ParseFailure);
    }
  }
  return found;
}

bool CNcoaLinkReverse9Lookup::ReadText(NcoaLink::CNcoaLinkFlatTable* table, std::uint64_t v, int characters,
                                       platform::CString& out) {
  if (v == 0) return true;
  if (table == nullptr) return false;
  const int width = Base40ByteCount(characters);
  std::array<std::uint8_t, 32> buffer{};
  if (!table->Read((v - 1) * static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(width), buffer.data())) {
    return false;
  }
  if (!IsWellFormedBase40Text(buffer.data(), characters)) return false;
  out = DecodeBase40Text(buffer.data(), characters);
  return true;
}

bool CNcoaLinkReverse9Lookup::DecodeEntry(const NcoaLink::CNcoaLinkReverse9Entry& entry, const platform::CString& key,
                                          std::deque<Reverse9Record>& out) const {
  Reverse9Record r;
  const std::uint64_t secondaryRadix = SecondaryRadix();
  std::uint64_t p1 = entry.first;
  if (const std::uint64_t v = TakeField(p1, kRecordTypeRadix); v >= 1) {
    r.recordType = kRecordTypeLetters[v - 1];
    r.recordTypeCode = RecordTypeFromLetter(platform::CString(&r.recordType, 1));
  }
  if (const std::uint64_t v = TakeField(p1, kDirectionalRadix); v >= 1) r.preDirectional = DirectionalText(v);
  bool ok = ReadText(secondary_.get(), TakeField(p1, secondaryRadix), kSecondaryCharacters, r.secondaryLow);
  ok = ok && ReadText(descriptor_.get(), TakeField(p1, kDescriptorRadix), kDescriptorCharacters, r.unitDesignator);
  if (const std::uint64_t v = TakeField(p1, kOddEvenRadix); v >= 1) r.primaryOddEven = kOddEvenCodes[v - 1];
  ok = ok && ReadText(primaryNumber_.get(), TakeField(p1, kPrimaryNumberRadix), kPrimaryNumberCharacters, r.primaryLow);
  r.addonLow = static_cast<std::uint16_t>(p1);

  std::uint64_t p2 = entry.second;
  if (const std::uint64_t v = TakeField(p2, kDirectionalRadix); v >= 1) r.postDirectional = DirectionalText(v);
  ok = ok && ReadText(suffix_.get(), TakeField(p2, kSuffixRadix), kSuffixCharacters, r.suffix);
  if (const std::uint64_t v = TakeField(p2, kOddEvenRadix); v >= 1) r.secondaryOddEven = kOddEvenCodes[v - 1];
  ok = ok && ReadText(secondary_.get(), TakeField(p2, secondaryRadix), kSecondaryCharacters, r.secondaryHigh);
  ok =
      ok && ReadText(primaryNumber_.get(), TakeField(p2, kPrimaryNumberRadix), kPrimaryNumberCharacters, r.primaryHigh);
  r.addonHigh = static_cast<std::uint16_t>(p2);

  std::uint64_t p3 = entry.third;
  ok = ok && ReadText(lastLine_.get(), TakeField(p3, kLastLineRadix), kLastLineCharacters, r.lastLineNumber);
  ok = ok && ReadText(carrierId_.get(), TakeField(p3, kCarrierRadix), kCarrierCharacters, r.carrierRoute);
  ok = ok && ReadText(streetName_.get(), p3, kStreetNameCharacters, r.streetName);
  if (!ok) return false;

  FillCityState(r, key);
  if (urbanization_) {
    platform::CString text;
    urbanization_->Find(Reverse9KeyNumber(key), text);
    if (!text.IsEmpty()) r.urbanization = text;
  }
  out.push_back(std::move(r));
  return true;
}

void CNcoaLinkReverse9Lookup::FillCityState(Reverse9Record& record, const platform::CString& key) const {
  if (!cityStateLastLine_ || !zipToCityState_) return;
  platform::CString text;
  if (cityStateLastLine_->Contains(record.lastLineNumber)) {
    cityStateLastLine_->Find(record.lastLineNumber, text);
    record.state = text.Mid(6, 2);
    record.city = text.Mid(21, 28);
    record.city.Trim();
    return;
  }
  // The ZIP-to-city/state table is keyed by five-digit ZIP Codes.
  zipToCityState_->Find(Reverse9KeyNumber(key) / kZipCodeDivisor, text);
  if (text.IsEmpty()) return;
  record.state = text.Mid(5, 2);
  record.city = text.Mid(7, 28);
  record.city.Trim();
}

}  // namespace MoravexLib
