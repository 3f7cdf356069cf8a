/*
 * Converts early-warning street data between its fixed-width text form and its little-endian
 * stored form. EwsTextRecord::Read takes a record from a stream, EwsEntry::AddItem turns its three
 * part texts into one-byte codes, and the CopyTo methods lay the results out as bytes. Each Write
 * builds its bytes with CopyTo and sends them through WriteBytes, so memory images and files share
 * one layout. The EwsEntry constructor reverses EwsEntry::CopyTo.
 */
#include "database/data_files/ews_records.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/access/coded_words.h"

namespace {

constexpr char kHeaderMark = 'C';

// The ranges are spelled out, so the result does not depend on the locale; bytes from 0x80 up
// never count as space.
bool IsTrimmedSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The decimal value of a field, read as far as it holds a number.
int FieldNumber(const char* record, std::size_t at, std::size_t width) {
  // The widest number field has 5 digits, so the zeroed buffer keeps a terminator for strtol; a
  // field without digits gives 0.
  char text[8] = {};
  std::memcpy(text, record + at, width);
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// A text field trimmed; a NUL inside ends it.
std::string FieldText(const char* record, std::size_t at, std::size_t width) {
  // The widest text field has 28 characters, which leaves a zero behind it as terminator; a field
  // of 32 or more would need a larger buffer.
  char text[32] = {};
  std::memcpy(text, record + at, width);
  return TrimBlanks(text);
}

bool ReadRecord(std::FILE* file, char* record) {
  return std::fread(record, 1, kEwsTextRecordSize, file) == kEwsTextRecordSize;
}

void PutU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
  PutU16(at, static_cast<std::uint16_t>(v));
  PutU16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t GetU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

std::uint32_t GetU32(const std::uint8_t* at) {
  // The high half is widened before the shift: a 16-bit value would be promoted to int and could
  // shift into its sign bit.
  return GetU16(at) | static_cast<std::uint32_t>(GetU16(at + 2)) << 16;
}

// Writes the bytes and counts them; false on a short write.
bool WriteBytes(DirectoryFile& file, const std::uint8_t* bytes, std::size_t size) {
  if (file.Stream() == nullptr) return false;
  const std::size_t written = std::fwrite(bytes, 1, size, file.Stream());
  file.AddBytes(static_cast<std::int32_t>(written));
  return written == size;
}

}  // namespace

char* TrimBlanks(char* text) {
  if (text == nullptr || text[0] == '\0' || text[0] == '\r') return text;
  const auto byte = [](char c) { return static_cast<unsigned char>(c); };
  if (byte(text[0]) < 0x80) {
    std::size_t skip = 0;
    while (byte(text[skip]) < 0x80 && IsTrimmedSpace(byte(text[skip]))) ++skip;
    // The two ranges overlap, hence memmove; the extra byte carries the terminator along.
    if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
  }
  for (std::size_t end = std::strlen(text); end > 0 && IsTrimmedSpace(byte(text[end - 1])); --end) text[end - 1] = '\0';
  return text;
}

bool EwsHeader::Write(DirectoryFile& file) const {
  std::uint8_t bytes[ByteSize()];
  CopyTo(bytes);
  return WriteBytes(file, bytes, sizeof bytes);
}

std::size_t EwsHeader::CopyTo(std::uint8_t* at) const {
  PutU16(at, month);
  PutU16(at + 2, day);
  PutU16(at + 4, year);
  return ByteSize();
}

int EwsTextRecord::Read(std::FILE* file, EwsHeader& header) {
  char record[kEwsTextRecordSize];
  if (!ReadRecord(file, record)) return 0;
  if (record[0] == kHeaderMark) {
    header.month = static_cast<std::uint16_t>(FieldNumber(record, 19, 2));
    header.day = static_cast<std::uint16_t>(FieldNumber(record, 22, 2));
    header.year = static_cast<std::uint16_t>(FieldNumber(record, 25, 4));
    // One header at most is stepped over per call; its date stays set even when no record follows
    // it.
    if (!ReadRecord(file, record)) return 0;
  }
  zip_ = FieldNumber(record, 0, 5);
  pre_ = FieldText(record, 5, 2);
  name_ = FieldText(record, 7, 28);
  suffix_ = FieldText(record, 35, 4);
  post_ = FieldText(record, 39, 2);
  return 1;
}

EwsEntry::EwsEntry(const std::uint8_t* stored) : name_(static_cast<std::int32_t>(GetU32(stored + 4))) {
  // The stored size is not consulted: the count alone decides that 8 + 3 * count bytes are read.
  const std::uint16_t count = GetU16(stored + 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* item = stored + 8 + 3 * i;
    items_.push_back({item[0], item[1], item[2]});
  }
}

void EwsEntry::AddItem(const EwsTextRecord& record) {
  items_.push_back({static_cast<std::uint8_t>(GetDirectionalCode(record.GetPreDirectional())),
                    static_cast<std::uint8_t>(GetSuffixCode(record.GetSuffix())),
                    static_cast<std::uint8_t>(GetDirectionalCode(record.GetPostDirectional()))});
}

bool EwsEntry::Write(DirectoryFile& file) const {
  std::vector<std::uint8_t> bytes(ByteSize());
  CopyTo(bytes.data());
  return WriteBytes(file, bytes.data(), bytes.size());
}

std::size_t EwsEntry::CopyTo(std::uint8_t* at) const {
  // Two items give 8 + 3 * 2 = 14. The field has 16 bits, so an entry may hold 21842 items at
  // most, a limit ParseEwsRecords keeps.
  PutU16(at, static_cast<std::uint16_t>(ByteSize()));
  PutU16(at + 2, Count());
  PutU32(at + 4, static_cast<std::uint32_t>(name_));
  std::uint8_t* item = at + 8;
  for (const EwsItem& i : items_) {
    *item++ = i.pre;
    *item++ = i.suffix;
    *item++ = i.post;
  }
  return ByteSize();
}

bool EwsZipEntry::Write(DirectoryFile& file) const {
  std::uint8_t bytes[ByteSize()];
  CopyTo(bytes);
  return WriteBytes(file, bytes, sizeof bytes);
}

std::size_t EwsZipEntry::CopyTo(std::uint8_t* at) const {
  PutU32(at, static_cast<std::uint32_t>(zip));
  PutU32(at + 4, static_cast<std::uint32_t>(first));
  PutU16(at + 8, count);
  return ByteSize();
}
