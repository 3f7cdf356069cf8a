/*
 * Decodes packed location records and holds the keys by which locations, aliases and last lines
 * are compared. ReadFromRecord turns record bytes into fields, and the finance key is filled in
 * separately afterwards, because reading clears it. Mostly -1 marks an unset id. The last-line
 * keys keep their finance keys and ZIP lists sorted and free of duplicates through binary-search
 * inserts.
 */
#include "datafiles/DataKeys.h"

#include <iterator>
#include <tuple>

#include "platform/byteorder.h"

namespace AddressMatching::DataFiles {

namespace {

constexpr std::int32_t kWordCodeIds[] = {1826, 1829, 910, 2267, 2264, 2270, 2552, 1832};

// Equality and order share this tuple, so they can't disagree. The first four fields are the ones
// SameStreet compares, so sorting puts records of one street next to each other. Finance key, ids,
// highBit and source take no part.
auto OrderFields(const CLocationMinusData& d) {
  return std::make_tuple(d.number24, d.number16, d.firstWordId, d.secondWordId, d.locationType, d.recordNumber,
                         d.formByte);
}

}  // namespace

void CFinanceDataKey::Clear() {
  financeCode = -1;
  financePosition = 0;
  flag = 0;
}

void CFinanceDataKey::SetFinanceKey(const CFinanceKeyEntry& entry) {
  financeCode = entry.code;
  financePosition = entry.position;
}

void CLocationMinusKey::Clear() {
  firstId = -1;
  secondId = -1;
}

void CFinPlusStreetKey::Clear() {
  CFinanceDataKey::Clear();
  streetId = -1;
  value = 0;
}

std::int32_t WordIdFromCode(std::uint8_t code) {
  return code < std::size(kWordCodeIds) ? kWordCodeIds[code] : -1;
}

// Inverse of WordIdFromCode: 910 gives 2. An id not in the table gives 0xFF, which WordIdFromCode
// turns back into -1.
std::uint8_t CodeFromWordId(std::int32_t id) {
  for (std::size_t i = 0; i < std::size(kWordCodeIds); ++i) {
    if (kWordCodeIds[i] == id) return static_cast<std::uint8_t>(i);
  }
  return 0xFF;
}

void CLocationMinusData::Clear() {
  CFinanceDataKey::Clear();
  firstWordId = -1;
  number16 = -1;
  secondWordId = -1;
  number24 = 0;
  highBit = 0;
  recordNumber = -1;
  locationType = 0;
  locationKey = CLocationMinusKey();
  idPair[0] = -1;
  idPair[1] = -1;
  formByte = 255;
}

void CLocationMinusData::SetFinanceKey(const CFinanceKeyEntry& entry) {
  CFinanceDataKey::SetFinanceKey(entry);
  // An unset location key stays untouched; a set one must carry the same finance key as this
  // record.
  if (!locationKey.IsUnset()) locationKey.SetFinanceKey(entry);
}

// Reads bytes 0 to 17, so the caller must supply at least 18. Fields are little-endian.
void CLocationMinusData::ReadFromRecord(const std::uint8_t* record, std::int32_t sourceId) {
  Clear();
  source = sourceId;
  const std::uint32_t first = platform::LoadU32LE(record);
  const std::uint32_t second = platform::LoadU32LE(record + 4);
  if ((first & 0x80000000u) != 0) highBit = 1;
  const auto firstValue = static_cast<std::int32_t>(first & 0x7FFFFFFFu);
  const auto secondValue = static_cast<std::int32_t>(second & 0x1FFFFFFFu);
  locationType = static_cast<std::int32_t>(second >> 29);
  // The top three bits are the type and the low 29 the value. 0xE0000005 gives type 7 and value 5;
  // type 7 is then handled as 0, so its values go to locationKey.
  if (locationType == 7) locationType = 0;
  recordNumber = platform::LoadU16LE(record + 8);
  firstWordId = WordIdFromCode(record[10]);
  secondWordId = WordIdFromCode(record[11]);
  const std::uint16_t n16 = platform::LoadU16LE(record + 12);
  number16 = n16 == 0xFFFF ? -1 : n16;
  formByte = record[14];
  // Bytes 0x34, 0x12, 0x01 give 0x011234, which is 70196.
  number24 = record[15] | (record[16] << 8) | (record[17] << 16);
  // Only one of locationKey and idPair is filled; the other keeps its cleared state.
  if (locationType == 0) {
    locationKey.SetIds(firstValue, secondValue);
  } else {
    idPair[0] = firstValue;
    idPair[1] = secondValue;
  }
}

bool CLocationMinusData::operator==(const CLocationMinusData& other) const {
  return OrderFields(*this) == OrderFields(other);
}

bool CLocationMinusData::operator<(const CLocationMinusData& other) const {
  return OrderFields(*this) < OrderFields(other);
}

bool CLocationMinusData::SameStreet(const CLocationMinusData& other) const {
  return number24 == other.number24 && number16 == other.number16 && firstWordId == other.firstWordId &&
         secondWordId == other.secondWordId;
}

void CAliasData::Reset() {
  range.Clear();
  words.Clear();
  number.Clear();
  locationKey = CLocationMinusKey();
  secondWords.Clear();
}

void CLastLineKeys::Clear() {
  keyId = -1;
  financeKeys.clear();
  markedZips.clear();
  zips.clear();
  loaded = 0;
  headerFlag7 = 0;
  headerFlag6 = 0;
  hasMarkedZip = 0;
  headerValue = 0;
}

void CLastLineKeys::InsertFinanceKey(const CFinanceKeyEntry& key) {
  const auto at = std::lower_bound(financeKeys.begin(), financeKeys.end(), key, FinanceKeyOrder());
  // lower_bound finds the first entry not below the key. If the key isn't below that entry either,
  // the two are equivalent and nothing is inserted.
  if (at == financeKeys.end() || FinanceKeyOrder()(key, *at)) financeKeys.insert(at, key);
}

void CLastLineKeys::InsertOnce(std::vector<std::int32_t>& list, std::int32_t zip) {
  const auto at = std::lower_bound(list.begin(), list.end(), zip);
  if (at == list.end() || *at != zip) list.insert(at, zip);
}

CFinanceKeyEntry CLastLineKeys::GetFinanceKeyAt(int n) const {
  if (n < 0 || n >= GetFinanceKeyCount()) return CFinanceKeyEntry();
  return financeKeys[static_cast<std::size_t>(n)];
}

std::int32_t CLastLineKeys::GetZipAt(int n) const {
  // Zero stands for no ZIP here, so callers needn't check the index first.
  if (n < 0 || n >= GetZipCount()) return 0;
  return zips[static_cast<std::size_t>(n)];
}

}  // namespace AddressMatching::DataFiles
