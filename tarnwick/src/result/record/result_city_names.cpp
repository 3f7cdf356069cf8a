// City names of a lookup result, decoded from the city-name blocks of the
// loaded directory. Every name is cut to its field with the terminator.

#include <array>
#include <span>
#include <string>

#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/directory_text.h"
#include "database/access/six_bit_code.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {

// A length byte of 0, or of this value and above, ends a list of names.
constexpr int kNameListEnd = 33;

using CityNameBuffer = std::array<char, kDirectoryNameLength + 1>;

// The city-name block of a state up to the end of its image; empty for
// none.
std::span<const std::uint8_t> StateCityNameBlock(std::int32_t state) {
  const std::uint8_t* block = DirectoryImageAccessors::GetStateCityBlock(state);
  const FileImage& chr = directoryData.outChr;
  if (block == nullptr || chr.bytes == nullptr) return {};
  // The block pointer must point into the outChr image, because its distance from the start of the
  // image becomes the start of the span.
  const auto at = static_cast<std::size_t>(block - chr.bytes.get());
  return chr.View().subspan(at);
}

CityNameBuffer DecodedCityName(std::span<const std::uint8_t> list, std::int32_t offset, bool secondForm) {
  // Zero filling makes the name read as empty if the decoder writes nothing.
  CityNameBuffer name{};
  DecodeDirectoryText(list, offset, name.data(), secondForm);
  return name;
}

}  // namespace

void LookupResult::SetCityNames(std::span<const std::uint8_t> list, std::int32_t offset, std::uint8_t value) {
  // The value is stored even when namesWanted is 0, but the alternate name and its copy then keep
  // what they held.
  cityFlags[kCityNameValue] = value;
  const CityNameBuffer first = DecodedCityName(list, offset, false);
  SetFixedText(cityName, FixedText(first));
  SetFixedText(cityNameCopy, FixedText(first));
  if (namesWanted == 0) return;
  const CityNameBuffer second = DecodedCityName(list, offset, true);
  SetFixedText(cityNameAlt, FixedText(second));
  SetFixedText(cityNameAltCopy, FixedText(second));
}

void LookupResult::GetCityName(std::int32_t offset, char* out, std::int32_t state) const {
  // Clearing first means a missing block or a negative offset leaves an empty name. The caller's
  // buffer must hold kDirectoryNameLength characters, and the last byte of the decode buffer is
  // not copied.
  std::fill(out, out + kDirectoryNameLength, '\0');
  const auto block = StateCityNameBlock(state);
  if (block.empty() || offset < 0) return;
  const CityNameBuffer name = DecodedCityName(block, offset, false);
  std::copy_n(name.data(), kDirectoryNameLength, out);
}

// Returns 1 when the names were stored, 0 when the index entry, block or image is missing, and the
// negative value of GetNameOffset when the block has no such name. The name fields are untouched
// in the failing cases.
std::int32_t LookupResult::SetCityFromRecord(std::int32_t city, std::int32_t state, bool copy) {
  std::span<const std::uint8_t> list;
  std::int32_t offset = 0;
  if (lookupOptions.Get(Option::kCompactLists) != 0 && stateCityNameIndex != nullptr) {
    if (city < 0 || state < 0) return 0;
    const std::uint8_t* entry = DirectoryLookups::GetCityIndexEntry(state, city);
    const FileImage& chr = directoryData.outChr;
    if (entry == nullptr || chr.bytes == nullptr) return 0;
    list = chr.View();
    // In this branch the offset counts from the start of the whole image, while the other branch
    // counts from the state's block, so list and offset must stay paired. The added 1 steps over
    // the first byte of the entry: an entry at 500 gives 501.
    offset = static_cast<std::int32_t>(entry - chr.bytes.get()) + 1;
  } else {
    list = StateCityNameBlock(state);
    if (list.empty()) return 0;
    // Here city is a name number counted from 0 and has to be turned into a byte offset by walking
    // the list.
    offset = GetNameOffset(list, city);
    if (offset < 0) return offset;
  }
  StoreCityNames(list, offset, copy);
  return 1;
}

void LookupResult::StoreCityNames(std::span<const std::uint8_t> list, std::int32_t offset, bool copy) {
  const CityNameBuffer first = DecodedCityName(list, offset, false);
  if (namesWanted == 0) {
    SetFixedText(cityName, FixedText(first));
    if (copy) SetFixedText(cityNameCopy, FixedText(first));
    return;
  }
  const CityNameBuffer second = DecodedCityName(list, offset, true);
  const std::string_view alt = FixedText(cityNameAlt);
  // The old alternate name must be compared before it is overwritten. If it is unchanged, both
  // copies stay as they are even when copy is true, and only cityName is refreshed. The changed
  // mark is set here and not cleared otherwise.
  if (alt.empty() || alt != FixedText(second)) {
    cityFlags[kCityNameAltChanged] = 1;
    SetFixedText(cityNameAlt, FixedText(second));
    if (copy) {
      SetFixedText(cityNameAltCopy, FixedText(second));
      SetFixedText(cityNameCopy, FixedText(first));
    }
  }
  SetFixedText(cityName, FixedText(first));
}

void LookupResult::DecodeCityNameAlt(std::int32_t nameIndex, std::int32_t state, char* out) const {
  // Each early return leaves out untouched, unlike GetCityName, which clears it first. The caller
  // has to supply an initialized buffer.
  if (namesWanted == 0) return;
  const auto block = StateCityNameBlock(state);
  if (block.empty()) return;
  const std::int32_t offset = GetNameOffset(block, nameIndex);
  if (offset < 0) return;
  const CityNameBuffer name = DecodedCityName(block, offset, true);
  std::copy_n(name.data(), kDirectoryNameLength, out);
}

void LookupResult::SetStateFromRecord(std::span<const std::uint8_t> record, std::int32_t index) {
  const CityNameBuffer name = DecodedCityName(record, index, namesWanted != 0);
  SetFixedText(stateName, FixedText(name));
}

void LookupResult::SetNameFromCodeIndex(std::int32_t index) {
  // An index outside the list leaves both stateName and stateIndex as they were, so the two stay
  // in step.
  if (index < 0 || static_cast<std::size_t>(index) >= NameCodeList.size()) return;
  const std::string& codes = NameCodeList[static_cast<std::size_t>(index)];
  SetFixedText(stateName, DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size()));
  stateIndex = index;
}

std::int32_t LookupResult::SetCityFromZip(std::int32_t zip) {
  // Starts at -1 so that a lookup that does not set the state fails the test below.
  std::int32_t state = -1;
  const std::int32_t city = DirectoryImageAccessors::ResolveZipCity(-1, state, zip);
  // The return value has two meanings: the status of SetCityFromRecord when the ZIP resolves,
  // otherwise the city value from the lookup, with APO stored as the name.
  if (city >= 0 && state >= 0 && zip != 0) return SetCityFromRecord(city, state, false);
  SetFixedText(cityName, "APO");
  return city;
}

void LookupResult::SetCityFromText(const std::uint8_t* text, std::int32_t index, std::uint8_t nameDiffers) {
  const FileImage& chr = directoryData.outChr;
  if (text == nullptr || index < 0 || chr.bytes == nullptr) return;
  const std::uint8_t* begin = chr.bytes.get();
  const std::uint8_t* end = begin + chr.size;
  // The text must lie inside the image because its offset from the image start is what
  // SetCityNames receives.
  if (text < begin || text >= end) return;
  const std::uint8_t* p = text;
  for (std::int32_t i = 0;; ++i) {
    const int n = *p;
    // A name is a length byte followed by that many bytes, so with 5 bytes left a length of 4 fits
    // and 5 does not. The check comes before the index test so that the chosen name is verified
    // too.
    if (n == 0 || n >= kNameListEnd || end - p <= n) return;
    if (i == index) break;
    // Steps over the length byte and the name: a length of 4 at offset 100 leads to 105.
    p += 1 + n;
    if (p >= end) return;
  }
  SetCityNames(chr.View(), static_cast<std::int32_t>(p - begin), nameDiffers);
}
