/*
 * Builds the maps from a number to a text that serve ZIP lookups, and the table of digit
 * orderings. Two sources are files of fixed-length records, checked one by one before their keys
 * are used; two others are lists handled line by line through ForEachListLine. The orderings need
 * no file and are generated by recursion. A record with a bad key throws, so no partly filled map
 * is returned.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafilemanagement/NcoaListLines.h"
#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaFieldDecoding.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"
#include "ncoalinkserver/NcoaLinkNames.h"

namespace NcoaLink {
namespace {

constexpr std::uint32_t kUrbanizationRecordLength = 38;
constexpr std::uint32_t kZipToCityStateRecordLength = 48;
// A record of either file starts with its key, the digits of a ZIP Code or
// a ZIP+4; an urbanization record ends in a line end.
constexpr std::size_t kZipCodeDigits = 5;
constexpr std::size_t kZipPlus4Digits = 9;

// Leading zeros drop out, so "00501" gives 501. The longest key asked for has nine digits, and
// 999999999 still fits a 32-bit int.
int LeadingNumber(const std::string& text, std::size_t count) { return std::atoi(text.substr(0, count).c_str()); }

bool StartsWithDigits(const char* record, std::size_t count) {
  return std::all_of(record, record + count, [](char c) { return c >= '0' && c <= '9'; });
}

// Refuses a record whose key is not all digits, or an urbanization record
// without its line end: a file whose records lie elsewhere than where their
// keys say, or that was written over, gives keys no lookup asks for.
void CheckKeyedRecord(std::int32_t id, const char* record, std::uint32_t recordLength, std::uint32_t number) {
  const bool urbanization = id == TableId::kUrbanization;
  const std::size_t digits = urbanization ? kZipPlus4Digits : kZipCodeDigits;
  const char* problem = nullptr;
  if (!StartsWithDigits(record, digits)) {
    problem = urbanization ? " does not start with the nine digits of a ZIP+4."
                           : " does not start with the five digits of a ZIP Code.";
  } else if (urbanization && record[recordLength - 1] != '\n' && record[recordLength - 1] != '\r') {
    problem = " does not end in a line end.";
  }
  if (problem == nullptr) return;
  throw CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::UnknownValue,
                                               "Record " + std::to_string(number) + problem);
}

}  // namespace

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::BuildRecordKeyMap(std::int32_t id, const char* fileName,
                                                                          std::uint32_t recordLength) const {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  CNcoaFastFile file;
  file.Open(TableDirectory(id) + fileName);
  std::vector<char> record(recordLength);
  // Records are numbered from 1, and the number serves the error message alone.
  for (std::uint32_t number = 1; !file.IsEOF(); ++number) {
    file.Read(record.data(), recordLength);
    CheckKeyedRecord(id, record.data(), recordLength, number);
    const std::string text = FixedFieldToCString(record.data(), recordLength).str();
    if (id == TableId::kUrbanization) {
      // The 38 characters of a record are 9 digits, 28 of name and 1 line end. The size test keeps
      // substr from starting past the end of a shorter text, which gives an empty value instead.
      platform::CString value = text.size() > 9 ? text.substr(9, 28) : std::string();
      value.TrimRight();
      value.TrimLeft();
      table->Add(LeadingNumber(text, 9), value);
    } else {
      // The value here is the whole record text, with the ZIP digits still in front.
      table->Add(LeadingNumber(text, 5), text);
    }
  }
  return table;
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::BuildUrbanizationTable() const {
  return BuildRecordKeyMap(TableId::kUrbanization, kUrbanizationFile, kUrbanizationRecordLength);
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::BuildZipToCityStateTable() const {
  return BuildRecordKeyMap(TableId::kZipToCityState, kZipToCityStateFile, kZipToCityStateRecordLength);
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::BuildZipCodeIndexTable() const {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  ForEachListLine(TableDirectory(TableId::kZipCodeIndex) + kZipCodeIndexFile, [&](const std::string& line) {
    // A line of exactly two characters passes and gives an empty text, since substr may start at
    // the very end of a string.
    if (line.size() < 2) throw std::out_of_range("invalid string position");
    // A line "98A" maps 98 to "A", which ZipContextText then returns for ZIP 98121.
    table->Add(LeadingNumber(line, 2), line.substr(2, 1));
  });
  return table;
}

std::shared_ptr<CNcoaLinkKeyMapTable> CNcoaLinkDataMgr::BuildZipCodeListTable() const {
  auto table = std::make_shared<CNcoaLinkKeyMapTable>();
  // The key is the line's place in the list, counted from 0, and the value is its first five
  // characters; a shorter line is stored whole.
  std::int32_t counter = 0;
  ForEachListLine(TableDirectory(TableId::kZipCodeList) + kZipCodeListFile,
                  [&](const std::string& line) { table->Add(counter++, line.substr(0, 5)); });
  return table;
}

// Adds each ordering of the digits 1 to 7 that begins with the digits already placed before
// position. Started at 0 it adds 7! = 5040 texts. Digits are tried in ascending order, so in an
// empty table key 0 is "1234567", key 1 is "1234576" and key 5039 is "7654321". A position outside
// 0 to 6 adds nothing.
void CNcoaLinkDataMgr::FillUnstripingTable(CNcoaLinkKeyMapTable& table, std::array<int, 7>& digits, int position) {
  if (position < 0 || position > 6) return;
  for (int v = 1; v <= 7; ++v) {
    bool used = false;
    // Looks at earlier places alone, because later ones may still hold digits from a branch
    // already finished.
    for (int i = 0; i < position; ++i) used = used || digits[i] == v;
    if (used) continue;
    digits[position] = v;
    if (position < 6) {
      FillUnstripingTable(table, digits, position + 1);
      continue;
    }
    std::string ordering;
    for (int digit : digits) ordering += static_cast<char>('0' + digit);
    // The current size serves as the next key, which keeps the keys consecutive when the table
    // starts empty.
    table.Add(static_cast<std::int32_t>(table.GetSize()), ordering);
  }
}

}  // namespace NcoaLink
