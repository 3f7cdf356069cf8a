/*
 * Decodes the little-endian records at the front of data files and their sections, and converts
 * the dates in them between packed bytes, text, calendar fields and seconds. Raw bytes are read
 * into a local buffer first, then a Decode method copies them into fields by offset, so the file
 * layout is fixed by those offsets and not by how the types sit in memory. ReadDataFilePrefix
 * handles two prefix layouts and picks one by the version number. Short records are raised as
 * errors, while text that gives no date comes back as a default date.
 */
#include "datafiles/DataFileHeader.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <locale>
#include <sstream>
#include <vector>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/date_time/gregorian/gregorian.hpp>

#include "platform/byteorder.h"
#include "platform/clock.h"
#include "platform/comerror.h"
#include "platform/errors.h"

namespace AddressMatching::DataFiles {

namespace {

bool SameFour(const std::array<char, 4>& field, std::string_view text) {
  // The length test comes first, so memcmp never reads past the end of a shorter text.
  return text.size() == 4 && std::memcmp(field.data(), text.data(), 4) == 0;
}

void CopyFour(std::array<char, 4>& field, const std::uint8_t* bytes) { std::memcpy(field.data(), bytes, 4); }

bool IsDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the text with one date format; false when it does not give a date.
bool TryDateFormat(const std::string& text, const char* format, CPackedDate* out) {
  try {
    std::istringstream in(text);
    // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
    // delete. Starting from the classic locale keeps the process's own locale out of the parse.
    in.imbue(std::locale(std::locale::classic(), new boost::gregorian::date_input_facet(format)));
    boost::gregorian::date date(boost::date_time::not_a_date_time);
    in >> date;
    if (in.fail() || date.is_special()) return false;
    const auto ymd = date.year_month_day();
    *out = CPackedDate(static_cast<std::uint16_t>(ymd.year), static_cast<std::uint8_t>(ymd.month.as_number()),
                       static_cast<std::uint8_t>(ymd.day.as_number()));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Dates.

CPackedDate CPackedDate::FromBytes(const std::uint8_t* bytes) {
  // The year is in bytes 0 and 1, low byte first: E4 07 03 0F gives 15 March 2020.
  return CPackedDate(platform::LoadU16LE(bytes), bytes[2], bytes[3]);
}

void CPackedDate::ToBytes(std::uint8_t* bytes) const {
  platform::StoreU16LE(bytes, year);
  bytes[2] = month;
  bytes[3] = day;
}

std::string CPackedDate::Format(const std::string& format) const {
  // The boost types below throw on values out of their range, so a damaged date raises an error
  // here, while a zero date gives an empty text.
  if (IsZero()) return {};
  // Checked in this order: day, month, year.
  const boost::gregorian::greg_day d(day);
  const boost::gregorian::greg_month m(month);
  const boost::gregorian::greg_year y(year);
  const boost::gregorian::date date(y, m, d);
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new boost::gregorian::date_facet(format.c_str())));
  out << date;
  return out.str();
}

CPackedDate ParseDateText(const std::string& text) {
  std::string cleaned = text;
  cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), ','), cleaned.end());
  if (cleaned.empty()) return {};

  std::vector<std::string> tokens;
  boost::algorithm::split(tokens, cleaned, boost::algorithm::is_any_of("/- "), boost::algorithm::token_compress_off);
  // Just the first three tokens make the date, so a time after it is dropped: "1/5/2020 10:30 PM"
  // has five tokens and still parses.
  if (tokens.size() < 3 || tokens.size() > 5) return {};
  for (auto& token : tokens) {
    // A lone digit is padded, so "5" becomes "05". IsDigits is also true for an empty token, as
    // left by two separators in a row, and that becomes "00".
    if (token.size() <= 1 && IsDigits(token)) token.insert(0, 2 - token.size(), '0');
  }
  const std::string joined = tokens[0] + " " + tokens[1] + " " + tokens[2];

  static constexpr const char* kFormats[] = {"%b %d %Y", "%m %d %Y", "%Y %m %d", "%m %d %y", "%B %d %Y"};
  // The first format that parses wins, so the order settles doubtful dates: "03/04/2020" is 4
  // March because month-first is tried early.
  for (const char* format : kFormats) {
    CPackedDate date;
    if (TryDateFormat(joined, format, &date)) return date;
  }
  return {};
}

void CDataFileDate::Unpack(const CPackedDate& packed) {
  day = packed.day;
  month = packed.month;
  year = packed.year;
}

bool CDataFileDate::IsBefore(const CDataFileDate& other) const {
  if (year != other.year) return year < other.year;
  if (month != other.month) return month < other.month;
  return day < other.day;
}

// Gives the date's local midnight. Fields out of range raise E_FAIL, and a conversion that fails
// raises E_INVALIDARG.
std::int64_t CDataFileDate::ToTime() const {
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) throw platform::ComError(platform::E_FAIL);
  std::tm local{};
  local.tm_mday = day;
  local.tm_mon = month - 1;
  local.tm_year = year - 1900;
  // A negative value leaves it to the conversion to work out whether daylight saving applies on
  // that day.
  local.tm_isdst = -1;
  const std::int64_t time = platform::FromLocalTime(local);
  if (time == -1) throw platform::ComError(platform::E_INVALIDARG);
  return time;
}

CPackedDate CDataFileDate::ToCalendarDate() const {
  return CPackedDate(static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(day));
}

// File head.

void CDataFileHeader::Decode(const std::uint8_t* bytes, bool withReleaseDate) {
  version = platform::LoadI32LE(bytes);
  CopyFour(kind, bytes + 4);
  dataDate = CPackedDate::FromBytes(bytes + 8);
  length = platform::LoadU32LE(bytes + 12);
  // Without the flag, releaseDate keeps its former value, which is why ReadDataFilePrefix clears
  // the head before decoding.
  if (withReleaseDate) releaseDate = CPackedDate::FromBytes(bytes + 16);
}

void CDataFileHeader::ReadShort(FileHandling::IOstrelFile& file) {
  std::uint8_t bytes[kShortSize];
  FileHandling::ReadFixedRecord(file, bytes, kShortSize);
  Decode(bytes, false);
}

void CDataFileHeader::Read(FileHandling::IOstrelFile& file) {
  std::uint8_t bytes[kSize];
  FileHandling::ReadFixedRecord(file, bytes, kSize);
  Decode(bytes, true);
}

bool CDataFileHeader::HasKind(std::string_view kindText) const { return SameFour(kind, kindText); }

void ReadDataFilePrefix(FileHandling::IOstrelFile& file, CDataFilePrefix& prefix) {
  FileHandling::SeekOrRaise(file, 0);
  std::uint8_t bytes[CDataFilePrefix::kSize] = {};
  const std::uint32_t n = file.Read(bytes, CDataFilePrefix::kSize);
  // The short head must be present before the version means anything; after that the byte count is
  // checked against the layout that version uses.
  if (n < CDataFileHeader::kShortSize) FileHandling::TruncatedRecordError().ThrowIfError();
  const bool version1 = platform::LoadI32LE(bytes) == 1;
  if (n < (version1 ? CDataFilePrefix::kVersion1Size : CDataFilePrefix::kSize)) {
    FileHandling::TruncatedRecordError().ThrowIfError();
  }
  // Version 1 has no release date: its offsets follow the first 16 bytes.
  prefix.head.Clear();
  prefix.head.Decode(bytes, !version1);
  // Version 1 keeps its three offsets in bytes 16 to 27; other versions keep them in bytes 20 to
  // 31, behind the release date.
  const std::uint8_t* offsets = bytes + (version1 ? 16 : 20);
  prefix.stringTableOffset = platform::LoadI32LE(offsets);
  prefix.zip4Offset = platform::LoadI32LE(offsets + 4);
  prefix.stringTableEnd = platform::LoadI32LE(offsets + 8);
}

// Section header.

void CDataSectionHeader::Init() {
  *this = CDataSectionHeader();
  std::memcpy(signature.data(), "QV42", 4);
}

bool CDataSectionHeader::HasSignature() const { return SameFour(signature, "QV42"); }

bool CDataSectionHeader::HasName(std::string_view nameText) const { return SameFour(name, nameText); }

void CDataSectionHeader::Decode(const std::uint8_t* bytes, bool withCount) {
  CopyFour(signature, bytes);
  version = platform::LoadI32LE(bytes + 4);
  CopyFour(name, bytes + 8);
  length = platform::LoadU32LE(bytes + 12);
  // Read stores zero here, so a zero can also mean that the record was read without its count.
  count = withCount ? platform::LoadU32LE(bytes + 16) : 0;
}

void CDataSectionHeader::Read(FileHandling::IOstrelFile& file) {
  std::uint8_t bytes[kSize];
  FileHandling::ReadFixedRecord(file, bytes, kSize);
  Decode(bytes, false);
}

void CDataSectionHeader::ReadCounted(FileHandling::IOstrelFile& file) {
  std::uint8_t bytes[kCountedSize];
  FileHandling::ReadFixedRecord(file, bytes, kCountedSize);
  Decode(bytes, true);
}

}  // namespace AddressMatching::DataFiles
