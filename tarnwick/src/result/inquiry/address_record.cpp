/*
 * Holds the text of one candidate address beside the codes it came from. The constructor clears
 * the record, stores the header, the directory bytes and the directory pointer, and then has
 * RefreshTexts turn the header's codes into text. That call ends up reading the street name from
 * the stored bytes, so they must be in place before it runs. The bytes and the directory are only
 * referred to, so both must outlive any later reload of the name.
 */
#include "result/inquiry/address_record.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "database/access/coded_words.h"
#include "database/access/directory_text.h"
#include "database/access/name_list_reader.h"
#include "database/access/six_bit_code.h"
#include "database/access/street_name_list.h"
#include "lookup/lookup_options.h"

namespace vqm {

namespace {

// Cuts the text to N - 1 characters and zeroes the rest, so the field is always terminated and
// keeps no tail of an older text. A six-character text put into suffix[6] keeps five characters.
template <std::size_t N>
void CopyText(const std::string& text, char (&field)[N]) {
  const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

// Code 0, or a code without a text, leaves the field as it stands.
void CopyDirectional(std::int32_t code, char (&field)[3]) {
  if (code == 0) return;
  if (const char* text = GetDirectionalText(code); text != nullptr) CopyText(text, field);
}

// The codes of the name of a street-name group: the first counted text of
// its names.
std::optional<std::string> StreetListName(std::span<const std::uint8_t> data, std::int32_t group,
                                          const DirectoryAccess* directory) {
  // The emptiness test has to come first, since the second test reads byte 0. Data that start with
  // anything but 0 are not searched.
  if (data.empty() || data[0] != 0) return std::nullopt;
  const std::span<const std::uint8_t> names = NameListReader::FindStreetNameEntry(data, group, directory);
  if (names.empty()) return std::nullopt;
  std::string codes;
  AppendCountedText(names, 0, codes);
  return codes;
}

// The codes of the name of entry n of a name list.
std::optional<std::string> NameListName(std::span<const std::uint8_t> data, std::int32_t entry) {
  const std::optional<std::size_t> at = NthTextPosition(data, entry);
  if (!at) return std::nullopt;
  std::string codes;
  AppendCountedText(data, static_cast<std::int32_t>(*at), codes);
  return codes;
}

}  // namespace

AddressRecord::AddressRecord(const HeaderInfo& headerInfo, std::span<const std::uint8_t> data,
                             const DirectoryAccess* database) {
  Clear();
  header.Assign(headerInfo);
  directoryData = data;
  directory = database;
  RefreshTexts();
}

void AddressRecord::Clear() {
  firstByte = 0;
  word1 = -1;
  word2 = -1;
  blankByte = ' ';
  zip = 0;
  financeNumber = 0;
  alternateFlag1 = 0;
  firstCode = PackedCode();
  lastLineCode = PackedCode();
  header.Init();
  std::memset(state, 0, sizeof state);
  std::memset(predirectional, 0, sizeof predirectional);
  std::memset(postdirectional, 0, sizeof postdirectional);
  std::memset(suffix, 0, sizeof suffix);
  std::memset(streetName, 0, sizeof streetName);
  directoryData = {};
  directory = nullptr;
  ranges.clear();
  alternateFlag2 = 0;
  twoSlot = 0;
}

void AddressRecord::RefreshTexts() {
  CopyDirectional(header.lowNibble2, predirectional);
  CopyText(CodedWord(header.firstByte, kSuffixWord).GetText(), suffix);
  CopyDirectional(header.lowNibble3, postdirectional);
  LoadStreetName();
  std::size_t length = 0;
  while (length < sizeof header.code.code && header.code.code[length] != 0) ++length;
  // Clearing before the copy matters when a shorter code replaces a longer one, as only the bytes
  // before the first zero are copied.
  std::memset(lastLineCode.code, 0, sizeof lastLineCode.code);
  std::memcpy(lastLineCode.code, header.code.code, length);
  lastLineCode.flag = header.code.flag;
}

// The option must agree with the layout of directoryData, because it alone decides which of the
// two readers parses the bytes. A negative group ends the call before any data are read.
void AddressRecord::LoadStreetName() {
  const std::int32_t group = header.number;
  if (group < 0) return;
  const std::optional<std::string> codes = lookupOptions.Get(Option::kCompactLists) != 0
                                               ? StreetListName(directoryData, group, directory)
                                               : NameListName(directoryData, group);
  if (!codes) return;
  CopyDirectoryName(DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes->data()), codes->size()), streetName);
}

}  // namespace vqm
