/*
 * Loads a file of fixed-length street lines into memory and answers whether a given street is
 * listed in a ZIP Code. Open checks the header and each line, normalizes the street name through
 * the caller's table and files the line under its ZIP Code and street key. IsListed then needs no
 * file, only the tables. Its caller must pass a street key and ids that come from the same
 * normalizer, since they are compared with the stored ones as they are.
 */
#include "datafiles/EWSFile.h"

#include "datafiles/DataFileHeader.h"

#include <algorithm>
#include <cstring>

#include "datafiles/ReaderErrors.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/OstrelCacheFile.h"
#include "platform/byteorder.h"
#include "platform/text.h"

namespace AddressMatching::DataFiles {

using ErrorHandling::CGenericError;
using FileHandling::CFileLocation;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

namespace {

// One slot for each number from 0 to 99,999, so a ZIP Code is its own index; slot 0 stays empty.
constexpr std::size_t kEwsZipCodes = 100000;

CGenericError Corrupt(const char* message) {
  return CGenericError::CGenericErrorWithTextAndCode(ErrorType::DataFileCorrupt, message, ResultCode::DatafileCorrupt);
}

bool EndsLine(const std::uint8_t* line) {
  return line[CEWSFile::kLineSize - 2] == '\r' && line[CEWSFile::kLineSize - 1] == '\n';
}

// The ZIP Code of a line: its first five characters without surrounding
// blanks, all digits, 1 to 99,999; -1 otherwise.
std::int32_t LineZip(const std::uint8_t* line) {
  std::string text(reinterpret_cast<const char*>(line), 5);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return -1;
  // "  501" gives 501, while a blank between digits, as in "12 45", fails the digit test below.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::int32_t zip = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    zip = zip * 10 + (c - '0');
  }
  return zip >= 1 && zip <= 99999 ? zip : -1;
}

std::string Field(const std::uint8_t* line, std::size_t at, std::size_t width) {
  return std::string(reinterpret_cast<const char*>(line) + at, width);
}

}  // namespace

CEWSFile::CEWSFile() : tables_(kEwsZipCodes) {}

void CEWSFile::Release() {
  // Empties the slots but keeps their number, which the indexing in Open and IsListed relies on.
  for (auto& table : tables_) table.reset();
}

// Both loading and IsListed build their entries here, so the same field holds the same part on
// both sides of the comparison.
CLocationMinusData CEWSFile::Entry(std::int32_t preDirectional, std::int32_t postDirectional, std::int32_t suffix,
                                   std::int32_t zip) {
  CLocationMinusData entry;
  entry.firstWordId = preDirectional;
  entry.number16 = suffix;
  entry.secondWordId = postDirectional;
  entry.number24 = zip;
  return entry;
}

CGenericError CEWSFile::Open(const CFileLocation& location, const ISemanticKeyNormalizer& table) {
  Release();
  return OpenOrRelease(
      [&] {
        CFileLocation at = location;
        if (at.GetFileName().empty()) at.SetFileName(u"EWS.cas");
        if (!at.FileExists()) {
          return CGenericError::CGenericErrorWithStringAndCode(
              ErrorType::InvalidArgument,
              "Can not locate EWS file \"" + platform::WideToNarrow(at.GetFileName()) + "\".",
              ResultCode::DatafileNotFound);
        }
        FileHandling::COstrelCacheFile file;
        CGenericError opened = file.Open(at, FileHandling::kReadAccess);
        if (opened.IsError()) return opened;
        const std::uint64_t size = file.GetSize();
        // The cached part takes a 32-bit length, so a larger file is refused before the cast could
        // cut its size.
        if (size > 0xFFFFFFFFull) return Corrupt("The EWS file is corrupted.");
        file.AddCachedPart(0, static_cast<std::uint32_t>(size));

        std::uint8_t head[CDataFileHeader::kSize];
        // The header's four bytes at 12 must give the size of the whole file, so a file cut short
        // is refused. The size test comes first, and the subtractions below depend on it.
        if (size < CDataFileHeader::kSize || file.Read(head, CDataFileHeader::kSize) != CDataFileHeader::kSize ||
            platform::LoadU32LE(head + 12) != size) {
          return Corrupt("The Jevra Software EWS header has been corrupted or is not present.");
        }
        std::uint8_t line[kLineSize];
        // Asks for a heading line and at least one street line. Of the heading only the line end
        // is checked.
        if (size - CDataFileHeader::kSize < 2 * kLineSize || file.Read(line, kLineSize) != kLineSize ||
            !EndsLine(line)) {
          return Corrupt("The EWS header is corrupted.");
        }
        for (std::uint64_t left = size - CDataFileHeader::kSize - kLineSize; left >= kLineSize; left -= kLineSize) {
          FileHandling::ReadFixedRecord(file, line, kLineSize);
          const std::int32_t zip = LineZip(line);
          // One bad line fails the whole opening.
          if (zip < 0 || !EndsLine(line)) return Corrupt("The EWS file is corrupted.");
          CNormStringKeyList street;
          // A name the table cannot normalize is passed over without an error.
          if (!table.NormalizeToKeyList(Field(line, 7, 28), street)) continue;
          // By position from 0: ZIP Code 0 to 4, pre-directional 5 and 6, street 7 to 34, suffix
          // 35 to 38, post-directional 39 and 40.
          const CLocationMinusData entry =
              Entry(table.GetDirectionalId(Field(line, 5, 2)), table.GetDirectionalId(Field(line, 39, 2)),
                    table.GetSuffixId(Field(line, 35, 4)), zip);
          auto& streets = tables_[static_cast<std::size_t>(zip)];
          if (!streets) streets = std::make_unique<StreetTable>();
          (*streets)[street].insert(entry);
        }
        return CGenericError::NoError();
      },
      [this] { Release(); });
}

bool CEWSFile::IsListed(std::int32_t preDirectional, const CNormStringKeyList& street, std::int32_t postDirectional,
                        std::int32_t suffix, std::int32_t zip) const {
  // Keeps the index inside the table; a negative number would otherwise become a huge one in the
  // cast.
  if (zip < 1 || zip > 99999) return false;
  const auto& streets = tables_[static_cast<std::size_t>(zip)];
  if (!streets) return false;
  const auto it = streets->find(street);
  if (it == streets->end()) return false;
  // Directionals and suffix must match exactly; a street listed with another suffix does not
  // count.
  return it->second.count(Entry(preDirectional, postDirectional, suffix, zip)) != 0;
}

}  // namespace AddressMatching::DataFiles
