/*
 * Decodes ZIP+4 records from a bit stream and compares and formats their fields. The fields carry
 * no lengths, so ReadFromBuffer must read or leave out each optional one exactly as the ten flag
 * bits say; one wrong width would shift everything after it. An object can be read into again and
 * again, because each read sets absent fields to the same empty values that Clear gives.
 */
#include "datafiles/Plus4Data.h"

#include <cstdio>

namespace AddressMatching::DataFiles {

namespace {

namespace Flag {
// The bit positions do not give the order in which the fields are stored; that order is the order
// of the reads in ReadFromBuffer.
constexpr std::uint32_t NameKeyCount = 0x003;
constexpr std::uint32_t SecondaryCode = 0x004;
constexpr std::uint32_t SecondaryRange = 0x008;
constexpr std::uint32_t FirstKey = 0x010;
constexpr std::uint32_t PrimaryRange = 0x020;
constexpr std::uint32_t AddOn = 0x040;
constexpr std::uint32_t Lacs = 0x080;
constexpr std::uint32_t Flag8 = 0x100;
constexpr std::uint32_t SecondKey = 0x200;
}  // namespace Flag

// The carrier route's letter (B, H, R, C, G for the thousands 1 to 5) and
// three digits, written over text; empty outside 1000-5999.
void SetCarrierRouteText(std::uint32_t route, std::string& text) {
  if (route < 1000 || route > 5999) {
    text.clear();
    return;
  }
  static constexpr char kLetters[] = {'B', 'H', 'R', 'C', 'G'};
  const std::uint32_t number = route % 1000;
  // Route 3012 gives the letter at 3012 / 1000 - 1 = 2 and the digits of 12, so "R012".
  const char route4[] = {kLetters[route / 1000 - 1], static_cast<char>('0' + number / 100),
                         static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
  text.assign(route4, sizeof route4);
}

std::string ZeroPadded(std::int32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

}  // namespace

CNormStringKey ReadPackedKey(CDataSourceBuffer& buffer) {
  // A prefix of one or two bits picks the form: 0 for a 24-bit id with 255, 10 for a 24-bit id
  // with 0, 11 for a full packed key. A key thus takes 25, 26 or 34 bits.
  if (buffer.ReadBit() == 0) return CNormStringKey(static_cast<std::int32_t>(buffer.ReadBits(24)), 255);
  if (buffer.ReadBit() == 0) return CNormStringKey(static_cast<std::int32_t>(buffer.ReadBits(24)), 0);
  return CNormStringKey::FromPacked(buffer.ReadBits(32));
}

void CPlus4Data::Clear() {
  recordType = EndOfData;
  flag8 = 0;
  primaryRange.Clear();
  secondaryCode = -1;
  secondaryRange.Clear();
  nameKeys.Clear();
  // The stored number is an unsigned 14-bit value, so -2 cannot be mistaken for one that was read.
  addOnLow = -2;
  addOnHigh = -2;
  carrierRoute.clear();
  firstKeyNumber = -1;
  secondKeyNumber = -1;
  lacsStatus = 0;
  county = 4095;
  congressionalDistrict = 0;
  firstKeyKeys.Clear();
  secondKeyKeys.Clear();
  financeNumber = 0;
}

bool CPlus4Data::ReadFromBuffer(CDataSourceBuffer& buffer) {
  recordType = static_cast<std::int32_t>(buffer.ReadBits(3));
  // The end mark is the three type bits alone; nothing more is read, and the object is left
  // cleared.
  if (recordType == EndOfData) {
    Clear();
    return false;
  }
  SetCarrierRouteText(buffer.ReadBits(13), carrierRoute);
  county = static_cast<std::int32_t>(buffer.ReadBits(12));
  congressionalDistrict = static_cast<std::int32_t>(buffer.ReadBits(7));
  financeNumber = static_cast<std::int32_t>(buffer.ReadBits(20));
  const std::uint32_t flags = buffer.ReadBits(10);
  flag8 = (flags & Flag::Flag8) != 0 ? 1 : 0;
  lacsStatus = (flags & Flag::Lacs) != 0 ? 1 : 0;

  addOnLow = addOnHigh = -2;
  if ((flags & Flag::AddOn) != 0) {
    // A 0 bit means one number that serves as both ends of the range; a 1 bit means that both ends
    // are stored.
    if (buffer.ReadBit() == 0) {
      addOnLow = addOnHigh = static_cast<std::int32_t>(buffer.ReadBits(14));
    } else {
      addOnLow = static_cast<std::int32_t>(buffer.ReadBits(14));
      addOnHigh = static_cast<std::int32_t>(buffer.ReadBits(14));
    }
  }
  if ((flags & Flag::PrimaryRange) != 0) {
    primaryRange.ReadPacked(buffer);
  } else {
    primaryRange.Clear();
  }
  firstKeyNumber = -1;
  firstKeyKeys.Clear();
  if ((flags & Flag::FirstKey) != 0) {
    firstKeyNumber = static_cast<std::int32_t>(buffer.ReadBits(16));
    firstKeyKeys.Add(ReadPackedKey(buffer));
  }
  secondKeyNumber = -1;
  secondKeyKeys.Clear();
  if ((flags & Flag::SecondKey) != 0) {
    secondKeyNumber = static_cast<std::int32_t>(buffer.ReadBits(16));
    secondKeyKeys.Add(ReadPackedKey(buffer));
  }
  if ((flags & Flag::SecondaryRange) != 0) {
    secondaryRange.ReadPacked(buffer);
  } else {
    secondaryRange.Clear();
  }
  // The 12 bits give 0 to 4095, so -1 stays free to mean that there is no code.
  secondaryCode = (flags & Flag::SecondaryCode) != 0 ? static_cast<std::int32_t>(buffer.ReadBits(12)) : -1;

  nameKeys.Clear();
  std::uint32_t count = flags & Flag::NameKeyCount;
  // Two bits hold the counts 0 to 2 directly; 3 says that the real count, up to 15, follows in
  // four bits.
  if (count == 3) count = buffer.ReadBits(4);
  for (std::uint32_t i = 0; i < count; ++i) nameKeys.Add(ReadPackedKey(buffer));
  return true;
}

// The county and secondKeyNumber take no part, so records that differ only in these compare equal.
bool CPlus4Data::operator==(const CPlus4Data& other) const {
  return primaryRange.IsEqual(other.primaryRange) && recordType == other.recordType &&
         secondaryCode == other.secondaryCode && secondaryRange.IsEqual(other.secondaryRange) &&
         nameKeys == other.nameKeys &&
         flag8 == other.flag8 && carrierRoute == other.carrierRoute && addOnLow == other.addOnLow &&
         addOnHigh == other.addOnHigh && firstKeyNumber == other.firstKeyNumber && lacsStatus == other.lacsStatus &&
         firstKeyKeys == other.firstKeyKeys && secondKeyKeys == other.secondKeyKeys &&
         financeNumber == other.financeNumber && congressionalDistrict == other.congressionalDistrict;
}

std::string CPlus4Data::GetCongressionalDistrictText() const {
  if (congressionalDistrict == 0) return std::string();
  // ReadFromBuffer can give at most 127 from its seven bits; 255 can only come from a value set in
  // another way.
  if (congressionalDistrict == 127 || congressionalDistrict == 255) return "AL";
  return ZeroPadded(congressionalDistrict, 2);
}

std::string CPlus4Data::GetFinanceNumberText() const { return ZeroPadded(financeNumber, 6); }

// A secondary code without a range is enough to give true.
bool CPlus4Data::HasSecondaryRange() const { return !(secondaryCode == -1 && secondaryRange.IsEmpty()); }

bool CPlus4Data::IsHighRiseDefault() const {
  return recordType == TypeH && secondaryCode == -1 && secondaryRange.IsEmpty();
}

// Together with IsHighRiseDefault this splits the TypeH records: exactly one of the two holds for
// each.
bool CPlus4Data::IsHighRiseExact() const { return recordType == TypeH && HasSecondaryRange(); }

}  // namespace AddressMatching::DataFiles
